/*
 * Maps an edited canvas box to pixel boxes in buffers of different sizes and sets the GL scissor
 * from them. Each mapping works in doubles and ends in clamped, which rounds outward and cuts to
 * the buffer; an empty box stays empty throughout.
 */
#include "render/RedrawRegion.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

void CanvasBox::add(const QMath::Vec3& p)
{
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
}

CanvasBox CanvasBox::grown(float by) const
{
    if (empty())
        return *this;
    CanvasBox g = *this;
    g.x0 -= by;
    g.y0 -= by;
    g.x1 += by;
    g.y1 += by;
    return g;
}

PixelBox PixelBox::grown(int by, QMath::IVec2 size) const
{
    // Growing an empty box such as 5, 5, 5, 5 would give it an area and cause drawing where
    // nothing changed.
    if (empty())
        return *this;
    return PixelBox{std::max(0, x0 - by), std::max(0, y0 - by), std::min(size.x, x1 + by), std::min(size.y, y1 + by)};
}

namespace RedrawRegion {

namespace {

PixelBox clamped(double x0, double y0, double x1, double y1, QMath::IVec2 size)
{
    // Clamping before the cast keeps far-off coordinates from overflowing int.
    auto clamp = [](double v, int top) { return int(std::clamp(v, 0.0, double(top))); };
    return PixelBox{clamp(std::floor(x0), size.x), clamp(std::floor(y0), size.y), clamp(std::ceil(x1), size.x),
                    clamp(std::ceil(y1), size.y)};
}

} // namespace

QMath::IVec2 frameSize(const RenderData& render, bool padded)
{
    // The horizontal padding serves both axes.
    const int pad = padded ? 2 * render.paddingX : 0;
    return QMath::IVec2(render.width + pad, render.height + pad);
}

// A canvas point lies (x + pan) * zoom pixels from the frame's centre, as the
// placement of one view's picture in another (superimposeViews) puts it.
PixelBox inFrame(const CanvasBox& box, const RenderData& render, bool padded, int slack)
{
    const QMath::IVec2 size = frameSize(render, padded);
    if (box.empty())
        return PixelBox{};
    // At zoom 2 without pan, in a frame 120 wide, canvas x from -5 to 5 becomes pixels 50 to 70,
    // or 48 to 72 with slack 2.
    const double z = render.zoom, s = slack;
    const double cx = size.x * 0.5, cy = size.y * 0.5;
    return clamped((box.x0 + render.panX) * z + cx - s, (box.y0 + render.panY) * z + cy - s,
                   (box.x1 + render.panX) * z + cx + s, (box.y1 + render.panY) * z + cy + s, size);
}

PixelBox scaled(const PixelBox& box, QMath::IVec2 frame, QMath::IVec2 buffer)
{
    if (box.empty() || frame.x <= 0 || frame.y <= 0)
        return PixelBox{};
    // From a frame 100 wide to a buffer 50 wide, 10 to 20 becomes 4 to 11.
    const double sx = double(buffer.x) / frame.x, sy = double(buffer.y) / frame.y;
    return clamped(box.x0 * sx - 1, box.y0 * sy - 1, box.x1 * sx + 1, box.y1 * sy + 1, buffer);
}

PixelBox inTile(const PixelBox& box, QMath::IVec2 frame, int k, int tx, int ty)
{
    if (box.empty() || k < 1)
        return PixelBox{};
    // With k 2 and a frame 100 wide, tile 1 starts at 50, so 60 to 70 becomes 18 to 42.
    const double ox = double(tx) * frame.x / k, oy = double(ty) * frame.y / k;
    return clamped((box.x0 - ox) * k - k, (box.y0 - oy) * k - k, (box.x1 - ox) * k + k, (box.y1 - oy) * k + k,
                   frame);
}

void scissor(const PixelBox& box)
{
    glEnable(GL_SCISSOR_TEST);
    // GL rejects a negative scissor size, so an inverted box becomes an empty one.
    glScissor(box.x0, box.y0, std::max(0, box.x1 - box.x0), std::max(0, box.y1 - box.y0));
}

void noScissor() { glDisable(GL_SCISSOR_TEST); }

} // namespace RedrawRegion
