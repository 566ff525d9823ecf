#pragma once
// Spline maths of the tone curves and the brush's stroke smoothing. Points carry
// x, y and, where a function says so, the slope at the point in z. Both use
// process-wide scratch storage: call them from one thread only.
#include "foundation/QMath.h"

#include <vector>

// The exponent of the Catmull-Rom knot spacing (centripetal).
extern const float galpha;

// The point at fraction u of the way from p1 to p2 on the centripetal Catmull-Rom
// curve through the four points (x and y; z weighs p1 and p2, callers pass 1).
QMath::Vec3 catmullRom(QMath::Vec3 p0, QMath::Vec3 p1, QMath::Vec3 p2, QMath::Vec3 p3, float u);
// The first derivatives (k0, k1, k2) of the natural cubic spline through three
// points with distinct x.
QMath::Vec3 calcK(QMath::Vec3 p0, QMath::Vec3 p1, QMath::Vec3 p2);
// Stable sort by x: points of equal x keep their order.
void sortByX(std::vector<QMath::Vec3>& points);
// The curve through the points at x: 0 without points, the one point's y, the
// line through two (their mean y when their x are closer than 0.001), and for
// three or more the spline, flat before the first and after the last point.
float cubicInterpolate(float x, std::vector<QMath::Vec3> points);
// The segment formula over three points whose slopes are in z.
float cubicInterpolate(QMath::Vec3 q0, QMath::Vec3 q1, QMath::Vec3 q2, float x);
