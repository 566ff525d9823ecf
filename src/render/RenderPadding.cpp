#include "render/RenderPadding.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kGlowMargin = 15.0f;
constexpr float kExportGlowZoom = 10.0f;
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
    if (glowOff)
        return 0;
    return int(((exportQuality ? kExportGlowZoom : 0.0f) + zoom) * glowRadius + kGlowMargin);
}

QMath::IVec2 combine(int fitted, int unfitted, bool exportQuality)
{
    const int cap = exportQuality ? kExportCap : kViewCap;
    const int by4 = (std::max(fitted, 0) + 3) / 4 * 4;
    const int padding = std::min(cap, (by4 + 15) / 16 * 16);
    const int effective = std::max(padding, std::min(cap, std::max(unfitted, 0) / 4 * 4));
    return QMath::IVec2(padding, effective);
}

bool enlargesNearest(float viewZoom, float renderedZoom, int pixelScale)
{
    const float k = viewZoom / renderedZoom;
    const bool smooth = k <= kLargeEnlargement && !isWhole(k)
        && (pixelScale <= 0 || !isWhole(viewZoom / float(pixelScale)));
    return !smooth;
}

} // namespace RenderPadding
