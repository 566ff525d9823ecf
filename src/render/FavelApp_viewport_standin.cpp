// STAND-IN: for the main view's render record (window size, zoom, pan, frame, view
// matrix) and the tiled part of its clipped area; the view shows the whole canvas.
#include "document/Favels.h"

#include <algorithm>

namespace {
constexpr int kViewPixels = 1024;
} // namespace

RenderData FavelApp::getCurrentRenderData()
{
    const QMath::Vec4 area = getCanvasArea();
    const float zoom = float(kViewPixels) / std::max({area.z, area.w, 1.0f});
    // The pan puts the canvas centre in the middle of the view.
    RenderData rd(kViewPixels, kViewPixels, zoom, -(area.x + area.z * 0.5f), -(area.y - area.w * 0.5f));
    rd.frame = float(getCurrentFrame());
    return rd;
}

QMath::Vec4 FavelApp::getClippedViewportArea(RenderData rd)
{
    if (!(rd.zoom > 0.0f))
        return getCanvasArea();
    const float vw = float(rd.width) / rd.zoom, vh = float(rd.height) / rd.zoom;
    const float viewLeft = -rd.panX - vw * 0.5f, viewBottom = -rd.panY - vh * 0.5f;
    const QMath::Vec4 canvas = getCanvasArea();
    const float left = std::max(viewLeft, canvas.x), right = std::min(viewLeft + vw, canvas.x + canvas.z);
    const float top = std::min(viewBottom + vh, canvas.y), bottom = std::max(viewBottom, canvas.y - canvas.w);
    const float padX = float(rd.paddingX) / rd.zoom, padY = float(rd.paddingY) / rd.zoom;
    return QMath::Vec4(left - padX, top + padY, right - left + 2 * padX, top - bottom + 2 * padY);
}
