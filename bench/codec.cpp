// Writing and reading a million cell-sized records (20 bytes: the 12-byte cell
// content as cel records copy it, then column, row and linear index) through the
// record codec, measured beside a plain memcpy of the same bytes.
#include "foundation/UtilBinary.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kCells = 1000000;
constexpr int kGridWidth = 1000;
constexpr size_t kRecordBytes = 20;

struct CellRecord {
    unsigned char content[12]; // R, G, B, A, texture number, shard shape, six reserved bytes
    int16_t x;
    int16_t y;
    int32_t index;
};
static_assert(sizeof(CellRecord) == kRecordBytes, "a cell record is 20 bytes");

const std::vector<CellRecord>& cells()
{
    static const std::vector<CellRecord> all = [] {
        std::vector<CellRecord> v(kCells);
        for (int i = 0; i < kCells; ++i) {
            CellRecord& c = v[size_t(i)];
            std::memset(c.content, 0, sizeof c.content);
            c.content[0] = static_cast<unsigned char>(i * 3);
            c.content[1] = static_cast<unsigned char>(i * 5);
            c.content[2] = 200;
            c.content[3] = 255;
            c.content[4] = static_cast<unsigned char>(i % 7);
            c.content[5] = static_cast<unsigned char>(i % 3);
            c.x = static_cast<int16_t>(i % kGridWidth);
            c.y = static_cast<int16_t>(i / kGridWidth);
            c.index = i;
        }
        return v;
    }();
    return all;
}

void writeCells(Util::ByteWriter& out)
{
    for (const CellRecord& c : cells()) {
        out.writeBytes(c.content, sizeof c.content);
        Util::writeInt16(c.x, out);
        Util::writeInt16(c.y, out);
        Util::writeUInt32(unsigned(c.index), out);
    }
}

const std::vector<char>& encodedCells()
{
    static const std::vector<char> bytes = [] {
        Util::ByteWriter out(size_t(kCells) * kRecordBytes);
        writeCells(out);
        return out.take();
    }();
    return bytes;
}

void reportBytes(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * kCells * int64_t(kRecordBytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * kCells);
}

void BM_CodecWriteCells(benchmark::State& state)
{
    cells();
    Util::ByteWriter out(size_t(kCells) * kRecordBytes);
    for (auto _ : state) {
        out.clear();
        writeCells(out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    reportBytes(state);
}

void BM_CodecReadCells(benchmark::State& state)
{
    const std::vector<char>& bytes = encodedCells();
    std::vector<CellRecord> back(kCells);
    for (auto _ : state) {
        Util::ByteReader in(bytes.data(), bytes.size());
        for (CellRecord& c : back) {
            in.readBytes(c.content, sizeof c.content);
            c.x = Util::readInt16(in);
            c.y = Util::readInt16(in);
            c.index = int32_t(Util::readUInt32(in));
        }
        if (!in.ok())
            state.SkipWithError("the records did not read back");
        benchmark::DoNotOptimize(back.data());
        benchmark::ClobberMemory();
    }
    reportBytes(state);
}

void BM_MemcpyCells(benchmark::State& state)
{
    const std::vector<CellRecord>& source = cells();
    std::vector<CellRecord> copy(kCells);
    for (auto _ : state) {
        std::memcpy(copy.data(), source.data(), size_t(kCells) * kRecordBytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    reportBytes(state);
}

} // namespace

BENCHMARK(BM_CodecWriteCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodecReadCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyCells)->Unit(benchmark::kMillisecond);
