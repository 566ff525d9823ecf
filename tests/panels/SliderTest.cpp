// The value sliders: the position/adjusted-value mapping, snapping to stops while
// dragged, and the jitter slider's range and handles.
#include "panels/ZwJitterSlider.h"

#include "SyntheticMouse.h"
#include "foundation/Settings.h"
#include "mainwindow/SliderStyle.h"

#include <QDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace panelstest;

namespace {

// Checks the sliders in layers: converting between integer positions and adjusted values, pulling
// positions to stops, and the range around the jitter slider's value. Settings arrive as Qt
// properties that a slider reads on first use, so each test sets them before converting anything.
// Snapping is measured in pixels, which makes a slider's width as much a part of a case as its
// range. Mouse gestures are synthetic press, drag and release calls, and a drag also leaves behind
// the Shift state that later value changes obey.
struct Props {
    std::optional<double> power, multiply;
};

void configure(ZwLabeledSlider& slider, int lo, int hi, const Props& props)
{
    slider.setRange(lo, hi);
    // An empty optional leaves the property unset, which is a different case from setting it to 0;
    // the table below has both.
    if (props.power)
        slider.setProperty("powerWeighting", *props.power);
    if (props.multiply)
        slider.setProperty("postMultiply", *props.multiply);
}

} // namespace

TEST(LabeledSlider, MapsPositionsToAdjustedValuesAndBack)
{
    struct Case {
        const char* name;
        int lo, hi;
        Props props;
        int position;
        float adjusted;
    };
    // With power 2, position 500 of 1000 is 0.5 squared, or 250 of 1000, and times 0.02 that is 5.
    // In the offset range 10 times 0.5 is 5, so the low end is not subtracted first.
    const Case cases[] = {
        {"no properties", 0, 100, {}, 50, 50.0f},
        {"power 2 and 0.02", 0, 1000, {2.0, 0.02}, 500, 5.0f},
        {"multiplier 0 counts as 1", 0, 100, {std::nullopt, 0.0}, 40, 40.0f},
        {"multiplier 0.0001 counts as 1", 0, 100, {std::nullopt, 0.0001}, 40, 40.0f},
        {"power 0.005 is linear", 0, 100, {0.005, 2.0}, 30, 60.0f},
        {"offset range", -50, 50, {std::nullopt, 0.5}, 10, 5.0f},
    };
    for (const Case& c : cases) {
        ZwLabeledSlider slider;
        configure(slider, c.lo, c.hi, c.props);
        EXPECT_FLOAT_EQ(slider.sliderValueToAdjustedValue(c.position), c.adjusted) << c.name;
        EXPECT_EQ(slider.adjustedValueToSliderValue(c.adjusted), c.position) << c.name;
    }
}

TEST(LabeledSlider, TheWayBackTruncatesAndOnlySetValueClamps)
{
    ZwLabeledSlider slider;
    slider.setRange(0, 1000);
    EXPECT_EQ(slider.adjustedValueToSliderValue(499.9f), 499);
    EXPECT_EQ(slider.adjustedValueToSliderValue(-3.0f), 0) << "below the range: the minimum";
    EXPECT_EQ(slider.adjustedValueToSliderValue(1500.0f), 1500) << "above the range: no clamping";
    // The conversion passes 1500 through, and the slider's own range then cuts it to 1000.
    slider.setAdjustedValue(1500.0f);
    EXPECT_EQ(slider.value(), 1000);
    // Converting a float too large for int is undefined in C++, so the value has to be bounded
    // before the cast.
    slider.setAdjustedValue(1e30f);
    EXPECT_EQ(slider.value(), 1000) << "past every int";
    // NaN compares false with everything, so a plain range check would let it through; it must end
    // at 0.
    slider.setAdjustedValue(std::nanf(""));
    EXPECT_EQ(slider.value(), 0);
}

TEST(LabeledSlider, ACallersMultiplierAtOrBelowTheFloorCountsAsOneOnTheWayBack)
{
    ZwLabeledSlider slider;
    slider.setRange(0, 100);
    // Reads the properties now, so that the first conversion doesn't do so and overwrite the
    // multiplier set by hand. The way back divides by it, which is why 0 has to count as 1.
    slider.initProperties();
    slider.mPostMultiply = 0.0;
    EXPECT_EQ(slider.adjustedValueToSliderValue(25.0f), 25);
    EXPECT_FLOAT_EQ(slider.sliderValueToAdjustedValue(25), 25.0f);
}

TEST(LabeledSlider, PropertiesAreReadOnceOnFirstUse)
{
    ZwLabeledSlider slider;
    slider.setRange(0, 100);
    slider.setProperty("postMultiply", "0.5");
    EXPECT_FLOAT_EQ(slider.sliderValueToAdjustedValue(10), 5.0f) << "a text property reads as a number";
    slider.setProperty("postMultiply", 3.0);
    // Still 10 times 0.5: the new property value is ignored after the first read.
    EXPECT_FLOAT_EQ(slider.sliderValueToAdjustedValue(10), 5.0f);
}

namespace {

// A 200-pixel slider over 0..1000 (0.2 pixels a unit) with stops.
struct SnappingFixture : ::testing::Test {
    ZwSnappingSlider slider;
    void SetUp() override
    {
        slider.setRange(0, 1000);
        slider.resize(200, 30);
        // Stops are given as text and in adjusted values; they equal positions here because no
        // multiplier is set.
        slider.setProperty("sliderStops", QStringList{"500", "600"});
    }
};

} // namespace

TEST_F(SnappingFixture, PullsPositionsWithinTenPixelsToTheStop)
{
    std::vector<int> snapped;
    QObject::connect(&slider, &ZwSnappingSlider::valueSnapped, [&](const int& p) { snapped.push_back(p); });
    struct Case {
        int position, expected;
    };
    // Ten pixels are 50 units. 460 is 8 pixels from 500 and snaps, while 450 is exactly 10 away
    // and stays. 549 is 9.8 pixels from 500 and 551 is 9.8 from 600. The signal also reports
    // positions that were left alone.
    for (const Case& c : {Case{460, 500}, Case{450, 450}, Case{549, 500}, Case{551, 600}, Case{300, 300}}) {
        slider.setValue(c.position);
        EXPECT_EQ(slider.value(), c.expected) << c.position;
        ASSERT_FALSE(snapped.empty());
        EXPECT_EQ(snapped.back(), c.expected) << c.position;
    }
}

TEST(SnappingSlider, EquallyNearStopsGoToTheFirstListed)
{
    ZwSnappingSlider slider;
    slider.setRange(0, 1000);
    slider.resize(200, 30);
    slider.setProperty("sliderStops", QStringList{"520", "480"});
    // Both stops are 20 units, or 4 pixels, away, so the order in the property decides.
    slider.setValue(500);
    EXPECT_EQ(slider.value(), 520);
}

TEST_F(SnappingFixture, ShiftHeldDuringTheDragTurnsSnappingOff)
{
    drag(&slider, QPoint(20, 15), Qt::LeftButton, Qt::ShiftModifier);
    // setValue carries no keyboard state, so the Shift seen in the last drag still applies; the
    // next drag without Shift turns snapping on again.
    slider.setValue(460);
    EXPECT_EQ(slider.value(), 460);
    drag(&slider, QPoint(20, 15), Qt::LeftButton);
    slider.setValue(470);
    EXPECT_EQ(slider.value(), 500);
}

TEST_F(SnappingFixture, ADragSnapsToTheStopUnlessShiftIsHeld)
{
    Settings settings;
    settings.loadFile(FAVELS_SOURCE_DIR "/Resources/defaults.txt");
    SliderStyle style(nullptr, settings);
    slider.setStyle(&style);
    for (bool shift : {false, true}) {
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        // Starts each round from 0, so the second one can't pass or fail on the value left by the
        // first.
        slider.setValue(0);
        press(&slider, QPoint(2, 15), Qt::LeftButton, mods);
        // Just short of the stop's pixel.
        const QPoint near(QStyle::sliderPositionFromValue(0, 1000, 490, slider.width()), 15);
        drag(&slider, near, Qt::LeftButton, mods);
        release(&slider, near, Qt::LeftButton, mods);
        if (shift)
            EXPECT_NE(slider.value(), 500);
        else
            EXPECT_EQ(slider.value(), 500);
    }
}

TEST(SnappingSlider, AWidthOfZeroSnapsNothing)
{
    ZwSnappingSlider slider;
    slider.setRange(0, 1000);
    slider.resize(0, 30);
    slider.setProperty("sliderStops", QStringList{"500"});
    // One unit from the stop, but with no width a distance in pixels means nothing: it would come
    // to 0 for any stop.
    slider.setValue(499);
    EXPECT_EQ(slider.value(), 499);
}

TEST(SnappingSlider, ReportsTheStopsExactValueWhenSittingOnIt)
{
    ZwSnappingSlider slider;
    slider.setRange(0, 5000);
    slider.setProperty("postMultiply", 0.0002);
    slider.setProperty("sliderStops", QStringList{"0.5"});
    // Zero width turns snapping off, so 2502 stays put and the reported value can be tested by
    // itself. The stop is position 2500; 2 units off is within a thousandth of 5000, which is 5,
    // but 20 units off is not.
    slider.resize(0, 30);
    slider.setValue(2502);
    EXPECT_FLOAT_EQ(slider.sliderValueToAdjustedValue(2502), 0.5004f);
    EXPECT_FLOAT_EQ(slider.adjustedValue(), 0.5f) << "within a thousandth of the range";
    slider.setValue(2520);
    EXPECT_FLOAT_EQ(slider.adjustedValue(), 0.504f);
}

namespace {

struct JitterFixture : ::testing::Test {
    // Held by pointer because the slider must be built after SetUp has changed the working
    // directory.
    std::unique_ptr<ZwJitterSlider> slider;
    void SetUp() override
    {
        // The handle pictures are read from the program's folder.
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        slider = std::make_unique<ZwJitterSlider>();
        slider->setRange(0, 1000);
        slider->setProperty("postMultiply", 0.001);
        slider->resize(224, 40);
        slider->setValue(500);
    }
};

} // namespace

TEST_F(JitterFixture, TheRangeFollowsTheValueAndStaysInsideTheSlider)
{
    ASSERT_GT(slider->jitterHandleSize().width(), 0) << "the handle picture loads";
    EXPECT_FLOAT_EQ(slider->lowValue(), 0.4f);
    EXPECT_FLOAT_EQ(slider->highValue(), 0.6f);
    // The ends come in reversed and are put in order. The value becomes their middle, 0.5, and the
    // jitter the 0.3 to either side.
    slider->setValueByRange(0.8f, 0.2f);
    EXPECT_FLOAT_EQ(slider->adjustedValue(), 0.5f);
    EXPECT_NEAR(slider->lowValue(), 0.2f, 1e-5);
    EXPECT_NEAR(slider->highValue(), 0.8f, 1e-5);
    slider->setValueByRange(-1.0f, 0.5f);
    EXPECT_NEAR(slider->lowValue(), 0.0f, 1e-5) << "clamped to the slider";
    // The low end is cut to 0 before the middle is taken: 0.25, not the -0.25 that -1 and 0.5
    // would give.
    EXPECT_NEAR(slider->adjustedValue(), 0.25f, 1e-3);
}

TEST_F(JitterFixture, AHandleDragEmitsTheJitterThenTheRelease)
{
    std::vector<std::string> order;
    QObject::connect(slider.get(), &ZwJitterSlider::jitterChanged, [&](const double& amount) {
        order.push_back("jitter");
        EXPECT_GT(amount, 0.1);
    });
    QObject::connect(slider.get(), &QAbstractSlider::sliderReleased, [&] { order.push_back("released"); });
    const QPoint handle(slider->getJitterHandleX(true), 30);
    press(slider.get(), handle);
    // 2 is the right handle and 1 the left, as the ranged test below shows.
    EXPECT_EQ(slider->mDragHandle, 2);
    drag(slider.get(), handle + QPoint(30, 0));
    release(slider.get(), handle + QPoint(30, 0));
    // One jitter signal for the move and none for the release, so a listener can treat the release
    // as the end of the change.
    EXPECT_EQ(order, (std::vector<std::string>{"jitter", "released"}));
    EXPECT_EQ(slider->value(), 500) << "the value stays";
    EXPECT_GT(slider->highValue(), 0.6f);
}

TEST_F(JitterFixture, InRangedModeAPressBetweenTheHandlesLeavesTheValue)
{
    slider->setRangedMode(true);
    EXPECT_TRUE(slider->property("rangedMode").toBool());
    slider->setValueByRange(0.1f, 0.9f);
    const int value = slider->value();
    // x 112 is the middle of the 224 pixels, well between handles at 0.1 and 0.9.
    press(slider.get(), QPoint(112, 10));
    drag(slider.get(), QPoint(150, 10));
    release(slider.get(), QPoint(150, 10));
    EXPECT_EQ(slider->value(), value);
}

TEST_F(JitterFixture, ARangedHandleDragMovesThatEnd)
{
    slider->setRangedMode(true);
    slider->setValueByRange(0.2f, 0.8f);
    const QPoint left(slider->getJitterHandleX(false), 10);
    press(slider.get(), left);
    ASSERT_EQ(slider->mDragHandle, 1);
    drag(slider.get(), left - QPoint(20, 0));
    release(slider.get(), left - QPoint(20, 0));
    EXPECT_LT(slider->lowValue(), 0.2f);
    // The value sits midway between the ends, so moving the left end must shift value and jitter
    // together to hold the right one. Positions are whole numbers, hence a tolerance of two of
    // them.
    EXPECT_NEAR(slider->highValue(), 0.8f, 0.002);
}
