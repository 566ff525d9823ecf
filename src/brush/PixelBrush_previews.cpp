// The brush previews: a preset's sample stroke with one dab beside it, drawn with
// the stroke machinery into the context's off-screen framebuffers (with the
// application's colour, opacity and size replaced meanwhile), and the brush bar's
// grey icon of one dab.
#include "brush/PixelBrush.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"
#include "io/ImageHelpers.h"
#include "io/ImageProcessing.h"
#include "render/GLContextRef.h"
#include "render/GLResources.h"
#include "render/GLTexture.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "render/UtilFBO.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

// Callers asking for the same slot in the same context share one framebuffer, resized here when
// the sizes differ. Using a slot for two sizes would resize it back and forth.
TykFBO& contextFramebuffer(int slot, IVec2 size)
{
    FavelApp& app = FavelApp::instance();
    TykFBO& fbo = app.getGLResources().made(slot, size, app.currentGLContext());
    if (fbo.mWidth != size.x || fbo.mHeight != size.y)
        fbo.setSize(size.x, size.y);
    return fbo;
}

// Looks at all four channels, so a pixel with colour but zero alpha counts as set.
bool anySetPixel(const ImageData& image)
{
    if (!image.hasPixels())
        return false;
    const int64_t n = image.byteCount();
    for (int64_t i = 0; i < n; ++i)
        if (image.pixels[i] != 0)
            return true;
    return false;
}

// The box (x, y, width, height) of the image's set pixels in its own pixels.
QMath::IVec4 setBounds(const ImageData& image)
{
    // calcBounds answers in coordinates that include the image's offset; subtracting it gives
    // positions counted from the first stored pixel, as cut expects.
    IVec2 at, size;
    image.calcBounds(at, size);
    return QMath::IVec4(at.x - image.offsetX, at.y - image.offsetY, size.x, size.y);
}

// The rectangle of the image at (x, y) in its own pixels, placed at the origin.
ImageData cut(const ImageData& image, int x, int y, int w, int h)
{
    // The offset is added back because remap works in offset coordinates. Clearing it afterwards
    // lets the result be addressed from (0, 0).
    ImageData out = image.remap(IVec2(image.offsetX + x, image.offsetY + y), w, h);
    out.offsetX = out.offsetY = 0;
    return out;
}

// Nearest-neighbour enlargement of the top-left third in place.
void tripleInPlace(ImageData& image)
{
    // The copy is essential: writing pixel 1 of a row from pixel 0 would destroy the value that
    // pixels 3 to 5 still have to read.
    const ImageData source = image.clone();
    for (int i = 0; i < image.height; ++i)
        for (int j = 0; j < image.width; ++j)
            std::memcpy(image.pixels + (int64_t(i) * image.width + j) * 4,
                        source.pixels + (int64_t(i / 3) * image.width + j / 3) * 4, 4);
}

// Divides colour by alpha, in place. Red 64 at alpha 128 becomes 127; a colour larger than its
// alpha is clamped to 255. Fully transparent pixels are skipped to avoid dividing by zero.
void unpremultiply(ImageData& image)
{
    for (int64_t i = 0; i < image.pixelCount(); ++i) {
        unsigned char* p = image.pixels + i * 4;
        if (p[3] == 0)
            continue;
        const float a = float(p[3]) / 255.0f;
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<unsigned char>(int(std::clamp(float(p[c]) / 255.0f / a, 0.0f, 1.0f) * 255.0f));
    }
}

// The stroke's own stamps, which a preview's stamps replace meanwhile.
class KeptStroke {
public:
    // Copies all three values but empties only the current stroke. Instances may nest, as when
    // drawBrushPreview calls drawStrokePreview, since each puts back what it found.
    KeptStroke()
        : mCurrent(PixelBrush::gCurrentStroke), mHistory(PixelBrush::gStrokeHistory), mLast(PixelBrush::gLastSplotPos)
    {
        PixelBrush::gCurrentStroke.clear();
    }
    ~KeptStroke()
    {
        PixelBrush::gCurrentStroke = mCurrent;
        PixelBrush::gStrokeHistory = mHistory;
        PixelBrush::gLastSplotPos = mLast;
    }
    KeptStroke(const KeptStroke&) = delete;
    KeptStroke& operator=(const KeptStroke&) = delete;

private:
    std::vector<StrokePoint> mCurrent, mHistory;
    Vec3 mLast;
};

// The application's paint settings, replaced for a preview and put back after it.
class PreviewSettings {
public:
    // The initialisers read the old values before the body replaces them with full opacity and
    // white or full grey. Brush size and mDoingStroke are only saved here; drawBrushPreview
    // changes them later.
    PreviewSettings()
        : mQueue(PixelBrush::mInputQ), mAlpha(app().getAlpha()), mColour(app().mForegroundColor),
          mGrey(app().mForegroundGrey), mSize(app().getBrushSize()), mDoing(PixelBrush::mDoingStroke)
    {
        app().setAlpha(1.0f);
        // Only the colour in use is replaced, and the foreground colour keeps its own alpha.
        if (app().usingMonoChannelColors())
            app().mForegroundGrey = 1.0f;
        else
            app().mForegroundColor = Vec4(1, 1, 1, mColour.w);
        app().updateToolActionPreview();
        PixelBrush::mInputQ.clear();
    }
    ~PreviewSettings()
    {
        // The preview loop leaves a few points unconsumed; they must not mix with the real input
        // queue restored at the end.
        PixelBrush::mInputQ.clear();
        app().setAlpha(mAlpha);
        app().mForegroundColor = mColour;
        app().mForegroundGrey = mGrey;
        app().updateToolActionPreview();
        app().setBrushSize(mSize, true);
        PixelBrush::mDoingStroke = mDoing;
        PixelBrush::mInputQ = mQueue;
    }
    PreviewSettings(const PreviewSettings&) = delete;
    PreviewSettings& operator=(const PreviewSettings&) = delete;

private:
    static FavelApp& app() { return FavelApp::instance(); }
    std::deque<InputPoint> mQueue;
    float mAlpha;
    Vec4 mColour;
    float mGrey;
    int mSize;
    bool mDoing;
};

} // namespace

ImageData PixelBrush::updateBrushPreview(Brush& brush)
{
    FavelApp& app = FavelApp::instance();
    if (!GLContextRef::anyCurrent())
        return ImageData();
    // During a stroke the stored preview is returned even if outdated or empty, because drawing a
    // new one would borrow the stroke's shared state. Otherwise a matching hash means that the
    // settings have not changed.
    if (app.doingStroke() || (brush.preview.hasPixels() && brush.previewHash == brush.hash()))
        return brush.preview;
    const ImageData preview = drawBrushPreview(brush, false);
    // An empty result is not stored, so the old preview and hash remain and the next call tries
    // again.
    if (preview.hasPixels()) {
        brush.previewHash = brush.hash();
        brush.preview = preview;
    }
    return preview;
}

void PixelBrush::refreshPresetPreviews()
{
    for (std::vector<Brush>* presets : {&brushPresets, &userBrushPresets})
        for (Brush& preset : *presets)
            updateBrushPreview(preset);
}

ImageData PixelBrush::drawBrushPreview(Brush brush, bool)
{
    FavelApp& app = FavelApp::instance();
    if (!GLContextRef::anyCurrent())
        return ImageData();
    ScopedBlock block("drawBrushPreview");
    ImageData result;
    bool bare = false;
    {
        // Destroyed in reverse order at the end of this block: first the paint settings come back,
        // then the stroke's stamps. Both guards cover the compositing and the single dab too.
        const KeptStroke kept;
        const PreviewSettings settings;
        // Soft brushes are drawn at size 32 and full scale. The others are drawn at size 8 on a
        // path a third as large, which framePreview then triples so that their hard pixels stay
        // visible.
        const bool soft = brush.subPixel || brush.airbrush;
        const int b = soft ? 1 : 3, B = soft ? 32 : 8;
        app.setBrushSize(B, true);
        // Every preview's jitters are the same.
        const Util::SeededRandom seeded(10);
        mDoingStroke = true;
        // One sine wave from left to right: for b = 1, x runs from 50 to 230 around y = 240; for b
        // = 3, from 50 to 110 around y = 80. The second value queued rises from 0.1 at the ends to
        // 1.0 in the middle. Step -1 is not queued and only gives the stroke a previous position.
        for (int i = -1; i <= 32; ++i) {
            const float t = float(i) * 0.03125f;
            const Vec3 p(50.0f + 180.0f / float(b) * t, 240.0f / float(b) + std::sin(6.28f * t) * (10.0f / float(b)), 0);
            if (i == -1)
                gLastSplotPos = p;
            else
                mInputQ.push_back({p, std::sin(3.14159f * t) * 0.9f + 0.1f, float(i) * 0.1f});
        }
        TykFBO& bake = contextFramebuffer(GLResources::kPfxCache, IVec2(512, 512));
        // Ends once fewer than five points remain, so it depends on doNextSmoothedStep taking
        // points off the queue. Only the first step passes true for first.
        for (bool first = true; mInputQ.size() >= 5; first = false)
            doNextSmoothedStep(first, true, brush, &bake);
        // Must be reset before the dab is drawn, since drawStrokePreview returns an empty image
        // while a stroke is in progress.
        mDoingStroke = false;
        result = compositePreview(bake, brush, bare);
        Vec3 centre;
        ImageData dab = drawStrokePreview(B, centre, brush);
        result = framePreview(result, dab, b, B);
    }
    // A composite is straight colour already; only the stroke buffer's own pixels are not.
    if (bare && result.hasPixels())
        unpremultiply(result);
    return result;
}

ImageData PixelBrush::compositePreview(TykFBO& bake, const Brush& brush, bool& bare)
{
    bare = false;
    // A brush without an effect shows its bare stroke.
    const TykShader* shader =
        brush.effectShader.empty() ? nullptr : FavelApp::instance().getPixelToolShader(brush.effectShader);
    if (shader && !shader->mDontPreview) {
        TykFBO& aa = contextFramebuffer(GLResources::kAA, IVec2(bake.mWidth, bake.mHeight));
        // The effect is rendered into a second framebuffer because the bake framebuffer is its
        // input. The projection maps one unit to one pixel, and both matrix stacks are restored
        // before leaving, ending in modelview mode.
        aa.enable();
        aa.capture(1);
        Util::clearBuffer(Vec4(0, 0, 0, 0), false);
        glViewport(0, 0, aa.mWidth, aa.mHeight);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, aa.mWidth, 0, aa.mHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        overlayStrokeBuffer(&bake, GLTexture::getSharedTexture("./Resources/ui/blank.png"), brush);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        aa.disable();
        const ImageData composite = aa.toData(0, false).yFlipped();
        // An effect that leaves nothing visible falls through to the bare stroke, so the preview
        // does not come out blank.
        if (anySetPixel(composite))
            return composite;
    }
    // The bare stroke, premultiplied as the stroke buffer holds it.
    bare = true;
    return bake.toData(0, false);
}

ImageData PixelBrush::framePreview(ImageData stroke, ImageData dab, int b, int B)
{
    QMath::IVec4 r = setBounds(stroke);
    // An empty stroke gets a box of 64 / b pixels, 64 or 21 on a side, so there is still room to
    // show the dab.
    if (!anySetPixel(stroke))
        r = QMath::IVec4(0, 0, 64 / b, 64 / b);
    if (anySetPixel(dab)) {
        const QMath::IVec4 d = setBounds(dab);
        dab = cut(dab, d.x, d.y, d.z, d.w);
    }
    if (r.z == 0 || r.w == 0 || !stroke.hasPixels())
        return stroke;
    // The margin m holds the dab plus a gap: 41 pixels for b = 1, 11 for b = 3. With s = 3 the cut
    // is three times too large on purpose, leaving its content in the top-left third that
    // tripleInPlace enlarges: a 60-pixel-wide stroke gives (11 + 60) * 3 = 213.
    const int m = 9 / b + B, s = b == 3 ? 3 : 1;
    stroke = cut(stroke, r.x - m, r.y, (m + r.z) * s, r.w * s);
    if (!stroke.hasPixels())
        return stroke;
    if (b == 3)
        tripleInPlace(stroke);
    // The dab in the margin left of the stroke, centred vertically.
    const int P = (stroke.height - dab.height) / 2;
    // Keeps each row copy within both images. A dab taller than the stroke is cropped evenly:
    // heights 20 and 32 give P = -6, so dab rows 6 to 25 are copied.
    const int width = std::min(stroke.width, dab.width);
    for (int to = std::max(0, P), from = std::max(0, -P); to < stroke.height && from < dab.height; ++to, ++from)
        std::memcpy(stroke.pixels + int64_t(to) * stroke.width * 4, dab.pixels + int64_t(from) * dab.width * 4,
                    size_t(width) * 4);
    return stroke;
}

ImageData PixelBrush::drawStrokePreview(int size, Vec3& centre, Brush brush)
{
    ScopedBlock block("drawStrokePreview");
    if (mDoingStroke || !mStrokeFBO || size < 1)
        return ImageData();
    // Switched off on the by-value copy, so the dab always has the same place, size and angle and
    // the caller's brush is untouched.
    brush.directional = brush.airbrush = brush.subPixel = false;
    brush.rotationJitter = brush.positionJitter = brush.sizeJitter = 0.0f;
    // A whole-pixel centre at about two thirds of the size: 21 for size 32, inside a framebuffer
    // of 64 x 64. The caller gets it through centre, which is not written on the early return
    // above.
    const float c = float(int(0.667f * float(size)));
    StrokePoint point;
    point.color = Vec4(1, 1, 1, 1);
    point.pos = Vec3(c, c, 0);
    point.size = float(size) * 0.5f;
    point.hardness = brush.hardness;
    point.pressure = 1.0f;
    centre = point.pos;
    const KeptStroke kept;
    // Its own framebuffer: the bake framebuffer keeps the preview stroke's size.
    TykFBO& dab = contextFramebuffer(GLResources::kDab, IVec2(2 * size, 2 * size));
    // With flow the same point is stamped 25 times so that the dab builds up; only the first stamp
    // passes true.
    const int stamps = useBrushFlow && brush.supportsFlow ? 25 : 1;
    for (int i = 0; i < stamps; ++i)
        drawStrokeToBuffer({point}, i == 0, &dab, brush);
    return dab.toData(0, false);
}

void PixelBrush::doBrushPreviewUpdate()
{
    ScopedBlock block("doBrushPreviewUpdate");
    if (!mStrokeFBO)
        return;
    const int n = std::min(32, FavelApp::instance().getModifiedBrushSize(0.5f));
    Vec3 centre;
    ImageData dab = drawStrokePreview(n, centre, currentBrush(true));
    // Returning here leaves both the old icon and the update flag as they were.
    if (!dab.hasPixels())
        return;
    brushPreview = brushIcon(dab, centre, n);
    mNeedsBrushIconUpdate = false;
}

ImageData PixelBrush::brushIcon(const ImageData& dab, Vec3 centre, int n)
{
    // A 40 x 40 window with the dab's centre at (20, 20). For small brushes the corner is
    // negative: centre 6 starts at -14.
    ImageData img = cut(dab, int(centre.x - 20.0f), int(centre.y - 20.0f), 40, 40);
    // Opaque grey by coverage: the dab is white, so its red is its coverage.
    for (int64_t i = 0; i < img.pixelCount(); ++i) {
        unsigned char* p = img.pixels + i * 4;
        // Maps coverage 0 to level 25 and 255 to 255, so the icon's background is dark grey rather
        // than black.
        const unsigned char level = static_cast<unsigned char>(int(float(p[0]) * 0.9f + 25.5f));
        p[0] = p[1] = p[2] = level;
        p[3] = 255;
    }
    // Brushes up to 9 pixels are enlarged four times, which moves the centre from 20 to 80; the
    // crop then brings the icon back to 40 x 40.
    const int k = n <= 9 ? 4 : 1;
    if (k == 4)
        img = Util::scaleImage(img, 160, 160, false);
    // Half the scale, truncated toward zero only in the corner itself.
    const float d = float(20 * k - 20), e = float(k) * 0.5f;
    // The corner depends on whether the size is odd. At k = 4, d is 60 and e is 2, giving (58, 62)
    // for odd sizes and (56, 60) for even ones; at k = 1 they are (0, 0) and (-1, 0).
    const IVec2 origin = n % 2 == 1 ? IVec2(int(d - e), int(d + e)) : IVec2(int(d - 2.0f * e), int(d));
    return Util::cropImage(img, origin, IVec2(40, 40), false, false);
}
