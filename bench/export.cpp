// A still-image export 4096 pixels wide of a 512 x 512-cell document (one layer, every
// cell painted, glow off): the export engine from its start to the written PNG, its
// 1024-pixel tiles rendered one call at a time, beside the least work that gives the
// same file: drawToBuffer of the same tiles and one PNG encode and write of the same
// picture, in the same run. The set-up refuses a document that does not hold its cells
// and an export that is not 4096 pixels square. Needs an X display with GL; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_export
#include "BenchHome.h"
#include "BesideFloor.h"
#include "ExportToTheEnd.h"
#include "HiddenGLContext.h"
#include "PaintedGrid.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "io/ImageFiles.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kGrid = 512, kSide = 4096;

struct Document {
    Document()
    {
        bench::QuietStdout quiet;
        ready = context.ready() && bench::paintedGridDocument(kGrid);
        FavelApp& app = FavelApp::instance();
        DocData& doc = app.getDocData();
        doc.glowOff = 1;
        doc.vectorMode = 1;
        // A square export area as wide as the canvas, at its top-left corner.
        const QMath::Vec4 canvas = app.getCanvasArea();
        doc.focusFrame = DocData::FocusFrame{canvas.x, canvas.x + canvas.z, canvas.y, canvas.y - canvas.z};
        settings.path = bench::tempHomeFolder() + "/export.png";
        settings.zoom = float(kSide) / canvas.z;
        settings.aaFactor = 1;
        // The first export makes the render targets; its picture is the floor's to encode.
        ready = ready && exportToTheEnd(app);
        picture = Util::loadImage(settings.path, false);
        ready = ready && picture.width == kSide && picture.height == kSide;
    }

    bool exportToTheEnd(FavelApp& app) const { return bench::exportToTheEnd(app, settings); }

    // The engine's tiles drawn alone, each as the engine asks for it.
    static void drawTheTiles(FavelApp& app, const ExportSettings& settings)
    {
        app.exportImage(settings);
        ExportJob& job = app.mExport;
        const int tilesX = job.tilesX, tilesY = job.tilesY;
        for (int y = 0; y < tilesY; ++y)
            for (int x = 0; x < tilesX; ++x) {
                job.tileX = x, job.tileY = y;
                benchmark::DoNotOptimize(app.drawToBuffer(app.exportTileRender(), false).pixels);
            }
        app.cancelExport();
    }

    static inline char sName[] = "bench_export";
    bench::HiddenGLContext context{sName};
    ExportSettings settings;
    ImageData picture;
    bool ready = false;
};

void BM_ExportOf4096Pixels(benchmark::State& state)
{
    static Document* d = new Document();
    if (!d->ready) {
        state.SkipWithError("no GL context, or the document or its export is not what it describes");
        return;
    }
    FavelApp& app = FavelApp::instance();
    const std::string floorFile = bench::tempHomeFolder() + "/floor.png";
    bench::QuietStdout quiet;
    bool written = true;
    bench::timeBesideFloor(
        state, 1, [&] { written = d->exportToTheEnd(app) && written; },
        [&] {
            Document::drawTheTiles(app, d->settings);
            written = Util::saveImage(d->picture.pixels, kSide, kSide, floorFile, 1.0f, false, true) && written;
        });
    if (!written)
        state.SkipWithError("a file was not written");
    state.counters["tiles"] = double((kSide / 1024) * (kSide / 1024));
}
BENCHMARK(BM_ExportOf4096Pixels)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace
