// The spline functions of the tone curves and the brush smoothing, against values
// worked out by hand.
#include "layers/CurveMath.h"

#include <gtest/gtest.h>

#include <vector>

using QMath::Vec3;

namespace {

TEST(CatmullRom, RunsFromTheSecondPointToTheThird)
{
    // A knot step is the square root of the distance between two points: 2^0.25 for the slanted
    // ends, 1 for the middle. At u = 0.5 the outer lines reach y = 1.42045 and the middle one 1;
    // weighted 0.2284 to 0.7716 that gives 1.09603, the same from both sides.
    const Vec3 p0(0, 0, 1), p1(1, 1, 1), p2(2, 1, 1), p3(3, 0, 1);
    struct Case {
        float u;
        Vec3 expected;
    } cases[] = {
        {0.0f, p1},
        {1.0f, p2},
        // Knots 0, 2^0.25, 2^0.25 + 1, 2 2^0.25 + 1; the two levels of blends by hand.
        {0.5f, Vec3(1.5f, 1.0960275f, 1.0f)},
    };
    for (const Case& c : cases) {
        const Vec3 r = catmullRom(p0, p1, p2, p3, c.u);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.u;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.u;
        // All four points have z = 1, and weights that add up to one must keep it.
        EXPECT_EQ(r.z, 1.0f);
    }
}

TEST(CalcK, SolvesTheNaturalSplineThroughThreePoints)
{
    // The result holds the slopes at the three points. The uneven line has steps of 1 and 2, so it
    // fails if the step widths are left out of the equations, which the evenly spaced peak would
    // not show.
    struct Case {
        const char* name;
        Vec3 p0, p1, p2;
        Vec3 k;
    } cases[] = {
        // 2 k0 + k1 = 3, k0 + 4 k1 + k2 = 0, k1 + 2 k2 = -3.
        {"a peak", Vec3(0, 0, 0), Vec3(1, 1, 0), Vec3(2, 0, 0), Vec3(1.5f, 0.0f, -1.5f)},
        {"a line with uneven steps", Vec3(0, 0, 0), Vec3(1, 1, 0), Vec3(3, 3, 0), Vec3(1, 1, 1)},
        {"flat", Vec3(0, 0.5f, 0), Vec3(0.25f, 0.5f, 0), Vec3(1, 0.5f, 0), Vec3(0, 0, 0)},
    };
    for (const Case& c : cases) {
        const Vec3 k = calcK(c.p0, c.p1, c.p2);
        EXPECT_NEAR(k.x, c.k.x, 1e-5f) << c.name;
        EXPECT_NEAR(k.y, c.k.y, 1e-5f) << c.name;
        EXPECT_NEAR(k.z, c.k.z, 1e-5f) << c.name;
    }
}

TEST(SortByX, OrdersByXAndKeepsEqualOnesInTheirOrder)
{
    // The y values only mark the points. The two at x = 0.5 must stay 1 before 3.
    std::vector<Vec3> points{Vec3(0.5f, 1, 0), Vec3(0.2f, 2, 0), Vec3(0.5f, 3, 0), Vec3(0.1f, 4, 0)};
    sortByX(points);
    const float ys[] = {4, 2, 1, 3};
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i].y, ys[i]) << i;
}

TEST(CubicInterpolate, Table)
{
    const std::vector<Vec3> peak{Vec3(0, 0, 0), Vec3(1, 1, 0), Vec3(2, 0, 0)};
    const std::vector<Vec3> hump{Vec3(0.2f, 0.2f, 0), Vec3(0.5f, 0.8f, 0), Vec3(0.8f, 0.2f, 0)};
    const std::vector<Vec3> line{Vec3(0, 0, 0), Vec3(0.25f, 0.25f, 0), Vec3(0.5f, 0.5f, 0), Vec3(1, 1, 0)};
    // Two points make a line that goes on beyond them, while three or more stay flat outside.
    // Points 0.0005 apart give their mean, 0.4; the line through them would reach about 320 at
    // 0.9. The peak at 0.5 is 0.125 * 1.5 + 0.5 * 1 = 0.6875.
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        float x, expected;
    } cases[] = {
        {"no points", {}, 0.5f, 0.0f},
        {"one point", {Vec3(0.3f, 0.7f, 0)}, 0.9f, 0.7f},
        {"two points", {Vec3(0, 0, 0), Vec3(1, 0.5f, 0)}, 0.5f, 0.25f},
        {"two points, beyond the second", {Vec3(0, 0, 0), Vec3(1, 0.5f, 0)}, 2.0f, 1.0f},
        {"two points at nearly one x", {Vec3(0.5f, 0.2f, 0), Vec3(0.5005f, 0.6f, 0)}, 0.9f, 0.4f},
        // Slopes 1.5, 0, -1.5: the Hermite cubic of the first segment at its middle.
        {"the peak's first half", peak, 0.5f, 0.6875f},
        {"the peak's second half", peak, 1.5f, 0.6875f},
        {"at a point", hump, 0.5f, 0.8f},
        {"flat before the first point", hump, 0.1f, 0.2f},
        {"flat after the last point", hump, 0.95f, 0.2f},
        {"a line stays a line", line, 0.7f, 0.7f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cubicInterpolate(c.x, c.points), c.expected, 1e-5f) << c.name;
}

TEST(CubicInterpolate, LeavesTheCallersPointsAlone)
{
    // Out of order on purpose, so sorting in place would show in x, and using z as room for the
    // slopes would show in the sevens.
    const std::vector<Vec3> points{Vec3(0.9f, 1, 7), Vec3(0.1f, 0, 7), Vec3(0.5f, 0.5f, 7)};
    const std::vector<Vec3> before = points;
    cubicInterpolate(0.95f, points);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(points[i].x == before[i].x && points[i].z == before[i].z) << i;
}

} // namespace
