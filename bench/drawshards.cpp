// Drawing a cel of 512 x 512 cells, every one painted in large areas of one colour
// (one colour per 12 x 12 tile), into a 1920 x 1080 float framebuffer: the classic
// mode's body pass of the same cel is the floor. The shard mode's fast pass (the
// layer being edited) should be no slower; its merged-run pass (any other layer)
// at least twice as fast. Each iteration finishes the GPU's work. Needs an X display
// with GL; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_drawshards
#include "BenchHome.h"
#include "DrawShaders.h"
#include "HiddenGLContext.h"
#include "ModeSceneDraw.h"
#include "QuietStdout.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "modes/ShardDrawer.h"
#include "render/TykFBO.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kSide = 512;
constexpr int kWidth = 1920, kHeight = 1080;

// Two layers showing the same painting; layer 0 is the one being edited.
struct Scene {
    Scene()
    {
        bench::QuietStdout quiet;
        ready = context.ready();
        bench::useGridWithDrawShaders(kSide, {"Standard", "TurboZuravos", "ImageCel"});
        FavelApp& app = FavelApp::instance();
        for (int i = 0; i < 2; ++i) {
            layers[i] = new Layer(Layer::LayerPlain);
            app.adoptLayer(layers[i]);
            cels[i] = new Cel(Cel::FavelCel);
            cels[i]->allocate(false);
            cels[i]->mProperties.layer = i;
            app.adoptCel(cels[i]);
            layers[i]->mCels.push_back(cels[i]);
            app.getKeyFrame(0).celInLayer[i] = cels[i]->mIndex;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    Favel& f = cels[i]->favels()[x + y * kSide];
                    f.color[0] = uint8_t(x / 12 * 20);
                    f.color[1] = uint8_t(y / 12 * 20);
                    f.color[2] = 128;
                    f.color[3] = 255;
                }
            cels[i]->recalcBounds();
        }
        app.rebuildFramesAndLayers();
        app.setCel(0, 0);
        app.getCurrentDrawer(); // makes the mode list
        target = std::make_unique<TykFBO>(kWidth, kHeight, true, 1);
        ready = ready && target->capture();
        target->disable();
    }

    // The whole cel in view at the zoom that fits its height.
    RenderData render(FavelDrawer& mode, int layer) const
    {
        const float zoom = float(kHeight) / (float(kSide) * mode.getRowHeight());
        const float w = float(kSide) * mode.getColumnWidth(), h = float(kSide) * mode.getRowHeight();
        RenderData rd(kWidth, kHeight, zoom, -0.5f * w, 0.5f * h);
        rd.oversampling = 1;
        rd.frame = 0;
        rd.layer = layers[layer];
        rd.cel = cels[layer];
        rd.drawFlags = 0x1;
        return rd;
    }

    static inline char sName[] = "bench_drawshards";
    bench::HiddenGLContext context{sName};
    std::unique_ptr<TykFBO> target;
    Layer* layers[2] = {};
    Cel* cels[2] = {};
    bool ready = false;
};

Scene& scene()
{
    static Scene* s = new Scene();
    return *s;
}

void drawIn(benchmark::State& state, const char* mode, int layer)
{
    Scene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no GL context with float framebuffers");
        return;
    }
    FavelApp& app = FavelApp::instance();
    app.setCurrentDrawer(mode);
    FavelDrawer& drawer = *app.getCurrentDrawer();
    const RenderData rd = s.render(drawer, layer);
    // The merged runs are built once, as for a layer that is not being edited.
    if (auto* shards = dynamic_cast<ShardDrawer*>(&drawer)) {
        const Cel::ShardGeometry g = s.cels[layer]->getCompressedGeometry();
        state.counters["merged"] = g.cells.valid ? 1 : 0;
        state.counters["shard_mode"] = shards->mShardMode;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::drawModeScene(*s.target, drawer, rd));
}

void BM_ClassicBodiesFloor(benchmark::State& state)
{
    drawIn(state, "Standard", 0);
}
BENCHMARK(BM_ClassicBodiesFloor)->Unit(benchmark::kMillisecond);

void BM_ShardFastPass(benchmark::State& state)
{
    drawIn(state, "Shards", 0);
}
BENCHMARK(BM_ShardFastPass)->Unit(benchmark::kMillisecond);

void BM_ShardMergedRuns(benchmark::State& state)
{
    drawIn(state, "Shards", 1);
}
BENCHMARK(BM_ShardMergedRuns)->Unit(benchmark::kMillisecond);

} // namespace
