// The basic drawing tool's gestures: press, drag and release of the freehand brush
// and the fill region, painting or erasing cells. The other scopes and actions
// (rectangles, lines, lassos, polygons, selecting, gradients and noise) wait for
// their tools: STAND-IN: for them a gesture acquires no cells.
#include "brush/BasicDrawingTool.h"

#include "document/Favels.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "tools/EditHost.h"
#include "tools/OutlineTool.h"

using QMath::Vec3;

namespace {
const char* undoName(BDT::Action action)
{
    return action == BDT::Erase ? "Erase" : action == BDT::Select ? "Select" : "Paint";
}

OutlineTool* outlineTool() { return dynamic_cast<OutlineTool*>(FavelApp::instance().getOutlineTool()); }
} // namespace

bool BasicDrawingTool::lassoIsPolygon() { return FavelApp::instance().getUsePolyLasso(); }

bool BasicDrawingTool::isPreviewable()
{
    if (mAction == BDT::Select && mSelectionMode == BDT::MoveSelection)
        return false;
    if (mAction == BDT::Gradient || mAction == BDT::Noise)
        return true;
    return mScope != BDT::Freehand && mScope != BDT::Lasso;
}

void BasicDrawingTool::mouseDown(Vec3 pos, bool rightButton)
{
    FavelApp& app = FavelApp::instance();
    mCommandAtPress = app.commandDown();
    mOptionReleased = !app.optionDown();
    mShiftReleased = !app.shiftDown();
    ToolBase::mouseDown(pos, rightButton);
    pos = snapMouse(pos);
    if (rightButton)
        return;
    mAngleSnapIndex = -1;
    if (usingMultiClickTool() || usingDelayedExecutionTool())
        return;
    bool isLine = false;
    app.lineOrFavelAt(pos, isLine);
    // A bucket pressed on a line recolours the connected lines and leaves the cells alone.
    if (mAction == BDT::Paint && mScope == BDT::FillRegion && isLine) {
        startStroke();
        if (OutlineTool* outlines = outlineTool())
            outlines->floodFillLines(pos, pos);
        mFillingLines = true;
        return;
    }
    mFillingLines = false;
    UndoLinker link(app, undoName(mAction), false);
    app.dropMoveBuffer();
    if (mAction == BDT::Select && mSelectionMode == BDT::Replace)
        app.selectNone(false);
    mLastPos = app.getLocalMousePos();
    startStroke();
    copyToPreviousState();
    acquire();
    execute(true);
}

void BasicDrawingTool::mouseDrag(Vec3 from, Vec3 to)
{
    if (!mMouseIsDown || usingMultiClickTool() || usingDelayedExecutionTool())
        return;
    if (mFillingLines) {
        restorePreviousState();
        if (OutlineTool* outlines = outlineTool())
            outlines->floodFillLines(mDownPos, to);
        return;
    }
    FavelApp& app = FavelApp::instance();
    snapMouse(from);
    snapMouse(to);
    ScopedBlock block("mouseDrag");
    if (isPreviewable())
        restorePreviousState();
    acquire();
    if (Cel* cel = app.getCurrentCel())
        cel->openEditing();
    execute(false);
    mLastPos = app.getLocalMousePos();
    if (mScope != BDT::Freehand)
        Util::redrawMainViewport("Update selection area", false, true);
}

void BasicDrawingTool::mouseUp(Vec3 pos, bool rightButton)
{
    ToolBase::mouseUp(pos, rightButton);
    if (rightButton)
        return;
    if (host().doingStroke())
        finishStroke();
    mFillingLines = false;
    mAngleSnapIndex = -1;
    Util::redrawMainViewport("Stroke done", true, true);
}

void BasicDrawingTool::acquire()
{
    ScopedBlock block("acquire");
    FavelApp& app = FavelApp::instance();
    mIndices.clear();
    const Vec3 m = app.getLocalMousePos();
    if (mScope == BDT::Freehand) {
        mIndices = host().getIndicesBetweenpoint(mLastPos, m);
    } else if (mScope == BDT::FillRegion) {
        const float dragged = (mDownPos - m).length() * app.view().zoom() * 0.0025f;
        const bool byDrag = mAction != BDT::Gradient && mAction != BDT::Noise && dragged != 0.0f;
        mIndices = app.getFillToolIndices(mDownPos, byDrag ? dragged : app.mFillTolerance);
    }
}

void BasicDrawingTool::execute(bool first)
{
    FavelApp& app = FavelApp::instance();
    if (app.showWarningIfWeCantDraw() || !paintsOrErases())
        return;
    host().modifyFavels(mIndices, first);
    if (mScope == BDT::FillRegion)
        app.updateCombinedCel(app.getCurrentFrame(), true);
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
    FavelApp& app = FavelApp::instance();
    if (Cel* cel = app.getCurrentCel())
        cel->openEditing();
    if (!host().doingStroke())
        host().startStroke();
}

void BasicDrawingTool::finishStroke()
{
    host().finishStroke();
    mLassoPoints.clear();
    mTwoAxisStage = 0;
}

bool BasicDrawingTool::interrupt(Interrupt reason)
{
    switch (reason) {
    case InterruptNewFile:
        mTwoAxisStage = 0;
        mIndices.clear();
        mLassoPoints.clear();
        return true;
    case InterruptOption:
    case InterruptShift: updatePreviewablePreview(); return true;
    default:
        // Opening the stroke's own undo state interrupts too, before the stroke is open.
        if (host().doingStroke())
            finishStroke();
        return true;
    }
}

void BasicDrawingTool::switchAway(bool temporary)
{
    if (mMouseIsDown) {
        Loggin::instance()(LOG_ECHO, "Aborting in-progress stroke in tool %s\n",
                           FavelApp::nameForTool(FavelApp::ClickMode(FavelApp::instance().getCurrentToolSlot())).c_str());
        finishStroke();
        mMouseIsDown = false;
    }
    if (!temporary)
        mLassoPoints.clear();
}
