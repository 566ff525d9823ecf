#pragma once
// The redraw after an edit limited to what changed. The edited cells' box on the
// canvas is mapped into the pixels of each frame the render draws (the padded
// scene buffers, an oversampling tile, the glow's buffers, the final picture, the
// view), and a scissor keeps every pass inside its box. The scene is drawn again
// only where the cells change its picture, over the view's picture kept from the
// last frame; the glow reads that picture over its reach around the pixels it
// changes. Outside its box a buffer keeps stale pixels; no pass inside it reads
// them, because each box holds the next pass's grown by that pass's reach, and
// only the inner box is copied into the kept picture. Pure maps, and the one GL
// call that sets the scissor.
#include "document/RenderData.h"
#include "foundation/QMath.h"

// A box on the canvas, in canvas units; empty until a point is added.
struct CanvasBox {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;

    bool empty() const { return !(x0 <= x1 && y0 <= y1); }
    void add(const QMath::Vec3& p);
    CanvasBox grown(float by) const;
};

// What a limited redraw of the view draws again: the scene over scene, the box
// where the edited cells change its picture, and the glow and the final passes over
// glow, the box where the glow changes (the glow's passes read around it as far as
// they reach). A limit without a scene box draws the whole picture.
struct RedrawLimit {
    CanvasBox scene;
    CanvasBox glow;
};

// Pixels of a buffer, bottom up: x0, y0 inside, x1, y1 past the last.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool operator==(const PixelBox& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * int64_t(y1 - y0); }
    // Grown outward by pixels and clamped to a buffer of size.
    PixelBox grown(int by, QMath::IVec2 size) const;
};

namespace RedrawRegion {

// The size of render's frame: with the padding on each side (the scene's
// buffers) or without (the final picture, the view).
QMath::IVec2 frameSize(const RenderData& render, bool padded);
// The box's pixels in that frame, grown outward by slack pixels and clamped to it.
PixelBox inFrame(const CanvasBox& box, const RenderData& render, bool padded, int slack);
// A frame's box in a buffer of another size that holds the same frame (the glow
// buffer at its sampling), grown outward by a pixel.
PixelBox scaled(const PixelBox& box, QMath::IVec2 frame, QMath::IVec2 buffer);
// A frame's box in oversampling tile (tx, ty) of k: each tile draws a k-th of the
// frame across and up into a buffer of the frame's size; grown by k pixels.
PixelBox inTile(const PixelBox& box, QMath::IVec2 frame, int k, int tx, int ty);
// Scissors the bound framebuffer to box and switches the test on.
void scissor(const PixelBox& box);
void noScissor();

} // namespace RedrawRegion
