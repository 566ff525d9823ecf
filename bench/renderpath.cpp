// Planning the render path of a 1000-layer tree: 40 groups under the root, half of
// them blended (so not flattened), each with 20 plain layers, two layers clipped
// to the one below them and a layer with a mask; the current layer lies in the
// middle group. Timed alone, and with the rewrite around the two caches that every
// cached canvas scene adds. Standard output goes to /dev/null while timing.
#include "BenchHome.h"
#include "support/EmptyDocument.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "document/KeyFrame.h"
#include "document/Layer.h"
#include "render/LayerTraversal.h"
#include "render/VerticalCache.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using bench::QuietStdout;

constexpr int kGroups = 40;
constexpr int kPlainPerGroup = 20;

int add(FavelApp& app, Layer::LayerType type, int parent)
{
    Layer* layer = new Layer(type);
    layer->mParent = parent;
    app.adoptLayer(layer);
    if (type == Layer::LayerMask)
        app.getLayer(parent)->mStatic.maskLayer = layer->mNumber;
    else
        app.getLayer(parent)->mChildren.push_back(layer->mNumber);
    return layer->mNumber;
}

// Builds the tree once; the current layer is a plain layer of the middle group.
FavelApp& document()
{
    static FavelApp& app = []() -> FavelApp& {
        FavelApp& a = testsupport::clearedUnrecordedDocument();
        int current = -1;
        for (int g = 0; g < kGroups; ++g) {
            const int group = add(a, Layer::LayerGroup, -1);
            if (g % 2) {
                a.getLayer(group)->mStatic.setBlendMode("Multiply");
                a.getLayer(group)->getPropertiesForBlendShader("Multiply");
            }
            for (int i = 0; i < kPlainPerGroup; ++i) {
                const int n = add(a, Layer::LayerPlain, group);
                if (g == kGroups / 2 && i == kPlainPerGroup / 2)
                    current = n;
            }
            for (int i = 0; i < 2; ++i)
                a.getLayer(add(a, Layer::LayerPlain, group))->mStatic.clipped = true;
            add(a, Layer::LayerMask, add(a, Layer::LayerPlain, group));
        }
        a.rebuildFramesAndLayers();
        a.setLayerAndFrameDirectly(current, 0);
        return a;
    }();
    return app;
}

RenderData viewRender()
{
    RenderData render(512, 512, 16.0f, 0.0f, 0.0f);
    render.frame = 0.0f;
    render.name = "bench";
    return render;
}

void BM_PlanRenderPath(benchmark::State& state)
{
    QuietStdout quiet;
    FavelApp& app = document();
    const RenderData render = viewRender();
    size_t steps = 0;
    for (auto _ : state) {
        const RenderPath path = LayerTraversal(app.document(), render).createRenderPath(-1, false);
        steps = path.steps.size();
        benchmark::DoNotOptimize(path.resultFBO);
    }
    state.counters["layers"] = app.getLayerCount();
    state.counters["steps"] = double(steps);
}
BENCHMARK(BM_PlanRenderPath)->Unit(benchmark::kMillisecond);

void BM_PlanAndRewriteAroundTheCaches(benchmark::State& state)
{
    QuietStdout quiet;
    FavelApp& app = document();
    const RenderData render = viewRender();
    SceneCacheKey view;
    view.width = render.width;
    view.height = render.height;
    view.zoom = render.zoom;
    const SceneCache empty;
    size_t steps = 0;
    for (auto _ : state) {
        const RenderPath path = LayerTraversal(app.document(), render).createRenderPath(-1, true);
        const CachedScene scene = applyVerticalCaching(app, path, {render, view, empty, empty, false});
        steps = scene.steps.size();
        benchmark::DoNotOptimize(scene.resultFBO);
    }
    state.counters["steps"] = double(steps);
}
BENCHMARK(BM_PlanAndRewriteAroundTheCaches)->Unit(benchmark::kMillisecond);

} // namespace
