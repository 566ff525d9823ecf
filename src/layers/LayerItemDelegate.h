#pragma once
// Sizes every row of a layer tree and paints its cells: the name column's selection
// frame and, in the cel table, the frame cells (cel pictures or dots, key marks,
// tween icons, the veil over frames without a key).
#include <QStyledItemDelegate>

class Layer;
class LayerRow;
class LayerTreeTimeline;
class ZwLayerTree;

class LayerItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LayerItemDelegate(ZwLayerTree* tree);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The view lets go of a row widget (its row went, or a reset): the tree keeps it for another row.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

private:
    int treeRowHeight(LayerRow* row, const QModelIndex& index, int celRowHeight) const;
    void paintNameCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintFrameCell(QPainter* painter, const QStyleOptionViewItem& option, LayerRow* row, int column) const;
    void paintPictures(QPainter* painter, const QRect& cell, LayerTreeTimeline& timeline, LayerRow* row,
                       int column) const;
    void paintLayerPictures(QPainter* painter, const QRect& cell, LayerTreeTimeline& timeline, Layer& layer,
                            int column) const;

    ZwLayerTree* mTree; // not owned
};
