// The geometry queries that tools ask on every mouse move, each timed beside the
// least work that answers it, in the same run, on a 512 x 512 grid in the classic
// mode: the neighbours of the cells of a patch beside a plain table lookup, the
// nearest edge of random points beside a cell pick and six dot products, and the
// footprint of the largest brush beside adding the disc's cells row by row to the
// same list. The counters give
// both times per query and their ratio. Also the cell under a point for a million
// random points. The log goes to a temporary folder, so the run touches no user
// folder.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
#include "document/Cel.h"
#include "document/FavelList.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kSide = 512;
constexpr int kBatch = 4096;

// A document of one layer showing one empty cel over the whole grid.
FavelDrawer& classicMode() { return bench::classicModeOver(kSide); }

FavelCells cells()
{
    return FavelApp::instance().getCurrentCel()->favels();
}

// Pointer-space points spread over the canvas.
std::vector<QMath::Vec3> randomPoints(int count)
{
    Util::seedRandom(3);
    std::vector<QMath::Vec3> points(static_cast<size_t>(count));
    for (QMath::Vec3& p : points)
        p = QMath::Vec3(float(Util::randomInt() % 590000) / 1000.0f, float(Util::randomInt() % 512000) / 1000.0f, 0);
    return points;
}

void IndexAtPosMillionPoints(benchmark::State& state)
{
    FavelDrawer& drawer = classicMode();
    const std::vector<QMath::Vec3> points = randomPoints(1000000);
    for (auto _ : state) {
        long sum = 0;
        for (const QMath::Vec3& p : points) {
            const QMath::IVec2 cell = drawer.indexAtPos(p);
            sum += cell.x + cell.y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points.size()));
}
BENCHMARK(IndexAtPosMillionPoints)->Unit(benchmark::kMillisecond);

// The 64 x 64 cells of a patch, as a flood fill visits them, in random order.
std::vector<WrapZiz> patchCells()
{
    Util::seedRandom(5);
    std::vector<WrapZiz> out;
    for (int y = 200; y < 264; ++y)
        for (int x = 200; x < 264; ++x)
            out.push_back(WrapZiz{&cells()[x + y * kSide], QMath::IVec2(x, y)});
    for (size_t i = out.size() - 1; i > 0; --i)
        std::swap(out[i], out[size_t(Util::randomInt()) % (i + 1)]);
    return out;
}

// Each cell's six neighbours looked up in the neighbour table by the parity of the
// cell's stored row, with no canvas edge, wrapping or current cel to mind.
void neighbourFloor(const std::vector<WrapZiz>& batch, WrapZiz* out)
{
    const FavelCells grid = cells();
    for (const WrapZiz& cell : batch) {
        const int (*d)[2] = Favel::standardNeighbors[cell.favel->y & 1];
        for (int i = 0; i < 6; ++i) {
            const QMath::IVec2 n(cell.pos.x + d[i][0], cell.pos.y + d[i][1]);
            out[i] = WrapZiz{&grid[(n.x & (kSide - 1)) + (n.y & (kSide - 1)) * kSide], n};
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

// The neighbours of a batch of cells within one context, as a flood fill asks them.
void NeighboursBesideATableLookup(benchmark::State& state)
{
    FavelDrawer& drawer = classicMode();
    const std::vector<WrapZiz> batch = patchCells();
    WrapZiz out[FavelDrawer::kLineSlots];
    bench::timeBesideFloor(
        state, int(batch.size()),
        [&] {
            const FavelDrawer::CellContext context = drawer.cellContext();
            for (const WrapZiz& cell : batch) {
                int count = 0;
                drawer.getNeighborsForFavel(context, cell, out, count);
                benchmark::DoNotOptimize(out);
                benchmark::ClobberMemory();
            }
        },
        [&] { neighbourFloor(batch, out); });
}
BENCHMARK(NeighboursBesideATableLookup)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same one cell at a time, each call taking the context anew.
void NeighboursOneCallEachBesideATableLookup(benchmark::State& state)
{
    FavelDrawer& drawer = classicMode();
    const std::vector<WrapZiz> batch = patchCells();
    WrapZiz out[FavelDrawer::kLineSlots];
    bench::timeBesideFloor(
        state, int(batch.size()),
        [&] {
            for (const WrapZiz& cell : batch) {
                int count = 0;
                drawer.getNeighborsForFavel(cell, out, count);
                benchmark::DoNotOptimize(out);
                benchmark::ClobberMemory();
            }
        },
        [&] { neighbourFloor(batch, out); });
}
BENCHMARK(NeighboursOneCallEachBesideATableLookup)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The cell under each point, then the six dot products of the point's offset from
// the cell centre with the edge normals, keeping the largest.
void nearestEdgeFloor(FavelDrawer& drawer, const std::vector<QMath::Vec3>& points)
{
    QMath::Vec3 normals[6];
    for (int i = 0; i < 6; ++i)
        normals[i] = -drawer.lineOffset(0, i, 0);
    long sum = 0;
    for (const QMath::Vec3& p : points) {
        const QMath::IVec2 cell = drawer.indexAtPos(p);
        const QMath::Vec3 centre((float(cell.x) + 0.5f * float(cell.y & 1)) * FavelDrawer::kColumnWidth,
                                 -float(cell.y), 0);
        const QMath::Vec3 q(p.x - centre.x, -p.y - centre.y, 0);
        int best = 0;
        float reach = q.dot(normals[0]);
        for (int i = 1; i < 6; ++i) {
            const float r = q.dot(normals[i]);
            if (r > reach) {
                reach = r;
                best = i;
            }
        }
        sum += cell.x + cell.y + best;
    }
    benchmark::DoNotOptimize(sum);
}

// An edge query over a batch of points beside the floor of picking each point's cell
// and taking six dot products.
template <typename Query> void edgeQueryBesideItsFloor(benchmark::State& state, Query query)
{
    FavelDrawer& drawer = classicMode();
    const std::vector<QMath::Vec3> points = randomPoints(kBatch);
    bench::timeBesideFloor(
        state, kBatch,
        [&] {
            long sum = 0;
            for (const QMath::Vec3& p : points)
                sum += query(drawer, p);
            benchmark::DoNotOptimize(sum);
        },
        [&] { nearestEdgeFloor(drawer, points); });
}

void NearestEdgeBesideACellPickAndSixDotProducts(benchmark::State& state)
{
    edgeQueryBesideItsFloor(state, [](FavelDrawer& d, QMath::Vec3 p) { return d.wrappedLineIndexAtPos(p, 9999.0f).edge; });
}
BENCHMARK(NearestEdgeBesideACellPickAndSixDotProducts)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The edge's line index, which also asks whether the cell lies on the canvas.
void LineIndexBesideACellPickAndSixDotProducts(benchmark::State& state)
{
    edgeQueryBesideItsFloor(state, [](FavelDrawer& d, QMath::Vec3 p) { return d.lineIndexAtPos(p, 9999.0f); });
}
BENCHMARK(LineIndexBesideACellPickAndSixDotProducts)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The largest brush, centred on a cell, beside its disc of the cells within eleven
// steps, added row by row to the same kind of list. Odd rows sit half a column
// right, so a row's columns follow from axial coordinates q = x - floor(y / 2).
void FootprintOfTheLargestBrushBesideItsDisc(benchmark::State& state)
{
    FavelDrawer& drawer = classicMode();
    const QMath::IVec2 centre(256, 256);
    const QMath::Vec3 world = drawer.getPosForFavel(centre.x, centre.y);
    const int rings = 11;
    FavelList list;
    bench::timeBesideFloor(
        state, 1,
        [&] {
            list.reset();
            drawer.getFavelgon(QMath::Vec3(world.x, -world.y, 0), rings + 1, &list);
            benchmark::DoNotOptimize(list.entries.data());
        },
        [&] {
            list.reset();
            const FavelCells grid = cells();
            const int q = centre.x - centre.y / 2;
            for (int dy = -rings; dy <= rings; ++dy) {
                const int y = centre.y + dy;
                const int first = q + std::max(-rings, -rings - dy) + y / 2, last = q + std::min(rings, rings - dy) + y / 2;
                for (int x = first; x <= last; ++x)
                    list.uniqueAdd(WrapZiz{&grid[x + y * kSide], QMath::IVec2(x, y)}, 1.0f, x + y * kSide);
            }
            benchmark::DoNotOptimize(list.entries.data());
        });
    state.counters["cells"] = double(list.entries.size());
}
BENCHMARK(FootprintOfTheLargestBrushBesideItsDisc)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
