// Structural edits at the size of a large document: adding 1000 layers (each with
// its first cel), adding 2000 frames one at a time, and one rebuild of the frame
// tables of a document of 1000 layers by 2000 frames. Undo is suspended, so that
// the history's records are not measured with the edit. Standard output goes to
// /dev/null while timing.
#include "BenchHome.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "document/Layer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using bench::QuietStdout;

constexpr int kLayers = 1000;
constexpr int kFrames = 2000;
constexpr int kGridSide = 16;

// A document without layers, cels or history, one frame long.
FavelApp& emptyDocument()
{
    FavelApp& app = FavelApp::instance();
    FavelApp::FAVEL_WIDTH = kGridSide;
    FavelApp::FAVEL_HEIGHT = kGridSide;
    app.setUndoSuspended(true);
    app.clearCels();
    app.freeDeletedCels();
    app.clearLayers();
    app.getLayer(-1)->mChildren.clear();
    std::vector<KeyFrame> one(1);
    app.replaceFrames(one.data(), 1);
    app.clearUndo();
    return app;
}

void addLayers(FavelApp& app)
{
    for (int i = 0; i < kLayers; ++i)
        app.addLayer(Layer::LayerPlain);
}

void BM_AddLayers(benchmark::State& state)
{
    QuietStdout quiet;
    for (auto _ : state) {
        state.PauseTiming();
        FavelApp& app = emptyDocument();
        state.ResumeTiming();
        addLayers(app);
        benchmark::DoNotOptimize(app.getLayerCount());
    }
}
BENCHMARK(BM_AddLayers)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AddFrames(benchmark::State& state)
{
    QuietStdout quiet;
    for (auto _ : state) {
        state.PauseTiming();
        FavelApp& app = emptyDocument();
        app.addLayer(Layer::LayerPlain);
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i)
            app.addFrame(1);
        benchmark::DoNotOptimize(app.getNumAnimationFrames());
    }
}
BENCHMARK(BM_AddFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RebuildFrames(benchmark::State& state)
{
    QuietStdout quiet;
    FavelApp& app = emptyDocument();
    addLayers(app);
    app.addFrame(kFrames - 1);
    for (auto _ : state)
        app.rebuildFrames();
    state.counters["layers"] = app.getLayerCount();
    state.counters["frames"] = app.getNumAnimationFrames();
}
BENCHMARK(BM_RebuildFrames)->Unit(benchmark::kMillisecond);

} // namespace
