// A 70-cell stroke (a 10 x 7 block painted over) on a 16 x 16 document, a painted
// 512 x 512 and a painted 2048 x 2048 one, and on the 512 x 512 one after as many
// strokes as the history holds: its release (the record closed, the snapshot taken
// again) and its undo, each timed beside copying the 70 changed cell records, the least
// work that touches them. Targets: the undo within 20x the copy and both within 2x
// across the four documents, which the per-size times show side by side.
#include "BenchHome.h"
#include "support/EmptyDocument.h"
#include "QuietStdout.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kStrokeWidth = 10;
constexpr int kStrokeHeight = 7;
constexpr int kStrokeCells = kStrokeWidth * kStrokeHeight;

// A side x side grid, its canvas the whole grid, one layer with one cel, every cell
// painted when painted is set; the cel current and the history empty.
FavelApp& documentOf(int side, bool painted)
{
    bench::QuietStdout quiet;
    FavelApp& app = testsupport::emptiedDocument();
    FavelApp::FAVEL_WIDTH = side;
    FavelApp::FAVEL_HEIGHT = side;
    app.getDocData().setCanvasRect(0, 0, side, side);
    // The selection's lookup table follows the grid just set.
    app.setSelectionArea({}, false);
    // Added as the program adds a layer, so that the tables agree and no check breaks into the timing.
    app.setUndoSuspended(true);
    Layer* layer = app.addLayer(Layer::LayerPlain);
    Cel* cel = layer->mCels.front();
    if (painted) {
        std::vector<Favel::HData> row(static_cast<size_t>(side));
        for (int x = 0; x < side; ++x)
            row[size_t(x)] = Favel::HData{{uint8_t(x), uint8_t(x * 7), 40, 255}, 0, 0, {}};
        for (int y = 0; y < side; ++y)
            cel->favels()->setRect(0, side, y, y + 1, reinterpret_cast<const char*>(row.data()),
                                   row.size() * sizeof(Favel::HData));
    }
    app.setUndoSuspended(false);
    app.setCel(0, 0);
    app.clearUndo();
    app.copyToPrevoiusState();
    return app;
}

// The block of the stroke, in the middle of the grid, painted in a colour of the turn.
void paintStroke(FavelApp& app, int side, int turn)
{
    Cel* cel = app.getCurrentCel();
    const int x0 = side / 2 - kStrokeWidth / 2, y0 = side / 2 - kStrokeHeight / 2;
    for (int y = y0; y < y0 + kStrokeHeight; ++y)
        for (int x = x0; x < x0 + kStrokeWidth; ++x) {
            Favel& cell = cel->favels()[x + int64_t(y) * side];
            cell.color[0] = uint8_t(turn);
            cell.color[1] = uint8_t(turn >> 8);
            cell.color[3] = 255;
        }
    cel->dirtyCache();
}

// Times part of each turn beside copying the stroke's records; setUp and tearDown run
// untimed around it.
template <typename SetUp, typename Timed, typename TearDown>
void timeBesideCopy(benchmark::State& state, SetUp setUp, Timed timed, TearDown tearDown)
{
    using Clock = std::chrono::steady_clock;
    std::vector<Favel> from(kStrokeCells), to(kStrokeCells);
    double queryTime = 0, floorTime = 0;
    for (auto _ : state) {
        setUp();
        const Clock::time_point start = Clock::now();
        std::memcpy(to.data(), from.data(), sizeof(Favel) * kStrokeCells);
        benchmark::ClobberMemory();
        const Clock::time_point middle = Clock::now();
        timed();
        const Clock::time_point end = Clock::now();
        tearDown();
        floorTime += std::chrono::duration<double>(middle - start).count();
        queryTime += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    const double n = double(state.iterations());
    state.counters["query_ns"] = queryTime / n * 1e9;
    state.counters["floor_ns"] = floorTime / n * 1e9;
    state.counters["ratio"] = queryTime / floorTime;
}

// Each turn paints the stroke on the document the arguments name: release times the
// record's closing (the stroke undone untimed after it), else the undo of the record.
void timeStroke(benchmark::State& state, bool release)
{
    const int side = int(state.range(0));
    FavelApp& app = documentOf(side, state.range(1) != 0);
    bench::QuietStdout quiet;
    int turn = 0;
    const auto stroke = [&] {
        app.addUndoState(UndoField::Stroke, "Paint");
        paintStroke(app, side, ++turn);
    };
    const auto close = [&] { app.finishUndoState(); };
    for (int i = 0; i < state.range(2); ++i) {
        stroke();
        close();
    }
    const auto undo = [&] { app.undo(false); };
    if (release)
        timeBesideCopy(state, stroke, close, undo);
    else
        timeBesideCopy(
            state,
            [&] {
                stroke();
                close();
            },
            undo, [] {});
    state.counters["pieces"] = app.getUndoState(0) ? double(app.getUndoState(0)->pieces.size()) : 0.0;
}

// The empty 16 x 16, the painted 512 x 512 and the painted 2048 x 2048 document, each
// with an empty history, and the painted 512 x 512 one with a stroke short of a full one.
void onTheFourDocuments(benchmark::internal::Benchmark* b)
{
    const int64_t fullButOne = FavelApp::kMaxUndoStates - 1;
    b->Args({16, 0, 0})->Args({512, 1, 0})->Args({2048, 1, 0})->Args({512, 1, fullButOne});
    b->ArgNames({"side", "painted", "history"});
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

void UndoOfAStrokeBesideCopyingItsRecords(benchmark::State& state) { timeStroke(state, false); }
BENCHMARK(UndoOfAStrokeBesideCopyingItsRecords)->Apply(onTheFourDocuments);

void ReleaseOfAStrokeBesideCopyingItsRecords(benchmark::State& state) { timeStroke(state, true); }
BENCHMARK(ReleaseOfAStrokeBesideCopyingItsRecords)->Apply(onTheFourDocuments);

} // namespace
