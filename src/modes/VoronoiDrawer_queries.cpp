// The Voronoi mode's cell queries: positions, hit testing, corners and neighbours,
// all aware of tiled layers.
#include "modes/VoronoiDrawer.h"

#include "document/DocData.h"

#include <algorithm>
#include <cmath>

namespace {

// Answers where a cell lies, which cell a point falls in and what borders it, for cells built
// around scattered seeds. Position lookups go through ensurePoints, which rebuilds stale seeds;
// corner and neighbour lookups go through refresh. In wrap mode 1 the canvas repeats as tiles, so
// an index may lie outside it and is folded back before stored cells are read. Canvas rectangles
// are half-open and packed as first column, end column, first row, end row.
bool insideRect(QMath::IVec2 p, QMath::IVec4 c) { return p.x >= c.x && p.x < c.y && p.y >= c.z && p.y < c.w; }

} // namespace

void VoronoiDrawer::ensurePoints()
{
    initAsNeeded();
    canvasSizeChanged();
    // Tested after both calls, so a rebuild that either of them asks for happens before the caller
    // reads a seed.
    if (mNeedsPoints)
        generatePoints(true);
}

QMath::Vec3 VoronoiDrawer::calcPosForFavel(int column, int row)
{
    ensurePoints();
    if (currentWrapMode() == 1 || insideRect(QMath::IVec2(column, row), canvasRect())) {
        QMath::Vec3 p;
        if (wrappedCell(column, row, tileSpacing(), p))
            return p;
    }
    return FavelDrawer::calcPosForFavel(column, row);
}

QMath::IVec2 VoronoiDrawer::indexAtPos(QMath::Vec3 p)
{
    ensurePoints();
    const QMath::IVec4 c = canvasRect();
    const bool tiles = currentWrapMode() == 1;
    const QMath::Vec3 s = tileSpacing();
    // Only a tiling layer repeats; on any other the canvas's own cells are searched.
    int tx = 0, ty = 0;
    if (tiles && s.x > 0 && s.y > 0) {
        // Floor rather than truncation: with s.x = 10, x = -0.5 belongs to tile -1 and leaves lx =
        // 9.5.
        tx = int(std::floor(p.x / s.x));
        ty = int(std::floor(p.y / s.y));
    }
    const float lx = p.x - float(tx) * s.x, ly = p.y - float(ty) * s.y;
    const float w = getColumnWidth();
    const double r0d = double(ly) + 0.5;
    // Rows are one unit apart. Bounding the value first keeps the cast to int defined for far-off
    // points.
    int r0 = std::isfinite(r0d) ? int(std::clamp(r0d, -1e9, 1e9)) : 0;
    const double c0d = double(lx) / w + 0.5 - (r0 % 2 != 0 ? mRowOffset.current : 0.0f);
    int c0 = std::isfinite(c0d) ? int(std::clamp(c0d, -1e9, 1e9)) : 0;
    if (!tiles) {
        r0 = std::clamp(r0, c.z, c.w - 1);
        c0 = std::clamp(c0, c.x, c.y - 1);
    }
    const QMath::Vec3 target(lx, -ly, p.z);
    QMath::IVec2 best(c0, r0);
    float bestDistance = INFINITY;
    QMath::Vec3 seed;
    if (wrappedCell(c0, r0, s, seed))
        bestDistance = (seed - target).length();
    // Displaced seeds can make the rounded guess wrong, so the 5 by 5 block around it is measured.
    // With width 1 and row offset 0.5, (2.6, 3.2) guesses row 3, column 2.
    for (int r = r0 - 2; r <= r0 + 2; ++r)
        for (int col = c0 - 2; col <= c0 + 2; ++col) {
            if (!tiles && !insideRect(QMath::IVec2(col, r), c))
                continue;
            if (!wrappedCell(col, r, s, seed))
                continue;
            const float d = (seed - target).length();
            if (d < bestDistance) {
                bestDistance = d;
                best = QMath::IVec2(col, r);
            }
        }
    // Puts the tile back: column 2 found in tile 1 of a ten-column canvas is returned as 12.
    return QMath::IVec2(best.x + tx * (c.y - c.x), best.y + ty * (c.w - c.z));
}

int VoronoiDrawer::getFavelIndex(QMath::Vec3 p)
{
    const QMath::IVec2 cell = indexAtPos(p);
    if (!insideRect(cell, canvasRect()))
        return -1;
    return cell.x + cell.y * GridLimits::width;
}

QMath::Vec3 VoronoiDrawer::getFavelPoint(int corner, int column, int row)
{
    refresh();
    if (currentWrapMode() == 1) {
        const QMath::IVec2 wrapped = docData().wrapIndex(QMath::IVec2(column, row));
        column = wrapped.x;
        row = wrapped.y;
    }
    const VoronoiCell* cell = cellAt(column, row);
    // A cell without a polygon collapses onto its seed.
    if (!cell || cell->numPoints == 0)
        return QMath::Vec3();
    const int n = cell->numPoints;
    // Corner numbers wrap both ways: with five corners, -1 gives 4 and 7 gives 2.
    return cell->points[size_t(((corner % n) + n) % n)];
}

void VoronoiDrawer::getNeighborsForFavel(WrapZiz cell, WrapZiz* out, int& count)
{
    count = 0;
    if (!cell.favel)
        return;
    refresh();
    const CellContext cc = cellContext();
    const QMath::IVec4 c = canvasRect();
    if ((!cc.wraps && !insideRect(cell.pos, c)) || !cc.cells)
        return;
    const QMath::IVec2 own(cell.favel->x, cell.favel->y);
    const VoronoiCell* record = cellAt(own.x, own.y);
    if (!record || record->numPoints == 0)
        return;
    // The whole-tile shift between where the cell was asked for and where it is stored; adding it
    // keeps neighbours in the caller's tile.
    const QMath::IVec2 d = cell.pos - own;
    const DocData& doc = docData();
    for (int i = 0; i < record->numPoints && count < kLineSlots; ++i) {
        const QMath::IVec2 n = record->neighbors[size_t(i)] + d;
        if (!cc.wraps && !insideRect(n, c))
            continue;
        const QMath::IVec2 stored = doc.wrapIndex(n);
        if (!GridLimits::contains(stored.x, stored.y))
            continue;
        // Skipped neighbours leave no gap, so a position in out is not an edge number. The
        // caller's array needs room for kLineSlots entries.
        out[count++] = WrapZiz{&cc.cells[stored.x + stored.y * GridLimits::width], n};
    }
}

int VoronoiDrawer::getNeighborForLine(int column, int row, int line)
{
    if (!GridLimits::contains(column, row))
        return -1;
    refresh();
    const VoronoiCell* cell = cellAt(column, row);
    // Outline records hold kLineSlots lines: edges beyond them are drawn but take none.
    return cell && line >= 0 && line < std::min(cell->numPoints, int(kLineSlots)) ? line : -1;
}
