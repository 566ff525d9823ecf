// A full scene of a 10-layer document at 1920 x 1080: two groups (one blended),
// a layer clipped to the one below it, a layer with a two-pass blur, glow on,
// every layer a painted 64 x 64 cel, the caches off so every layer is drawn;
// the scene and its glow image. Beside it, the least work that covers the same
// target ten times: ten textured quads, timed in the same run. Both finish the
// GPU's work each iteration; the first scenes (buffers made, shaders bound) are a
// warm-up that the steady iterations leave out. Needs an X display with GL; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_scene
#include "BenchHome.h"
#include "BesideFloor.h"
#include "HiddenGLContext.h"
#include "QuietStdout.h"
#include "TexturedFill.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/KeyFrame.h"
#include "document/Layer.h"
#include "foundation/Settings.h"
#include "geometry/FavelDrawer.h"
#include "render/GLResources.h"
#include "render/RenderPipeline.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"

#include <GL/glew.h>
#include <QDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 64;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kLayers = 10;

const std::string kSourceFolder = [] {
    const std::string file = __FILE__;
    return file.substr(0, file.rfind('/')) + "/..";
}();

int add(FavelApp& app, Layer::LayerType type, int parent)
{
    Layer* layer = new Layer(type);
    layer->mParent = parent;
    app.adoptLayer(layer);
    app.getLayer(parent)->mChildren.push_back(layer->mNumber);
    if (layer->mType == Layer::LayerPlain) {
        Cel* cel = new Cel(Cel::FavelCel);
        cel->allocate(false);
        cel->mProperties.layer = layer->mNumber;
        app.adoptCel(cel);
        layer->mCels.push_back(cel);
        for (int i = 0; i < kSide * kSide; ++i) {
            Favel& f = cel->favels()[i];
            f.color[0] = uint8_t(i * 7 + layer->mNumber * 40);
            f.color[1] = uint8_t(i / kSide * 4);
            f.color[2] = uint8_t(layer->mNumber * 25);
            f.color[3] = uint8_t(128 + (i % 128));
        }
        cel->recalcBounds();
        app.getKeyFrame(0).celInLayer[size_t(layer->mNumber)] = cel->mIndex;
    }
    return layer->mNumber;
}

struct Scene {
    Scene()
    {
        bench::QuietStdout quiet;
        ready = context.ready();

        FavelApp::FAVEL_WIDTH = kSide;
        FavelApp::FAVEL_HEIGHT = kSide;
        Settings::load(kSourceFolder + "/Resources/defaults.txt");
        FavelApp& app = FavelApp::instance();
        const QString saved = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(kSourceFolder));
        app.discoverShaders();
        QDir::setCurrent(saved);
        app.setUndoSuspended(true);
        app.clearCels();
        app.clearLayers();
        app.getLayer(-1)->mChildren.clear();
        DocData& doc = app.getDocData();
        doc.x0 = doc.y0 = 0;
        doc.x1 = doc.y1 = kSide;
        doc.glowOff = 0;
        std::vector<KeyFrame> one(1);
        app.replaceFrames(one.data(), 1);
        // Ten layers: three plain at the root, a blended group of three (the last
        // clipped), a group of two, and two plain on top, one with a blur.
        for (int i = 0; i < 3; ++i)
            add(app, Layer::LayerPlain, -1);
        const int blended = add(app, Layer::LayerGroup, -1);
        app.getLayer(blended)->mStatic.setBlendMode("Multiply");
        app.getLayer(blended)->getPropertiesForBlendShader("Multiply");
        add(app, Layer::LayerPlain, blended);
        add(app, Layer::LayerPlain, blended);
        app.getLayer(add(app, Layer::LayerPlain, blended))->mStatic.clipped = true;
        const int group = add(app, Layer::LayerGroup, -1);
        add(app, Layer::LayerPlain, group);
        const int top = add(app, Layer::LayerPlain, -1);
        if (TykShader* blur = app.getPostShader("Blur"))
            app.getLayer(top)->addPostShader(ShaderProperties(blur));
        app.rebuildFramesAndLayers();
        app.setLayerAndFrameDirectly(top, 0);
        app.getRenderPipeline().cachingEnabled = false;
        layers = app.getLayerCount();

        target = std::make_unique<TykFBO>(kWidth, kHeight, true, 1);
        ready = ready && target->capture();
        target->disable();
        texture = bench::floorTexture(kSide, kSide);
    }

    // The whole canvas in view.
    static RenderData render()
    {
        const float zoom = float(kHeight) / float(kSide);
        RenderData rd(kWidth, kHeight, zoom, -0.5f * kSide * FavelDrawer::kColumnWidth, 0.5f * kSide);
        rd.oversampling = 1;
        rd.frame = 0;
        rd.name = "bench";
        return rd;
    }

    static inline char sName[] = "bench_scene";
    bench::HiddenGLContext context{sName};
    std::unique_ptr<TykFBO> target;
    GLuint texture = 0;
    int layers = 0;
    bool ready = false;
};

Scene& scene()
{
    static Scene* s = new Scene();
    return *s;
}

void BM_SceneOfTenLayersWithGlow(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no GL context with float framebuffers");
        return;
    }
    FavelApp& app = FavelApp::instance();
    const RenderData rd = Scene::render();
    bench::QuietStdout quiet;
    bench::timeBesideFloor(
        state, 1,
        [&] {
            app.drawScene(rd);
            app.drawGlow(rd);
            glFinish();
        },
        [&] { bench::texturedFill(*s.target, s.texture, kLayers); });
    state.counters["layers"] = double(s.layers);
}
BENCHMARK(BM_SceneOfTenLayersWithGlow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinWarmUpTime(0.5);

void BM_TexturedFillOfTenLayers(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no GL context with float framebuffers");
        return;
    }
    for (auto _ : state)
        bench::texturedFill(*s.target, s.texture, kLayers);
}
BENCHMARK(BM_TexturedFillOfTenLayers)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

} // namespace
