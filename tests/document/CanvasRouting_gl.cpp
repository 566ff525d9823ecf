// Synthetic mouse, pen, wheel and key events on the canvas widget reach the active tool
// with canvas positions, the buttons' actions and the modifiers' temporary tools. The
// canvas is a GL widget, so these run with the GL tests.
#include "CanvasFixture.h"

#include <algorithm>

namespace {

// Sends single input events to the canvas and checks what the active tool receives, which tool
// slot is current and what the application holds as buttons, modifiers and pen pressure. Every
// test starts from the same view, set after the fixture's own setup, so widget positions can be
// worked out by hand. Tools are recorders that list their calls as text; tests empty the list
// before the event they care about, so an exact comparison also proves that nothing else arrived.
// Tool pairings such as the shift tool must be set before the event that is to use them.
class CanvasRoutingTest : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        app().getDocData().vectorMode = 1;
        app().setWindowSize(64, 64);
        Prefs::instance().RightClickAction = 2;
        Prefs::instance().MiddleClickAction = 3;
        // Zoom 2 with the window centre on canvas point (10, 5).
        app().setTargetZoom(2);
        app().getDocData().zoom = 2;
        // The pan holds the centre's x negated but its y as it is, so -10 and 5 put (10, 5) in the
        // middle.
        app().getDocData().viewPanX = -10;
        app().getDocData().viewPanY = 5;
    }
};

TEST_F(CanvasRoutingTest, MouseEventsReachTheToolAtCanvasPositions)
{
    struct Case {
        int x, y; // widget pixels from the top-left corner
        float canvasX, canvasY;
    };
    // From the centre pixel 32 the offset is halved by the zoom: x = 36 gives 10 + 4 / 2 = 12 and
    // y = 28 gives 5 - 4 / 2 = 3. Canvas y grows downwards here, like widget y.
    const Case cases[] = {{32, 32, 10, 5}, {36, 28, 12, 3}, {0, 64, -6, 21}, {64, 0, 26, -11}};
    for (const Case& c : cases) {
        ToolRecorder& paint = tool(FavelApp::PAINT);
        paint.mCalls.clear();
        mouse(QEvent::MouseButtonPress, c.x, c.y, Qt::LeftButton);
        EXPECT_FLOAT_EQ(paint.mLastPoint.x, c.canvasX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(paint.mLastPoint.y, c.canvasY) << c.x << "," << c.y;
        EXPECT_TRUE(app().mouseDown(FavelApp::LEFT_BUTTON));
        // A mouse has no pressure of its own and counts as full pressure.
        EXPECT_EQ(app().penPressure(), 1.0f);
        mouse(QEvent::MouseButtonRelease, c.x, c.y, Qt::LeftButton);
        EXPECT_FALSE(app().mouseDown(FavelApp::LEFT_BUTTON));
        EXPECT_EQ(paint.mCalls.back(), "mouseUp");
        EXPECT_NE(std::find(paint.mCalls.begin(), paint.mCalls.end(), "mouseDown"), paint.mCalls.end());
    }
}

TEST_F(CanvasRoutingTest, ButtonsAndModifiersChooseTheTool)
{
    tool(FavelApp::PAINT).mQTool = FavelApp::ERASE;
    tool(FavelApp::PAINT).mShiftTool = FavelApp::LINE;
    tool(FavelApp::PAINT).mAltTool = FavelApp::COLOR_DROP;

    // The right button is bound to erasing: the paired eraser paints while it is held.
    mouse(QEvent::MouseButtonPress, 32, 32, Qt::RightButton);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::ERASE);
    mouse(QEvent::MouseButtonRelease, 32, 32, Qt::RightButton);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    // The order is part of the check: the eraser gets its mouseUp before it is switched away, so
    // its stroke ends in the tool that began it.
    EXPECT_EQ(tool(FavelApp::ERASE).mCalls, (Calls{"switchTo", "mouseDown", "mouseUp", "switchAway"}));

    // Shift on the press switches to the shift tool, which gets the press.
    mouse(QEvent::MouseButtonPress, 36, 32, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::LINE);
    EXPECT_EQ(tool(FavelApp::LINE).mCalls.back(), "mouseDown");
    mouse(QEvent::MouseButtonRelease, 36, 32, Qt::LeftButton);
    // The return to the paint tool is checked only after this press without Shift, not right after
    // the release.
    mouse(QEvent::MouseButtonPress, 36, 32, Qt::LeftButton);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    mouse(QEvent::MouseButtonRelease, 36, 32, Qt::LeftButton);

    // Alt seen on a move is the Option key.
    mouse(QEvent::MouseMove, 40, 32, Qt::NoButton, Qt::AltModifier);
    EXPECT_TRUE(app().optionDown());
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::COLOR_DROP);
    EXPECT_EQ(tool(FavelApp::COLOR_DROP).mCalls.back(), "mouseDrag");
    // No key release is sent: a move that no longer carries Alt is enough to let go of Option and
    // bring the paint tool back.
    mouse(QEvent::MouseMove, 41, 32, Qt::NoButton);
    EXPECT_FALSE(app().optionDown());
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
}

TEST_F(CanvasRoutingTest, AMoveWithoutButtonsEndsAPressTheCanvasMissed)
{
    mouse(QEvent::MouseButtonPress, 32, 32, Qt::LeftButton);
    tool(FavelApp::PAINT).mCalls.clear();
    // The canvas never gets a release here. The move reports no held button, so the press ends
    // first and the move follows; in the other order the stroke would run on to the new position.
    mouse(QEvent::MouseMove, 34, 32, Qt::NoButton);
    EXPECT_FALSE(app().mouseDown(FavelApp::LEFT_BUTTON));
    EXPECT_EQ(tool(FavelApp::PAINT).mCalls, (Calls{"mouseUp", "mouseDrag"}));
}

TEST_F(CanvasRoutingTest, ThePenCarriesPressureAndTheMouseKeepsOutWhileItTouches)
{
    ToolRecorder& paint = tool(FavelApp::PAINT);
    pen(QEvent::TabletPress, 36, 28, 0.25);
    EXPECT_EQ(paint.mCalls.back(), "mouseDown");
    EXPECT_FLOAT_EQ(paint.mLastPoint.x, 12.0f);
    EXPECT_FLOAT_EQ(paint.mLastPoint.y, 3.0f);
    EXPECT_FLOAT_EQ(app().penPressure(), 0.25f);
    // The first sample of a stroke sets the previous pressure too, so it equals 0.25 and not the 0
    // from before the touch.
    EXPECT_FLOAT_EQ(app().previousPenPressure(), 0.25f);

    // The application's event filter marks the contact; the mouse copies Qt makes are ignored.
    app().setTabletContact(true);
    paint.mCalls.clear();
    mouse(QEvent::MouseMove, 50, 50, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 50, 50, Qt::LeftButton);
    EXPECT_TRUE(paint.mCalls.empty());

    // Contact shuts out the mouse but not the pen: this sample arrives as a single drag at x = 10
    // + (40 - 32) / 2 = 14.
    pen(QEvent::TabletMove, 40, 28, 0.75);
    EXPECT_EQ(paint.mCalls, (Calls{"mouseDrag"}));
    EXPECT_FLOAT_EQ(paint.mLastPoint.x, 14.0f);
    EXPECT_FLOAT_EQ(app().penPressure(), 0.75f);
    // The pen's release comes while contact is still marked, and must end the stroke even so.
    pen(QEvent::TabletRelease, 40, 28, 0.0);
    app().setTabletContact(false);
    EXPECT_EQ(paint.mCalls.back(), "mouseUp");
    EXPECT_FALSE(app().mouseDown(FavelApp::LEFT_BUTTON));
    EXPECT_EQ(app().previousPenPressure(), 0.0f);
}

TEST_F(CanvasRoutingTest, ThePensEraserEndSwitchesToTheTabletEraser)
{
    tool(FavelApp::PAINT).mTabletEraserTool = FavelApp::ERASE;
    pen(QEvent::TabletPress, 32, 32, 0.5, true);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::ERASE);
    EXPECT_EQ(tool(FavelApp::ERASE).mCalls.back(), "mouseDown");
    // The mouse press that follows has no eraser end, so it has to bring the paint tool back.
    pen(QEvent::TabletRelease, 32, 32, 0.0, true);
    mouse(QEvent::MouseButtonPress, 32, 32, Qt::LeftButton);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    mouse(QEvent::MouseButtonRelease, 32, 32, Qt::LeftButton);
    tool(FavelApp::PAINT).mTabletEraserTool = -1;
}

TEST_F(CanvasRoutingTest, KeysReachTheToolUnlessControlHoldsThem)
{
    ToolRecorder& paint = tool(FavelApp::PAINT);
    key(QEvent::KeyPress, Qt::Key_Left);
    key(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier); // arrows pass with Control
    key(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    // Three keys went in and two calls came out: Control held back Return but let the arrow
    // through. Up nudges by +1, so y points up for nudges.
    EXPECT_EQ(paint.mCalls, (Calls{"nudge -1 0", "nudge 0 1"}));
    // No press of the Control key was sent; the modifier on the other keys is what set this.
    EXPECT_TRUE(app().commandDown());
    key(QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_FALSE(app().commandDown());

    tool(FavelApp::PAINT).mShiftTool = FavelApp::LINE;
    // The key alone switches the tool, with no mouse event in between.
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::LINE);
    key(QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
}

TEST_F(CanvasRoutingTest, WithControlHeldTheArrowsStillNudgeAndNoOtherKeyReachesTheTool)
{
    struct Case {
        int key;
        Calls calls;
    };
    const Case cases[] = {{Qt::Key_Left, {"nudge -1 0"}}, {Qt::Key_Right, {"nudge 1 0"}},
                          {Qt::Key_Up, {"nudge 0 1"}},    {Qt::Key_Down, {"nudge 0 -1"}},
                          {Qt::Key_Return, {}},           {Qt::Key_Escape, {}},
                          {Qt::Key_Delete, {}}};
    ToolRecorder& paint = tool(FavelApp::PAINT);
    for (const Case& c : cases) {
        paint.mCalls.clear();
        key(QEvent::KeyPress, c.key, Qt::ControlModifier);
        EXPECT_EQ(paint.mCalls, c.calls) << c.key;
        // Each key is released before the next case, so no press arrives while an earlier key is
        // still down.
        key(QEvent::KeyRelease, c.key, Qt::ControlModifier);
    }
    paint.mCalls.clear();
    // Counterpart to the empty rows: without Control the same Return does reach the tool, so it
    // was Control that kept it away.
    key(QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(paint.mCalls, (Calls{"interrupt " + std::to_string(int(ToolBase::InterruptEnter))}));
}

TEST_F(CanvasRoutingTest, TheWheelTakesShiftFromTheEvent)
{
    Prefs::instance().ScrollToZoom = false;
    wheel({0, -10}, Qt::ShiftModifier);
    // Shift was never pressed as a key, so the wheel event's modifiers alone must have set it.
    EXPECT_TRUE(app().shiftDown());
    // Shift turns the wheel sideways: delta -10 pans by 10 window pixels, times 4 with
    // Shift: 20 canvas units at zoom 2.
    EXPECT_FLOAT_EQ(app().getDocData().viewPanX, -30.0f);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanY, 5.0f);
    // No release event will follow, and the application would otherwise go on holding Shift.
    app().setShift(false);
}

} // namespace
