// The Voronoi mode's recomputation of every cell of a 256 x 256 canvas after a width
// change (the seeds placed again and every polygon swept in its chunk), timed beside
// sorting the same seeds by row, then column, which is the sweep's first step, in the
// same run. Floor: within 50 times the sort. The log goes to a temporary folder.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "modes/VoronoiDrawer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSide = 256;

VoronoiDrawer& voronoiMode()
{
    static VoronoiDrawer* mode = [] {
        bench::QuietStdout quiet;
        FavelApp::FAVEL_WIDTH = kSide + 64;
        FavelApp::FAVEL_HEIGHT = kSide + 64;
        FavelApp& app = FavelApp::instance();
        DocData& doc = app.getDocData();
        doc.x0 = doc.y0 = 0;
        doc.x1 = doc.y1 = kSide;
        bench::addOneCelLayer(app);
        // The first ask makes the mode list.
        app.getCurrentDrawer();
        app.setCurrentDrawer("Voronoi");
        return dynamic_cast<VoronoiDrawer*>(app.getCurrentDrawer());
    }();
    return *mode;
}

void RecomputeEveryCellAfterAWidthChangeBesideSortingTheSeeds(benchmark::State& state)
{
    bench::QuietStdout quiet;
    VoronoiDrawer& mode = voronoiMode();
    mode.getCanvasTopLeft();
    // The canvas's seeds as (x, y) pairs, the sweep's input.
    struct Seed {
        float x, y;
    };
    std::vector<Seed> seeds;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            seeds.push_back({mode.cellAt(c, r)->position.x, mode.cellAt(c, r)->position.y});
    std::vector<Seed> sorted;
    bool wider = false;
    const int before = mode.cellRecalculations();
    bench::timeBesideFloor(
        state, kSide * kSide,
        [&] {
            wider = !wider;
            mode.mWidth.jumpTo(wider ? 1.2f : 1.1547005f);
            mode.mNeedsPoints = true;
            mode.getCanvasTopLeft();
            benchmark::DoNotOptimize(mode.cellAt(kSide / 2, kSide / 2)->area);
        },
        [&] {
            sorted = seeds;
            std::sort(sorted.begin(), sorted.end(),
                      [](const Seed& a, const Seed& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
            benchmark::DoNotOptimize(sorted.data());
        });
    // Every cell of the canvas was computed in every iteration.
    if (mode.cellRecalculations() - before != int(state.iterations()) * kSide * kSide) {
        state.SkipWithError("the recomputation did not cover the canvas");
        return;
    }
    state.counters["floor_ratio"] = 50;
}

} // namespace

BENCHMARK(RecomputeEveryCellAfterAWidthChangeBesideSortingTheSeeds)->UseManualTime()->Unit(benchmark::kMillisecond);
