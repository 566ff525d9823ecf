// Script export commands beside what they call: an EXPORTIMAGE line of a 512 x 512-cell
// document (one layer, every cell painted, glow off) at zoom 8 beside the export engine
// driven directly with the same settings to the written file (target within 1.05x); a
// COMPAREIMAGES line of two 2048 x 2048 PNGs beside decoding both files (within 1.3x).
// The set-up refuses a document that does not hold its cells and exports that are not
// the same size. Needs an X display with GL; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_script_export
#include "BenchHome.h"
#include "BesideFloor.h"
#include "ExportToTheEnd.h"
#include "HiddenGLContext.h"
#include "PaintedGrid.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "io/ImageFiles.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr int kGrid = 512, kPicture = 2048;
constexpr float kZoom = 8.0f;

bool ranWell(FavelApp& app, const std::string& text) { return !app.doAction(ScriptLine(text)).failed(); }

struct Document {
    Document()
    {
        bench::QuietStdout quiet;
        ready = context.ready() && bench::paintedGridDocument(kGrid);
        FavelApp& app = FavelApp::instance();
        app.getDocData().glowOff = 1;
        app.getDocData().vectorMode = 1;
        // The command's settings: defaults with its file, zoom and oversampling.
        settings.path = bench::tempHomeFolder() + "/engine.png";
        settings.zoom = kZoom;
        settings.aaFactor = 1;
        // The first exports make the render targets.
        ready = ready && exportToTheEnd(app) && ranWell(app, line);
        const ImageData engine = Util::loadImage(settings.path, false), script = Util::loadImage(linePath, false);
        ready = ready && engine.hasPixels() && engine.width == script.width && engine.height == script.height;
        width = engine.width;
    }

    bool exportToTheEnd(FavelApp& app) const { return bench::exportToTheEnd(app, settings); }

    static inline char sName[] = "bench_script_export";
    bench::HiddenGLContext context{sName};
    ExportSettings settings;
    const std::string linePath = bench::tempHomeFolder() + "/line.png";
    const std::string line = "EXPORTIMAGE " + linePath + " 8 noAA";
    int width = 0;
    bool ready = false;
};

Document& document()
{
    static Document* d = new Document();
    return *d;
}

void BM_ExportImageLineBesideTheEngine(benchmark::State& state)
{
    Document& d = document();
    if (!d.ready) {
        state.SkipWithError("no GL context, or the document or its exports are not what they describe");
        return;
    }
    FavelApp& app = FavelApp::instance();
    bench::QuietStdout quiet;
    bool written = true;
    bench::timeBesideFloor(
        state, 1, [&] { written = ranWell(app, d.line) && written; },
        [&] { written = d.exportToTheEnd(app) && written; });
    if (!written)
        state.SkipWithError("a file was not written");
    state.counters["pixels_wide"] = double(d.width);
}
BENCHMARK(BM_ExportImageLineBesideTheEngine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

// Two pictures that differ everywhere, so that no pixel is skipped.
struct Pictures {
    Pictures()
    {
        for (int i = 0; i < 2; ++i) {
            ImageData picture = ImageData::blank(kPicture, kPicture);
            for (int64_t p = 0; p < picture.byteCount(); ++p)
                picture.pixels[p] = uint8_t((p * (i + 3)) ^ (p >> 11));
            ready = Util::saveImage(picture.pixels, kPicture, kPicture, paths[i], 1.0f, false, true) && ready;
        }
    }
    std::string paths[2] = {bench::tempHomeFolder() + "/first.png", bench::tempHomeFolder() + "/second.png"};
    bool ready = true;
};

void BM_CompareImagesLineBesideDecodingBoth(benchmark::State& state)
{
    Document& d = document();
    static Pictures* p = new Pictures();
    if (!d.ready || !p->ready) {
        state.SkipWithError("the application or the pictures are not ready");
        return;
    }
    FavelApp& app = FavelApp::instance();
    const std::string line = "COMPAREIMAGES " + p->paths[0] + " " + p->paths[1];
    bench::QuietStdout quiet;
    bool compared = true;
    bench::timeBesideFloor(
        state, 1,
        [&] { compared = ranWell(app, line) && app.mScripting.mReturnValue != "-1" && compared; },
        [&] {
            for (const std::string& path : p->paths)
                compared = Util::loadImage(path, false).hasPixels() && compared;
        });
    if (!compared)
        state.SkipWithError("a picture was not read");
}
BENCHMARK(BM_CompareImagesLineBesideDecodingBoth)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

} // namespace
