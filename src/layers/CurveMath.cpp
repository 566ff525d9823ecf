/*
 * Evaluates smooth curves through control points in two ways. catmullRom blends its four points in
 * three rounds over unevenly spaced knots. The list form of cubicInterpolate sorts its own copy of
 * the points, has calcK solve the slopes of three neighbours at a time, stores them in z and hands
 * three points to the segment formula. An inner point's slope depends on its direct neighbours
 * only, so moving one point bends the curve just around it.
 */
#include "layers/CurveMath.h"

#include "foundation/Loggin.h"

#include <cmath>

const float galpha = 0.5f;

namespace {

// Per-point slopes of the last list cubicInterpolate evaluated.
std::vector<float> kValues;

struct Knots {
    float t0, t1, t2, t3;
};

// The squared distance is raised to galpha / 2, so the step is the square root of the distance:
// points 4 apart give 16^0.25 = 2.
float knotStep(QMath::Vec3 a, QMath::Vec3 b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::pow(dx * dx + dy * dy, galpha / 2.0f);
}

// (wa a + wb b) / (wa + wb) in x and y, with the point weights of the blend.
QMath::Vec3 blend(float wa, QMath::Vec3 a, float wb, QMath::Vec3 b, float span)
{
    return QMath::Vec3((wa * a.x + wb * b.x) / span, (wa * a.y + wb * b.y) / span, (wa * a.z + wb * b.z) / span);
}

// A first-level point divided by its blend of point weights, kept in z.
QMath::Vec3 weighted(float wa, QMath::Vec3 a, float za, float wb, QMath::Vec3 b, float zb, float span)
{
    // The weights go into z alone, not into x and y; when both are 1, z comes out as 1 and the
    // division changes nothing.
    const QMath::Vec3 p = blend(wa, QMath::Vec3(a.x, a.y, za), wb, QMath::Vec3(b.x, b.y, zb), span);
    return QMath::Vec3(p.x / p.z, p.y / p.z, 1.0f);
}

} // namespace

QMath::Vec3 catmullRom(QMath::Vec3 p0, QMath::Vec3 p1, QMath::Vec3 p2, QMath::Vec3 p3, float u)
{
    Knots k{0.0f, 0.0f, 0.0f, 0.0f};
    k.t1 = k.t0 + knotStep(p0, p1);
    k.t2 = k.t1 + knotStep(p1, p2);
    k.t3 = k.t2 + knotStep(p2, p3);
    const float t = k.t1 + u * (k.t2 - k.t1);
    const QMath::Vec3 a1 = weighted(k.t1 - t, p0, 1.0f, t - k.t0, p1, p1.z, k.t1 - k.t0);
    const QMath::Vec3 a2 = weighted(k.t2 - t, p1, p1.z, t - k.t1, p2, p2.z, k.t2 - k.t1);
    const QMath::Vec3 a3 = weighted(k.t3 - t, p2, p2.z, t - k.t2, p3, 1.0f, k.t3 - k.t2);
    const QMath::Vec3 b1 = blend(k.t2 - t, a1, t - k.t0, a2, k.t2 - k.t0);
    const QMath::Vec3 b2 = blend(k.t3 - t, a2, t - k.t1, a3, k.t3 - k.t1);
    const QMath::Vec3 c = blend(k.t2 - t, b1, t - k.t1, b2, k.t2 - k.t1);
    return QMath::Vec3(c.x, c.y, 1.0f);
}

QMath::Vec3 calcK(QMath::Vec3 p0, QMath::Vec3 p1, QMath::Vec3 p2)
{
    // Solves a 3 x 3 system for the slopes. For (0,0), (1,1), (2,2) the rows are 2 1 0, 1 4 1 and
    // 0 1 2 with right side 3, 6, 3, which gives slope 1 at each point.
    const float d1 = p1.x - p0.x, d2 = p2.x - p1.x;
    const float r0 = float(3.0 * (double(p1.y) - p0.y) / (double(d1) * d1));
    const float r1 = float(3.0 * (double(p2.y) - p1.y) / (double(d2) * d2));
    QMath::Matrix a;
    // Column-major; the system is symmetric.
    a[0] = 2.0f / d1, a[4] = 1.0f / d1, a[8] = 0.0f;
    a[1] = 1.0f / d1, a[5] = 2.0f * (1.0f / d1 + 1.0f / d2), a[9] = 1.0f / d2;
    a[2] = 0.0f, a[6] = 1.0f / d2, a[10] = 2.0f / d2;
    return a.inverse().xformVec(QMath::Vec3(r0, r0 + r1, r1));
}

void sortByX(std::vector<QMath::Vec3>& points)
{
    for (size_t i = 1; i < points.size();) {
        // Only a strictly greater x swaps, which keeps equal points in order and lets the loop
        // end.
        if (points[i - 1].x > points[i].x) {
            std::swap(points[i - 1], points[i]);
            if (i > 1)
                --i;
        } else {
            ++i;
        }
    }
}

float cubicInterpolate(QMath::Vec3 q0, QMath::Vec3 q1, QMath::Vec3 q2, float x)
{
    if (x > q2.x)
        return q2.y;
    const QMath::Vec3 a = x <= q1.x ? q0 : q1;
    const QMath::Vec3 b = x <= q1.x ? q1 : q2;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const double t = (x - a.x) / dx;
    // ea and eb say how far the end slopes depart from the straight segment; their term vanishes
    // at t = 0 and t = 1, so the curve meets both points.
    const double ea = a.z * dx - dy, eb = -b.z * dx + dy;
    return float((1.0 - t) * a.y + t * b.y + t * (1.0 - t) * (ea * (1.0 - t) + eb * t));
}

float cubicInterpolate(float x, std::vector<QMath::Vec3> points)
{
    const size_t n = points.size();
    if (n == 0)
        return 0.0f;
    if (n == 1)
        return points[0].y;
    // Two points give a line that runs on beyond them, not a flat end.
    if (n == 2) {
        if (std::fabs(points[0].x - points[1].x) < 0.001f)
            return (points[0].y + points[1].y) / 2.0f;
        return points[0].y + (x - points[0].x) * (points[1].y - points[0].y) / (points[1].x - points[0].x);
    }
    if (x <= points.front().x)
        return points.front().y;
    if (x >= points.back().x)
        return points.back().y;
    sortByX(points);
    kValues.assign(n, 0.0f);
    for (size_t i = 1; i + 1 < n; ++i) {
        const QMath::Vec3 k = calcK(points[i - 1], points[i], points[i + 1]);
        kValues[i] = k.y;
        if (i == 1)
            kValues[0] = k.x;
        if (i + 2 == n)
            kValues[n - 1] = k.z;
    }
    size_t o = 0;
    while (o + 1 < n && x > points[o + 1].x)
        ++o;
    if (o >= n - 1) {
        Util::debuggerBreak("Too many index\n");
        return points.back().y;
    }
    // The formula needs three points, so the last segment steps back by one: with n = 4 and o = 2,
    // s is 1 and points 1 to 3 are used.
    const size_t s = o == n - 2 ? o - 1 : o;
    for (size_t i = s; i < s + 3; ++i)
        points[i].z = kValues[i];
    return cubicInterpolate(points[s], points[s + 1], points[s + 2], x);
}
