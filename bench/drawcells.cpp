// Drawing a cel of 512 x 512 cells, every one painted, through the classic mode's
// body pass into a 1920 x 1080 float framebuffer, beside the least work that fills
// the same target: one textured quad over it. Both finish the GPU's work each
// iteration. Needs an X display with GL; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_drawcells
// The log goes to a temporary folder, so the run touches no user folder.
#include "BenchHome.h"
#include "DrawShaders.h"
#include "HiddenGLContext.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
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
constexpr int kWidth = 1920, kHeight = 1080;

// A hidden GL 2.1 context, the draw shaders, one layer showing a painted cel, and the target.
struct Scene {
    Scene()
    {
        bench::QuietStdout quiet;
        ready = context.ready();

        bench::useGridWithDrawShaders(kSide, {"Standard", "ImageCel", "Straight"});
        FavelApp& app = FavelApp::instance();
        cel = bench::addOneCelLayer(app);
        layer = app.getLayer(cel->mProperties.layer);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                Favel& f = cel->favels()[x + y * kSide];
                f.color[0] = uint8_t(x);
                f.color[1] = uint8_t(y);
                f.color[2] = 128;
                f.color[3] = 255;
            }
        }
        cel->recalcBounds();
        target = std::make_unique<TykFBO>(kWidth, kHeight, true, 1);
        ready = ready && target->capture();
        target->disable();

        std::vector<unsigned char> texels(size_t(kSide) * kSide * 4, 200);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }

    // The whole cel in view at the zoom that fits its height: above the one-texel shortcut.
    RenderData render() const
    {
        const float zoom = float(kHeight) / float(kSide);
        RenderData rd(kWidth, kHeight, zoom, -0.5f * kSide * FavelDrawer::kColumnWidth, 0.5f * kSide);
        rd.oversampling = 1;
        rd.frame = 0;
        rd.layer = layer;
        rd.cel = cel;
        rd.drawFlags = 0x1;
        return rd;
    }

    static inline char sName[] = "bench_drawcells";
    bench::HiddenGLContext context{sName};
    std::unique_ptr<TykFBO> target;
    Layer* layer = nullptr;
    Cel* cel = nullptr;
    GLuint texture = 0;
    bool ready = false;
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
    for (auto _ : state) {
        s.target->enable();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        benchmark::DoNotOptimize(drawer.drawScene(rd));
        glFinish();
        s.target->disable();
    }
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
