#pragma once
// The item model behind a layer tree: the document's rows (layers, property group
// rows, property rows) as a tree, its frames as columns. It keeps no copy of the
// document; each index carries its row's serial (LayerRow::findLive), so a row that
// edits, undo or loading freed is seen as dead and never followed.
#include <QAbstractItemModel>

class Layer;
class LayerRow;
class ZwLayerTree;

class LayerModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit LayerModel(ZwLayerTree* owner);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // Tells the views that every cell may have changed; with reset, the rows too.
    void emitDataChanged(bool reset);
    // Tells the views that every cell of the rows from first to last (one parent's) may have changed.
    void emitRowsChanged(const QModelIndex& first, const QModelIndex& last);
    // Rows fetched without a reset appear: the views lay out their rows again.
    void announceLayout();
    bool timelineVisible() const;

    // The row of an index: null for none and for a dead row (dead then says which).
    static LayerRow* rowOf(const QModelIndex& index, bool* dead = nullptr);
    // A row found but no longer tagged alive.
    static bool isDead(const LayerRow* row);
    // The row's number under its parent; -1 when it is in no tree.
    static int rowNumberOf(LayerRow* row);
    // The document's frame count (N); columns 1..N are frames.
    static int frameCount();
    // The frame a column shows: column - 1, wrapped while the document loops.
    static int frameOfColumn(int column);

private:
    QModelIndex indexFor(int row, int column, LayerRow* rowObject) const;
    QModelIndex parentOfProperty(LayerRow* row) const;
    QModelIndex parentOfLayer(Layer* layer) const;
    QModelIndex layerIndex(Layer* layer) const;
    void markStale() const;
    static void keepOnePersistentIndexEach(const QModelIndexList& before, QModelIndexList& after);

    ZwLayerTree* mOwner;
};
