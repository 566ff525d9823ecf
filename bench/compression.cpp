// Deflating and inflating a full cell grid (512 x 512 cells of 20 bytes, as the
// undo history and cel records do), each timed beside zlib's own one-call compress
// and uncompress of the same bytes in the same run.
#include "BesideFloor.h"
#include "foundation/UtilCompression.h"

#include <zlib.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kGridSide = 512;
constexpr int kCellBytes = 20;

// Cell records as a painted grid holds them: a painted disc in a transparent
// field, each cell carrying its column, row and linear index.
const std::vector<unsigned char>& cellGrid()
{
    static const std::vector<unsigned char> grid = [] {
        std::vector<unsigned char> bytes(size_t(kGridSide) * kGridSide * kCellBytes, 0);
        for (int y = 0; y < kGridSide; ++y) {
            for (int x = 0; x < kGridSide; ++x) {
                const int index = y * kGridSide + x;
                unsigned char* cell = &bytes[size_t(index) * kCellBytes];
                const int dx = x - 256, dy = y - 256;
                if (dx * dx + dy * dy < 160 * 160) {
                    cell[0] = static_cast<unsigned char>(x * 3);
                    cell[1] = static_cast<unsigned char>(y * 5);
                    cell[2] = 200;
                    cell[3] = 255;
                    cell[4] = static_cast<unsigned char>(index % 3);
                }
                const int16_t column = static_cast<int16_t>(x), row = static_cast<int16_t>(y);
                const int32_t linear = index;
                std::memcpy(cell + 12, &column, 2);
                std::memcpy(cell + 14, &row, 2);
                std::memcpy(cell + 16, &linear, 4);
            }
        }
        return bytes;
    }();
    return grid;
}

void ZipBesideCompress(benchmark::State& state)
{
    const auto& grid = cellGrid();
    std::vector<unsigned char> out(compressBound(uLong(grid.size())));
    bench::timeBesideFloor(
        state, 1,
        [&] {
            BinaryData zipped = Util::zipData(grid.data(), int(grid.size()));
            benchmark::DoNotOptimize(zipped.data);
        },
        [&] {
            uLongf size = uLongf(out.size());
            compress(out.data(), &size, grid.data(), uLong(grid.size()));
            benchmark::DoNotOptimize(out.data());
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(grid.size()));
}

void UnzipBesideUncompress(benchmark::State& state)
{
    const auto& grid = cellGrid();
    const BinaryData zipped = Util::zipData(grid.data(), int(grid.size()));
    std::vector<unsigned char> out(grid.size());
    bench::timeBesideFloor(
        state, 1,
        [&] {
            BinaryData back = Util::unzipData(zipped, int64_t(grid.size()), true, int64_t(grid.size()));
            benchmark::DoNotOptimize(back.data);
        },
        [&] {
            uLongf size = uLongf(out.size());
            uncompress(out.data(), &size, zipped.data, uLong(zipped.size));
            benchmark::DoNotOptimize(out.data());
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(grid.size()));
    state.counters["compression"] = double(grid.size()) / double(zipped.size);
}

} // namespace

BENCHMARK(ZipBesideCompress)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UnzipBesideUncompress)->UseManualTime()->Unit(benchmark::kMillisecond);
