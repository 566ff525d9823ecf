// Matrix layout and algebra, rotations and angles, ray and segment tests.
#include "foundation/QMath.h"

#include <gtest/gtest.h>

using QMath::Matrix;
using QMath::Vec3;

namespace {

// Compares with a tolerance because rotations go through rounded sines and cosines; results that
// are exact in float are compared with EXPECT_EQ instead.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Relies on a new Matrix being the identity and fills in only the scale on the diagonal and the
// translation in elements 12 and 13.
Matrix translateScale(float tx, float ty, float sx, float sy)
{
    Matrix m;
    m[0] = sx;
    m[5] = sy;
    m[12] = tx;
    m[13] = ty;
    return m;
}

// An affine matrix with unequal entries off the diagonal, so that swapped rows and columns or a
// wrong factor order change the result. Each group of four values is one column, and the
// determinant is 10.625, so it can be inverted.
Matrix sample()
{
    Matrix m;
    const float values[16] = {2, 1, 0, 0, -1, 3, 0.5f, 0, 0.25f, 0, 1.5f, 0, 4, -2, 7, 1};
    std::copy(values, values + 16, m.m);
    return m;
}

} // namespace

TEST(QMathMatrix, LayoutIsColumnMajor)
{
    const Matrix identity;
    // The diagonal elements 0, 5, 10 and 15 are the multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(identity[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    const Matrix m = translateScale(10, 20, 2, 3);
    // A point is scaled and then moved, x = 1 * 2 + 10 = 12, while a vector leaves out the
    // translation and gives x = 2.
    EXPECT_EQ(m.xformPt(Vec3(1, 1, 5)), Vec3(12, 23, 5));
    EXPECT_EQ(m.xformVec(Vec3(1, 1, 5)), Vec3(2, 3, 5));
}

TEST(QMathMatrix, ProductAppliesTheRightFactorFirst)
{
    const Matrix scale = translateScale(0, 0, 2, 2);
    const Matrix shift = translateScale(5, 0, 1, 1);
    const Vec3 p(1, 1, 0);
    // Scaling first takes (1, 1) to (2, 2) and then to (7, 2); shifting first takes it to (6, 1)
    // and then to (12, 2).
    EXPECT_EQ((shift * scale).xformPt(p), Vec3(7, 2, 0));
    EXPECT_EQ((scale * shift).xformPt(p), Vec3(12, 2, 0));

    const Matrix a = sample();
    const Matrix b = Matrix(30, Vec3(1, 2, 3)) * translateScale(1, 2, 3, 4);
    expectNear((a * b).xformPt(p), a.xformPt(b.xformPt(p)));
}

// postMult23 multiplies by o on the right and preMult23 on the left, both in place. The upper 2x2
// part must agree with the full product.
TEST(QMathMatrix, AffineProductsTouchOnlySixElements)
{
    const Matrix o = translateScale(5, 6, 2, 3);
    Matrix post = sample();
    post.postMult23(o);
    Matrix pre = sample();
    pre.preMult23(o);
    const Matrix full = sample() * o;
    const Matrix fullPre = o * sample();
    for (int i : {0, 1, 4, 5}) {
        EXPECT_FLOAT_EQ(post[i], full[i]) << i;
        EXPECT_FLOAT_EQ(pre[i], fullPre[i]) << i;
    }
    // The 2-D translation combines as an affine 3x3 product.
    EXPECT_FLOAT_EQ(post[12], 2 * 5 + -1 * 6 + 4);
    EXPECT_FLOAT_EQ(pre[12], 2 * 4 + 5);
    // A full product would change some of these too: element 14 of sample() * o is 0.5 * 6 + 7 =
    // 10, but here it stays 7.
    for (int i : {2, 3, 6, 7, 8, 9, 10, 11, 14, 15}) {
        EXPECT_EQ(post[i], sample()[i]) << i;
        EXPECT_EQ(pre[i], sample()[i]) << i;
    }
}

TEST(QMathMatrix, DeterminantAndInverse)
{
    EXPECT_FLOAT_EQ(Matrix().determ(), 1);
    EXPECT_FLOAT_EQ(translateScale(3, 4, 2, 5).determ(), 10);
    const Matrix m = sample();
    // Expanded along the first row: 9 + 1.5 + 0.125 = 10.625.
    EXPECT_NEAR(m.determ(), 2 * (3 * 1.5f - 0) - (-1) * (1 * 1.5f) + 0.25f * (1 * 0.5f - 0), 1e-5f);
    const Matrix product = m * m.inverse();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], Matrix()[i], 1e-5f) << i;

    // A zero x scale makes the determinant exactly 0, and inverse() then returns the matrix
    // unchanged instead of dividing by it.
    Matrix singular = translateScale(1, 2, 0, 1);
    EXPECT_EQ(singular.determ(), 0);
    EXPECT_EQ(singular.inverse(), singular);
}

TEST(QMathMatrix, RotationAboutAnAxis)
{
    expectNear(Matrix(90, Vec3(0, 0, 1)).xformPt(Vec3(1, 0, 0)), Vec3(0, 1, 0));
    expectNear(Matrix(90, Vec3(0, 0, 5)).xformPt(Vec3(0, 1, 0)), Vec3(-1, 0, 0)); // the axis is normalised
    expectNear(Matrix(90, Vec3(1, 0, 0)).xformPt(Vec3(0, 1, 0)), Vec3(0, 0, 1));
    // A third of a turn about the diagonal carries the x axis onto the y axis.
    expectNear(Matrix(120, Vec3(1, 1, 1)).xformPt(Vec3(1, 0, 0)), Vec3(0, 1, 0));
    // This axis is not of unit length either; a determinant of 1 shows that its length does not
    // leak into the matrix as a scale.
    const Matrix r(37, Vec3(0.3f, -0.2f, 0.9f));
    EXPECT_EQ(r[12], 0);
    EXPECT_EQ(r[15], 1);
    EXPECT_NEAR(r.determ(), 1, 1e-5f);
}

TEST(QMathMatrix, AnglesReadBack)
{
    // The angles are in degrees: first about z, second about y, third about x. A uniform scale of
    // 3 must not alter them.
    struct Case {
        Matrix m;
        float first, second, third;
    };
    const Case cases[] = {
        {Matrix(), 0, 0, 0},
        {Matrix(30, Vec3(0, 0, 1)), 30, 0, 0},
        {Matrix(-45, Vec3(0, 0, 1)), -45, 0, 0},
        {Matrix(20, Vec3(0, 1, 0)), 0, 20, 0},
        {Matrix(25, Vec3(1, 0, 0)), 0, 0, 25},
        {translateScale(0, 0, 3, 3), 0, 0, 0},
        {translateScale(0, 0, 0, 1), 0, 0, 0}, // degenerate: all 0
    };
    for (const Case& c : cases) {
        // No case expects -1, so an angle that getAngles failed to write would be noticed.
        float first = -1, second = -1, third = -1;
        c.m.getAngles(first, second, third);
        EXPECT_NEAR(first, c.first, 0.01f);
        EXPECT_NEAR(second, c.second, 0.01f);
        EXPECT_NEAR(third, c.third, 0.01f);
    }
}

TEST(QMathVec3, NormalizeAndBlend)
{
    Vec3 v(3, 0, 4);
    // normalize works in place and returns the length from before. A zero vector returns 0 and
    // stays zero, with no division by its length.
    EXPECT_EQ(v.normalize(), 5);
    expectNear(v, Vec3(0.6f, 0, 0.8f));
    Vec3 zero;
    EXPECT_EQ(zero.normalize(), 0);
    EXPECT_EQ(zero, Vec3());
    // The factor runs from the first vector to the second: y is 10 + 0.25 * (20 - 10) = 12.5.
    EXPECT_EQ(Vec3(Vec3(0, 10, 0), Vec3(10, 20, 4), 0.25f), Vec3(2.5f, 12.5f, 1));
    EXPECT_EQ(Vec3(1, 0, 0).cross(Vec3(0, 1, 0)), Vec3(0, 0, 1));
}

TEST(QMathVec3, PointToRayAndSegment)
{
    Vec3 nearest;
    EXPECT_FLOAT_EQ(Vec3::pointRayDistance(Vec3(5, 3, 0), Vec3(0, 0, 0), Vec3(2, 0, 0), &nearest), 3);
    EXPECT_EQ(nearest, Vec3(5, 0, 0));
    // The line extends behind its origin too, so a point at x = -5 is still 3 away; the nearest
    // point is optional and may be null.
    EXPECT_FLOAT_EQ(Vec3::pointRayDistance(Vec3(-5, 3, 0), Vec3(0, 0, 0), Vec3(2, 0, 0), nullptr), 3);

    // Here direction also gives the length: the segment ends at start + direction. Past the end,
    // (13, 4) is measured to (10, 0), which is 3 across and 4 up, so 5.
    struct Case {
        Vec3 p, start, direction;
        float distance;
        Vec3 nearest;
    };
    const Case cases[] = {
        {{5, 3, 0}, {0, 0, 0}, {10, 0, 0}, 3, {5, 0, 0}},   // beside the segment
        {{-3, 4, 0}, {0, 0, 0}, {10, 0, 0}, 5, {0, 0, 0}},  // before its start
        {{13, 4, 0}, {0, 0, 0}, {10, 0, 0}, 5, {10, 0, 0}}, // past its end
        {{3, 4, 0}, {0, 0, 0}, {0, 0, 0}, 5, {0, 0, 0}},    // a zero direction: the start
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Vec3::pointRayDistanceLimited(c.p, c.start, c.direction, &nearest), c.distance);
        expectNear(nearest, c.nearest);
    }
}

TEST(QMathVec3, RayMeetsSegment)
{
    // t counts in multiples of direction, and -1 means no meeting. In the last case x reaches 4 at
    // t = 4, where y is 2 - 4 = -2, between the segment's ends.
    struct Case {
        Vec3 origin, direction, a, b;
        float t;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {5, -1, 0}, {5, 1, 0}, 5},     // straight through
        {{0, 0, 0}, {2, 0, 0}, {5, -1, 0}, {5, 1, 0}, 2.5f},  // t in units of the direction
        {{0, 0, 0}, {-1, 0, 0}, {5, -1, 0}, {5, 1, 0}, -1},   // pointing away
        {{0, 0, 0}, {1, 0, 0}, {5, 1, 0}, {5, 3, 0}, -1},     // passes beside the segment
        {{0, 0, 0}, {0, 1, 0}, {5, -1, 0}, {5, 1, 0}, -1},    // parallel to it
        {{0, 2, 0}, {1, -1, 0}, {4, -5, 0}, {4, 5, 0}, 4},    // at an angle
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Vec3::raySegmentIntersectionTime(c.origin, c.direction, c.a, c.b), c.t, 1e-5f);
}
