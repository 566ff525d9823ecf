#pragma once
// Drawing one layer's cel into a render-path buffer: pixel scale, oversampling
// tiles and onion skins, the glow source on the second attachment, and the two
// placement operations that carry a buffer rendered for one view into another.
// It keeps the cell colour texture's last cel, size and upload buffer.
#include "document/RenderData.h"
#include "foundation/QMath.h"
#include "render/RedrawRegion.h"

#include <cstdint>
#include <vector>

class Cel;
class Document;
class FavelGrid;
class Layer;
class RenderHost;
class ShaderCatalogue;
class TykFBO;
struct GLResources;

class CelDrawing {
public:
    CelDrawing(GLResources& gl, ShaderCatalogue& shaders, const Document& document, RenderHost& host);

    // The layer's cel at the render's frame into target, replacing it or, onTop,
    // blended over it at the layer's opacity; true when a display mode drew anything.
    bool drawCel(RenderData render, TykFBO* target, bool onTop);
    // Draws the bound texture, rendered for source (one of its oversampling tiles),
    // where that region lies in the destination view.
    void superimposeViews(const RenderData& destination, const RenderData& source, float colourScale, float alpha);
    // Attachment of fbo into tile (tileX, tileY) of a tiles-by-tiles grid over a
    // width-by-height viewport; only the Combined framebuffer is mirrored.
    void drawFBOToViewport(TykFBO* fbo, int width, int height, int tiles, int tileX, int tileY, int inset,
                           int attachment, QMath::Vec4 colour, QMath::IVec2 origin);
    // The cel's cell colours, one texel per cell.
    void updateFavelTexture(const RenderData& render);
    // The next upload sends the whole grid (the texture was made again).
    void forgetCellTexture() { mCellTextureGrid = nullptr; }
    // Cels drawn from now on write only inside box, pixels of the padded frame (null:
    // everywhere); the scissor is the caller's to set for the target.
    void limitTo(const PixelBox* box) { mLimit = box; }

    // Cels drawn by the display modes, onion frames and tiles each counted.
    int celsDrawn = 0;

private:
    void drawGlowSource(const RenderData& render, const RenderData& source);
    // The cel of the layer at frame f, wrapped into the animation when it loops.
    Cel* onionCel(const Layer& layer, float& f) const;

    GLResources& mGL;
    ShaderCatalogue& mShaders;
    const Document& mDocument;
    RenderHost& mHost;
    // The cel whose cells the cell colour texture holds, and its size.
    const FavelGrid* mCellTextureGrid = nullptr;
    QMath::IVec2 mCellTextureSize{0, 0};
    std::vector<uint32_t> mCellTexels;
    const PixelBox* mLimit = nullptr;
};
