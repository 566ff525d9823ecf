// Building a texture slot's cropped buffer from a 2048 x 2048 image, whole (one copy)
// and cropped (a row piece at a time), beside a memcpy of as many bytes.
#include "textures/Texturer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 2048;

Texturer::Favture slotOfSide()
{
    Texturer::Favture slot;
    slot.image = ImageData::blank(kSide, kSide);
    for (int64_t i = 0; i < slot.image.byteCount(); ++i)
        slot.image.pixels[i] = static_cast<unsigned char>(i * 7);
    return slot;
}

void crop(benchmark::State& state, int x, int y, int width, int height)
{
    Texturer::Favture slot = slotOfSide();
    for (auto _ : state) {
        slot.cropX = x;
        slot.cropY = y;
        slot.cropWidth = width;
        slot.cropHeight = height;
        slot.updateCroppedBuffer();
        benchmark::DoNotOptimize(slot.croppedBuffer.bytes.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(width) * height * 4);
}

void BM_CroppedBufferWhole(benchmark::State& state) { crop(state, 0, 0, kSide, kSide); }

// One pixel in from the top left: every row is its own piece.
void BM_CroppedBufferCropped(benchmark::State& state) { crop(state, 1, 1, kSide - 1, kSide - 1); }

void BM_MemcpyOfTheWholeImage(benchmark::State& state)
{
    const std::vector<unsigned char> source(size_t(kSide) * kSide * 4, 7);
    for (auto _ : state) {
        std::vector<unsigned char> copy(source.size());
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

BENCHMARK(BM_CroppedBufferWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CroppedBufferCropped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyOfTheWholeImage)->Unit(benchmark::kMillisecond);

} // namespace
