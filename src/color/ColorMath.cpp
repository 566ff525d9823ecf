#include "color/ColorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// NaN counts as 0, so that the text form always has two digits per channel.
float clamp01(float v)
{
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

float redRamp(float h)
{
    if (h <= 60 || h >= 300)
        return 1;
    if (h < 120)
        return (120 - h) / 60;
    if (h <= 240)
        return 0;
    return (h - 240) / 60;
}

float greenRamp(float h)
{
    if (h < 60)
        return h / 60;
    if (h <= 180)
        return 1;
    if (h <= 240)
        return (240 - h) / 60;
    return 0;
}

float blueRamp(float h)
{
    if (h <= 120)
        return 0;
    if (h <= 180)
        return (h - 120) / 60;
    if (h <= 300)
        return 1;
    return (360 - h) / 60;
}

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

// ---- QMath::Vec4 colour members

void QMath::Vec4::makeHSVColor(float hue, float saturation, float value)
{
    // fmod rather than repeated subtraction, which never ends for huge hues.
    float h = std::fmod(hue, 360.0f);
    if (h < 0)
        h += 360;
    if (h >= 360)
        h -= 360;
    const auto channel = [&](float c) { return (c + (1 - c) * (1 - saturation)) * value; };
    x = channel(redRamp(h));
    y = channel(greenRamp(h));
    z = channel(blueRamp(h));
    w = 1;
}

QMath::Vec4 QMath::Vec4::RGBToHSV(const Vec4& color)
{
    if (color.x < 0 || color.y < 0 || color.z < 0 || color.w < 0)
        return Vec4(0, 0, 0, 0);
    if (color.x == color.y && color.y == color.z)
        return Vec4(0, 0, color.x, color.w);
    const float rgb[3] = {color.x, color.y, color.z};
    // Largest first; equal channels keep the order red, green, blue.
    int order[3] = {0, 1, 2};
    std::stable_sort(order, order + 3, [&](int a, int b) { return rgb[a] > rgb[b]; });
    const float v = rgb[order[0]], m = rgb[order[2]];
    const float s = 1 - m / v;
    float normalised[3];
    normalised[order[0]] = 1;
    normalised[order[1]] = 1 - (1 - rgb[order[1]] / v) / s;
    normalised[order[2]] = 0;
    const int k = order[0];
    float hue = 60 * (2 * k + normalised[(k + 1) % 3] - normalised[(k + 2) % 3]);
    if (hue < 0)
        hue += 360;
    if (hue >= 360)
        hue -= 360;
    return Vec4(hue, s, v, color.w);
}

void QMath::Vec4::setHue(float hue)
{
    const Vec4 hsv = RGBToHSV(*this);
    makeHSVColor(hue, hsv.y, hsv.z);
    w = hsv.w;
}

void QMath::Vec4::setSaturation(float saturation)
{
    const Vec4 hsv = RGBToHSV(*this);
    makeHSVColor(hsv.x, saturation, hsv.z);
    w = hsv.w;
}

void QMath::Vec4::setValue(float value)
{
    const Vec4 hsv = RGBToHSV(*this);
    makeHSVColor(hsv.x, hsv.y, value);
    w = hsv.w;
}

QMath::Vec4 QMath::Vec4::HSVLerp(const Vec4& a, const Vec4& b, float t)
{
    Vec4 ha = RGBToHSV(a), hb = RGBToHSV(b);
    // Along the shorter arc of hue.
    if (hb.x - ha.x > 180)
        ha.x += 360;
    else if (ha.x - hb.x > 180)
        hb.x += 360;
    const float u = 1 - t;
    Vec4 result;
    result.makeHSVColor(ha.x * u + hb.x * t, clamp01(ha.y * u + hb.y * t), clamp01(ha.z * u + hb.z * t));
    result.w = clamp01(ha.w * u + hb.w * t);
    return result;
}

std::string QMath::Vec4::toZiz() const
{
    char text[9];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", int(clamp01(x) * 255), int(clamp01(y) * 255),
                  int(clamp01(z) * 255), int(clamp01(w) * 255));
    return text;
}

// ---- compositing

QMath::Vec4 blendProperly(const Vec4& a, const Vec4& b)
{
    if (a.w == 0 || b.w >= 1)
        return b;
    const float k = (1 - b.w) * a.w;
    const float alpha = std::clamp(b.w * (1 - a.w) + a.w, 0.0f, 1.0f);
    return Vec4((a.x * k + b.x * b.w) / alpha, (a.y * k + b.y * b.w) / alpha, (a.z * k + b.z * b.w) / alpha,
                alpha);
}

namespace Util {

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
    {"Lilac", 0xCC99FF},    {"Lavender", 0xCD9AFF},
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
    color.setHue(hue < 0 ? hue + 360 : hue);
    return color;
}

QMath::Vec3 setHue(const Vec3& color, float hue)
{
    return setHue(Vec4(color, 1), hue).xyz();
}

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
    case PaintBlendMultiply: {
        const float keep = 1 - s.w;
        d.x *= s.x * s.w + keep;
        d.y *= s.y * s.w + keep;
        d.z *= s.z * s.w + keep;
        break;
    }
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
    float best = 10;
    // Hue is weighted by the named colour's own saturation: it does not count for greys.
    const float hueWeight = std::sqrt(hsv.y);
    for (const ColorAndName& entry : __namedColors) {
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

QMath::Vec3 bezierDerivative(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3)
{
    const float u = 1 - t;
    return p1 * (3 * u * u) + ((p3 - p2) - (p0 + p1)) * (6 * u * t) + p2 * (3 * t * t);
}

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
        start.x /= d.x;
        end.x /= d.x;
        e = Vec3(1, d.y, 0);
    }
    float w[4];
    bezierWeights(t, w);
    const Vec3 local = start * w[1] + (e - end) * w[2] + e * w[3];
    return Vec3(p0.x + d.x * local.x, p0.y + local.y, p0.z + local.z);
}

float bezier1D(float t, float a, float b)
{
    float w[4];
    bezierWeights(t, w);
    return w[1] * a + w[2] * b + w[3];
}

} // namespace Util
