// The SVG export of a 256 x 256-cell document (one layer, every cell painted, no two
// alike in a row) with same-colour grouping on, beside the least work that gives a
// file of as many polygon lines as durably: as many lines of as many vertices in all,
// formatted with snprintf, written and synced (DurableWrite.h), in the same run.
// Needs an X display with GL (the display modes); run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_svg_export
#include "BenchHome.h"
#include "BesideFloor.h"
#include "DurableWrite.h"
#include "PaintedGrid.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "foundation/UtilFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kGrid = 256;

char gName[] = "bench_svg_export";

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// polygons lines of points vertices each, styled as the export styles a cell.
std::string polygonLines(size_t polygons, size_t points)
{
    std::string text;
    char line[1100];
    for (size_t i = 0; i < polygons; ++i) {
        int n = std::snprintf(line, sizeof line, "<polygon points=\"");
        for (size_t k = 0; k < points && n < 1000 - 48; ++k)
            n += std::snprintf(line + n, sizeof line - size_t(n), "%.3f,%.3f ", double(i % 4096) * 1.5 + double(k),
                               double(i / 4096) * 1.5 - double(k));
        n += std::snprintf(line + n, sizeof line - size_t(n),
                           "\" style=\"fill:#%06zx;stroke:#%06zx;stroke-width:%.2f;stroke-opacity:%.2f\" />\n",
                           i & 0xffffff, i & 0xffffff, 0.025, 1.0);
        text.append(line, size_t(n));
    }
    return text;
}

void BM_SVGOf256x256CellsGrouped(benchmark::State& state)
{
    static auto* d = new bench::PaintedGridOnGL(gName, kGrid);
    FavelApp& app = FavelApp::instance();
    const std::string path = bench::tempHomeFolder() + "/cells.svg", floorPath = path + ".floor";
    bench::QuietStdout quiet;
    ExportSettings settings;
    settings.zoom = 8.0f;
    settings.svgGroupColors = true;
    std::string text;
    if (!d->ready || !app.exportSVG(path, settings) || !Util::readFileAtMost(path, int64_t(1) << 30, text).ok()) {
        state.SkipWithError("no GL context, or the export was not written");
        return;
    }
    // The colour groups are polygons, or paths where a group holds several cells; each
    // vertex is one "x,y" pair.
    const size_t polygons = count(text, "<polygon") + count(text, "<path");
    const size_t points = polygons ? (count(text, ",") + polygons / 2) / polygons : 0;
    const std::string lines = polygonLines(polygons, points);
    bool written = true;
    bench::timeBesideFloor(
        state, 1, [&] { written = app.exportSVG(path, settings) && written; },
        [&] { written = bench::writeDurably(floorPath, polygonLines(polygons, points)) && written; });
    if (!written)
        state.SkipWithError("a file was not written");
    state.counters["polygons"] = double(polygons);
    state.counters["MB"] = double(text.size()) / 1e6;
    state.counters["floor_MB"] = double(lines.size()) / 1e6;
}
BENCHMARK(BM_SVGOf256x256CellsGrouped)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

} // namespace
