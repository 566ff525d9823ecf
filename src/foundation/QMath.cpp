/*
 * Implements vector and 4x4 matrix helpers: normalising, distances from a point to a ray, a ray
 * and segment hit test, and building, multiplying, inverting and taking angles from matrices.
 * Matrices are column-major, so a row and column are found at m[column * 4 + row]. determ and
 * inverse both build on the cofactors from adjugate, and the two in-place products share
 * affineProduct23. Degenerate input is answered with an ordinary value, such as 0, -1 or the
 * unchanged matrix, so callers have to know these results. Angles are degrees at the interface and
 * radians inside.
 */
#include "foundation/QMath.h"

#include "foundation/Loggin.h"

#include <algorithm>

namespace QMath {

namespace {

// Degree conversions use this value of pi throughout, so stored angles read back alike.
constexpr float kPi = 3.14159f;

// The transposed cofactor matrix (adjugate) of a column-major 4x4 matrix.
void adjugate(const float* m, float* inv)
{
    // m is read throughout while inv is being filled, so the two must not overlap. Example: for a
    // diagonal of 2, 3, 4, 1 this element is 3 * 4 * 1 = 12, the determinant is 24, and inverse
    // gets 12 / 24 = 0.5.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
}

// Expansion along the first column, using the cofactors of the adjugate's first row.
float determinantFrom(const float* m, const float* inv)
{
    // Elements 0, 4, 8 and 12 of inv are the cofactors of m[0] to m[3], so the determinant costs
    // only four more products.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

// The six 2-D affine elements of a × b.
void affineProduct23(const float* a, const float* b, float* out)
{
    // Everything is computed into locals before out is written, because postMult23 passes the same
    // array as a and out, and preMult23 as b and out. The other ten elements of out stay as they
    // were.
    const float r0 = a[0] * b[0] + a[4] * b[1];
    const float r1 = a[1] * b[0] + a[5] * b[1];
    const float r4 = a[0] * b[4] + a[4] * b[5];
    const float r5 = a[1] * b[4] + a[5] * b[5];
    // The offset of b goes through the 2x2 part of a before a's own is added. Example: with a
    // scaling by 2 and offset by 10, an offset of 3 in b becomes 2 * 3 + 10 = 16.
    const float r12 = a[0] * b[12] + a[4] * b[13] + a[12];
    const float r13 = a[1] * b[12] + a[5] * b[13] + a[13];
    out[0] = r0;
    out[1] = r1;
    out[4] = r4;
    out[5] = r5;
    out[12] = r12;
    out[13] = r13;
}

float acosOrZero(float c)
{
    // Rounding can push the cosine of a tiny angle just above 1, where acos gives NaN; such a
    // value yields 0.
    return std::fabs(c) < 1.0f ? std::acos(c) : 0.0f;
}

} // namespace

// ---- Vec3

float Vec3::normalize()
{
    // The length before normalising is returned; a zero vector stays zero and gives 0.
    const float len = length();
    if (len != 0.0f)
        *this /= len;
    return len;
}

float Vec3::pointRayDistance(Vec3 p, Vec3 origin, Vec3 direction, Vec3* closest)
{
    direction.normalize();
    // With a unit direction the dot product is the distance along the ray. It is not limited, so
    // the nearest point may lie behind the origin. Example: from (0,0,0) along (2,0,0), the point
    // (3,4,0) has its nearest at (3,0,0), distance 4.
    const Vec3 nearest = origin + direction * (p - origin).dot(direction);
    if (closest)
        *closest = nearest;
    return (nearest - p).length();
}

float Vec3::pointRayDistanceLimited(Vec3 p, Vec3 start, Vec3 direction, Vec3* closest)
{
    const float len = direction.length();
    Vec3 nearest = start;
    if (len != 0.0f) {
        // The length of direction is also the reach, so t is a distance from 0 to len. Example:
        // with direction (2,0,0), the point (3,4,0) gives 6 / 2 = 3, cut to 2, and the nearest
        // point is (2,0,0). A zero direction skips this division and leaves start as nearest.
        const float t = std::clamp((p - start).dot(direction) / len, 0.0f, len);
        nearest = start + direction / len * t;
    }
    if (closest)
        *closest = nearest;
    return (nearest - p).length();
}

float Vec3::raySegmentIntersectionTime(Vec3 origin, Vec3 direction, Vec3 a, Vec3 b)
{
    const Vec3 s = b - a;
    const Vec3 toOrigin = origin - a;
    // At right angles to the segment, in the plane of segment and origin, towards the origin.
    Vec3 n = s.cross(toOrigin).cross(s);
    // If the origin lies on the segment's line, the cross products vanish and n stays zero; denom
    // is then 0 and the result is -1.
    n.normalize();
    // How fast the ray nears the segment's line. Rays that run parallel to it or away from it fall
    // below the limit and miss.
    const float denom = -direction.dot(n);
    if (denom < 0.001f)
        return -1.0f;
    // Counted in multiples of direction, so it is a distance only for a unit direction. Example:
    // from (1,2,0) to the segment (0,0,0)-(4,0,0), direction (0,-1,0) gives 2 and (0,-2,0) gives
    // 1.
    const float t = toOrigin.dot(n) / denom;
    const Vec3 fromA = origin + direction * t - a;
    // The hit must lie no further from a than b does, and on b's side of a; both ends count as
    // hits.
    if (fromA.length() > s.length() || fromA.dot(s) < 0.0f)
        return -1.0f;
    return t;
}

// ---- Matrix

Matrix::Matrix(float degrees, Vec3 axis)
{
    // The formula below holds for a unit axis. Example: 90 degrees about z makes m[1] about 1 and
    // m[4] about -1, which turns x towards y.
    axis.normalize();
    const float theta = degrees * kPi / 180.0f;
    const float c = std::cos(theta), s = std::sin(theta), k = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    m[0] = x * x * k + c;
    m[1] = x * y * k + z * s;
    m[2] = x * z * k - y * s;
    m[4] = x * y * k - z * s;
    m[5] = y * y * k + c;
    m[6] = y * z * k + x * s;
    m[8] = x * z * k + y * s;
    m[9] = y * z * k - x * s;
    m[10] = z * z * k + c;
}

bool Matrix::operator==(const Matrix& o) const
{
    // Exact comparison without tolerance: matrices that differ by rounding are unequal, and so is
    // one holding NaN, even to itself.
    return std::equal(m, m + 16, o.m);
}

Matrix Matrix::operator*(const Matrix& o) const
{
    Matrix r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    return r;
}

void Matrix::postMult23(const Matrix& o)
{
    // The result is this × o, so with column vectors o acts first.
    affineProduct23(m, o.m, m);
}

void Matrix::preMult23(const Matrix& o)
{
    // The result is o × this, so o acts after what is already here.
    affineProduct23(o.m, m, m);
}

float Matrix::determ() const
{
    float inv[16];
    adjugate(m, inv);
    return determinantFrom(m, inv);
}

Matrix Matrix::inverse() const
{
    Matrix r;
    adjugate(m, r.m);
    const float det = determinantFrom(m, r.m);
    // A nearly singular matrix is returned unchanged, with no other sign to the caller. The limit
    // depends on scale: a uniform scale of 0.02 has determinant 0.000008 and falls under it.
    if (std::fabs(det) < 0.00001f)
        return *this;
    for (float& v : r.m)
        v /= det;
    return r;
}

void Matrix::getAngles(float& first, float& second, float& third) const
{
    // Set first, so that a rejected matrix leaves all three angles at 0.
    first = second = third = 0.0f;
    const Vec3 c0(m[0], m[1], m[2]);
    const Vec3 c1(m[4], m[5], m[6]);
    // Lengths of the first two columns within the xy plane. When either is close to zero, as when
    // the x axis is turned onto z, the matrix is rejected below.
    const float xy0 = std::hypot(m[0], m[1]);
    const float xy1 = std::hypot(m[4], m[5]);
    if (c0.length() < 0.001f || c1.length() < 0.001f || Vec3(m[8], m[9], m[10]).length() < 0.001f ||
        xy0 < 0.001f || xy1 < 0.001f) {
        Loggin::instance()(4, "bad Matrix\n");
        return;
    }
    // Scaling is divided out, so it does not affect the angles.
    const Vec3 k0 = c0 / c0.length();
    const Vec3 k1 = c1 / c1.length();
    const float dx = m[0] / xy0, dy = m[1] / xy0;
    // For a rotation built as z by first, then y by second, then x by third in matrix product
    // order, the first column's xy direction gives first. acos covers only 0 to pi, so the sign of
    // y chooses the half: (0,-2,0) gives -90 degrees.
    first = acosOrZero(dx);
    if (dy < 0.0f)
        first = -first;
    // Turning the first column back by first leaves the cosine of second as its x. A positive turn
    // about y lowers z, hence the flipped sign below.
    second = acosOrZero(std::cos(first) * k0.x + std::sin(first) * k0.y);
    if (k0.z > 0.0f)
        second = -second;
    // The same turn back applied to the second column leaves the cosine of third as its y.
    third = acosOrZero(std::cos(first) * k1.y - std::sin(first) * k1.x);
    if (k1.z < 0.0f)
        third = -third;
    for (float* angle : {&first, &second, &third}) {
        if (std::fabs(*angle) >= 10.0f)
            *angle = 0.0f;
        *angle = *angle * 180.0f / kPi;
    }
}

} // namespace QMath
