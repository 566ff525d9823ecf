// The layer tree's construction, its two modes, and how it follows the document:
// refresh by checksums, the row widgets of the rows on screen, and expansion.
#include "layers/ZwLayerTree.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "layers/LayerItemDelegate.h"
#include "layers/LayerModel.h"
#include "layers/LayerTreeLayerWidget.h"
#include "layers/LayerTreePictures.h"
#include "layers/LayerTreePropertyWidget.h"
#include "layers/LayerTreeTimeline.h"

#include <QHeaderView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {
FavelApp& app() { return FavelApp::instance(); }

constexpr int kLastColumn = 9999;
constexpr int kLastFrameColumn = 999;
constexpr int kWidgetMargin = 50;

void reportBrokenRow() { Util::debuggerBreak("Broken layer row detected.  Calling for hierarchy reset"); }

// Sets the timeline's signal guard for a scope and puts back what it was.
class IgnoringSignals {
public:
    IgnoringSignals() : mTimeline(LayerTreeTimeline::installed())
    {
        if (mTimeline) {
            mWas = mTimeline->ignoringSignals();
            mTimeline->setIgnoreSignals(true);
        }
    }
    ~IgnoringSignals()
    {
        if (mTimeline)
            mTimeline->setIgnoreSignals(mWas);
    }
    IgnoringSignals(const IgnoringSignals&) = delete;
    IgnoringSignals& operator=(const IgnoringSignals&) = delete;

private:
    LayerTreeTimeline* mTimeline;
    bool mWas = false;
};
} // namespace

ZwLayerTree::ZwLayerTree(QWidget* parent) : QTreeView(parent)
{
    LayerTreePictures::load();
    mModel = new LayerModel(this);
    setModel(mModel);
    mDelegate = new LayerItemDelegate(this);
    setItemDelegate(mDelegate);
    setDragDropMode(QAbstractItemView::InternalMove);
    setColumnWidth(0, layerListWidth - 65);
    setIconSize(QSize(120, 64));
    setAlternatingRowColors(true);
    header()->setMinimumSectionSize(0);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setStretchLastSection(true);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { opened(index, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { opened(index, false); });
}

void ZwLayerTree::pair(ZwLayerTree& layerTree, ZwLayerTree& celTable)
{
    layerTree.mTwin = &celTable;
    celTable.mTwin = &layerTree;
    celTable.setIsCelTable(true);
    connect(&layerTree, &QTreeView::expanded, &celTable, &ZwLayerTree::expand);
    connect(&layerTree, &QTreeView::collapsed, &celTable, &ZwLayerTree::collapse);
    for (auto signal : {&QTreeView::expanded, &QTreeView::collapsed}) {
        connect(&layerTree, signal, &celTable, [&celTable] {
            if (!celTable.mTwin->isBusy())
                celTable.refresh(false);
        });
    }
}

void ZwLayerTree::setIsCelTable(bool celTable)
{
    mIsCelTable = celTable;
    if (celTable) {
        header()->setStretchLastSection(false);
        setColumnWidth(0, 0);
        return;
    }
    const int columns = mModel->columnCount();
    for (int c = 1; c <= kLastColumn && c < columns; ++c)
        setColumnHidden(c, true);
    header()->setStretchLastSection(true);
}

bool ZwLayerTree::checksumsChanged() const
{
    if (int(mLayerChecksums.size()) > app().getLayerCount())
        return true;
    for (size_t i = 0; i < mLayerChecksums.size(); ++i) {
        if (app().getLayer(int(i))->getUIChecksum() != mLayerChecksums[i])
            return true;
    }
    return false;
}

void ZwLayerTree::forgetDrag()
{
    mDropTargetIndex = QModelIndex();
    mPressIndex = QModelIndex();
    mDropSpot = QMath::IVec2(-1, -1);
}

void ZwLayerTree::refresh(bool force)
{
    ScopedBlock block("refresh");
    // A refresh that rebuilds from inside another leaves the outer one busy.
    const bool wasBusy = mBusy;
    try {
        IgnoringSignals guard;
        mBusy = true;
        const bool reset = force || checksumsChanged();
        if (reset) {
            std::printf("layer change found.  Resetting\n");
            forgetDrag();
            mLayerChecksums.clear();
            mOpenRows.clear();
            // The rebuild answers a dead row met before it; only one met after it counts.
            mNeedsReset = false;
        }
        const bool appended = int(mLayerChecksums.size()) < app().getLayerCount();
        for (int l = int(mLayerChecksums.size()); l < app().getLayerCount(); ++l)
            mLayerChecksums.push_back(app().getLayer(l)->getUIChecksum());
        // Rows fetched without a reset (a layer appended) come with a layout change.
        if (!reset && appended)
            mModel->announceLayout();
        if (reset)
            mModel->emitDataChanged(true);
        followDocument(reset, appended);
        // Names, flags, values and cels may have changed, not the rows' heights
        // (their kinds come with a reset, expansion and the timeline's row height
        // with a layout): the rows on screen are repainted, the others read their
        // data when they come into view.
        if (!reset)
            announceRowsOnScreen();
        if (mNeedsReset && !force) {
            Loggin::instance()(LOG_ECHO, "Bad pointer detected in layer tree.  Resetting\n");
            refresh(true);
            mNeedsReset = false;
        }
    } catch (const std::exception&) {
        std::printf("caught an exception in ZwLayerTree::refresh()\n");
    }
    mBusy = wasBusy;
}

// The view's rows, columns and row widgets after the model changed: expansion is
// walked where rows are open (a row's children follow when it opens), the layout
// and the columns are redone only when rows or columns came or went, and only the
// rows on screen get their widgets.
void ZwLayerTree::followDocument(bool reset, bool appended)
{
    LayerTreeTimeline* timeline = LayerTreeTimeline::installed();
    const int columnWidth = timeline ? timeline->celColumnWidth() : -1;
    const int columns = mModel->columnCount();
    const int rowHeight = timeline ? timeline->celRowHeight() : -1;
    const bool relayout = reset || appended || columns != mShownColumns || rowHeight != mShownRowHeight;
    const bool resized = relayout || columnWidth != mShownColumnWidth;
    if (resized && timeline)
        header()->setDefaultSectionSize(columnWidth);
    const bool flagsMoved = mExpansionSeen != ExpandedFlag::changeCount();
    mFollowCollapses = !reset && flagsMoved;
    if (relayout || flagsMoved)
        expandChildren(rootIndex());
    else
        followOpenRows();
    mExpansionSeen = ExpandedFlag::changeCount();
    if (relayout)
        doItemsLayout();
    if (resized && timeline) {
        for (int c = 1; c <= kLastFrameColumn && c < columns; ++c)
            setColumnWidth(c, columnWidth);
    }
    if (relayout)
        setIsCelTable(mIsCelTable);
    mShownColumns = columns;
    mShownColumnWidth = columnWidth;
    mShownRowHeight = rowHeight;
    updateIndexWidgets(rootIndex());
}

std::vector<QModelIndex> ZwLayerTree::rowsOnScreen(const QModelIndex& from)
{
    std::vector<QModelIndex> rows;
    const int bottom = viewport()->height();
    // The name column is 0 wide in the cel table: the row under the left edge.
    QModelIndex at = from.isValid() ? from : indexAt(QPoint(0, 0));
    for (at = at.sibling(at.row(), 0); at.isValid() && visualRect(at).top() < bottom; at = indexBelow(at))
        rows.push_back(at);
    return rows;
}

void ZwLayerTree::announceRowsOnScreen()
{
    const std::vector<QModelIndex> rows = rowsOnScreen(QModelIndex());
    // One signal per run of rows under one parent.
    for (size_t first = 0, last = 0; first < rows.size(); first = last) {
        while (last < rows.size() && rows[last].parent() == rows[first].parent())
            ++last;
        mModel->emitRowsChanged(rows[first], rows[last - 1]);
    }
}

void ZwLayerTree::updateIndexWidgets(const QModelIndex& index)
{
    if (mIsCelTable)
        return;
    // Rows scrolled or opened into view get their widgets outside a refresh too: what
    // their buttons take from the document is no click.
    IgnoringSignals guard;
    bool made = false;
    for (const QModelIndex& row : rowsOnScreen(index))
        made = updateRowWidget(row) || made;
    // New widgets span their rows (a widget keeps its row's rectangle once placed).
    if (made)
        updateEditorGeometries();
}

bool ZwLayerTree::updateRowWidget(const QModelIndex& index)
{
    bool dead = false;
    LayerRow* row = rowOrMarkDead(index, dead);
    if (dead)
        return false;
    LayerTreeIndexWidget* made = nullptr;
    if (row && !indexWidget(index)) {
        const bool documentProperties = row->asPropertyRoot() && row->getLayer() == app().getLayer(-1);
        if (row->asLayer())
            made = takeWidget<LayerTreeLayerWidget>();
        else if (row->asShaderProperties() || documentProperties)
            made = takeWidget<LayerTreePropertyWidget>();
        if (made)
            setIndexWidget(index, made);
    }
    auto* widget = qobject_cast<LayerTreeIndexWidget*>(indexWidget(index));
    if (widget)
        widget->updateFromIndex(index);
    if (made) {
        const QSize hint = mDelegate->sizeHint(QStyleOptionViewItem(), index);
        made->resize(hint.width() - kWidgetMargin, hint.height());
    }
    return made != nullptr;
}

void ZwLayerTree::followVisibility(const QModelIndex& index, LayerRow& row)
{
    bool shown = true;
    if (ShaderProperties* set = row.asShaderProperties())
        shown = set->layer && set->layer->propertyIsVisibile(set);
    else if (PropertyRoot* root = row.asPropertyRoot())
        shown = root->layer && root->layer->anyPropertyIsVisible();
    else
        return; // layer rows are always shown
    // Setting a row's hidden state lays the whole view out again: only on a change.
    if (isRowHidden(index.row(), index.parent()) == shown)
        setRowHidden(index.row(), index.parent(), !shown);
}

void ZwLayerTree::expandChildren(const QModelIndex& index)
{
    bool dead = false;
    LayerRow* row = rowOrMarkDead(index, dead);
    if (dead)
        return;
    if (index.column() > 0)
        return;
    if (!row) {
        followChildren(index);
        return;
    }
    followVisibility(index, *row);
    if (!row->expanded) {
        // After a reset every row is closed; otherwise a row closes only when some
        // row's flag changed since the last walk.
        if (mFollowCollapses && isExpanded(index))
            collapse(index);
    } else if (isExpanded(index)) {
        followChildren(index);
    } else {
        expand(index); // its children follow on the expanded signal
    }
}

void ZwLayerTree::keepSpareWidget(LayerTreeIndexWidget* widget)
{
    widget->hide();
    mSpareWidgets.emplace_back(widget);
}

template <typename Widget>
Widget* ZwLayerTree::takeWidget()
{
    for (auto spare = mSpareWidgets.begin(); spare != mSpareWidgets.end(); ++spare) {
        if (auto* widget = qobject_cast<Widget*>(spare->data())) {
            mSpareWidgets.erase(spare);
            return widget;
        }
    }
    return new Widget(this);
}

LayerRow* ZwLayerTree::rowOrMarkDead(const QModelIndex& index, bool& dead)
{
    LayerRow* row = LayerModel::rowOf(index, &dead);
    if (dead) {
        reportBrokenRow();
        mNeedsReset = true;
    }
    return row;
}

void ZwLayerTree::followOpenRows()
{
    // Following a row may open or close others.
    const std::vector<QPersistentModelIndex> open = mOpenRows;
    for (const QPersistentModelIndex& index : open) {
        const int rows = index.isValid() ? mModel->rowCount(index) : 0;
        for (int r = 0; r < rows; ++r) {
            const QModelIndex child = mModel->index(r, 0, index);
            bool dead = false;
            if (LayerRow* row = rowOrMarkDead(child, dead))
                followVisibility(child, *row);
            if (dead)
                return;
        }
    }
}

void ZwLayerTree::followChildren(const QModelIndex& index)
{
    const int rows = mModel->rowCount(index);
    for (int r = 0; r < rows; ++r)
        expandChildren(mModel->index(r, 0, index));
}

void ZwLayerTree::opened(const QModelIndex& index, bool open)
{
    if (LayerRow* row = LayerModel::rowOf(index))
        row->expanded = open;
    const auto known = std::find(mOpenRows.begin(), mOpenRows.end(), index);
    if (known != mOpenRows.end())
        mOpenRows.erase(known);
    if (open) {
        mOpenRows.emplace_back(index);
        followChildren(index);
    }
    // Rows came on screen or moved up into it.
    if (!mBusy)
        updateIndexWidgets(index);
}

void ZwLayerTree::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    if (dy != 0 && !mBusy)
        updateIndexWidgets(rootIndex());
}

void ZwLayerTree::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    if (!mBusy)
        updateIndexWidgets(rootIndex());
}

void ZwLayerTree::setExpanded(const QModelIndex& index, bool expand)
{
    LayerRow* row = LayerModel::rowOf(index);
    if (row)
        row->expanded = expand;
    if (index.model() == mModel) {
        if (expand)
            QTreeView::expand(index);
        else
            QTreeView::collapse(index);
    }
    Layer* layer = row ? row->asLayer() : nullptr;
    if (!mIsCelTable || mBusy || !gShrinkExpandedGroups || !layer || !mTwin)
        return;
    const QModelIndex twinIndex = mTwin->getIndexForThing(mTwin->rootIndex(), layer, -1);
    if (auto* widget = qobject_cast<LayerTreeLayerWidget*>(mTwin->indexWidget(twinIndex)))
        widget->updateFromLayer(layer);
    mTwin->refreshInAMoment(50);
    refreshInAMoment(75);
    refreshInAMoment(100);
}

void ZwLayerTree::expand(const QModelIndex& index) { setExpanded(index, true); }

void ZwLayerTree::collapse(const QModelIndex& index) { setExpanded(index, false); }

void ZwLayerTree::refreshInAMoment(int ms) { QTimer::singleShot(ms, this, &ZwLayerTree::doRefresh); }

void ZwLayerTree::doRefresh()
{
    doItemsLayout();
    viewport()->repaint();
}
