// The cell data exports of a 512 x 512-cell document (one layer, every cell painted):
// the CSV lines and the XML document, each beside the least work that gives the same
// file: its text, read back once, written with fwrite, in the same run. Needs an X
// display with GL (the display modes); run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_data_export
#include "BenchHome.h"
#include "BesideFloor.h"
#include "HiddenGLContext.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
#include "StartedApp.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/KeyFrame.h"
#include "foundation/UtilFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kGrid = 512;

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
        app.getDocData().setCanvasRect(0, 0, kGrid, kGrid);
        Cel* cel = bench::addRootCelLayer(app);
        for (int y = 0; ready && y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x) {
                Favel& f = cel->favels()[x + y * kGrid];
                f.color[0] = uint8_t(x), f.color[1] = uint8_t(y), f.color[2] = uint8_t(x ^ y), f.color[3] = 255;
            }
        cel->recalcBounds();
        app.rebuildFramesAndLayers();
        app.setLayerAndFrameDirectly(0, 0);
    }

    static inline char sName[] = "bench_data_export";
    bench::HiddenGLContext context{sName};
    bool ready = false;
};

// export: the export to time; cells: the count of cell records its text must hold.
void timeDataExport(benchmark::State& state, bool (FavelApp::*exportTo)(const std::string&), const char* name)
{
    static Document* d = new Document();
    FavelApp& app = FavelApp::instance();
    const std::string path = bench::tempHomeFolder() + "/" + name, floorPath = path + ".floor";
    bench::QuietStdout quiet;
    std::string text;
    if (!d->ready || !(app.*exportTo)(path) || !Util::readFileAtMost(path, int64_t(1) << 31, text).ok()) {
        state.SkipWithError("no GL context, or the export was not written");
        return;
    }
    bool written = true;
    bench::timeBesideFloor(
        state, 1, [&] { written = (app.*exportTo)(path) && written; },
        [&] {
            std::FILE* file = std::fopen(floorPath.c_str(), "wb");
            written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size() && written;
            written = file && std::fclose(file) == 0 && written;
        });
    if (!written)
        state.SkipWithError("a file was not written");
    state.counters["MB"] = double(text.size()) / 1e6;
}

void BM_CSVOf512x512Cells(benchmark::State& state) { timeDataExport(state, &FavelApp::exportCSV, "cells.csv"); }
BENCHMARK(BM_CSVOf512x512Cells)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

void BM_XMLOf512x512Cells(benchmark::State& state) { timeDataExport(state, &FavelApp::exportToXML, "cells.xml"); }
BENCHMARK(BM_XMLOf512x512Cells)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

} // namespace
