// Structural edits at the size of a large document: adding 1000 layers (each with
// its first cel), adding one more layer to 50, 500 and 999, adding 2000 frames one
// at a time, one rebuild of the frame tables of a document of 1000 layers by 2000
// frames beside the writing of such a table alone, and the memory that 1000 layers
// without keys take. Targets: the 1000th layer's add within 2x the 50th's, the
// rebuild within 10x the table's writing, the memory below 20 MB, a frame added at
// 2000 frames within 2x of one added at 20. Undo is suspended, so that the history's
// records are not measured with the edit. Standard output goes to /dev/null while timing.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "support/EmptyDocument.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "document/Layer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

// Every allocation of the program counts its bytes: each block carries its size
// ahead of what the caller sees.
namespace {
std::atomic<long long> gLiveBytes{0};
constexpr size_t kHeader = alignof(std::max_align_t);
} // namespace

void* operator new(size_t size)
{
    auto* block = static_cast<char*>(std::malloc(size + kHeader));
    if (!block)
        throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = size;
    gLiveBytes += static_cast<long long>(size);
    return block + kHeader;
}

void operator delete(void* p) noexcept
{
    if (!p)
        return;
    char* block = static_cast<char*>(p) - kHeader;
    gLiveBytes -= static_cast<long long>(*reinterpret_cast<size_t*>(block));
    std::free(block);
}

void* operator new[](size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

using bench::QuietStdout;

constexpr int kLayers = 1000;
constexpr int kFrames = 2000;
constexpr int kGridSide = 16;

// The emptied document on the small grid, undo suspended.
FavelApp& emptyDocument()
{
    FavelApp::FAVEL_WIDTH = kGridSide;
    FavelApp::FAVEL_HEIGHT = kGridSide;
    FavelApp::instance().setUndoSuspended(true);
    return testsupport::emptiedDocument();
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

// The cost of the one layer added to a document of state.range(0) layers.
void BM_OneMoreLayer(benchmark::State& state)
{
    QuietStdout quiet;
    FavelApp& app = emptyDocument();
    for (int i = 0; i < state.range(0); ++i)
        app.addLayer(Layer::LayerPlain);
    for (auto _ : state) {
        benchmark::DoNotOptimize(app.addLayer(Layer::LayerPlain));
        state.PauseTiming();
        app.removeLayer(app.getLayerCount() - 1);
        state.ResumeTiming();
    }
    state.counters["layers"] = app.getLayerCount();
}
BENCHMARK(BM_OneMoreLayer)->Arg(50)->Arg(500)->Arg(999)->Unit(benchmark::kMicrosecond)->Iterations(50);

// The mean time of count adds one after another, only those timed, once grow has
// brought the document to the size they start at.
template <typename Grow, typename Add> double secondsPerAdd(int count, Grow grow, Add add)
{
    grow();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        add();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
}

// The adds to a small document beside those to a large one, made by setUp, in one
// run: the iteration time is the large one's.
template <typename SetUp, typename Adds>
void laterAddsBesideEarlier(benchmark::State& state, SetUp setUp, Adds adds, int small, int large,
                            const char* smallName, const char* largeName)
{
    constexpr int kAdds = 20;
    QuietStdout quiet;
    for (auto _ : state) {
        state.PauseTiming();
        FavelApp& app = setUp();
        const double early = adds(app, small - kAdds / 2, kAdds);
        const double late = adds(app, large - kAdds, kAdds);
        state.ResumeTiming();
        state.SetIterationTime(late);
        state.counters[smallName] = early * 1e6;
        state.counters[largeName] = late * 1e6;
        state.counters["ratio"] = late / early;
    }
}

double secondsPerLayerAdd(FavelApp& app, int layers, int count)
{
    return secondsPerAdd(
        count,
        [&] {
            while (app.getLayerCount() < layers)
                app.addLayer(Layer::LayerPlain);
        },
        [&] { benchmark::DoNotOptimize(app.addLayer(Layer::LayerPlain)); });
}

// The adds of the 41st to the 60th layer beside those of the 981st to the 1000th,
// in one run (ratio: target within 2x).
void BM_ThousandthLayerBesideFiftieth(benchmark::State& state)
{
    laterAddsBesideEarlier(state, emptyDocument, secondsPerLayerAdd, 50, kLayers, "50th_us", "1000th_us");
}
BENCHMARK(BM_ThousandthLayerBesideFiftieth)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(5);

// What 1000 layers without keys (each with its first cel) keep allocated.
void BM_LayerMemory(benchmark::State& state)
{
    QuietStdout quiet;
    for (auto _ : state) {
        FavelApp& app = emptyDocument();
        const long long before = gLiveBytes;
        addLayers(app);
        state.counters["MiB"] = double(gLiveBytes - before) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_LayerMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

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

double secondsPerFrameAdd(FavelApp& app, int frames, int count)
{
    return secondsPerAdd(
        count,
        [&] {
            if (app.getNumAnimationFrames() < frames)
                app.addFrame(frames - app.getNumAnimationFrames());
        },
        [&] { app.addFrame(1); });
}

FavelApp& oneLayerDocument()
{
    FavelApp& app = emptyDocument();
    app.addLayer(Layer::LayerPlain);
    return app;
}

// The adds of the 11th to the 30th frame beside those of the 1981st to the 2000th,
// one layer, in one run (ratio: target within 2x).
void BM_FrameAddAt2000BesideAt20(benchmark::State& state)
{
    laterAddsBesideEarlier(state, oneLayerDocument, secondsPerFrameAdd, 20, kFrames, "20th_us", "2000th_us");
}
BENCHMARK(BM_FrameAddAt2000BesideAt20)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(5);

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

// The floor of a rebuild: a fresh frame table of the same size, every layer's slot written.
void writeFrameTable()
{
    std::vector<KeyFrame> fresh(static_cast<size_t>(kFrames));
    for (int f = 0; f < kFrames; ++f) {
        for (int l = 0; l < kLayers; ++l)
            fresh[size_t(f)].celInLayer[l] = l;
        fresh[size_t(f)].number = f;
    }
    benchmark::DoNotOptimize(fresh.data());
    benchmark::ClobberMemory();
}

void BM_WriteFrameTable(benchmark::State& state)
{
    for (auto _ : state)
        writeFrameTable();
}
BENCHMARK(BM_WriteFrameTable)->Unit(benchmark::kMillisecond);

// One rebuild of 1000 layers by 2000 frames beside writing its table (ratio: target within 10x).
void BM_RebuildFramesBesideWritingItsTable(benchmark::State& state)
{
    QuietStdout quiet;
    FavelApp& app = emptyDocument();
    addLayers(app);
    app.addFrame(kFrames - 1);
    bench::timeBesideFloor(state, 1, [&app] { app.rebuildFrames(); }, writeFrameTable);
}
BENCHMARK(BM_RebuildFramesBesideWritingItsTable)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
