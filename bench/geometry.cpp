// The cell under a point for a million random points, and the footprint of the
// largest brush, on a 512 x 512 grid in the classic mode. The log goes to a
// temporary folder, so the run touches no user folder.
#include "BenchHome.h"
#include "document/Cel.h"
#include "document/FavelList.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "BenchHome.h"

namespace {

constexpr int kSide = 512;

// A document of one layer showing one empty cel over the whole grid.
FavelDrawer& classicMode()
{
    static FavelDrawer* drawer = [] {
        FavelApp::FAVEL_WIDTH = kSide;
        FavelApp::FAVEL_HEIGHT = kSide;
        FavelApp& app = FavelApp::instance();
        DocData& doc = app.getDocData();
        doc.x0 = doc.y0 = 0;
        doc.x1 = doc.y1 = kSide;
        Layer* layer = new Layer(Layer::LayerPlain);
        app.adoptLayer(layer);
        Cel* cel = new Cel(Cel::FavelCel);
        cel->allocate(false);
        cel->mProperties.layer = 0;
        app.adoptCel(cel);
        layer->mCels.push_back(cel);
        app.getKeyFrame(0).celInLayer[0] = cel->mIndex;
        return app.getCurrentDrawer();
    }();
    return *drawer;
}

void IndexAtPosMillionPoints(benchmark::State& state)
{
    FavelDrawer& drawer = classicMode();
    Util::seedRandom(3);
    std::vector<QMath::Vec3> points(1000000);
    for (QMath::Vec3& p : points)
        p = QMath::Vec3(float(Util::randomInt() % 590000) / 1000.0f, float(Util::randomInt() % 512000) / 1000.0f, 0);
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

void FootprintOfTheLargestBrush(benchmark::State& state)
{
    FavelDrawer& drawer = classicMode();
    FavelList list;
    const QMath::Vec3 centre = drawer.getPosForFavel(256, 256);
    for (auto _ : state) {
        list.reset();
        drawer.getFavelgon(QMath::Vec3(centre.x, -centre.y, 0), 12, &list);
        benchmark::DoNotOptimize(list.entries.data());
    }
    state.counters["cells"] = double(list.entries.size());
}
BENCHMARK(FootprintOfTheLargestBrush)->Unit(benchmark::kMicrosecond);

} // namespace
