// The colour members of QMath::Vec4: HSV conversion, HSV blending and the text form.
#include "foundation/QMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// NaN counts as 0, so that the text form always has two digits per channel.
float clamp01(float v)
{
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

// The three ramps give the fully saturated colour of a hue in 0 to 360. Red is 1 within 60 degrees
// of 0, green within 60 of 120 and blue within 60 of 240, with straight slopes between.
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

} // namespace

void QMath::Vec4::makeHSVColor(float hue, float saturation, float value)
{
    // fmod rather than repeated subtraction, which never ends for huge hues.
    float h = std::fmod(hue, 360.0f);
    // fmod keeps the sign, so -30 arrives as -30 and becomes 330.
    if (h < 0)
        h += 360;
    // A tiny negative hue plus 360 can round to exactly 360, which is folded back to 0 here.
    if (h >= 360)
        h -= 360;
    // Lower saturation lifts each channel towards 1 before value scales it: a ramp of 0 at
    // saturation 0.25 and value 0.8 gives 0.75 * 0.8 = 0.6.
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
    // Greys, black included, leave here, so the divisions by v and s below do not meet a zero.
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
    // Undoes value and saturation for the middle channel. For (0.8, 0.4, 0.2), v is 0.8 and s
    // 0.75, so green becomes 1 - 0.5 / 0.75 = 0.333 and the hue 20.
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
    // makeHSVColor has set alpha to 1, so the old one is put back.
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
    // From hue 350 to 10, the second is now 370, and halfway gives 360, which makeHSVColor wraps
    // to 0.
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
