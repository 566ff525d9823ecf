// Writing and reading a million cell-sized records (20 bytes: the 12-byte cell
// content as cel records copy it, then column, row and linear index) through the
// record codec, a field at a time and a record at a time (one bounds check per
// record), each timed beside a plain memcpy of the same bytes in the same run.
#include "BesideFloor.h"
#include "foundation/UtilBinary.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// One static table of records is the source for both directions: the writers encode it into a
// cleared buffer, and the readers decode bytes that writeFieldByField made from it. The benchmark
// templates take the writer or reader as a compile-time parameter, so both styles go through the
// same timing code and floor. After the timing, a read run compares the decoded records with the
// table and reports an error if they differ.
constexpr int kCells = 1000000;
// An index divided by this gives the row, and the remainder is the column: index 123456 has x 456
// and y 123. A million cells make 1000 rows, so both stay within 0 to 999 and fit int16_t.
constexpr int kGridWidth = 1000;
constexpr size_t kRecordBytes = 20;

struct CellRecord {
    unsigned char content[12]; // R, G, B, A, texture number, shard shape, six reserved bytes
    int16_t x;
    int16_t y;
    int32_t index;
};
// The fields lie at offsets 0, 12, 14 and 16 with no padding, which the whole-table memcpy and the
// memcmp after reading depend on.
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

void writeFieldByField(Util::ByteWriter& out)
{
    for (const CellRecord& c : cells()) {
        out.writeBytes(c.content, sizeof c.content);
        Util::writeInt16(c.x, out);
        Util::writeInt16(c.y, out);
        Util::writeUInt32(unsigned(c.index), out);
    }
}

void writeRecordByRecord(Util::ByteWriter& out)
{
    for (const CellRecord& c : cells()) {
        // The stores below must fill all 20 bytes at the offsets writeFieldByField reaches by
        // appending. The pointer serves this record only; the next pass asks for a new one.
        unsigned char* at = out.growUnsigned(kRecordBytes);
        std::memcpy(at, c.content, sizeof c.content);
        Util::storeInt16(c.x, at + 12);
        Util::storeInt16(c.y, at + 14);
        Util::storeUInt32(uint32_t(c.index), at + 16);
    }
}

bool readFieldByField(Util::ByteReader& in, std::vector<CellRecord>& back)
{
    for (CellRecord& c : back) {
        in.readBytes(c.content, sizeof c.content);
        c.x = Util::readInt16(in);
        c.y = Util::readInt16(in);
        c.index = int32_t(Util::readUInt32(in));
    }
    // The reader's state is asked once, after the loop, so short input does not end the loop early
    // as it does in readRecordByRecord.
    return in.ok();
}

bool readRecordByRecord(Util::ByteReader& in, std::vector<CellRecord>& back)
{
    for (CellRecord& c : back) {
        const unsigned char* at = in.consumeUnsigned(kRecordBytes);
        if (!at)
            return false;
        std::memcpy(c.content, at, sizeof c.content);
        c.x = Util::loadInt16(at + 12);
        c.y = Util::loadInt16(at + 14);
        c.index = int32_t(Util::loadUInt32(at + 16));
    }
    return true;
}

const std::vector<char>& encodedCells()
{
    static const std::vector<char> bytes = [] {
        Util::ByteWriter out(size_t(kCells) * kRecordBytes);
        // Both readers get these bytes, so readRecordByRecord passes the final comparison only if
        // its offsets agree with this layout.
        writeFieldByField(out);
        return out.take();
    }();
    return bytes;
}

// The floor: the same bytes copied whole.
struct MemcpyFloor {
    std::vector<CellRecord> copy = std::vector<CellRecord>(kCells);
    void operator()()
    {
        std::memcpy(copy.data(), cells().data(), size_t(kCells) * kRecordBytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
};

void reportBytes(benchmark::State& state)
{
    // The product is 64 bits wide from its first factor: at 20,000,000 bytes a pass, 108 passes
    // already exceed a 32-bit int.
    state.SetBytesProcessed(int64_t(state.iterations()) * kCells * int64_t(kRecordBytes));
}

template <void (*Write)(Util::ByteWriter&)> void BM_CodecWrite(benchmark::State& state)
{
    // Builds the static table now, as its first use would otherwise fall inside the timed work.
    cells();
    Util::ByteWriter out(size_t(kCells) * kRecordBytes);
    bench::timeBesideFloor(
        state, kCells,
        [&] {
            out.clear();
            Write(out);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        },
        MemcpyFloor());
    reportBytes(state);
}

template <bool (*Read)(Util::ByteReader&, std::vector<CellRecord>&)> void BM_CodecRead(benchmark::State& state)
{
    const std::vector<char>& bytes = encodedCells();
    std::vector<CellRecord> back(kCells);
    bool ok = true;
    bench::timeBesideFloor(
        state, kCells,
        [&] {
            Util::ByteReader in(bytes.data(), bytes.size());
            // Read stands before ok so that it still runs after an earlier failure; the other
            // order would skip the decoding and time an almost empty pass.
            ok = Read(in, back) && ok;
            benchmark::DoNotOptimize(back.data());
            benchmark::ClobberMemory();
        },
        MemcpyFloor());
    if (!ok || std::memcmp(back.data(), cells().data(), bytes.size()) != 0)
        state.SkipWithError("the records did not read back");
    reportBytes(state);
}

} // namespace

BENCHMARK_TEMPLATE(BM_CodecWrite, writeFieldByField)
    ->Name("CodecWriteFieldByFieldBesideMemcpy")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CodecWrite, writeRecordByRecord)
    ->Name("CodecWriteRecordByRecordBesideMemcpy")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CodecRead, readFieldByField)
    ->Name("CodecReadFieldByFieldBesideMemcpy")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CodecRead, readRecordByRecord)
    ->Name("CodecReadRecordByRecordBesideMemcpy")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
