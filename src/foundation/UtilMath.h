#pragma once
// Maths helpers: tweening curves, Catmull-Rom, raster lines, stroke thinning,
// point in polygon, angles and ranges, random choices and the drag cursor.
#include "foundation/QMath.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct RasterPattern;

// The curve from one key to the next.
enum TweenType : int {
    TweenLinear = 0,
    TweenEaseIn = 1,
    TweenEaseOut = 2,
    TweenSCurve = 3,
    TweenStepAtEnd = 4,
    TweenStepImmediate = 5,
    TweenZCurve = 6,
    TweenNone = 7,
};

namespace Util {

// The eased parameter of t (0 at a key, 1 at the next) along a curve; unknown curves give t.
float lerp(float t, TweenType type);
// Catmull-Rom between p1 (t = 0) and p2 (t = 1), four components each, into out[0..3].
void cubicInterpolate(const float* p0, const float* p1, const float* p2, const float* p3, const float& t,
                      float* out);

// The pixels from the start pixel to the end pixel; Vec3 ends are taken at the floor
// of x and y. Non-finite or out-of-range ends give no pixels.
std::vector<QMath::IVec2> bresenham(QMath::Vec3 a, QMath::Vec3 b);
std::vector<QMath::IVec2> bresenham(QMath::IVec2 a, QMath::IVec2 b);
// The same pixels in place of out's contents; out keeps its capacity, so a buffer the
// caller reuses is not allocated again line after line.
void bresenham(QMath::IVec2 a, QMath::IVec2 b, std::vector<QMath::IVec2>& out);
// A line from a towards b repeating the pattern's steps; plain bresenham for an empty pattern.
std::vector<QMath::IVec2> getPatternLine(QMath::IVec2 a, QMath::IVec2 b, RasterPattern pattern);
// Removes duplicates and the corner pixel of every L-shaped step, leaving a one
// pixel thin stroke; the ends of an open stroke stay.
void cleanUpStroke(std::vector<QMath::IVec2>& points, bool closed);
// Even-odd test in the x-y plane; fewer than 3 vertices contain nothing.
bool pointInsidePolygon(QMath::Vec3 p, const QMath::Vec3* vertices, int count);

// The angle equal to angle modulo 360 nearest to target.
float closestAngle(float angle, float target);
void sortFloats(float& a, float& b);
// Makes a the minimum and b the maximum corner, x and y separately.
void sortRect(QMath::Vec3& a, QMath::Vec3& b);
// The largest rectangle (x, top, width, height; y grows upward) of the aspect, width
// over height, centred in rect; rect itself when it or the aspect is empty.
QMath::Vec4 fitImageInRect(QMath::Vec4 rect, float aspect);

// The one random source of the program: 0 .. 2147483647, reproducible after seedRandom.
void seedRandom(uint32_t seed);
int randomInt();
// The next count numbers of randomInt's sequence, in one call.
void randomInts(int* out, size_t count);
// Moves the sequence on by count numbers, as drawing them with randomInts would.
void skipRandom(size_t count);
bool randomChance(float p);
// Seeds the random source for its lifetime and then puts back the state it had, so
// that a reproducible computation leaves the program's sequence where it was.
class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed);
    ~SeededRandom();
    SeededRandom(const SeededRandom&) = delete;
    SeededRandom& operator=(const SeededRandom&) = delete;

private:
    std::string mSaved;
};
// An opaque colour of random hue, saturation and value.
QMath::Vec4 randomColor();

// The main window's resize-cursor id for dragging along a direction.
int getCursorForDragging(bool alternate, QMath::Vec3 direction);

// value truncated toward zero into lowest .. highest; no number gives lowest. For
// values read from documents, which may hold anything.
int truncatedInRange(double value, int lowest, int highest);

} // namespace Util

// A weighted random index; the weights end at the count or at the first negative
// weight. 0 when there are no weights.
int pickOneOf(const float* weights, int count);
int pickOneOf(std::initializer_list<float> weights);
