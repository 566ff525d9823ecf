// Canvas mouse, key and tool-state routing: each event goes to the active tool,
// which is the selected tool or a temporary one (Shift, Option, quick erase, quick pan).
#include "document/Favels.h"

#include "brush/BasicDrawingTool.h"
#include "brush/PixelBrush.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "render/VisualDebug.h"
#include "tools/ToolBase.h"

#include <Qt>

using QMath::IVec2;
using QMath::Vec3;

namespace {

// Keeps two tool modes while routing input: mSelectedClickMode is the lasting choice and
// mClickMode the one in force. setTool sets both, while setTempTool changes mClickMode alone, so a
// temporary tool ends when the selected mode is passed back to it. Mouse clicks go to the widgets
// first, may then stop playback, and after that reach the active tool or a button action. Escape
// and Delete are offered to the tool through interrupt(), whose result decides whether the
// application acts as well. Button and modifier states live in mInput, and their order relative to
// the tool calls matters.
bool inSelectMode(ToolBase* tool)
{
    auto* bdt = dynamic_cast<BasicDrawingTool*>(tool);
    return bdt && bdt->mAction == BDT::Select;
}

// What the preferences bind to the right and middle buttons.
enum ButtonAction { RadialMenuAction = 0, ColorPickerAction = 1, EraseAction = 2, BrushPresetsAction = 3 };

// The key releases that unlock the experimental mode, in order.
const int kHiddenModeSequence[10] = {Qt::Key_F,  Qt::Key_A,    Qt::Key_V,     Qt::Key_E,    Qt::Key_L,
                                     Qt::Key_S, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
constexpr int kHiddenModeLength = 10;

} // namespace

void FavelApp::setTool(ClickMode tool)
{
    // Skipped just when the tool is both selected and active. With PAINT selected and PAN in force
    // for the moment, choosing PAINT still goes through and ends the pan.
    if (!(tool == mSelectedClickMode && tool == mClickMode)) {
        VDB::clear();
        const bool pixel = imageCelSelected();
        if (ToolBase* old = getTool(mSelectedClickMode, pixel))
            old->switchAway(false);
        if (tool != mSelectedClickMode)
            mPreviousClickMode = mSelectedClickMode;
        mSelectedClickMode = tool;
        mClickMode = tool;
        if (ToolBase* now = getTool(mSelectedClickMode, pixel))
            now->switchTo(false);
    }
    Util::toolWasChanged(tool, false);
}

// The old tool has to be fetched before mClickMode changes and the new one after it, since both
// come from getActiveTool().
void FavelApp::setTempTool(ClickMode tool)
{
    if (tool == mClickMode)
        return;
    if (ToolBase* old = getActiveTool())
        old->switchAway(true);
    mClickMode = tool;
    if (ToolBase* now = getActiveTool())
        now->switchTo(true);
    Util::toolWasChanged(tool, true);
}

void FavelApp::setShift(bool down)
{
    // Repeated key events end here, so the tool isn't switched or interrupted again.
    if (down == shiftDown())
        return;
    ToolBase* selected = getTool(mSelectedClickMode, imageCelSelected());
    const int shiftTool = selected ? selected->shiftTool() : -1;
    if (shiftTool != -1)
        setTempTool(ClickMode(down ? shiftTool : mSelectedClickMode));
    mInput.setShiftDown(down);
    if (ToolBase* active = getActiveTool())
        active->interrupt(ToolBase::InterruptShift);
}

void FavelApp::setQuickErase(bool on)
{
    ToolBase* selected = getTool(mSelectedClickMode, imageCelSelected());
    const int eraser = selected ? selected->qTool() : -1;
    if (eraser == -1 || on == mQuickErase)
        return;
    mQuickErase = on;
    mScripting.pushLogEvent(on ? "SP_SetQuickErase 1" : "SP_SetQuickErase 0");
    setTempTool(ClickMode(on ? eraser : mSelectedClickMode));
}

// Switches the tool first. If the preference ties the space bar to the radial menu, the menu opens
// too, unless the left or right button is held; in that case, as on release, the active overlay is
// hidden.
void FavelApp::setQuickPan(bool on)
{
    setTempTool(ClickMode(on ? int(PAN) : mSelectedClickMode));
    mQuickPan = on;
    if (!Prefs::instance().SpaceBarRadialMenu)
        return;
    if (on && !mouseDown(LEFT_BUTTON) && !mouseDown(RIGHT_BUTTON)) {
        showRadialMenu(true);
    } else {
        hideActiveOverlay();
    }
}

void FavelApp::mouseClick(MouseButton button, bool down)
{
    ScopedBlock block("mouseClick");
    // A widget can take the click, yet the button state is still recorded so that later tests of
    // mouseDown() stay right.
    if (widgetMouseClick(button, down)) {
        mInput.setMouseDown(button, down);
        return;
    }
    // A frame from 0 up to the frame count means a playback position is set. While the animation
    // plays, the click stops it and goes no further; otherwise the position is reset to -1 and the
    // click carries on.
    if (down && mPlaybackFrame >= 0.0f && mPlaybackFrame < float(mDocument.mFrameCount)) {
        if (Util::animationIsPlaying()) {
            Loggin::instance()(4, "Animation stopped because we clicked\n");
            Util::stopAnimation();
            return;
        }
        mPlaybackFrame = -1.0f;
    }
    if (button == LEFT_BUTTON) {
        // A press or release that matches the recorded state is not passed to the tool. The click
        // that stopped playback was not recorded, so its release ends here.
        if (mouseDown(LEFT_BUTTON) == down) {
            if (down)
                mInput.setPreviousPenPressure(penPressure());
            else
                postRedraw("Upclick", true);
            return;
        }
        const Vec3 p = getRawLocalMousePos();
        // The tool is called before the button state changes, so during its mouseDown() or
        // mouseUp() the recorded state is still the previous one.
        if (ToolBase* tool = getActiveTool()) {
            if (down)
                tool->mouseDown(p, false);
            else
                tool->mouseUp(p, false);
        }
        mInput.setMouseDown(LEFT_BUTTON, down);
        if (down) {
            mInput.setPreviousPenPressure(penPressure());
        } else {
            postRedraw("Upclick", true);
            mInput.setPreviousPenPressure(0.0f);
        }
        return;
    }
    mInput.setMouseDown(button, down);
    const int action = button == RIGHT_BUTTON ? Prefs::instance().RightClickAction : Prefs::instance().MiddleClickAction;
    // The release goes to the eraser first, and setQuickErase(false) then brings the selected tool
    // back; the other way round, the wrong tool would get the mouseUp. The press below mirrors
    // this by switching first.
    if (action == EraseAction && !down) {
        if (ToolBase* tool = getActiveTool())
            tool->mouseUp(getRawLocalMousePos(), false);
        setQuickErase(false);
    } else if (action == ColorPickerAction || (button == RIGHT_BUTTON && optionDown())) {
        if (down)
            toggleCirclePicker(true);
    } else if (action == RadialMenuAction) {
        if (down)
            showRadialMenu(false);
    } else if (action == EraseAction) {
        setQuickErase(true);
        if (ToolBase* tool = getActiveTool())
            tool->mouseDown(getRawLocalMousePos(), false);
    } else if (action == BrushPresetsAction) {
        Util::showBrushPresetsMenuAtMouse();
    }
}

void FavelApp::mouseMotion(int x, int y)
{
    ScopedBlock block("mouseMotion");
    const Vec3 oldScreen = screenMousePos();
    const Vec3 before = getRawLocalMousePos();
    // The incoming y is flipped to count upwards: in a window 700 high, y 100 becomes 600.
    const Vec3 now(float(x), float(mView.windowHeight() - y), 0.0f);
    mInput.setRawMouse(now);
    mInput.setScreenMouse(now);
    const Vec3 after = getRawLocalMousePos();
    if (now.x == oldScreen.x && now.y == oldScreen.y)
        return;
    if (widgetMouseMotion(x, int(now.y)))
        return;
    if (mouseDown(LEFT_BUTTON) && Prefs::instance().AllowTurboMode)
        mTick.turboTime = TickState::kTurboDuration;
    if (ToolBase* tool = getActiveTool())
        tool->mouseDrag(before, after);
    // The stored screen position is recomputed after the drag, and the next event compares itself
    // with that value.
    const IVec2 s = localToScreen(getMousePos());
    mInput.setScreenMouse(Vec3(float(s.x), float(s.y), 0.0f));
    mInput.setPreviousPenPressure(penPressure());
}

IVec2 FavelApp::snapMouse()
{
    const IVec2 s = localToScreen(getMousePos());
    mInput.setScreenMouse(Vec3(float(s.x), float(s.y), 0.0f));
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

// Counts correct key releases in a row. A wrong key sets the count to 0 and is not itself tried as
// a first key: F, F, A leaves it at 0. Once at 10 the count stays there, and the first test keeps
// the index inside the array.
void FavelApp::checkHiddenMode(int key, bool pressed)
{
    Prefs& prefs = Prefs::instance();
    if (pressed || prefs.ExpOn || mHiddenModeProgress >= kHiddenModeLength)
        return;
    if (key != kHiddenModeSequence[mHiddenModeProgress]) {
        mHiddenModeProgress = 0;
        return;
    }
    if (++mHiddenModeProgress < kHiddenModeLength)
        return;
    Util::showAlert("Congratulations!  The secret code you just entered has unlocked Favperimental Mode.  You'll find "
                    "a few new controls lurking in the user interface.  These can be re-hidden by disabling "
                    "Favperimental Mode in Preferences.");
    prefs.ExpOn = true;
    prefs.setCallback();
    prefs.ExpUnlocked = true;
    prefs.setCallback();
    Util::updateGUIValues(true);
    Util::updateInterfaceForCurrentVersion();
}

void FavelApp::keyboard(int key, bool pressed, bool)
{
    checkHiddenMode(key, pressed);
    ToolBase* active = getActiveTool();
    switch (key) {
    case Qt::Key_Escape:
    case 27:
        // An open radial menu takes the Escape and closes; the tool keeps its state.
        if (pressed && radialMenuShown()) {
            hideRadialMenu();
            postRedraw("Radial menu closed", true);
            break;
        }
        if (pressed && active && active->interrupt(ToolBase::InterruptEscape))
            selectNone(false);
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case 127:
    case 8:
        if (pressed && active && active->interrupt(ToolBase::InterruptDelete))
            clear(true, false, true);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (pressed && active)
            active->interrupt(ToolBase::InterruptEnter);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (pressed && active) {
            // Up is +1, matching the upward y of mouseMotion.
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
        // The state is set first, then the tool that was active is interrupted, and the switch
        // comes last.
        mInput.setOptionDown(pressed);
        if (active)
            active->interrupt(ToolBase::InterruptOption);
        ToolBase* selected = getTool(mSelectedClickMode, imageCelSelected());
        const int alt = selected ? selected->altTool() : -1;
        // Releasing the key, or pressing it during a stroke, puts the selected tool in force.
        // Otherwise its alt tool comes in, unless it has none (-1) or the active tool is in its
        // Select action.
        if (doingStroke() || !pressed)
            setTempTool(ClickMode(mSelectedClickMode));
        else if (alt != -1 && !inSelectMode(active))
            setTempTool(ClickMode(alt));
        postRedraw("Option Key", true);
        Util::updateGUIValues(false);
        break;
    }
    case Qt::Key_Control:
        mInput.setCommandDown(pressed);
        break;
    case Qt::Key_Plus:
        if (pressed && commandDown())
            zoomIn();
        break;
    default:
        // A bare key never writes the autosave: saving is the periodic update's business.
        break;
    }
}

// A stroke is finished while the button still counts as down. The state is cleared afterwards
// because the release may go to another window, and a stale "down" would make the next press look
// like a repeat in mouseClick.
void FavelApp::lostFocus()
{
    if (mouseDown(LEFT_BUTTON))
        finishStroke();
    mInput.setMouseDown(LEFT_BUTTON, false);
    weHaveAMoment();
}
