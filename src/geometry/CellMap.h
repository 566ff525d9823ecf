#pragma once
// The closed-form geometry of the regular grids: a cell's centre and the cell under
// a point by arithmetic alone, inline, for loops that ask it of every cell (the
// cell resampler). A mode whose cells follow one of these answers it from
// FavelDrawer::cellMap, and the map gives exactly what its queries give; the others
// (Voronoi, custom shapes, the shard and triangle modes) answer None and keep
// their general lookups.
#include "document/GridLimits.h"
#include "foundation/QMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

struct CellMap {
    enum Kind { None, Hexagon, Square };
    // The canvas rectangle: cells x0 .. x1 - 1 by y0 .. y1 - 1.
    struct Canvas {
        int x0, y0, x1, y1;
        bool contains(QMath::IVec2 c) const { return c.x >= x0 && c.x < x1 && c.y >= y0 && c.y < y1; }
    };

    Kind kind = None;
    // Odd rows shift by rowOffset columns of columnWidth.
    float rowOffset = 0.0f;
    float columnWidth = 1.0f;

    QMath::Vec3 centre(int x, int y) const
    {
        return QMath::Vec3((float(x) + rowOffset * float(y & 1)) * columnWidth, -float(y), 0);
    }
    QMath::IVec2 cellAt(QMath::Vec3 p) const
    {
        return kind == Square ? QMath::IVec2(int(std::floor(p.x)), int(std::floor(p.y))) : hexagonAt(p);
    }
    // The stored cell getFavelIndex names under p, (index % width, index / width) of its
    // flat index; (-1, -1) outside the canvas.
    QMath::IVec2 storedCellAt(QMath::Vec3 p, const Canvas& canvas) const
    {
        if (kind == Square)
            return storedCell(p.x < 0 || p.y < 0 ? QMath::IVec2(-1, -1) : QMath::IVec2(int(p.x), int(p.y)), canvas);
        return storedCell(hexagonAt(p), canvas);
    }
    // The stored cell of the cell cellAt names.
    QMath::IVec2 storedCell(QMath::IVec2 c, const Canvas& canvas) const
    {
        if (!canvas.contains(c))
            return QMath::IVec2(-1, -1);
        if (kind == Hexagon)
            return QMath::IVec2(std::clamp(c.x, 0, GridLimits::width - 1), std::clamp(c.y, 0, GridLimits::height - 1));
        if (c.x < 0 || c.y < 0)
            return QMath::IVec2(-1, -1);
        if (c.x < GridLimits::width)
            return c;
        const int index = c.x + c.y * GridLimits::width;
        return QMath::IVec2(index % GridLimits::width, index / GridLimits::width);
    }

    // The cells under a line of points that are each only known to lie near their
    // value, point i at (px + i * pxStep, py + i * pyStep) for i below count, all within
    // reach of the origin (below kClearReach): the rounded arithmetic of cellAt cannot put
    // a point across an edge it lies clear of, so a point clear of its cell's edges by
    // margin needs no more than this, worked out from the nearest centres. margin comes
    // from clearMargin. cells[i] is given point i's cell, or (kUnclear, kUnclear) where
    // the point lies that near an edge.
    void clearCellsAlong(double px, double py, double pxStep, double pyStep, int count, double margin,
                         QMath::IVec2* cells) const
    {
        if (kind == Hexagon) {
            clearHexagonsAlong(px * kColumnsPerUnit, py, pxStep * kColumnsPerUnit, pyStep, count, margin, cells);
            return;
        }
        for (int i = 0; i < count; ++i)
            cells[i] = clearSquareNear(px + double(i) * pxStep, py + double(i) * pyStep, margin);
    }
    static constexpr int kUnclear = -2147483647 - 1;
    // The margin clearCellsAlong needs for points within error of their rounded pointer-space
    // value in each axis and within reach of the origin (below kClearReach): twice the
    // error of the point and of cellAt's own rounding, which is exact in its steps there.
    double clearMargin(double error, double reach) const
    {
        const double rounding = kind == Square ? 0.0 : (reach + double(kPickOffset)) * 0x1p-23;
        return 2.0 * (error + rounding) + 1e-9;
    }
    static constexpr double kClearReach = 4000.0;
    // The columns per pointer-space unit across (a row is a unit down): a clear cell
    // clearCellsAlong hands back lies within kClearSpread columns of its point's x
    // times this and within kClearSpread rows of its y.
    double columnsPerUnit() const { return kind == Hexagon ? kColumnsPerUnit : 1.0; }
    static constexpr double kClearSpread = 3.0;

    // The hexagon under a pointer-space point (rows of pointed caps, odd rows half a
    // column on); FavelDrawer::indexAtPos answers with it.
    static QMath::IVec2 hexagonAt(QMath::Vec3 p)
    {
        // xs counts columns: an even row's centre falls on a whole number, an odd row's on a half.
        const float xs = float(double(p.x) * kColumnsPerUnit) + kPickOffset;
        const float fy = p.y + kPickOffset;
        const float a = modPow2(2.0f * xs, 2.0f);
        const float b = modPow2(a, 1.0f);
        const int half = int(a);
        // A pair of rows, the even row first, in six zones; zones 1 and 4 are where the
        // pointed caps of two rows interlock.
        const float m = modPow2(fy, 2.0f);
        const int zone = std::clamp(int(3.0f * m), 0, 6);
        const float o = modPow2(3.0f * m, 1.0f);
        // Strict comparisons: a point on a slanted edge stays in the upper row. The
        // zones are picked arithmetically, without branches: neighbouring points fall in
        // different zones, which a branch would guess wrong half the time.
        const bool z1 = zone == 1, z4 = zone == 4, h0 = half == 0, h1 = half == 1;
        const bool below = o > b, beyond = double(b) > 1.0 - double(o);
        const bool back = z1 & h1 & below, on = z4 & h1 & beyond;
        const bool down = back | (z1 & h0 & beyond) | (z4 & h0 & below) | on;
        const bool shifted = zone == 0 || zone == 1 || zone == 5;
        const int row = int(fy) + int(zone == 2 || zone == 5) + int(down);
        const int col = int(shifted ? xs + 0.5f : xs) - int(back) + int(on);
        return QMath::IVec2(col - int(kPickOffset), row - int(kPickOffset));
    }

private:
    static QMath::IVec2 clearSquareNear(double px, double py, double margin)
    {
        const double x = nearest(px - 0.5), y = nearest(py - 0.5);
        if (!(std::max(std::fabs(px - 0.5 - x), std::fabs(py - 0.5 - y)) < 0.5 - margin))
            return QMath::IVec2(kUnclear, kUnclear);
        return QMath::IVec2(int(x), int(y));
    }
    // The hexagons of a line of points (u, y) in hexagonAt's cells: a column wide, flat
    // sides half a column from the centre, caps two thirds of a row above and below it;
    // an odd row's centres half a column back. A point lies in the nearest row's
    // hexagon or in the next row's towards it (a cap reaches a sixth of a row past the
    // half row between them): from (dx, dy), its offset from the nearest hexagon's
    // centre, it is clear in that one by margin where |dx| < 1/2 - margin and
    // 3|dy| + 2|dx| < 2 - 3 margin, and in the next row's, |dx| and |dy| less a half
    // and a whole, where |dx| > margin and 3|dy| + 2|dx| > 2 + 3 margin. The walk is in
    // fixed point, whose steps are exact: the rounding of its start and step, a unit in
    // the last place each, grows by one per point and is added to the margin. It starts
    // afresh every kRun points (every point, where they lie kFarStep or more apart), so
    // that 32 bits hold every point within reach with enough places that this adds
    // little to the margin, and the points of a run are worked out side by side in the
    // vector registers before they are stored as cells.
    static void clearHexagonsAlong(double u, double y, double uStep, double yStep, int count, double margin,
                                   QMath::IVec2* cells)
    {
        constexpr int kRun = 64;
        constexpr double kOne = double(kFixedUnit);
        const bool near = std::fabs(uStep) < kFarStep && std::fabs(yStep) < kFarStep;
        const int length = near ? kRun : 1;
        const double m = margin + 2.0 * double(std::min(count, length) + 2) / kOne;
        const HexagonWalk walk{int32_t(std::floor((0.5 - m) * kOne)),
                               int32_t(std::floor((2.0 - 3.0 * m) * kOne)),
                               int32_t(std::ceil(m * kOne)),
                               int32_t(std::ceil((2.0 + 3.0 * m) * kOne)),
                               near ? int32_t(std::llround(uStep * kOne)) : 0,
                               near ? int32_t(std::llround(yStep * kOne)) : 0};
        // Columns and rows apart, of a type that leaves them unset until the walk writes
        // them, instead of cleared at each start.
        int32_t columns[kRun], rows[kRun];
        for (int first = 0; first < count; first += length) {
            const int n = std::min(length, count - first);
            walk(int32_t(std::llround((u + double(first) * uStep) * kOne)),
                 int32_t(std::llround((y + double(first) * yStep) * kOne)), n, columns, rows);
            for (int i = 0; i < n; ++i)
                cells[first + i] = QMath::IVec2(columns[i], rows[i]);
        }
    }
    // 18 places: a point within kClearReach of the origin, a step short of kFarStep on,
    // fits 32 bits.
    static constexpr int kFixedPlaces = 18;
    static constexpr double kFarStep = 2048.0;
    static constexpr int32_t kFixedUnit = int32_t(1) << kFixedPlaces;
    // A run of clearHexagonsAlong's points in fixed point: the clear limits and the steps.
    // Every test is arithmetic, without branches: along the line the answer changes
    // unpredictably, and so the loop runs in the vector registers.
    struct HexagonWalk {
        int32_t clearSide, clearCap, nextSide, nextCap, du, dv;

        void operator()(int32_t fu, int32_t fy, int count, int32_t* columns, int32_t* rows) const
        {
            constexpr int32_t kHalf = kFixedUnit / 2;
            for (int i = 0; i < count; ++i, fu += du, fy += dv) {
                const int32_t row = (fy + kHalf) >> kFixedPlaces, dy = fy - row * kFixedUnit;
                const int32_t odd = row & 1, shifted = fu - odd * kHalf;
                const int32_t column = (shifted + kHalf) >> kFixedPlaces, dx = shifted - column * kFixedUnit;
                const int32_t sx = dx >> 31, sy = dy >> 31;
                const int32_t ax = (dx ^ sx) - sx, ay = (dy ^ sy) - sy, cap = 3 * ay + 2 * ax;
                const int32_t here = int32_t(ax < clearSide) & int32_t(cap < clearCap);
                const int32_t there = int32_t(ax > nextSide) & int32_t(cap > nextCap);
                // The next row's hexagon lies half a column on for an odd row, back for an even one.
                const int32_t nextColumn = column + (odd & int32_t(dx >= 0)) - ((odd ^ 1) & int32_t(dx < 0));
                const int32_t nextRow = row + 2 * int32_t(dy > 0) - 1;
                const int32_t pick = -here, keep = -(here | there), unclear = int32_t(kUnclear) & ~keep;
                const int32_t x = nextColumn ^ ((column ^ nextColumn) & pick), r = nextRow ^ ((row ^ nextRow) & pick);
                columns[i] = (x & keep) | unclear;
                rows[i] = (r & keep) | unclear;
            }
        }
    };
    // The whole number nearest v, for |v| below kClearReach, without leaving doubles:
    // adding and taking away 1.5 * 2^52 rounds v to a whole number. A half goes to
    // either neighbour, half a cell from the point: across a column no edge is clear
    // there, and across rows the next row towards the point is tried too.
    static double nearest(double v)
    {
        constexpr double kRound = 6755399441055744.0;
        return (v + kRound) - kRound;
    }
    // Hexagon columns per pointer-space unit.
    static constexpr double kColumnsPerUnit = 0.866025404;
    // Truncation rounds down for points above -20000 in both axes.
    static constexpr float kPickOffset = 20000.0f;

    // fmodf for a modulus of 1 or 2: for x >= 0 the subtraction is exact, so the
    // result is fmodf's, without its cost. Below 2^31 truncation is the floor, and
    // cheaper than std::floor.
    static float modPow2(float x, float m)
    {
        if (!(x >= 0.0f))
            return std::fmod(x, m);
        const float q = x / m;
        return x - m * (q < 2147483648.0f ? float(int(q)) : std::floor(q));
    }
};
