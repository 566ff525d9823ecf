// The outline tool plans a connection on every mouse move: the route from the end of
// a one-edge outline to an edge 5, 20 and 60 cells away along a row, on a 256 x 256
// canvas in the classic mode, timed beside filling a std::map with as many nodes as
// the plan made (the least work a plan over those corners does). The counters give
// both times per plan and their ratio. The log goes to a temporary folder.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "geometry/FavelDrawer.h"
#include "tools/PathPlanner.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int kSide = 256;
constexpr int kRow = 100;
constexpr int kStartColumn = 50;

FavelDrawer& classicMode() { return bench::classicModeOver(kSide); }

// A canvas point inside a cell beside the middle of its edge slot.
QMath::Vec3 besideEdge(FavelDrawer& drawer, int x, int y, int slot)
{
    const QMath::Vec3 mid = (drawer.getFavelPoint(slot, x, y) + drawer.getFavelPoint(slot + 1, x, y)) * 0.5f;
    const QMath::Vec3 world = drawer.getPosForFavel(x, y) + mid * 0.85f;
    return QMath::Vec3(world.x, -world.y, 0);
}

struct NodeKeyOrder {
    bool operator()(const QMath::Vec3& a, const QMath::Vec3& b) const
    {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    }
};

void PlanPerMouseMoveBesideAMapOfItsNodes(benchmark::State& state)
{
    FavelDrawer& drawer = classicMode();
    const DocData& doc = FavelApp::instance().getDocData();
    PathPlanner planner(drawer, false, QMath::IVec4(doc.x0, doc.y0, doc.x1, doc.y1));
    Path outline;
    outline.segments.push_back(drawer.getOutlineGeometry(OutlineIndex(kStartColumn, kRow, 0), Outline()));
    const QMath::Vec3 mouse = besideEdge(drawer, kStartColumn + int(state.range(0)), kRow, 3);
    Path probe = outline;
    planner.getConnectingPath(probe, mouse, false);
    const size_t nodes = planner.nodeCount();
    state.counters["nodes"] = double(nodes);
    bench::timeBesideFloor(
        state, 1,
        [&] {
            Path path = outline;
            benchmark::DoNotOptimize(planner.getConnectingPath(path, mouse, false));
        },
        [&] {
            std::map<QMath::Vec3, PathNode, NodeKeyOrder> map;
            for (size_t i = 0; i < nodes; ++i)
                map[QMath::Vec3(float(i) / 300.0f, float(i % 7) / 300.0f, 0)];
            benchmark::DoNotOptimize(map.size());
        });
}
BENCHMARK(PlanPerMouseMoveBesideAMapOfItsNodes)->Arg(5)->Arg(20)->Arg(60)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
