// The on-canvas widget base: following the mouse until shown, hover latching,
// modal and non-modal click routing, and ageing only while shown.
#include "panels/CanvasWidget.h"

#include <gtest/gtest.h>

using QMath::Vec3;

namespace {

// A disc of radius 10 around the centre.
class Disc : public CanvasWidget {
public:
    // mModal is set after the base is built, so each test chooses the modality before the first
    // mouse or click call.
    explicit Disc(bool modal) { mModal = modal; }
    // The rim counts as on the disc. The tests stay clear of it, with offsets of 2 or 5 for on it
    // and 30 or 40 for beside it.
    bool mouseIsOn(Vec3 offset) override { return offset.length() <= 10.0f; }
    void draw() override {}
};

} // namespace

TEST(CanvasWidget, FollowsTheMouseUntilFirstShownThenStaysWhereShown)
{
    Disc disc(true);
    // A negative time marks a widget that was never shown; the ageing test pins the value to -1.
    EXPECT_LT(disc.mTimeShown, 0.0f);
    disc.mouseMove(Vec3(30, 40, 0));
    EXPECT_EQ(disc.mPos, Vec3(30, 40, 0));
    EXPECT_EQ(disc.mMouseOffset, Vec3());

    disc.show(Vec3(100, 100, 0), false);
    disc.hide();
    disc.mouseMove(Vec3(130, 100, 0));
    // show() ends the following for good, so the move only changes the offset: 130 - 100 = 30.
    EXPECT_EQ(disc.mPos, Vec3(100, 100, 0)) << "a hidden widget that was shown no longer follows";
    EXPECT_EQ(disc.mMouseOffset, Vec3(30, 0, 0));
}

TEST(CanvasWidget, ClicksByModalityAndWhereTheMouseIs)
{
    struct Case {
        bool modal, onIt, down;
        bool taken, visibleAfter;
    };
    const Case cases[] = {
        {true, false, false, true, true},  // a release outside a modal widget: swallowed, stays
        {true, false, true, true, false},  // a press outside a modal widget: swallowed, hides
        {true, true, true, true, true},    // on it
        {false, false, true, false, true}, // a non-modal widget ignores clicks beside it
        {false, true, true, true, true},
    };
    for (const Case& c : cases) {
        // A new disc for each case, because the second case hides its own.
        Disc disc(c.modal);
        disc.show(Vec3(50, 50, 0), false);
        disc.mouseMove(c.onIt ? Vec3(55, 50, 0) : Vec3(80, 50, 0));
        EXPECT_EQ(disc.click(c.down), c.taken) << c.modal << c.onIt << c.down;
        EXPECT_EQ(disc.mVisible, c.visibleAfter) << c.modal << c.onIt << c.down;
    }
}

TEST(CanvasWidget, TakesClicksOnlyWhileVisibleAndOverItOrHeldOrModal)
{
    Disc disc(false);
    EXPECT_FALSE(disc.willTakeClick(Vec3())) << "not visible";
    disc.show(Vec3(50, 50, 0), false);
    EXPECT_FALSE(disc.willTakeClick(Vec3(80, 50, 0)));
    EXPECT_TRUE(disc.willTakeClick(Vec3(52, 50, 0)));
    // The point is 30 from the centre, outside the disc, so only the held flag can turn the answer
    // to true.
    disc.mMouseHeld = true;
    EXPECT_TRUE(disc.willTakeClick(Vec3(80, 50, 0)));
    disc.mMouseHeld = false;
    disc.mModal = true;
    EXPECT_TRUE(disc.willTakeClick(Vec3(80, 50, 0)));
    disc.hide();
    // Still modal and dead on the centre: being hidden outweighs both.
    EXPECT_FALSE(disc.willTakeClick(Vec3(50, 50, 0)));
}

TEST(CanvasWidget, HoverLatchesUntilHidden)
{
    Disc disc(false);
    disc.show(Vec3(50, 50, 0), false);
    disc.mouseMove(Vec3(90, 50, 0));
    EXPECT_FALSE(disc.mHovered);
    disc.mouseMove(Vec3(50, 50, 0));
    disc.mouseMove(Vec3(90, 50, 0));
    EXPECT_TRUE(disc.mHovered) << "stays once the mouse left again";
    disc.hide();
    EXPECT_FALSE(disc.mHovered);
}

TEST(CanvasWidget, AgesOnlyWhileShown)
{
    Disc disc(true);
    disc.update(0.5f);
    EXPECT_FLOAT_EQ(disc.mTimeShown, -1.0f);
    disc.show(Vec3(), false);
    disc.update(0.25f);
    disc.update(0.25f);
    // show() restarts the clock from -1 to 0, so two steps of 0.25 give 0.5.
    EXPECT_FLOAT_EQ(disc.mTimeShown, 0.5f);
    disc.hide();
    disc.update(1.0f);
    EXPECT_FLOAT_EQ(disc.mTimeShown, 0.5f);
}
