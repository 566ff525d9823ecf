// Cell geometry of the hexagon: centres, the cell under a point, the canvas
// extent, neighbours, moving indices and the sub-sample pattern.
#include "geometry/FavelDrawer.h"

#include "document/Favels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Truncation rounds down for points above -20000 in both axes.
constexpr float kPickOffset = 20000.0f;
// The top corner of row 0, slightly below 2/3.
constexpr float kUntrimmedTop = 0.66666f;

int parityOf(int row)
{
    return std::abs(row % 2);
}

bool isOdd(int v)
{
    return v % 2 != 0;
}

// v wrapped into first .. end - 1; an empty range gives first.
int wrapInto(int v, int first, int end)
{
    const int size = end - first;
    return size > 0 ? first + ((v - first) % size + size) % size : first;
}

// fmodf for a modulus of 1 or 2: for x >= 0 the subtraction is exact, so the
// result is fmodf's, without its cost.
float modPow2(float x, float m)
{
    return x >= 0.0f ? x - m * std::floor(x / m) : std::fmod(x, m);
}

} // namespace

QMath::Vec3 FavelDrawer::calcPosForFavel(int x, int y)
{
    const float r = getRowOffset(), w = getColumnWidth();
    return QMath::Vec3((float(x) + r * float(parityOf(y))) * w, -float(y), 0);
}

void FavelDrawer::rebuildPositions()
{
    const int width = FavelApp::FAVEL_WIDTH, height = FavelApp::FAVEL_HEIGHT;
    if (width != mPositionsWidth || height != mPositionsHeight) {
        mFavelPositions.assign(size_t(width) * size_t(height) * 3, 0.0f);
        mPositionsWidth = width;
        mPositionsHeight = height;
    }
    float* out = mFavelPositions.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, out += 3) {
            const QMath::Vec3 p = calcPosForFavel(x, y);
            out[0] = p.x;
            out[1] = p.y;
            out[2] = p.z;
        }
    mPositionsDirty = false;
}

QMath::Vec3 FavelDrawer::getPosForFavel(int x, int y)
{
    if (!insideGrid(QMath::IVec2(x, y)))
        return calcPosForFavel(x, y);
    // The grid size is fixed for a run but not for tests; a resized grid rebuilds the table.
    if (mPositionsDirty || mPositionsWidth != FavelApp::FAVEL_WIDTH || mPositionsHeight != FavelApp::FAVEL_HEIGHT)
        rebuildPositions();
    const float* p = &mFavelPositions[(size_t(x) + size_t(y) * size_t(mPositionsWidth)) * 3];
    return QMath::Vec3(p[0], p[1], p[2]);
}

QMath::Vec3 FavelDrawer::getFavelPoint(int k, int x, int y)
{
    return Favel::zizPoints[((k % 6) + 6) % 6];
}

QMath::IVec2 FavelDrawer::indexAtPos(QMath::Vec3 p)
{
    // xs counts columns: an even row's centre falls on a whole number, an odd row's on a half.
    float xs = float(double(p.x) * 0.866025404) + kPickOffset;
    const float fy = p.y + kPickOffset;
    const float a = modPow2(2.0f * xs, 2.0f);
    const float b = modPow2(a, 1.0f);
    const int half = int(a);
    // A pair of rows, the even row first, in six zones; zones 1 and 4 are where the
    // pointed caps of two rows interlock.
    const float m = modPow2(fy, 2.0f);
    const int zone = std::clamp(int(3.0f * m), 0, 6);
    const float o = modPow2(3.0f * m, 1.0f);
    int row = int(fy);
    if (zone == 2 || zone == 5)
        row += 1;
    if (zone == 0 || zone == 1 || zone == 5)
        xs += 0.5f;
    int col = int(xs);
    // Strict comparisons: a point on a slanted edge stays in the upper row.
    if (zone == 1) {
        if (half == 1 && o > b) {
            row += 1;
            col -= 1;
        }
        if (half == 0 && double(b) > 1.0 - double(o))
            row += 1;
    } else if (zone == 4) {
        if (half == 0 && o > b)
            row += 1;
        if (half == 1 && double(b) > 1.0 - double(o)) {
            row += 1;
            col += 1;
        }
    }
    return QMath::IVec2(col - int(kPickOffset), row - int(kPickOffset));
}

int FavelDrawer::getFavelIndex(QMath::Vec3 p)
{
    const QMath::IVec2 cell = indexAtPos(p);
    if (!insideDocument(cell))
        return -1;
    const int col = std::clamp(cell.x, 0, FavelApp::FAVEL_WIDTH - 1);
    const int row = std::clamp(cell.y, 0, FavelApp::FAVEL_HEIGHT - 1);
    return col + row * FavelApp::FAVEL_WIDTH;
}

QMath::Vec3 FavelDrawer::getCanvasTopLeft()
{
    if (FavelApp::instance().getDocData().trimCanvasBorder())
        return QMath::Vec3(0, 0, 0);
    return QMath::Vec3(-0.5f * getColumnWidth(), kUntrimmedTop, 0);
}

QMath::Vec3 FavelDrawer::_getCanvasSize()
{
    const DocData& doc = FavelApp::instance().getDocData();
    const float w = getColumnWidth();
    if (doc.trimCanvasBorder())
        return QMath::Vec3(w * (float(doc.x1) - 0.5f), float(doc.y1) - 1.0f, 0);
    return QMath::Vec3(w * (float(doc.x1) + 0.5f), float(double(doc.y1) + 1.0 / 3.0), 0);
}

void FavelDrawer::calcJitter(float amount)
{
    // The pattern is fixed: it draws nothing from the random source, so no other
    // user of the source sees its sequence change.
    mJitterCount = FavelApp::instance().getDocData().antiAliasOff != 0 ? 1 : 5;
    std::fill(mJitterWeights, mJitterWeights + mJitterCount, 1.0f);
    for (int i = 1; i < mJitterCount; ++i) {
        const double angle = i * 6.28318 / (mJitterCount - 1);
        mJitterOffsets[i] = QMath::Vec3(float(std::sin(angle) * 0.5 * amount), float(std::cos(angle) * 0.5 * amount), 0);
        mJitterWeights[i] = 0.5f;
    }
}

QMath::IVec2 FavelDrawer::moveIndex(QMath::IVec2 index, QMath::IVec2 delta)
{
    const float r = getRowOffset();
    QMath::IVec2 result = index + delta;
    const int extra = extraOddRowMovement() ? 1 : 0;
    switch (getLayoutType()) {
    case 0:
        if (isOdd(index.y) && isOdd(delta.y))
            result.x += extra + (r >= 0.1f ? 1 : 0);
        break;
    case 1:
        if (isOdd(index.x) && isOdd(delta.x))
            result.y += extra + (r >= 0.1f && index.x > 0 ? 1 : 0);
        break;
    default:
        break;
    }
    return result;
}

void FavelDrawer::getNeighborsForFavel(WrapZiz cell, WrapZiz* out, int& count)
{
    count = 0;
    const FavelCells cells = currentCells();
    if (!cell.favel || !cells)
        return;
    const DocData& doc = FavelApp::instance().getDocData();
    const int x0 = doc.x0, y0 = doc.y0;
    int x1 = doc.x1, y1 = doc.y1;
    if (mDemoMode) {
        const QMath::IVec2 demo = getDemoCanvasSize();
        x1 = std::min(x1, demo.x);
        y1 = std::min(y1, demo.y);
    }
    const bool wraps = currentWrapMode() == 1;
    const int x = cell.favel->x, y = cell.favel->y;
    const int edges = std::min(numLines(), int(kLineSlots));
    for (int i = 0; i < edges; ++i) {
        const int e = getNeighborForLine(x, y, i);
        if (e < 0 || e >= 8)
            continue;
        const int* d = Favel::standardNeighbors[parityOf(y)][e];
        const QMath::IVec2 shown(cell.pos.x + d[0], cell.pos.y + d[1]);
        const bool inside = shown.x >= x0 && shown.x < x1 && shown.y >= y0 && shown.y < y1;
        if (!inside && !wraps)
            continue;
        const QMath::IVec2 stored = inside ? shown : QMath::IVec2(wrapInto(shown.x, x0, x1), wrapInto(shown.y, y0, y1));
        if (!insideGrid(stored))
            continue;
        out[count++] = WrapZiz{&cells[stored.x + stored.y * FavelApp::FAVEL_WIDTH], shown};
    }
}

std::vector<WrapZiz> FavelDrawer::getNeighborsForFavel(WrapZiz cell)
{
    WrapZiz found[kLineSlots];
    int count = 0;
    getNeighborsForFavel(cell, found, count);
    return std::vector<WrapZiz>(found, found + count);
}
