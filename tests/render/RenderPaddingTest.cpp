/*
 * Checks the padding arithmetic as plain numbers, with no drawing. A zoom and a glow radius give a
 * margin, the larger of that margin and a layer's own padding goes into combine, and combine
 * returns a pair: the padding in x and the effective padding in y. The last test covers a separate
 * choice, whether an enlarged picture is scaled with nearest sampling.
 */
#include "render/RenderPadding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

struct PaddingCase {
    const char* what;
    int glowMargin;
    int fitted;
    int unfitted;
    bool exportQuality;
    int padding;
    int effective;
};

TEST(RenderPadding, GlowMarginGrowsWithZoomAndRadiusAndVanishesWithGlowOff)
{
    EXPECT_EQ(RenderPadding::glowMargin(32.0f, 1.0f, false, false), 47);
    EXPECT_EQ(RenderPadding::glowMargin(32.0f, 1.0f, true, false), 0);
    // Exports blur as if zoomed 10 further: (10 + 32) x 1 + 15.
    EXPECT_EQ(RenderPadding::glowMargin(32.0f, 1.0f, false, true), 57);
    // Truncated, never rounded: 2.5 x 0.5 + 15 = 16.25.
    EXPECT_EQ(RenderPadding::glowMargin(2.5f, 0.5f, false, false), 16);
}

TEST(RenderPadding, AHostileGlowRadiusGivesABoundedPadding)
{
    // NaN fails every ordered comparison, so a plain test for a radius of zero or less would let
    // it through, and converting NaN to int is undefined.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(RenderPadding::glowMargin(32.0f, nan, false, false), 0);
    EXPECT_EQ(RenderPadding::glowMargin(32.0f, -5.0f, false, false), 0);
    // The margin itself is left unchecked here; what counts is that combine brings it down to the
    // cap of 700 or 300.
    const int huge = RenderPadding::glowMargin(32.0f, 1e30f, false, true);
    EXPECT_EQ(RenderPadding::combine(huge, huge, true), QMath::IVec2(700, 700));
    EXPECT_EQ(RenderPadding::combine(huge, huge, false), QMath::IVec2(300, 300));
}

TEST(RenderPadding, RoundsUpToSixteenAndCapsByRenderKind)
{
    // In the row with 20 and 103, 20 rounds up to 32 while 103 goes down to 100, the next multiple
    // of 4. With 40 and 10 the second value would fall below 48, so it is raised to 48.
    const PaddingCase cases[] = {
        {"glow radius 1 at zoom 32", 47, 0, 0, false, 48, 48},
        {"glow off, no layer padding", 0, 0, 0, false, 0, 0},
        {"one pixel still takes a step", 0, 1, 1, false, 16, 16},
        {"a whole step stays", 0, 32, 32, false, 32, 32},
        {"layer padding 1000 in the view", 0, 1000, 1000, false, 300, 300},
        {"layer padding 1000 in an export", 0, 1000, 1000, true, 700, 700},
        {"effective beyond the fitted padding, by 4 down", 0, 20, 103, false, 32, 100},
        {"effective never below the padding", 0, 40, 10, false, 48, 48},
        {"effective capped too", 0, 0, 5000, false, 0, 300},
    };
    for (const PaddingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QMath::IVec2 p = RenderPadding::combine(std::max(c.glowMargin, c.fitted),
                                                      std::max(c.glowMargin, c.unfitted), c.exportQuality);
        EXPECT_EQ(p.x, c.padding);
        EXPECT_EQ(p.y, c.effective);
    }
}

TEST(RenderPadding, EnlargementIsCrispForWholeOrLargeFactorsAndWholePixelScales)
{
    struct Case {
        float view, rendered;
        int pixelScale;
        bool nearest;
    };
    // The rows put the limit for a large factor above 3.75 and no higher than 4.5; the row with 4
    // cannot narrow it, because 4 is whole as well.
    const Case cases[] = {
        {16.0f, 8.0f, 8, true},   // k = 2 is whole
        {12.0f, 8.0f, 8, false},  // k = 1.5, 12 / 8 not whole
        {12.0f, 8.0f, 0, false},  // no pixel scale
        {24.0f, 16.0f, 8, true},  // k = 1.5 but 24 is a multiple of 8
        {36.0f, 8.0f, 0, true},   // k = 4.5 is large
        {32.0f, 8.0f, 0, true},   // k = 4 is whole
        {30.0f, 8.0f, 0, false},  // k = 3.75
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view << " from " << c.rendered << " scale " << c.pixelScale);
        EXPECT_EQ(RenderPadding::enlargesNearest(c.view, c.rendered, c.pixelScale), c.nearest);
    }
}

} // namespace
