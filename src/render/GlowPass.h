#pragma once
// Glow: each layer's glow source added onto the buffer below it, the finished
// source pre-blurred and run through the scatter and blur chain into the Glow
// framebuffer, and the adaptive sampling step with the times it follows.
#include "document/RenderData.h"
#include "render/GlowSampling.h"
#include "render/RedrawRegion.h"

class CelDrawing;
class Compositing;
class Document;
class RenderHost;
class ShaderCatalogue;
class TykFBO;
struct GLResources;

class GlowPass {
public:
    GlowPass(GLResources& gl, ShaderCatalogue& shaders, const Document& document, RenderHost& host, CelDrawing& cels,
             Compositing& compositing);

    // A layer's glow source onto attachment drawBuffer of destination.
    void compositeGlow(RenderData render, TykFBO* input, TykFBO* destination, int inputAttachment, int drawBuffer);
    // The glow image of a render into the Glow framebuffer; sourceBlack when the
    // scene's glow source is known to hold no light. With a limit (pixels of the
    // scene's padded frame, of frame's size), only the glow inside it is drawn: the
    // box must hold the pixels wanted grown by the glow's reach (glowReach).
    void drawGlow(RenderData render, bool sourceBlack, const PixelBox* limit = nullptr,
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
    void preBlurGlow(const RenderData& render, TykFBO& glow, TykFBO& aa);
    void runGlowPasses(const RenderData& render, TykFBO& glow);

    GLResources& mGL;
    ShaderCatalogue& mShaders;
    const Document& mDocument;
    RenderHost& mHost;
    CelDrawing& mCels;
    Compositing& mCompositing;
    GlowSampling mSampling;
};
