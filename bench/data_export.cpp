// The cell data exports of a 512 x 512-cell document (one layer, every cell painted):
// the CSV lines and the XML document, each beside the least work that gives the same
// file as durably: its text, read back once, written and synced (DurableWrite.h), in
// the same run. Needs an X
// display with GL (the display modes); run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_data_export
#include "BenchHome.h"
#include "BesideFloor.h"
#include "DurableWrite.h"
#include "PaintedGrid.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "foundation/UtilFiles.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kGrid = 512;

char gName[] = "bench_data_export";

// exportTo: the export to time, into the file name in the temporary home.
void timeDataExport(benchmark::State& state, bool (FavelApp::*exportTo)(const std::string&), const char* name)
{
    static auto* d = new bench::PaintedGridOnGL(gName, kGrid);
    FavelApp& app = FavelApp::instance();
    const std::string path = bench::tempHomeFolder() + "/" + name, floorPath = path + ".floor";
    bench::QuietStdout quiet;
    std::string text;
    if (!d->ready || !(app.*exportTo)(path) || !Util::readFileAtMost(path, int64_t(1) << 30, text).ok()) {
        state.SkipWithError("no GL context, or the export was not written");
        return;
    }
    bool written = true;
    bench::timeBesideFloor(
        state, 1, [&] { written = (app.*exportTo)(path) && written; },
        [&] { written = bench::writeDurably(floorPath, text) && written; });
    if (!written)
        state.SkipWithError("a file was not written");
    state.counters["MB"] = double(text.size()) / 1e6;
}

void BM_CSVOf512x512Cells(benchmark::State& state) { timeDataExport(state, &FavelApp::exportCSV, "cells.csv"); }
BENCHMARK(BM_CSVOf512x512Cells)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

void BM_XMLOf512x512Cells(benchmark::State& state) { timeDataExport(state, &FavelApp::exportToXML, "cells.xml"); }
BENCHMARK(BM_XMLOf512x512Cells)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

} // namespace
