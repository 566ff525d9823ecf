// Passes whose inputs are known blank, in a real context after the program's own
// start-up: drawing a layer that draws nothing, compositing it by the Normal blend
// and scattering a black glow are replaced by clears. Each document is rendered
// with the replacement and without it: the pictures are the same bytes, the
// passes are left out where they add nothing and run where they add something.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Profiler.h"
#include "render/GLResources.h"
#include "render/RenderPipeline.h"
#include "render/RenderStep.h"
#include "render/TykFBO.h"
#include "support/GridSize.h"
#include "support/StartedApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kOpaqueCanvas = 0xFF3366CCu;
constexpr uint32_t kHalfCanvas = 0x803366CCu;
constexpr uint32_t kCell = 0xFF20C0F0u;

// Which of the passes that may be left out ran during one render.
struct Passes {
    bool drawCel = false;
    bool blend = false;
    bool glow = false;

    bool operator==(const Passes& o) const { return drawCel == o.drawCel && blend == o.blend && glow == o.glow; }
};

std::ostream& operator<<(std::ostream& out, const Passes& p)
{
    return out << "{draw cel " << p.drawCel << ", blend " << p.blend << ", glow " << p.glow << "}";
}

int calls(const char* block)
{
    const quickprof::BlockTimes* times = quickprof::Profiler::instance().getProfileBlock(block);
    return times ? times->calls : 0;
}

struct Rendered {
    std::vector<unsigned char> bytes;
    Passes passes;
};

class BlankPassesGLTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        quickprof::Profiler& profiler = quickprof::Profiler::instance();
        if (!profiler.enabled())
            profiler.init(0.0, "", 1, quickprof::MILLISECONDS); // as the program's start does
        mLayer = app().getLayer(app().getCurrentLayer());
        ASSERT_NE(mLayer, nullptr);
        ASSERT_NE(app().getCurrentCel(), nullptr);
        mSavedBlend = mLayer->mStatic.blendMode;
        mSavedOnion = mLayer->mStatic.onionSkin;
        mSavedGrid = mLayer->getProperty(Layer::GridRow)->enabled;
        emptyDocument();
    }

    void TearDown() override
    {
        app().getRenderPipeline().skipBlankPasses = true;
        mLayer->mStatic.setBlendMode(mSavedBlend);
        mLayer->mStatic.onionSkin = mSavedOnion;
        mLayer->getProperty(Layer::GridRow)->enabled = mSavedGrid;
        app().clearCache();
    }

    // A 2 x 2 canvas with a glow that shows, its one layer plain and its cel empty.
    void emptyDocument()
    {
        testsupport::setCanvas(0, 0, 2, 2);
        app().setWindowSize(48, 32);
        exactPixelRender(4);
        DocData& doc = app().getDocData();
        doc.glowOff = 0;
        doc.glowAmount = 1.0f;
        doc.glowRadius = 2.0f;
        doc.canvasMode = 0;
        doc.canvasColor = kOpaqueCanvas;
        doc.zoom = 8.0f;
        mLayer->mStatic.setBlendMode("Normal");
        mLayer->mStatic.onionSkin = false;
        mLayer->getProperty(Layer::GridRow)->enabled = false;
        Cel* cel = app().getCurrentCel();
        cel->allocate(false);
        cel->recalcBounds();
    }

    static void paintCell()
    {
        Cel* cel = app().getCurrentCel();
        std::memcpy(cel->favels()[0].color, &kCell, 4);
        cel->recalcBounds();
    }

    // The document's picture at its pixel resolution, and the passes it took.
    static Rendered render(bool skip)
    {
        app().getRenderPipeline().skipBlankPasses = skip;
        app().clearCache();
        const int draws = calls("RenderStep:  Draw Cel"), blends = calls("RenderStep:  Composite Buffers"),
                  glows = calls("runGlowPasses");
        const ImageData image = app().drawToBuffer(app().getDocumentRasterView(false, false), true);
        Rendered out;
        out.bytes.assign(image.pixels, image.pixels + image.pixelCount() * 4);
        out.passes = {calls("RenderStep:  Draw Cel") > draws, calls("RenderStep:  Composite Buffers") > blends,
                      calls("runGlowPasses") > glows};
        return out;
    }

    Layer* mLayer = nullptr;
    std::string mSavedBlend;
    bool mSavedOnion = false;
    bool mSavedGrid = false;
};

struct Case {
    const char* document;
    std::function<void(Layer&)> setUp;
    Passes passes; // with the blank passes left out
};

TEST_F(BlankPassesGLTest, PassesThatAddNothingAreLeftOutAndThePictureStaysTheSame)
{
    const Passes none{false, false, false}, all{true, true, true};
    const std::vector<Case> cases = {
        {"an empty layer on an opaque canvas", [](Layer&) {}, none},
        {"an empty layer on a transparent canvas", [](Layer&) { app().getDocData().canvasMode = 1; }, none},
        {"a painted layer", [](Layer&) { paintCell(); }, all},
        {"a painted layer without glow",
         [](Layer&) {
             paintCell();
             app().getDocData().glowAmount = 0.0f;
         },
         {true, true, false}},
        // Source-over by zero coverage is exact only over alpha 0 or 1.
        {"an empty layer on a half-transparent canvas colour",
         [](Layer&) { app().getDocData().canvasColor = kHalfCanvas; },
         {false, true, true}},
        {"an empty layer drawing its cell lines", [](Layer& l) { l.getProperty(Layer::GridRow)->enabled = true; },
         all},
        {"an empty layer with onion skins", [](Layer& l) { l.mStatic.onionSkin = true; }, all},
        {"an empty layer blended by Multiply",
         [](Layer& l) {
             l.mStatic.setBlendMode("Multiply");
             l.getPropertiesForBlendShader("Multiply");
         },
         {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        emptyDocument();
        c.setUp(*mLayer);
        const Rendered full = render(false);
        const Rendered lean = render(true);
        ASSERT_FALSE(full.bytes.empty());
        EXPECT_EQ(full.passes, all) << "without skipping every pass runs";
        EXPECT_EQ(lean.passes, c.passes);
        EXPECT_TRUE(full.bytes == lean.bytes) << "the same picture";
    }
}

// The canvas's first frame of a new document: the main view with its caches and
// the current layer, enlarged to the view.
TEST_F(BlankPassesGLTest, TheFirstFrameOfAnEmptyDocumentRunsNoLayerOrGlowPass)
{
    GLResources& gl = app().getGLResources();
    std::vector<unsigned char> pictures[2];
    for (const bool skip : {false, true}) {
        app().getRenderPipeline().skipBlankPasses = skip;
        app().clearCache();
        const int draws = calls("RenderStep:  Draw Cel"), blends = calls("RenderStep:  Composite Buffers"),
                  glows = calls("runGlowPasses");
        app().postRedraw("test", false);
        app().draw();
        const ImageData shown = gl.targets[size_t(RenderStep::kPoolSize - 1)]->toData(0);
        pictures[skip].assign(shown.pixels, shown.pixels + shown.pixelCount() * 4);
        const Passes ran{calls("RenderStep:  Draw Cel") > draws, calls("RenderStep:  Composite Buffers") > blends,
                         calls("runGlowPasses") > glows};
        const Passes expected = skip ? Passes{} : Passes{true, true, true};
        EXPECT_EQ(ran, expected) << "skipping " << skip;
    }
    ASSERT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

} // namespace
