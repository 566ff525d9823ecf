// Widget and window helpers: panel backgrounds, wheel-proof controls inside scroll
// areas, windows brought back on screen, positions and rectangles.
#include "foundation/Settings.h"
#include "foundation/UtilWidgets.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>
#include <vector>

namespace {

TEST(WidgetBackground, TextIsBlackOnLightColoursAndWhiteOnDarkOnes)
{
    struct Case {
        QMath::Vec4 colour;
        const char* sheet;
    };
    const std::vector<Case> cases = {
        {{1, 1, 1, 1}, "QWidget#panel{background-color: rgb(255, 255, 255);\n color:  rgb(0, 0, 0)}"},
        // 0.5 + 2 x 0.5 + 0.5 is exactly 2: not light enough for black.
        {{0.5f, 0.5f, 0.5f, 1}, "QWidget#panel{background-color: rgb(127, 127, 127);\n color:  rgb(255, 255, 255)}"},
        {{0.2f, 1, 0.2f, 1}, "QWidget#panel{background-color: rgb(51, 255, 51);\n color:  rgb(0, 0, 0)}"},
        {{1, 0, 1, 1}, "QWidget#panel{background-color: rgb(255, 0, 255);\n color:  rgb(255, 255, 255)}"},
    };
    QWidget widget;
    // The object name ends up in the selector, QWidget#panel, which keeps the colours off child
    // widgets with other names.
    widget.setObjectName("panel");
    for (const Case& c : cases) {
        Util::setWidgetBG(&widget, c.colour);
        EXPECT_EQ(widget.styleSheet(), c.sheet);
    }
}

// Counts the restyles a widget goes through.
class StyleChanges : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::StyleChange;
        // False lets the event go on to the widget, so counting doesn't change the restyle.
        return false;
    }
    int count = 0;
};

TEST(WidgetBackground, TheSameColourAgainCausesNoRestyle)
{
    QWidget widget;
    widget.setObjectName("panel");
    StyleChanges changes;
    widget.installEventFilter(&changes);
    Util::setWidgetBG(&widget, QMath::Vec4(0.1f, 0.2f, 0.3f, 1));
    const int afterFirst = changes.count;
    Util::setWidgetBG(&widget, QMath::Vec4(0.1f, 0.2f, 0.3f, 1));
    // Without this check a filter that saw nothing would pass the next line with 0 equal to 0.
    EXPECT_GT(afterFirst, 0);
    EXPECT_EQ(changes.count, afterFirst);
}

// Whether the widget left the wheel for its parents.
bool wheel(QWidget* target)
{
    // An angle delta of -120 is one notch down. sendEvent() returns after delivery, so the
    // accepted flag is settled when it is read.
    QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    return !event.isAccepted();
}

TEST(WheelFilter, ControlsLeaveTheWheelToThePanelAroundThem)
{
    QScrollArea area;
    area.resize(200, 100);
    // The area takes over the panel, and the panel its layout and spin box, so all of them go with
    // the area on the stack.
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    auto* spin = new QSpinBox;
    spin->setValue(5);
    layout->addWidget(spin);
    // 600 pixels of spacing in an area 100 high leave the bar something to scroll.
    layout->addSpacing(600);
    area.setWidget(panel);
    area.show();
    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    // The unfiltered case has to come first, as the filter stays on the spin box afterwards; it
    // proves that the event does change a value.
    EXPECT_FALSE(wheel(spin)) << "an unfiltered spin box takes the wheel";
    EXPECT_NE(spin->value(), 5);
    spin->setValue(5);

    Util::dewheelWidgetContents(&area);
    // A spin box starts with WheelFocus; StrongFocus keeps Tab and click but no longer lets the
    // wheel give it focus.
    EXPECT_EQ(spin->focusPolicy(), Qt::StrongFocus);
    // Not taken, so the toolkit passes it on to the parents.
    EXPECT_TRUE(wheel(spin));
    EXPECT_EQ(spin->value(), 5);
    // The scroll area's own parts still take the wheel.
    EXPECT_FALSE(wheel(area.viewport()));
    EXPECT_GT(bar->value(), 0);
    const int scrolled = bar->value();
    EXPECT_FALSE(wheel(bar));
    EXPECT_GT(bar->value(), scrolled);
}

TEST(WindowPlacement, AWindowOffEveryScreenComesBack)
{
    // Without the threshold among the defaults, 50 pixels must stay on a screen.
    const std::string defaults = testfiles::inHome("defaults.txt");
    testfiles::writeFile(defaults, "canvasWidth = 36\n");
    ASSERT_TRUE(Settings::load(defaults));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        QPoint at;
        QPoint expected;
    };
    // right() and bottom() are the last pixels inside, hence the + 1. On a screen 800 wide, the
    // window at 789 shows 11 of its 200 columns, fewer than 50, and goes back to 600. At y = -20
    // it still shows 80 rows, yet its top edge is pulled down to 0.
    const std::vector<Case> cases = {
        {{100, 100}, {100, 100}},
        {{screen.right() - 10, 100}, {screen.right() + 1 - 200, 100}},
        {{-190, 100}, {0, 100}},
        {{100, -20}, {100, 0}},
        {{100, screen.bottom() - 10}, {100, screen.bottom() + 1 - 100}},
    };
    for (const Case& c : cases) {
        // The window is never shown, so pos() has no frame or window manager in it.
        QWidget window;
        window.resize(200, 100);
        window.move(c.at);
        Util::makeSureWindowIsVisible(&window);
        EXPECT_EQ(window.pos(), c.expected) << c.at.x() << ", " << c.at.y();
    }
}

TEST(WindowPlacement, PositionsAndScreenSize)
{
    QWidget outer;
    outer.move(10, 20);
    auto* middle = new QWidget(&outer);
    middle->move(3, 4);
    auto* inner = new QWidget(middle);
    inner->move(1, 1);
    const QMath::IVec2 position = Util::getGlobalWidgetPos(inner);
    // The offsets of all three levels add up: 10 + 3 + 1 = 14 and 20 + 4 + 1 = 25.
    EXPECT_EQ(position, QMath::IVec2(14, 25));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QMath::Vec4 size = Util::getScreenSize(false);
    EXPECT_EQ(size.x, float(screen.right() + 1));
    EXPECT_EQ(size.y, float(screen.bottom() + 1));
    EXPECT_GE(Util::getScreenSize(true).x, size.x);
}

TEST(FitRectangle, GrowsToTheAspectInOneDirection)
{
    struct Case {
        QMath::Vec4 rect;
        float aspect;
        QMath::Vec4 expected;
    };
    // A rectangle is x, y, width, height and keeps its centre. Aspect 4 widens 100 to 50 x 4 =
    // 200, so x moves to -50. Aspect 1 raises the height to 100 and y to 25, since y is the upper
    // edge with y pointing up: 0 to -50 becomes 25 to -75, both around -25. A zero aspect or
    // height returns the rectangle unchanged.
    const std::vector<Case> cases = {
        {{0, 0, 100, 50}, 1.0f, {0, 25, 100, 100}},
        {{0, 0, 100, 50}, 4.0f, {-50, 0, 200, 50}},
        {{10, 10, 100, 50}, 2.0f, {10, 10, 100, 50}},
        {{0, 0, 100, 50}, 0.0f, {0, 0, 100, 50}},
        {{0, 0, 100, 0}, 1.0f, {0, 0, 100, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::fitRectangleAroundImage(c.rect, c.aspect), c.expected) << c.aspect;
}

} // namespace
