// Tweening curves, Catmull-Rom, raster lines, stroke thinning, point in polygon,
// angles, random choices and the drag cursor.
#include "foundation/UtilMath.h"

#include "foundation/RasterPattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using QMath::IVec2;
using QMath::Vec3;
using Pixels = std::vector<IVec2>;

namespace {

// The steps fill the pattern from index 0 in the order given, and finishInit runs after the last
// one so that it works on the complete list.
RasterPattern patternOf(std::initializer_list<IVec2> steps)
{
    // The pattern is built by value for one call, so no test can leave steps behind for the next.
    RasterPattern pattern;
    int i = 0;
    for (const IVec2& step : steps)
        pattern.steps[i++] = step;
    pattern.finishInit();
    return pattern;
}

} // namespace

TEST(UtilMathLerp, CurvesTable)
{
    // One point on a curve: lerp maps the time t through the curve named by type and should give
    // expected.
    struct Case {
        float t;
        TweenType type;
        float expected;
    };
    // The quadratic pair mirror each other at one half: ease in gives 0.5 * 0.5 = 0.25 and ease
    // out 1 - 0.25 = 0.75. The step curves are tested on both sides of their jumps, at 0.9999 and
    // 1, and at 0.0005 and 0.001. Outside 0 to 1 the Z curve hands t back unchanged, and an
    // unknown type such as 42 behaves like the linear one.
    const Case cases[] = {
        {0.3f, TweenLinear, 0.3f},        {0.5f, TweenEaseIn, 0.25f},       {0.5f, TweenEaseOut, 0.75f},
        {0.5f, TweenSCurve, 0.5f},        {0.0f, TweenSCurve, 0.0f},        {1.0f, TweenSCurve, 1.0f},
        {0.9999f, TweenStepAtEnd, 0.0f},  {1.0f, TweenStepAtEnd, 1.0f},     {0.0005f, TweenStepImmediate, 0.0f},
        {0.001f, TweenStepImmediate, 1.0f}, {0.5f, TweenZCurve, 0.5f},      {0.25f, TweenZCurve, 0.353125f},
        {1.5f, TweenZCurve, 1.5f},        {-0.5f, TweenZCurve, -0.5f},      {0.3f, TweenNone, 0.3f},
        {0.3f, TweenType(42), 0.3f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Util::lerp(c.t, c.type), c.expected, 1e-6f) << c.t << " curve " << int(c.type);
    // A NaN compares false with everything, so the result depends on which way round the threshold
    // test is written. The expected 1 fixes that a NaN counts as having reached the end.
    EXPECT_EQ(Util::lerp(std::numeric_limits<float>::quiet_NaN(), TweenStepAtEnd), 1.0f);
}

TEST(UtilMathCatmullRom, PassesThroughTheInnerPoints)
{
    // The fourth component is 5 in every point, so it shows whether the four weights add up to
    // one.
    const float p0[4] = {0, 10, -1, 5};
    const float p1[4] = {1, 20, -2, 5};
    const float p2[4] = {3, 40, -4, 5};
    const float p3[4] = {6, 80, -8, 5};
    float out[4];
    Util::cubicInterpolate(p0, p1, p2, p3, 0.0f, out);
    // The arrays are copied into vectors because comparing them directly would compare addresses.
    // Equality is exact: at 0 and 1 the curve must give the inner points with no rounding left
    // over.
    EXPECT_EQ(std::vector<float>(out, out + 4), std::vector<float>(p1, p1 + 4));
    Util::cubicInterpolate(p0, p1, p2, p3, 1.0f, out);
    EXPECT_EQ(std::vector<float>(out, out + 4), std::vector<float>(p2, p2 + 4));
    // For the first component the halfway value is (9 + 27 - 6) / 16 = 1.875, a little below the
    // midpoint 2 of the inner points, because the far point 6 pulls with a negative weight.
    Util::cubicInterpolate(p0, p1, p2, p3, 0.5f, out);
    // w = (-1/16, 9/16, 9/16, -1/16)
    EXPECT_FLOAT_EQ(out[0], (-0 + 9 * 1 + 9 * 3 - 6) / 16.0f);
    // Four equal inputs must come out unchanged at any t.
    EXPECT_FLOAT_EQ(out[3], 5);
}

TEST(UtilMathBresenham, IntegerLines)
{
    struct Case {
        IVec2 a, b;
        Pixels pixels;
    };
    // The two lines between (0,0) and (4,1) cover different pixels. At x = 2 the exact height is
    // 0.5, and such a tie stays on the row the line came from: row 0 going out, row 1 coming back.
    // Both ends are included, and a line from a point to itself is one pixel.
    const Case cases[] = {
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{0, 0}, {0, 0}, {{0, 0}}},
        {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {{4, 1}, {0, 0}, {{4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {{2, 5}, {2, 2}, {{2, 5}, {2, 4}, {2, 3}, {2, 2}}},
        {{0, 0}, {-2, 2}, {{0, 0}, {-1, 1}, {-2, 2}}},
        {{0, 0}, {1, -4}, {{0, 0}, {0, -1}, {0, -2}, {1, -3}, {1, -4}}}, // steep: y is the major axis
    };
    // The buffer form replaces what a longer earlier line left in the caller's buffer.
    Pixels buffer(9, IVec2(7, 7));
    // The buffer is shared by all cases, so each call also has to clear the previous line, as when
    // the single pixel of the second case follows the four of the first.
    for (const Case& c : cases) {
        EXPECT_EQ(Util::bresenham(c.a, c.b), c.pixels) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
        Util::bresenham(c.a, c.b, buffer);
        EXPECT_EQ(buffer, c.pixels) << "into a buffer: " << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
    }
}

TEST(UtilMathBresenham, FloatLinesUseThePixelsUnderTheEnds)
{
    // Each end is floored to its pixel, giving the integer line from (0,0) to (4,1) tested above.
    EXPECT_EQ(Util::bresenham(Vec3(0.5f, 0.5f, 0), Vec3(4.5f, 1.5f, 0)),
              (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}));
    // Rounding would start this line at (0,1) and end it at (4,0); flooring keeps it on row 0 and
    // stops it at x = 3.
    EXPECT_EQ(Util::bresenham(Vec3(0.2f, 0.9f, 0), Vec3(3.7f, 0.1f, 0)), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    // Below zero the start pixel is the one under the start, as for the end.
    EXPECT_EQ(Util::bresenham(Vec3(-0.5f, -0.5f, 0), Vec3(2.5f, 0.5f, 0)).front(), IVec2(-1, -1));
    // The end 2.5, 0.5 floors to (2,0). Truncation would agree here, but would move the start from
    // -1 to 0.
    EXPECT_EQ(Util::bresenham(Vec3(-0.5f, -0.5f, 0), Vec3(2.5f, 0.5f, 0)).back(), IVec2(2, 0));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Coordinates that have no integer pixel, a NaN or a value far beyond the range of int, give
    // an empty line instead of being converted.
    EXPECT_TRUE(Util::bresenham(Vec3(nan, 0, 0), Vec3(3, 3, 0)).empty());
    EXPECT_TRUE(Util::bresenham(Vec3(0, 0, 0), Vec3(1e20f, 3, 0)).empty());
}

// The start pixel is always part of the result, and the steps are added to it in turn, starting
// over when the list runs out. In the ring case the pixels (0,1), (-1,0), (0,-1) and (1,0) are all
// one away from the end, so it is never reached and only the pixel cap stops the loop.
TEST(UtilMathPatternLine, RepeatsStepsTowardsTheEnd)
{
    EXPECT_EQ(Util::getPatternLine({0, 0}, {3, 0}, patternOf({{1, 0}})), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    // Mirrored for a line that runs against the pattern's direction.
    EXPECT_EQ(Util::getPatternLine({0, 0}, {-4, 2}, patternOf({{2, 1}})), (Pixels{{0, 0}, {-2, 1}, {-4, 2}}));
    // The steps alternate with y flipped, since the line goes down: (1,0), then (1,-1), then both
    // again, which lands on (4,-2).
    EXPECT_EQ(Util::getPatternLine({0, 0}, {4, -2}, patternOf({{1, 0}, {1, 1}})),
              (Pixels{{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}}));
    EXPECT_EQ(Util::getPatternLine({5, 5}, {5, 5}, patternOf({{1, 0}})), (Pixels{{5, 5}}));
    // No steps: a plain line.
    EXPECT_EQ(Util::getPatternLine({0, 0}, {4, 1}, RasterPattern()), Util::bresenham(IVec2(0, 0), IVec2(4, 1)));
    // Circling the end at the same distance stops after 10,000 pixels.
    EXPECT_EQ(Util::getPatternLine({1, 0}, {0, 0}, patternOf({{-1, 1}, {-1, -1}, {1, -1}, {1, 1}})).size(), 10000u);
    // An end farther away than the first comparison distance gets no steps.
    EXPECT_EQ(Util::getPatternLine({0, 0}, {20000, 0}, patternOf({{1, 0}})).size(), 1u);
}

TEST(UtilMathCleanUpStroke, ThinsCornersAndDuplicates)
{
    struct Case {
        Pixels in;
        bool closed;
        Pixels out;
    };
    // A point goes when its neighbours touch each other diagonally, or when it repeats the one
    // before. Neighbours are those still kept: in the first case (1,0) goes, and (1,1) then lies
    // between (0,0) and (2,1), which don't touch, so it stays. A closed stroke wraps round, so the
    // square also loses (0,0), whose neighbours are (0,1) and (1,0).
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {2, 1}}, false, {{0, 0}, {1, 1}, {2, 1}}},
        {{{0, 0}, {0, 1}, {1, 1}}, false, {{0, 0}, {1, 1}}},
        {{{0, 0}, {1, 0}, {1, 0}, {2, 0}}, false, {{0, 0}, {1, 0}, {2, 0}}},
        {{{0, 0}, {1, 0}}, false, {{0, 0}, {1, 0}}},        // ends stay
        {{{1, 0}, {0, 0}, {0, 1}}, false, {{1, 0}, {0, 1}}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, {{1, 0}, {0, 1}}},
        {{{3, 3}}, true, {{3, 3}}},                         // one point is not its own duplicate
        {{{0, 0}, {0, 0}}, true, {{0, 0}}},
    };
    for (const Case& c : cases) {
        // cleanUpStroke edits the list in place, so it gets a copy and the input stays available
        // for the failure message.
        Pixels points = c.in;
        Util::cleanUpStroke(points, c.closed);
        EXPECT_EQ(points, c.out) << c.in.size() << (c.closed ? " closed" : " open");
    }
}

TEST(UtilMathPolygon, PointInside)
{
    const Vec3 square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The point (2,2) used below is inside this shape's bounding box but in its notch, so a test
    // of the bounds alone would get it wrong.
    const Vec3 lShape[] = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 4, 0}, {0, 4, 0}};
    EXPECT_TRUE(Util::pointInsidePolygon({0.5f, 0.5f, 0}, square, 4));
    EXPECT_FALSE(Util::pointInsidePolygon({1.5f, 0.5f, 0}, square, 4));
    EXPECT_FALSE(Util::pointInsidePolygon({-0.5f, 0.5f, 0}, square, 4));
    // Two vertices enclose nothing, although the point lies inside the full square.
    EXPECT_FALSE(Util::pointInsidePolygon({0.5f, 0.5f, 0}, square, 2));
    EXPECT_TRUE(Util::pointInsidePolygon({3, 0.5f, 0}, lShape, 6));
    EXPECT_TRUE(Util::pointInsidePolygon({0.5f, 3, 0}, lShape, 6));
    EXPECT_FALSE(Util::pointInsidePolygon({2, 2, 0}, lShape, 6));
    // A null vertex list gives false even with a count of 6, so it must be checked before any
    // vertex is read.
    EXPECT_FALSE(Util::pointInsidePolygon({2, 2, 0}, nullptr, 6));
}

TEST(UtilMathAngles, ClosestAngleAndSorting)
{
    // The first angle is moved by whole turns until it is nearest to the second: 350 - 360 = -10
    // is 20 degrees from 10, while 350 is 340 away. The result is therefore not confined to 0 to
    // 360.
    EXPECT_FLOAT_EQ(Util::closestAngle(350, 10), -10);
    EXPECT_FLOAT_EQ(Util::closestAngle(10, 350), 370);
    EXPECT_FLOAT_EQ(Util::closestAngle(30, 750), 750);
    EXPECT_FLOAT_EQ(Util::closestAngle(-200, 0), 160);
    float a = 3, b = 1;
    Util::sortFloats(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    // Corners are sorted axis by axis, not swapped as whole points: only x is out of order here,
    // so only 5 and 2 change places.
    Vec3 lo(5, 1, 7), hi(2, 4, 9);
    Util::sortRect(lo, hi);
    EXPECT_EQ(lo, Vec3(2, 1, 7));
    EXPECT_EQ(hi, Vec3(5, 4, 9));
}

TEST(UtilMathRandom, SeededChoicesAreReproducibleAndBounded)
{
    // The generator is shared state, so this seed also decides the later draws of the test and
    // makes the counts below repeatable.
    Util::seedRandom(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(pickOneOf({1, 2, 3}));
    Util::seedRandom(7);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(pickOneOf({1, 2, 3}), first[i]);

    // Weights 1, 0 and 2 should give index 0 about 1,000 times and index 2 about 2,000 times out
    // of 3,000.
    int counts[3] = {};
    for (int i = 0; i < 3000; ++i) {
        const int j = pickOneOf({1, 0, 2, -1, 100}); // the negative weight ends the list
        // This has to be an ASSERT, as j indexes counts next and a value such as 4 would write
        // past its three entries.
        ASSERT_TRUE(j == 0 || j == 2) << j;
        ++counts[j];
    }
    EXPECT_GT(counts[2], counts[0]);
    // With nothing to choose from the answer is 0, the same as choosing the first entry, so
    // callers can't tell the two apart.
    EXPECT_EQ(pickOneOf({}), 0);
    EXPECT_EQ(pickOneOf({-1, 5}), 0);
    // Within the first three weights only index 2 can win. The 1000 behind them would take nearly
    // every draw if the count were ignored.
    const float weights[] = {0, 0, 1, 1000};
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(pickOneOf(weights, 3), 2); // the count bounds the list

    EXPECT_TRUE(Util::randomChance(1.0f));
    EXPECT_FALSE(Util::randomChance(-0.1f));
    for (int i = 0; i < 50; ++i) {
        const QMath::Vec4 c = Util::randomColor();
        EXPECT_EQ(c.w, 1.0f);
        for (float channel : {c.x, c.y, c.z}) {
            EXPECT_GE(channel, 0.0f);
            EXPECT_LE(channel, 1.0f);
        }
    }
}

// Documents painted with scatter depend on the numbers themselves: the source gives
// the standard twister's sequence, one at a time or in batches that cross its
// renewals, and a seeded scope leaves it where it was.
TEST(UtilMathRandom, TheSequenceIsTheStandardTwistersHalved)
{
    // The seeds include both ends of the 32-bit range. The numbers are halved so that they fit a
    // non-negative int: 0xffffffff becomes 2147483647.
    for (const uint32_t seed : {0u, 7u, 5489u, 0xffffffffu}) {
        Util::seedRandom(seed);
        std::mt19937 reference(seed);
        // The twister renews its 624 words at a time. The batches end at 1, 1, 64, 128, 828, 829
        // and 2129 numbers, so the 700 crosses the renewal at 624 and the 1300 those at 1248 and
        // 1872.
        const size_t batches[] = {1, 0, 63, 64, 700, 1, 1300};
        for (const size_t batch : batches) {
            std::vector<int> numbers(batch);
            if (batch == 1)
                numbers[0] = Util::randomInt();
            else
                Util::randomInts(numbers.data(), batch);
            for (const int n : numbers)
                ASSERT_EQ(n, int(reference() >> 1)) << "seed " << seed << ", a batch of " << batch;
            if (batch == 64) {
                // The scope ends with this block and must put the outer sequence back: the
                // reference is not advanced here, so the batch of 700 that follows would fail
                // otherwise. For the largest seed, seed + 1 wraps to 0.
                const Util::SeededRandom scoped(seed + 1);
                EXPECT_EQ(Util::randomInt(), int(std::mt19937(seed + 1)() >> 1));
            }
        }
    }
}

// Painting without scatter moves the sequence on by a number a cell without drawing
// them: a skip, across renewals too, leaves it where drawing would.
TEST(UtilMathRandom, SkippingNumbersLeavesTheSequenceWhereDrawingThemWould)
{
    Util::seedRandom(11);
    std::mt19937 reference(11);
    // One number is drawn after each skip, so the positions add up: the skip of 562 runs from 65
    // to 627 and crosses the renewal at 624, and the 1300 runs from 1954 to 3254 and crosses two.
    for (const size_t skipped : {0, 1, 61, 562, 624, 700, 1300}) {
        Util::skipRandom(skipped);
        reference.discard(skipped);
        ASSERT_EQ(Util::randomInt(), int(reference() >> 1)) << "after skipping " << skipped;
    }
}

TEST(UtilMathCursor, DragCursorByDirection)
{
    struct Case {
        Vec3 direction;
        int cursor, alternateCursor;
    };
    // Opposite directions share a cursor, and the alternate is always the next number. The slope
    // 0.41 is about 22.3 degrees, just inside the horizontal sector that ends at 22.5. No
    // direction at all counts as horizontal.
    const Case cases[] = {
        {{1, 0.1f, 0}, 27, 28},  {{-1, 0, 0}, 27, 28},   {{-1, 1, 0}, 25, 26}, {{0, -1, 0}, 29, 30},
        {{1, 1, 0}, 23, 24},     {{0, 0, 0}, 27, 28},    {{1, 0.41f, 0}, 27, 28},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::getCursorForDragging(false, c.direction), c.cursor);
        EXPECT_EQ(Util::getCursorForDragging(true, c.direction), c.alternateCursor);
    }
}

TEST(UtilMathTruncatedInRange, AnyDoubleLandsInTheRange)
{
    struct Case {
        double value;
        int expected;
    };
    // Converting a double outside the range of int is undefined in C++, so the limits must apply
    // before the conversion. A NaN has no place in the order and goes to the lower limit; 1.5
    // truncates to 1 and is raised to 2.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = std::numeric_limits<double>::max();
    for (const Case& c : {Case{40.0, 32}, Case{1.5, 2}, Case{7.9, 7}, Case{-3.0, 2}, Case{nan, 2}, Case{huge, 32},
                          Case{-huge, 2}, Case{std::numeric_limits<double>::infinity(), 32}})
        EXPECT_EQ(Util::truncatedInRange(c.value, 2, 32), c.expected) << c.value;
}
