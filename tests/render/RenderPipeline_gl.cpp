// The scene executor in a real context with tiny buffers: the picture in the AA
// framebuffer, vertical caching against rendering everything, when the caches
// count as filled, the buffers' sizes, and what is reported.
#include "RenderPathGLFixture.h"

#include "document/KeyFrame.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Settings.h"
#include "render/GLResources.h"
#include "render/RenderPipeline.h"
#include "render/TykFBO.h"
#include "support/GLFixture.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPixels = 16;               // the view's side
constexpr uint32_t kCanvas = 0xFF3366CCu; // red CC, green 66, blue 33, opaque

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

class RenderPipelineGLTest : public RenderPathGLFixture {
protected:
    void SetUp() override
    {
        // An ASSERT in the base SetUp only returns from that function. Without this wrapper, a
        // failed context would not stop the lines below from running.
        ASSERT_NO_FATAL_FAILURE(RenderPathGLFixture::SetUp());
        // The pipeline belongs to the application and outlives a test, and render() leaves this
        // switch as it last set it.
        pipeline().cachingEnabled = true;
        // The base SetUp has already filled mRender, but this assignment replaces the whole
        // object, so frame and name must be set again.
        mRender = RenderData(kPixels, kPixels, 2.0f, 0.0f, 0.0f);
        mRender.frame = 0.0f;
        mRender.name = "test";
        app().getDocData().canvasColor = kCanvas;
    }

    static RenderPipeline& pipeline() { return app().getRenderPipeline(); }
    // Null while the slot has no buffer. The resources keep ownership, so the pointer must not be
    // held across a reset of them.
    static TykFBO* target(int slot) { return app().getGLResources().targets[size_t(slot)].get(); }
    static QMath::IVec2 sizeOf(int slot)
    {
        const TykFBO* fbo = target(slot);
        // A size of 0 by 0 stands for a buffer that has not been made.
        return fbo ? QMath::IVec2(fbo->mWidth, fbo->mHeight) : QMath::IVec2(0, 0);
    }

    // The AA framebuffer's colour attachment, RGBA bytes.
    static std::vector<int> picture()
    {
        // Needs a scene drawn beforehand, since the pointer is used without a null check. The
        // bytes are copied into the vector, so they outlive the image.
        const ImageData image = target(GLResources::kAA)->toData(0);
        return std::vector<int>(image.pixels, image.pixels + image.pixelCount() * 4);
    }

    // Expected bytes for a picture of one colour, lowest byte first: kCanvas gives 204, 102, 51,
    // 255 for each pixel.
    static std::vector<int> filled(int pixels, uint32_t rgba)
    {
        std::vector<int> out;
        for (int i = 0; i < pixels; ++i) {
            for (int c = 0; c < 4; ++c)
                out.push_back(int((rgba >> (8 * c)) & 0xFF));
        }
        return out;
    }

    static bool near(const std::vector<int>& a, const std::vector<int>& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            // One level of difference per channel is allowed for rounding in the shaders and the
            // filtering.
            if (std::abs(a[i] - b[i]) > 1)
                return false;
        }
        return true;
    }

    std::vector<int> render(bool caching)
    {
        pipeline().cachingEnabled = caching;
        app().drawScene(mRender);
        return picture();
    }

    // Five plain layers over two frames; C is current.
    std::vector<int> fiveLayers()
    {
        std::vector<int> layers;
        for (const char* name : {"A", "B", "C", "D", "E"})
            layers.push_back(add(Layer::LayerPlain, name));
        std::vector<KeyFrame> two(2);
        app().replaceFrames(two.data(), 2);
        // Two layers lie below C and two above it, so both the lower and the upper cache have
        // something to hold. The call comes after the frames are replaced because it rebuilds
        // them.
        setCurrent(layers[2]);
        return layers;
    }
};

TEST_F(RenderPipelineGLTest, ASceneLeavesItsPictureInTheAAFramebuffer)
{
    fiveLayers();
    app().drawScene(mRender);
    EXPECT_EQ(sizeOf(GLResources::kAA), QMath::IVec2(kPixels, kPixels));
    // The layers hold no drawing, so the canvas colour is expected in every pixel.
    EXPECT_TRUE(near(picture(), filled(kPixels * kPixels, kCanvas)));

    // Twice the size, filtered down.
    mRender.supersampling = 2;
    // A new colour keeps the first picture from passing for the second.
    app().getDocData().canvasColor = 0xFF10E080u;
    app().clearCache();
    app().drawScene(mRender);
    EXPECT_EQ(sizeOf(GLResources::kAA), QMath::IVec2(kPixels, kPixels));
    // Slot 7 holds the scene at 32 by 32 before it is filtered down to the 16 by 16 picture.
    EXPECT_EQ(sizeOf(7), QMath::IVec2(2 * kPixels, 2 * kPixels));
    EXPECT_TRUE(near(picture(), filled(kPixels * kPixels, 0xFF10E080u)));
}

// Across edits, current-layer changes and frame changes, the cached scene shows
// what rendering every layer shows; a scene like the one before takes both zones
// from the caches, and a changed one captures them again.
TEST_F(RenderPipelineGLTest, VerticalCachingChangesNoPixel)
{
    const std::vector<int> layers = fiveLayers();
    struct Step {
        const char* name;
        std::function<void()> change;
        bool cachesUsed;
    };
    // The changes add up: each row starts from the state the row before it left. Going back to the
    // first frame misses the caches as well, because by then they hold the second frame's scene.
    // In the last row only the render's name changes, and that alone keeps the caches from being
    // used.
    const std::vector<Step> steps = {
        {"first scene", [] {}, false},
        {"the same scene again", [] {}, true},
        {"a canvas colour edit",
         [] {
             app().getDocData().canvasColor = 0xFF204060u;
             app().clearCache();
         },
         false},
        {"after the edit", [] {}, true},
        {"another current layer", [&] { setCurrent(layers[1]); }, false},
        {"another frame", [this] { mRender.frame = 1.0f; }, false},
        {"back to the first frame", [this] { mRender.frame = 0.0f; }, false},
        {"panning renders without caches", [this] { mRender.name = "Pan changed"; }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        const std::vector<int> cached = render(true);
        const CachedScene& scene = pipeline().lastScene();
        // Checked before the render without caching below, which replaces the last scene that this
        // reference points to.
        EXPECT_EQ(scene.lowerUsed && scene.upperUsed, s.cachesUsed);
        // This second render must leave the caches intact, or the rows that expect them to be used
        // would fail.
        EXPECT_EQ(cached, render(false));
        EXPECT_TRUE(near(cached, filled(kPixels * kPixels, app().getDocData().canvasColor)));
    }
}

// An unchanged scene drawn again would take both caches; switched off, neither is
// filled or taken, and the picture stays the same.
TEST_F(RenderPipelineGLTest, CachingSwitchedOffNeitherFillsNorTakesTheCaches)
{
    fiveLayers();
    render(true);
    const std::vector<int> cached = render(true);
    // Shows that this scene does use both caches when allowed to; otherwise the checks below would
    // pass without proving anything.
    ASSERT_TRUE(pipeline().lastScene().lowerUsed && pipeline().lastScene().upperUsed);
    Prefs& prefs = Prefs::instance();
    // The preference is shared by the whole process, so it is restored on any way out of the test.
    const auto restore = qScopeGuard([&prefs, saved = prefs.DisableCaching] { prefs.DisableCaching = saved; });
    struct Case {
        const char* name;
        bool enabled;
        bool disabledInPreferences;
    };
    // Each row closes one of the two switches and leaves the other open, so either must be enough
    // by itself.
    const Case cases[] = {{"the caching switch off", false, false}, {"the DisableCaching preference", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app().clearCache();
        prefs.DisableCaching = c.disabledInPreferences;
        // The first scene could at most fill the caches; only a second one could take from them.
        for (int scene = 0; scene < 2; ++scene) {
            pipeline().cachingEnabled = c.enabled;
            app().drawScene(mRender);
            EXPECT_FALSE(pipeline().lastScene().lowerUsed || pipeline().lastScene().upperUsed);
            EXPECT_EQ(picture(), cached);
        }
        EXPECT_FALSE(app().mLowerCacheValid || app().mUpperCacheValid);
    }
}

TEST_F(RenderPipelineGLTest, ACacheCountsAsFilledOnlyOnceCaptured)
{
    const std::vector<int> layers = fiveLayers();
    setCurrent(layers[0]);
    app().drawScene(mRender);
    EXPECT_FALSE(app().mLowerCacheValid); // nothing lies below the bottom layer
    EXPECT_TRUE(app().mUpperCacheValid);

    setCurrent(layers[2]);
    app().drawScene(mRender);
    ASSERT_TRUE(app().mLowerCacheValid);
    EXPECT_EQ(pipeline().lowerCache().key.currentLayer, layers[2]);
    // The lower zone ends at the layer directly below the current one, here B under C.
    EXPECT_EQ(pipeline().lowerCache().key.boundaryLayer, layers[1]);

    // Back at the bottom, the middle layer's lower cache is not taken.
    setCurrent(layers[0]);
    app().drawScene(mRender);
    EXPECT_FALSE(pipeline().lastScene().lowerUsed);
    // With nothing below the current layer there is no step after which the lower zone could be
    // captured, which -1 expresses.
    EXPECT_EQ(pipeline().lastScene().lowerCaptureStep, -1);
}

TEST_F(RenderPipelineGLTest, BuffersAreMadeAtTheRenderSizeAndShrinkAfterALargeRender)
{
    fiveLayers();
    // Buffers are made only when a scene needs them; SetUp has just emptied the resources.
    EXPECT_TRUE(app().getGLResources().framebuffers().empty());
    mRender.paddingX = mRender.paddingY = 2;
    app().drawScene(mRender);
    // A padding of 2 on both sides turns 16 into 20.
    const int padded = kPixels + 4;
    // Bit n stands for slot n. The path is put together from the last scene only to ask which
    // slots its steps name; slot 7 is expected in addition, whether a step names it or not.
    const int mask = RenderPath{pipeline().lastScene().steps, pipeline().lastScene().resultFBO, {}}.getFBOMask();
    for (int n = 0; n < RenderStep::kPoolSize; ++n) {
        const bool used = (mask & (1 << n)) || n == 7;
        EXPECT_EQ(sizeOf(n), used ? QMath::IVec2(padded, padded) : QMath::IVec2(0, 0)) << n;
    }
    EXPECT_EQ(sizeOf(GLResources::kAA), QMath::IVec2(padded, padded));

    // An export larger than the window: afterwards only slot 7 and the picture keep
    // its size.
    const int windowWidth = app().getWindowWidth(), windowHeight = app().getWindowHeight();
    // The window is made 16 by 16 so that the export of 64 by 64 counts as larger than it,
    // whatever size the window had before.
    app().setWindowSize(kPixels, kPixels);
    RenderData exported(4 * kPixels, 4 * kPixels, 8.0f, 0.0f, 0.0f);
    exported.fullRender = true;
    exported.frame = 0.0f;
    exported.name = "export";
    app().drawScene(exported);
    for (int n = 0; n < RenderStep::kPoolSize - 1; ++n) {
        // Slots that no scene has needed are still missing and have no size to check.
        if (target(n)) {
            EXPECT_EQ(sizeOf(n), QMath::IVec2(RenderPipeline::kIdleSide, RenderPipeline::kIdleSide)) << n;
        }
    }
    EXPECT_EQ(sizeOf(7), QMath::IVec2(4 * kPixels, 4 * kPixels));
    EXPECT_EQ(sizeOf(GLResources::kAA), QMath::IVec2(4 * kPixels, 4 * kPixels));

    mRender.paddingX = mRender.paddingY = 0;
    app().drawScene(mRender);
    // The large buffers are not kept for the next small scene: both go back to 16 by 16.
    EXPECT_EQ(sizeOf(7), QMath::IVec2(kPixels, kPixels));
    EXPECT_EQ(sizeOf(GLResources::kAA), QMath::IVec2(kPixels, kPixels));
    app().setWindowSize(windowWidth, windowHeight);
}

TEST_F(RenderPipelineGLTest, LayersLeftOutAreWarnedOfOnceAndListedForOffScreenRenders)
{
    const int deep = poolStarvingTree();
    // The log is shared with earlier tests, so only the text added from here on is searched.
    const size_t start = Loggin::instance().fullLog().size();
    app().drawScene(mRender);
    app().drawScene(mRender);
    mRender.fullRender = true;
    app().drawScene(mRender);
    const std::string log = Loggin::instance().fullLog().substr(start);
    // Three scenes leave Deep out, yet the warning appears once: the second scene does not repeat
    // it, and the full render adds none.
    EXPECT_EQ(count(log, "Show on-canvas warning:  Too many nested layers to draw: \"Deep\" is left out"), 1u);
    EXPECT_EQ(pipeline().lastStarvedLayers(), std::vector<int>{deep});
    EXPECT_TRUE(near(picture(), filled(kPixels * kPixels, kCanvas)));
}

TEST_F(RenderPipelineGLTest, StepsNamingNoBufferOrTheirOwnTargetDoNothing)
{
    fiveLayers();
    // Drawing a scene first makes the buffers, so slot 3 exists for the steps below.
    app().drawScene(mRender);
    TykFBO* worker = app().getFBO(3);
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(app().getFBO(-1), nullptr);
    EXPECT_EQ(app().getFBO(42), nullptr);
    EXPECT_EQ(app().getFBO(98), target(GLResources::kCache));
    EXPECT_FALSE(app().doRenderStep(mRender, RenderStep::copy(3, 3, "")));
    EXPECT_FALSE(app().doRenderStep(mRender, RenderStep::copy(42, 3, "")));
    RenderStep clip = RenderStep::clip(-1, 1, 2, 3, 3, 1.0f, 0, "");
    EXPECT_FALSE(app().doRenderStep(mRender, clip));
    // A valid step on the same slot succeeds, so the refusals above come from the steps and not
    // from slot 3.
    EXPECT_TRUE(app().doRenderStep(mRender, RenderStep::empty(3, "")));
}
