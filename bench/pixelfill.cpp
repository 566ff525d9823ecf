// The pixel brush's flood fill over a uniform 2048 x 2048 image cel, beside copying
// the image's bytes once (the least work that reads every pixel); and the floating
// pixels' clipboard bytes of a million pixels written and read back, beside copying
// those bytes twice. Floors: the fill within 4x of its copy, the clipboard round
// trip within 2x.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "document/Favels.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 2048;
constexpr int kGrid = 64;

// The current cel an image cel of kSide x kSide opaque pixels; the paint tool.
PixelBrush* uniformImageCel()
{
    bench::QuietStdout quiet;
    static PixelBrush* tool = [] {
        FavelApp::FAVEL_WIDTH = FavelApp::FAVEL_HEIGHT = kGrid;
        FavelApp& app = FavelApp::instance();
        app.setupTools();
        Cel* cel = bench::addOneCelLayer(app);
        app.getDocData().setCanvasRect(0, 0, kGrid, kGrid);
        if (!cel)
            return static_cast<PixelBrush*>(nullptr);
        cel->changeType(Cel::ImageCel);
        ImageData image = ImageData::blank(kSide, kSide);
        image.valid = true;
        std::memset(image.pixels, 0x80, size_t(image.byteCount()));
        cel->setImage(image);
        app.setCel(0, 0);
        return dynamic_cast<PixelBrush*>(app.getTool(FavelApp::PAINT, true));
    }();
    return tool;
}

void FloodFillOfA2048SquareBesideCopyingTheImage(benchmark::State& state)
{
    PixelBrush* tool = uniformImageCel();
    const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
    if (!tool || !info.image || info.width != kSide || info.height != kSide) {
        state.SkipWithError("no 2048 x 2048 paintable image");
        return;
    }
    std::vector<unsigned char> copy(size_t(info.image->byteCount()));
    bench::timeBesideFloor(
        state, 1,
        [&] {
            tool->getFloodFillPixels(QMath::Vec3(float(info.minX + 5), float(info.minY + 5), 0), 0.0f, false);
            benchmark::DoNotOptimize(tool->mLassoPixels.data());
        },
        [&] {
            std::memcpy(copy.data(), info.image->pixels, copy.size());
            benchmark::ClobberMemory();
        });
    state.counters["pixels"] = double(tool->mLassoPixels.size());
    state.counters["floor_x"] = 4.0;
}
BENCHMARK(FloodFillOfA2048SquareBesideCopyingTheImage)->UseManualTime()->Unit(benchmark::kMillisecond);

void ClipboardBytesOfAMillionPixelsBesideCopyingThem(benchmark::State& state)
{
    PixelMoveBuffer floating;
    floating.pixels.resize(size_t(1000) * 1000);
    for (size_t i = 0; i < floating.pixels.size(); ++i) {
        MBPixel& p = floating.pixels[i];
        p.x = int16_t(i % 1000);
        p.y = int16_t(i / 1000);
        std::memset(p.color, int(i & 0xff), 4);
        p.weight = 1.0f;
    }
    floating.calcBounds();
    const size_t bytes = floating.pixels.size() * sizeof(MBPixel) + 14;
    std::vector<unsigned char> a(bytes), b(bytes);
    PixelMoveBuffer read;
    bench::timeBesideFloor(
        state, 1,
        [&] {
            const BinaryData data = floating.toData();
            read.fromData(data, QMath::IVec2(1000, 1000));
            benchmark::DoNotOptimize(read.pixels.data());
        },
        [&] {
            std::memcpy(b.data(), floating.pixels.data(), bytes - 14);
            std::memcpy(a.data(), b.data(), bytes);
            benchmark::ClobberMemory();
        });
    state.counters["floor_x"] = 2.0;
    if (!(read == floating))
        state.SkipWithError("the bytes did not read back");
}
BENCHMARK(ClipboardBytesOfAMillionPixelsBesideCopyingThem)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
