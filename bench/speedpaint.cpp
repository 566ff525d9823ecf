// Speed-paint recordings beside the least work that answers the same question:
// parsing a recording of 1,000,000 "Set Favel" records beside a bounded-reader walk
// over the same fields (target within 1.5x); replaying 100,000 of them beside writing
// those cells directly (within 2x); a 1,000-point STROKE line beside painting the same
// segments through modifyFavels (within 1.2x). Standard output goes to /dev/null.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "foundation/UtilBinary.h"
#include "scripting/ScriptCommandList.h"
#include "scripting/SpeedPaintLogger.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Side of the square grid in cells. The 262,144 cells exceed the 100,000 records of the replay, so
// no cell repeats there, while the 1,000,000 parsed records go round the grid more than three
// times.
constexpr int kSide = 512;

// count "Set Favel" records over the grid, all due at once.
std::vector<char> recording(int count)
{
    // The record count goes first, then the records back to back, which is the order the bounded
    // walk below relies on. Cells go row by row: record 1000 lands on x = 488, y = 1.
    Util::ByteWriter out;
    Util::writeUInt32(uint32_t(count), out);
    for (int i = 0; i < count; ++i) {
        SpeedPaintLogger::LogData r;
        r.command = SpeedPaintLogger::SetFavel;
        r.x = int16_t(i % kSide);
        r.y = int16_t((i / kSide) % kSide);
        // The first two bytes are the low 16 bits of i, so neighbouring records differ: i = 300
        // gives 44 and 1.
        const uint8_t bytes[6] = {uint8_t(i), uint8_t(i >> 8), 40, 255, 0, 0};
        std::memcpy(r.favel, bytes, 6);
        r.toData(out);
    }
    return out.take();
}

// The time of work beside its floor, each iteration's query timed alone.
struct Timed {
    using Clock = std::chrono::steady_clock;
    // Sums in seconds over all iterations, so the ratio weighs a long iteration more than a short
    // one.
    double query = 0, floor = 0;
    template <typename F> static double seconds(F f)
    {
        const Clock::time_point start = Clock::now();
        f();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    void report(benchmark::State& state, int perIteration) const
    {
        // With 5 iterations of 1,000,000 records and a query sum of 0.05 s, query_ns comes to 10.
        const double items = double(state.iterations()) * perIteration;
        state.counters["query_ns"] = query / items * 1e9;
        state.counters["floor_ns"] = floor / items * 1e9;
        state.counters["ratio"] = query / floor;
        state.SetItemsProcessed(int64_t(items));
    }
};

void ParseBesideBoundedWalk(benchmark::State& state)
{
    bench::QuietStdout quiet;
    bench::classicModeOver(kSide);
    const int count = 1000000;
    const std::vector<char> bytes = recording(count);
    Timed timed;
    int64_t sum = 0;
    for (auto _ : state) {
        // The queue a parse fills is made and emptied outside the timing.
        auto logger = std::make_unique<SpeedPaintLogger>(FavelApp::instance());
        const double spent = Timed::seconds([&] { logger->fromData(bytes.data(), bytes.size(), true); });
        if (logger->recording().size() != size_t(count))
            state.SkipWithError("the recording did not parse whole");
        // The filled queue is freed before the walk starts, so its release counts towards neither
        // side.
        logger.reset();
        timed.query += spent;
        state.SetIterationTime(spent);
        timed.floor += Timed::seconds([&] {
            // Every record's fields read through the same cursor.
            Util::ByteReader in(bytes.data(), bytes.size());
            Util::readUInt32(in);
            SpeedPaintLogger::LogData r;
            // A failed read ends the walk as surely as the end of the bytes does.
            while (in.ok() && !in.atEnd()) {
                r.time = int(Util::readUInt32(in));
                // The byte is taken as signed and shifted by 127, so 0x81 (-127) gives command 0
                // and 0 gives 127.
                r.command = int(int8_t(Util::readByte(in))) + 127;
                r.flag = uint8_t(Util::readByte(in));
                r.x = Util::readInt16(in);
                r.y = Util::readInt16(in);
                in.readBytes(r.favel, 6);
                // Keeps the compiler from dropping field reads whose values nothing else uses.
                benchmark::DoNotOptimize(r);
                ++sum;
            }
        });
    }
    timed.report(state, count);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(ParseBesideBoundedWalk)->UseManualTime()->Unit(benchmark::kMillisecond);

void ReplayBesideDirectWrites(benchmark::State& state)
{
    bench::QuietStdout quiet;
    bench::classicModeOver(kSide);
    FavelApp& app = FavelApp::instance();
    app.setCel(0, 0);
    Cel* cel = app.getCurrentCel();
    const int count = 100000;
    const std::vector<char> bytes = recording(count);
    SpeedPaintLogger& logger = app.mSpeedPaintLogger;
    Timed timed;
    for (auto _ : state) {
        // Loaded anew in each iteration, outside both timings, because the replay loop below runs
        // until the queue is empty.
        logger.fromData(bytes.data(), bytes.size(), false);
        timed.floor += Timed::seconds([&] {
            for (int i = 0; i < count; ++i) {
                const int x = i % kSide, y = (i / kSide) % kSide;
                const uint8_t value[6] = {uint8_t(i), uint8_t(i >> 8), 40, 255, 0, 0};
                // The same six bytes as in the records, so the replay that follows meets a cel
                // already holding these values.
                std::memcpy(&cel->favels()[int64_t(y) * kSide + x], value, 6);
                cel->expandBounds(QMath::IVec2(x, y));
            }
            // Called once for the whole batch, inside the floor's time.
            app.postCelUpdate();
        });
        const double spent = Timed::seconds([&] {
            // Steps of 0.01 repeat until no record is left, so the time covers the whole queue
            // however many records one step takes.
            while (!logger.replay().empty())
                logger.update(0.01f);
        });
        timed.query += spent;
        state.SetIterationTime(spent);
    }
    timed.report(state, count);
}
BENCHMARK(ReplayBesideDirectWrites)->UseManualTime()->Unit(benchmark::kMillisecond);

void StrokeBesideModifyFavels(benchmark::State& state)
{
    bench::QuietStdout quiet;
    bench::classicModeOver(kSide);
    FavelApp& app = FavelApp::instance();
    // A static initialiser runs once per process, although the library may call this function
    // several times while it settles the iteration count.
    static const bool tools = [&app] {
        app.setupTools();
        return true;
    }();
    (void)tools;
    app.setCel(0, 0);
    app.setTool(FavelApp::PAINT);
    app.setBrushSize(3, true);
    const int points = 1000;
    std::vector<QMath::Vec3> path;
    std::string line = "STROKE";
    for (int i = 0; i < points; ++i) {
        // Both coordinates stay within 20 to 479, inside the grid. They wrap separately: x goes
        // from 475 at i = 65 to 22 at i = 66, so some segments cross most of the grid.
        const int x = 20 + (i * 7) % 460, y = 20 + (i * 13) % 460;
        // Each point is kept both as a position and as text, so the two sides draw the same path.
        path.push_back(scriptCellPosition(app, x, y));
        line += " " + std::to_string(x) + " " + std::to_string(y);
    }
    bench::timeBesideFloor(
        state, points,
        [&] { app.doAction(ScriptLine(line)); },
        [&] {
            // 1,000 points give 999 segments; the first alone passes true to modifyFavels, and
            // finishStroke follows the last, so each run is one whole stroke.
            for (size_t k = 0; k + 1 < path.size(); ++k) {
                std::vector<ZizIndex> cells;
                app.getIndicesBetweenpoint(path[k], path[k + 1], cells);
                app.modifyFavels(cells, k == 0);
            }
            app.finishStroke();
        });
}
BENCHMARK(StrokeBesideModifyFavels)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
