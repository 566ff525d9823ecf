#pragma once
// Glow: each layer's glow source added onto the buffer below it, the finished
// source pre-blurred and run through the scatter and blur chain into the Glow
// framebuffer, and the adaptive sampling step with the times it follows.
#include "document/RenderData.h"
#include "render/GlowSampling.h"
#include "render/RedrawRegion.h"

#include <vector>

class CelDrawing;
class Compositing;
class Document;
class RenderHost;
class ShaderCatalogue;
class TykFBO;
class TykShader;
struct GLResources;

class GlowPass {
public:
    GlowPass(GLResources& gl, ShaderCatalogue& shaders, const Document& document, RenderHost& host, CelDrawing& cels,
             Compositing& compositing);

    // A layer's glow source onto attachment drawBuffer of destination.
    void compositeGlow(RenderData render, TykFBO* input, TykFBO* destination, int inputAttachment, int drawBuffer);
    // The glow image of a render into the Glow framebuffer, from the glow source on
    // the second attachment of the scene's picture (in framebuffer slot picture);
    // sourceBlack when that is known to hold no light. With a limit (pixels of the
    // scene's padded frame, of frame's size), the glow is drawn right only inside
    // it, over a picture that is whole: each pass draws only the pixels that the
    // passes after it read. A render without the glow's pass clears the buffer.
    void drawGlow(RenderData render, int picture, bool sourceBlack, const PixelBox* limit = nullptr,
                  QMath::IVec2 frame = QMath::IVec2(0, 0));
    // How far the glow of a render carries light from a cell, in the render's
    // pixels: the scatter's disc, the ring of the pre-blur, the blur passes and the
    // filtered reads between them, each in glow pixels of the sampling.
    static int glowReach(const RenderData& render, float glowRadius, bool glowOff, int sampling);
    int getGlowSampling(const RenderData& render) const;
    // Follows the smoothed times; true when the sampling became sparser, which
    // makes the cached layers stale.
    bool updateGlowSampling();
    const GlowSampling& times() const { return mSampling; }

private:
    // The scatter passes, then the blur passes.
    struct Chain {
        TykShader* scatter = nullptr;
        TykShader* blur = nullptr;
        int scatterPasses = 0;
        int passes = 0;
    };
    Chain chain() const;
    // Glow pixels pass k of the chain reads around the pixel it writes.
    int passReach(const RenderData& render, const Chain& chain, int k) const;
    // The box each pass of the chain draws, given out, the last one's: each the next
    // one's grown by what that reads; the pre-blur's (and the clears') after them.
    std::vector<PixelBox> passBoxes(const RenderData& render, const Chain& chain, PixelBox out,
                                    QMath::IVec2 buffer) const;
    void preBlurGlow(const RenderData& render, TykFBO& glow, TykFBO& picture);
    // boxes: passBoxes, or none to draw every pixel.
    void runGlowPasses(const RenderData& render, TykFBO& glow, const Chain& chain,
                       const std::vector<PixelBox>& boxes);

    GLResources& mGL;
    ShaderCatalogue& mShaders;
    const Document& mDocument;
    RenderHost& mHost;
    CelDrawing& mCels;
    Compositing& mCompositing;
    GlowSampling mSampling;
};
