// A still-image export 4096 pixels wide of a 512 x 512-cell document (one layer, every
// cell painted, glow off): the export engine from its start to the written PNG, its
// 1024-pixel tiles rendered one call at a time, beside the least work that gives the
// same file: drawToBuffer of the same tiles and one PNG encode and write of the same
// picture, in the same run. The set-up refuses a document that does not hold its cells
// and an export that is not 4096 pixels square. Needs an X display with GL; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_export
#include "BenchHome.h"
#include "BesideFloor.h"
#include "HiddenGLContext.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
#include "StartedApp.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/KeyFrame.h"
#include "document/Layer.h"
#include "io/ImageFiles.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kGrid = 512, kSide = 4096;

// Every cell of the layer painted, none two alike in a row.
bool paintEveryCell(FavelApp& app)
{
    Cel* cel = bench::addRootCelLayer(app);
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x) {
            Favel& f = cel->favels()[x + y * kGrid];
            f.color[0] = uint8_t(x), f.color[1] = uint8_t(y), f.color[2] = uint8_t(x ^ y), f.color[3] = 255;
        }
    cel->recalcBounds();
    int64_t painted = 0;
    cel->favels()->forEach(0, kGrid, 0, kGrid, [&](int, int, const Favel& f) { painted += f.color[3] != 0; });
    return painted == int64_t(kGrid) * kGrid;
}

struct Document {
    Document()
    {
        bench::QuietStdout quiet;
        bench::startAppInSourceTree();
        FavelApp& app = FavelApp::instance();
        ready = context.ready() && FavelApp::FAVEL_WIDTH >= kGrid && FavelApp::FAVEL_HEIGHT >= kGrid;
        app.setUndoSuspended(true);
        app.clearCels();
        app.clearLayers();
        app.getLayer(-1)->mChildren.clear();
        std::vector<KeyFrame> one(1);
        app.replaceFrames(one.data(), 1);
        DocData& doc = app.getDocData();
        doc.setCanvasRect(0, 0, kGrid, kGrid);
        doc.glowOff = 1;
        doc.vectorMode = 1;
        ready = ready && paintEveryCell(app);
        app.rebuildFramesAndLayers();
        app.setLayerAndFrameDirectly(0, 0);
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

    bool exportToTheEnd(FavelApp& app) const
    {
        if (!app.exportImage(settings))
            return false;
        while (app.exportNextPiece())
            app.mExport.waitForWriter();
        return app.mExport.written;
    }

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
