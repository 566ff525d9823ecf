// The basic drawing tool's gestures: press, drag, release and double click, the
// cells each scope acquires and what each action does to them, the select tools'
// modes and cursors, interrupts and tool switches.
#include "brush/BasicDrawingTool.h"

#include "document/Cel.h"
#include "document/FavelList.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"
#include "tools/EditHost.h"
#include "tools/Gradient.h"
#include "tools/OutlineTool.h"

#include <climits>
#include <cstdio>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {
// Gradient and noise strokes have no label of their own and fall through to "Paint".
const char* undoName(BDT::Action action)
{
    return action == BDT::Erase ? "Erase" : action == BDT::Select ? "Select" : "Paint";
}

// Null when the app's outline tool is not an OutlineTool, so callers test the result before using
// it.
OutlineTool* outlineTool() { return dynamic_cast<OutlineTool*>(FavelApp::instance().getOutlineTool()); }

// It is its own inverse, so one call converts in either direction: (3, 5, 0) becomes (3, -5, 0)
// and back again.
Vec3 mirrored(Vec3 p) { return Vec3(p.x, -p.y, p.z); }

// The cel the current layer shows on the current frame; null without one.
Cel* currentCel()
{
    FavelApp& app = FavelApp::instance();
    return app.getCurrentLayer() >= 0 && app.getCurrentFrame() >= 0 ? app.getCurrentCel() : nullptr;
}
} // namespace

BasicDrawingTool::BasicDrawingTool(BDT::Scope scope, BDT::Action action) : mAction(action), mScope(scope)
{
    // The stroke list is static and shared by all these tools, so the check lets only the first
    // constructor make it.
    if (mCheck == 0) {
        mStrokeScope = new FavelList();
        mCheck = 1;
    }
    mIgnoreInterrupts = false;
}

bool BasicDrawingTool::lassoIsPolygon() { return FavelApp::instance().getUsePolyLasso(); }

bool BasicDrawingTool::polyShapesAreFilled() { return Prefs::instance().FilledPolygons; }

// Decides whether a drag goes back to the snapshot before drawing again. Gradient and noise answer
// before the scope is looked at, so even a freehand gradient is redone at each drag, while
// freehand painting adds to what is already there.
bool BasicDrawingTool::isPreviewable()
{
    if (mAction == BDT::Select && mSelectionMode == BDT::MoveSelection)
        return false;
    if (mAction == BDT::Gradient || mAction == BDT::Noise)
        return true;
    return mScope != BDT::Freehand && mScope != BDT::Lasso;
}

void BasicDrawingTool::updateSelectionMode() { combineModeFromKeys(FavelApp::instance().hasFavelSelection()); }

void BasicDrawingTool::combineModeFromKeys(bool hasSelection)
{
    // The mode chosen at the press holds for the whole gesture; letting go of Shift halfway
    // through must not turn an Add into a Replace.
    if (mMouseIsDown)
        return;
    FavelApp& app = FavelApp::instance();
    const bool shift = app.shiftDown(), option = app.optionDown();
    // Without keys, a move mode set by hovering is left alone here; hoverSelection decides when it
    // ends.
    if (!shift && !option && mSelectionMode == BDT::MoveSelection)
        return;
    // With both keys held none of the three branches applies and the mode stays as it was.
    if (!shift && !option)
        mSelectionMode = BDT::Replace;
    else if (shift && !option)
        mSelectionMode = BDT::Add;
    else if (option && !shift)
        mSelectionMode = BDT::Remove;
    if (!hasSelection) {
        mSelectionMode = BDT::Replace;
        mDragSelectionIndex = -1;
        return;
    }
    if (mSelectionMode != BDT::MoveSelection)
        mDragSelectionIndex = -1;
}

void BasicDrawingTool::hoverSelection(bool overSelection)
{
    // The keys are read first, so Shift or Option over a selected cell gives Add or Remove, and
    // the switch to moving below happens only from Replace.
    updateSelectionMode();
    if (overSelection && mSelectionMode == BDT::Replace) {
        // A lasso already under way keeps its mode when the pointer crosses the selection, so its
        // next press adds a point instead of starting a move.
        if (!(mScope == BDT::Lasso && !mLassoPoints.empty()))
            mSelectionMode = BDT::MoveSelection;
    } else if (mSelectionMode == BDT::MoveSelection) {
        if (!overSelection) {
            // The mode has to leave MoveSelection before the keys are read again, because
            // combineModeFromKeys returns early for that mode when no key is held.
            mSelectionMode = BDT::Replace;
            updateSelectionMode();
        }
        // The index of an earlier drag is dropped, so the next move needs a press that lands on a
        // selected cell.
        mDragSelectionIndex = -1;
    }
}

void BasicDrawingTool::clearStrokeScope()
{
    // Only the weights the last stroke listed are zeroed, not the grid-sized table.
    if (mStrokeScope->cellCount() != FavelApp::FAVEL_WIDTH * FavelApp::FAVEL_HEIGHT) {
        // The list was made for another grid size, so it is replaced before the reset below.
        delete mStrokeScope;
        mStrokeScope = new FavelList();
    }
    mStrokeScope->reset();
    mStrokeScope->maxIndex = 0;
    mStrokeScope->minIndex = INT_MAX;
}

void BasicDrawingTool::mouseDown(Vec3 pos, bool rightButton)
{
    FavelApp& app = FavelApp::instance();
    // Remembered for the whole gesture: moveSelectionBy uses the state at the press, whatever
    // happens to Command during the drag.
    mCommandAtPress = app.commandDown();
    mLastDrag = IVec2();
    // False only for a key that was already down at the press and has not been let go since;
    // drawOverlay turns the flag true once it sees the key up.
    mOptionReleased = !app.optionDown();
    mShiftReleased = !app.shiftDown();
    ToolBase::mouseDown(pos, rightButton);
    pos = snapMouse(pos);
    if (rightButton)
        return;
    mAngleSnapIndex = -1;
    const bool moving = mSelectionMode == BDT::MoveSelection;
    if (usingMultiClickTool() && !moving) {
        // Multi-click tools get their points mirrored, with phase 1 for a press and phase 2 for
        // the release in mouseUp. They return before the ordinary undo link, snapshot and first
        // execute.
        addMultiPoint(mirrored(pos), 1);
        mLastPos = pos;
        if (mScope == BDT::TwoAxisPolygon && mTwoAxisStage == 0)
            startStroke();
        return;
    }
    if (mScope == BDT::Lasso && !moving) {
        if (!lassoIsPolygon())
            mLassoPoints.clear();
        addLassoPoint(mirrored(pos));
    }
    bool isLine = false;
    app.lineOrFavelAt(pos, isLine);
    // A lasso has only an outline so far, so no stroke is opened and no cell is touched at the
    // press.
    if (usingDelayedExecutionTool() && !moving)
        return;
    // A bucket pressed on a line recolours the connected lines and leaves the cells alone.
    if (mAction == BDT::Paint && mScope == BDT::FillRegion && isLine) {
        // The stroke is opened before the lines change, so that the release finds one to finish.
        startStroke();
        if (OutlineTool* outlines = outlineTool())
            outlines->floodFillLines(pos, pos);
        // Sends the following drags down the line-filling path, which never acquires cells.
        mFillingLines = true;
        return;
    }
    mFillingLines = false;
    if (moving) {
        if (Favel* cell = app.selectionFavelUnderMouse()) {
            // This index marks the move as started. If the press found no selected cell it stays
            // -1 and mouseDrag moves nothing.
            mDragSelectionIndex = int(app.document().selectionPositionOf(cell->index));
            Loggin::instance()(LOG_ECHO, "Switch to dragging favel with selection index %i!\n", mDragSelectionIndex);
        }
        return;
    }
    // The link lives until this function returns, so the deselection, the start of the stroke and
    // the first cells all happen while it is open.
    UndoLinker link(app, undoName(mAction), false);
    app.dropMoveBuffer();
    if (mAction == BDT::Select && mSelectionMode == BDT::Replace)
        app.selectNone(false);
    // The first freehand segment starts here and runs to the snapped pointer, so a press without a
    // drag still acquires something to draw.
    mLastPos = app.getLocalMousePos();
    startStroke();
    // Taken before execute changes any cell, because previewable tools return to this state at
    // every drag.
    copyToPreviousState();
    // A freehand gradient relies on this call: gatherStrokeScope does not empty the list for that
    // scope, so the last stroke's cells would otherwise join this one.
    clearStrokeScope();
    acquire();
    execute(true);
}

void BasicDrawingTool::mouseDrag(Vec3 from, Vec3 to)
{
    FavelApp& app = FavelApp::instance();
    // Drag events also arrive with the button up, and those serve as hovering.
    if (mAction == BDT::Select && !mMouseIsDown)
        hoverSelection(app.selectionFavelUnderMouse() != nullptr);
    const bool moving = mSelectionMode == BDT::MoveSelection;
    if (usingMultiClickTool() && !moving) {
        dragMultiPoint(snapMouse(from), snapMouse(to));
        // Between the presses of a multi-click shape the button is up but the stroke is open, so
        // the shape is redrawn to follow the pointer.
        if (isPreviewable() && !mMouseIsDown && host().doingStroke()) {
            restorePreviousState();
            acquire();
            execute(false);
            Util::forceOccasionalRedraw("Previewable tool drawing");
        }
    }
    if (!mMouseIsDown)
        return;
    if (mScope == BDT::Lasso && !lassoIsPolygon() && !moving)
        addLassoPoint(mirrored(to));
    if (mFillingLines) {
        // Each event starts again from the snapshot and fills from the press to the pointer, so
        // the result does not pile up over earlier events.
        restorePreviousState();
        if (OutlineTool* outlines = outlineTool())
            outlines->floodFillLines(mDownPos, to);
        return;
    }
    // The pointer's snap is kept for this event only.
    struct ForgetSnap {
        EventSnap& snap;
        // Runs on every way out of the function, so a kept snap cannot answer for a later event.
        ~ForgetSnap() { snap = EventSnap(); }
    } forget{mEventSnap};
    // Must come before acquire, paintSegment and the mLastPos update, which all ask snappedPointer
    // and should get this same answer.
    const Vec3 p = snapEvent(from, to);
    ScopedBlock block("mouseDrag");
    if (!moving) {
        if (!usingDelayedExecutionTool()) {
            // Without the restore a rectangle dragged out to ten cells and back to four would
            // leave the other six painted.
            if (isPreviewable())
                restorePreviousState();
            if (mScope == BDT::Freehand && paintsOrErases()) {
                paintSegment(app);
            } else {
                acquire();
                if (Cel* cel = currentCel())
                    cel->openEditing();
                execute(false);
            }
        }
    } else if (app.favelUnderMouse() && mDragSelectionIndex != -1) {
        moveSelectionBy(p);
    }
    // Updated last, since the segment just drawn started at the old value; the next one continues
    // from here.
    mLastPos = snappedPointer(app);
    if (mScope != BDT::Freehand)
        Util::redrawMainViewport("Update selection area", false, true);
}

void BasicDrawingTool::moveSelectionBy(Vec3 p)
{
    FavelApp& app = FavelApp::instance();
    FavelDrawer* drawer = app.getCurrentDrawer();
    if (!drawer)
        return;
    // Both ends are turned into grid cells, and the offset is measured from the press rather than
    // from the last event, so rounding does not add up over a long drag.
    const IVec2 a = drawer->indexAtPos(snapMouse(p)), b = drawer->indexAtPos(mDownPos);
    if (a == b)
        return;
    const IVec2 d = drawer->fixDragInterval(a - b);
    if (d == mLastDrag)
        return;
    std::printf("last drag: %i, %i.  this drag:  %i, %i\n", mLastDrag.x, mLastDrag.y, d.x, d.y);
    // Only the part not yet applied is moved, with y negated. If the offset is (3, 2) and (1, 0)
    // was applied before, the selection moves by (2, -2).
    app.moveSelection(d.x - mLastDrag.x, mLastDrag.y - d.y, !mCommandAtPress, false);
    mLastDrag = d;
}

void BasicDrawingTool::mouseUp(Vec3 pos, bool rightButton)
{
    ToolBase::mouseUp(pos, rightButton);
    if (rightButton)
        return;
    const bool moving = mSelectionMode == BDT::MoveSelection;
    // The base call above has already handled the release, and the multi-click shape decides for
    // itself whether its stroke goes on.
    if (usingMultiClickTool() && !moving)
        addMultiPoint(mirrored(pos), 2);
    else if (host().doingStroke())
        finishStroke();
    mFillingLines = false;
    mAngleSnapIndex = -1;
    Util::redrawMainViewport("Stroke done", true, true);
    if (mScope == BDT::Lasso && !moving)
        lassoUpclick(pos);
}

// Answers false only when the double click was used here, to close a polygon lasso or to stamp or
// finish a two-axis polygon.
bool BasicDrawingTool::doubleClick(bool rightButton)
{
    if (rightButton)
        return true;
    if (mScope == BDT::Lasso) {
        if (mSelectionMode == BDT::MoveSelection || !lassoIsPolygon())
            return true;
        executeLassoTool();
        return false;
    }
    if (mScope == BDT::TwoAxisPolygon && mTwoAxisStage >= 3) {
        if (FavelApp::instance().optionDown())
            stampTwoAxisPolygon();
        else
            finishStroke();
        return false;
    }
    return true;
}

void BasicDrawingTool::acquire()
{
    ScopedBlock block("acquire");
    FavelApp& app = FavelApp::instance();
    // A freehand segment's cells are written over the last segment's, in their room.
    if (mScope != BDT::Freehand)
        mIndices.clear();
    const Vec3 m = snappedPointer(app);
    float tolerance = app.mFillTolerance;
    // For the fill scopes the drag distance sets the tolerance: 200 units at zoom 1 give 0.5, and
    // so do 100 units at zoom 2. A press without a drag uses the app's setting. Gradient and noise
    // keep that setting, because their drag already sets the direction.
    if (mAction != BDT::Gradient && mAction != BDT::Noise) {
        const float dragged = (mDownPos - m).length() * app.view().zoom() * 0.0025f;
        if (dragged != 0.0f)
            tolerance = dragged;
    }
    switch (mScope) {
    case BDT::Freehand: host().getIndicesBetweenpoint(mLastPos, m, mIndices); break;
    case BDT::Rectangle: {
        // The rectangle comes back as origin and size, so the far corner is x + z, y + w.
        const Vec4 r = getModifiedRectangle(mDownPos, m);
        mIndices = app.getFavelsInRect(Vec3(r.x, r.y, 0), Vec3(r.x + r.z, r.y + r.w, 0));
        break;
    }
    case BDT::Line: mIndices = listToIndices(app.getFavelsBetween(mDownPos, m)); break;
    case BDT::Lasso: break;
    case BDT::FillRegion: mIndices = app.getFillToolIndices(mDownPos, tolerance); break;
    case BDT::DragLine:
        // An existing selection is used whole; without one the cells are those a fill from the
        // press would reach.
        mIndices = app.hasFavelSelection() ? app.document().getSelectedFavels() : app.getFillToolIndices(mDownPos, tolerance);
        break;
    case BDT::SimplePolygon:
    case BDT::TwoAxisPolygon: {
        Vec3 centre, axisA, axisB;
        // While the shape is incomplete the list stays empty, as cleared above. Side counts below
        // 3 are passed on as 0, which stands for an ellipse.
        if (polygonFrame(centre, axisA, axisB))
            mIndices = getFavelsInPolygon(centre, axisA * 0.99f, axisB * 0.99f, mPolygonSides >= 3 ? mPolygonSides : 0,
                                          polyShapesAreFilled());
        break;
    }
    }
    // The gradient works on the shared stroke list, not on mIndices. The cel is tested here
    // because gatherStrokeScope uses it without a check.
    if ((mAction == BDT::Gradient || mAction == BDT::Noise) && currentCel())
        gatherStrokeScope();
}

void BasicDrawingTool::paintSegment(FavelApp& app)
{
    if (Cel* cel = currentCel())
        cel->openEditing();
    // Listed and painted in one call, the cells are found once.
    host().paintBetween(mLastPos, snappedPointer(app), mIndices, false);
}

std::vector<ZizIndex> BasicDrawingTool::listToIndices(FavelList* list)
{
    std::vector<ZizIndex> out;
    // No list gives no cells, so callers need no check of their own.
    if (!list)
        return out;
    for (const WrapZiz& entry : list->entries) {
        ZizIndex z(entry.favel->index);
        z.weight = list->weightAt(entry.favel->index);
        out.push_back(z);
    }
    return out;
}

void BasicDrawingTool::gatherStrokeScope()
{
    FavelApp& app = FavelApp::instance();
    Cel* cel = currentCel();
    // A freehand stroke gathers cells over all its segments; the other scopes reach a whole new
    // area each time and must forget the previous one.
    if (mScope != BDT::Freehand)
        clearStrokeScope();
    const Layer* layer = app.document().currentLayerOrRoot();
    const bool wraps = layer && layer->mStatic.tilingMode == 1;
    const DocData& doc = app.getDocData();
    for (const ZizIndex& z : mIndices) {
        // The upper bounds are exclusive: with x0 = 0 and x1 = 64, columns 0 to 63 pass. On a
        // wrapping layer, positions outside the canvas go on to the lookup.
        if (!wraps && !(z.x >= doc.x0 && z.x < doc.x1 && z.y >= doc.y0 && z.y < doc.y1))
            continue;
        Favel* cell = cel->favelAt(IVec2(z.x, z.y));
        // The entry keeps the position as it was acquired but is filed under the cell's own index,
        // which can differ on a wrapping layer.
        if (cell)
            mStrokeScope->uniqueAdd(WrapZiz{cell, IVec2(z.x, z.y)}, z.weight, cell->index);
    }
}

void BasicDrawingTool::execute(bool first)
{
    FavelApp& app = FavelApp::instance();
    // Painting, a fill aside, refuses a cel it cannot draw on, with the warning, by itself.
    const bool refusesItself = paintsOrErases() && mScope != BDT::FillRegion;
    if (!refusesItself && app.showWarningIfWeCantDraw())
        return;
    if (paintsOrErases()) {
        host().modifyFavels(mIndices, first);
        if (mScope == BDT::FillRegion)
            app.updateCombinedCel(app.getCurrentFrame(), true);
    } else if (mAction == BDT::Select) {
        // A freehand select's first dab replaces the selection, the rest of the stroke adds.
        const bool adds = mScope == BDT::Freehand && mSelectionMode == BDT::Replace && !first;
        selectFavels(mIndices, adds ? BDT::Add : mSelectionMode);
    } else {
        applyGradient();
    }
}

void BasicDrawingTool::applyGradient()
{
    FavelApp& app = FavelApp::instance();
    Gradient g = Gradient::fromSettings(mAction == BDT::Noise, mAction == BDT::Gradient);
    // The gradient is computed from the cells as they were at the start of the stroke, not from
    // its own previous result.
    restorePreviousState();
    const Vec3 m = app.getLocalMousePos();
    g.apply(mStrokeScope, mirrored(mAnchor), mirrored(m));
}

// Replace hands over the whole list in one call, Add and Remove go cell by cell, and MoveSelection
// leaves the selection as it is.
void BasicDrawingTool::selectFavels(std::vector<ZizIndex> list, BDT::SelectionMode mode)
{
    FavelApp& app = FavelApp::instance();
    switch (mode) {
    case BDT::Replace: app.setSelectionArea(list, false); break;
    case BDT::Add:
        for (const ZizIndex& z : list)
            app.selectFavel(z);
        break;
    case BDT::Remove:
        for (const ZizIndex& z : list)
            app.deselectFavel(z.x, z.y);
        break;
    case BDT::MoveSelection: break;
    }
    // The outline is worked out once, after the last cell has changed, rather than for each cell.
    if (FavelDrawer* drawer = app.getCurrentDrawer())
        drawer->calcSelectionOutline();
    app.selectionChanged();
}

void BasicDrawingTool::copyToPreviousState() { FavelApp::instance().copyToPrevoiusState(); }

void BasicDrawingTool::restorePreviousState()
{
    FavelApp& app = FavelApp::instance();
    app.restorePreviousState();
    app.clearStrokeMask(false);
}

void BasicDrawingTool::startStroke()
{
    if (Cel* cel = currentCel())
        cel->openEditing();
    // Makes repeated calls harmless: a shape built from several presses stays within one stroke.
    if (host().doingStroke())
        return;
    // Opening the stroke's undo state interrupts the tool in use: not this one.
    mIgnoreInterrupts = true;
    host().startStroke();
    mIgnoreInterrupts = false;
}

void BasicDrawingTool::finishStroke()
{
    // The host's stroke is closed first, then the gesture state is cleared whatever the scope, so
    // the next press starts a new shape and undo cannot step back into a finished one.
    host().finishStroke();
    mLassoPoints.clear();
    mTwoAxisUndo.clear();
    mTwoAxisStage = 0;
    pruneSnapPoints();
}

// Answers false when the tool has used the interrupt for its own shape, and true otherwise.
bool BasicDrawingTool::interrupt(Interrupt reason)
{
    if (mIgnoreInterrupts)
        return true;
    // Points, cells and snap targets belong to the old document, so they are dropped without
    // finishing or restoring anything.
    if (reason == InterruptNewFile) {
        mTwoAxisStage = 0;
        mTwoAxisUndo.clear();
        mIndices.clear();
        mLassoPoints.clear();
        mSnapTargets.clear();
        return true;
    }
    // An open polygon lasso takes every remaining reason, even those that change nothing: undo
    // removes one point, Escape all of them, and Enter closes it.
    if (mScope == BDT::Lasso && lassoIsPolygon() && !mLassoPoints.empty()) {
        if (reason == InterruptUndo)
            mLassoPoints.pop_back();
        else if (reason == InterruptEscape)
            mLassoPoints.clear();
        else if (reason == InterruptEnter) {
            // Has to run before the points are cleared, since they are the outline it works from.
            executeLassoTool();
            mLassoPoints.clear();
        }
        return false;
    }
    if (mScope == BDT::TwoAxisPolygon && mTwoAxisStage >= 4 && (reason == InterruptEnter || reason == InterruptUndo)) {
        if (reason == InterruptEnter)
            finishStroke();
        else
            undoTwoAxis();
        return false;
    }
    // The modifier keys change the shape being dragged, so the preview is redrawn and the stroke
    // stays open.
    if (reason == InterruptOption || reason == InterruptShift) {
        updatePreviewablePreview();
        return true;
    }
    // A two-axis shape not yet complete is taken back first; the stroke is then closed below with
    // the cells as they were.
    if (mScope == BDT::TwoAxisPolygon && mTwoAxisStage >= 1 && mTwoAxisStage <= 3) {
        mTwoAxisStage = 0;
        restorePreviousState();
    }
    // Opening the stroke's own undo state interrupts too, before the stroke is open.
    if (host().doingStroke())
        finishStroke();
    return true;
}

void BasicDrawingTool::switchAway(bool temporary)
{
    if (mScope == BDT::TwoAxisPolygon) {
        // Up to stage 3 the shape is incomplete and its cells go back; from stage 4 on, switching
        // tools keeps it.
        if (mTwoAxisStage <= 3)
            restorePreviousState();
        finishStroke();
        mTwoAxisStage = 0;
        return;
    }
    if (mMouseIsDown) {
        Loggin::instance()(LOG_ECHO, "Aborting in-progress stroke in tool %s\n",
                           FavelApp::nameForTool(FavelApp::ClickMode(FavelApp::instance().getCurrentToolSlot())).c_str());
        // The stroke is closed with the cells it has so far; nothing is restored.
        finishStroke();
        mMouseIsDown = false;
    }
    // A temporary switch keeps the points of an open lasso, so it can be continued on return.
    if (!temporary)
        mLassoPoints.clear();
}

int BasicDrawingTool::getCursor(bool precise)
{
    updateSelectionMode();
    if (mScope == BDT::TwoAxisPolygon) {
        const bool option = FavelApp::instance().optionDown();
        const TwoAxisState& s = mTwoAxis;
        // A quarter turn, (1, 0) to (0, 1): an edge is dragged across its own direction.
        auto turned = [](Vec3 v) { return Vec3(-v.y, v.x, 0.0f); };
        switch (mTwoAxisStage) {
        case 5:
        case 7: return Util::getCursorForDragging(option, turned(s.sideA));
        case 6:
        case 8: return Util::getCursorForDragging(option, turned(s.sideB));
        // Stages 9 to 12 are the corners in order; opposite ones share a diagonal, so 9 and 11 use
        // A + B, and 10 and 12 use A - B.
        case 9:
        case 11: return Util::getCursorForDragging(option, s.sideA + s.sideB);
        case 10:
        case 12: return Util::getCursorForDragging(option, s.sideA - s.sideB);
        case 4: return 1;
        case 13: return option ? 14 : 21;
        default: break;
        }
    }
    if (mAction == BDT::Select) {
        if (mSelectionMode == BDT::MoveSelection)
            return 13;
        // Relies on the order of SelectionMode: Replace, Add and Remove give 3, 4 and 5, or 16, 17
        // and 18 for the fill scope.
        return (mScope == BDT::FillRegion ? 16 : 3) + int(mSelectionMode);
    }
    return ToolBase::getCursor(precise);
}
