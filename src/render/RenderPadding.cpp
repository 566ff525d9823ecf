/*
 * Computes glow and buffer margins and picks the enlargement filter, with arithmetic alone and no
 * state.
 */
#include "render/RenderPadding.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr double kGlowMargin = 15.0;
constexpr double kExportGlowZoom = 10.0;
constexpr int kViewCap = 300;
constexpr int kExportCap = 700;
constexpr float kLargeEnlargement = 4.0f;

bool isWhole(float v)
{
    return std::floor(v) == v;
}
} // namespace

namespace RenderPadding {

int glowMargin(float zoom, float glowRadius, bool glowOff, bool exportQuality)
{
    // Zoom 2 with radius 3 gives 21, or 51 at export quality.
    const double margin = ((exportQuality ? kExportGlowZoom : 0.0) + zoom) * double(glowRadius) + kGlowMargin;
    // A radius read from a hostile file may be NaN or huge.
    if (glowOff || !(margin > 0.0))
        return 0;
    return int(std::min(margin, double(INT_MAX)));
}

QMath::IVec2 combine(int fitted, int unfitted, bool exportQuality)
{
    const int cap = exportQuality ? kExportCap : kViewCap;
    // Clamped first so that the rounding cannot overflow.
    const int by4 = (std::clamp(fitted, 0, cap) + 3) / 4 * 4;
    // A fitted 21 becomes 24, then 32. At the view cap, 300 would round to 304 and is cut back to
    // 300.
    const int padding = std::min(cap, (by4 + 15) / 16 * 16);
    // The unfitted value rounds down to a multiple of 4, but the result never falls below the
    // padding.
    const int effective = std::max(padding, std::clamp(unfitted, 0, cap) / 4 * 4);
    return QMath::IVec2(padding, effective);
}

bool enlargesNearest(float viewZoom, float renderedZoom, int pixelScale)
{
    const float k = viewZoom / renderedZoom;
    // A factor of 2.5 is smooth unless the view zoom is a whole multiple of the pixel scale.
    const bool smooth = k <= kLargeEnlargement && !isWhole(k)
        && (pixelScale <= 0 || !isWhole(viewZoom / float(pixelScale)));
    return !smooth;
}

} // namespace RenderPadding
