// Writing and reading the record of a 512 x 512 cel (a painted disc with outlines
// along its rim), each timed beside a plain memcpy of the record's bytes in the
// same run. The log
// and the cel reader's report go to a temporary folder and to /dev/null, so the
// run touches no user folder and prints only the results.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "QuietStdout.h"
#include "document/Favels.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bench::QuietStdout;

constexpr int kSide = 512;

Cel& paintedCel()
{
    static Cel* cel = [] {
        FavelApp::FAVEL_WIDTH = kSide;
        FavelApp::FAVEL_HEIGHT = kSide;
        DocData& doc = FavelApp::instance().getDocData();
        doc.x0 = doc.y0 = 0;
        doc.x1 = doc.y1 = kSide;
        Cel* c = new Cel(Cel::FavelCel);
        c->allocate(false);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int dx = x - kSide / 2, dy = y - kSide / 2, r2 = dx * dx + dy * dy;
                Favel* cell = c->favelAt(QMath::IVec2(x, y));
                if (r2 < 160 * 160) {
                    cell->color[0] = uint8_t(x * 3);
                    cell->color[1] = uint8_t(y * 5);
                    cell->color[2] = 200;
                    cell->color[3] = 255;
                }
                if (r2 >= 159 * 159 && r2 < 160 * 160)
                    c->outlines.byIndex(lineIndexFor(x, y, (x + y) % 6)) = Outline(0xFF00FFFFu, 128, 0, 0);
            }
        }
        c->outlines.updateOrderedList(true);
        return c;
    }();
    return *cel;
}

// The floor: the record's bytes copied whole.
struct MemcpyFloor {
    explicit MemcpyFloor(const BinaryData& record) : record(record), copy(size_t(record.size)) {}
    void operator()()
    {
        std::memcpy(copy.data(), record.data, copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    BinaryData record;
    std::vector<unsigned char> copy;
};

void WriteCelRecordBesideMemcpy(benchmark::State& state)
{
    Cel& cel = paintedCel();
    const BinaryData record = cel.createSaveData(true, false);
    bench::timeBesideFloor(
        state, 1,
        [&] {
            BinaryData written = cel.createSaveData(true, false);
            benchmark::DoNotOptimize(written.data);
        },
        MemcpyFloor(record));
    state.SetBytesProcessed(int64_t(state.iterations()) * record.size);
}

void ReadCelRecordBesideMemcpy(benchmark::State& state)
{
    const BinaryData record = paintedCel().createSaveData(true, false);
    Cel target(Cel::FavelCel);
    QuietStdout quiet;
    bench::timeBesideFloor(
        state, 1,
        [&] {
            const bool ok = target.fromData(record.data, unsigned(record.size));
            benchmark::DoNotOptimize(ok);
        },
        MemcpyFloor(record));
    state.SetBytesProcessed(int64_t(state.iterations()) * record.size);
}

} // namespace

BENCHMARK(WriteCelRecordBesideMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCelRecordBesideMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);
