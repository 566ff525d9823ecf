// Keyed values between keys: the refill after an edit, and the value at a
// fractional frame for playback and tweened exports.
#include "layers/ShaderProperties.h"

#include "document/CelDocument.h"
#include "document/DocData.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr int kLastFrame = GUIUniform::kFrames - 1;
// Property looping mode 1 eases from the last key back to frame 0's value at frame N.
constexpr int kLoopToFirst = 1;

bool loopsToFirst()
{
    return celDocument().getDocData().propertyLooping == kLoopToFirst;
}

int documentFrames()
{
    return std::clamp(celDocument().getNumAnimationFrames(), 1, GUIUniform::kFrames);
}

float easedFactor(float t, int tween, int type)
{
    const float f = Util::lerp(t, TweenType(tween));
    return type == GUIUniform::Int ? std::floor(f) : f;
}

QMath::Vec4 mix(QMath::Vec4 a, QMath::Vec4 b, float f)
{
    return a + (b - a) * f;
}
} // namespace

void GUIUniform::copyMetaData(const GUIUniform& source)
{
    type = source.type;
    min = source.min;
    max = source.max;
    defaultValue = source.defaultValue;
    label = source.label;
    comment = source.comment;
    name = source.name;
    enumWords = source.enumWords;
}

void GUIUniform::fill(QMath::Vec4 value)
{
    values.fill(value);
}

QMath::Vec4 GUIUniform::getValue(float frame, const ShaderProperties* owner) const
{
    if (!owner || !owner->animated)
        return values[0];
    const float t = std::min(std::max(0.0f, frame), float(kLastFrame)); // NaN reads frame 0
    const int whole = int(std::floor(t));
    if (t == float(whole) || type == Int)
        return values[size_t(whole)];
    const int prev = owner->keyFlags.lastKeyBefore(whole + 1);
    const int frames = documentFrames();
    const int next = owner->keyFlags.firstKeyFrom(whole + 1, std::max(frames, whole + 1));
    const bool wrap = next >= frames;
    if (wrap && !loopsToFirst() && type != Integral)
        return values[size_t(whole)];
    const QMath::Vec4 target = wrap ? values[0] : values[size_t(next)];
    QMath::Vec4 start = values[size_t(prev)];
    if (wrap && type == Angle)
        start.x = Util::closestAngle(start.x, target.x);
    const float f = Util::lerp((t - float(prev)) / float(next - prev), TweenType(owner->tweens[size_t(prev)]));
    QMath::Vec4 result = start * (1.0f - f) + target * f;
    if (type == Integral && whole + 1 <= kLastFrame)
        result.y = values[size_t(whole)].y + (values[size_t(whole) + 1].y - values[size_t(whole)].y) * (t - float(whole));
    return result;
}

void ShaderProperties::setValue(GUIUniform& u, int frame, QMath::Vec4 value)
{
    if (std::as_const(u.values)[size_t(frame)] != value) {
        u.values.set(size_t(frame), value);
        celDocument().markFramePreview(frame, "Layer Data Changed");
    }
}

void ShaderProperties::refill()
{
    const int frames = documentFrames();
    const bool wrap = loopsToFirst();
    if (filledFrames == frames && filledWrap == wrap)
        return;
    // A longer timeline that neither loops nor shows a key more only holds the last
    // shown key's values over its new frames, as interpolate() would write them.
    const int lastShownKey = keyFlags.lastKeyBefore(frames);
    if (filledFrames <= 0 || frames < filledFrames || wrap || filledWrap ||
        lastShownKey != keyFlags.lastKeyBefore(filledFrames)) {
        interpolate();
        return;
    }
    for (GUIUniform& u : uniforms) {
        const QMath::Vec4 held = std::as_const(u.values)[size_t(u.type == GUIUniform::Enum ? 0 : lastShownKey)];
        for (int m = filledFrames; m < frames; ++m)
            setValue(u, m, held);
        if (u.type == GUIUniform::Integral)
            integrate(u);
    }
    filledFrames = frames;
}

void ShaderProperties::interpolate()
{
    const bool wrap = loopsToFirst();
    const int frames = documentFrames();
    filledFrames = frames;
    filledWrap = wrap;
    const int lastKey = keyFlags.lastKeyBefore(GUIUniform::kFrames);
    const int lastShownKey = lastKey < frames ? lastKey : keyFlags.lastKeyBefore(frames);
    for (GUIUniform& u : uniforms) {
        u.lastKey = lastKey;
        interpolateUniform(u, lastShownKey, frames, wrap);
        if (u.type == GUIUniform::Integral)
            integrate(u);
    }
}

// Walks frames 1 .. limit - 1; with wrapping, frame N (one past the last) is the
// wrap target that eases back to frame 0's value, and is itself never written.
// After the last key on the timeline its value holds, also when keys lie past the
// end (left there by a shorter timeline): those frames are never shown and would
// otherwise leave the frames before them stale.
void ShaderProperties::interpolateUniform(GUIUniform& u, int lastShownKey, int frameCount, bool wrap)
{
    const FrameTable<QMath::Vec4>& values = u.values; // reads make no table
    const int endKey = wrap ? frameCount : lastShownKey;
    const int limit = frameCount + (wrap ? 1 : 0);
    int prev = 0;
    int nextKey = keyFlags.firstKeyFrom(1, GUIUniform::kFrames); // the first key at m or later
    for (int m = 1; m < limit; ++m) {
        const bool wrapTarget = wrap && m == frameCount;
        if (nextKey < m)
            nextKey = keyFlags.firstKeyFrom(m, GUIUniform::kFrames);
        if (u.type == GUIUniform::Enum) {
            if (!wrapTarget)
                setValue(u, m, values[0]);
            continue;
        }
        if (m > endKey) {
            setValue(u, m, values[size_t(prev)]);
            continue;
        }
        if (!wrapTarget && m != nextKey)
            continue;
        const QMath::Vec4 b = wrapTarget ? values[0] : values[size_t(m)];
        QMath::Vec4 a = values[size_t(prev)];
        if (wrapTarget && u.type == GUIUniform::Angle)
            a.x = Util::closestAngle(a.x, b.x);
        for (int k = prev + 1; k < m; ++k)
            setValue(u, k, mix(a, b, easedFactor(float(k - prev) / float(m - prev), std::as_const(tweens)[size_t(prev)], u.type)));
        prev = m;
    }
}

// An integral's y is the running trapezoid sum of its rate x.
void ShaderProperties::integrate(GUIUniform& u)
{
    const FrameTable<QMath::Vec4>& values = u.values;
    QMath::Vec4 first = values[0];
    first.y = 0.0f;
    setValue(u, 0, first);
    for (int k = 1; k <= kLastFrame; ++k) {
        QMath::Vec4 v = values[size_t(k)];
        const double halfSum = (double(values[size_t(k) - 1].x) + double(v.x)) / 2.0;
        v.y = float(double(values[size_t(k) - 1].y) + halfSum);
        setValue(u, k, v);
    }
}
