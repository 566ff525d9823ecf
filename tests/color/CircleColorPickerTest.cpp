// The on-canvas colour wheel without GL: what lies where, the recent colours' arc,
// drags on the triangle, the ring and the handle, and closing.
#include "color/CircleColorPicker.h"
#include "color/PaintingColor.h"
#include "support/SmallDocument.h"

#include <cmath>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

// Shows a wheel centred on (400, 400) over a small document, feeds it moves, presses and releases,
// and reads back the zone, the hue, the foreground colour and the wheel's place. Colours travel
// through the application: its palette supplies the arc of recent colours and its foreground
// colour receives what a drag picks. Positions are relative to the centre. The palette is emptied
// before and after each test, so one test's recent colours cannot put an arc into the next.
class ColorWheel : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        app().getPalette() = Palette();
        wheel.show(Vec3(400, 400, 0), false);
    }
    void TearDown() override
    {
        app().getPalette() = Palette();
        SmallDocument::TearDown();
    }

    // A press at p (relative), a move to q (relative), then the release.
    void drag(IVec2 p, IVec2 q)
    {
        // click() takes no position, so a move has to come first: the press and the release act
        // where the mouse was last put.
        wheel.mouseMove(Vec3(400.0f + p.x, 400.0f + p.y, 0));
        wheel.click(true);
        wheel.mouseMove(Vec3(400.0f + q.x, 400.0f + q.y, 0));
        wheel.click(false);
    }

    CircleColorPicker wheel;
};

TEST_F(ColorWheel, ZonesLieWhereTheWheelDrawsThem)
{
    struct Case {
        IVec2 p;
        int zone;
    } cases[] = {
        {IVec2(0, 0), CircleColorPicker::Triangle},     {IVec2(130, 0), CircleColorPicker::Ring},
        {IVec2(0, -130), CircleColorPicker::Ring},      {IVec2(0, 141), CircleColorPicker::None},
        {IVec2(-100, 0), CircleColorPicker::Handle},    {IVec2(-98, 151), CircleColorPicker::Swatches},
        {IVec2(-58, 161), CircleColorPicker::Swatches}, {IVec2(-35, 184), CircleColorPicker::Swap},
        {IVec2(-140, 140), CircleColorPicker::BlackWhite}, {IVec2(140, 140), CircleColorPicker::Close},
        {IVec2(0, -165), CircleColorPicker::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wheel.whatsThisDo(c.p), c.zone) << c.p.x << ", " << c.p.y;
    app().getPalette().addRecentColor(Vec4(1, 0, 0, 1));
    // A single recent colour sits at -1.57 radians, straight below the centre at (0, -164), so the
    // spot that was empty above now hits it.
    EXPECT_EQ(wheel.whatsThisDo(IVec2(0, -165)), CircleColorPicker::Recent);
}

TEST_F(ColorWheel, RecentColoursSitOnAnArcBelowAndOnlyTenCount)
{
    for (int i = 0; i < 3; ++i)
        app().getPalette().addRecentColor(Vec4(0.1f * float(i + 1), 0, 0, 1));
    const float angles[3] = {-1.82f, -1.57f, -1.32f};
    for (int i = 0; i < 3; ++i) {
        // Neighbours are 0.25 radians apart and the row is centred on -1.57. The conversion to int
        // cuts towards zero: the first of three lands at (-40, -159).
        const IVec2 p = wheel.posOnPalette(i);
        EXPECT_EQ(p.x, int(165 * std::cos(angles[i]))) << i;
        EXPECT_EQ(p.y, int(165 * std::sin(angles[i]))) << i;
    }
    for (int i = 0; i < 12; ++i)
        app().getPalette().addRecentColor(Vec4(0, 0.05f * float(i + 1), 0, 1));
    // More than ten colours must really be held, or the empty eleventh place would prove nothing
    // about the limit.
    ASSERT_GE(app().getPalette().recentColors().size(), 12u);
    // The eleventh would sit at 0.25 * 10 - 1.125 - 1.57 radians: nothing is there.
    const float eleventh = 2.5f - 1.125f - 1.57f;
    EXPECT_EQ(wheel.whatsThisDo(IVec2(int(165 * std::cos(eleventh)), int(165 * std::sin(eleventh)))),
              CircleColorPicker::None);
    EXPECT_EQ(wheel.whatsThisDo(wheel.posOnPalette(9)), CircleColorPicker::Recent);
}

TEST_F(ColorWheel, TriangleDragsStayOnItsBorderAndKeepTheHue)
{
    wheel.setColor(Vec4(0, 0, 1, 1));
    ASSERT_FLOAT_EQ(wheel.mHue, 240.0f);
    // The press decides what is dragged: the mouse ends far outside the triangle, yet the colour
    // still follows, held to the nearest border.
    drag(IVec2(0, 0), IVec2(400, 0));
    EXPECT_EQ(app().mForegroundColor.xyz(), Vec3(0, 0, 1)) << "far right: the pure hue";
    drag(IVec2(0, 0), IVec2(-400, 104));
    // Red tells white from the pure blue and blue tells it from black, so these two channels are
    // enough.
    EXPECT_NEAR(app().mForegroundColor.x, 1.0f, 0.02f) << "far left at white's height: white";
    EXPECT_NEAR(app().mForegroundColor.z, 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(wheel.mHue, 240.0f) << "white keeps the hue";
}

TEST_F(ColorWheel, RingDragsSetTheHueAndGreysKeepTheDraggedOne)
{
    wheel.setColor(Vec4(1, 0, 0, 1));
    // From angle 0 to 90 degrees. Hue 90 lies halfway between yellow (60) and green (120), hence
    // red 0.5 and green 1.
    drag(IVec2(130, 0), IVec2(0, 130));
    EXPECT_NEAR(wheel.mHue, 90.0f, 0.01f);
    EXPECT_NEAR(app().mForegroundColor.x, 0.5f, 0.01f);
    EXPECT_NEAR(app().mForegroundColor.y, 1.0f, 0.01f);

    wheel.setColor(Vec4(0.5f, 0.5f, 0.5f, 1));
    drag(IVec2(130, 0), IVec2(0, -130));
    EXPECT_NEAR(wheel.mHue, 270.0f, 0.01f);
    EXPECT_EQ(app().mForegroundColor.xyz(), Vec3(0.5f, 0.5f, 0.5f));
    // A grey carries no hue, so a tick that recomputed the hue from the foreground colour would
    // lose the dragged 270.
    wheel.update(0.01f);
    EXPECT_NEAR(wheel.mHue, 270.0f, 0.01f) << "the next tick agrees with the grey";
}

TEST_F(ColorWheel, TheHandleMovesTheWheel)
{
    drag(IVec2(-100, 0), IVec2(-90, 20));
    // The wheel moves by the drag's difference, (10, 20), and its centre does not jump to the
    // mouse.
    EXPECT_EQ(wheel.mPos, Vec3(410, 420, 0));
}

TEST_F(ColorWheel, ClosesOnPressAndReleaseOnTheCloseButtonOnly)
{
    drag(IVec2(140, 140), IVec2(0, -200));
    EXPECT_TRUE(wheel.mVisible);
    drag(IVec2(140, 140), IVec2(141, 141));
    EXPECT_FALSE(wheel.mVisible);
}

TEST_F(ColorWheel, AClickOutsideIsNotTaken)
{
    wheel.mouseMove(Vec3(400 + 300, 400, 0));
    EXPECT_FALSE(wheel.click(true));
    EXPECT_FALSE(wheel.click(false));
    EXPECT_TRUE(wheel.mVisible);
}

TEST_F(ColorWheel, ShiftOnARecentColourTakesTheMeanWithTheForeground)
{
    app().getPalette().addRecentColor(Vec4(0, 0, 1, 1));
    app().mForegroundColor = Vec4(1, 0, 0, 1);
    app().setShift(true);
    const IVec2 p = wheel.posOnPalette(0);
    // Pressing and releasing on one spot is a plain click. Shift is held only around it, because
    // the application outlives this test.
    drag(p, p);
    app().setShift(false);
    EXPECT_NEAR(app().mForegroundColor.x, 0.5f, 0.01f);
    EXPECT_NEAR(app().mForegroundColor.z, 0.5f, 0.01f);
}

TEST(Barycentric, WeighsTheCorners)
{
    // The point comes first, then the corners; the weights follow the corners' order and sum to 1,
    // so the first corner gets 1 - 0.25 - 0.25.
    const Vec3 w = Barycentric(Vec3(0.25f, 0.25f, 0), Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(w.x, 0.5f);
    EXPECT_FLOAT_EQ(w.y, 0.25f);
    EXPECT_FLOAT_EQ(w.z, 0.25f);
}
