// The tables of a mode's cells: its edges and their convex outline, neighbour
// steps, and the ring order of footprints.
#include "geometry/CellTables.h"

#include "document/Favel.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <limits>

static_assert(CellTables::kSlots == FavelDrawer::kLineSlots, "one slot table per line slot");

namespace {

// A corner may lie this far outside an edge line of a convex cell.
constexpr float kConvexSlack = 1e-6f;
// The rounding error of an edge distance: a constant part and a part per unit of
// coordinate size, both well above what float arithmetic loses on the way.
constexpr float kDistanceError = 1e-5f;
constexpr float kDistanceErrorPerUnit = 4e-6f;

int parityOf(int row)
{
    return row & 1;
}

} // namespace

void CellTables::build(FavelDrawer& mode)
{
    alike = mode.cellsAlike();
    const int lines = mode.numLines();
    edgeCount = std::clamp(lines, 0, int(kSlots));
    for (int i = 0; i < edgeCount; ++i) {
        QMath::Vec3 unused0, unused1;
        mode.getFavelLine(0, 0, i, edgeStart[i], edgeEnd[i], unused0, unused1, 0, 0);
    }
    readConvexOutline(lines);
    for (int parity = 0; parity < 2; ++parity)
        neighborCount[parity] = readNeighborSteps(mode, 0, parity, neighborSteps[parity]);
    for (int parity = 0; parity < 2; ++parity)
        growFootprint(parity);
}

int CellTables::readNeighborSteps(FavelDrawer& mode, int x, int y, QMath::IVec2* steps)
{
    const int edges = std::min(mode.numLines(), int(kSlots));
    const int parity = parityOf(y);
    int count = 0;
    for (int i = 0; i < edges; ++i) {
        const int e = mode.getNeighborForLine(x, y, i);
        if (e < 0 || e >= 8)
            continue;
        const int* d = Favel::standardNeighbors[parity][e];
        steps[count++] = QMath::IVec2(d[0], d[1]);
    }
    return count;
}

void CellTables::readConvexOutline(int lines)
{
    mConvex = false;
    // Every edge of the cell must be a slot, each starting where the one before ends.
    if (edgeCount < 3 || edgeCount != lines)
        return;
    float area = 0.0f;
    for (int i = 0; i < edgeCount; ++i) {
        const QMath::Vec3 a = edgeStart[i], b = edgeEnd[i];
        if (a.z != 0.0f || b.z != 0.0f || b != edgeStart[(i + 1) % edgeCount])
            return;
        area += a.x * b.y - a.y * b.x;
    }
    const float turn = area > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < edgeCount; ++i) {
        QMath::Vec3 outward(turn * (edgeEnd[i].y - edgeStart[i].y), -turn * (edgeEnd[i].x - edgeStart[i].x), 0);
        if (outward.normalize() == 0.0f)
            return;
        mOutward[i] = outward;
        mReach[i] = edgeStart[i].dot(outward);
    }
    // Convex: every corner lies on the inner side of every edge line.
    for (int i = 0; i < edgeCount; ++i)
        for (int j = 0; j < edgeCount; ++j)
            if (mReach[i] - edgeStart[j].dot(mOutward[i]) < -kConvexSlack)
                return;
    mConvex = true;
}

CellTables::NearestEdges CellTables::nearestEdges(QMath::Vec3 q, QMath::Vec3 centre) const
{
    NearestEdges all;
    all.bits = allSlots(edgeCount);
    const QMath::Vec3 local = q - centre;
    if (!mConvex || local.z != 0.0f)
        return all;
    // Inside a convex cell the nearest edge is the one whose line is nearest, and the
    // distance to it is the distance to its line.
    float gap[kSlots];
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < edgeCount; ++i) {
        gap[i] = mReach[i] - (local.x * mOutward[i].x + local.y * mOutward[i].y);
        nearest = std::min(nearest, gap[i]);
    }
    const float tolerance = kDistanceError + kDistanceErrorPerUnit * (std::fabs(q.x) + std::fabs(q.y));
    // On the outline, outside it, or not a number: every edge is measured.
    if (!(nearest > tolerance))
        return all;
    NearestEdges found;
    const float within = nearest + tolerance;
    for (int i = 0; i < edgeCount; ++i)
        found.bits |= uint32_t(gap[i] <= within) << i;
    found.distance = nearest;
    found.tolerance = tolerance;
    return found;
}

void CellTables::growFootprint(int parity)
{
    // The same growth as the footprint query's over an unbounded grid: each ring adds
    // the neighbours of the ring before, in list and edge order, each cell once.
    Footprint& f = footprint[parity];
    // Neighbour steps move at most one column and one row.
    constexpr int side = 2 * kFootprintRings + 1;
    std::vector<bool> listed(size_t(side) * side, false);
    const auto slot = [](QMath::IVec2 step) {
        return size_t(step.y + kFootprintRings) * side + size_t(step.x + kFootprintRings);
    };
    f.steps.assign(1, QMath::IVec2(0, 0));
    listed[slot(f.steps[0])] = true;
    f.ringEnd[0] = 1;
    f.box[0] = QMath::IVec4(0, 0, 0, 0);
    size_t ringStart = 0;
    for (int ring = 1; ring <= kFootprintRings; ++ring) {
        QMath::IVec4 box = f.box[ring - 1];
        const size_t ringEnd = f.steps.size();
        for (size_t i = ringStart; i < ringEnd; ++i) {
            const QMath::IVec2 from = f.steps[i];
            const int p = parityOf(parity + from.y);
            for (int k = 0; k < neighborCount[p]; ++k) {
                const QMath::IVec2 to = from + neighborSteps[p][k];
                const size_t at = slot(to);
                if (listed[at])
                    continue;
                listed[at] = true;
                f.steps.push_back(to);
                box = QMath::IVec4(std::min(box.x, to.x), std::min(box.y, to.y), std::max(box.z, to.x),
                                   std::max(box.w, to.y));
            }
        }
        ringStart = ringEnd;
        f.ringEnd[ring] = int(f.steps.size());
        f.box[ring] = box;
    }
}
