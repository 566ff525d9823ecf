// Canvas events reach the active tool with layer-space positions; temporary tools,
// quick erase and the button actions switch tools and back.
#include "AppFixture.h"

#include "brush/PixelBrush.h"
#include "document/DocData.h"
#include "panels/CanvasWidget.h"
#include "support/ModalAnswerer.h"
#include "support/ToolRecorder.h"

#include <QFile>
#include <Qt>

#include <string>
#include <vector>

namespace {

// An overlay that covers the whole canvas while shown and holds whatever press begins on it.
class CoveringOverlay : public CanvasWidget {
public:
    // Visibility alone decides, so once the overlay is hidden clicks pass to the tool again.
    bool mouseIsOn(QMath::Vec3) override { return mVisible; }
    void draw() override {}
    // Two made-up cursor numbers, different from each other, so a test can tell which kind was
    // asked for.
    int getCursor(bool precise) override { return precise ? 41 : 40; }
    bool click(bool down) override
    {
        // Set on the press and dropped on the release. While it is set, the drag belongs to this
        // overlay; the true result claims the click.
        mMouseHeld = down;
        return true;
    }
};

// An overlay that is never under the mouse and never claims a click.
class InertOverlay : public CanvasWidget {
public:
    // Not modal, so a click that misses it must go on to the tool instead of being used up in
    // closing it.
    InertOverlay() { mModal = false; }
    bool mouseIsOn(QMath::Vec3) override { return false; }
    void draw() override {}
};

// Replaces the tools with recorders that log each call as text, then feeds events to the
// application and compares the logs. The application and the preferences are shared state, so
// SetUp puts back the buttons, view size, tool and overlays that the tests rely on. A test that
// changes a static flag has to clear it itself.
class InputRoutingTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Has to come before tool() or calls() is used, since both expect a recorder in the slot.
        ToolRecorder::installRecorders();
        releaseInput();
        app().mQuickErase = app().mQuickPan = false;
        app().getDocData().vectorMode = 1;
        // Expected positions are worked out for this size: the window's centre is (32, 32).
        app().setWindowSize(64, 64);
        app().setTool(FavelApp::PAINT);
        Prefs::instance().RightClickAction = 0;
        Prefs::instance().MiddleClickAction = 3;
        Prefs::instance().SpaceBarRadialMenu = false;
        // Cleared before the overlays are dropped, so it isn't left referring to one that is gone.
        app().mActiveOverlay = nullptr;
        app().mRadialMenu.reset();
        app().mCirclePicker.reset();
        // Done last, because choosing the tool above can itself log a switch.
        for (int slot = 0; slot < FavelApp::NUM_CLICK_MODES; ++slot)
            calls(slot).clear();
    }

    static ToolRecorder& tool(int slot)
    {
        // The second argument picks the tool for the kind of cel selected, so the answer can
        // change with the selection. The cast gives null for anything but a recorder, so this
        // can't be used after setupTools has put other tools in.
        return *dynamic_cast<ToolRecorder*>(app().getTool(slot, app().imageCelSelected()));
    }
    // Returns the recorder's own log, not a copy, so clear() on the result empties it.
    static std::vector<std::string>& calls(int slot) { return tool(slot).mCalls; }

    static void placeView(float zoom, float panX, float panY)
    {
        // Target and current zoom are set alike, so the view is already at rest at the wanted
        // scale.
        app().setTargetZoom(zoom);
        app().getDocData().zoom = zoom;
        app().getDocData().viewPanX = panX;
        app().getDocData().viewPanY = panY;
    }
};

TEST_F(InputRoutingTest, MouseEventsReachTheActiveToolInCanvasSpace)
{
    struct Case {
        float zoom, panX, panY;
        int x, y; // from the top edge
        float canvasX, canvasY;
    };
    // With the centre at 32, canvas x is (x - 32) / zoom - panX and canvas y is (y - 32) / zoom +
    // panY. For the last case that is 32 / 8 - 3 = 1 and 32 / 8 - 1 = 3.
    const Case cases[] = {
        {2, -10, 5, 32, 32, 10, 5}, {2, -10, 5, 36, 36, 12, 7}, {4, 0, 0, 0, 0, -8, -8}, {8, 3, -1, 64, 64, 1, 3},
    };
    for (const Case& c : cases) {
        placeView(c.zoom, c.panX, c.panY);
        // Goes one pixel past the point first: if the pointer were already there, the second move
        // would be ignored and the tool would keep its old point.
        app().mouseMotion(c.x + 1, c.y + 1);
        app().mouseMotion(c.x, c.y);
        EXPECT_FLOAT_EQ(tool(FavelApp::PAINT).mLastPoint.x, c.canvasX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(tool(FavelApp::PAINT).mLastPoint.y, c.canvasY) << c.x << "," << c.y;
        // Drops the moves from the log, leaving just what the presses and the release cause.
        calls(FavelApp::PAINT).clear();
        app().mouseClick(FavelApp::LEFT_BUTTON, true);
        app().mouseClick(FavelApp::LEFT_BUTTON, true); // a second press only refreshes the pressure
        app().mouseClick(FavelApp::LEFT_BUTTON, false);
        EXPECT_EQ(calls(FavelApp::PAINT), (std::vector<std::string>{"mouseDown", "mouseUp"}));
        EXPECT_FLOAT_EQ(tool(FavelApp::PAINT).mLastPoint.x, c.canvasX);
        EXPECT_EQ(app().getRedrawReason(), "Upclick");
    }
}

TEST_F(InputRoutingTest, AMoveToTheStoredScreenPositionDoesNothing)
{
    placeView(2, 0, 0);
    app().mouseMotion(10, 10);
    // The first move has stored the position and may have reached the tool; whatever is logged
    // from here on comes from the repeat.
    calls(FavelApp::PAINT).clear();
    app().mouseMotion(10, 10);
    EXPECT_TRUE(calls(FavelApp::PAINT).empty());
}

TEST_F(InputRoutingTest, AfterAMoveTheStoredScreenPositionIsTheSnappedCellCentre)
{
    placeView(8, 0, 0);
    app().mouseMotion(37, 35);
    // localToScreen counts y from the bottom edge while mouseMotion takes it from the top, hence
    // the 64 - y in the lines below.
    const QMath::IVec2 snapped = app().localToScreen(app().getMousePos());
    EXPECT_EQ(app().screenMousePos(), QMath::Vec3(float(snapped.x), float(snapped.y), 0));
    // If snapping hadn't moved the pointer, the next move would merely repeat the first one and
    // prove nothing about which position is stored.
    ASSERT_NE(snapped, QMath::IVec2(37, 64 - 35)) << "the pointer is off the cell centre";
    // A move onto the snapped position is no move at all.
    calls(FavelApp::PAINT).clear();
    app().mouseMotion(snapped.x, 64 - snapped.y);
    EXPECT_TRUE(calls(FavelApp::PAINT).empty());
    // Snapping again gives the same point, so repeated calls don't make the pointer drift.
    EXPECT_EQ(app().snapMouse(), snapped);
}

TEST_F(InputRoutingTest, ShiftOptionAndQuickEraseSwitchTemporarilyAndBack)
{
    // The temporary tools are properties of the tool in use: its Shift, Option and quick erase
    // partners are set on PAINT's own recorder.
    tool(FavelApp::PAINT).mShiftTool = FavelApp::LINE;
    tool(FavelApp::PAINT).mAltTool = FavelApp::COLOR_DROP;
    tool(FavelApp::PAINT).mQTool = FavelApp::ERASE;
    struct Step {
        int key; // 0: quick erase
        bool pressed;
        int active;
    };
    // Each press is followed by its release, so every pair starts from PAINT and has to end there.
    const Step steps[] = {
        {Qt::Key_Shift, true, FavelApp::LINE},       {Qt::Key_Shift, false, FavelApp::PAINT},
        {Qt::Key_Alt, true, FavelApp::COLOR_DROP},   {Qt::Key_Alt, false, FavelApp::PAINT},
        {0, true, FavelApp::ERASE},                  {0, false, FavelApp::PAINT},
    };
    for (const Step& s : steps) {
        if (s.key)
            app().keyboard(s.key, s.pressed, false);
        else
            app().setQuickErase(s.pressed);
        EXPECT_EQ(app().getCurrentToolSlot(), s.active) << s.key << " " << s.pressed;
        // The selected tool stays PAINT throughout; a temporary switch changes just the current
        // slot.
        EXPECT_EQ(app().getSelectedTool(), FavelApp::PAINT);
    }
}

TEST_F(InputRoutingTest, ShiftWithoutAShiftToolStillInterrupts)
{
    // -1 stands for no partner tool.
    tool(FavelApp::PAINT).mShiftTool = -1;
    app().setShift(true);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    // The slot doesn't change, but the tool still hears of the key through an interrupt, and of
    // nothing else.
    EXPECT_EQ(calls(FavelApp::PAINT), (std::vector<std::string>{"interrupt 6"}));
    app().setShift(false);
}

TEST_F(InputRoutingTest, OptionDuringAPixelStrokeKeepsTheSelectedTool)
{
    tool(FavelApp::PAINT).mAltTool = FavelApp::COLOR_DROP;
    // A static flag that outlives the test, so it is cleared at the end; left on, it would keep
    // Option from switching tools in later tests.
    PixelBrush::mDoingStroke = true;
    app().keyboard(Qt::Key_Alt, true, false);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    app().keyboard(Qt::Key_Alt, false, false);
    PixelBrush::mDoingStroke = false;
}

TEST_F(InputRoutingTest, RightButtonBoundToEraseErasesAndSwitchesBack)
{
    Prefs::instance().RightClickAction = 2;
    // The button's erase action goes through the same partner tool as quick erase.
    tool(FavelApp::PAINT).mQTool = FavelApp::ERASE;
    app().mouseClick(FavelApp::RIGHT_BUTTON, true);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::ERASE);
    app().mouseClick(FavelApp::RIGHT_BUTTON, false);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    // The order matters: the eraser must be active before it gets the press, and must get the
    // release before it is switched away.
    EXPECT_EQ(calls(FavelApp::ERASE), (std::vector<std::string>{"switchTo", "mouseDown", "mouseUp", "switchAway"}));

    // Without a paired eraser the tool itself gets the press and release.
    tool(FavelApp::PAINT).mQTool = -1;
    // The switch to the eraser and back has logged calls on PAINT too, which would spoil the
    // comparison.
    calls(FavelApp::PAINT).clear();
    app().mouseClick(FavelApp::RIGHT_BUTTON, true);
    app().mouseClick(FavelApp::RIGHT_BUTTON, false);
    EXPECT_EQ(calls(FavelApp::PAINT), (std::vector<std::string>{"mouseDown", "mouseUp"}));
}

TEST_F(InputRoutingTest, KeysReachTheToolAndABareKeyWritesNothing)
{
    struct Case {
        int key;
        std::string call;
    };
    // Up nudges by +1 in y and Down by -1, the reverse of the way window rows are counted in
    // mouseMotion.
    const Case cases[] = {
        {Qt::Key_Left, "nudge -1 0"}, {Qt::Key_Right, "nudge 1 0"}, {Qt::Key_Up, "nudge 0 1"},
        {Qt::Key_Down, "nudge 0 -1"}, {Qt::Key_Return, "interrupt 4"}, {Qt::Key_Delete, "interrupt 3"},
        {Qt::Key_Escape, "interrupt 2"},
    };
    for (const Case& c : cases) {
        calls(FavelApp::PAINT).clear();
        app().keyboard(c.key, true, false);
        EXPECT_EQ(calls(FavelApp::PAINT), (std::vector<std::string>{c.call})) << c.key;
    }
    // A bare key saves nothing: the autosave is the periodic update's.
    QFile::remove(QString::fromStdString(FavelApp::getAutosaveName()));
    // With unsaved work pending and no autosave file on disk, a file found afterwards could come
    // from nothing but the key. The flag must also stay set, since nothing was saved.
    app().setNeedsSave();
    calls(FavelApp::PAINT).clear();
    app().keyboard(Qt::Key_A, true, false);
    app().keyboard(Qt::Key_A, false, false);
    EXPECT_TRUE(calls(FavelApp::PAINT).empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(FavelApp::getAutosaveName())));
    EXPECT_TRUE(app().needsSave());
}

TEST_F(InputRoutingTest, ControlPlusZoomsIn)
{
    placeView(100, 0, 0);
    // Control goes down as a key event of its own before Plus, and up after it, so it isn't left
    // held. The target zoom is expected to double from 100 to 200.
    app().keyboard(Qt::Key_Control, true, false);
    app().keyboard(Qt::Key_Plus, true, false);
    app().keyboard(Qt::Key_Control, false, false);
    EXPECT_EQ(app().getTargetZoom(), 200.0f);
}

TEST_F(InputRoutingTest, SettingAToolRemembersThePreviousOne)
{
    app().setTool(FavelApp::FILL);
    EXPECT_EQ(app().getPreviousTool(), FavelApp::PAINT);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::FILL);
    // The old tool hears just that it is left and the new one just that it is taken up, with no
    // interrupt or mouse call in between.
    EXPECT_EQ(calls(FavelApp::PAINT), (std::vector<std::string>{"switchAway"}));
    EXPECT_EQ(calls(FavelApp::FILL), (std::vector<std::string>{"switchTo"}));
    app().setTool(FavelApp::PAINT);
}

TEST_F(InputRoutingTest, QuickPanAndDoubleClickAndFocusLoss)
{
    app().setQuickPan(true);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAN);
    app().setQuickPan(false);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);

    // Quick pan has switched away from PAINT and back, so its log is emptied before the double
    // click.
    calls(FavelApp::PAINT).clear();
    app().doubleClick(false); // the stand-in tool asks for a second press
    EXPECT_EQ(calls(FavelApp::PAINT), (std::vector<std::string>{"mouseDown"}));
    EXPECT_TRUE(app().mouseDown(FavelApp::LEFT_BUTTON));
    // Losing focus has to let go of the button, because the release may then go to another window
    // and never arrive here.
    app().lostFocus();
    EXPECT_FALSE(app().mouseDown(FavelApp::LEFT_BUTTON));
}

TEST_F(InputRoutingTest, OverlaysThatNeverClaimAClickLeaveItToTheTool)
{
    // Put in place before showRadialMenu, so that this is the menu being shown.
    app().mRadialMenu.reset(new InertOverlay());
    app().showRadialMenu(false);
    app().showCirclePicker(true);
    // The picker was shown later and is visible, yet it doesn't take the front from the menu.
    EXPECT_EQ(app().getActiveOverlay(), app().getRadialMenu()) << "an open radial menu stays in front";
    EXPECT_TRUE(app().circlePickerIsVisible());
    EXPECT_FALSE(app().mouseIsOverWidget());
    app().mouseClick(FavelApp::LEFT_BUTTON, true);
    app().mouseClick(FavelApp::LEFT_BUTTON, false);
    EXPECT_EQ(calls(FavelApp::PAINT), (std::vector<std::string>{"mouseDown", "mouseUp"}));
}

TEST_F(InputRoutingTest, EscapeClosesAnOpenRadialMenuBeforeItReachesTheTool)
{
    app().mRadialMenu.reset(new CoveringOverlay());
    app().showRadialMenu(false);
    app().keyboard(Qt::Key_Escape, true, false);
    EXPECT_FALSE(app().getRadialMenu()->mVisible);
    EXPECT_TRUE(calls(FavelApp::PAINT).empty());
    // The first Escape was used up in closing the menu. With nothing open, the same key now
    // reaches the tool as an interrupt.
    app().keyboard(Qt::Key_Escape, true, false);
    EXPECT_EQ(calls(FavelApp::PAINT), (std::vector<std::string>{"interrupt 2"}));
}

TEST_F(InputRoutingTest, AnOpenOverlayTakesTheMouseFirst)
{
    placeView(2, 0, 0);
    app().mRadialMenu.reset(new CoveringOverlay());
    app().showRadialMenu(false);
    ASSERT_TRUE(app().mouseIsOverWidget());
    EXPECT_EQ(app().getCursor(), 40);
    Prefs::instance().UsePreciseCursors = true;
    EXPECT_EQ(app().getCursor(), 41);
    // Put back at once, as the preferences are shared with the tests that follow.
    Prefs::instance().UsePreciseCursors = false;

    // The press is held by the overlay: the tool sees neither it nor the drag.
    app().mouseClick(FavelApp::LEFT_BUTTON, true);
    // The button counts as held even though the overlay took the press: the button state is kept
    // apart from who receives the event.
    EXPECT_TRUE(app().mouseDown(FavelApp::LEFT_BUTTON));
    app().mouseMotion(20, 20);
    app().mouseClick(FavelApp::LEFT_BUTTON, false);
    EXPECT_TRUE(calls(FavelApp::PAINT).empty());

    // Another button closes a modal overlay and goes no further.
    app().mouseClick(FavelApp::RIGHT_BUTTON, true);
    // The right button is bound to the radial menu here, so a press that went any further would
    // have opened it again.
    EXPECT_FALSE(app().getRadialMenu()->mVisible);
    app().mouseClick(FavelApp::RIGHT_BUTTON, false);
    // Hidden, it takes nothing, and the tool's cursor is back.
    EXPECT_EQ(app().getCursor(), tool(FavelApp::PAINT).mCursor);
    app().mouseClick(FavelApp::LEFT_BUTTON, true);
    app().mouseClick(FavelApp::LEFT_BUTTON, false);
    EXPECT_EQ(calls(FavelApp::PAINT), (std::vector<std::string>{"mouseDown", "mouseUp"}));
}

TEST_F(InputRoutingTest, TheButtonActionsOfThePreferences)
{
    tool(FavelApp::PAINT).mQTool = FavelApp::ERASE;
    struct Case {
        FavelApp::MouseButton button;
        int action;
        bool option;
        bool radialMenu, picker; // visible after the press
        int toolWhilePressed;
    };
    // Action 0 opens the radial menu, 1 the picker and 2 erases while held; 3 opens nothing and
    // leaves the tool alone. Both buttons share this numbering.
    const Case cases[] = {
        {FavelApp::RIGHT_BUTTON, 0, false, true, false, FavelApp::PAINT},
        {FavelApp::RIGHT_BUTTON, 1, false, false, true, FavelApp::PAINT},
        {FavelApp::RIGHT_BUTTON, 2, false, false, false, FavelApp::ERASE},
        {FavelApp::RIGHT_BUTTON, 2, true, false, true, FavelApp::PAINT}, // Option: the picker, whatever is bound
        {FavelApp::RIGHT_BUTTON, 3, false, false, false, FavelApp::PAINT},
        {FavelApp::MIDDLE_BUTTON, 2, false, false, false, FavelApp::ERASE},
        {FavelApp::MIDDLE_BUTTON, 1, true, false, true, FavelApp::PAINT},
        {FavelApp::MIDDLE_BUTTON, 0, false, true, false, FavelApp::PAINT},
    };
    for (const Case& c : cases) {
        Prefs::instance().RightClickAction = c.action;
        Prefs::instance().MiddleClickAction = c.action;
        // Sets the held state directly, without an Alt key event that could switch to a temporary
        // tool.
        app().input().setOptionDown(c.option);
        app().mouseClick(c.button, true);
        EXPECT_EQ(app().getRadialMenu()->mVisible, c.radialMenu) << c.button << " " << c.action;
        EXPECT_EQ(app().circlePickerIsVisible(), c.picker) << c.button << " " << c.action;
        EXPECT_EQ(app().getCurrentToolSlot(), c.toolWhilePressed) << c.button << " " << c.action;
        app().mouseClick(c.button, false);
        EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
        app().input().setOptionDown(false);
        // Both are closed before the next case. A picker left open would be toggled off by the
        // next press bound to it, as the end of this test shows.
        app().hideRadialMenu();
        app().hideCirclePicker();
    }
    // A second press toggles the picker off again.
    Prefs::instance().RightClickAction = 1;
    app().mouseClick(FavelApp::RIGHT_BUTTON, true);
    app().mouseClick(FavelApp::RIGHT_BUTTON, false);
    app().mouseClick(FavelApp::RIGHT_BUTTON, true);
    EXPECT_FALSE(app().circlePickerIsVisible());
    app().mouseClick(FavelApp::RIGHT_BUTTON, false);
}

TEST_F(InputRoutingTest, ThePickerOpensAtTheMouseOrWhereItWasLeft)
{
    app().setRawMouse(QMath::Vec3(10, 50, 0));
    app().toggleCirclePicker(false);
    // SetUp dropped the old picker, so this one has no place yet and takes half of the 64 by 64
    // window, ignoring the mouse at (10, 50).
    EXPECT_EQ(app().getCirclePicker()->mPos, QMath::Vec3(32, 32, 0)) << "never placed: the window centre";
    EXPECT_EQ(app().getActiveOverlay(), app().getCirclePicker());
    app().toggleCirclePicker(false);
    EXPECT_FALSE(app().circlePickerIsVisible());
    // With true the picker moves to the mouse, even though it already had a place from before.
    app().showCirclePicker(true);
    EXPECT_EQ(app().getCirclePicker()->mPos, QMath::Vec3(10, 50, 0));
}

TEST_F(InputRoutingTest, TheSpaceBarRadialMenuFollowsQuickPan)
{
    Prefs::instance().SpaceBarRadialMenu = true;
    app().setQuickPan(true);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAN);
    EXPECT_TRUE(app().getRadialMenu()->mVisible);
    EXPECT_EQ(app().getActiveOverlay(), app().getRadialMenu());
    app().setQuickPan(false);
    EXPECT_FALSE(app().getRadialMenu()->mVisible);
    EXPECT_EQ(app().getActiveOverlay(), nullptr);

    // With a button held, turning quick pan on opens nothing.
    app().input().setMouseDown(FavelApp::LEFT_BUTTON, true);
    app().setQuickPan(true);
    EXPECT_FALSE(app().getRadialMenu()->mVisible);
    app().setQuickPan(false);
    app().input().setMouseDown(FavelApp::LEFT_BUTTON, false);
}

TEST_F(InputRoutingTest, TheExperimentalSequenceCountsReleasesAndUnlocksOnce)
{
    const int sequence[] = {Qt::Key_F, Qt::Key_A, Qt::Key_V, Qt::Key_E, Qt::Key_L,
                            Qt::Key_S, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
    Prefs::instance().ExpOn = false;
    Prefs::instance().ExpUnlocked = false;
    app().mHiddenModeProgress = 0;
    // Presses do not count; a wrong release after nine right ones starts again.
    for (int i = 0; i < 9; ++i) {
        app().keyboard(sequence[i], true, false);
        app().keyboard(sequence[i], false, false);
    }
    // Nine keys were pressed and released and the count is 9: a press neither moves it on nor sets
    // it back.
    EXPECT_EQ(app().mHiddenModeProgress, 9);
    app().keyboard(Qt::Key_Q, false, false);
    EXPECT_EQ(app().mHiddenModeProgress, 0);
    EXPECT_FALSE(Prefs::instance().ExpOn);

    // Must exist before the tenth right release, which brings up the message whose text is read
    // below.
    testsupport::ModalAnswerer answerer;
    for (int code : sequence)
        app().keyboard(code, false, false);
    EXPECT_EQ(app().mHiddenModeProgress, 10);
    EXPECT_TRUE(Prefs::instance().ExpOn);
    EXPECT_TRUE(Prefs::instance().ExpUnlocked);
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts()[0].startsWith("Congratulations!"));
    app().keyboard(Qt::Key_Q, false, false);
    // Once complete, the count stays at 10 even after a wrong key, so the sequence can't be run
    // and announced a second time.
    EXPECT_EQ(app().mHiddenModeProgress, 10);
    Prefs::instance().ExpOn = false;
    Prefs::instance().ExpUnlocked = false;
}

TEST_F(InputRoutingTest, TheTabletEraserAndStrokeFlags)
{
    tool(FavelApp::PAINT).mTabletEraserTool = FavelApp::ERASE;
    app().setUsingTabletEraser(true);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::ERASE);
    EXPECT_EQ(app().getSelectedTool(), FavelApp::PAINT);
    app().setUsingTabletEraser(false);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    // Takes the partner away again, so the stroke checks below run with PAINT alone.
    tool(FavelApp::PAINT).mTabletEraserTool = -1;

    EXPECT_FALSE(app().doingStroke());
    app().startStroke();
    EXPECT_TRUE(app().doingStroke());
    app().lostFocus(); // ends nothing without the left button down
    EXPECT_TRUE(app().doingStroke());
    // Now the left button is down, so losing focus ends the stroke and releases the button
    // together.
    app().mouseClick(FavelApp::LEFT_BUTTON, true);
    app().lostFocus();
    EXPECT_FALSE(app().doingStroke());
    EXPECT_FALSE(app().mouseDown(FavelApp::LEFT_BUTTON));
    // A pixel brush stroke counts as well, though startStroke was never called for it. The flag is
    // static and must be cleared again.
    PixelBrush::mDoingStroke = true;
    EXPECT_TRUE(app().doingStroke());
    PixelBrush::mDoingStroke = false;
}

TEST_F(InputRoutingTest, ToolKindQueries)
{
    struct Case {
        int slot;
        bool selection, rectangle, outline;
    };
    const Case cases[] = {
        {FavelApp::PAINT, false, false, false},       {FavelApp::MARQUEE_SELECT, true, true, false},
        {FavelApp::LASSO_SELECT, true, false, false}, {FavelApp::GRID_PAINT, false, false, true},
        {FavelApp::GRID_ERASE, false, false, true},
    };
    // Sets the tools up afresh in place of the recorders, so tool() and calls() aren't used from
    // here on.
    app().setupTools();
    for (const Case& c : cases) {
        app().setTool(FavelApp::ClickMode(c.slot));
        EXPECT_EQ(app().usingSelectionTool(), c.selection) << c.slot;
        EXPECT_EQ(app().usingRectangleTool(), c.rectangle) << c.slot;
        EXPECT_EQ(app().usingOutlineTool(), c.outline) << c.slot;
    }
    app().setTool(FavelApp::PAINT);
    // PAINT is no outline tool, yet asking for the outline tool still gives one: grid paint.
    EXPECT_EQ(app().getOutlineTool(), app().getTool(FavelApp::GRID_PAINT, false));
}

TEST_F(InputRoutingTest, TheTickStepsTheOverlayAndHandsTheFrontToAnOpenPicker)
{
    // The picker is opened first and the menu second, so the menu is in front and the picker waits
    // behind it.
    app().showCirclePicker(false);
    app().showRadialMenu(false);
    EXPECT_TRUE(app().updateOverlays(0.01f));
    EXPECT_EQ(app().getActiveOverlay(), app().getRadialMenu());
    app().hideRadialMenu();
    // Hiding the menu is followed by a tick before the front is checked, as it is the tick that
    // passes it to the picker. The result stays true while one of them is open.
    EXPECT_TRUE(app().updateOverlays(0.01f));
    EXPECT_EQ(app().getActiveOverlay(), app().getCirclePicker());
    app().hideCirclePicker();
    // With both hidden the tick reports nothing left to step, and no overlay is active.
    EXPECT_FALSE(app().updateOverlays(0.01f));
    EXPECT_EQ(app().getActiveOverlay(), nullptr);
}

} // namespace
