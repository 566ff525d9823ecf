// A pixel fill tool executing a full-weight fill of every pixel of a 1024 x 1024
// image cel on the CPU, beside writing the same packed colour into those pixels of a
// buffer straight. Floor: the execution within 2x of the straight writes.
#include "BesideFloor.h"
#include "ImageCelDocument.h"
#include "QuietStdout.h"
#include "brush/PixelBrush.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 1024;
constexpr int kGrid = 64;

// A fill tool over a kSide square image cel, every pixel acquired at full weight.
PixelBrush* fillTool()
{
    bench::QuietStdout quiet;
    static std::unique_ptr<PixelBrush> tool = []() -> std::unique_ptr<PixelBrush> {
        FavelApp& app = FavelApp::instance();
        app.setupTools();
        Cel* cel = bench::addImageCelLayer(app, kGrid);
        if (!cel)
            return nullptr;
        ImageData image = ImageData::blank(kSide, kSide);
        image.valid = true;
        cel->setImage(image);
        app.setCel(0, 0);
        app.mForegroundColor = QMath::Vec4(1, 0, 0, 1);
        app.setAlpha(1.0f);
        auto made = std::make_unique<PixelBrush>(BDT::FillRegion, BDT::Paint);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                made->mLassoPixels.push_back(SelectionPixel{int16_t(x), int16_t(y), 1.0f});
        return made;
    }();
    return tool.get();
}

void FullWeightFillOfA1024SquareBesideWritingThePixels(benchmark::State& state)
{
    PixelBrush* tool = fillTool();
    const ImageData* image = PixelBrush::currentImage();
    if (!tool || !image || image->width != kSide || image->height != kSide) {
        state.SkipWithError("no 1024 x 1024 image cel");
        return;
    }
    bench::QuietStdout quiet;
    std::vector<unsigned char> buffer(size_t(kSide) * kSide * 4);
    const unsigned int packed = 0xff0000ffu;
    bench::timeBesideFloor(
        state, kSide * kSide,
        [&] {
            tool->execute(false);
            benchmark::DoNotOptimize(PixelBrush::currentImage()->pixels);
        },
        [&] {
            for (const SelectionPixel& s : tool->mLassoPixels)
                std::memcpy(buffer.data() + (size_t(s.y) * kSide + size_t(s.x)) * 4, &packed, 4);
            benchmark::ClobberMemory();
        });
    state.counters["floor_x"] = 2.0;
}
BENCHMARK(FullWeightFillOfA1024SquareBesideWritingThePixels)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
