// The canvas's input gate: which mouse events the pen's state holds back, which pen
// samples reach the tools, where the pen counts as on the canvas, when a pressing
// pen keeps its pressure, and how Shift and Alt turn the wheel.
#include "CanvasFixture.h"

#include "foundation/UtilFileDialogs.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>

namespace {

// Sends made-up pen, mouse and wheel events to a canvas and reads the outcome from the
// application's button, modifier and view state and from the calls the paint tool records. A
// canvas remembers the last pen sample and an earlier sideways turn, so tests whose cases must not
// affect each other make a new canvas for each one. Buttons, modifiers, preferences and the view
// belong to the application and outlive a canvas, so the tests set or release those themselves.
// Contact, focus and earlier turns must be in place before the event they are meant to influence.
class CanvasGateTest : public CanvasFixture {
protected:
    // A fresh canvas, which has seen no pen yet.
    void newCanvas()
    {
        // The assignment deletes the previous canvas, so a pointer kept from before this call
        // dangles. Qt's underMouse() reads WA_UnderMouse, which is set by hand because the tests
        // move no real pointer over the widget.
        mCanvas = std::make_unique<GLWidget>();
        mCanvas->setAttribute(Qt::WA_UnderMouse);
    }

    // A pen touching while a file dialog is open: the canvas notes the stroke but
    // processes nothing.
    void penStrokeSeenButNotProcessed()
    {
        // The flag is shared by the whole program, so it is up for this one press only; left on,
        // it would also hold back the events a test sends next.
        Util::setFileDialogActive(true);
        pen(QEvent::TabletPress, 10, 10, 0.5);
        Util::setFileDialogActive(false);
    }

    // The total since the recorder was last emptied, so tests compare it before and after an event
    // instead of expecting a fixed number.
    size_t callCount() const { return tool(FavelApp::PAINT).mCalls.size(); }
    int count(const std::string& call) const
    {
        const Calls& calls = tool(FavelApp::PAINT).mCalls;
        return int(std::count(calls.begin(), calls.end(), call));
    }
};

TEST_F(CanvasGateTest, ThePensStateHoldsBackTheMouseButtonsItMakes)
{
    struct Case {
        const char* what;
        bool contact;     // the pen touches the tablet
        bool penStroke;   // the last pen sample pressed
        Qt::MouseButton button;
        bool passes;
    };
    // Contact alone stops only the left button, since the barrel's right button is a real press.
    // Once the last sample pressed, both buttons are stopped, with or without contact.
    const Case cases[] = {
        {"no pen", false, false, Qt::LeftButton, true},
        {"no pen, right button", false, false, Qt::RightButton, true},
        {"the pen touches: its left-button copy", true, false, Qt::LeftButton, false},
        {"the pen touches: its barrel's right button", true, false, Qt::RightButton, true},
        {"the pen touches in a stroke: right button", true, true, Qt::RightButton, false},
        {"a stroke without contact: left button", false, true, Qt::LeftButton, false},
        {"a stroke without contact: right button", false, true, Qt::RightButton, false},
    };
    for (const Case& c : cases) {
        newCanvas();
        releaseInput();
        if (c.penStroke)
            penStrokeSeenButNotProcessed();
        app().setTabletContact(c.contact);
        const auto routed = c.button == Qt::RightButton ? FavelApp::RIGHT_BUTTON : FavelApp::LEFT_BUTTON;
        mouse(QEvent::MouseButtonPress, 20, 20, c.button);
        EXPECT_EQ(app().mouseDown(routed), c.passes) << "press: " << c.what;

        // Contact is lifted for a first release, then the button is set down directly, whatever
        // became of the press. The release under test therefore starts from a held button: one
        // that passes clears it, one held back leaves it down, hence the negated expectation.
        app().setTabletContact(false);
        mouse(QEvent::MouseButtonRelease, 20, 20, c.button);
        app().input().setMouseDown(routed, true);
        app().setTabletContact(c.contact);
        mouse(QEvent::MouseButtonRelease, 20, 20, c.button);
        EXPECT_EQ(app().mouseDown(routed), !c.passes) << "release: " << c.what;
        app().setTabletContact(false);
        releaseInput();
    }
}

TEST_F(CanvasGateTest, OnlyPenSamplesThatPassTheRateFilterReachTheTool)
{
    struct Sample {
        const char* what;
        double afterMs;
        double x;
        double pressure;
        bool reachesTool;
    };
    // Times count from the sample before. While pressing, 5 ms is too soon, but 5 + 10 = 15 ms
    // after the touch is enough. Hovering is stricter: 15 ms after the lift is still too soon, and
    // at 15 + 15 = 30 ms a shift from x 14 to 14.3 is too small. The order of the rows matters,
    // because each verdict depends on the earlier ones.
    const Sample samples[] = {
        {"the pen touches", 30, 10, 0.5, true},
        {"5 ms later", 5, 12, 0.5, false},
        {"15 ms after the touch", 10, 14, 0.5, true},
        {"the pen lifts", 30, 14, 0.0, true},
        {"hovering 15 ms later", 15, 20, 0.0, false},
        {"hovering 0.3 px from the lift, 30 ms after it", 15, 14.3, 0.0, false},
        {"hovering 30 ms later, moved", 30, 30, 0.0, true},
    };
    for (const Sample& s : samples) {
        const size_t before = callCount();
        // What the canvas leaves, Qt delivers as a mouse event.
        const bool kept = pen(QEvent::TabletMove, s.x, 28, s.pressure, false, s.afterMs);
        EXPECT_EQ(callCount() > before, s.reachesTool) << s.what;
        EXPECT_EQ(kept, s.reachesTool) << s.what;
    }
}

TEST_F(CanvasGateTest, LiftingThePenReleasesTheButtonOnce)
{
    pen(QEvent::TabletPress, 10, 10, 0.5);
    pen(QEvent::TabletMove, 20, 10, 0.5);
    // Without this check the test could pass on a press that never arrived, as the button would be
    // up at the end anyway.
    ASSERT_TRUE(app().mouseDown(FavelApp::LEFT_BUTTON));
    pen(QEvent::TabletRelease, 20, 10, 0.0);
    // Two samples without pressure follow the release; neither may count as another lift, or the
    // tool would get a second mouseUp.
    pen(QEvent::TabletMove, 30, 10, 0.0);
    pen(QEvent::TabletMove, 40, 10, 0.0);
    EXPECT_FALSE(app().mouseDown(FavelApp::LEFT_BUTTON));
    EXPECT_EQ(count("mouseDown"), 1);
    EXPECT_EQ(count("mouseUp"), 1);
}

TEST_F(CanvasGateTest, ThePenCountsOnTheCanvasUpToItsFarEdgesInclusive)
{
    const int w = mCanvas->width(), h = mCanvas->height();
    struct Case {
        int x, y;
        bool reachesTool;
    };
    // Both ends belong to the canvas: on a canvas 64 wide, x = 0 and x = 64 reach the tool, while
    // -1 and 65 do not. The same holds for the height.
    const Case cases[] = {{w / 2, h / 2, true}, {w, h / 2, true},      {w + 1, h / 2, false}, {0, 0, true},
                          {-1, h / 2, false},   {w / 2, h, true},      {w / 2, h + 1, false}, {w / 2, -1, false}};
    for (const Case& c : cases) {
        const size_t before = callCount();
        pen(QEvent::TabletMove, c.x, c.y, 0.0);
        EXPECT_EQ(callCount() > before, c.reachesTool) << c.x << "," << c.y;
    }
}

TEST_F(CanvasGateTest, APenPressingOffTheCanvasPaintsOnlyWhereTheCanvasCanTakeTheKeys)
{
    QWidget& front = mFront->window();
    // The window becomes the parent of the layout and of both fields, and so deletes them.
    auto* layout = new QVBoxLayout(&front);
    auto* spinBox = new QSpinBox(&front);
    auto* lineEdit = new QLineEdit(&front);
    layout->addWidget(spinBox);
    layout->addWidget(lineEdit);
    spinBox->show();
    lineEdit->show();
    struct Case {
        const char* what;
        std::function<void()> setup;
        float pressure;
    };
    const Case cases[] = {
        {"a spin box has the keys", [&] { spinBox->setFocus(); }, 0.5f},
        {"the canvas is in the active window",
         [&] {
             lineEdit->setFocus();
             // The layout makes the window the canvas's parent although mCanvas still owns it. The
             // next newCanvas() deletes it, which also takes it out of the window, so the last
             // case starts with a canvas outside it again.
             layout->addWidget(mCanvas.get());
             mCanvas->show();
         },
         0.5f},
        {"another window is active", [&] { lineEdit->setFocus(); }, 0.0f},
    };
    for (const Case& c : cases) {
        newCanvas();
        mCanvas->setAttribute(Qt::WA_UnderMouse, false);
        releaseInput();
        // Runs after newCanvas(), since the second case puts whichever canvas mCanvas holds at
        // that moment into the window.
        c.setup();
        pen(QEvent::TabletPress, 10, 10, 0.5);
        EXPECT_FLOAT_EQ(mCanvas->pressure(), c.pressure) << c.what;
        EXPECT_EQ(app().mouseDown(FavelApp::LEFT_BUTTON), c.pressure > 0.0f) << c.what;
        pen(QEvent::TabletRelease, 10, 10, 0.0);
    }
}

TEST_F(CanvasGateTest, ShiftTurnsAPlainWheelSidewaysButNotATrackpads)
{
    Prefs::instance().ScrollToZoom = false;
    app().setWindowSize(64, 64);
    struct Case {
        const char* what;
        bool trackpadSeen; // a sideways turn of 10 came first
        QPoint angle;
        Qt::KeyboardModifiers mods;
        float panX, panY;
    };
    // At zoom 2 a delta of 10 pans 5 units, four times as far with Shift.
    const Case cases[] = {
        {"a plain turn pans up and down", false, {0, -10}, Qt::NoModifier, -10, 10},
        {"Shift turns a plain wheel sideways", false, {0, -10}, Qt::ShiftModifier, -30, 5},
        {"a sideways turn pans sideways", false, {-10, 0}, Qt::NoModifier, -15, 5},
        {"after a trackpad's sideways turn Shift keeps the axes", true, {0, -10}, Qt::ShiftModifier, -5, 25},
    };
    for (const Case& c : cases) {
        // A canvas that has seen a sideways turn treats Shift differently from then on, so each
        // case needs one without that past.
        newCanvas();
        app().setTargetZoom(2);
        app().getDocData().zoom = 2;
        app().getDocData().viewPanX = -10;
        app().getDocData().viewPanY = 5;
        if (c.trackpadSeen)
            wheel({10, 0});
        // In the trackpad case the first turn already moved panX from -10 to -5. This turn then
        // adds 10 * 4 / 2 = 20 to panY, giving 25, and leaves panX alone.
        wheel(c.angle, c.mods);
        EXPECT_EQ(app().shiftDown(), bool(c.mods & Qt::ShiftModifier)) << c.what;
        EXPECT_FLOAT_EQ(app().getDocData().viewPanX, c.panX) << c.what;
        EXPECT_FLOAT_EQ(app().getDocData().viewPanY, c.panY) << c.what;
        app().setShift(false);
    }
}

TEST_F(CanvasGateTest, AltSwitchesTheWheelBetweenZoomAndPan)
{
    app().setWindowSize(64, 64);
    // One turn on a fresh canvas at zoom 2; gives the view's zoom and pan after it.
    const auto turn = [&](bool scrollToZoom, QPoint angle, Qt::KeyboardModifiers mods) {
        // Canvas, zoom and pan start afresh on each call, but the application's Option state
        // carries over from one call to the next; the last comparison with the plain zoom relies
        // on that.
        Prefs::instance().ScrollToZoom = scrollToZoom;
        newCanvas();
        app().setTargetZoom(2);
        app().getDocData().zoom = 2;
        app().getDocData().viewPanX = -10;
        app().getDocData().viewPanY = 5;
        wheel(angle, mods);
        const DocData& view = app().getDocData();
        return std::array<float, 3>{app().getTargetZoom(), view.viewPanX, view.viewPanY};
    };
    // Qt hands a wheel turned with Alt held over as a sideways turn.
    const QPoint up{0, 120}, upWithAlt{120, 0};
    const auto zoomed = turn(true, up, Qt::NoModifier);
    const auto panned = turn(false, up, Qt::NoModifier);
    // The two plain turns serve as yardsticks for the Alt turns, so they must differ: one changes
    // the zoom, the other leaves it at 2. If both did the same, the comparisons below would prove
    // nothing.
    ASSERT_NE(zoomed[0], 2.0f);
    ASSERT_EQ(panned[0], 2.0f);
    EXPECT_EQ(turn(false, upWithAlt, Qt::AltModifier), zoomed) << "Alt+wheel zooms";
    EXPECT_TRUE(app().optionDown()) << "the turn's Alt counts though the canvas saw no key";
    EXPECT_EQ(turn(true, upWithAlt, Qt::AltModifier), panned) << "with scroll-to-zoom Alt+wheel pans";
    EXPECT_EQ(turn(true, up, Qt::NoModifier), zoomed) << "a turn without Alt lets go of Option";

    // An Alt turn is no trackpad's sideways turn: Shift still turns the plain wheel sideways.
    const float panY = turn(false, upWithAlt, Qt::AltModifier)[2];
    // Goes to the same canvas that took the Alt turn. That turn may have moved the view while
    // zooming, so panY is read after it; a sideways pan then leaves the value exactly equal.
    wheel({0, -10}, Qt::ShiftModifier);
    app().setShift(false);
    EXPECT_EQ(app().getDocData().viewPanY, panY) << "Shift after an Alt turn kept the axes";
}

} // namespace
