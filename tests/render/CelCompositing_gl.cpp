// Cel drawing, compositing, clipping, post effects and glow in a real context with
// tiny buffers, read back and compared with CPU references of the rules in
// Resources/Shaders/README.md.
#include "RenderPathGLFixture.h"

#include "document/Cel.h"
#include "document/KeyFrame.h"
#include "document/PreviewIcon.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Settings.h"
#include "render/GLResources.h"
#include "render/GlowSampling.h"
#include "render/RenderPipeline.h"
#include "support/GUIHookRecorder.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "support/GLFixture.h"
#include "support/TempHome.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Width and height of the square buffers most tests here draw into. The probed pixel coordinates,
// such as (8, 8) or (5, 5), must stay below it, because the read-back helpers do not check them.
constexpr int kPixels = 16;
using RGBA = std::array<float, 4>;

// CPU reference for Normal blending with straight, not premultiplied, alpha. For the colours of
// the compositing test, backdrop {1, 0.6, 0, 1} and source {0.2, 0.4, 0.8, 0.5} at opacity 1, as
// is 0.5 and ao is 0.5 + 1 * 0.5 = 1, which gives {0.6, 0.5, 0.4, 1}.
RGBA sourceOver(RGBA backdrop, RGBA source, float opacity)
{
    const float as = source[3] * opacity, ab = backdrop[3];
    const float ao = as + ab * (1 - as);
    RGBA out{0, 0, 0, ao};
    // The colour is divided by ao to make it straight again, so the loop does not run when both
    // inputs are fully transparent; the result is then all zeros.
    for (int c = 0; c < 3 && ao > 0; ++c)
        out[size_t(c)] = (as * source[size_t(c)] + ab * (1 - as) * backdrop[size_t(c)]) / ao;
    return ao > 0 ? out : RGBA{0, 0, 0, 0};
}

} // namespace

// Fixture for the tests that need a context. A test builds layers and key frames, paints cels,
// points mRender at a layer, fills worker buffers with known colours, runs one step of the
// renderer and reads pixels back. mRender is set up afresh before each test, so tests may change
// it freely.
class CelCompositingGLTest : public RenderPathGLFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function alone; the macro makes
        // this one stop too instead of going on with a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(RenderPathGLFixture::SetUp());
        testsupport::setCanvas(0, 0, kSide, kSide);
        mRender = RenderData(kPixels, kPixels, 2.0f, -4.6f, 3.5f);
        mRender.frame = 0.0f;
        mRender.name = "test";
        mRender.oversampling = 1;
        // Taken last, so that messages logged while setting up cannot satisfy a test that searches
        // the log.
        mLogStart = Loggin::instance().fullLog().size();
    }

    // A test effect whose passes each add a tenth of their strength to red.
    static TykShader* strengthCounter() { return installTestEffect("Add Strength", "Add_Strength.frag"); }

    // The current layer "FX" of one frame, red all over, with the strength counter as its
    // effect; the render's layer.
    Layer& countedRedLayer()
    {
        // The order matters: paint() looks up both the layer and the key frame, so they must exist
        // first, and calling frames() after it would put blank key frames in place of the one that
        // refers to the cel.
        const int layer = add(Layer::LayerPlain, "FX");
        frames(1);
        paint(layer, 0, 0xFF0000FFu);
        setCurrent(layer);
        Layer& l = *app().getLayer(layer);
        l.addPostShader(ShaderProperties(strengthCounter()));
        mRender.layer = &l;
        return l;
    }

    // The log must not shrink during a test, since substr throws when its start lies beyond the
    // end of the string.
    std::string logSinceStart() const { return Loggin::instance().fullLog().substr(mLogStart); }

    // A cel of the layer keyed at frame with every cell of the canvas in colour.
    static Cel* paint(int layerNumber, int frame, uint32_t rgba)
    {
        // The cel is not deleted here: its pointer goes to the application through adoptCel and
        // into the layer's list. The key frame refers to it by mIndex instead, which is read after
        // the application has adopted the cel. All three links are made so that the cel can be
        // found from the layer and from the frame.
        Cel* cel = new Cel(Cel::FavelCel);
        cel->allocate(false);
        cel->mProperties.layer = layerNumber;
        cel->mProperties.firstFrame = frame;
        app().adoptCel(cel);
        app().getLayer(layerNumber)->mCels.push_back(cel);
        for (int i = 0; i < kSide * kSide; ++i) {
            Favel& cell = cel->favels()[i];
            // The lowest byte is red and the highest alpha: 0xFF0000FF is opaque red, and
            // 0x80FF0000 becomes red 0, green 0, blue 255, alpha 128.
            for (int c = 0; c < 4; ++c)
                cell.color[c] = uint8_t((rgba >> (8 * c)) & 0xFF);
        }
        // Called after the cells have their colours, so that the bounds are worked out from the
        // painted cells and not from the freshly allocated ones.
        cel->recalcBounds();
        app().getKeyFrame(frame).celInLayer[size_t(layerNumber)] = cel->mIndex;
        return cel;
    }

    // Gives the document count blank key frames in place of those it had. Tests call it before
    // paint(), which needs the frame it writes to and whose entry a later call would replace.
    static void frames(int count)
    {
        std::vector<KeyFrame> blank(static_cast<size_t>(count));
        app().replaceFrames(blank.data(), count);
    }

    // A buffer of the application by number, brought to the test size on each call, so the size
    // left by an earlier user does not matter. Tests that need separate source, backdrop and
    // target ask for different numbers.
    static TykFBO& worker(int n)
    {
        TykFBO& fbo = *app().getFBO(n);
        fbo.setSize(kPixels, kPixels);
        return fbo;
    }

    // Every pixel of attachment i set to colour.
    static void fill(TykFBO& fbo, RGBA colour, int i = 0)
    {
        // The colour goes through 8 bits per channel, so components must lie between 0 and 1 and
        // come back slightly rounded: 0.5 becomes 127.5, is stored as 128 and reads as about
        // 0.502.
        ImageData image = ImageData::blank(fbo.mWidth, fbo.mHeight);
        for (int64_t p = 0; p < image.pixelCount(); ++p) {
            for (int c = 0; c < 4; ++c)
                image.pixels[p * 4 + c] = uint8_t(std::lround(colour[size_t(c)] * 255.0f));
        }
        fbo.fromData(image, i);
    }

    // Reads back the whole attachment and picks out one pixel: rows follow one another with four
    // floats per pixel, so (5, 5) in a buffer 16 wide starts at float (5 * 16 + 5) * 4 = 340. The
    // values are copied out because f points into floats, which goes away on return.
    static RGBA pixel(TykFBO& fbo, int x, int y, int i = 0)
    {
        const BinaryData floats = fbo.toFloatData(i);
        const float* f = reinterpret_cast<const float*>(floats.data) + (size_t(y) * size_t(fbo.mWidth) + size_t(x)) * 4;
        return RGBA{f[0], f[1], f[2], f[3]};
    }

    // One channel of the whole attachment, one value per pixel in row order, so a caller finds
    // pixel (x, y) at y * width + x. It costs a single read-back, where calling pixel() in a loop
    // would cost one for each pixel.
    static std::vector<float> channel(TykFBO& fbo, int c, int i = 0)
    {
        const BinaryData floats = fbo.toFloatData(i);
        const float* f = reinterpret_cast<const float*>(floats.data);
        std::vector<float> out;
        for (int p = 0; p < fbo.mWidth * fbo.mHeight; ++p)
            out.push_back(f[p * 4 + c]);
        return out;
    }

    // The default tolerance is two and a half steps of an 8-bit channel, about 0.0098, which
    // leaves room for the rounding in fill() and again in the drawing. EXPECT rather than ASSERT
    // lets a failure report all four channels.
    static void expectNear(RGBA actual, RGBA expected, float tolerance = 2.5f / 255.0f)
    {
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
    }

    // Length of the application's log at the end of SetUp; logSinceStart() returns what was added
    // after it.
    size_t mLogStart = 0;
};

TEST_F(CelCompositingGLTest, TheShippedShadersOfThePipelineCompile)
{
    const char* draw[] = {"PostDivide", "Clip", "Evil"};
    for (const char* name : draw) {
        TykShader* shader = app().getDrawShader(name);
        ASSERT_NE(shader, nullptr) << name;
        // The shader is put to use before mBroken and the compile log are looked at, and disabled
        // again so that it does not stay bound for the next one.
        shader->enable();
        TykShader::disable();
        EXPECT_FALSE(shader->mBroken) << name << shader->mCompileLog;
    }
    std::vector<TykShader*> others{app().getGlowShader("Default"), app().getGlowShader("Texture"),
                                   app().getShaderCatalogue().mGlowBlurShader, app().getPostShader("Hue Saturation"),
                                   app().getPostShader("Blur")};
    for (TykShader* shader : others) {
        ASSERT_NE(shader, nullptr);
        shader->enable();
        TykShader::disable();
        EXPECT_FALSE(shader->mBroken) << shader->mBaseName << shader->mCompileLog;
    }
    EXPECT_EQ(app().getShaderCatalogue().mGlowBlurShader->getNumPasses(), 2);
    EXPECT_TRUE(app().getPostShader("Hue Saturation")->mAtomic);
}

TEST_F(CelCompositingGLTest, ALayerWithoutACelLeavesItsTargetCleared)
{
    const int layer = add(Layer::LayerPlain, "Empty");
    frames(1);
    setCurrent(layer);
    TykFBO& target = worker(1);
    // The target starts opaque red, so the final check can tell a cleared buffer from one that was
    // merely left alone. drawCel reports false but must still have cleared it.
    fill(target, {1, 0, 0, 1});
    mRender.layer = app().getLayer(layer);
    EXPECT_FALSE(app().drawCel(mRender, &target, false));
    expectNear(pixel(target, 3, 3), {0, 0, 0, 0});
}

// Tiles, onion frames and pixel scale, counted in cels drawn and buffer sizes.
TEST_F(CelCompositingGLTest, CelsAreDrawnPerTileAndOnionFrame)
{
    const int layer = add(Layer::LayerPlain, "Walk");
    frames(5);
    for (int f = 0; f < 5; ++f)
        paint(layer, f, 0xFF0000FFu);
    setCurrent(layer);
    mRender.layer = app().getLayer(layer);
    TykFBO& target = worker(1);

    // cels is the number of cels drawCel is expected to draw. Two tiles each way make 2 * 2 = 4.
    // Onion frames reach two to either side: at frame 0 that leaves 0, 1 and 2 without looping,
    // while looping adds 3 and 4, the last of the five frames.
    struct Case {
        const char* name;
        int oversampling;
        bool onion, loop, exportQuality;
        int cels;
    };
    const Case cases[] = {
        {"one tile", 1, false, false, false, 1},
        {"oversampling 2 draws four tiles", 2, false, false, false, 4},
        {"onion frames at frame 0 without looping", 1, true, false, false, 3},
        {"looping wraps to the last frames", 1, true, true, false, 5},
        {"no onion frames in an export", 1, true, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app().getLayer(layer)->mStatic.onionSkin = c.onion;
        app().getDocData().loopPlayback = c.loop;
        // A copy, so that oversampling and export quality of one case do not carry over to the
        // next. The layer and document settings are not copied and are therefore set again in
        // every case.
        RenderData render = mRender;
        render.oversampling = c.oversampling;
        render.fullRender = c.exportQuality;
        // The counter adds up over calls, so it goes back to zero just before the call that is
        // measured.
        app().gCelsDrawn = 0;
        EXPECT_TRUE(app().drawCel(render, &target, false));
        EXPECT_EQ(app().gCelsDrawn, c.cels);
        expectNear(pixel(target, kPixels / 2, kPixels / 2), {1, 0, 0, 1});
    }

    // Pixel scale 8 at zoom 32: a quarter-size intermediate, magnified; at zoom 4
    // the scale factor is below 1 and the target is drawn directly.
    app().getLayer(layer)->mStatic.onionSkin = false;
    RenderData scaled = mRender;
    scaled.oversampling = 2;
    scaled.zoom = 32.0f;
    scaled.pixelSnapScale = 8.0f;
    app().drawCel(scaled, &target, false);
    TykFBO* pfx = app().getGLResources().targets[GLResources::kPfxCache].get();
    ASSERT_NE(pfx, nullptr);
    // Zoom 32 over pixel scale 8 makes each intermediate pixel 4 target pixels wide, so 16 / 4 = 4
    // pixels a side are enough.
    EXPECT_EQ(QMath::IVec2(pfx->mWidth, pfx->mHeight), QMath::IVec2(kPixels / 4, kPixels / 4));
    expectNear(pixel(target, kPixels / 2, kPixels / 2), {1, 0, 0, 1});
    // An odd size serves as a marker: a pass through the intermediate would resize it, so finding
    // 3 x 3 afterwards shows that it was not used. At zoom 4 the factor is 4 / 8 = 0.5.
    pfx->setSize(3, 3);
    scaled.zoom = 4.0f;
    app().drawCel(scaled, &target, false);
    EXPECT_EQ(QMath::IVec2(pfx->mWidth, pfx->mHeight), QMath::IVec2(3, 3));
    const TykFBO& aa = *app().getGLResources().targets[GLResources::kAA];
    EXPECT_EQ(QMath::IVec2(aa.mWidth, aa.mHeight), QMath::IVec2(kPixels, kPixels)) << "the AA buffer is restored";
}

TEST_F(CelCompositingGLTest, OnionFramesAreWeightedByThePowerOfTheirOffset)
{
    const int layer = add(Layer::LayerPlain, "Walk");
    frames(3);
    paint(layer, 0, 0xFF0000FFu); // red
    paint(layer, 1, 0x00000000u); // empty
    paint(layer, 2, 0xFF00FF00u); // green
    setCurrent(layer);
    app().getLayer(layer)->mStatic.onionSkin = true;
    // The weight of an onion frame is this value raised to its distance from the current frame:
    // 0.5 for a neighbour and 0.25 two frames away.
    Prefs::instance().OnionSkinOpacity = 0.5f;
    mRender.layer = app().getLayer(layer);
    mRender.frame = 2.0f;
    TykFBO& target = worker(1);
    app().drawCel(mRender, &target, false);
    // Frame 0 (offset -2) at weight 0.25 lies under frame 2's opaque green.
    expectNear(pixel(target, 8, 8), {0, 1, 0, 1});
    // From the empty middle frame both neighbours are at distance 1, so red and green each have
    // weight 0.5 and nothing opaque covers them.
    mRender.frame = 1.0f;
    app().drawCel(mRender, &target, false);
    // Red at 0.5 then green at 0.5 over it: (0.5 * 0 + 0.5 * 1 * 0.5 ...) straight.
    const RGBA red{1, 0, 0, 0.5f}, green{0, 1, 0, 0.5f};
    const float a = 0.5f + 0.5f * 0.5f;
    // With a = 0.75 this is red 0.25 / 0.75 and green 0.5 / 0.75. The checks below compare the
    // ratio of the two, 0.5, because any common divisor drops out of it, while the stored alpha is
    // the larger weight, 0.5, and not 0.75.
    const RGBA expected{0.5f * 0.5f / a, 0.5f / a, 0, std::max(red[3], green[3])};
    const RGBA got = pixel(target, 8, 8);
    EXPECT_NEAR(got[0] / got[1], expected[0] / expected[1], 0.05f);
    EXPECT_NEAR(got[3], 0.5f, 0.02f) << "alpha blends by maximum";
}

TEST_F(CelCompositingGLTest, CompositingBlendsTheLayerOverTheBufferBelow)
{
    const int layer = add(Layer::LayerPlain, "L");
    frames(1);
    setCurrent(layer);
    Layer& l = *app().getLayer(layer);
    TykFBO &layerBuffer = worker(1), &lower = worker(2), &out = worker(3);
    const RGBA top{0.2f, 0.4f, 0.8f, 0.5f}, below{1.0f, 0.6f, 0.0f, 1.0f};
    fill(layerBuffer, top);
    fill(lower, below);
    mRender.layer = &l;
    app().compositeBuffers(mRender, &layerBuffer, &lower, &out);
    // By the reference this is {0.6, 0.5, 0.4, 1}.
    expectNear(pixel(out, 5, 5), sourceOver(below, top, 1.0f));

    // Multiply differs; an invisible layer composites as Normal.
    blend(layer, "Multiply");
    app().compositeBuffers(mRender, &layerBuffer, &lower, &out);
    // Green is a channel where the two modes differ: Multiply gives 0.5 * 0.6 + 0.5 * 0.4 * 0.6 =
    // 0.42 against 0.5 for Normal. Red would show nothing, since multiplying by a backdrop of 1
    // leaves the source as it is.
    EXPECT_GT(std::abs(pixel(out, 5, 5)[1] - sourceOver(below, top, 1.0f)[1]), 0.05f);
    // The blend mode stays Multiply, so getting the Normal result again must come from the layer
    // being invisible.
    l.mStatic.visible = false;
    app().compositeBuffers(mRender, &layerBuffer, &lower, &out);
    expectNear(pixel(out, 5, 5), sourceOver(below, top, 1.0f));

    // The same buffer as source and target draws nothing and says so.
    fill(out, {0, 1, 0, 1});
    app().compositeBuffers(mRender, &layerBuffer, &lower, &lower);
    expectNear(pixel(lower, 5, 5), below);
    EXPECT_NE(logSinceStart().find("Composite buffers needs three unique FBOs"), std::string::npos);
}

TEST_F(CelCompositingGLTest, ClippingKeepsTheLayerWhereTheClipCoversIt)
{
    TykFBO &input = worker(1), &clip = worker(2), &out = worker(3);
    const RGBA layer{0.9f, 0.3f, 0.1f, 0.8f};
    fill(input, layer);
    // coverage is the factor expected on the layer's alpha; its colour must not change. Mode 0
    // takes the clip's alpha and mode 1 its brightness, and opacity fades the clip towards no
    // clipping: 1 - opacity + opacity * value. For alpha 0.25 at opacity 0.5 that is 0.625, so the
    // layer's 0.8 becomes 0.5.
    struct Case {
        int mode;
        RGBA clip;
        float opacity;
        float coverage;
    };
    // The three luminance weights add up to 1, so a mid grey has brightness 0.5.
    const float grey = 0.299f * 0.5f + 0.587f * 0.5f + 0.114f * 0.5f;
    const Case cases[] = {
        {0, {1, 1, 1, 0.25f}, 1.0f, 0.25f},
        {0, {1, 1, 1, 0.25f}, 0.5f, 0.5f + 0.5f * 0.25f},
        {1, {0.5f, 0.5f, 0.5f, 1.0f}, 1.0f, grey},
        {1, {0.5f, 0.5f, 0.5f, 1.0f}, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " opacity " << c.opacity);
        fill(clip, c.clip);
        app().clipFBO(&input, &clip, nullptr, &out, 0, c.mode, c.opacity);
        expectNear(pixel(out, 4, 4), {layer[0], layer[1], layer[2], layer[3] * c.coverage});
    }
}

TEST_F(CelCompositingGLTest, AMaskOnAGroupMasksItsPicture)
{
    const int group = add(Layer::LayerGroup, "G");
    const int inside = add(Layer::LayerPlain, "In", group);
    addMask(group, "Mask");
    frames(1);
    paint(inside, 0, 0xFF0000FFu);
    // The mask cel is opaque, so what hides the group is its darkness and not a lack of alpha. The
    // red inside must vanish and leave the green canvas colour.
    paint(layer(group).mStatic.maskLayer, 0, 0xFF000000u); // black: masks all
    setCurrent(inside);
    app().getDocData().canvasColor = 0xFF00FF00u;
    app().drawScene(mRender);
    TykFBO& aa = *app().getGLResources().targets[GLResources::kAA];
    expectNear(pixel(aa, 8, 8), {0, 1, 0, 1});
}

TEST_F(CelCompositingGLTest, RenderPassesRunTheirStrengthsAndEndInTheTarget)
{
    TykShader* counter = strengthCounter();
    const int layer = add(Layer::LayerPlain, "FX");
    frames(1);
    setCurrent(layer);
    Layer& l = *app().getLayer(layer);
    l.addPostShader(ShaderProperties(counter));
    // The property belongs to the effect on the layer, so filling it in the loop changes what the
    // next postProcessBuffer call runs. It is checked once here because each case writes through
    // the pointer.
    GUIUniform* passes = l.mPostEffects.back()->getProperty("Render_Passes");
    ASSERT_NE(passes, nullptr);
    TykFBO &target = worker(1), &swap = worker(2);
    mRender.layer = &l;
    // The layer has no cel, and export quality keeps the test clear of the canvas rule that skips
    // the effects of a cel out of view.
    mRender.fullRender = true;
    struct Case {
        float passes;
        float red;
    };
    // A fractional count runs a last pass at the remaining strength: 2.5 gives 0.1 + 0.1 + 0.05 =
    // 0.25. Zero must leave the target as it was. Odd and even counts both appear because passes
    // alternate between two buffers, yet the result has to end in target.
    for (const Case& c : {Case{2.5f, 0.25f}, Case{0.0f, 0.0f}, Case{1.0f, 0.1f}, Case{2.0f, 0.2f}}) {
        SCOPED_TRACE(c.passes);
        passes->fill(QMath::Vec4(c.passes, 0, 0, 0));
        fill(target, {0, 0, 0, 1});
        // A grey far from every expected red shows up at once if the result is taken from the swap
        // buffer or an old picture leaks in from it.
        fill(swap, {0.7f, 0.7f, 0.7f, 1});
        app().postProcessBuffer(mRender, &target, &swap);
        EXPECT_NEAR(pixel(target, 3, 3)[0], c.red, 0.01f);
    }
}

TEST_F(CelCompositingGLTest, AnOffScreenCelSkipsItsEffectsOnTheCanvasOnly)
{
    countedRedLayer();
    TykFBO &target = worker(1), &swap = worker(2);
    mRender.panX = 500.0f; // far from the canvas
    for (bool exportQuality : {false, true}) {
        SCOPED_TRACE(exportQuality ? "export" : "canvas");
        mRender.fullRender = exportQuality;
        // Refilled for each round, as the effect adds to the red already there: one pass gives 0.1
        // and a skipped effect leaves 0.
        fill(target, {0, 0, 0, 1});
        app().postProcessBuffer(mRender, &target, &swap);
        EXPECT_NEAR(pixel(target, 3, 3)[0], exportQuality ? 0.1f : 0.0f, 0.01f);
    }
}

// An integral preview of a whole frame leaves the layer an icon of its picture,
// laid over the canvas colour for the bottom layer; fractional frames leave none.
TEST_F(CelCompositingGLTest, AnIntegralPreviewStoresTheLayersIcon)
{
    Layer& l = countedRedLayer();
    app().getDocData().canvasColor = 0xFF00FF00u;
    TykFBO &target = worker(1), &swap = worker(2);
    mRender.analysisRender = true;
    mRender.frame = 0.5f;
    fill(target, {0, 0, 0, 0});
    app().postProcessBuffer(mRender, &target, &swap);
    // An empty list and an entry with a null image both count as no icon.
    EXPECT_TRUE(l.mIcons.empty() || l.mIcons[0].image.isNull());
    mRender.frame = 0.0f;
    // It has to exist before the call that makes the icon, because the icon takes its size from
    // what this window asks for.
    testsupport::GUIHookRecorder window; // a timeline asking for 8 x 8 layer thumbnails
    window.setLayerIconSize(QMath::IVec2(8, 8));
    app().postProcessBuffer(mRender, &target, &swap);
    ASSERT_FALSE(l.mIcons.empty());
    const QImage& icon = l.mIcons[0].image;
    ASSERT_EQ(icon.size(), QSize(8, 8));
    // The counter's red over transparent black, flattened over the green canvas.
    EXPECT_EQ(qAlpha(icon.pixel(4, 4)), 255);
    // The target's alpha is 0 throughout, so the canvas green shows almost unchanged, and the
    // opaque alpha comes from the flattening.
    EXPECT_GT(qGreen(icon.pixel(4, 4)), 200);
}

// A missing optional shader skips its pass: nothing is drawn and nothing crashes.
TEST_F(CelCompositingGLTest, AMissingClipOrGlowShaderSkipsItsPass)
{
    // A reference to the live list, so erasing from it hides the shaders from the application. The
    // erase drops pointers without deleting the shaders, which is why the copy in kept can bring
    // them back.
    std::vector<TykShader*>& draw = app().getShaderCatalogue().mDrawShaders;
    const std::vector<TykShader*> kept = draw;
    draw.erase(std::remove_if(draw.begin(), draw.end(),
                              [](TykShader* s) { return s->mShortName == "Clip" || s->mShortName == "Evil"; }),
               draw.end());
    TykFBO &input = worker(1), &clip = worker(2), &out = worker(3);
    fill(input, {1, 0, 0, 1});
    // Both attachments of input are bright, while out gets blue in the first and black in the
    // second, so a pass that drew anyway would change one of the colours checked below.
    fill(input, {1, 1, 1, 1}, 1);
    fill(clip, {1, 1, 1, 1});
    fill(out, {0, 0, 1, 1});
    fill(out, {0, 0, 0, 1}, 1);
    app().clipFBO(&input, &clip, nullptr, &out, 0, 0, 1.0f);
    app().compositeGlow(mRender, &input, &out, 1, 1);
    // Put back before the checks, since the catalogue belongs to the application and outlives this
    // test.
    draw = kept;
    expectNear(pixel(out, 2, 2), {0, 0, 1, 1});
    expectNear(pixel(out, 2, 2, 1), {0, 0, 0, 1});
    EXPECT_NE(logSinceStart().find("The draw shader \"Clip\" wasn't found"), std::string::npos);
}

TEST_F(CelCompositingGLTest, HueSaturationFollowsItsCPUReference)
{
    TykShader* shader = app().getPostShader("Hue Saturation");
    ASSERT_NE(shader, nullptr);
    ShaderProperties properties(shader);
    TykFBO &input = worker(1), &out = worker(2);
    fill(input, {1, 0, 0, 1});
    // The same as processColor: hue turned, saturation and value scaled in per cent.
    struct Case {
        float hue, saturation, brightness;
        RGBA expected;
    };
    // All start from pure red. A hue of 120 degrees turns it to green and -120 to blue; no
    // saturation at full value gives white; half the brightness halves the red; half the
    // saturation lifts green and blue to 0.5.
    const Case cases[] = {
        {120, 100, 100, {0, 1, 0, 1}},
        {-120, 100, 100, {0, 0, 1, 1}},
        {0, 0, 100, {1, 1, 1, 1}},
        {0, 100, 50, {0.5f, 0, 0, 1}},
        {0, 50, 100, {1, 0.5f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hue << " " << c.saturation << " " << c.brightness);
        properties.getProperty("Hue")->fill(QMath::Vec4(c.hue, 0, 0, 0));
        properties.getProperty("Saturation")->fill(QMath::Vec4(c.saturation, 0, 0, 0));
        properties.getProperty("Brightness")->fill(QMath::Vec4(c.brightness, 0, 0, 0));
        // The target comes before the source in the argument list: input is read and out is
        // written.
        app().processLayer(mRender, nullptr, properties, shader, &out, &input, 0, 0, 0, QMath::Vec4(0, 0, 0, 0), 1.0f);
        expectNear(pixel(out, 2, 2), c.expected);
    }
}

TEST_F(CelCompositingGLTest, GlowOffLeavesTheGlowBufferOpaqueBlack)
{
    app().getDocData().glowOff = 1;
    TykFBO& glow = app().getGLResources().made(GLResources::kGlow, QMath::IVec2(kPixels, kPixels), 0);
    // White with zero alpha is the opposite of the expected result in all four channels, so each
    // of them must really be written.
    fill(glow, {1, 1, 1, 0});
    app().drawGlow(mRender);
    expectNear(pixel(glow, 4, 4), {0, 0, 0, 1});
}

// One bright pixel in the glow source spreads evenly about itself, and the light
// the glow image holds grows with the glow amount.
TEST_F(CelCompositingGLTest, ABrightPixelsGlowIsSymmetricAndFollowsTheAmount)
{
    constexpr int side = 32;
    GLResources& gl = app().getGLResources();
    TykFBO& aa = gl.made(GLResources::kAA, QMath::IVec2(side, side), 0);
    aa.setSize(side, side);
    TykFBO& glow = gl.made(GLResources::kGlow, QMath::IVec2(side, side), 0);
    glow.setSize(side, side);
    ImageData source = ImageData::blank(side, side);
    std::fill(source.pixels + 3, source.pixels + side * side * 4, 0);
    for (int p = 0; p < side * side; ++p)
        source.pixels[p * 4 + 3] = 255;
    unsigned char* centre = source.pixels + (16 * side + 16) * 4;
    centre[0] = centre[1] = centre[2] = 255;
    // The glow reads its source from the second attachment of this buffer, so the bright pixel
    // goes there.
    aa.fromData(source, 1);
    RenderData render(side, side, 1.0f, 0, 0);
    render.frame = 0;
    app().getDocData().glowRadius = 6.0f;
    std::vector<double> totals;
    // The smaller amount comes first: the ratio at the end divides the second total by the first.
    for (float amount : {0.5f, 1.0f}) {
        app().getDocData().glowAmount = amount;
        app().drawGlow(render);
        const std::vector<float> red = channel(glow, 0);
        double total = 0;
        for (float v : red)
            total += v;
        totals.push_back(total);
        const float peak = *std::max_element(red.begin(), red.end());
        ASSERT_GT(peak, 0.0f);
        // Taken relative to the peak, so that the same strictness applies to both amounts.
        const float tolerance = 0.05f * peak;
        for (int d : {1, 2, 3, 5}) {
            const float right = red[16 * side + 16 + d], left = red[16 * side + 16 - d];
            const float up = red[(16 + d) * side + 16], down = red[(16 - d) * side + 16];
            EXPECT_NEAR(left, right, tolerance) << d;
            EXPECT_NEAR(up, down, tolerance) << d;
            EXPECT_NEAR(left, up, tolerance) << d;
        }
        // Twelve pixels is twice the glow radius of 6, and column 28 is still inside the 32
        // pixels.
        EXPECT_LT(red[16 * side + 16 + 12], 0.05f * peak) << "the glow stays near its source";
    }
    ASSERT_GT(totals[0], 0.0);
    EXPECT_NEAR(totals[1] / totals[0], 2.0, 0.05);
}

TEST_F(CelCompositingGLTest, AGlowPatternIsPaddedToASquareAndOnlyPNGOrJPEGIsRead)
{
    const std::string home = testsupport::tempHome().toStdString();
    QImage wide(300, 100, QImage::Format_RGBA8888);
    wide.fill(Qt::white);
    const std::string png = home + "/wide.png", bmp = home + "/wide.bmp";
    ASSERT_TRUE(wide.save(QString::fromStdString(png)));
    ASSERT_TRUE(wide.save(QString::fromStdString(bmp)));
    DocData& doc = app().getDocData();
    app().loadGlowPattern(png);
    ASSERT_EQ(doc.glowPatternWidth, 300);
    ASSERT_EQ(doc.glowPatternHeight, 300);
    EXPECT_TRUE(doc.hasCustomGlow);
    // Reads through the document's current buffer. The width 300 is fixed here, which the
    // assertions above have confirmed.
    auto alphaAt = [&](int x, int y) { return doc.GPBuffer[(size_t(y) * 300 + size_t(x)) * 4 + 3]; };
    // Padding 300 x 100 to a square adds 100 transparent rows above and below, so the picture
    // fills rows 100 to 199: row 150 is opaque, rows 10 and 290 are not.
    EXPECT_EQ(alphaAt(150, 10), 0);
    EXPECT_EQ(alphaAt(150, 150), 255);
    EXPECT_EQ(alphaAt(150, 290), 0);

    // The pointer is compared rather than the contents: a file that is refused must not even
    // replace the buffer.
    const unsigned char* kept = doc.GPBuffer;
    app().loadGlowPattern(bmp);
    EXPECT_EQ(doc.GPBuffer, kept) << "the previous pattern stays";
    EXPECT_NE(logSinceStart().find("Couldn't load image " + bmp), std::string::npos);
}

// The pattern lives outside the settings record: undoing a settings change made
// before a new pattern keeps the pattern that is loaded.
TEST_F(CelCompositingGLTest, UndoingASettingsChangeKeepsTheLoadedGlowPattern)
{
    const std::string home = testsupport::tempHome().toStdString();
    QImage small(4, 2, QImage::Format_RGBA8888), other(6, 6, QImage::Format_RGBA8888);
    small.fill(Qt::white);
    other.fill(Qt::red);
    ASSERT_TRUE(small.save(QString::fromStdString(home + "/a.png")));
    ASSERT_TRUE(other.save(QString::fromStdString(home + "/b.png")));
    const int layer = add(Layer::LayerPlain, "L");
    frames(1);
    paint(layer, 0, 0xFF0000FFu);
    setCurrent(layer);
    app().loadGlowPattern(home + "/a.png");
    // Leaves the settings change as the step that the single undo below takes back, instead of the
    // painting and loading done before it.
    app().clearUndo();
    // The settings are edited in a copy and handed over as a whole, and the undo step is closed
    // before the second pattern is loaded, so that loading falls outside it.
    DocData changed = app().getDocData();
    changed.glowAmount = 0.9f;
    app().setDocData(changed);
    app().finishUndoState();
    app().loadGlowPattern(home + "/b.png");
    app().undo(true);
    const DocData& doc = app().getDocData();
    EXPECT_FLOAT_EQ(doc.glowAmount, DocData().glowAmount);
    // The second pattern is 6 x 6, while the first, 4 x 2, would be padded to 4 x 4. Red 255 with
    // green 0 then tells its red from the first one's white.
    ASSERT_EQ(doc.glowPatternWidth, 6);
    ASSERT_EQ(doc.glowPatternHeight, 6);
    EXPECT_EQ(doc.GPBuffer[0], 255);
    EXPECT_EQ(doc.GPBuffer[1], 0);
}

TEST(GlowSamplingTest, TheLevelFollowsTheCostOfTheGlow)
{
    struct Case {
        const char* name;
        int level;
        float glow, render;
        bool turbo;
        int after;
    };
    // What counts is the glow's share of the render time, and the level moves by a factor of two
    // at most. At level 8, 0.02 / 0.2 = 10 % is over the 7 % limit and stays; 0.01 / 0.2 = 5 %
    // stays only thanks to the lower turbo limit; 0.001 / 0.1 = 1 % lets level 4 fall to 2.
    const Case cases[] = {
        {"a slow glow samples more sparsely", 4, 0.2f, 0.1f, false, 8},
        {"at 8 a glow of at least 7 % stays", 8, 0.02f, 0.2f, false, 8},
        {"in turbo 3.5 % is enough to stay", 8, 0.01f, 0.2f, true, 8},
        {"a cheap glow samples more densely", 4, 0.001f, 0.1f, false, 2},
        {"never below 2", 2, 0.001f, 0.1f, false, 2},
        {"a large share of the frame", 2, 0.02f, 0.03f, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlowSampling sampling;
        sampling.level = c.level;
        sampling.glowSeconds = c.glow;
        sampling.renderSeconds = c.render;
        sampling.update(c.turbo);
        EXPECT_EQ(sampling.level, c.after);
    }
    RenderData quick(100, 100, 50.0f, 0, 0);
    GlowSampling sparse;
    // A step of 8 needs turbo, a large glow and a render that is not an export; the checks after
    // the first take away one condition at a time and expect 4. The export flag is set last
    // because the same render data serves them all.
    sparse.level = 8;
    EXPECT_EQ(sparse.step(quick, true, 6.0f), 8);
    EXPECT_EQ(sparse.step(quick, false, 6.0f), 4) << "only while turbo sticks";
    EXPECT_EQ(sparse.step(quick, true, 3.0f), 4) << "only for large glows";
    quick.fullRender = true;
    EXPECT_EQ(sparse.step(quick, true, 6.0f), 4) << "never in exports";
}

// Across edits, current-layer changes and frame changes, a scene of painted
// layers looks the same with the caches as without them.
TEST_F(CelCompositingGLTest, VerticalCachingOfPaintedLayersChangesNoPixel)
{
    std::vector<int> layers;
    const uint32_t colours[] = {0xFF2040C0u, 0x80FF0000u, 0xFF00C000u, 0x4000FFFFu, 0xC0FFFFFFu};
    frames(2);
    for (int i = 0; i < 5; ++i) {
        layers.push_back(add(Layer::LayerPlain, "L" + std::to_string(i)));
        paint(layers.back(), 0, colours[i]);
        // The second frame has the colours in reverse order, so a picture cached for one frame
        // would be noticed in the other. The middle layer is the same in both.
        paint(layers.back(), 1, colours[4 - i]);
    }
    // This layer lies above the current one and depends on what is below it, so a cache that
    // flattened it as Normal would change the result.
    blend(layers[3], "Multiply");
    setCurrent(layers[2]);
    RenderPipeline& pipeline = app().getRenderPipeline();
    auto render = [&](bool caching) {
        pipeline.cachingEnabled = caching;
        app().drawScene(mRender);
        return channel(*app().getGLResources().targets[GLResources::kAA], 0);
    };
    // The steps build on one another: the edit and the new current layer remain in force for the
    // later ones, and caches from earlier steps are still there to go stale.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"first scene", [] {}},
        {"the same scene again", [] {}},
        {"an edit of the current layer",
         [&] {
             // The cell is written directly, so the caches are told of the change by hand;
             // otherwise the cached render could go on showing the old colour.
             app().getLayer(layers[2])->getCelAtFrame(0)->favels()[0].color[0] = 7;
             app().clearCache();
         }},
        {"another current layer", [&] { setCurrent(layers[1]); }},
        {"another frame", [this] { mRender.frame = 1.0f; }},
        {"back to the first frame", [this] { mRender.frame = 0.0f; }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.first);
        step.second();
        // The cached render comes first after each change, so it meets whatever the earlier steps
        // left in the caches; the render without caching then serves as the reference.
        const std::vector<float> cached = render(true);
        const std::vector<float> whole = render(false);
        ASSERT_EQ(cached.size(), whole.size());
        for (size_t i = 0; i < cached.size(); ++i)
            ASSERT_NEAR(cached[i], whole[i], 1.0f / 255.0f) << i;
    }
}
