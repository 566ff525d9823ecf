// Canvas mouse, key and tool-state routing: each event goes to the active tool,
// which is the selected tool or a temporary one (Shift, Option, quick erase, quick pan).
#include "document/Favels.h"

#include "brush/BasicDrawingTool.h"
#include "brush/PixelBrush.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"
#include "tools/ToolBase.h"

#include <Qt>

using QMath::IVec2;
using QMath::Vec3;

namespace {

bool inSelectMode(ToolBase* tool)
{
    auto* bdt = dynamic_cast<BasicDrawingTool*>(tool);
    return bdt && bdt->mAction == 2;
}

} // namespace

void FavelApp::setTool(ClickMode tool)
{
    if (!(tool == mSelectedTool && tool == mCurrentToolSlot)) {
        const bool pixel = imageCelSelected();
        if (ToolBase* old = getTool(mSelectedTool, pixel))
            old->switchAway(false);
        if (tool != mSelectedTool)
            mPreviousTool = mSelectedTool;
        mSelectedTool = tool;
        mCurrentToolSlot = tool;
        if (ToolBase* now = getTool(mSelectedTool, pixel))
            now->switchTo(false);
    }
    Util::toolWasChanged(tool, false);
}

void FavelApp::setTempTool(ClickMode tool)
{
    if (tool == mCurrentToolSlot)
        return;
    if (ToolBase* old = getActiveTool())
        old->switchAway(true);
    mCurrentToolSlot = tool;
    if (ToolBase* now = getActiveTool())
        now->switchTo(true);
    Util::toolWasChanged(tool, true);
}

void FavelApp::setShift(bool down)
{
    if (down == mShiftDown)
        return;
    ToolBase* selected = getTool(mSelectedTool, imageCelSelected());
    const int shiftTool = selected ? selected->shiftTool() : -1;
    if (shiftTool != -1)
        setTempTool(ClickMode(down ? shiftTool : mSelectedTool));
    mShiftDown = down;
    if (ToolBase* active = getActiveTool())
        active->interrupt(ToolBase::ShiftChanged);
}

void FavelApp::setQuickErase(bool on)
{
    ToolBase* selected = getTool(mSelectedTool, imageCelSelected());
    const int eraser = selected ? selected->qTool() : -1;
    if (eraser == -1 || on == mQuickErase)
        return;
    mQuickErase = on;
    mScripting.pushLogEvent(on ? "SP_SetQuickErase 1" : "SP_SetQuickErase 0");
    setTempTool(ClickMode(on ? eraser : mSelectedTool));
}

void FavelApp::setQuickPan(bool on)
{
    setTempTool(ClickMode(on ? int(PAN) : mSelectedTool));
    mQuickPan = on;
}

void FavelApp::mouseClick(MouseButton button, bool down)
{
    ScopedBlock block("mouseClick");
    if (down && mPlaybackFrame >= 0.0f && mPlaybackFrame < float(mFrameCount)) {
        if (Util::animationIsPlaying()) {
            Loggin::instance()(4, "Animation stopped because we clicked\n");
            Util::stopAnimation();
            return;
        }
        mPlaybackFrame = -1.0f;
    }
    if (button == LEFT_BUTTON) {
        if (mMouseDown[0] == down) {
            if (down)
                mPreviousPressure = mPenPressure;
            else
                postRedraw("Upclick", true);
            return;
        }
        const Vec3 p = getRawLocalMousePos();
        if (ToolBase* tool = getActiveTool()) {
            if (down)
                tool->mouseDown(p, false);
            else
                tool->mouseUp(p, false);
        }
        mMouseDown[0] = down;
        if (down) {
            mPreviousPressure = mPenPressure;
        } else {
            postRedraw("Upclick", true);
            mPreviousPressure = 0.0f;
        }
        return;
    }
    mMouseDown[button] = down;
    const int action = button == RIGHT_BUTTON ? Prefs::instance().RightClickAction : Prefs::instance().MiddleClickAction;
    if (action == 2 && !down) {
        if (ToolBase* tool = getActiveTool())
            tool->mouseUp(getRawLocalMousePos(), false);
        setQuickErase(false);
    } else if (action == 1 || (button == RIGHT_BUTTON && mOptionDown)) {
        // The floating colour picker is not built yet.
        if (down)
            Loggin::instance()(4, "Floating color picker asked for\n");
    } else if (action == 0) {
        if (down)
            Loggin::instance()(4, "Radial menu asked for\n");
    } else if (action == 2) {
        setQuickErase(true);
        if (ToolBase* tool = getActiveTool())
            tool->mouseDown(getRawLocalMousePos(), false);
    } else if (action == 3) {
        Loggin::instance()(4, "Brush presets menu asked for\n");
    }
}

void FavelApp::mouseMotion(int x, int y)
{
    ScopedBlock block("mouseMotion");
    const Vec3 oldScreen = mScreenMousePos;
    const Vec3 before = getRawLocalMousePos();
    const Vec3 now(float(x), float(mWindowHeight - y), 0.0f);
    mMousePos = now;
    mScreenMousePos = now;
    const Vec3 after = getRawLocalMousePos();
    if (now.x == oldScreen.x && now.y == oldScreen.y)
        return;
    if (mMouseDown[0] && Prefs::instance().AllowTurboMode)
        mTick.turboTime = TickState::kTurboDuration;
    if (ToolBase* tool = getActiveTool())
        tool->mouseDrag(before, after);
    const IVec2 s = localToScreen(getMousePos());
    mScreenMousePos = Vec3(float(s.x), float(s.y), 0.0f);
    mPreviousPressure = mPenPressure;
}

IVec2 FavelApp::snapMouse()
{
    const IVec2 s = localToScreen(getMousePos());
    mScreenMousePos = Vec3(float(s.x), float(s.y), 0.0f);
    return s;
}

void FavelApp::doubleClick(bool right)
{
    ScopedBlock block("doubleClick");
    Loggin::instance()(4, "Double click!\n");
    ToolBase* tool = getActiveTool();
    if (tool && tool->doubleClick(right))
        mouseClick(right ? RIGHT_BUTTON : LEFT_BUTTON, true);
}

void FavelApp::keyboard(int key, bool pressed, bool)
{
    ToolBase* active = getActiveTool();
    switch (key) {
    case Qt::Key_Escape:
    case 27:
        if (pressed && active && active->interrupt(ToolBase::Escape))
            selectNone(false);
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case 127:
    case 8:
        // Erasing the selection belongs to the Delete action, which the cell edits provide.
        if (pressed && active)
            active->interrupt(ToolBase::Delete);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (pressed && active)
            active->interrupt(ToolBase::Enter);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (pressed && active) {
            const IVec2 d = key == Qt::Key_Left ? IVec2(-1, 0)
                            : key == Qt::Key_Right ? IVec2(1, 0)
                            : key == Qt::Key_Up    ? IVec2(0, 1)
                                                   : IVec2(0, -1);
            active->nudge(d);
        }
        break;
    case Qt::Key_Shift:
        setShift(pressed);
        break;
    case Qt::Key_Alt: {
        mOptionDown = pressed;
        if (active)
            active->interrupt(ToolBase::OptionChanged);
        ToolBase* selected = getTool(mSelectedTool, imageCelSelected());
        const int alt = selected ? selected->altTool() : -1;
        if (PixelBrush::mDoingStroke || mStrokeActive || !pressed)
            setTempTool(ClickMode(mSelectedTool));
        else if (alt != -1 && !inSelectMode(active))
            setTempTool(ClickMode(alt));
        postRedraw("Option Key", true);
        Util::updateGUIValues(false);
        break;
    }
    case Qt::Key_Control:
        mControlDown = pressed;
        break;
    case Qt::Key_Plus:
        if (pressed && mControlDown)
            zoomIn();
        break;
    default:
        // A bare key never writes the autosave: saving is the periodic update's business.
        break;
    }
}

void FavelApp::lostFocus()
{
    if (mMouseDown[0])
        finishStroke();
    mMouseDown[0] = false;
}
