// The memory of cels on a 512 x 512 grid, counted by this program's own operator
// new: 600 cels of 10 painted cells each, the cells scattered at random so that
// each one is likely to need a tile of its own (painted through favelAt(), argument
// 0, or read from their records, 1), beside one cel with every cell painted. The
// counters are the heap bytes the cels hold once made.
#include "BenchHome.h"
#include "QuietStdout.h"
#include "document/Favels.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

namespace {

// The bytes allocated through operator new and not yet freed.
std::atomic<int64_t> gLiveBytes{0};

// Each block carries its size in a header that keeps the block's alignment.
constexpr size_t kHeader = alignof(std::max_align_t);

void* counted(size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block)
        return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    gLiveBytes += int64_t(size);
    return block + kHeader;
}

void release(void* pointer)
{
    if (!pointer)
        return;
    unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
    gLiveBytes -= int64_t(*reinterpret_cast<size_t*>(block));
    std::free(block);
}

} // namespace

void* operator new(size_t size)
{
    if (void* p = counted(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace {

using bench::QuietStdout;

constexpr int kSide = 512;
constexpr int kCels = 600;
constexpr int kPaintedCells = 10;
constexpr double kMB = 1024.0 * 1024.0;

using Cels = std::vector<std::unique_ptr<Cel>>;

void useGrid()
{
    FavelApp::FAVEL_WIDTH = kSide;
    FavelApp::FAVEL_HEIGHT = kSide;
    DocData& doc = FavelApp::instance().getDocData();
    doc.x0 = doc.y0 = 0;
    doc.x1 = doc.y1 = kSide;
}

std::unique_ptr<Cel> newCel()
{
    auto cel = std::make_unique<Cel>(Cel::FavelCel);
    cel->allocate(false);
    return cel;
}

void paint(Cel& cel, int x, int y, uint32_t rgba)
{
    Favel* cell = cel.favelAt(QMath::IVec2(x, y));
    for (int i = 0; i < 4; ++i)
        cell->color[i] = uint8_t(rgba >> (8 * i));
}

Cels paintedCels()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(0, kSide - 1);
    Cels cels;
    for (int i = 0; i < kCels; ++i) {
        cels.push_back(newCel());
        for (int k = 0; k < kPaintedCells; ++k)
            paint(*cels.back(), place(random), place(random), 0xFF000000u | uint32_t(i * kPaintedCells + k));
    }
    return cels;
}

// The cels' records, made before the count starts.
const std::vector<BinaryData>& records()
{
    static const std::vector<BinaryData> all = [] {
        std::vector<BinaryData> made;
        for (const auto& cel : paintedCels())
            made.push_back(cel->createSaveData(true, false));
        return made;
    }();
    return all;
}

Cels readCels()
{
    Cels cels;
    for (const BinaryData& record : records()) {
        cels.push_back(std::make_unique<Cel>(Cel::FavelCel));
        cels.back()->fromData(record.data, unsigned(record.size));
    }
    return cels;
}

// Reports the bytes the cels made by make() hold.
template <typename Make> void measure(benchmark::State& state, Make make)
{
    int64_t held = 0, count = 0;
    for (auto _ : state) {
        const int64_t before = gLiveBytes.load();
        Cels cels = make();
        held = gLiveBytes.load() - before;
        count = int64_t(cels.size());
        state.PauseTiming();
        cels.clear();
        state.ResumeTiming();
    }
    state.counters["cels"] = double(count);
    state.counters["MB_held"] = double(held) / kMB;
    state.counters["KB_per_cel"] = double(held) / double(count) / 1024.0;
    state.counters["MB_full_grid"] = double(int64_t(kSide) * kSide * int64_t(sizeof(Favel))) / kMB;
}

void BM_CelsOfTenCells(benchmark::State& state)
{
    QuietStdout quiet;
    useGrid();
    const bool read = state.range(0) == 1;
    if (read)
        records();
    measure(state, read ? readCels : paintedCels);
}
BENCHMARK(BM_CelsOfTenCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OneFullCel(benchmark::State& state)
{
    QuietStdout quiet;
    useGrid();
    measure(state, [] {
        Cels cels;
        cels.push_back(newCel());
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x)
                paint(*cels.back(), x, y, 0xFF000000u | uint32_t(x + y * kSide));
        }
        return cels;
    });
}
BENCHMARK(BM_OneFullCel)->Unit(benchmark::kMillisecond);

} // namespace
