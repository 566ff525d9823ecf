/*
 * Computes colours and curves from its arguments alone, apart from one lookup table that
 * genLookupTables has to fill before invSqrtLUT is used. Colour channels run from 0 to 1 and hue
 * is in degrees; conversion to HSV is left to QMath::Vec4. The curve functions share one set of
 * Bernstein weights, except the derivative, and getTForX inverts bezier2D in x by following
 * bezierDerivative.
 */
#include "color/ColorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// The four cubic Bernstein weights, computed in double precision.
void bezierWeights(float t, float* w)
{
    const double u = 1.0 - double(t), td = t;
    w[0] = float(u * u * u);
    w[1] = float(3 * u * u * td);
    w[2] = float(3 * u * td * td);
    w[3] = float(td * td * td);
}

} // namespace

// ---- compositing

QMath::Vec4 blendProperly(const Vec4& a, const Vec4& b)
{
    // Leaving here when a has no alpha also keeps the division below from meeting an alpha of 0.
    // With both alphas at 0.5, k is 0.25 and alpha 0.75, so a counts for one third of the result
    // and b for two thirds.
    if (a.w == 0 || b.w >= 1)
        return b;
    const float k = (1 - b.w) * a.w;
    const float alpha = std::clamp(b.w * (1 - a.w) + a.w, 0.0f, 1.0f);
    return Vec4((a.x * k + b.x * b.w) / alpha, (a.y * k + b.y * b.w) / alpha, (a.z * k + b.z * b.w) / alpha,
                alpha);
}

namespace Util {

// 0xFF8800 splits into 255, 136 and 0, which gives hue 32 with saturation and value 1.
ColorAndName::ColorAndName(const std::string& name, unsigned int rgb) : name(name)
{
    const Vec4 hsv = Vec4::RGBToHSV(
        Vec4(float((rgb >> 16) & 0xFF) / 255, float((rgb >> 8) & 0xFF) / 255, float(rgb & 0xFF) / 255, 1));
    hue = hsv.x;
    saturation = hsv.y;
    value = hsv.z;
}

const ColorAndName __namedColors[kNamedColorCount] = {
    {"Red", 0xFF0000},      {"Green", 0x00FF00},    {"Blue", 0x0000FF},  {"Black", 0x000000},
    {"White", 0xFFFFFF},    {"Orange", 0xFF8800},   {"Yeller", 0xFFFF00}, {"Purple", 0x8300FF},
    {"Brown", 0xA55320},    {"Grey", 0x888888},     {"Lavender", 0xCBA1FF}, {"Lavender", 0xCB98FF},
    {"Lilac", 0xCC99FF},    {"Lavender", 0xCD9AFF}, {"Cyan", 0x00FFFF},
};

float invSqrtLUTable[kInvSqrtTableSize];

QMath::Vec4 kRGBToHSV(const Vec4& color)
{
    return Vec4::RGBToHSV(color);
}

QMath::Vec4 getHue(const Vec4& color)
{
    return Vec4::RGBToHSV(color);
}

QMath::Vec4 getHue(const Vec3& color)
{
    return Vec4::RGBToHSV(Vec4(color, 1));
}

QMath::Vec4 setHue(Vec4 color, float hue)
{
    // One turn is added, so -30 becomes 330.
    color.setHue(hue < 0 ? hue + 360 : hue);
    return color;
}

QMath::Vec3 setHue(const Vec3& color, float hue)
{
    return setHue(Vec4(color, 1), hue).xyz();
}

// The two halves meet at the colour itself: a channel of 0.8 becomes 0.4 at amount 0.25 and 0.9 at
// amount 0.75.
QMath::Vec4 lightenOrDarkenColor(const Vec4& color, float amount)
{
    if (amount < 0.5f)
        return Vec4(color.x * 2 * amount, color.y * 2 * amount, color.z * 2 * amount, color.w);
    if (amount > 0.5f) {
        const float t = 2 * (amount - 0.5f);
        return Vec4(color.x * (1 - t) + t, color.y * (1 - t) + t, color.z * (1 - t) + t, color.w);
    }
    return color;
}

void blend(Vec4& d, const Vec4& s, PaintBlendMode mode)
{
    switch (mode) {
    case PaintBlendNormal:
        d = blendProperly(d, s);
        break;
    case PaintBlendReplace:
        d = s;
        break;
    // Source alpha fades the factor towards 1: black at alpha 0.5 halves each colour channel. The
    // destination's alpha is kept.
    case PaintBlendMultiply: {
        const float keep = 1 - s.w;
        d.x *= s.x * s.w + keep;
        d.y *= s.y * s.w + keep;
        d.z *= s.z * s.w + keep;
        break;
    }
    // The sums are not clamped here and may pass 1; colorToBytes clamps when it stores them.
    case PaintBlendAdditive:
        d.x += s.x * s.w;
        d.y += s.y * s.w;
        d.z += s.z * s.w;
        d.w = s.w * (1 - d.w) + d.w;
        break;
    }
}

std::string nameForColor(const Vec4& color)
{
    const Vec4 hsv = Vec4::RGBToHSV(color);
    std::string name = "None";
    // Larger than the distance between two colours in range, whose hue term is at most 180 / 50 =
    // 3.6, so an entry replaces "None". On a tie the earlier entry stays.
    float best = 10;
    // Hue is weighted by the named colour's own saturation: it does not count for greys.
    const float hueWeight = std::sqrt(hsv.y);
    for (const ColorAndName& entry : __namedColors) {
        // Takes the short way round the hue circle: 350 against 10 is 340, which becomes -20. At
        // full saturation 10 degrees cost 0.2, the limit beyond which "-ish" is added.
        float dh = hsv.x - entry.hue;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
        const float ds = hsv.y - entry.saturation, dv = hsv.z - entry.value;
        const float hueTerm = dh / 50 * hueWeight;
        const float distance = std::sqrt(dv * dv + ds * ds + hueTerm * hueTerm);
        if (distance < best) {
            best = distance;
            name = entry.name;
        }
    }
    if (best > 0.2f)
        name += "-ish";
    return name;
}

void genLookupTables()
{
    for (int i = 0; i < kInvSqrtTableSize; ++i)
        invSqrtLUTable[i] = 1.0f / std::sqrt(float(i) * 4 * (1.0f / 4096));
}

float invSqrtLUT(float x)
{
    const float index = x * 4096 * 0.25f;
    // The negated test catches NaN as well as negative x, and the upper bound is tested before the
    // conversion to int, which a huge float would overflow. An x of 0.25 gives index 256, whose
    // entry is 2.
    if (!(index >= 0))
        return invSqrtLUTable[0];
    return invSqrtLUTable[index < kInvSqrtTableSize ? int(index) : kInvSqrtTableSize - 1];
}

QMath::Vec3 bezier2D(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3)
{
    float w[4];
    bezierWeights(t, w);
    return p0 * w[0] + (p0 + p1) * w[1] + (p3 - p2) * w[2] + p3 * w[3];
}

// p1 and p2 are already the differences between the outer pairs of control points, so they enter
// the formula as they are.
QMath::Vec3 bezierDerivative(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3)
{
    const float u = 1 - t;
    return p1 * (3 * u * u) + ((p3 - p2) - (p0 + p1)) * (6 * u * t) + p2 * (3 * t * t);
}

// Starts from the t a straight line would have and takes three quarters of each Newton step, until
// x is within 0.005 or the iterations run out. p0.x and p3.x must differ, as the first guess
// divides by their distance.
float getTForX(float x, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, int iterations)
{
    float t = (x - p0.x) / (p3.x - p0.x);
    for (int i = 0; i < iterations; ++i) {
        const float error = bezier2D(t, p0, p1, p2, p3).x - x;
        if (std::fabs(error) < 0.005f)
            return t;
        t -= 0.75f * error / bezierDerivative(t, p0, p1, p2, p3).x;
    }
    return t;
}

QMath::Vec3 bezier2DTest(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3)
{
    const Vec3 d = p3 - p0;
    Vec3 start = p1, end = p2, e = d;
    if (std::fabs(d.x) > 0.01f) {
        // Handle x becomes a fraction of the span, so with d.x = 200 a handle of 50 is 0.25; the
        // return statement scales it back.
        start.x /= d.x;
        end.x /= d.x;
        e = Vec3(1, d.y, 0);
    }
    float w[4];
    bezierWeights(t, w);
    const Vec3 local = start * w[1] + (e - end) * w[2] + e * w[3];
    return Vec3(p0.x + d.x * local.x, p0.y + local.y, p0.z + local.z);
}

// The w[0] term is absent because the curve starts at 0. With a = 1/3 and b = 2/3 the result is t
// itself.
float bezier1D(float t, float a, float b)
{
    float w[4];
    bezierWeights(t, w);
    return w[1] * a + w[2] * b + w[3];
}

QMath::Vec4 colorFromBytes(const uint8_t* rgba)
{
    return QMath::Vec4(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
}

// The clamp comes before the cast because converting a float outside the byte's range is
// undefined. A channel of 0.5 gives 127.5 and is stored as 127.
void colorToBytes(const QMath::Vec4& color, uint8_t* rgba)
{
    const float channels[4] = {color.x, color.y, color.z, color.w};
    for (int i = 0; i < 4; ++i)
        rgba[i] = uint8_t(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f);
}

} // namespace Util
