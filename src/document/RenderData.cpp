// The view maths of a render: from canvas coordinates to render-target pixels.
#include "document/RenderData.h"

#include "foundation/Loggin.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr float kMinAreaScale = 1e-5f;
constexpr float kMaxAreaScale = 1e6f;

float columnLength(const QMath::Matrix& m, int column)
{
    return QMath::Vec3(m[column * 4], m[column * 4 + 1], m[column * 4 + 2]).length();
}

// (int)(v + 0.5) as the view maths round, kept defined for any value.
float truncatedHalfUp(float v)
{
    // Not a number gives 0, and the clamp is there because converting a value outside int's range
    // is undefined. The cast truncates toward zero: 2.6 gives 3, but -2.3 gives -1.
    const double half = double(v) + 0.5;
    return half == half ? float(int(std::clamp(half, double(INT_MIN), double(INT_MAX)))) : 0.0f;
}
} // namespace

RenderData::RenderData(int width, int height, float zoom, float panX, float panY)
    : width(width), height(height), zoom(zoom), panX(panX), panY(panY)
{
}

RenderData::RenderData(float zoom, int oversampling, bool glowOnly)
    : zoom(zoom), oversampling(oversampling), drawFlags(255), glowOnly(glowOnly)
{
}

float RenderData::effectiveZoom() const
{
    if (!layer) {
        Util::debuggerBreak("DocData::EffectiveZoom() requires a layer");
        return zoom;
    }
    const QMath::Matrix m = layer->getTransformf(std::max(frame, 0.0f), true);
    // The column lengths are the stretch along each axis, which rotation leaves alone. Scales of 2
    // and 8 give s = 16, so a zoom of 32 becomes 128; a degenerate or huge s falls back to the
    // plain zoom.
    const float s = columnLength(m, 0) * columnLength(m, 1);
    return s > kMinAreaScale && s < kMaxAreaScale ? zoom * std::sqrt(s) : zoom;
}

void RenderData::snapToPixel()
{
    const float b = pixelSnapScale != 0.0f ? pixelSnapScale : zoom;
    if (b == 0.0f)
        return;
    // The padding's share of the offset, in canvas units, is added before rounding and taken off
    // after. With b 32, oversampling 2 and paddingX 3, f is 0.046875 and a pan of 0.33 becomes 12
    // / 32 - f = 0.328125.
    const float f = (1.0f / float(std::max(1, oversampling))) * (float(paddingX) / b);
    panX = std::round(b * (panX + f)) / b - f;
    panY = std::round(b * (panY + f)) / b - f;
}

QMath::Vec3 RenderData::pixelAlignPoint(QMath::Vec3 p) const
{
    if (zoom == 0.0f)
        return p;
    // The canvas position of the padded target's corner, from which whole pixels are counted.
    const float ox = -panX - float(2 * paddingX + width) / zoom / 2.0f;
    const float oy = float(2 * paddingX + height) / zoom / 2.0f - panY;
    return QMath::Vec3(ox + truncatedHalfUp((p.x - ox) * zoom) / zoom, oy + truncatedHalfUp((p.y - oy) * zoom) / zoom, p.z);
}

QMath::Matrix RenderData::getLayerToPixelMatrix(bool withLayer) const
{
    const float W = float(std::max(1, width)), H = float(std::max(1, height)), s = float(std::max(1, oversampling));
    const float i = float(sampleX), j = float(sampleY), P = float(paddingX), z = zoom;
    QMath::Vec3 pan(panX, panY, 0);
    if (!exactPan && z >= 1.0f)
        pan = QMath::Vec3(std::round(pan.x * z) / z, std::round(pan.y * z) / z, 0);
    const float A = ((i + 0.5f) * W / s - float(width / 2)) / W * P;
    const float U = ((j + 0.5f) * H / s - float(height / 2)) / H * P;
    const float h = (s - 1.0f) * 0.5f;
    // Each pass draws one tile of a picture s times the size. For an even width and no subpixel
    // shift, s * A2 comes to (W + 2P)(s / 2 - i): with W 1024, P 8 and s 2, pass 0 gets 1040 and
    // pass 1 gets 0.
    const float A2 = -2 * A - (i * W / s - 0.5f * W / s - (W / s) * h - P / s) - subpixelX;
    const float U2 = -2 * U - (j * H / s - 0.5f * H / s - (H / s) * h - P / s) - subpixelY;
    QMath::Matrix m;
    m[0] = z * s;
    m[5] = (z / aspect) * s;
    m[12] = z * s * pan.x + s * A2;
    m[13] = z * s * pan.y + s * U2;
    if (withLayer && layer)
        m = m * layer->getTransformf(frame, !noParentTransform);
    return m;
}
