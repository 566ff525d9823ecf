// The layer tree's mouse and drag events: thin adapters over the selection, landing
// and drop rules, plus the sub-loop handles the cel table drags and double clicks.
#include "document/Favels.h"
#include "document/Layer.h"
#include "document/Locator.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilGUIHooks.h"
#include "layers/LayerModel.h"
#include "layers/LayerTreeTimeline.h"
#include "layers/ShaderProperties.h"
#include "layers/ZwLayerTree.h"
#include "mainwindow/MainWindow.h"
#include "panels/DragOrigin.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <cstdio>
#include <cstdlib>

namespace {
FavelApp& app() { return FavelApp::instance(); }

// A press this close to a sub-loop bracket's edge grabs its handle.
constexpr int kHandleReach = 6;
// The corner box that opens a layer from its cel-table cell, in cells this high or higher.
constexpr int gMinDotDotDotHeight = 30;
constexpr int kCornerWidth = 16;
constexpr int kCornerHeight = 12;

// A drag from another program brings files only.
void keepFilesOnly(const QMimeData& from, QMimeData& to) { to.setUrls(from.urls()); }

} // namespace

// Hit test for loop brackets: gives the locator text of the bracket edge near pos, or an empty
// string outside the cel table, off layer rows and on layers without loops. Loops are tried in
// order, start before end, so the first match wins where handles overlap.
std::string ZwLayerTree::loopletLocatorAtPos(QMath::IVec2 pos) const
{
    if (!mIsCelTable)
        return std::string();
    const QModelIndex index = indexAt(QPoint(pos.x, pos.y));
    LayerRow* row = LayerModel::rowOf(index);
    Layer* layer = row ? row->asLayer() : nullptr;
    if (!layer || layer->mStatic.loops.empty())
        return std::string();
    const QRect rect = visualRect(index);
    const int c = index.column();
    const int w = rect.width();
    for (size_t i = 0; i < layer->mStatic.loops.size(); ++i) {
        const Layer::CelLoop& loop = layer->mStatic.loops[i];
        // Column c shows frame c - 1, and edges are measured from the cell hit, taking the columns
        // as equally wide. With left 100, width 20 and c 5 (frame 4), a loop starting at 5 has its
        // edge at 120, so a press at 115 grabs it from the cell before.
        const int start = rect.left() + (loop.start - (c - 1)) * w;
        if (std::abs(pos.x - start) <= kHandleReach) {
            std::printf("clicked the start of the handle\n");
            // The last argument is the loop's index, which dragLoopHandle reads back as
            // handle.property.
            return Locator(Locator::LoopStart, layer->mNumber, c - 1, int(i)).toString();
        }
        // The end frame belongs to the loop, so its handle sits on that frame's right edge: with
        // left 100, width 20, c 5 and end 4 it is at 120.
        const int end = rect.left() + (loop.end - c + 2) * w;
        if (std::abs(pos.x - end) <= kHandleReach) {
            std::printf("clicked the end of the handle\n");
            return Locator(Locator::LoopEnd, layer->mNumber, c - 1, int(i)).toString();
        }
    }
    std::printf("rect for layer %i:  %i, %i, %i x %i\n", layer->mNumber, rect.x(), rect.y(), rect.width(), rect.height());
    return std::string();
}

void ZwLayerTree::mousePressEvent(QMouseEvent* event)
{
    // This text is the drag state: while it is not empty, moves go to dragLoopHandle, and the
    // release clears it. A press on a handle returns before the base call, so the selection and
    // mPressIndex stay as they were.
    mDraggedLoopletLocator = loopletLocatorAtPos(QMath::IVec2(event->pos().x(), event->pos().y()));
    if (!mDraggedLoopletLocator.empty())
        return;
    // Kept because mPressIndex is overwritten below; comparing the two tells a repeated press on
    // one cell from a first press.
    const QModelIndex oldPress = mPressIndex;
    const bool modified = event->modifiers() != Qt::NoModifier;
    // Set before the base call, so that whatever the selection change triggers reads the state of
    // this press.
    app().setShift(modified);
    app().input().setCommandDown(modified);
    const int rangesBefore = selectionModel()->selection().size();
    QTreeView::mousePressEvent(event);
    mPressIndex = indexAt(event->pos());
    // The sizes count selection ranges, not cells. If a plain press turned one range into several,
    // the pressed cell is made current again.
    if (!modified && rangesBefore == 1 && selectionModel()->selection().size() >= 2)
        setCurrentIndex(mPressIndex);
    const QRect r = visualRect(mPressIndex);
    const QPoint p = event->pos();
    // QRect::right() is left + width - 1 and both bounds are strict: a cell with left 100 and
    // width 40 takes x from 124 to 138.
    const bool inCorner = r.right() - kCornerWidth < p.x() && p.x() < r.right() && r.bottom() - kCornerHeight < p.y() &&
                          p.y() < r.bottom();
    // The corner opens the layer only on a second press in the same cell; the first just selects.
    // A press on empty space has an invalid index, whose empty rectangle fails the height test.
    if (mPressIndex != oldPress || !mIsCelTable || r.height() < gMinDotDotDotHeight || !inCorner)
        return;
    // Child rows hang from column 0, so the expansion must go through that column's index, not the
    // pressed cell's.
    const QModelIndex name = mPressIndex.sibling(mPressIndex.row(), 0);
    if (mTwin)
        mTwin->expand(name);
    expand(name);
    refresh(false);
    if (mTwin)
        mTwin->refresh(false);
}

void ZwLayerTree::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mDraggedLoopletLocator.empty()) {
        mDraggedLoopletLocator.clear();
        if (LayerTreeTimeline* timeline = LayerTreeTimeline::installed())
            timeline->repaintNow();
    }
    QTreeView::mouseReleaseEvent(event);
}

// A sweep with the button held selects nothing new; item drags go through unchanged.
void ZwLayerTree::mouseMoveEvent(QMouseEvent* event)
{
    if (!mDraggedLoopletLocator.empty()) {
        dragLoopHandle(event->pos());
        Util::updateGUIValues(true);
        return;
    }
    // Copied before the base call, which may enter the sweeping state and extend the selection;
    // the copy is what gets restored.
    const QItemSelection kept = selectionModel()->selection();
    const bool wasSweeping = state() == DragSelectingState;
    if (!wasSweeping)
        QTreeView::mouseMoveEvent(event);
    if (!wasSweeping && state() == DragSelectingState) {
        std::printf("Reverting selection to %i items (SI = %i)!\n", int(kept.indexes().size()),
                    int(selectedIndexes().size()));
        selectionModel()->select(kept, QItemSelectionModel::ClearAndSelect);
        // Leaving the sweep state lets the next move reach the base class again, where an item
        // drag can still begin.
        setState(NoState);
    }
}

// Snaps the grabbed edge to the cell boundary nearest the pointer. It acts only while the pointer
// is over the loop's own layer row; elsewhere the loop keeps its last value.
void ZwLayerTree::dragLoopHandle(const QPoint& pos)
{
    std::printf("dragging looplet handle\n");
    const Locator handle(mDraggedLoopletLocator);
    Layer* layer = handle.resolveLayer();
    const QModelIndex index = indexAt(pos);
    if (!layer || LayerModel::rowOf(index) != layer)
        return;
    const QRect rect = visualRect(index);
    const int c = index.column();
    const int rightHalf = pos.x() - rect.left() > rect.width() / 2 ? 1 : 0;
    // Edited as a copy, so the change reaches the layer only through the app's setter below.
    Layer::StaticProps props = layer->mStatic;
    // The index was stored at the press and the loops are read afresh on each move, so it must be
    // checked against the present list.
    if (handle.property < 0 || handle.property >= int(props.loops.size()))
        return;
    Layer::CelLoop& loop = props.loops[size_t(handle.property)];
    // Both edges land on the same boundary, but the end frame is inclusive. Over column 5 (frame
    // 4), the left half gives start 4 or end 3, the right half start 5 or end 4.
    if (handle.kind == Locator::LoopStart)
        loop.start = int16_t(c - 1 + rightHalf);
    else
        loop.end = int16_t(c - 2 + rightHalf);
    app().setStaticLayerProperties(layer->mNumber, props, false);
}

// Property rows, property roots and layers in the name tree are handled here and never reach the
// base class. Layer cells in the cel table get their cel action first and the base handling after
// it.
void ZwLayerTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    LayerRow* row = LayerModel::rowOf(index);
    if (!row)
        return;
    ShaderProperties* props = row->asShaderProperties();
    Layer* layer = row->asLayer();
    const int f = index.column() - 1;
    if (props || row->asPropertyRoot() || (layer && !mIsCelTable)) {
        // Column 0 holds the name, where f is -1, so only frame columns can set a key. A property
        // that is not animated takes this path even if it has a key at f.
        if (props && index.column() > 0 && (!props->hasKeyAtFrame(f) || !props->animated)) {
            // The slice recorded is the one keyed.
            app().editPropertySlice(f, [&] {
                props->animated = true;
                props->interpolate();
                // The flag is set between two interpolations: one runs before this key is marked,
                // the other with it in place.
                props->keyFlags.set(size_t(f), 1);
                props->interpolate();
            });
        } else if (props && props->kind == ShaderProperties::BuiltIn && props->index == Layer::TransformRow) {
            app().setTool(FavelApp::LAYER_TRANSFORM);
            Util::redrawMainViewport("Need layer transform overlay", true, false);
        } else if (MainWindow* window = MainWindow::getMW()) {
            const Layer* owner = row->getLayer();
            // A post effect row passes its own index, other rows of an adjustment layer pass 0,
            // and the rest pass -1.
            const int effect = props && props->kind == ShaderProperties::PostEffect ? props->index
                               : owner && owner->mType == Layer::LayerAdjustment ? 0
                                                                                 : -1;
            window->showLayerPropertiesWindow(props && props->kind == ShaderProperties::BlendShader, effect);
            refresh(false);
            if (mTwin)
                mTwin->refresh(false);
        }
        return;
    }
    if (mIsCelTable && layer) {
        Cel* key = layer->getKeyCelAtFrame(f);
        if (key && key->mType == Cel::InstanceCel) {
            // The linker lives to the end of this block, so it spans the deInstanceCel call.
            UndoLinker step(app(), "De-Instance Cel", false);
            if (key->resolve()) {
                Loggin::instance()(LOG_ECHO, "Turning instance cel %i into a real cel\n", key->mIndex);
                app().deInstanceCel(key->mIndex);
            }
        } else if (!key && (layer->mType == Layer::LayerPlain || layer->mType == Layer::LayerMask)) {
            app().createCelAt(layer->mNumber, f, event->modifiers() & Qt::ShiftModifier);
        }
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void ZwLayerTree::keyReleaseEvent(QKeyEvent* event)
{
    std::printf("ZwLayerTree key relase\n");
    QTreeView::keyReleaseEvent(event);
}

void ZwLayerTree::startDrag(Qt::DropActions actions)
{
    QModelIndexList indexes;
    for (const QModelIndex& index : selectedIndexes())
        if (mModel->flags(index) & Qt::ItemIsDragEnabled)
            indexes.append(index);
    // The drag object takes ownership of this data in setMimeData. With no draggable index
    // selected, or no data from the model, no drag starts.
    QMimeData* data = indexes.isEmpty() ? nullptr : mModel->mimeData(indexes);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    LayerRow* row = LayerModel::rowOf(currentIndex());
    LayerTreeTimeline* timeline = LayerTreeTimeline::installed();
    if (Layer* layer = row ? row->asLayer() : nullptr; layer && timeline) {
        // The cel table passes the current frame; the name tree passes -1.
        const QPixmap icon = timeline->dragIcon(*this, *layer, mIsCelTable ? currentIndex().column() - 1 : -1);
        if (!icon.isNull())
            drag->setPixmap(icon);
    }
    drag->exec(actions, defaultDropAction());
}

void ZwLayerTree::dragEnterEvent(QDragEnterEvent* event)
{
    // Frames 0 to n - 1 sit in columns 1 to n, so this matches the column just past the last
    // frame: with 24 frames, column 25. The column is that of the last press stored in this view.
    if (app().getDocData().propertyLooping == 1 && mPressIndex.column() - 1 == LayerModel::frameCount()) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
    event->acceptProposedAction();
    // paintEvent draws the drop feedback only in this state, so it is set whatever the base call
    // left.
    setState(DraggingState);
}

void ZwLayerTree::dragMoveEvent(QDragMoveEvent* event)
{
    std::printf("ZwLayerTree dragmove at %.2f\n", double(quickprof::Profiler::instance().getTimeMicroseconds()) / 1e6);
    QMimeData files;
    if (event->mimeData() && !DragOrigin::isOurs(*event))
        keepFilesOnly(*event->mimeData(), files);
    const QMimeData* data = DragOrigin::isOurs(*event) ? event->mimeData() : &files;
    mDropSpot = getDropIndex(event->pos(), data, event->proposedAction() == Qt::CopyAction);
    QTreeView::dragMoveEvent(event);
    const Qt::KeyboardModifiers keys = event->keyboardModifiers();
    // A y of -1 means there is no place to drop here. The verdict is set after the base call, so
    // that it overrides the base's answer.
    if (mDropSpot.y == -1) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    // Alt is tested first, so it wins over Shift when both are held.
    event->setDropAction(keys & Qt::AltModifier     ? Qt::CopyAction
                         : keys & Qt::ShiftModifier ? Qt::LinkAction
                                                    : event->proposedAction());
    event->accept();
    viewport()->update();
}

void ZwLayerTree::dropEvent(QDropEvent* event)
{
    const bool ours = DragOrigin::isOurs(*event);
    QMimeData files;
    if (event->mimeData() && !ours)
        keepFilesOnly(*event->mimeData(), files);
    // Alt copies, as the drag showed; the platform may propose a link for it.
    const Qt::DropAction action = event->keyboardModifiers() & Qt::AltModifier ? Qt::CopyAction : event->proposedAction();
    // The base dropEvent is not called; performDrop does the work, and its last argument tells a
    // drag within this view from one begun elsewhere.
    if (!performDrop(ours ? event->mimeData() : &files, action, DragOrigin::source(*event) == this)) {
        event->ignore();
        return;
    }
    event->setDropAction(event->proposedAction());
    event->accept();
}
