// Hit testing and region queries: a point or segment against a cell, cells in a
// rectangle or lasso, brush footprints and the cells a stroke covers.
#include "geometry/FavelDrawer.h"

#include "document/Document.h"
#include "document/FavelList.h"
#include "document/GridRows.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"
#include "render/VisualDebug.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// A lasso's candidate cells beyond this are refused.
constexpr int64_t kMaxLassoCells = 0x2000000;
// Steps of one stroke: more would only repeat footprints.
constexpr double kMaxStrokeSteps = 1e6;

ZizIndex zizAt(int flatIndex, QMath::IVec2 shown)
{
    ZizIndex z;
    z.index = flatIndex;
    z.x = shown.x;
    z.y = shown.y;
    return z;
}

int flatIndexOf(QMath::IVec2 cell)
{
    return cell.x + cell.y * GridLimits::width;
}

} // namespace

bool FavelDrawer::pointIntersectsFavel(QMath::Vec3 p, int x, int y)
{
    if (!insideDocument(QMath::IVec2(x, y)))
        return false;
    const QMath::Vec3 c = getPosForFavel(x, y);
    const int n = std::min(getNumPoints(), int(kMaxCorners));
    QMath::Vec3 corners[kMaxCorners];
    for (int i = 0; i < n; ++i)
        corners[i] = getFavelPoint(i, x, y);
    return Util::pointInsidePolygon(QMath::Vec3(p.x - c.x, -p.y - c.y, p.z - c.z), corners, n);
}

bool FavelDrawer::lineIntersectsFavel(QMath::Vec3 a, QMath::Vec3 b, QMath::IVec2 cell)
{
    if (!insideDocument(cell))
        return false;
    QMath::Vec3 d(b.x - a.x, a.y - b.y, b.z - a.z);
    const float length = d.normalize();
    const QMath::Vec3 c = getPosForFavel(cell.x, cell.y);
    const QMath::Vec3 origin(a.x - c.x, -a.y - c.y, a.z - c.z);
    const int n = std::min(getNumPoints(), int(kMaxCorners));
    for (int i = 0; i < n; ++i) {
        const float t = QMath::Vec3::raySegmentIntersectionTime(origin, d, getFavelPoint(i, cell.x, cell.y),
                                                                 getFavelPoint(i + 1, cell.x, cell.y));
        if (t >= 0.0f && t <= length)
            return true;
    }
    return false;
}

std::vector<ZizIndex> FavelDrawer::getFavelsInRect(QMath::Vec3 a, QMath::Vec3 b)
{
    DrawerContext& ctx = context();
    const DocData& doc = docData();
    const bool wraps = currentWrapMode() == 1;
    const float s = getName() == "Pixel" ? 0.0f : 0.5f;
    // Only cells whose centres the main view shows count.
    const QMath::Vec4 view = ctx.visibleCanvasArea();
    const float left = view.x - 0.125f, right = view.x + view.z + 0.125f;
    const float bottom = view.y - view.w - 0.125f, top = view.y + 0.125f;
    const float cw = getColumnWidth(), rh = getRowHeight();
    const float xMin = std::min(a.x, b.x) / cw, xMax = std::max(a.x, b.x) / cw;
    const float yMin = std::min(a.y, b.y) / rh, yMax = std::max(a.y, b.y) / rh;
    int c0 = int(std::floor(xMin)), c1 = int(std::floor(xMax));
    int r0 = int(std::floor(double(yMin) + s)), r1 = int(std::floor(double(yMax) + s));
    if (!wraps) {
        c0 = std::clamp(c0, doc.x0, doc.x1);
        c1 = std::clamp(c1, doc.x0, doc.x1);
        r0 = std::clamp(r0, doc.y0, doc.y1);
        r1 = std::clamp(r1, doc.y0, doc.y1);
    }
    std::vector<ZizIndex> result;
    for (int r = r0; r <= r1; ++r) {
        int first = c0, last = c1;
        if (r % 2 == 0 && getRowOffset() > 0.25f) {
            first += xMin - float(c0) > 0.5f ? 1 : 0;
            last += xMax - float(c1) > 0.5f ? 1 : 0;
        }
        for (int c = first; c <= last; ++c) {
            const QMath::IVec2 cell(c, r);
            if (!wraps && !insideDocument(cell))
                continue;
            const QMath::Vec3 p = ctx.currentLayerTransform().xformPt(getPosForFavel(c, r));
            if (p.x < left || p.x > right || p.y < bottom || p.y > top)
                continue;
            result.push_back(zizAt(flatIndexOf(wraps ? doc.wrapIndex(cell) : cell), cell));
        }
    }
    return result;
}

std::vector<ZizIndex> FavelDrawer::getFavelsInLasso(std::vector<QMath::Vec3> polygon)
{
    ScopedBlock block("getFavelsInLasso");
    VDB::Muter mute;
    std::vector<ZizIndex> result;
    if (polygon.empty())
        return result;
    float minX = 999999, maxX = -999999, minY = 999999, maxY = -999999;
    for (const QMath::Vec3& p : polygon) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const QMath::IVec2 g = indexAtPos(QMath::Vec3(minX, -maxY, 0)), h = indexAtPos(QMath::Vec3(maxX, -minY, 0));
    // Candidates: columns c0 .. c1 - 1 and rows r0 .. r1 - 1, with a margin.
    int c0 = g.x - 4, c1 = h.x + 4, r0 = g.y - 4, r1 = h.y + 4;
    DrawerContext& ctx = context();
    const DocData& doc = docData();
    const bool wraps = currentWrapMode() == 1;
    if (!wraps) {
        c0 = std::max(c0, doc.x0), c1 = std::min(c1, doc.x1);
        r0 = std::max(r0, doc.y0), r1 = std::min(r1, doc.y1);
    }
    // A lasso beside the canvas leaves no range at all.
    if (c1 <= c0 || r1 <= r0)
        return result;
    const int64_t columns = int64_t(c1) - c0, rows = int64_t(r1) - r0;
    if (columns * rows > kMaxLassoCells) {
        Util::debuggerBreak("GetFavelsInLasso got bounds of (%i, %i) x (%i, %i).  Quitting to avoid bad stuff\n", c0,
                            r0, c1, r1);
        return result;
    }
    std::vector<uint8_t> marked(size_t(columns * rows), 0);
    const auto markAt = [&](QMath::IVec2 cell) -> uint8_t* {
        if (cell.x < c0 || cell.x >= c1 || cell.y < r0 || cell.y >= r1)
            return nullptr;
        return &marked[size_t(int64_t(cell.y - r0) * columns + (cell.x - c0))];
    };
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            if (*markAt(QMath::IVec2(c, r)))
                continue;
            const QMath::Vec3 p = getPosForFavel(c, r);
            const QMath::Vec3 q = getSupershapePos(getSupershapeIndex(QMath::Vec3(p.x, -p.y, p.z)));
            if (!Util::pointInsidePolygon(q, polygon.data(), int(polygon.size())))
                continue;
            if (!wraps && !insideDocument(QMath::IVec2(c, r)))
                continue;
            for (const WrapZiz& shape : ctx.footprintAt(QMath::Vec3(q.x, -q.y, q.z), 1)->entries)
                if (uint8_t* mark = markAt(shape.pos))
                    *mark = 1;
        }
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c)
            if (*markAt(QMath::IVec2(c, r)))
                result.push_back(zizAt(flatIndexOf(doc.wrapIndex(QMath::IVec2(c, r))), QMath::IVec2(c, r)));
    return result;
}

Favel* FavelDrawer::footprintCentre(const CellContext& context, QMath::IVec2 shown)
{
    if (currentWrapMode() != 1 && !insideDocument(shown))
        return nullptr;
    const QMath::IVec2 stored = docData().wrapIndex(shown);
    if (!context.cells || !insideGrid(stored))
        return nullptr;
    Favel* centre = &context.cells[flatIndexOf(stored)];
    // Flat indices run from 0 to W x H - 1.
    if (centre->index < 0 || centre->index >= GridLimits::width * GridLimits::height)
        return nullptr;
    return centre;
}

void FavelDrawer::getFavelgon(QMath::Vec3 p, int radius, FavelList* list)
{
    if (!list)
        return;
    radius = std::min(radius, CellTables::kMaxFootprintRadius);
    const CellContext context = cellContext();
    const QMath::IVec2 cell = indexAtPos(p);
    Favel* centre = footprintCentre(context, cell);
    if (!centre)
        return;
    // A list that has held nothing since its reset grows as the ring order says.
    const bool fresh = list->entries.empty() && list->minIndex == list->cellCount() && list->maxIndex == 0;
    if (radius >= 2 && fresh && addFootprintRings(context, WrapZiz{centre, cell}, radius - 1, list))
        return;
    list->uniqueAdd(WrapZiz{centre, cell}, 1.0f, centre->index);
    if (radius < 2)
        return;
    // Grow ring by ring: each ring adds the neighbours of the one before.
    size_t ringStart = 0, ringEnd = list->entries.size();
    for (int ring = 1; ring < radius; ++ring) {
        for (size_t i = ringStart; i < ringEnd; ++i) {
            WrapZiz neighbours[kLineSlots];
            int count = 0;
            getNeighborsForFavel(context, list->entries[i], neighbours, count);
            for (int k = 0; k < count; ++k)
                if (neighbours[k].favel)
                    list->uniqueAdd(neighbours[k], 1.0f, neighbours[k].favel->index);
        }
        ringStart = ringEnd;
        ringEnd = list->entries.size();
    }
}

template <typename Add>
bool FavelDrawer::forEachRingCell(const CellContext& context, WrapZiz centre, int rings, int cellCount, Add add)
{
    const CellTables& tables = cellTables();
    if (!tables.alike)
        return false;
    const int parity = centre.favel->y & 1;
    const CellTables::Footprint& footprint = tables.footprint[parity];
    const QMath::IVec4 box = footprint.box[rings];
    const QMath::IVec2 c = centre.pos;
    const int width = GridLimits::width;
    // Where the rings stay clear of the rectangle's and the grid's edges, they grow
    // as over an unbounded grid.
    const int x0 = std::max(context.x0, 0), y0 = std::max(context.y0, 0);
    const int x1 = std::min(context.x1, width), y1 = std::min(context.y1, GridLimits::height);
    if (c.x + box.x < x0 || c.x + box.z >= x1 || c.y + box.y < y0 || c.y + box.w >= y1 ||
        centre.favel->index != flatIndexOf(c) || flatIndexOf(c + QMath::IVec2(box.z, box.w)) >= cellCount)
        return false;
    // So they do as long as every record holds its own index and row parity.
    const QMath::IVec2* steps = footprint.steps.data();
    const int count = footprint.ringEnd[rings];
    GridRows rows(*context.cells);
    add(0, centre);
    for (int k = 1; k < count; ++k) {
        const QMath::IVec2 pos = c + steps[k];
        Favel& favel = rows.at(pos.x, pos.y);
        if (favel.index != pos.x + pos.y * width || (favel.y & 1) != ((parity + steps[k].y) & 1))
            return false;
        add(k, WrapZiz{&favel, pos});
    }
    return true;
}

bool FavelDrawer::addFootprintRings(const CellContext& context, WrapZiz centre, int rings, FavelList* list)
{
    mRingCells.resize(size_t(cellTables().footprint[centre.favel->y & 1].ringEnd[rings]));
    // Written through a pointer: the cells' stores could alias the vector, which would
    // be read back at every cell.
    WrapZiz* const ring = mRingCells.data();
    if (!forEachRingCell(context, centre, rings, list->cellCount(), [ring](int k, WrapZiz cell) { ring[k] = cell; }))
        return false;
    // The rings hold each cell once, and each record's index was checked against the grid.
    if (list->fresh())
        list->addUnlisted(mRingCells.data(), mRingCells.size());
    else
        list->uniqueAddAll(mRingCells.data(), mRingCells.size());
    return true;
}

void FavelDrawer::addStepFootprint(const CellContext& context, QMath::Vec3 p, QMath::IVec2 cell, int radius,
                                   FavelList* list)
{
    radius = std::min(radius, CellTables::kMaxFootprintRadius);
    Favel* centre = cellTables().alike ? footprintCentre(context, cell) : nullptr;
    if (centre && radius < 2) {
        list->uniqueAdd(WrapZiz{centre, cell}, 1.0f, centre->index);
        return;
    }
    if (centre && addFootprintRings(context, WrapZiz{centre, cell}, radius - 1, list))
        return;
    FavelList& footprint = stepFootprint();
    getFavelgon(p, radius, &footprint);
    list->uniqueAddAll(footprint.entries.data(), footprint.entries.size());
}

template <typename Step> void FavelDrawer::forEachStrokeStep(QMath::Vec3 a, QMath::Vec3 b, bool wraps, Step step)
{
    DrawerContext& ctx = context();
    // At least one step, so that a mode with wide columns still steps.
    int n = 1;
    if (a != b) {
        const double steps = double(int((b - a).length() + 1.0f)) * (3.0 / double(getColumnWidth()));
        n = int(std::clamp(steps, 1.0, kMaxStrokeSteps));
    }
    // A footprint depends on its cell and size only: the steps that repeat the one
    // before (most do, several fall in a cell) add nothing and are passed over.
    QMath::IVec2 lastCell(INT_MIN, INT_MIN);
    int lastSize = -1;
    for (int i = 0; i <= n; ++i) {
        const QMath::Vec3 p = (a + (b - a) * (float(i) / float(n))) * 0.99999f;
        const QMath::IVec2 cell = indexAtPos(p);
        if (!wraps && !insideDocument(cell))
            continue;
        const float t = n == 1 ? 1.0f : float(double(i) / double(n));
        const int size = ctx.brushSizeAt(t);
        if (cell == lastCell && size == lastSize)
            continue;
        lastCell = cell;
        lastSize = size;
        if (!step(p, cell, size))
            return;
    }
}

void FavelDrawer::getFavelsBetween(QMath::Vec3 a, QMath::Vec3 b, FavelList* list)
{
    ScopedBlock block("getFavelsBetween");
    if (!list)
        return;
    list->reset();
    const CellContext cells = cellContext();
    forEachStrokeStep(a, b, cells.wraps, [&](QMath::Vec3 p, QMath::IVec2 cell, int size) {
        addStepFootprint(cells, p, cell, size, list);
        return true;
    });
}

bool FavelDrawer::getRingIndicesBetween(QMath::Vec3 a, QMath::Vec3 b, std::vector<ZizIndex>& out,
                                        std::vector<Favel*>* records)
{
    ScopedBlock block("getFavelsBetween");
    const CellContext cells = cellContext();
    // The one footprint's step; a second one ends the search.
    int steps = 0, size = 0;
    QMath::IVec2 cell;
    forEachStrokeStep(a, b, cells.wraps, [&](QMath::Vec3, QMath::IVec2 stepCell, int stepSize) {
        cell = stepCell;
        size = stepSize;
        return ++steps == 1;
    });
    const int radius = std::min(size, CellTables::kMaxFootprintRadius);
    Favel* centre = steps == 1 && radius >= 2 && cellTables().alike ? footprintCentre(cells, cell) : nullptr;
    if (!centre)
        return false;
    // Each cell is written where it is listed: its record's index is its place, and the
    // rings lie inside the rectangle, which the canvas holds. Every entry is written
    // whole, so the last segment's entries of a footprint this size take it as they are:
    // no pass fills new room with blank ones first.
    const size_t count = size_t(cellTables().footprint[centre->y & 1].ringEnd[radius - 1]);
    out.resize(count);
    ZizIndex* const listed = out.data();
    const int width = GridLimits::width, cellCount = width * GridLimits::height;
    const auto list = [listed, width](int k, WrapZiz c) {
        ZizIndex& z = listed[k];
        z.index = c.pos.x + c.pos.y * width;
        z.x = c.pos.x;
        z.y = c.pos.y;
        z.weight = 1.0f;
    };
    if (!records)
        return forEachRingCell(cells, WrapZiz{centre, cell}, radius - 1, cellCount, list);
    records->resize(count);
    Favel** const found = records->data();
    return forEachRingCell(cells, WrapZiz{centre, cell}, radius - 1, cellCount, [&](int k, WrapZiz c) {
        list(k, c);
        found[k] = c.favel;
    });
}

FavelList& FavelDrawer::stepFootprint()
{
    // The list's weight table is sized for the grid, which may have changed.
    if (!mStepFootprint || mStepFootprint->cellCount() != GridLimits::width * GridLimits::height)
        mStepFootprint = std::make_unique<FavelList>();
    mStepFootprint->reset();
    return *mStepFootprint;
}
