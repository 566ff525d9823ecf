// The GPU stroke buffer: splots stamped as textured quads into a
// three-attachment float framebuffer, its composite over the cel image through
// the pixel tool shader (shown while a stroke runs, and for brush previews),
// and the bake that writes the composite into the cel.
#include "brush/PixelBrush.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilStrings.h"
#include "geometry/FavelDrawer.h"
#include "layers/ShaderProperties.h"
#include "render/GLContextRef.h"
#include "render/GLDiagnostics.h"
#include "render/GLProfiler.h"
#include "render/GLResources.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "render/UtilFBO.h"
#include "render/VisualDebug.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

// Stroke buffer pixels per image pixel along each axis.
constexpr int gPixelStrokeSampling = 1;
constexpr int kNoImageSide = 1024;
constexpr int kMaxTiles = 1000;

// Times of the last splot stamped and of the first since the last clear.
float gLastTime = 0.0f;
float gStartTime = 0.0f;
// A fast bake wrote the cel's texture alone: the next full bake reads it back
// even when nothing was stamped since.
bool gTextureAhead = false;

// The box of stroke buffer pixels the stamps since the last clear reached (outside
// it the buffer is as cleared), or the whole buffer; and the brush size of the clear.
struct Reach {
    bool all = true;
    float x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    int clearedSize = -1;

    bool empty() const { return !all && x1 < x0; }
    void reset(int brushSize)
    {
        all = false;
        x0 = y0 = 0;
        x1 = y1 = -1;
        clearedSize = brushSize;
    }
    void add(float x, float y, float extent)
    {
        if (x1 < x0) {
            x0 = x1 = x;
            y0 = y1 = y;
        }
        x0 = std::min(x0, x - extent);
        y0 = std::min(y0, y - extent);
        x1 = std::max(x1, x + extent);
        y1 = std::max(y1, y + extent);
    }
    // The reached box in whole pixels within a buffer of that size: x, y, width, height.
    QMath::IVec4 pixels(int width, int height) const
    {
        if (all)
            return QMath::IVec4(0, 0, width, height);
        const int left = std::max(0, int(std::floor(x0))), top = std::max(0, int(std::floor(y0)));
        const int right = std::min(width, int(std::ceil(x1))), bottom = std::min(height, int(std::ceil(y1)));
        return QMath::IVec4(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }
};
Reach gReach;

// Limits the following clears and draws to a box of the bound buffer; none for the whole.
class ScissorBox {
public:
    ScissorBox(QMath::IVec4 box, bool whole) : mOn(!whole)
    {
        if (!mOn)
            return;
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.x, box.y, box.z, box.w);
    }
    ~ScissorBox()
    {
        if (mOn)
            glDisable(GL_SCISSOR_TEST);
    }
    ScissorBox(const ScissorBox&) = delete;
    ScissorBox& operator=(const ScissorBox&) = delete;

private:
    bool mOn;
};

// A draw shader of the current context, looked up again while it is missing.
class ContextShader {
public:
    explicit ContextShader(const char* name) : mName(name) { }
    TykShader* get()
    {
        const FavelApp& app = FavelApp::instance();
        if (app.currentGLContext() != mContext || !mShader) {
            mContext = app.currentGLContext();
            mShader = app.getDrawShader(mName);
        }
        return mShader;
    }

private:
    const char* mName;
    int mContext = -2;
    TykShader* mShader = nullptr;
};

ContextShader gSplotShader("Pixel Brush");
ContextShader gLineShader("Pixel Line");
ContextShader gStraightShader("Straight");

// A pixel tool shader that can composite: it exists, has a stage and is not
// broken once compiled.
bool usable(TykShader* shader)
{
    if (!shader || !(shader->mHasVertex || shader->mHasFragment))
        return false;
    shader->enable();
    const bool ok = !shader->mBroken;
    TykShader::disable();
    return ok;
}

const Layer* currentLayer() { return FavelApp::instance().document().currentLayerOrRoot(); }

int tilingMode()
{
    const Layer* layer = currentLayer();
    return layer ? layer->mStatic.tilingMode : 0;
}

// Orthographic 0..width, 0..height with identity model-view; popped by
// popMatrices.
void pushOrtho(float width, float height)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void popMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void bindTexture(GLenum unit, GLuint texture)
{
    glActiveTexture(unit);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
}

// What the composite reads besides the stroke: the pixels under it and the
// colours.
struct CompositeInputs {
    GLuint existing = 0;
    IVec2 existingSize;
    Vec4 foreground;
    Vec4 background;
    bool erasing = false;
    bool useSelection = false;
    bool isPreview = false;
    int blendMode = 0;
    float overallOpacity = 1.0f;
};

// Binds the stroke buffer's attachments, the image and the selection mask to
// their units and sets the brush's effect parameters and the composite's
// uniforms.
void enableComposite(TykShader& shader, TykFBO& buffer, const CompositeInputs& in, const Brush& brush)
{
    bindTexture(GL_TEXTURE4, buffer.getTexID(2));
    bindTexture(GL_TEXTURE3, buffer.getTexID(1));
    bindTexture(GL_TEXTURE2, PixelBrush::mSelectionTexID);
    bindTexture(GL_TEXTURE1, in.existing);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, gPixelStrokeSampling > 1 ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    bindTexture(GL_TEXTURE0, buffer.getTexID(0));
    shader.enable();
    ShaderProperties properties = shader.mProperties;
    brush.copyShaderUniforms(&properties);
    shader.applyUniforms(properties, 0.0f);
    const Layer* layer = currentLayer();
    shader.setFloat4Parameter("_FGColor", in.foreground.x, in.foreground.y, in.foreground.z, in.foreground.w);
    shader.setFloat4Parameter("_BGColor", in.background.x, in.background.y, in.background.z, in.background.w);
    shader.setIntParameter("_Erasing", in.erasing ? 1 : 0);
    shader.setIntParameter("_UseSelection", in.useSelection ? 1 : 0);
    shader.setIntParameter("_UseEffect", PixelBrush::mEffectTexID != 0 ? 1 : 0);
    shader.setInt2Parameter("_BufferSize", buffer.mWidth, buffer.mHeight);
    shader.setInt2Parameter("_ExistingBufferSize", in.existingSize.x, in.existingSize.y);
    shader.setIntParameter("_BlendMode", in.blendMode);
    shader.setFloatParameter("_OverallOpacity", in.overallOpacity);
    shader.setIntParameter("_IsMask", layer && layer->mType == Layer::LayerMask ? 1 : 0);
    shader.setIntParameter("_IsPreview", in.isPreview ? 1 : 0);
    const char* samplers[] = {"_Brush", "_ExistingPixels", "_SelectionMask", "_BrushPlus", "_BrushPlusPlus"};
    for (int unit = 0; unit < 5; ++unit)
        shader.setIntParameter(samplers[unit], unit);
}

void disableComposite()
{
    TykShader::disable();
    for (GLenum unit : {GL_TEXTURE4, GL_TEXTURE3, GL_TEXTURE2, GL_TEXTURE1}) {
        glActiveTexture(unit);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
}

// One quad corner: stroke buffer coordinates on set 0, image coordinates on
// set 1.
void corner(float s, float t, float u, float v, float x, float y)
{
    glMultiTexCoord2f(GL_TEXTURE0, s, t);
    glMultiTexCoord2f(GL_TEXTURE1, u, v);
    glVertex2f(x, y);
}

// The colour of the pen, grey on mask layers, at the application's opacity.
Vec4 penColour(const Vec4& colour, float grey)
{
    const FavelApp& app = FavelApp::instance();
    const Vec4 c = app.usingMonoChannelColors() ? Vec4(grey, grey, grey, 1.0f) : colour;
    return Vec4(c.x, c.y, c.z, app.getAlpha());
}

// Uniforms of the draw shader from the brush; the tip texture bound when it is
// used.
void setSplotUniforms(TykShader& shader, const Brush& brush)
{
    const ImageData* tip = brush.shape == BrushShape::Texture ? brush.tipImage() : nullptr;
    const GLuint tipTexture = tip && tip->width > 0 && tip->height > 0 ? brush.texture->getTexID() : 0;
    BrushShape shape = brush.shape;
    // A texture tip without its texture stamps as a circle, as the brush files
    // read it.
    if (shape == BrushShape::Texture && !tipTexture)
        shape = BrushShape::Circle;
    shader.setIntParameter("brushShape", int(shape));
    shader.setIntParameter("useBuildup", brush.supportsFlow ? 1 : 0);
    shader.setFloatParameter("mainOpacity", FavelApp::instance().getAlpha());
    shader.setFloatParameter("flow", brush.flow);
    shader.setIntParameter("airbrush", brush.airbrush ? 1 : 0);
    shader.setIntParameter("useHardness", brush.supportsHardness ? 1 : 0);
    shader.setIntParameter("strokeBufferSampling", gPixelStrokeSampling);
    shader.setIntParameter("pencilMode", brush.subPixel ? 0 : 1);
    shader.setFloatParameter("rotation", brush.rotation);
    shader.setIntParameter("directional", brush.directional && brush.getBrushType() != BrushType::Airbrush ? 1 : 0);
    shader.setFloatParameter("aspectRatio", brush.aspect);
    shader.setFloatParameter("rotationJitter", brush.rotationJitter);
    shader.setFloatParameter("sizeJitter", brush.sizeJitter);
    shader.setFloatParameter("textureAspect", tipTexture ? float(tip->width) / float(tip->height) : 1.0f);
    shader.setIntParameter("brushTex", 0);
    shader.setIntParameter("pressureMode", brush.penPressure);
    shader.setFloatParameter("averageTexLuminance", tipTexture ? brush.texture->mIntensity : 1.0f);
    if (tipTexture)
        bindTexture(GL_TEXTURE0, tipTexture);
}

// v moved by whole sides into 0..side, side itself kept.
float wrapInto(float v, float side)
{
    if (v < 0.0f)
        return v - std::floor(v / side) * side;
    if (v > side)
        return v - std::ceil(v / side - 1.0f) * side;
    return v;
}

// Stamps the points as quads: with wrapping each splot is wrapped into the
// buffer and drawn at the nine offsets of its copies. origin: the paintable
// area's corner in image pixels, for the debug overlay.
void stampPoints(std::vector<StrokePoint>& points, const Brush& brush, Vec3& last, IVec2 wrap, IVec2 origin)
{
    const bool wrapping = wrap.x > 0 && wrap.y > 0;
    const float W = float(wrap.x), H = float(wrap.y);
    glBegin(GL_QUADS);
    for (size_t i = 0; i < points.size(); ++i) {
        StrokePoint& p = points[i];
        if (!(p.size > 0.0f))
            continue;
        float x = p.pos.x, y = p.pos.y;
        if (wrapping) {
            x = wrapInto(x, W);
            y = wrapInto(y, H);
        }
        if (brush.positionJitter != 0.0f) {
            const float a = float(Util::randomInt()) * 6.28318f / 2147483647.0f;
            const float r = float(Util::randomInt()) * 4.0f / 2147483647.0f;
            const float base = (brush.penPressure & 2) ? p.pressure * p.pressure * p.size : p.size;
            const float radius = brush.positionJitter * base * r;
            x += std::cos(a) * radius;
            y += std::sin(a) * radius;
            if (!brush.subPixel) {
                x = std::floor(x);
                y = std::floor(y);
            }
        }
        glMultiTexCoord4f(GL_TEXTURE1, p.size, p.hardness, p.pressure, p.distance);
        const Vec3 at(x, y, p.pos.z);
        // The quad the draw shader spreads, with a pixel for the pencil's snap.
        gReach.all = gReach.all || wrapping;
        gReach.add(x, y, p.size * std::max(1.0f, 1.0f / std::max(brush.aspect, 0.01f)) * 1.415f + 2.0f);
        const Vec3 d = at - last;
        const bool given = p.direction.x != 0.0f || p.direction.y != 0.0f || p.direction.z != 0.0f;
        p.direction = given ? p.direction / p.direction.length() * d.length() : d;
        PixelBrush::gStrokeHistory.push_back(p);
        glMultiTexCoord4f(GL_TEXTURE2, p.direction.x, p.direction.y, i == 0 ? 1.0f : 0.0f, p.time - gLastTime);
        if (PixelBrush::showStrokeDots)
            VDB::drawPointPX(at + Vec3(float(origin.x), float(origin.y), 0), Vec4(1, 0, 0, 1));
        glColor4f(p.color.x, p.color.y, p.color.z, p.color.w);
        const float z = p.time - gStartTime;
        const int reach = wrapping ? 1 : 0;
        for (int a = -reach; a <= reach; ++a) {
            for (int b = -reach; b <= reach; ++b) {
                const float ox = x + float(a) * W, oy = y + float(b) * H;
                for (const auto& c : {IVec2(0, 0), IVec2(0, 1), IVec2(1, 1), IVec2(1, 0)}) {
                    glMultiTexCoord2f(GL_TEXTURE0, float(c.x), float(c.y));
                    glVertex3f(ox, oy, z);
                }
            }
        }
        gLastTime = p.time;
        last = at;
        PixelBrush::gLastSplotPos = at;
    }
    glEnd();
}

} // namespace

void PixelBrush::initGL()
{
    releaseGL();
    // The set-up leaves the context's state (blending, clear colour) as it found it.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // The previews and the brush cursor stamp their dabs with the stroke buffer's
    // settings: it exists before the first stroke.
    if (TykFBO* buffer = strokeBuffer()) {
        buffer->enable();
        buffer->capture();
        Util::clearBuffer(Vec4(0, 0, 0, 0), false);
        buffer->disable();
    }
    refreshPresetPreviews();
    glPopAttrib();
}

void PixelBrush::releaseGL()
{
    // The buffer and the textures belong to the context they were made in.
    delete mStrokeFBO;
    mStrokeFBO = nullptr;
    mSelectionTexID = 0;
    mEffectTexID = 0;
    PMBTexID = 0;
    mBrushPreviewTexID = 0;
    mNeedsBrushOverlayUpdate = true;
}

TykFBO* PixelBrush::strokeBuffer()
{
    if (!mStrokeFBO) {
        mStrokeFBO = new TykFBO(kNoImageSide * gPixelStrokeSampling, kNoImageSide * gPixelStrokeSampling,
                                Util::floatTextureSupported(), 3);
        mStrokeFBO->mName = "Pixel Stroke Buffer";
        gReach.all = true;
        if (!mStrokeFBO->glInit()) {
            delete mStrokeFBO;
            mStrokeFBO = nullptr;
        }
    }
    return mStrokeFBO;
}

unsigned long PixelBrush::getGPUMemoryUsage()
{
    if (!mStrokeFBO)
        return 0;
    const TykFBO& b = *mStrokeFBO;
    return 4ul * static_cast<unsigned long>(b.mTexWidth) * static_cast<unsigned long>(b.mTexHeight) *
        static_cast<unsigned long>(b.texturesMade()) * (b.mFloat ? 2ul : 1ul);
}

void PixelBrush::drawStrokeToBuffer(std::vector<StrokePoint> points, bool clear, TykFBO* fbo, const Brush& brush)
{
    // Without a context nothing can be stamped (and nothing has been).
    if (!GLContextRef::anyCurrent())
        return;
    TykFBO* target = fbo ? fbo : strokeBuffer();
    if (!target || target->mNumTextures != 3) {
        Util::debuggerBreak("Need three-buffer FBO for strokes\n");
        return;
    }
    FavelApp& app = FavelApp::instance();
    TykShader* shader = app.mLineSplots ? gLineShader.get() : gSplotShader.get();
    const bool isStrokeBuffer = target == mStrokeFBO;
    const PixelSharedInfo info = gatherSharedData();
    if (isStrokeBuffer) {
        const int W = (info.image ? info.width : kNoImageSide) * gPixelStrokeSampling;
        const int H = (info.image ? info.height : kNoImageSide) * gPixelStrokeSampling;
        if (target->mWidth != W || target->mHeight != H) {
            target->setSize(W, H, false);
            clear = true;
            gReach.all = true;
        }
    }
    if (clear)
        gStrokeHistory.clear();
    target->enable();
    target->capture();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    glBlendEquation(GL_FUNC_ADD);
    if (clear) {
        // The stroke buffer is cleared where the stamps reached, unless the brush
        // size that attachment 1 holds changed.
        const int size = app.getBrushSize();
        const bool whole = !isStrokeBuffer || gReach.all || gReach.clearedSize != size;
        {
            ScissorBox box(gReach.pixels(target->mWidth, target->mHeight), whole);
            // Attachments 0 and 2 to transparent, then 1 to the brush size alone.
            const GLenum zeroed[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT2};
            glDrawBuffers(2, zeroed);
            Util::clearBuffer(Vec4(0, 0, 0, 0), false);
            glDrawBuffer(GL_COLOR_ATTACHMENT1);
            glClearColor(0, 0, float(size) * 0.01f, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        if (isStrokeBuffer)
            gReach.reset(size);
        target->capture();
    }
    CHECK_GL_ERRORS("drawStrokeToBuffer clear");
    pushOrtho(float(target->mWidth) / gPixelStrokeSampling, float(target->mHeight) / gPixelStrokeSampling);
    CHECK_GL_ERRORS("drawStrokeToBuffer projection");
    Vec3 last = gLastSplotPos;
    if (clear)
        gLastTime = gStartTime = 0.0f;
    if (!points.empty()) {
        if ((points.front().pos - last).length() > 100.0f && brush.spacing < 0.2f)
            last = points.front().pos;
        if (gLastTime == 0.0f)
            gLastTime = points.front().time;
        if (gStartTime == 0.0f)
            gStartTime = gLastTime;
    }
    if (showStrokeDots && clear)
        VDB::clear();
    if (shader) {
        shader->enable();
        setSplotUniforms(*shader, brush);
        CHECK_GL_ERRORS("drawStrokeToBuffer uniforms");
        const bool wrap = tilingMode() == 1 && isStrokeBuffer && target->mWidth > 0 && target->mHeight > 0;
        stampPoints(points, brush, last, wrap ? IVec2(target->mWidth, target->mHeight) : IVec2(0, 0),
                    IVec2(info.minX, info.minY));
        CHECK_GL_ERRORS("drawStrokeToBuffer draw");
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    TykShader::disable();
    target->disable();
    popMatrices();
}

void PixelBrush::overlayStrokeBuffer(const RenderData& rd, bool bake)
{
    TykShader* shader = getCurrentPixelToolShader();
    const PixelSharedInfo info = gatherSharedData();
    if (!usable(shader) || !info.image || !mStrokeFBO)
        return;
    glProfCheckpoint("Overlay Strokebuffer");
    FavelApp& app = FavelApp::instance();
    CompositeInputs in;
    in.existing = info.cel->texID();
    in.existingSize = IVec2(info.image->width, info.image->height);
    in.foreground = penColour(app.mForegroundColor, app.mForegroundGrey);
    in.background = penColour(app.mBackgroundColor, app.mBackgroundGrey);
    in.erasing = app.usingEraseTool();
    // A cell selection shows in the mask texture as the pixels it covers.
    updateSelectionTexture();
    in.useSelection = !pixelSelection.empty() || app.hasFavelSelection();
    in.isPreview = !bake;
    in.blendMode = app.mPaintBlendMode;
    in.overallOpacity = rd.onionWeight;
    if (bake && rd.onionWeight < 1.0f)
        Loggin::instance()(LOG_ECHO, "OverlayStrokeBuffer:  baking with overallOpacity < 1)\n");
    enableComposite(*shader, *mStrokeFBO, in, app.getCurrentPixelBrushPrototype());

    const float wi = float(std::max(1, info.image->width)), hi = float(std::max(1, info.image->height));
    const float uL = float(info.minX) / wi, uR = float(info.maxX + 1) / wi;
    const float vT = 1.0f - float(info.minY) / hi, vB = 1.0f - float(info.maxY + 1) / hi;
    // A bake draws the area's first row at the target's bottom, where its read-back
    // starts: the picture comes back in the image's row order.
    const Vec4 quad = bake ? Vec4(0, 0, float(info.width), float(info.height)) : Vec4(uL, vT, uR, vB);
    FavelDrawer::LayerTiling tiles;
    tiles.count = IVec2(1, 1);
    FavelDrawer* drawer = app.getCurrentDrawer();
    if (!bake && drawer) {
        const FavelDrawer::LayerTiling t = drawer->getOverallLayerTiling(nullptr);
        if (int64_t(t.count.x) * t.count.y <= kMaxTiles)
            tiles = t;
    }
    const bool ownSize = tilingMode() == 2;
    const float stepX = ownSize ? 1.0f : uR - uL, stepY = ownSize ? 1.0f : vB - vT;
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    for (int i = tiles.first.x; i < tiles.first.x + tiles.count.x; ++i) {
        for (int k = tiles.first.y; k < tiles.first.y + tiles.count.y; ++k) {
            const float dx = float(i) * stepX, dy = -float(k) * stepY;
            corner(0, 0, uL, 1 - vT, quad.x + dx, quad.y + dy);
            corner(1, 0, uR, 1 - vT, quad.z + dx, quad.y + dy);
            corner(1, 1, uR, 1 - vB, quad.z + dx, quad.w + dy);
            corner(0, 1, uL, 1 - vB, quad.x + dx, quad.w + dy);
        }
    }
    glEnd();
    disableComposite();
    glProfCheckpoint("Finish Overlay Strokebuffer");
}

void PixelBrush::overlayStrokeBuffer(TykFBO* fbo, Counted<GLTexture> tex, const Brush& brush)
{
    if (!tex.get() || !fbo) {
        Util::debuggerBreak("Texture required for strokerbakin");
        return;
    }
    TykShader* shader = FavelApp::instance().getPixelToolShader(brush.effectShader);
    if (!usable(shader))
        return;
    CompositeInputs in;
    in.existing = tex->getTexID();
    in.existingSize = IVec2(tex->mWidth, tex->mHeight);
    in.foreground = Vec4(1, 1, 1, 1);
    in.background = Vec4(0, 0, 0, 1);
    enableComposite(*shader, *fbo, in, brush);
    glActiveTexture(GL_TEXTURE4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    const float W = float(fbo->mWidth), H = float(fbo->mHeight);
    const float wt = float(std::max(1, tex->mWidth)), ht = float(std::max(1, tex->mHeight));
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    corner(0, 0, 0, 1, 0, H);
    corner(1, 0, W / wt, 1, W, H);
    corner(1, 1, W / wt, 1 - H / ht, W, 0);
    corner(0, 1, 0, 1 - H / ht, 0, 0);
    glEnd();
    disableComposite();
}

std::string PixelBrush::bakeProblem(TykFBO*& bake)
{
    const PixelSharedInfo info = gatherSharedData();
    if (!usable(getCurrentPixelToolShader()))
        return "its pixel tool shader is missing or broken";
    FavelApp& app = FavelApp::instance();
    bake = &app.getGLResources().made(GLResources::kPfxCache, IVec2(info.width, info.height), app.currentGLContext());
    if (bake->mWidth != info.width || bake->mHeight != info.height)
        bake->setSize(info.width, info.height);
    // A buffer the GPU made smaller would crop the image.
    if (bake->mWidth != info.width || bake->mHeight != info.height)
        return Util::swf("the GPU can't make a %i x %i framebuffer", info.width, info.height);
    bake->enable();
    const bool complete = bake->capture(1);
    bake->disable();
    return complete ? "" : Util::swf("the %i x %i framebuffer isn't usable", info.width, info.height);
}

void PixelBrush::bakeStrokeBuffer(bool fast)
{
    const PixelSharedInfo info = gatherSharedData();
    // Nothing stamped since the last bake leaves the image as it is.
    const bool stamped = !gStrokeHistory.empty() || (gTextureAhead && !fast);
    if (!info.image || !mStrokeFBO || !stamped || !GLContextRef::anyCurrent())
        return;
    FavelApp& app = FavelApp::instance();
    TykFBO* bake = nullptr;
    const std::string problem = bakeProblem(bake);
    if (!problem.empty()) {
        // The image stays as it was; the stroke is dropped with the buffer.
        app.showWarning("The stroke couldn't be painted: " + problem + ".");
        drawStrokeToBuffer({}, true, nullptr, Brush());
        return;
    }
    const bool placed = info.image->offsetX == 0 && info.image->offsetY == 0 && info.image->width == info.width &&
        info.image->height == info.height;
    // A placed image takes back the box the stroke reached, pixel by pixel; the
    // texture of a fast bake, an image to be sized up and a box of more than a
    // quarter of the area take the whole area.
    const QMath::IVec4 box = gReach.pixels(info.width, info.height);
    const bool large = int64_t(box.z) * box.w * 4 > int64_t(info.width) * info.height;
    const bool whole = fast || !placed || gTextureAhead || gReach.all || large;
    bake->enable();
    bake->capture(1);
    {
        ScissorBox scissor(box, whole);
        glBlendFunc(GL_ONE, GL_ZERO);
        Util::clearBuffer(Vec4(0, 0, 0, 0), false);
        pushOrtho(float(bake->mWidth), float(bake->mHeight));
        RenderData rd = app.getCurrentRenderData();
        // A bake writes the stroke at full strength; onion fading belongs to the view.
        rd.onionWeight = 1.0f;
        overlayStrokeBuffer(rd, true);
        popMatrices();
    }
    if (!whole)
        readBackInto(info, box);
    bake->disable();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (whole && (!fast || !placed)) {
        if (fast)
            Loggin::instance()(LOG_ECHO, "size up the cel\n");
        ImageData image = bake->toData(0);
        image.offsetX = info.image->offsetX + info.minX;
        image.offsetY = info.image->offsetY + info.minY;
        info.cel->setImage(image);
    }
    if (fast)
        copyIntoCelTexture(*bake, info.cel->texID());
    gTextureAhead = fast;
    drawStrokeToBuffer({}, true, nullptr, Brush());
}

void PixelBrush::readBackInto(const PixelSharedInfo& info, QMath::IVec4 box)
{
    if (box.z <= 0 || box.w <= 0)
        return;
    std::vector<uint32_t> rows(size_t(box.z) * size_t(box.w));
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(box.x, box.y, box.z, box.w, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // The bake's rows run in the image's order from its first row up the buffer; the
    // cel uploads only the changed box.
    for (int j = 0; j < box.w; ++j) {
        for (int i = 0; i < box.z; ++i)
            info.cel->setImagePixel(IVec2(box.x + i, box.y + j), rows[size_t(j) * size_t(box.z) + size_t(i)]);
    }
    info.cel->doneSettingPixels();
}

void PixelBrush::copyIntoCelTexture(TykFBO& bake, unsigned texture)
{
    TykShader* straight = gStraightShader.get();
    if (!straight || !texture)
        return;
    const GLuint source = bake.getTexID(0);
    bake.enable();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glBlendFunc(GL_ONE, GL_ZERO);
    Util::clearBuffer(Vec4(0, 0, 0, 0), false);
    // The shader places vertices through the matrices: identities keep the ±1
    // quad on the buffer's corners.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    bindTexture(GL_TEXTURE0, source);
    straight->enable();
    straight->setIntParameter("inputTexture", 0);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    popMatrices();
    bake.disable();
    bake.enable();
    bake.capture(1);
    bake.disable();
    glReadBuffer(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    TykShader::disable();
    glDisable(GL_TEXTURE_2D);
}
