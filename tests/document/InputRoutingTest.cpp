// Canvas events reach the active tool with layer-space positions; temporary tools,
// quick erase and the button actions switch tools and back.
#include "AppFixture.h"

#include "brush/PixelBrush.h"
#include "document/DocData.h"
#include "tools/StandInTool.h"

#include <Qt>

#include <string>
#include <vector>

namespace {

class InputRoutingTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app().mShiftDown = app().mOptionDown = app().mControlDown = false;
        app().mMouseDown[0] = app().mMouseDown[1] = app().mMouseDown[2] = false;
        app().mQuickErase = app().mQuickPan = false;
        app().getDocData().vectorMode = 1;
        app().setWindowSize(64, 64);
        app().setTool(FavelApp::PAINT);
        Prefs::instance().RightClickAction = 0;
        Prefs::instance().MiddleClickAction = 3;
        for (int slot = 0; slot < FavelApp::NUM_CLICK_MODES; ++slot)
            calls(slot).clear();
    }

    static StandInTool& tool(int slot)
    {
        return *dynamic_cast<StandInTool*>(app().getTool(slot, app().imageCelSelected()));
    }
    static std::vector<std::string>& calls(int slot) { return tool(slot).mCalls; }

    static void placeView(float zoom, float panX, float panY)
    {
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
    const Case cases[] = {
        {2, -10, 5, 32, 32, 10, 5}, {2, -10, 5, 36, 36, 12, 7}, {4, 0, 0, 0, 0, -8, -8}, {8, 3, -1, 64, 64, 1, 3},
    };
    for (const Case& c : cases) {
        placeView(c.zoom, c.panX, c.panY);
        app().mouseMotion(c.x + 1, c.y + 1);
        app().mouseMotion(c.x, c.y);
        EXPECT_FLOAT_EQ(tool(FavelApp::PAINT).mLastPoint.x, c.canvasX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(tool(FavelApp::PAINT).mLastPoint.y, c.canvasY) << c.x << "," << c.y;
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
    calls(FavelApp::PAINT).clear();
    app().mouseMotion(10, 10);
    EXPECT_TRUE(calls(FavelApp::PAINT).empty());
}

TEST_F(InputRoutingTest, ShiftOptionAndQuickEraseSwitchTemporarilyAndBack)
{
    tool(FavelApp::PAINT).mShiftTool = FavelApp::LINE;
    tool(FavelApp::PAINT).mAltTool = FavelApp::COLOR_DROP;
    tool(FavelApp::PAINT).mQTool = FavelApp::ERASE;
    struct Step {
        int key; // 0: quick erase
        bool pressed;
        int active;
    };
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
        EXPECT_EQ(app().getSelectedTool(), FavelApp::PAINT);
    }
}

TEST_F(InputRoutingTest, ShiftWithoutAShiftToolStillInterrupts)
{
    tool(FavelApp::PAINT).mShiftTool = -1;
    app().setShift(true);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    EXPECT_EQ(calls(FavelApp::PAINT), (std::vector<std::string>{"interrupt 6"}));
    app().setShift(false);
}

TEST_F(InputRoutingTest, OptionDuringAPixelStrokeKeepsTheSelectedTool)
{
    tool(FavelApp::PAINT).mAltTool = FavelApp::COLOR_DROP;
    PixelBrush::mDoingStroke = true;
    app().keyboard(Qt::Key_Alt, true, false);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    app().keyboard(Qt::Key_Alt, false, false);
    PixelBrush::mDoingStroke = false;
}

TEST_F(InputRoutingTest, RightButtonBoundToEraseErasesAndSwitchesBack)
{
    Prefs::instance().RightClickAction = 2;
    tool(FavelApp::PAINT).mQTool = FavelApp::ERASE;
    app().mouseClick(FavelApp::RIGHT_BUTTON, true);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::ERASE);
    app().mouseClick(FavelApp::RIGHT_BUTTON, false);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    EXPECT_EQ(calls(FavelApp::ERASE), (std::vector<std::string>{"switchTo", "mouseDown", "mouseUp", "switchAway"}));

    // Without a paired eraser the tool itself gets the press and release.
    tool(FavelApp::PAINT).mQTool = -1;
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
    calls(FavelApp::PAINT).clear();
    app().keyboard(Qt::Key_A, true, false);
    EXPECT_TRUE(calls(FavelApp::PAINT).empty());
}

TEST_F(InputRoutingTest, ControlPlusZoomsIn)
{
    placeView(100, 0, 0);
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

    calls(FavelApp::PAINT).clear();
    app().doubleClick(false); // the stand-in tool asks for a second press
    EXPECT_EQ(calls(FavelApp::PAINT), (std::vector<std::string>{"mouseDown"}));
    EXPECT_TRUE(app().mMouseDown[0]);
    app().lostFocus();
    EXPECT_FALSE(app().mMouseDown[0]);
}

} // namespace
