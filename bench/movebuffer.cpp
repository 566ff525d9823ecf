// One nudge of a floating 512 x 512-cell canvas: every selection entry moves, the
// lookup table is rebuilt and every record follows its entry. Timed beside copying
// the floating records once, the least work that touches each of them.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
#include "document/Favels.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 512;

// The whole canvas selected and lifted into the floating buffer.
FavelApp& floatingCanvas()
{
    bench::QuietStdout quiet;
    FavelApp::FAVEL_WIDTH = kSide;
    FavelApp::FAVEL_HEIGHT = kSide;
    FavelApp& app = FavelApp::instance();
    static const bool made = [&app] {
        app.setupTools();
        bench::addOneCelLayer(app);
        app.getDocData().setCanvasRect(0, 0, kSide, kSide);
        app.setCel(0, 0);
        app.updateSLUT();
        app.selectAllFavels(true, false);
        app.moveSelection(1, 0, true, false);
        return true;
    }();
    (void)made;
    return app;
}

void OneNudgeOfAFloatingCanvasBesideCopyingItsRecords(benchmark::State& state)
{
    FavelApp& app = floatingCanvas();
    bench::QuietStdout quiet;
    const std::vector<Favel>& records = app.getMoveBuffer()->favels;
    if (records.size() != size_t(kSide) * kSide) {
        state.SkipWithError("the floating buffer does not hold the whole canvas");
        return;
    }
    std::vector<Favel> copy(records.size());
    int step = -1;
    bench::timeBesideFloor(
        state, 1,
        [&] {
            app.moveSelection(step, 0, true, false);
            step = -step;
        },
        [&] {
            std::memcpy(copy.data(), records.data(), records.size() * sizeof(Favel));
            benchmark::ClobberMemory();
        });
    state.counters["records"] = double(records.size());
}
BENCHMARK(OneNudgeOfAFloatingCanvasBesideCopyingItsRecords)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
