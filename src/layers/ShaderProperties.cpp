#include "layers/ShaderProperties.h"

#include <algorithm>
#include <cmath>

// STAND-IN: for the keyed value lookup; it blends the stored values of the two
// whole frames around the time.
QMath::Vec4 GUIUniform::getValue(float frame, const ShaderProperties* owner) const
{
    const int last = int(values.size()) - 1;
    if (last < 0)
        return defaultValue;
    // NaN and negative frames read frame 0.
    float clamped = frame >= 0.0f ? std::min(frame, float(last)) : 0.0f;
    int first = int(std::floor(clamped));
    int second = std::min(first + 1, last);
    float t = clamped - float(first);
    return values[first] * (1.0f - t) + values[second] * t;
}
