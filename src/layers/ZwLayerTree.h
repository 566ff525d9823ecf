#pragma once
// The widget that shows the document's layer tree: as the layer tree (the name
// column, each row with its row widget) or, after setIsCelTable(true), as the cel
// table (one column per frame, painted by the delegate). It follows the document in
// refresh, by per-layer checksums of the row objects, and keeps its selection as
// locator text across rebuilds.
#include "foundation/QMath.h"

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>

#include <cstdint>
#include <string>
#include <vector>

class Cel;
class Layer;
class LayerItemDelegate;
class LayerModel;
class LayerRow;
class LayerTreeIndexWidget;
class QMimeData;

class ZwLayerTree : public QTreeView {
    Q_OBJECT
public:
    // The width of the layer list.
    static constexpr int layerListWidth = 300;
    // Expanded group rows shrink to 20 pixels and show no pictures.
    static constexpr bool gShrinkExpandedGroups = true;

    explicit ZwLayerTree(QWidget* parent);

    // Makes the two a pair: the cel table follows the layer tree's expansion (its
    // rows' flags, then a refresh) and lines its rows up with the layer tree's.
    static void pair(ZwLayerTree& layerTree, ZwLayerTree& celTable);

    void setIsCelTable(bool celTable);
    bool isCelTable() const { return mIsCelTable; }
    // Brings the view up to date with the document; force rebuilds every row.
    void refresh(bool force);
    void _hierarchyMayHaveChanged() { refresh(false); }
    // Follows the document's current layer and frame.
    void updateUI();
    // Makes the row (at the frame's column in the cel table) current.
    void setCurrent(LayerRow* row, int frame);
    QModelIndex getIndexForThing(const QModelIndex& parent, LayerRow* row, int frame) const;
    void expandChildren(const QModelIndex& index);
    // The row widgets of the rows on screen from the index's row down (the root: all).
    void updateIndexWidgets(const QModelIndex& index);
    void setSelectionFromLocatorString(const std::string& text);
    std::string getCurrentSelectionAsLocatorString() const;
    // Logs the view's geometry.
    void printInfo();

    // The selection (ZwLayerTree_selection.cpp), read in selection order: the distinct
    // rows (none in the cel table); the distinct key cels of the selected cells (none
    // when a cell is not on a layer row, and in the layer tree); the selected keyed
    // cells of property rows; whether every selected cell lies in the first one's
    // column and layer, a layer's cell holding a key cel.
    std::vector<LayerRow*> getSelectedRows(bool layersOnly) const;
    std::vector<Cel*> getSelectedKeyCels() const;
    std::vector<QModelIndex> getSelectedPropertyKeys() const;
    bool selectionIsAllSameLayerAndFrame() const;
    bool selectionIsDraggable() const;
    std::string getLocatorDataForSelection() const;
    // A cel-table cell of a live layer row without a key cel (or selected, when allowed).
    bool canDropCelOntoIndex(const QModelIndex& index, bool allowSelected) const;

    // Dragging (ZwLayerTree_drag.cpp). Where drag data at a view position would land:
    // (parent, position) of a layer in the layer tree, (layer, frame) of a cel or image
    // file in the cel table, (0, 0) for property keys; y -1 when refused.
    QMath::IVec2 getDropIndex(const QPoint& pos, const QMimeData* data, bool copy);
    void updateDropIndicator();
    // Moves or copies the cels to the target cell, each keeping its distance from the
    // pressed cell; testOnly only says whether every cel can go.
    bool moveCels(const std::vector<Cel*>& cels, const QModelIndex& target, Qt::DropAction action, bool testOnly);
    // Carries out a drop that getDropIndex accepted (ZwLayerTree_drop.cpp); false when refused.
    bool performDrop(const QMimeData* data, Qt::DropAction action, bool fromThisTree);
    // The sub-loop handle under a cel-table position, as locator text; empty for none.
    std::string loopletLocatorAtPos(QMath::IVec2 pos) const;
    // Deletes the selection after asking, unless noConfirm (ZwLayerTree_delete.cpp).
    void hitDelete(bool noConfirm);

    LayerModel* layerModel() const { return mModel; }
    // Row widgets are costly to build (their style sheets load pictures): one that
    // the view lets go of waits here for the next row of its kind.
    void keepSpareWidget(LayerTreeIndexWidget* widget);
    bool isBusy() const { return mBusy; }

    ZwLayerTree* mTwin = nullptr; // not owned; the other tree of a pair
    bool mNeedsReset = false;     // a dead row was met: the next refresh rebuilds

public slots:
    std::string getDraggedLoopletLocator() const { return mDraggedLoopletLocator; }
    void expand(const QModelIndex& index);
    void collapse(const QModelIndex& index);
    void refreshInAMoment(int ms);
    void doRefresh();

protected:
    // Mouse and drag events (ZwLayerTree_mouse.cpp): thin adapters over the rules above.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool checksumsChanged() const;
    void forgetDrag();
    void followDocument(bool reset, bool appended);
    // The rows on screen at column 0, from the index's row down (the root: the top).
    std::vector<QModelIndex> rowsOnScreen(const QModelIndex& from);
    void announceRowsOnScreen();
    // True when the row got its widget now.
    bool updateRowWidget(const QModelIndex& index);
    void followVisibility(const QModelIndex& index, LayerRow& row);
    void followChildren(const QModelIndex& index);
    // Without new rows or changed flags only the open rows' children can change: whether they show.
    void followOpenRows();
    template <typename Widget>
    Widget* takeWidget();
    // The row of an index; a dead row is reported and marks the view for a rebuild.
    LayerRow* rowOrMarkDead(const QModelIndex& index, bool& dead);
    // The view opened or closed a row (a click, or expand and collapse).
    void opened(const QModelIndex& index, bool open);
    void setExpanded(const QModelIndex& index, bool expand);
    void paintDropFeedback();
    // The values a drag names: "Layer" (-2 none), "Frame", "Property" (-1 none), a
    // property key's set, the dropped file; not valid when a value is out of range.
    struct DragValues {
        int layer = -2;
        int frame = -1;
        int property = -1;
        std::string file;
        bool valid = true;
    };
    static DragValues readDrag(const QMimeData& data);
    QMath::IVec2 layerTreeLanding(Layer& source, Layer* target) const;
    QMath::IVec2 celTableLanding(Layer* source, const DragValues& drag, LayerRow* targetRow, bool copy);
    bool dropLayer(Layer& source, Qt::DropAction action);
    bool dropImageFile(const std::string& path);
    bool dropKeysAndCels(Qt::DropAction action);
    bool dropPropertyKeys(const QMimeData& data, Layer* source, int srcFrame, int srcProperty, Qt::DropAction action);
    void dragLoopHandle(const QPoint& pos);
    void deleteCelTableSelection(bool noConfirm);
    void deleteLayerTreeSelection(bool noConfirm);
    // Both trees make the application's current layer row current at the current frame.
    void followCurrentInBoth();

    LayerModel* mModel;
    LayerItemDelegate* mDelegate;
    bool mIsCelTable = false;
    std::vector<unsigned> mLayerChecksums;
    // The drop target while a drag passes over the view; y -1 for none.
    QMath::IVec2 mDropSpot{-1, -1};
    QModelIndex mDropTargetIndex;
    QModelIndex mPressIndex;
    QPoint mDragPos;
    std::string mDraggedLoopletLocator;
    int mDropIndicator = 0; // 0 onto the row, 1 above it, 2 below it, 3 the empty viewport
    bool mBusy = false;
    // What the view last followed: the expanded flags' change count, the columns,
    // their width and the timeline's row height; whether the walk under way closes rows.
    uint64_t mExpansionSeen = 0;
    int mShownColumns = -1;
    int mShownColumnWidth = -1;
    int mShownRowHeight = -1;
    bool mFollowCollapses = false;
    std::vector<QPersistentModelIndex> mOpenRows; // the rows this view shows open
    std::vector<QPointer<LayerTreeIndexWidget>> mSpareWidgets; // hidden, children of the view
};
