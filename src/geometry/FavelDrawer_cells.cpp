// Cell geometry of the hexagon: centres, the cell under a point, the canvas
// extent, neighbours, moving indices and the sub-sample pattern.
#include "geometry/FavelDrawer.h"

#include "document/Document.h"
#include "geometry/CellMap.h"

#include <algorithm>
#include <cmath>

namespace {

// The top corner of row 0, slightly below 2/3.
constexpr float kUntrimmedTop = 0.66666f;

// |row mod 2|, for rows of either sign.
int parityOf(int row)
{
    return row & 1;
}

// v wrapped into first .. end - 1; an empty range gives first.
int wrapInto(int v, int first, int end)
{
    const int size = end - first;
    return size > 0 ? first + ((v - first) % size + size) % size : first;
}

// The cells at the steps from a cell shown at pos, into out. A neighbour outside
// the rectangle is left out unless the context wraps, when it keeps its position
// and refers to the wrapped stored cell.
void addNeighbors(const FavelDrawer::CellContext& context, QMath::IVec2 pos, const QMath::IVec2* steps, int n,
                  WrapZiz* out, int& count)
{
    const int x0 = context.x0, y0 = context.y0, x1 = context.x1, y1 = context.y1;
    count = 0;
    for (int i = 0; i < n; ++i) {
        const QMath::IVec2 shown = pos + steps[i];
        const bool inside = shown.x >= x0 && shown.x < x1 && shown.y >= y0 && shown.y < y1;
        if (!inside && !context.wraps)
            continue;
        const QMath::IVec2 stored = inside ? shown : QMath::IVec2(wrapInto(shown.x, x0, x1), wrapInto(shown.y, y0, y1));
        if (!GridLimits::contains(stored.x, stored.y))
            continue;
        out[count++] = WrapZiz{&context.cells[stored.x + stored.y * GridLimits::width], shown};
    }
}

} // namespace

QMath::Vec3 FavelDrawer::calcPosForFavel(int x, int y)
{
    return CellMap{CellMap::None, getRowOffset(), getColumnWidth()}.centre(x, y);
}

CellMap FavelDrawer::positionsMap(CellMap::Kind kind)
{
    // The spacing is read once per shape change rather than kept per cell: the
    // centre costs a few operations, a table of every cell megabytes.
    if (mPositionsDirty) {
        mRowOffset = getRowOffset();
        mColumnWidth = getColumnWidth();
        mPositionsDirty = false;
    }
    return CellMap{kind, mRowOffset, mColumnWidth};
}

QMath::Vec3 FavelDrawer::getPosForFavel(int x, int y) { return positionsMap(CellMap::None).centre(x, y); }

QMath::Vec3 FavelDrawer::getFavelPoint(int k, int x, int y)
{
    return Favel::zizPoints[((k % 6) + 6) % 6];
}

QMath::IVec2 FavelDrawer::indexAtPos(QMath::Vec3 p)
{
    return CellMap::hexagonAt(p);
}

int FavelDrawer::getFavelIndex(QMath::Vec3 p)
{
    const QMath::IVec2 cell = indexAtPos(p);
    if (!insideDocument(cell))
        return -1;
    const int col = std::clamp(cell.x, 0, GridLimits::width - 1);
    const int row = std::clamp(cell.y, 0, GridLimits::height - 1);
    return col + row * GridLimits::width;
}

QMath::Vec3 FavelDrawer::getCanvasTopLeft()
{
    if (docData().trimCanvasBorder())
        return QMath::Vec3(0, 0, 0);
    return QMath::Vec3(-0.5f * getColumnWidth(), kUntrimmedTop, 0);
}

QMath::Vec3 FavelDrawer::_getCanvasSize()
{
    const DocData& doc = docData();
    const float w = getColumnWidth();
    if (doc.trimCanvasBorder())
        return QMath::Vec3(w * (float(doc.x1) - 0.5f), float(doc.y1) - 1.0f, 0);
    return QMath::Vec3(w * (float(doc.x1) + 0.5f), float(double(doc.y1) + 1.0 / 3.0), 0);
}

void FavelDrawer::calcJitter(float amount)
{
    // The pattern is fixed: it draws nothing from the random source, so no other
    // user of the source sees its sequence change.
    mJitterCount = docData().antiAliasOff != 0 ? 1 : 5;
    std::fill(mJitterWeights, mJitterWeights + mJitterCount, 1.0f);
    for (int i = 1; i < mJitterCount; ++i) {
        const double angle = i * 6.28318 / (mJitterCount - 1);
        mJitterOffsets[i] = QMath::Vec3(float(std::sin(angle) * 0.5 * amount), float(std::cos(angle) * 0.5 * amount), 0);
        mJitterWeights[i] = 0.5f;
    }
}

FavelDrawer::IndexMove FavelDrawer::indexMove(QMath::IVec2 delta)
{
    IndexMove move;
    move.delta = delta;
    move.layout = getLayoutType();
    move.extra = extraOddRowMovement() ? 1 : 0;
    move.offset = getRowOffset() >= 0.1f ? 1 : 0;
    return move;
}

void FavelDrawer::rebuildCellTables()
{
    mCellTables.build(*this);
    mCellTablesDirty = false;
}

// Inline: the neighbour queries are its only callers, and a flood fill asks it for every cell.
inline void FavelDrawer::baseNeighbors(const CellContext& context, WrapZiz cell, WrapZiz* out, int& count)
{
    count = 0;
    if (!cell.favel || !context.cells)
        return;
    const CellTables& tables = cellTables();
    if (!tables.alike) {
        QMath::IVec2 steps[kLineSlots];
        const int n = CellTables::readNeighborSteps(*this, cell.favel->x, cell.favel->y, steps);
        addNeighbors(context, cell.pos, steps, n, out, count);
        return;
    }
    const int parity = parityOf(cell.favel->y);
    const QMath::IVec2* steps = tables.neighborSteps[parity];
    const int n = tables.neighborCount[parity];
    const QMath::IVec2 pos = cell.pos;
    const int width = GridLimits::width;
    // Steps move one column and one row at most: a cell clear of the rectangle's and
    // the grid's edges has every neighbour stored where it is shown.
    if (pos.x > std::max(context.x0, 0) && pos.x + 1 < std::min(context.x1, width) && pos.y > std::max(context.y0, 0) &&
        pos.y + 1 < std::min(context.y1, GridLimits::height)) {
        for (int i = 0; i < n; ++i) {
            const QMath::IVec2 shown = pos + steps[i];
            out[i] = WrapZiz{&context.cells[shown.x + shown.y * width], shown};
        }
        count = n;
        return;
    }
    addNeighbors(context, pos, steps, n, out, count);
}

void FavelDrawer::getNeighborsForFavel(WrapZiz cell, WrapZiz* out, int& count)
{
    count = 0;
    if (cell.favel)
        baseNeighbors(cellContext(), cell, out, count);
}

void FavelDrawer::getNeighborsForFavel(const CellContext& context, WrapZiz cell, WrapZiz* out, int& count)
{
    if (cellTables().alike)
        baseNeighbors(context, cell, out, count);
    else
        getNeighborsForFavel(cell, out, count);
}

std::vector<WrapZiz> FavelDrawer::getNeighborsForFavel(WrapZiz cell)
{
    WrapZiz found[kLineSlots];
    int count = 0;
    getNeighborsForFavel(cell, found, count);
    return std::vector<WrapZiz>(found, found + count);
}
