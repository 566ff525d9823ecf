// Glow: each layer's glow source added onto the buffer below it, the finished
// source pre-blurred and run through the scatter and blur chain into the Glow
// framebuffer, and the adaptive sampling step.
#include "render/GlowPass.h"

#include "document/Document.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "render/CelDrawing.h"
#include "render/Compositing.h"
#include "render/FramebufferOps.h"
#include "render/GLDiagnostics.h"
#include "render/GLResources.h"
#include "render/RenderFlags.h"
#include "render/RenderHost.h"
#include "render/ShaderCatalogue.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "render/UtilFBO.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Glow pixels a blur pass reads around the pixel it writes: its two taps and the
// filtered read; and the final pass's filtered read of the glow.
constexpr int kBlurReach = 3;
constexpr int kFinalRead = 1;

// Black light at full alpha, as the glow passes leave it from a black source.
void darkenGlow(TykFBO& glow)
{
    glow.enable();
    glow.capture();
    Util::clearBuffer(QMath::Vec4(0, 0, 0, 1), false);
    glow.disable();
    glDrawBuffer(GL_BACK);
}

} // namespace

GlowPass::GlowPass(GLResources& gl, ShaderCatalogue& shaders, const Document& document, RenderHost& host,
                   CelDrawing& cels, Compositing& compositing)
    : mGL(gl), mShaders(shaders), mDocument(document), mHost(host), mCels(cels), mCompositing(compositing)
{
}

int GlowPass::getGlowSampling(const RenderData& render) const
{
    return mSampling.step(render, gStickTurbo, mDocument.docData().glowRadius);
}

bool GlowPass::updateGlowSampling()
{
    const GlowSampling::Change change = mSampling.update(mHost.turboActive());
    if (change == GlowSampling::Change::None)
        return false;
    // The log shows the time and share before the change.
    const float G = change == GlowSampling::Change::Sparser ? mSampling.glowSeconds * 2.0f
                                                            : mSampling.glowSeconds * 0.5f;
    const float share = G / std::max(1e-9f, G + mSampling.renderSeconds) * 100.0f;
    if (change == GlowSampling::Change::Sparser) {
        Loggin::instance()(LOG_INFO, "Decreasing glow sampling to %i (avg draw:  %.4f ms), %.2f%%\n",
                           mSampling.level, double(G * 1000.0f), double(share));
        return true;
    }
    Loggin::instance()(LOG_INFO, "Increasing glow sampling to %i (avg draw:  %.4f ms, %.2f%%)\n", mSampling.level,
                       double(G * 1000.0f), double(share));
    return false;
}

void GlowPass::compositeGlow(RenderData render, TykFBO* input, TykFBO* destination, int inputAttachment,
                             int drawBuffer)
{
    ScopedBlock block("compositeGlow");
    if (!input || !destination || input == destination || drawBuffer >= destination->mNumTextures ||
        inputAttachment >= input->mNumTextures) {
        Util::debuggerBreak("Invalid buffer for glow composite");
        return;
    }
    const DocData& doc = mDocument.docData();
    const Layer* layer = render.layer;
    if (layer && layer->mType == Layer::LayerMask)
        return;
    const float amount = doc.glowOff ? 0.0f : layer ? layer->dynamicDataf(render.frame).glow : 1.0f;
    const bool additive = layer && layer->mStatic.passGlow;
    TykShader* evil = mShaders.getDrawShader("Evil");
    if (!evil)
        return;
    destination->enable();
    destination->capture();
    evil->enable();
    evil->setFloatParameter("evilness", doc.glowInvert && inputAttachment == 0 ? 1.0f : 0.0f);
    evil->setFloatParameter("glowAmount", amount);
    evil->setIntParameter("inputTex", 0);
    evil->setIntParameter("divideAlpha", 0);
    glEnable(GL_BLEND);
    glDrawBuffer(GLenum(GL_COLOR_ATTACHMENT0_EXT + drawBuffer));
    // A plain layer's picture is straight colour; a group's glow source is light already.
    glBlendFunc(layer && layer->mType == Layer::LayerPlain ? GL_SRC_ALPHA : GL_ONE,
                additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    mCels.drawFBOToViewport(input, destination->mWidth, destination->mHeight, 1, 0, 0, 0, inputAttachment,
                      QMath::Vec4(1, 1, 1, 1), QMath::IVec2(0, 0));
    destination->disable();
    TykShader::disable();
    glDrawBuffer(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CHECK_GL_ERRORS("compositeGlow");
}

// n shifted copies of the glow source add up to a small ring blur.
void GlowPass::preBlurGlow(const RenderData& render, TykFBO& glow, TykFBO& picture)
{
    glow.enable();
    glow.capture();
    glEnable(picture.mTarget);
    glBindTexture(picture.mTarget, picture.getTexID(1));
    glTexParameteri(picture.mTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const int n = render.fullRender ? 16 : 8;
    const float r = 5.0f / float(std::max(1, glow.mHeight));
    const bool rectangle = picture.mTarget != GL_TEXTURE_2D;
    const float u = rectangle ? float(picture.mTexWidth) : float(picture.mWidth) / float(std::max(1, picture.mTexWidth));
    const float v = rectangle ? float(picture.mTexHeight) : float(picture.mHeight) / float(std::max(1, picture.mTexHeight));
    glBegin(GL_QUADS);
    for (int i = 0; i < n; ++i) {
        const float a = float(i) * 6.28f / float(n) + 0.79f;
        const float dx = std::sin(a) * r / u * v, dy = std::cos(a) * r;
        glColor4f(1, 1, 1, 1.0f / float(n));
        glTexCoord2f(0, 0);
        glVertex2f(dx - 1, dy - 1);
        glTexCoord2f(u, 0);
        glVertex2f(dx + 1, dy - 1);
        glTexCoord2f(u, v);
        glVertex2f(dx + 1, dy + 1);
        glTexCoord2f(0, v);
        glVertex2f(dx - 1, dy + 1);
    }
    glEnd();
    glDisable(picture.mTarget);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glow.disable();
}

int GlowPass::glowReach(const RenderData& render, float glowRadius, bool glowOff, int sampling)
{
    if (glowOff)
        return 0;
    // Glow pixels past the scatter's disc: the pre-blur's ring 3, the scatter's
    // filtered taps 1, two blur passes of 3 each, the final pass's filtered read 1,
    // and one to spare.
    constexpr int kGlowPixels = 12;
    const double disc = double(glowRadius) * double(render.zoom);
    if (!(disc >= 0.0) || disc > 1e6)
        return 1 << 20;
    return int(std::ceil(disc)) + kGlowPixels * std::max(1, sampling);
}

void GlowPass::drawGlow(RenderData render, int picture, bool sourceBlack, const PixelBox* limit,
                        QMath::IVec2 frame)
{
    ScopedBlock block("drawGlow");
    const uint64_t start = quickprof::clockMicroseconds();
    if (render.zoom < 0.001f) {
        std::printf("****Skip drawGlow because zoom is too low\n");
        return;
    }
    if (render.drawFlags & 0x2) {
        if (render.frame == -1.0f)
            render.frame = 0.0f;
        if (mDocument.docData().glowOff) {
            // A glow buffer made before the glow went off is darkened; none is made for it.
            if (TykFBO* glow = mGL.targets[GLResources::kGlow].get())
                darkenGlow(*glow);
            return;
        }
        const QMath::IVec2 size(render.width + 2 * render.paddingX, render.height + 2 * render.paddingX);
        TykFBO& glow = mGL.made(GLResources::kGlow, size, mHost.glContext());
        // Every glow pass draws into a buffer of the glow's size.
        const QMath::IVec2 buffer(glow.mWidth, glow.mHeight);
        const Chain passes = chain();
        const std::vector<PixelBox> boxes =
            limit ? passBoxes(render, passes, RedrawRegion::scaled(*limit, frame, buffer).grown(kFinalRead, buffer),
                              buffer)
                  : std::vector<PixelBox>();
        if (limit)
            RedrawRegion::scissor(boxes.back());
        if (sourceBlack) {
            darkenGlow(glow);
        } else {
            preBlurGlow(render, glow, mGL.made(picture, size, mHost.glContext()));
            runGlowPasses(render, glow, passes, boxes);
        }
        RedrawRegion::noScissor();
    } else if (TykFBO* glow = mGL.targets[GLResources::kGlow].get()) {
        if (limit)
            RedrawRegion::scissor(RedrawRegion::scaled(*limit, frame, QMath::IVec2(glow->mWidth, glow->mHeight)));
        Util::clearFramebuffer(glow, false, mDocument.docData());
        RedrawRegion::noScissor();
    }
    if (!render.fullRender && !render.analysisRender)
        mSampling.addGlowTime(float(quickprof::clockMicroseconds() - start) / 1e6f);
}

GlowPass::Chain GlowPass::chain() const
{
    Chain c;
    c.scatter = mShaders.getGlowShader(mDocument.docData().hasCustomGlow ? "Texture" : "Default");
    c.blur = mShaders.mGlowBlurShader;
    c.scatterPasses = c.scatter ? c.scatter->getNumPasses() : 0;
    c.passes = c.scatterPasses + (c.blur ? c.blur->getNumPasses() : 0);
    return c;
}

// A scatter pass reads its disc (Range canvas units, at least a glow pixel, as the
// shader takes it) and a pixel more for the filtered taps.
int GlowPass::passReach(const RenderData& render, const Chain& chain, int k) const
{
    if (k >= chain.scatterPasses)
        return kBlurReach;
    const double radius = std::max(double(mDocument.docData().glowRadius) * double(render.zoom) /
                                       double(std::max(1, getGlowSampling(render))),
                                   1.0);
    return radius <= 1e6 ? int(std::ceil(radius)) + 1 : 1 << 20;
}

std::vector<PixelBox> GlowPass::passBoxes(const RenderData& render, const Chain& chain, PixelBox out,
                                          QMath::IVec2 buffer) const
{
    std::vector<PixelBox> boxes(size_t(chain.passes) + 1);
    for (int k = chain.passes - 1; k >= 0; --k) {
        boxes[size_t(k)] = out;
        out = out.grown(passReach(render, chain, k), buffer);
    }
    boxes.back() = out;
    return boxes;
}

// The scatter passes and then the blur passes, ping-ponging with the glow's swap
// buffer; the image ends in the Glow framebuffer.
void GlowPass::runGlowPasses(const RenderData& render, TykFBO& glow, const Chain& chain,
                             const std::vector<PixelBox>& boxes)
{
    ScopedBlock block("runGlowPasses");
    glActiveTexture(GL_TEXTURE3);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mGL.glowTexture);
    glActiveTexture(GL_TEXTURE0);
    const QMath::IVec2 size(glow.mWidth, glow.mHeight);
    TykFBO& swap = mGL.made(GLResources::kGlowSwap, size, mHost.glContext());
    TykFBO& scratch = mGL.made(GLResources::kGlowScratch, size, mHost.glContext());
    // Not cleared: each pass writes every pixel of its box, and the box holds what
    // the next pass reads.
    swap.setSize(glow.mWidth, glow.mHeight);

    const DocData& doc = mDocument.docData();
    TykShader* scatter = chain.scatter;
    TykShader* blur = chain.blur;
    for (TykShader* shader : {blur, scatter}) {
        if (!shader)
            continue;
        shader->enable();
        shader->setIntParameter("glowSampling", getGlowSampling(render));
        shader->setIntParameter("glowTex", 3);
        shader->setFloatParameter("glowMultiplier", doc.glowAmount);
        shader->setFloatParameter("Range", doc.glowRadius);
        shader->setFloatParameter("slider1", 0.0f);
        shader->setFloatParameter("slider2", 1.0f);
        shader->setFloatParameter("dial1", 0.0f);
        shader->setFloat2Parameter("_BufferSize", float(glow.mWidth), float(glow.mHeight));
        TykShader::disable();
    }
    TykFBO* input = &glow;
    TykFBO* output = &swap;
    const ShaderProperties defaults;
    for (int k = 0; k < chain.passes; ++k) {
        if (!boxes.empty())
            RedrawRegion::scissor(boxes[size_t(k)]);
        mCompositing.processLayer(render, mDocument.getLayer(-1), defaults, k < chain.scatterPasses ? scatter : blur,
                                  output, input, 0, k, 0, QMath::Vec4(0, 0, 0, 0), 1.0f, &scratch);
        std::swap(input, output);
    }
    glActiveTexture(GL_TEXTURE3);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    if (chain.passes % 2 == 1)
        Util::copyFramebuffer(&swap, &glow, 0, 0);
}
