// The render steps that combine buffers: a layer blended over the buffer below
// through its blend-mode shader, the layer's post effects ping-ponging between the
// target and a swap buffer, and a buffer clipped or masked by another. Every one
// runs one shader over a full-buffer quad.
#include "render/Compositing.h"

#include "color/Palette.h"
#include "document/Document.h"
#include "document/Layer.h"
#include "document/Locator.h"
#include "document/PreviewIcon.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilWidgets.h"
#include "geometry/FavelDrawer.h"
#include "render/BlankBuffers.h"
#include "render/CelDrawing.h"
#include "render/FramebufferOps.h"
#include "render/GLDiagnostics.h"
#include "render/GLResources.h"
#include "render/RenderDump.h"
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

constexpr int kPaletteUniforms = 32;
constexpr int kTextureUnits = 4;

bool distinct(const TykFBO* a, const TykFBO* b, const TykFBO* c)
{
    return a && b && c && a != b && b != c && a != c;
}

QMath::Vec3 extentOf(const TykFBO& fbo)
{
    if (fbo.mTarget != GL_TEXTURE_2D)
        return QMath::Vec3(float(fbo.mTexWidth), float(fbo.mTexHeight), 0.0f);
    return QMath::Vec3(float(fbo.mWidth) / float(std::max(1, fbo.mTexWidth)),
                       float(fbo.mHeight) / float(std::max(1, fbo.mTexHeight)), 0.0f);
}

// The pass count an effect asks for at the frame: its "Render_Passes" uniform, 1 without one.
float passCount(const ShaderProperties& effect, float frame)
{
    const GUIUniform* passes = effect.getProperty("Render_Passes");
    if (!passes)
        return 1.0f;
    if (passes->type == GUIUniform::Const_Int)
        return passes->defaultValue.x;
    return passes->getValue(frame, &effect).x;
}

// One effect pass's result, for the render-step dump.
void dumpEffectPass(TykFBO& destination, const Layer& layer, const std::string& shader, int passes, int k)
{
    char name[512], label[1024];
    std::snprintf(name, sizeof name, "%s--PFX Pass %i", layer.sanitizedName().c_str(), passes);
    std::snprintf(label, sizeof label, "%s (%s--%i)", name, shader.c_str(), k + 1);
    RenderDump::saveImage(&destination, std::string("intermediate/") + name + ".png", label);
}

} // namespace

Compositing::Compositing(GLResources& gl, ShaderCatalogue& shaders, const Document& document, RenderHost& host,
                         CelDrawing& cels)
    : mGL(gl), mShaders(shaders), mDocument(document), mHost(host), mCels(cels)
{
}

bool Compositing::tiledDocument() const
{
    for (int n = 0; n < mDocument.getLayerCount(); ++n) {
        const Layer* layer = mDocument.getLayer(n);
        if (layer && (layer->mType == Layer::LayerPlain || layer->mType == Layer::LayerMask) && layer->mStatic.tilingMode != 0)
            return true;
    }
    return false;
}

void Compositing::compositeBuffers(RenderData render, TykFBO* layerBuffer, TykFBO* lowerBuffer, TykFBO* destination)
{
    ScopedBlock block("RenderStep:  Composite Buffers");
    if (!distinct(layerBuffer, lowerBuffer, destination)) {
        Util::debuggerBreak("Composite buffers needs three unique FBOs...");
        return;
    }
    if (layerBuffer->mWidth != lowerBuffer->mWidth || layerBuffer->mHeight != lowerBuffer->mHeight)
        Util::debuggerBreak("Compositing two FBOs with different sizes!");
    destination->setSize(layerBuffer->mWidth, layerBuffer->mHeight);
    Layer* layer = render.layer;
    ShaderProperties properties;
    TykShader* shader = mShaders.getBlendShader(compositeBlend(layer, properties));
    Util::clearFramebuffer(destination, false, mDocument.docData());
    if (!shader)
        return;
    processLayer(render, layer, properties, shader, destination, layerBuffer, lowerBuffer->getTexID(0), 0, 0,
                 QMath::Vec4(0, 0, 0, 0), 1.0f);
}

void Compositing::setPassUniforms(TykShader& shader, const RenderData& render, Layer* layer,
                               const ShaderProperties& properties, const TykFBO& input, int pass, float strength)
{
    const float frame = render.frame;
    shader.setIntParameter("_LowerLayer", 0);
    shader.setIntParameter("_Layer", 1);
    shader.setIntParameter("_UpperLayer", 1);
    shader.setIntParameter("_TempBuffer", 2);
    const QMath::Vec3 canvas = mHost.canvasSize();
    shader.setFloat2Parameter("_CanvasSize", canvas.x, canvas.y);
    const QMath::Vec3 origin = mHost.currentDrawer().getCanvasTopLeft();
    shader.setFloat2Parameter("_CanvasOrigin", origin.x, origin.y);
    shader.setFloat2Parameter("_BufferSize", float(input.mWidth), float(input.mHeight));
    shader.setIntParameter("_Tiled", tiledDocument() ? 1 : 0);
    shader.setIntParameter("_EffectivePadding", render.paddingX);
    const QMath::Matrix xform = layer ? layer->getTransformf(frame, true) : QMath::Matrix();
    const QMath::Matrix inverse = xform.inverse();
    shader.setMatrixParameter("_Xform", xform);
    shader.setMatrixParameter("_Inverse", inverse);
    const DocData& doc = mDocument.docData();
    const float d = 0.01f * doc.fps;
    const float last = float(doc.loopPlayback ? mDocument.getNumAnimationFrames() : mDocument.getNumAnimationFrames() - 1);
    const float earlier = std::min(last - 2 * d, std::max(0.0f, frame - d));
    const float later = std::min(last, std::max(2 * d, earlier + 2 * d));
    const QMath::Matrix identity;
    shader.setMatrixParameter("_Prexform", (layer ? layer->getTransformf(earlier, true) : identity) * inverse);
    shader.setMatrixParameter("_Postxform", (layer ? layer->getTransformf(later, true) : identity) * inverse);
    shader.applyUniforms(properties, frame);
    shader.setFloatParameter("notTurboDraw", render.turbo ? 0.0f : 1.0f);
    shader.setFloatParameter("notPreviewDraw", render.fullRender ? 1.0f : 0.0f);
    shader.setFloatParameter("_PreviewDraw", render.fullRender ? 0.0f : 1.0f);
    const float opacity = !layer || layer->mStatic.halftone ? 1.0f : layer->dynamicDataf(frame).opacity;
    shader.setFloatParameter("_LayerOpacity", opacity);
    shader.setFloatParameter("_Zoom", render.zoom);
    shader.setIntParameter("_Oversampling", 1);
    shader.setFloatParameter("_Time", frame / (doc.fps > 0.0f ? doc.fps : 8.0f));
    shader.setIntParameter("_LayerNum", layer ? layer->mNumber : 0);
    shader.setFloatParameter("_Frame", frame);
    shader.setIntParameter("_NumFrames", mDocument.getNumAnimationFrames());
    shader.setIntParameter("_RenderPass", pass);
    const float supersampling = float(std::max(1, render.supersampling));
    shader.setFloatParameter("_ConstantPixelSize", std::max(1.0f, render.pixelSnapScale / supersampling));
    const int scaling = render.pixelSnapScale >= 1.0f
                            ? int(std::max(1.0f, supersampling * render.zoom / render.pixelSnapScale))
                            : 1;
    shader.setIntParameter("_PixelScaling", scaling);
    const QMath::Vec3 mouse = mHost.rawMousePos();
    shader.setFloat2Parameter("_MousePos", mouse.x, mouse.y);
    const bool edited = layer && layer->mNumber == mDocument.getCurrentLayer() && !mOverlayShaderName.empty() &&
                        shader.mShortName == mOverlayShaderName;
    shader.setIntParameter("_DrawOverlay", edited ? 1 : 0);
    const bool adjustment = layer && layer->mType == Layer::LayerAdjustment;
    shader.setFloatParameter("_EffectStrength", adjustment ? strength * opacity : strength);
    const int textures = std::min({kTextureUnits, mHost.textureSlots(), int(mGL.favtures.size())});
    for (int i = 0; i < textures; ++i) {
        glActiveTexture(GLenum(GL_TEXTURE4 + i));
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, mGL.favtures[size_t(i)]);
        shader.setIntParameter(Util::swf("_Texture%i", i), 4 + i);
    }
    const auto& palette = mHost.palette().entries();
    const int colours = std::min(kPaletteUniforms, int(palette.size()));
    for (int i = 0; i < colours; ++i) {
        const QMath::Vec4& c = palette[size_t(i)]->color;
        shader.setFloat3Parameter(Util::swf("_Palette[%i]", i), c.x, c.y, c.z);
    }
    shader.setIntParameter("_PaletteColors", colours);
    glActiveTexture(GL_TEXTURE0);
}

void Compositing::processLayer(RenderData render, Layer* layer, const ShaderProperties& properties, TykShader* shader,
                            TykFBO* destination, TykFBO* input, int lowerTexture, int pass, int attachment,
                            QMath::Vec4 region, float strength, TykFBO* scratch)
{
    if (attachment != 0 && attachment != 1) {
        Util::debuggerBreak("Invalid buffer in processLayer");
        return;
    }
    if (!shader || !destination || !input)
        return;
    if (destination == input) {
        Util::debuggerBreak("processLayer was given the same buffer to read and write");
        return;
    }
    TykFBO& pfx = scratch ? *scratch
                          : mGL.made(GLResources::kPfxCache, QMath::IVec2(destination->mWidth, destination->mHeight),
                                     mHost.glContext());
    const bool temporary = destination != &pfx && input != &pfx;
    // The scratch (the caller's own, the glow's, or the effect cache, which every
    // pass leaves unknown) is read only through _TempBuffer: for a shader that never
    // samples it, the clear shows nowhere, and it would cost a pass of its own.
    const bool scratchRead = shader->hasUniform("_TempBuffer");
    if (temporary) {
        pfx.setSize(destination->mWidth, destination->mHeight);
        if (pass == 0 && scratchRead)
            Util::clearFramebuffer(&pfx, false, mDocument.docData());
    }
    destination->enable();
    if (temporary) {
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, destination->mTarget,
                                  destination->getTexID(attachment), 0);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT1_EXT, pfx.mTarget,
                                  pfx.getTexID(pass % 2), 0);
        const GLenum buffers[] = {GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT};
        glDrawBuffers(2, buffers);
    } else {
        destination->capture();
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, destination->mTarget,
                                  destination->getTexID(attachment), 0);
        glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(input->mTarget);
    glBindTexture(input->mTarget, GLuint(lowerTexture));
    glTexParameteri(input->mTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(input->mTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    shader->enable();
    setPassUniforms(*shader, render, layer, properties, *input, pass, strength);

    glBlendFunc(GL_ONE, GL_ZERO);
    glActiveTexture(GL_TEXTURE1);
    glEnable(input->mTarget);
    glBindTexture(input->mTarget, input->getTexID(attachment));
    if (shader->mRequestMipmaps) {
        glGenerateMipmapEXT(input->mTarget);
        glTexParameteri(input->mTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(input->mTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glTexParameteri(input->mTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (temporary) {
        glActiveTexture(GL_TEXTURE2);
        glEnable(pfx.mTarget);
        glBindTexture(pfx.mTarget, pfx.getTexID(1 - pass % 2));
        glTexParameteri(pfx.mTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(pfx.mTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }

    const float fullWidth = float(destination->mWidth), fullHeight = float(destination->mHeight);
    const bool coversAll = region.x < 0 && region.x + region.z > fullWidth && region.y - region.w < 0 &&
                           region.y > fullHeight;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (shader->mFullscreen || coversAll || (region.x == 0 && region.y == 0 && region.z == 0 && region.w == 0)) {
        glOrtho(0, 1, 0, 1, -1, 1);
    } else {
        glViewport(GLint(region.x), GLint(region.y - region.w), GLsizei(region.z), GLsizei(region.w));
        glOrtho(region.x / fullWidth, (region.x + region.z) / fullWidth, (region.y - region.w) / fullHeight,
                region.y / fullHeight, -1, 1);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const QMath::Vec3 extent = extentOf(*destination);
    const float W = fullWidth / render.zoom, H = fullHeight / render.zoom;
    const float left = -render.panX - W / 2, right = -render.panX + W / 2;
    const float bottom = render.panY + H / 2, top = render.panY - H / 2;
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glMultiTexCoord2f(GL_TEXTURE0, 0, 0);
    glMultiTexCoord2f(GL_TEXTURE1, left, bottom);
    glVertex2f(0, 0);
    glMultiTexCoord2f(GL_TEXTURE0, extent.x, 0);
    glMultiTexCoord2f(GL_TEXTURE1, right, bottom);
    glVertex2f(1, 0);
    glMultiTexCoord2f(GL_TEXTURE0, extent.x, extent.y);
    glMultiTexCoord2f(GL_TEXTURE1, right, top);
    glVertex2f(1, 1);
    glMultiTexCoord2f(GL_TEXTURE0, 0, extent.y);
    glMultiTexCoord2f(GL_TEXTURE1, left, top);
    glVertex2f(0, 1);
    glEnd();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (GLenum unit : {GL_TEXTURE2, GL_TEXTURE1, GL_TEXTURE0}) {
        glActiveTexture(unit);
        glDisable(input->mTarget);
    }
    TykShader::disable();
    glViewport(0, 0, destination->mWidth, destination->mHeight);
    destination->disable();
    destination->enable();
    destination->capture();
    destination->disable();
    for (int i = 0; i < kTextureUnits; ++i) {
        glActiveTexture(GLenum(GL_TEXTURE4 + i));
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    glDrawBuffer(GL_BACK);
    CHECK_GL_ERRORS("processLayer");
}

void Compositing::postProcessBuffer(RenderData render, TykFBO* target, TykFBO* swap, bool dump)
{
    if (!target || !swap)
        return;
    const uint64_t start = quickprof::clockMicroseconds();
    Layer* layer = render.layer;
    const bool glow = layer && (layer->mType == Layer::LayerGroup || layer->mType == Layer::LayerRoot) && !mDocument.docData().glowOff;
    ScopedBlock block("RenderStep:  Post-Process");
    if (target == swap) {
        std::printf("Bad swap FBO.  Same as target!\n");
        Util::debuggerBreak("Bad swap FBO.  Same as target!");
        return;
    }
    if (!layer)
        return;
    QMath::Vec4 region = layer->getRasterArea(render, false);
    const float fullWidth = float(target->mWidth), fullHeight = float(target->mHeight);
    const bool fullscreen = layer->hasFullscreenPFX();
    int passes = 0;
    TykFBO* result = target;
    for (const std::shared_ptr<ShaderProperties>& effect : layer->mPostEffects) {
        TykShader* shader = mShaders.getPostShader(effect->name);
        if (!render.rowLocator.empty() && render.rowLocator == effect->locator(int(render.frame)).toString())
            break;
        if (!shader || shader->mBroken)
            continue;
        if (fullscreen || (layer->mNumber == mDocument.getCurrentLayer() && !mDocument.getSelectedFavels().empty()))
            region = QMath::Vec4(0, 0, 0, 0);
        const bool offBuffer = region.x + region.z < 0 || region.y < 0 || region.x > fullWidth ||
                               region.y - region.w > fullHeight;
        if (offBuffer && !fullscreen && !render.fullRender)
            return;
        if (!effect->enabled)
            continue;
        const float p = passCount(*effect, render.frame);
        for (int k = 0; p > float(k); ++k) {
            TykFBO* destination = result == target ? swap : target;
            Util::clearFramebuffer(destination, false, mDocument.docData());
            const float strength = std::floor(p) > float(k) ? 1.0f : p - std::floor(p);
            processLayer(render, layer, *effect, shader, destination, result, 0, k, 0, region, strength);
            if (glow)
                processLayer(render, layer, *effect, shader, destination, result, 0, k, 1, QMath::Vec4(0, 0, 0, 0),
                             strength);
            ++passes;
            result = destination;
            if (dump)
                dumpEffectPass(*destination, *layer, effect->name, passes, k);
        }
    }
    if (passes % 2 == 1) {
        Util::copyFramebuffer(swap, target, 0, 0);
        if (glow)
            Util::copyFramebuffer(swap, target, 1, 1);
    }
    if (passes > 0)
        postEffectSeconds += float(quickprof::clockMicroseconds() - start) / 1e6f;
    takePreviewIcon(render, *layer, *target, layer->getRasterArea(render, false));
}

// The layer's icon of a whole frame of an integral preview, cropped around its
// raster area (never below an eighth of the target) and, for the bottom layer of
// an opaque canvas, laid over the canvas colour.
void Compositing::takePreviewIcon(const RenderData& render, Layer& layer, TykFBO& target, QMath::Vec4 area)
{
    const int frame = int(render.frame + 0.01f);
    if (!render.analysisRender || std::floor(render.frame) != render.frame || frame < 0 ||
        (size_t(frame) < layer.mIcons.size() && layer.mIcons[size_t(frame)].hash != 0))
        return;
    ImageData image;
    {
        ScopedBlock grab("Grab image for preview icon");
        image = target.toData(0, true);
    }
    if (!image.hasPixels())
        return;
    const int pad = render.paddingX;
    const float w = float(render.width), h = float(render.height);
    QMath::Vec4 crop(0, h, w, h); // x, top edge, width, height
    if (area.z > 0 && area.w > 0 && area.z < w && area.w < h) {
        crop = Util::fitRectangleAroundImage(QMath::Vec4(area.x - float(pad), area.y - float(pad), area.z, area.w), w / h);
        crop.x = std::clamp(crop.x, 0.0f, std::max(0.0f, w - crop.z));
        crop.y = std::clamp(crop.y, std::min(crop.w, h), h);
        const float s = std::max({1.0f, (w / 8) / crop.z, (h / 8) / crop.w});
        if (s > 1.0f) {
            const float cx = crop.x + crop.z / 2, cy = crop.y - crop.w / 2;
            crop = QMath::Vec4(cx - crop.z * s / 2, cy + crop.w * s / 2, crop.z * s, crop.w * s);
        }
    }
    const int x0 = std::clamp(int(crop.x) + pad, 0, image.width), y0 = std::clamp(int(crop.y - crop.w) + pad, 0, image.height);
    const int cw = std::clamp(int(crop.z), 1, image.width - x0), ch = std::clamp(int(crop.w), 1, image.height - y0);
    if (cw != image.width || ch != image.height) {
        ImageData cropped = ImageData::blank(cw, ch);
        if (!cropped.hasPixels())
            return;
        for (int y = 0; y < ch; ++y)
            std::copy_n(image.pixels + (size_t(y + y0) * size_t(image.width) + size_t(x0)) * 4, size_t(cw) * 4,
                        cropped.pixels + size_t(y) * size_t(cw) * 4);
        image = cropped;
    }
    const std::vector<int> order = getOrder(mDocument.getLayer(-1), true);
    const DocData& doc = mDocument.docData();
    if (!order.empty() && order.front() == layer.mNumber && doc.canvasMode != 1 && layer.getCelAtFrame(frame)) {
        for (int64_t p = 0; p < image.pixelCount(); ++p) {
            unsigned char* px = image.pixels + p * 4;
            const int a = px[3];
            for (int c = 0; c < 3; ++c)
                px[c] = uint8_t((px[c] * a + int((doc.canvasColor >> (8 * c)) & 0xFF) * (255 - a) + 127) / 255);
            px[3] = 255;
        }
    }
    layer.setIconPreview(frame, image);
}

void Compositing::clipFBO(TykFBO* input, TykFBO* clip, TykFBO* lower, TykFBO* destination, int attachment, int clipMode,
                       float maskOpacity)
{
    ScopedBlock block("RenderStep:  Clip Buffers");
    if (!distinct(input, clip, destination) || lower == destination) {
        Util::debuggerBreak("clip buffers needs three unique FBOs...");
        return;
    }
    if (input->mWidth != clip->mWidth || input->mHeight != clip->mHeight) {
        Util::debuggerBreak("clipping two FBOs with different sizes!");
        return;
    }
    TykShader* shader = mShaders.getDrawShader("Clip");
    if (!shader)
        return;
    destination->setSize(input->mWidth, input->mHeight);
    glBlendFunc(GL_ONE, GL_ZERO);
    glActiveTexture(GL_TEXTURE2);
    if (lower) {
        glEnable(lower->mTarget);
        glBindTexture(lower->mTarget, lower->getTexID(0));
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE1);
    glEnable(clip->mTarget);
    glBindTexture(clip->mTarget, clip->getTexID(0));
    glActiveTexture(GL_TEXTURE0);
    shader->enable();
    shader->setFloatParameter("maskOpacity", maskOpacity);
    shader->setIntParameter("clipMode", clipMode);
    shader->setIntParameter("inputTexture", 0);
    shader->setIntParameter("clipTexture", 1);
    shader->setIntParameter("lowerLayer", 2);
    shader->setIntParameter("useClipTexture", lower ? 1 : 0);
    destination->enable();
    destination->capture();
    glDrawBuffer(GLenum(GL_COLOR_ATTACHMENT0_EXT + attachment));
    Util::clearBuffer(QMath::Vec4(0, 0, 0, 0), false);
    mCels.drawFBOToViewport(input, destination->mWidth, destination->mHeight, 1, 0, 0, 0, attachment,
                      QMath::Vec4(1, 1, 1, 1), QMath::IVec2(0, 0));
    TykShader::disable();
    destination->disable();
    glDrawBuffer(GL_BACK);
    for (GLenum unit : {GL_TEXTURE2, GL_TEXTURE1}) {
        glActiveTexture(unit);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CHECK_GL_ERRORS("clipFBO");
}
