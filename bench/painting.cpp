// One freehand drag event of the Paint tool, timed beside copying the footprint's
// cell records (the least work that moves that many cells), on a 16 x 16 and a
// 512 x 512 canvas of the same 512 x 512 grid: the event's cost depends on the
// brush, not on the document. The counters give both times and their ratio.
#include "BenchHome.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "tools/ToolBase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int kGrid = 512;

// One layer with one cel on a canvas of side cells; the Paint tool's stroke open.
FavelApp& paintingDocument(int side)
{
    bench::QuietStdout quiet;
    FavelApp::FAVEL_WIDTH = kGrid;
    FavelApp::FAVEL_HEIGHT = kGrid;
    FavelApp& app = FavelApp::instance();
    static const bool made = [&app] {
        app.setupTools();
        bench::addOneCelLayer(app);
        app.setWindowSize(256, 256);
        app.setTargetZoom(16);
        app.getDocData().zoom = 16;
        app.setTool(FavelApp::PAINT);
        app.setBrushSize(5, true);
        return true;
    }();
    (void)made;
    if (app.doingStroke())
        app.finishStroke();
    app.getDocData().setCanvasRect(0, 0, side, side);
    const QMath::Vec3 middle = app.getPosForFavel(side / 2, side / 2);
    app.getDocData().viewPanX = -middle.x;
    app.getDocData().viewPanY = -middle.y;
    app.mouseMotion(120, 128);
    app.mouseClick(FavelApp::LEFT_BUTTON, true);
    return app;
}

void OneDragEventBesideCopyingItsFootprint(benchmark::State& state)
{
    FavelApp& app = paintingDocument(int(state.range(0)));
    bench::QuietStdout quiet;
    const QMath::Vec3 a = app.getRawLocalMousePos();
    std::vector<ZizIndex> cells;
    app.getIndicesBetweenpoint(a, a + QMath::Vec3(1, 0, 0), cells);
    const size_t footprint = cells.size();
    std::vector<Favel> from(footprint), to(footprint);
    using Clock = std::chrono::steady_clock;
    double eventTime = 0, floorTime = 0;
    bool right = true;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::memcpy(to.data(), from.data(), footprint * sizeof(Favel));
        benchmark::ClobberMemory();
        const Clock::time_point middle = Clock::now();
        app.mouseMotion(right ? 136 : 120, 128);
        right = !right;
        const Clock::time_point end = Clock::now();
        floorTime += std::chrono::duration<double>(middle - start).count();
        eventTime += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    app.mouseClick(FavelApp::LEFT_BUTTON, false);
    const double n = double(state.iterations());
    state.counters["event_ns"] = eventTime / n * 1e9;
    state.counters["floor_ns"] = floorTime / n * 1e9;
    state.counters["ratio"] = eventTime / floorTime;
    state.counters["footprint_cells"] = double(footprint);
}
BENCHMARK(OneDragEventBesideCopyingItsFootprint)->Arg(16)->Arg(512)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
