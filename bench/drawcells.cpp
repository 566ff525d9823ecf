// Drawing a cel of 512 x 512 cells, every one painted, through the classic mode's
// body pass into a 1920 x 1080 float framebuffer, beside the least work that fills
// the same target: one textured quad over it. Both finish the GPU's work each
// iteration. Needs an X display with GL; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_drawcells
// The log goes to a temporary folder, so the run touches no user folder.
#include "BenchHome.h"
#include "ModeSceneDraw.h"
#include "PaintedCelScene.h"
#include "TexturedFill.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "geometry/FavelDrawer.h"
#include "render/TykFBO.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 512;

// The painted cel's scene and the texture the floor covers the target with.
struct Scene : bench::PaintedCelScene {
    Scene() : PaintedCelScene(sName, kSide)
    {
        texture = bench::floorTexture(kSide, kSide);
    }
    RenderData render() const { return PaintedCelScene::render(FavelDrawer::kColumnWidth); }

    static inline char sName[] = "bench_drawcells";
    GLuint texture = 0;
};

Scene& scene()
{
    static Scene* s = new Scene();
    return *s;
}

void BM_DrawCel512Bodies(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no GL context with float framebuffers");
        return;
    }
    FavelDrawer& drawer = *FavelApp::instance().getCurrentDrawer();
    const RenderData rd = s.render();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::drawModeScene(*s.target, drawer, rd));
    state.counters["cells"] = double(drawer.visibleTiles().count);
}
BENCHMARK(BM_DrawCel512Bodies)->Unit(benchmark::kMillisecond);

void BM_TexturedFillOfTheSameTarget(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no GL context with float framebuffers");
        return;
    }
    for (auto _ : state)
        bench::texturedFill(*s.target, s.texture, 1);
}
BENCHMARK(BM_TexturedFillOfTheSameTarget)->Unit(benchmark::kMillisecond);

} // namespace
