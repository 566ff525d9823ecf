/*
 * Provides the numeric helpers behind animation curves, pixel lines, polygon tests and random
 * choices. The bresenham overloads all end in rasterLine, and getPatternLine falls back on them
 * when its pattern has no steps. The random functions draw from the one Twister held by
 * randomSource, so the order and number of draws decide what later calls return. SeededRandom sets
 * that shared state aside for its lifetime.
 */
#include "foundation/UtilMath.h"

#include "foundation/Loggin.h"
#include "foundation/RasterPattern.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Util {

namespace {

// The 32-bit Mersenne twister, giving std::mt19937's sequence: its words are
// renewed a block at a time in plain loops and a batch is tempered in one, so that
// a cell's random number costs about a copy.
class Twister {
public:
    Twister() { seed(5489u); }
    // Fills the block and marks it as used up, so the first draw after seeding renews it before
    // any word is handed out.
    void seed(uint32_t value)
    {
        mWords[0] = value;
        for (uint32_t i = 1; i < kWords; ++i)
            mWords[i] = 1812433253u * (mWords[i - 1] ^ (mWords[i - 1] >> 30)) + i;
        mNext = kWords;
    }
    uint32_t operator()()
    {
        if (mNext == kWords)
            renew();
        return temper(mWords[mNext++]);
    }
    // The next count numbers, each halved into a non-negative int.
    void halves(int* out, size_t count)
    {
        while (count > 0) {
            if (mNext == kWords)
                renew();
            const size_t n = std::min(count, size_t(kWords - mNext));
            const uint32_t* words = mWords + mNext;
            for (size_t k = 0; k < n; ++k)
                out[k] = int(temper(words[k]) >> 1);
            mNext += uint32_t(n);
            out += n;
            count -= n;
        }
    }
    // Moves on by count numbers, as drawing them would: tempering leaves the words as they are.
    void skip(size_t count)
    {
        while (count > 0) {
            if (mNext == kWords)
                renew();
            const size_t n = std::min(count, size_t(kWords - mNext));
            mNext += uint32_t(n);
            count -= n;
        }
    }

private:
    static constexpr uint32_t kWords = 624, kShift = 397;
    static uint32_t temper(uint32_t y)
    {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        return y ^ (y >> 18);
    }
    // Joins the top bit of word to the low 31 bits of next. The subtraction gives a mask of all
    // ones when next is odd and zero when it is even, so the constant is applied without a branch.
    static uint32_t mixed(uint32_t word, uint32_t next, uint32_t far)
    {
        const uint32_t y = (word & 0x80000000u) | (next & 0x7fffffffu);
        return far ^ (y >> 1) ^ ((0u - (next & 1u)) & 0x9908b0dfu);
    }
    // Works in place, which fixes the order. The first 227 words combine with old words 397 places
    // ahead; from there on the partner index wraps to words already renewed, and the last word
    // also uses the new word 0. A different order would change the sequence.
    void renew()
    {
        uint32_t i = 0;
        for (; i < kWords - kShift; ++i)
            mWords[i] = mixed(mWords[i], mWords[i + 1], mWords[i + kShift]);
        for (; i < kWords - 1; ++i)
            mWords[i] = mixed(mWords[i], mWords[i + 1], mWords[i + kShift - kWords]);
        mWords[kWords - 1] = mixed(mWords[kWords - 1], mWords[0], mWords[kShift - 1]);
        mNext = 0;
    }

    uint32_t mWords[kWords];
    uint32_t mNext;
};

Twister& randomSource()
{
    static Twister source;
    return source;
}

int sign(double v)
{
    return (v > 0) - (v < 0);
}

// Both ends of a raster line: the end pixels and the coordinates as given.
struct LineEnds {
    int64_t px0, py0, px1, py1;
    double gx0, gy0, gx1, gy1;
    bool fromFloats;
};

// Whole pixel coordinates stay within int, so every step of a line is representable.
constexpr double kMaxPixelCoordinate = 1 << 30;

bool pixelOf(float v, int64_t& out)
{
    if (!std::isfinite(v) || std::fabs(v) > kMaxPixelCoordinate)
        return false;
    out = int64_t(std::floor(v));
    return true;
}

void rasterLine(const LineEnds& e, std::vector<QMath::IVec2>& out)
{
    out.clear();
    const int64_t dx = e.px1 - e.px0, dy = e.py1 - e.py0;
    if (dx == 0 || dy == 0 || std::llabs(dx) == std::llabs(dy)) {
        // Horizontal, vertical and exact diagonal lines step exactly.
        const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        const int sx = sign(double(dx)), sy = sign(double(dy));
        out.reserve(size_t(n + 1));
        for (int64_t i = 0; i <= n; ++i)
            out.emplace_back(int(e.px0 + sx * i), int(e.py0 + sy * i));
        return;
    }
    const double gdx = e.gx1 - e.gx0, gdy = e.gy1 - e.gy0;
    // Both pixel differences are non-zero here, so the coordinates differ on both axes and
    // majorDiff cannot be zero. Stepping along the longer axis keeps the slope within -1 to 1.
    const bool xMajor = std::fabs(gdx) >= std::fabs(gdy);
    const double majorDiff = xMajor ? gdx : gdy, minorDiff = xMajor ? gdy : gdx;
    const int s = sign(minorDiff);
    const float slope = float(s * std::fabs(minorDiff / majorDiff));
    const int majorStep = sign(majorDiff);
    int64_t major = xMajor ? e.px0 : e.py0;
    const int64_t endMajor = xMajor ? e.px1 : e.py1;
    // The small bias holds the minor coordinate back towards the start, which settles exact
    // halves. From (0, 0) to (4, 2) the slope is 0.5 and the sums run 0.3, 0.8, 1.3, 1.8, giving
    // rows 0, 1, 1, 2 after the start.
    float accumulator = float(xMajor ? e.gy0 : e.gx0) - 0.2f * s;
    const auto emit = [&](int64_t minor) {
        out.push_back(xMajor ? QMath::IVec2(int(major), int(minor)) : QMath::IVec2(int(minor), int(major)));
    };
    out.reserve(size_t(std::llabs(endMajor - major) + 1));
    // The start pixel is taken directly, because the bias could make the accumulator floor into a
    // neighbouring pixel.
    emit(xMajor ? e.py0 : e.px0);
    while (major != endMajor) {
        major += majorStep;
        accumulator += slope;
        emit(e.fromFloats ? int64_t(std::floor(accumulator)) : int64_t(std::lround(accumulator)));
    }
}

bool isSideNeighbour(const QMath::IVec2& a, const QMath::IVec2& b)
{
    return a.y == b.y && std::abs(a.x - b.x) == 1;
}

bool isUpDownNeighbour(const QMath::IVec2& a, const QMath::IVec2& b)
{
    return a.x == b.x && std::abs(a.y - b.y) == 1;
}

bool isRedundant(const QMath::IVec2& prev, const QMath::IVec2& cur, const QMath::IVec2& next)
{
    if (cur == prev || cur == next)
        return true;
    return (isSideNeighbour(prev, cur) && isUpDownNeighbour(next, cur)) ||
           (isUpDownNeighbour(prev, cur) && isSideNeighbour(next, cur));
}

float dot2(const QMath::Vec3& a, const QMath::Vec3& b)
{
    return a.x * b.x + a.y * b.y;
}

float length2(const QMath::Vec3& a)
{
    return std::sqrt(dot2(a, a));
}

// Whether the ray from p along d crosses the edge from v to v + e (x and y only).
bool rayCrossesEdge(const QMath::Vec3& p, const QMath::Vec3& d, const QMath::Vec3& v, const QMath::Vec3& e)
{
    QMath::Vec3 w(-e.y, e.x, 0.0f);
    const QMath::Vec3 toP = p - v;
    if (dot2(toP, w) < 0.0f)
        w = -w; // towards p's side of the edge
    // How fast the ray closes on the edge's line. Parallel and receding rays stop here, and so
    // does a zero-length edge, whose normal is zero; repeated vertices therefore add no crossing.
    const float approach = -dot2(d, w);
    if (approach < 0.001f)
        return false;
    const float dist = dot2(toP, w);
    if (dist < 0.0f)
        return false;
    const float wLength = length2(w);
    const float t = (dist / wLength) / (approach / wLength);
    const QMath::Vec3 fromV = p + d * t - v;
    return length2(fromV) <= length2(e) && dot2(fromV, e) >= 0.0f;
}

} // namespace

float lerp(float t, TweenType type)
{
    switch (type) {
    case TweenEaseIn:
        return t * t;
    case TweenEaseOut:
        return float(1.0 - (1.0 - double(t)) * (1.0 - double(t)));
    case TweenSCurve:
        return float((std::sin(t * M_PI - M_PI / 2) + 1.0) * 0.5);
    case TweenStepAtEnd:
        return t < 1.0f ? 0.0f : 1.0f;
    case TweenStepImmediate:
        return t < 0.001f ? 0.0f : 1.0f;
    case TweenZCurve:
        if (t < 0.0f || t > 1.0f)
            return t;
        // A cubic Bézier with control values 0, 0.7, 0.3 and 1: quick at both ends and slow in the
        // middle. At t = 0.25 it gives about 0.353, at t = 0.5 one half.
        return 3 * (1 - t) * (1 - t) * t * 0.7f + 3 * (1 - t) * t * t * 0.3f + t * t * t;
    default:
        return t;
    }
}

void cubicInterpolate(const float* p0, const float* p1, const float* p2, const float* p3, const float& t,
                      float* out)
{
    // The four weights sum to 1 whatever t is; at t = 0.5 they are -0.0625, 0.5625, 0.5625 and
    // -0.0625. They are computed before out is written, so out may be one of the input arrays.
    const float t2 = t * t;
    const float w0 = ((2 - t) * t2 - t) / 2;
    const float w1 = ((3 * t - 5) * t2 + 2) / 2;
    const float w2 = ((4 - 3 * t) * t2 + t) / 2;
    const float w3 = (t - 1) * t2 / 2;
    for (int i = 0; i < 4; ++i)
        out[i] = p0[i] * w0 + p1[i] * w1 + p2[i] * w2 + p3[i] * w3;
}

std::vector<QMath::IVec2> bresenham(QMath::Vec3 a, QMath::Vec3 b)
{
    LineEnds e{0, 0, 0, 0, a.x, a.y, b.x, b.y, true};
    if (!pixelOf(a.x, e.px0) || !pixelOf(a.y, e.py0) || !pixelOf(b.x, e.px1) || !pixelOf(b.y, e.py1))
        return {};
    std::vector<QMath::IVec2> out;
    rasterLine(e, out);
    return out;
}

std::vector<QMath::IVec2> bresenham(QMath::IVec2 a, QMath::IVec2 b)
{
    std::vector<QMath::IVec2> out;
    bresenham(a, b, out);
    return out;
}

void bresenham(QMath::IVec2 a, QMath::IVec2 b, std::vector<QMath::IVec2>& out)
{
    rasterLine(LineEnds{a.x, a.y, b.x, b.y, double(a.x), double(a.y), double(b.x), double(b.y), false}, out);
}

std::vector<QMath::IVec2> getPatternLine(QMath::IVec2 a, QMath::IVec2 b, RasterPattern pattern)
{
    const int count = std::min(pattern.count, int(RasterPattern::kMaxSteps));
    if (count <= 0)
        return bresenham(a, b);
    pattern.mirrorX = int64_t(b.x - a.x) * pattern.total.x < 0;
    pattern.mirrorY = int64_t(b.y - a.y) * pattern.total.y < 0;
    std::vector<QMath::IVec2> out{a};
    if (a == b)
        return out;
    QMath::IVec2 current = a;
    float previousDistance = 9999.0f;
    for (int i = 0; i < 9999; ++i) {
        const QMath::IVec2& step = pattern.steps[i % count];
        current += QMath::IVec2(pattern.mirrorX ? -step.x : step.x, pattern.mirrorY ? -step.y : step.y);
        const double ddx = double(b.x) - current.x, ddy = double(b.y) - current.y;
        const float distance = float(std::sqrt(ddx * ddx + ddy * ddy));
        // Stops at the first step that leads away from b, so the line can end near b without
        // reaching it. Repeating a step of (2, 1) from (0, 0) towards (5, 2) keeps (2, 1) and (4,
        // 2); (6, 3) is farther off and is dropped.
        if (distance > previousDistance)
            break;
        out.push_back(current);
        previousDistance = distance;
    }
    return out;
}

// Works in place from the front and stays at the same index after a removal, so that the following
// point is judged against the surviving one. The staircase (0, 0), (1, 0), (1, 1), (2, 1), (2, 2),
// taken as open, shrinks to (0, 0), (1, 1), (2, 2).
void cleanUpStroke(std::vector<QMath::IVec2>& points, bool closed)
{
    ScopedBlock block("cleanUpStroke");
    size_t i = closed ? 0 : 1;
    // A closed stroke of one point would be its own neighbour.
    while (closed ? (points.size() >= 2 && i < points.size()) : (i + 1 < points.size())) {
        const size_t n = points.size();
        const QMath::IVec2& prev = points[i == 0 ? n - 1 : i - 1];
        const QMath::IVec2& next = points[i + 1 == n ? 0 : i + 1];
        if (isRedundant(prev, points[i], next))
            points.erase(points.begin() + long(i));
        else
            ++i;
    }
}

bool pointInsidePolygon(QMath::Vec3 p, const QMath::Vec3* vertices, int count)
{
    if (!vertices || count < 3)
        return false;
    // Tilted off the axes, so that it rarely runs exactly through the corners of
    // axis-aligned shapes.
    const QMath::Vec3 direction(0.99f, 0.1f, 0.0f);
    int crossings = 0;
    for (int i = 0; i < count; ++i) {
        const QMath::Vec3& v = vertices[i];
        const QMath::Vec3 e = vertices[(i + 1) % count] - v;
        crossings += rayCrossesEdge(p, direction, v, e) ? 1 : 0;
    }
    return crossings % 2 == 1;
}

float closestAngle(float angle, float target)
{
    // Whole turns bring f within 360 of target, and at most one more turn brings it within 180. An
    // angle of 10 with target 350 becomes 370, so results may lie outside 0 to 360.
    float f = angle + 360.0f * std::trunc((target - angle) / 360.0f);
    if (std::fabs(f - target) > 180.0f)
        f += target > f ? 360.0f : -360.0f;
    return f;
}

void sortFloats(float& a, float& b)
{
    if (b < a)
        std::swap(a, b);
}

void sortRect(QMath::Vec3& a, QMath::Vec3& b)
{
    sortFloats(a.x, b.x);
    sortFloats(a.y, b.y);
}

void seedRandom(uint32_t seed)
{
    randomSource().seed(seed);
}

int randomInt()
{
    return int(randomSource()() >> 1);
}

void randomInts(int* out, size_t count)
{
    randomSource().halves(out, count);
}

void skipRandom(size_t count)
{
    randomSource().skip(count);
}

// The copy is taken in the initialiser, before the body reseeds. Raw bytes suffice because Twister
// holds only plain integers. Nested objects have to be destroyed in reverse order, as scopes do,
// or the wrong state comes back.
SeededRandom::SeededRandom(uint32_t seed)
    : mSaved(reinterpret_cast<const char*>(&randomSource()), sizeof(Twister))
{
    seedRandom(seed);
}

SeededRandom::~SeededRandom()
{
    std::memcpy(static_cast<void*>(&randomSource()), mSaved.data(), sizeof(Twister));
}

bool randomChance(float p)
{
    return float(randomInt()) / 2147483647.0f <= p;
}

QMath::Vec4 randomColor()
{
    const float hue = float(randomInt() % 360);
    const float saturation = float(randomInt()) / 2147483647.0f;
    const float value = float(randomInt()) / 2147483647.0f;
    QMath::Vec4 color;
    color.makeHSVColor(hue, saturation, value);
    return color;
}

int getCursorForDragging(bool alternate, QMath::Vec3 direction)
{
    struct Axis {
        float x, y;
        int cursor, alternateCursor;
    };
    static const Axis axes[] = {{1, 0, 27, 28}, {-0.707f, 0.707f, 25, 26}, {0, 1, 29, 30}, {0.707f, 0.707f, 23, 24}};
    const Axis* best = &axes[0];
    float bestValue = -1.0f;
    for (const Axis& axis : axes) {
        // The absolute value makes opposite directions equal, and direction need not have unit
        // length. (1, 1) scores 1, 0, 1 and 1.414 and takes the last axis; a zero direction takes
        // the first.
        const float value = std::fabs(direction.x * axis.x + direction.y * axis.y);
        if (value > bestValue) {
            bestValue = value;
            best = &axis;
        }
    }
    return alternate ? best->alternateCursor : best->cursor;
}

int truncatedInRange(double value, int lowest, int highest)
{
    // The range is tested before the cast, because converting a double that does not fit in int is
    // undefined. NaN fails both range comparisons and needs its own test.
    if (std::isnan(value) || value <= double(lowest))
        return lowest;
    return value >= double(highest) ? highest : int(value);
}

QMath::Vec4 fitImageInRect(QMath::Vec4 rect, float aspect)
{
    if (rect.z <= 0.0f || rect.w <= 0.0f || aspect <= 0.0f)
        return rect;
    // An image wider in shape than the rectangle keeps the full width and moves down by half the
    // spare height. For (0, 100, 200, 100) and aspect 4 the height is 50 and the result (0, 75,
    // 200, 50).
    if (aspect > rect.z / rect.w) {
        const float h = rect.z / aspect;
        return QMath::Vec4(rect.x, rect.y - 0.5f * (rect.w - h), rect.z, h);
    }
    const float w = rect.w * aspect;
    return QMath::Vec4(rect.x + 0.5f * (rect.z - w), rect.y, w, rect.w);
}

} // namespace Util

int pickOneOf(const float* weights, int count)
{
    std::vector<float> sums;
    float total = 0.0f;
    for (int i = 0; weights && i < count && weights[i] >= 0.0f; ++i)
        sums.push_back(total += weights[i]);
    // r runs from 0 to total, which is also the last sum. Weights 1 and 3 give sums 1 and 4: r up
    // to 1 picks index 0, anything above picks 1. A number is drawn even when there are no
    // weights, so the random sequence moves on regardless.
    const float r = total * float(Util::randomInt()) * (1.0f / 2147483648.0f);
    for (size_t j = 0; j < sums.size(); ++j)
        if (r <= sums[j])
            return int(j);
    return 0;
}

int pickOneOf(std::initializer_list<float> weights)
{
    return pickOneOf(weights.begin(), int(weights.size()));
}
