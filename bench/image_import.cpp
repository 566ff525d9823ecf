// Pictures turned into cells on the started application: a Sampled import of a
// 1024 x 1024 picture onto 256 columns (256 x 295 cells in the classic cells) beside
// its bare work (the jitter draws, cell lookups and nearest samples of its 3 x 3
// points a cell), floor 1.5x; and a Scaled preview of a 1024 x 1024 picture on
// 512 x 512 cells beside one bilinear sample a cell in the image's row order, floor
// 1.3x. The set-up refuses a grid smaller than the cells.
// Needs an X display with GL; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_image_import
#include "BesideFloor.h"
#include "HiddenGLContext.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
#include "StartedApp.h"
#include "document/Favels.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"
#include "io/ImageProcessing.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kPicture = 1024;

ImageData picture()
{
    ImageData image = ImageData::blank(kPicture, kPicture);
    image.valid = true;
    for (int y = 0; y < kPicture; ++y)
        for (int x = 0; x < kPicture; ++x) {
            uint8_t* p = image.pixels + (int64_t(y) * kPicture + x) * 4;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x ^ y);
            p[3] = 255;
        }
    return image;
}

struct Importer {
    Importer()
    {
        bench::QuietStdout quiet;
        bench::startAppInSourceTree();
        FavelApp& app = FavelApp::instance();
        ready = context.ready() && bench::addOneCelLayer(app) && app.getCurrentDrawer();
        app.setUndoSuspended(true);
        app.setCel(0, 0);
        image = picture();
    }
    static inline char sName[] = "bench_image_import";
    bench::HiddenGLContext context{sName};
    ImageData image;
    bool ready = false;
};

Importer& importer()
{
    static Importer* i = new Importer();
    return *i;
}

// The scale that gives the picture `cells` columns.
float scaleFor(int cells) { return float(cells) * FavelApp::instance().getCurrentDrawer()->getColumnWidth() / kPicture + 1e-4f; }

void SampledImportOf1024SquareOnto256ColumnsBesideItsLookups(benchmark::State& state)
{
    Importer& in = importer();
    FavelApp& app = FavelApp::instance();
    constexpr int kCells = 256;
    if (!in.ready || FavelApp::FAVEL_WIDTH < kCells || FavelApp::FAVEL_HEIGHT < kCells) {
        state.SkipWithError("no document of 256 columns");
        return;
    }
    const float scale = scaleFor(kCells);
    FavelDrawer& drawer = *app.getCurrentDrawer();
    const ImageData scaled = Util::scaleImage(in.image, kCells, kCells, true);
    app.importImage(in.image, FavelApp::Sampled, scale);
    const QMath::Vec3 tl = drawer.getCanvasTopLeft(), cs = app.getCanvasSize();
    const int width = app.getDocData().x1 - app.getDocData().x0, height = app.getDocData().y1 - app.getDocData().y0;
    bench::QuietStdout quiet;
    bench::timeBesideFloor(
        state, width * height,
        [&] {
            app.importImage(in.image, FavelApp::Sampled, scale);
            benchmark::ClobberMemory();
        },
        [&] {
            uint32_t sum = 0;
            for (int x = 0; x < 3 * width; ++x)
                for (int y = 0; y < 3 * height; ++y) {
                    const double ra = Util::randomInt() * (1.0 / 2147483648.0), rb = Util::randomInt() * (1.0 / 2147483648.0);
                    const float u = float(x) / (3.0f * width), v = float(y) / (3.0f * height);
                    const int k = drawer.getFavelIndex(QMath::Vec3(float(tl.x + u * cs.x + 0.2 * ra), float(v * cs.y - tl.y + 0.2 * rb), 0.0f));
                    if (k >= 0)
                        sum += scaled.samplePixel(float(scaled.width) * u, float(scaled.height) * v, ImageData::SAMPLE_NEAREST);
                }
            benchmark::DoNotOptimize(sum);
        });
    state.counters["cells"] = double(width) * height;
    state.counters["floor_x"] = 1.5;
}
BENCHMARK(SampledImportOf1024SquareOnto256ColumnsBesideItsLookups)->UseManualTime()->Unit(benchmark::kMillisecond);

void ScaledPreviewOn512CellsBesideOneBilinearSampleACell(benchmark::State& state)
{
    Importer& in = importer();
    FavelApp& app = FavelApp::instance();
    constexpr int kCells = 512;
    if (!in.ready || FavelApp::FAVEL_WIDTH < kCells || FavelApp::FAVEL_HEIGHT < kCells) {
        state.SkipWithError("no document of 512 x 512 cells");
        return;
    }
    const float scale = scaleFor(kCells);
    app.importImage(in.image, FavelApp::Scaled, scale);
    const int width = app.getDocData().x1 - app.getDocData().x0, height = app.getDocData().y1 - app.getDocData().y0;
    bench::QuietStdout quiet;
    bench::timeBesideFloor(
        state, width * height,
        [&] {
            app.importImage(in.image, FavelApp::Scaled, scale);
            benchmark::ClobberMemory();
        },
        [&] {
            uint32_t sum = 0;
            for (int j = 0; j < height; ++j)
                for (int i = 0; i < width; ++i)
                    sum += in.image.samplePixel(float(i) * 2.0f + 0.3f, float(j) * 2.0f + 0.3f, ImageData::SAMPLE_BILINEAR);
            benchmark::DoNotOptimize(sum);
        });
    state.counters["cells"] = double(width) * height;
    state.counters["floor_x"] = 1.3;
}
BENCHMARK(ScaledPreviewOn512CellsBesideOneBilinearSampleACell)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
