// The Custom mode's tiling: cell centres, the per-cell matrices of flips and turns,
// corners, edges and the neighbours across them, hit tests, the canvas extent and
// the cell bodies.
#include "modes/CustomDrawer.h"

#include "document/DocData.h"
#include "document/GridLimits.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilMath.h"
#include "geometry/Tesselator.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

using QMath::IVec2;
using QMath::Vec3;

namespace {

// The odd-row shift of a row, keeping the sign of r as the remainder does.
float rowShift(int r, float rowOffset) { return rowOffset * float(r % 2); }

// A column or row off the grid wraps into it; -1 keeps its own entry.
int wrapIndex(int i, int size)
{
    // The early return must also let -1 through, because the remainder below would fold it onto
    // the last column or row.
    if (i == -1 || (i >= 0 && i < size))
        return i;
    // The remainder keeps the sign of i, so size is added and the remainder taken again: with size
    // 100, -3 gives 97 and 100 gives 0.
    return ((i % size) + size) % size;
}

} // namespace

// The aspect is stored in multiples of kAspectUnit, so a shape whose columnAspect equals the unit
// has columns 1 wide.
float CustomDrawer::getColumnWidth() { return float(double(mShape.columnAspect) / double(CustomShape::kAspectUnit)); }

// The sign of the shift does not matter, and a shift of exactly 0.25 still counts as unshifted and
// gives 2.
int CustomDrawer::getLayoutType() { return std::fabs(mShape.rowOffset) > 0.25f ? 0 : 2; }

// This is the reciprocal of the column width: columns twice as wide give 0.5.
float CustomDrawer::getUIZoomMultiplier() { return CustomShape::kAspectUnit / mShape.columnAspect; }

// Rows count downwards while world y points up, hence the minus sign. With width 1, shift 0.5 and
// spacing 0.75, cell (2, 3) lies at (2.5, -2.25). Row -1 is shifted by -0.5, since its remainder
// is -1.
Vec3 CustomDrawer::calcPosForFavel(int x, int y)
{
    return Vec3((float(x) + rowShift(y, mShape.rowOffset)) * getColumnWidth(), -float(y) * mShape.verticalSpacing, 0);
}

// Has to run after a flip or an angle step changes and before recalcLines, whose neighbour table
// reads these matrices through getFavelLine and shapeContains.
void CustomDrawer::updateTransforms()
{
    ScopedBlock block("updateTransforms");
    mIdentityTransform = !mShape.colHFlip && !mShape.colVFlip && !mShape.rowHFlip && !mShape.rowVFlip &&
                         mShape.rowAngleDelta == 0.0f && mShape.colAngleDelta == 0.0f;
    // One entry more per row and column for column and row -1; the last grid column
    // keeps its own entry.
    const int stride = GridLimits::width + 1;
    // The stride is kept so that transformFor can tell when the table no longer fits the grid.
    mTransformStride = stride;
    mFavelTransforms.assign(size_t(stride) * size_t(GridLimits::height + 1), Transform());
    if (mIdentityTransform)
        return;
    const bool turns = mShape.colAngleDelta != 0.0f || mShape.rowAngleDelta != 0.0f;
    // Entry 0 belongs to cell (-1, -1), and columns run fastest. transformFor adds the same 1 back
    // to both indices.
    for (size_t k = 0; k < mFavelTransforms.size(); ++k) {
        const int c = int(k % size_t(stride)) - 1, r = int(k / size_t(stride)) - 1;
        float sx = 1, sy = 1;
        // Testing against 0 rather than 1 counts column -1 as odd, since its remainder is -1.
        if (c % 2 != 0) {
            sx = mShape.colHFlip ? -1.0f : 1.0f;
            sy = mShape.colVFlip ? -1.0f : 1.0f;
        }
        // A row flip toggles the column's flip instead of replacing it, so a cell in an odd column
        // and an odd row with both horizontal flips set is not mirrored.
        if (r % 2 != 0) {
            sx = mShape.rowHFlip ? -sx : sx;
            sy = mShape.rowVFlip ? -sy : sy;
        }
        Transform& m = mFavelTransforms[k];
        if (!turns) {
            m = Transform{sx, 0, 0, sy};
            continue;
        }
        // The turn grows linearly from cell (0, 0), which stays unturned: a column step of 60
        // degrees gives 120 in column 2 and -60 in column -1.
        const float a = float((double(mShape.colAngleDelta) * c + double(mShape.rowAngleDelta) * r) * 3.14159 / 180.0);
        // The corner is turned first and mirrored afterwards, since sx scales the whole first row
        // and sy the whole second. The determinant is sx * sy, so 1 or -1, and applyInverse can
        // divide by it.
        m = Transform{std::cos(a) * sx, -std::sin(a) * sx, std::sin(a) * sy, std::cos(a) * sy};
    }
}

// The result refers into the table, so it must not be held across a call to updateTransforms,
// which refills it.
const CustomDrawer::Transform& CustomDrawer::transformFor(int x, int y)
{
    static const Transform identity;
    if (mIdentityTransform)
        return identity;
    // The grid's size is fixed while documents exist, but a table made before it was read is remade.
    if (mTransformStride != GridLimits::width + 1 ||
        mFavelTransforms.size() != size_t(mTransformStride) * size_t(GridLimits::height + 1))
        updateTransforms();
    const int c = wrapIndex(x, GridLimits::width), r = wrapIndex(y, GridLimits::height);
    return mFavelTransforms[size_t(c + 1) + size_t(r + 1) * size_t(mTransformStride)];
}

// The index wraps both ways, so callers may ask for corner -1 or n. An empty list gives the zero
// vector instead of a division by zero.
Vec3 CustomDrawer::cornerInCell(const std::vector<Vec3>& corners, int k, int x, int y)
{
    const int n = int(corners.size());
    if (n == 0)
        return Vec3();
    const Vec3& corner = corners[size_t(((k % n) + n) % n)];
    return mIdentityTransform ? corner : transformFor(x, y).apply(corner);
}

Vec3 CustomDrawer::getFavelPoint(int k, int x, int y) { return cornerInCell(mPoints, k, x, y); }

Vec3 CustomDrawer::getTessPoint(int k, int x, int y) { return cornerInCell(mTessPoints, k, x, y); }

Vec3 CustomDrawer::getLineDirection(int k, int x, int y)
{
    const int n = int(mPoints.size());
    return n == 0 ? Vec3() : cornerMiter(x, y, ((k % n) + n) % n, 0);
}

// A miter is a direction from the corner, and the matrices hold no translation, so the one that
// moves the corners also fits it.
Vec3 CustomDrawer::cornerMiter(int x, int y, int slot, int end)
{
    const Vec3 miter = lineOffset(1, slot, end);
    return mIdentityTransform ? miter : transformFor(x, y).apply(miter);
}

// Results are relative to the cell's centre; callers add getPosForFavel themselves. A negative
// slot or a shape without corners sets the four outputs to zero.
void CustomDrawer::getFavelLine(int x, int y, int slot, Vec3& start, Vec3& end, Vec3& startOffset, Vec3& endOffset,
                                int startKind, int endKind)
{
    const int n = numLines();
    if (n < 1 || slot < 0) {
        start = end = startOffset = endOffset = Vec3();
        return;
    }
    // Slots past the last edge wrap, and the last edge closes the polygon: with 5 corners, slot 4
    // runs from corner 4 to corner 0.
    const int j = slot % n;
    start = getFavelPoint(j, x, y);
    end = getFavelPoint((j + 1) % n, x, y);
    startOffset = lineOffset(startKind, j, 0);
    endOffset = lineOffset(endKind, j, 1);
    if (!mIdentityTransform) {
        startOffset = transformFor(x, y).apply(startOffset);
        endOffset = transformFor(x, y).apply(endOffset);
    }
}

int CustomDrawer::getNeighborForLine(int x, int y, int slot)
{
    // Outlines and selection edges keep kLineSlots edges; the ones after them have none.
    if (slot < 0 || slot >= std::min(getNumPoints(), int(kLineSlots)))
        return -1;
    // The remainder of an odd negative row or column is -1, so abs brings it to table index 1. The
    // value found is an index into Favel::standardNeighbors for that row parity.
    return mNeighborTable[size_t(std::abs(y % 2))][size_t(std::abs(x % 2))][size_t(slot)];
}

void CustomDrawer::recalcLines()
{
    // Without corners the triangles, lines and neighbours of the previous shape stay as they are.
    if (mPoints.empty())
        return;
    {
        ScopedBlock block("recalcLines");
        Tesselator tesselator;
        tesselator.tesselate(mPoints);
        mTessPoints = tesselator.result;
        FavelDrawer::recalcLines();
        rebuildNeighborTable();
    }
    // The mode list is still being made while the constructor runs: nothing to tell yet.
    if (!mConstructed)
        return;
    calcSelectionOutline();
    context().cellShapesChanged();
    Util::redrawMainViewport("CustomDrawer recalc lines", true, false);
}

// Finds neighbours by probing: a point slightly outside each edge's middle is tested against the
// eight surrounding cells. If the edge's middle is at x = 0.5 and both miters are (-1, 0), the
// probe is at 0.525. One sample cell stands for each pair of row and column parities.
void CustomDrawer::rebuildNeighborTable()
{
    const int n = std::min(getNumPoints(), int(kMaxPoints));
    for (int b = 0; b < 2; ++b) {
        for (int a = 0; a < 2; ++a) {
            auto& row = mNeighborTable[size_t(b)][size_t(a)];
            // An edge whose probe lands in no surrounding shape, as in a tiling with gaps, keeps
            // -1.
            row.fill(-1);
            const int c = a + 2, r = b + 2;
            const Vec3 p = getPosForFavel(c, r);
            for (int m = 0; m < n; ++m) {
                Vec3 s, e, ms, me;
                getFavelLine(c, r, m, s, e, ms, me, 1, 1);
                // Just past the middle of the edge, away from the cell (miters point inward).
                const Vec3 probe = p + (s + e) * 0.5f - (ms + me) * 0.5f * 0.025f;
                // There is no early exit, so where shapes overlap the last matching neighbour
                // wins.
                for (int k = 0; k < 8; ++k) {
                    const int* d = Favel::standardNeighbors[r % 2][k];
                    if (shapeContains(probe, c + d[0], r + d[1]))
                        row[size_t(m)] = k;
                }
            }
        }
    }
}

// The point is taken back into the unturned, unmirrored frame of mPoints, so one polygon serves
// every cell. The document's extent is not tested, because the neighbour table probes cells by
// parity alone.
bool CustomDrawer::shapeContains(Vec3 p, int x, int y)
{
    const Vec3 q = getPosForFavel(x, y);
    Vec3 local(p.x - q.x, p.y - q.y, 0);
    if (!mIdentityTransform)
        local = transformFor(x, y).applyInverse(local);
    return Util::pointInsidePolygon(local, mPoints.data(), int(mPoints.size()));
}

bool CustomDrawer::pointIntersectsFavel(Vec3 p, int x, int y)
{
    // Hit positions have y pointing down, unlike cell centres, so y changes sign here.
    return insideDocument(IVec2(x, y)) && shapeContains(Vec3(p.x, -p.y, 0), x, y);
}

// Guesses the cell with the nearest centre, then corrects the guess with the real polygon.
// Positions off the canvas are answered as if the canvas repeated, so the result can lie outside
// the document.
IVec2 CustomDrawer::indexAtPos(Vec3 p)
{
    const DocData& doc = docData();
    const int w = std::max(doc.x1 - doc.x0, 1), h = std::max(doc.y1 - doc.y0, 1);
    const float r = std::floor(p.y / mShape.verticalSpacing + 0.5f);
    // A spacing of 0 makes the quotient infinite or not a number, and converting that or a huge
    // value to int is undefined.
    if (!std::isfinite(r) || std::fabs(r) > 1e8f)
        return IVec2(0, 0);
    const int row = int(r);
    // Undoes the row's shift before rounding: in row 1 with shift 0.5 and width 1, x = 2.6 gives
    // column 2, whose centre is at 2.5.
    const double shifted = double(p.x / getColumnWidth()) + 0.5 - double(rowShift(row, mShape.rowOffset));
    const int col = int(std::floor(float(shifted)));
    // Move the point into the canvas, search there, and move the answer back.
    const int wx = int(std::floor(double(col) / w)), wy = int(std::floor(double(row) / h));
    // With a canvas 10 columns wide, column -1 has wx = -1: the point moves 10 columns to the
    // right and the search starts at column 9.
    const Vec3 moved(p.x - getColumnWidth() * float(w) * float(wx), p.y - getRowHeight() * float(h) * float(wy), 0);
    IVec2 best(col - w * wx, row - h * wy);
    // Corners may reach past the halfway line to the next centre, so the nearest cell can miss the
    // point while one beside it holds it. The first hit is taken, column by column, and without a
    // hit the guess stands.
    if (!pointIntersectsFavel(moved, best.x, best.y)) {
        bool found = false;
        for (int dx = -1; dx <= 1 && !found; ++dx)
            for (int dy = -1; dy <= 1 && !found; ++dy)
                if (pointIntersectsFavel(moved, best.x + dx, best.y + dy)) {
                    best = IVec2(best.x + dx, best.y + dy);
                    found = true;
                }
    }
    return IVec2(best.x + w * wx, best.y + h * wy);
}

int CustomDrawer::getFavelIndex(Vec3 p)
{
    const IVec2 cell = indexAtPos(p);
    // The stride is the grid's width, not the document's, so a cell keeps its index when the
    // canvas is resized.
    return insideDocument(cell) ? cell.x + cell.y * GridLimits::width : -1;
}

// The box comes from mPoints, the corners being edited, lent to a temporary shape for its bounds
// calculation.
std::pair<Vec3, Vec3> CustomDrawer::getShapeBounds() const
{
    CustomShape corners;
    corners.points = mPoints;
    const QMath::Vec4 box = corners.bounds();
    return {Vec3(box.x, box.y, 0), Vec3(box.z, box.w, 0)};
}

Vec3 CustomDrawer::getCanvasTopLeft()
{
    const auto [low, high] = getShapeBounds();
    if (!docData().trimCanvasBorder())
        return Vec3(low.x, high.y, 0);
    // Trimming starts the canvas at cell (0, 1) instead of (0, 0): one row lower and moved
    // sideways by the row shift.
    const Vec3 q = getPosForFavel(0, 1);
    return Vec3(low.x + q.x, high.y + q.y, 0);
}

Vec3 CustomDrawer::_getCanvasSize()
{
    const auto [low, high] = getShapeBounds();
    const DocData& doc = docData();
    if (!doc.trimCanvasBorder()) {
        // Row 1 supplies the width because it carries the shift. For 4 x 3 cells, width 1, spacing
        // 0.75, shift 0.5 and a shape 1 x 1, the size is 4.5 x 2.5.
        const Vec3 a = getPosForFavel(doc.x1 - 1, 1), b = getPosForFavel(0, doc.y1 - 1);
        return Vec3(a.x + high.x - low.x, high.y - low.y - b.y, 0);
    }
    // In that same example trimming takes off one column's width and two rows' spacing, leaving
    // 3.5 x 1.
    const Vec3 q = getPosForFavel(0, 1), a = getPosForFavel(doc.x1 - 1, 0), b = getPosForFavel(0, doc.y1 - 2);
    return Vec3(a.x - q.x + high.x - low.x, high.y - low.y - b.y + q.y, 0);
}

std::vector<Vec3> CustomDrawer::offsetOutline(int x, int y)
{
    const float s = 1.0f / lineOffsetScale();
    std::vector<Vec3> corners(mPoints.size());
    // Corner and miter have both been through the cell's matrix already, so their sum needs no
    // further turn.
    for (int i = 0; i < int(corners.size()); ++i)
        corners[size_t(i)] = getFavelPoint(i, x, y) + getLineDirection(i, x, y) * s;
    return corners;
}

void CustomDrawer::drawFavelLines(TileDrawRef ref)
{
    if (!ref.overrideLines) {
        FavelDrawer::drawFavelLines(ref);
        return;
    }
    if (ref.x >= GridLimits::width || ref.y >= GridLimits::height)
        return;
    const Vec3 p = getPosForFavel(ref.x, ref.y) + Vec3(ref.offset.x, ref.offset.y, 0);
    const std::vector<Vec3> corners = offsetOutline(ref.x, ref.y);
    // Each edge sends its own two ends, so a corner is sent twice and the edges stay separate
    // segments.
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec3 a = corners[i] + p, b = corners[(i + 1) % corners.size()] + p;
        glVertex2f(a.x, a.y);
        glVertex2f(b.x, b.y);
    }
}

void CustomDrawer::drawFavelBody(TileDrawRef ref)
{
    if (ref.x >= GridLimits::width || ref.y >= GridLimits::height)
        return;
    const Vec3 p = getPosForFavel(ref.x, ref.y) + ref.offset;
    glColor4ubv(ref.favelCopy);
    // The centre travels as a texture coordinate while the vertices stay relative to the cell.
    // OpenGL attaches the current colour and coordinate to each vertex as it is sent, so both must
    // be set before the first corner.
    glMultiTexCoord4f(GL_TEXTURE1, p.x, p.y, 0, 0);
    if (mIdentityTransform) {
        for (const Vec3& corner : mTessPoints)
            glVertex2f(corner.x, corner.y);
        return;
    }
    const Transform& m = transformFor(ref.x, ref.y);
    for (const Vec3& corner : mTessPoints) {
        const Vec3 q = m.apply(corner);
        glVertex2f(q.x, q.y);
    }
}
