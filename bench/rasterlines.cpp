// One drag event of a freehand pixel select stroke: the weighted pixels of a 10-pixel
// segment at brush sizes 1, 32 and 320 on a 512 x 512 and a 4096 x 4096 image cel,
// beside a memset of as many bytes as the segment's pixel list holds. The list is
// filled in place, as a drag event fills the tool's list, which keeps its storage from
// the event before. The larger area must cost no more: only what the footprint
// touched is cleared. The application
// starts on a hidden GL context; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 ./bench/bench_rasterlines
// from the build folder.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "ImageCelDocument.h"
#include "HiddenGLContext.h"
#include "QuietStdout.h"
#include "StartedApp.h"
#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "document/Favels.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kGrid = 64;

// The application with one layer showing an image cel of the side under the whole
// canvas, the freehand select tool current (it lists its pixels on the CPU); false
// when the area is not the image.
bool showImage(int side)
{
    static Cel* cel = [] {
        static char name[] = "bench_rasterlines";
        static bench::HiddenGLContext context(name);
        bench::QuietStdout quiet;
        bench::startAppInSourceTree();
        FavelApp& app = FavelApp::instance();
        Cel* made = bench::addImageCelLayer(app, kGrid);
        app.setCel(0, 0);
        app.setTool(FavelApp::SELECT);
        return made;
    }();
    if (!cel)
        return false;
    ImageData image = ImageData::blank(side, side);
    image.valid = true;
    cel->setImage(image);
    const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
    return info.width == side && info.height == side;
}

void BM_PixelsBetweenForADragEvent(benchmark::State& state)
{
    const int side = int(state.range(0)), size = int(state.range(1));
    if (!showImage(side)) {
        state.SkipWithError("the paintable area is not the image");
        return;
    }
    const QMath::Vec3 from(250, 256, 0), to(260, 256, 0);
    // The first call sizes the scratch buffers for the area, and the list.
    std::vector<SelectionPixel> pixels;
    PixelBrush::getPixelsBetween(pixels, from, to, size, size, 1, 1, true, false, RasterPattern());
    std::vector<unsigned char> bytes(pixels.size() * sizeof(SelectionPixel));
    bench::timeBesideFloor(
        state, 1,
        [&] {
            PixelBrush::getPixelsBetween(pixels, from, to, size, size, 1, 1, true, false, RasterPattern());
            benchmark::DoNotOptimize(pixels.data());
        },
        [&] {
            std::memset(bytes.data(), int(pixels.size() & 0xff), bytes.size());
            benchmark::DoNotOptimize(bytes.data());
            benchmark::ClobberMemory();
        });
    state.counters["pixels"] = double(pixels.size());
}

BENCHMARK(BM_PixelsBetweenForADragEvent)
    ->ArgsProduct({{512, 4096}, {1, 32, 320}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
