// The layer tree's construction, its two modes, and how it follows the document:
// refresh by checksums, the row widgets, and expansion.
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
        LayerTreeTimeline* timeline = LayerTreeTimeline::installed();
        if (timeline)
            header()->setDefaultSectionSize(timeline->celColumnWidth());
        const bool reset = force || checksumsChanged();
        if (reset) {
            std::printf("layer change found.  Resetting\n");
            forgetDrag();
            mLayerChecksums.clear();
            // The rebuild answers a dead row met before it; only one met after it counts.
            mNeedsReset = false;
        }
        for (int l = int(mLayerChecksums.size()); l < app().getLayerCount(); ++l)
            mLayerChecksums.push_back(app().getLayer(l)->getUIChecksum());
        // Rows fetched without a reset (a layer appended) come with a layout change.
        if (!reset)
            mModel->announceLayout();
        mModel->emitDataChanged(reset);
        updateIndexWidgets(rootIndex());
        if (mNeedsReset && !force) {
            Loggin::instance()(LOG_ECHO, "Bad pointer detected in layer tree.  Resetting\n");
            refresh(true);
            mNeedsReset = false;
        } else {
            doItemsLayout();
            expandChildren(rootIndex());
            if (timeline) {
                for (int c = 1; c <= kLastFrameColumn; ++c)
                    setColumnWidth(c, timeline->celColumnWidth());
            }
            setIsCelTable(mIsCelTable);
        }
    } catch (const std::exception&) {
        std::printf("caught an exception in ZwLayerTree::refresh()\n");
    }
    mBusy = wasBusy;
}

void ZwLayerTree::updateIndexWidgets(const QModelIndex& index)
{
    bool dead = false;
    LayerRow* row = LayerModel::rowOf(index, &dead);
    if (dead) {
        reportBrokenRow();
        mNeedsReset = true;
        return;
    }
    if (row && !mIsCelTable && index.column() == 0 && !indexWidget(index)) {
        const bool documentProperties = row->asPropertyRoot() && row->getLayer() == app().getLayer(-1);
        if (row->asLayer())
            setIndexWidget(index, new LayerTreeLayerWidget(this));
        else if (row->asShaderProperties() || documentProperties)
            setIndexWidget(index, new LayerTreePropertyWidget(this));
    }
    if (auto* widget = qobject_cast<LayerTreeIndexWidget*>(indexWidget(index))) {
        widget->updateFromIndex(index);
        const QSize hint = mDelegate->sizeHint(QStyleOptionViewItem(), index);
        widget->resize(hint.width() - kWidgetMargin, hint.height());
    }
    const int rows = mModel->rowCount(index);
    for (int r = 0; r < rows; ++r)
        updateIndexWidgets(mModel->index(r, 0, index));
}

void ZwLayerTree::followExpansion(const QModelIndex& index)
{
    LayerRow* row = LayerModel::rowOf(index);
    if (ShaderProperties* set = row ? row->asShaderProperties() : nullptr) {
        setRowHidden(index.row(), index.parent(), !(set->layer && set->layer->propertyIsVisibile(set)));
    } else if (PropertyRoot* root = row ? row->asPropertyRoot() : nullptr) {
        setRowHidden(index.row(), index.parent(), !(root->layer && root->layer->anyPropertyIsVisible()));
    }
    if (row && row->expanded)
        expand(index);
    else
        collapse(index);
}

void ZwLayerTree::expandChildren(const QModelIndex& index)
{
    bool dead = false;
    LayerModel::rowOf(index, &dead);
    if (dead) {
        reportBrokenRow();
        mNeedsReset = true;
        return;
    }
    if (index.column() > 0)
        return;
    followExpansion(index);
    const int rows = mModel->rowCount(index);
    for (int r = 0; r < rows; ++r)
        expandChildren(mModel->index(r, 0, index));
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
