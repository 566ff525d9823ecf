// The cell-edge line network: edge geometry by slot and line index, the edge
// nearest to a point, boundary edges of cell sets, touching and connected edges,
// the outline tool's candidate continuations and the per-shape offset table.
#include "geometry/FavelDrawer.h"

#include "document/Cel.h"
#include "document/Document.h"
#include "document/FavelList.h"
#include "document/StrokeMask.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Squared distance under which two edge ends are the same corner.
constexpr float kSameCorner = 0.0001f;
// Distance limit that any edge of the cell under a point meets.
constexpr float kAnyDistance = 9999.0f;

QMath::Vec3 unit(QMath::Vec3 v)
{
    v.normalize();
    return v;
}

// Flipping y is its own inverse, so this also turns a world point back into pointer coordinates.
QMath::Vec3 pointerToWorld(QMath::Vec3 p)
{
    return QMath::Vec3(p.x, -p.y, p.z);
}

bool sameCorner(QMath::Vec3 a, QMath::Vec3 b)
{
    // The limit is on the squared length, so ends less than 0.01 apart count as one corner.
    return (a - b).lengthSquared() < kSameCorner;
}

OutlineIndex indexOfSegment(const OutlineGeometry& g)
{
    // Takes the shown cell, not the stored one, so a segment on a wrapped copy keeps its place
    // outside the canvas.
    return OutlineIndex(g.shownX, g.shownY, g.slot);
}

} // namespace

// ---- Edge geometry

QMath::Vec3 FavelDrawer::lineOffset(int kind, int slot, int end) const
{
    // Arguments outside the table give a zero offset instead of a read past the array. Outline
    // kinds come from stored data and reach this unchecked.
    if (kind < 0 || kind > 2 || slot < 0 || slot >= kMaxCorners || end < 0 || end > 1)
        return QMath::Vec3();
    return mLineOffsets[kind][slot][end];
}

// A corner outside the table gets 1, which lets the full mitre through.
float FavelDrawer::cornerLimit(int corner) const
{
    return corner >= 0 && corner < kMaxCorners ? mCornerLimits[corner] : 1.0f;
}

// The ends come out relative to the cell's position and the caller adds that. Corners wrap with
// slot % n, but the offsets are looked up by the raw slot, so callers keep slot below the number
// of edges.
void FavelDrawer::getFavelLine(int x, int y, int slot, QMath::Vec3& start, QMath::Vec3& end,
                               QMath::Vec3& startOffset, QMath::Vec3& endOffset, int startKind, int endKind)
{
    const int n = numLines();
    if (n < 1 || slot < 0) {
        start = end = startOffset = endOffset = QMath::Vec3();
        return;
    }
    start = getFavelPoint(slot % n, x, y);
    end = getFavelPoint((slot + 1) % n, x, y);
    startOffset = lineOffset(startKind, slot, 0);
    endOffset = lineOffset(endKind, slot, 1);
}

// Unlike getFavelLine, this returns the ends in world coordinates. The offsets are directions, so
// the cell position is not added to them.
void FavelDrawer::getFavelLineByIndex(int lineIndex, QMath::Vec3& start, QMath::Vec3& end,
                                      QMath::Vec3& startOffset, QMath::Vec3& endOffset, int startKind, int endKind)
{
    if (lineIndex < 0) {
        start = end = startOffset = endOffset = QMath::Vec3();
        return;
    }
    const QMath::IVec2 cell = cellOfLineIndex(lineIndex);
    getFavelLine(cell.x, cell.y, slotOfLineIndex(lineIndex), start, end, startOffset, endOffset, startKind, endKind);
    const QMath::Vec3 centre = getPosForFavel(cell.x, cell.y);
    start += centre;
    end += centre;
}

// Resolves a stored edge to world geometry. A negative index gives a default geometry, so callers
// can pass a miss straight through.
OutlineGeometry FavelDrawer::getOutlineGeometry(int lineIndex, Outline outline)
{
    OutlineGeometry g;
    if (lineIndex < 0)
        return g;
    const QMath::IVec2 cell = cellOfLineIndex(lineIndex);
    g.slot = int8_t(slotOfLineIndex(lineIndex));
    g.x = g.shownX = cell.x;
    g.y = g.shownY = cell.y;
    g.outline = outline;
    g.cellPosition = getPosForFavel(cell.x, cell.y);
    QMath::Vec3 endNormal;
    getFavelLineByIndex(lineIndex, g.start, g.end, g.startMiter, endNormal, 0, 0);
    g.endMiter = endNormal;
    // Must be taken before the outline's own mitre can replace startMiter, since getPotentialLines
    // needs the plain edge normal.
    g.normal = g.startMiter;
    if (outline.startMiter.lengthSquared() > 0.0f)
        g.startMiter = outline.startMiter;
    if (outline.endMiter.lengthSquared() > 0.0f)
        g.endMiter = outline.endMiter;
    return g;
}

// Places an edge where its cell is shown, even outside the canvas. The stored edge is resolved
// first and then moved by the distance between the named cell and its wrapped one: on a canvas ten
// columns wide from 0, cell 12 wraps to 2 and the edge moves by position(12) - position(2). The
// stored x and y stay; shownX and shownY hold the named cell.
OutlineGeometry FavelDrawer::getOutlineGeometry(OutlineIndex edge, Outline)
{
    if (edge.edge < 0 || edge.edge >= kLineSlots)
        return OutlineGeometry();
    // A copy outside the canvas sits on the grid cell it names, not a wrap spacing away
    // from the canvas cell it wraps to: that spacing need not be whole columns or rows.
    const QMath::IVec2 wrapped = docData().wrapIndex(edge.cell);
    const QMath::Vec3 offset = getPosForFavel(edge.cell.x, edge.cell.y) - getPosForFavel(wrapped.x, wrapped.y);
    OutlineGeometry g = getOutlineGeometry(edge.lineIndex(), Outline());
    g.shownX = edge.cell.x;
    g.shownY = edge.cell.y;
    g.start += offset;
    g.end += offset;
    g.cellPosition += offset;
    g.wrapOffset = offset;
    return g;
}

// ---- The edge nearest to a point

int FavelDrawer::nearestSlot(QMath::IVec2 cell, QMath::Vec3 q, float limit)
{
    // Finds the edge of one cell that is nearest to world point q and strictly nearer than limit,
    // or -1. When all cells are alike, cached tables narrow the candidates; otherwise each edge of
    // the cell is a candidate and its ends are worked out for that cell.
    const CellTables& tables = cellTables();
    const QMath::Vec3 centre = getPosForFavel(cell.x, cell.y);
    CellTables::NearestEdges near;
    if (tables.alike)
        near = tables.nearestEdges(q, centre);
    else
        near.bits = CellTables::allSlots(std::min(numLines(), int(kLineSlots)));
    // One nearest edge clearly nearer or farther than the limit needs no measuring.
    if (near.single() && near.distance + near.tolerance < limit)
        return __builtin_ctz(near.bits);
    // The estimate settles the matter only outside its tolerance. With distance 0.50 and tolerance
    // 0.01, a limit of 0.6 accepts at once, 0.4 refuses, and 0.505 falls through to measuring.
    if (near.single() && near.distance - near.tolerance >= limit)
        return -1;
    // Else the edges that may be nearest are measured, each as every edge is.
    int best = -1;
    // Clearing the lowest set bit each time visits the slots in ascending order: bits 10110 give
    // 1, 2, 4. The tie rule below depends on that order.
    for (uint32_t bits = near.bits; bits != 0; bits &= bits - 1) {
        const int i = __builtin_ctz(bits);
        QMath::Vec3 start, end, startOffset, endOffset;
        if (tables.alike) {
            start = tables.edgeStart[i];
            end = tables.edgeEnd[i];
        } else {
            getFavelLine(cell.x, cell.y, i, start, end, startOffset, endOffset, 0, 0);
        }
        start += centre;
        end += centre;
        const float d = QMath::Vec3::pointRayDistanceLimited(q, start, end - start, nullptr);
        // Ties keep the earlier slot.
        if (d < limit) {
            best = i;
            // Each hit tightens the limit, so a later edge has to be strictly nearer to replace
            // it.
            limit = d;
        }
    }
    return best;
}

// Takes a pointer position and keeps the cell as it lies, possibly beyond the canvas. A miss is
// reported as edge -1, which callers must test before using the cell.
OutlineIndex FavelDrawer::wrappedLineIndexAtPos(QMath::Vec3 p, float limit)
{
    const QMath::IVec2 cell = indexAtPos(p);
    const int slot = nearestSlot(cell, pointerToWorld(p), limit);
    return slot < 0 ? OutlineIndex(0, 0, -1) : OutlineIndex(cell, slot);
}

// The flat form can only name cells of the grid, so a point off the grid gives -1. The result is
// the cell's index times kLineSlots plus the slot.
int FavelDrawer::lineIndexAtPos(QMath::Vec3 p, float limit)
{
    const int index = getFavelIndex(p);
    if (index < 0)
        return -1;
    const QMath::IVec2 cell(index % GridLimits::width, index / GridLimits::width);
    const int slot = nearestSlot(cell, pointerToWorld(p), limit);
    return slot < 0 ? -1 : index * kLineSlots + slot;
}

// Gives a path of one segment, or an empty one. The search uses kAnyDistance whatever limit is
// passed. Without wrapping, a point outside the canvas finds nothing.
Path FavelDrawer::pathAtPos(QMath::Vec3 p, Path, float)
{
    Path path;
    const OutlineIndex k = wrappedLineIndexAtPos(p, kAnyDistance);
    if (k.edge < 0 || (currentWrapMode() == 0 && !insideDocument(k.cell)))
        return path;
    path.segments.push_back(getOutlineGeometry(k, Outline()));
    return path;
}

// ---- Boundary edges of cell sets

bool FavelDrawer::edgeInteriorToSelection(int x, int y, int slot)
{
    // An edge is interior when the cell across it is selected too. An edge with no neighbour
    // number from 0 to 7 counts as border.
    const int n = getNeighborForLine(x, y, slot);
    if (n < 0 || n >= 8)
        return false;
    // Neighbour offsets depend on the row's parity. The abs is needed because -3 % 2 is -1 in C++,
    // which would index before the table.
    const int* d = Favel::standardNeighbors[std::abs(y % 2)][n];
    return context().document().favelIsSelected(x + d[0], y + d[1]);
}

// Lists the border of the selection. Two selected square cells side by side have eight edges; the
// shared side is interior for both, so six remain.
std::vector<OutlineIndex> FavelDrawer::getSelectedLineIndices()
{
    ScopedBlock block("getSelectedLineIndices");
    std::vector<OutlineIndex> result;
    const int edges = std::min(numLines(), int(kLineSlots));
    for (const ZizIndex& cell : context().document().getSelectedFavels())
        for (int j = 0; j < edges; ++j)
            if (!edgeInteriorToSelection(cell.x, cell.y, j))
                result.emplace_back(cell.x, cell.y, j);
    return result;
}

// Membership means a non-zero weight in the list, so a listed cell of weight 0 still leaves a
// border. The list must not be null; getOutlinesForFavelList checks that.
bool FavelDrawer::edgeOnListBoundary(const Favel& favel, int slot, FavelList* list)
{
    const int n = getNeighborForLine(favel.x, favel.y, slot);
    if (n < 0 || n >= 8)
        return true;
    const int* d = Favel::standardNeighbors[std::abs(favel.y % 2)][n];
    const QMath::IVec2 neighbour(favel.x + d[0], favel.y + d[1]);
    // A neighbour off the grid is no member; its flat index would name another cell.
    return !insideGrid(neighbour) || list->weightAt(neighbour.x + neighbour.y * GridLimits::width) == 0.0f;
}

std::vector<OutlineIndex> FavelDrawer::getOutlinesForFavelList(FavelList* list)
{
    ScopedBlock block("getOutlinesForFavelList");
    std::vector<OutlineIndex> result;
    if (!list)
        return result;
    const int edges = std::min(numLines(), int(kLineSlots));
    for (const WrapZiz& entry : list->entries) {
        if (!entry.favel) {
            Util::debuggerBreak("Invalid fav in getOutlinesForFavelList");
            continue;
        }
        // The boundary test goes by the cell's own x and y, while the edges returned carry the
        // entry's position.
        for (int j = 0; j < edges; ++j)
            if (edgeOnListBoundary(*entry.favel, j, list))
                result.emplace_back(entry.pos, j);
    }
    return result;
}

// ---- Touching and connected edges

int FavelDrawer::edgesAreTouching(OutlineIndex a, OutlineIndex b)
{
    return getOutlineGeometry(a, Outline()).isTouching(getOutlineGeometry(b, Outline()));
}

// Returns the code from isTouching, where 0 means no contact. With wrap, edges on opposite sides
// of the canvas can touch as well, and the first copy that does decides the code.
int FavelDrawer::edgesAreTouching(int lineA, int lineB, bool wrap)
{
    const int code = getOutlineGeometry(lineA, Outline()).isTouching(getOutlineGeometry(lineB, Outline()));
    if (code != 0 || !wrap)
        return code;
    // Try a's copies a whole canvas of cells away, which lie on real grid cells; the
    // canvas's width in world units overhangs its last column.
    const DocData& doc = docData();
    const int w = doc.x1 - doc.x0, h = doc.y1 - doc.y0;
    const OutlineIndex b(cellOfLineIndex(lineB), slotOfLineIndex(lineB));
    const QMath::IVec2 cellA = cellOfLineIndex(lineA);
    // Tries shifts of -w, 0 and w against -h, 0 and h, leaving out the unshifted pair tested
    // above, so at most eight copies. The step of at least 1 lets the loop end when the canvas is
    // empty.
    for (int ox = -w; ox <= w; ox += std::max(w, 1))
        for (int oy = -h; oy <= h; oy += std::max(h, 1))
            if (ox != 0 || oy != 0)
                if (const int shifted = edgesAreTouching(OutlineIndex(cellA + QMath::IVec2(ox, oy), slotOfLineIndex(lineA)), b))
                    return shifted;
    return 0;
}

// Returns the end of line B that is not shared with line A. If they share no corner, the result is
// B's start, so callers should pass connected lines.
QMath::Vec3 FavelDrawer::getEndPoint(int lineA, int lineB)
{
    QMath::Vec3 aStart, aEnd, bStart, bEnd, unused0, unused1;
    getFavelLineByIndex(lineA, aStart, aEnd, unused0, unused1, 0, 0);
    getFavelLineByIndex(lineB, bStart, bEnd, unused0, unused1, 0, 0);
    const bool startShared = (bStart - aStart).lengthSquared() < 0.001f || (bStart - aEnd).lengthSquared() < 0.001f;
    return startShared ? bEnd : bStart;
}

// Visits the visible edges in the 7 by 7 block of cells around centre, column by column.
// Visibility is looked up on the wrapped cell, but the visitor gets the unwrapped one and so can
// place the edge where it is shown.
template <typename Visit> void FavelDrawer::forEachVisibleEdgeNear(QMath::IVec2 centre, bool skipOutside, Visit visit)
{
    const DocData& doc = docData();
    const int edges = std::min(numLines(), int(kLineSlots));
    for (int c = centre.x - 3; c <= centre.x + 3; ++c)
        for (int r = centre.y - 3; r <= centre.y + 3; ++r) {
            const QMath::IVec2 cell(c, r);
            if (skipOutside && (!insideDocument(cell) || !insideGrid(cell)))
                continue;
            // A cell beyond the canvas keeps its lines in the tile's own cell.
            const QMath::IVec2 stored = doc.wrapIndex(cell);
            for (int s = 0; s < edges; ++s)
                if (lineIsVisible(lineIndexFor(stored.x, stored.y, s)))
                    visit(cell, s);
        }
}

// Counts the corners that each nearby edge shares with this one. One means it continues the line.
// Two means it covers the same stretch, either this edge itself or the neighbouring cell's side of
// it, and it is kept only with includeCoincident.
std::vector<OutlineIndex> FavelDrawer::getConnectedLinesForLine(int lineIndex, bool includeCoincident, bool)
{
    ScopedBlock block("getConnectedLinesForLine");
    std::vector<OutlineIndex> result;
    if (lineIndex < 0 || !currentCells())
        return result;
    QMath::Vec3 ends[2], unused0, unused1;
    getFavelLineByIndex(lineIndex, ends[0], ends[1], unused0, unused1, 0, 0);
    forEachVisibleEdgeNear(cellOfLineIndex(lineIndex), true, [&](QMath::IVec2 cell, int slot) {
        QMath::Vec3 other[2];
        // The raw cell can be used as an index here only because skipOutside is true, which leaves
        // cells inside both canvas and grid.
        getFavelLineByIndex(lineIndexFor(cell.x, cell.y, slot), other[0], other[1], unused0, unused1, 0, 0);
        int shared = 0;
        for (const QMath::Vec3& mine : ends)
            for (const QMath::Vec3& theirs : other)
                shared += sameCorner(mine, theirs) ? 1 : 0;
        if (shared == 1 || (shared == 2 && includeCoincident))
            result.emplace_back(cell.x, cell.y, slot);
    });
    return result;
}

std::vector<OutlineIndex> FavelDrawer::getConnectedLinesForPoint(QMath::Vec3 p, bool wrap)
{
    ScopedBlock block("getConnectedLinesForPoint");
    std::vector<OutlineIndex> result;
    // The point comes in world coordinates and the lookup wants pointer ones, hence the flip. The
    // edge found only supplies the cell to search around.
    const OutlineIndex k = wrappedLineIndexAtPos(pointerToWorld(p), kAnyDistance);
    if (k.edge < 0 || (!wrap && !insideDocument(k.cell)) || !currentCells())
        return result;
    // The cells around the corner as they lie, so that a corner on the canvas border
    // finds the edges of both tiles; each edge sits on its own grid cell.
    forEachVisibleEdgeNear(k.cell, !wrap, [&](QMath::IVec2 cell, int slot) {
        const OutlineIndex candidate(cell, slot);
        const OutlineGeometry g = getOutlineGeometry(candidate, Outline());
        if (sameCorner(g.start, p) || sameCorner(g.end, p))
            result.push_back(candidate);
    });
    return result;
}

// Proposes the edges with which an outline path could go on, each as a path of one segment. An
// empty path gets the edge under the pointer; otherwise the edges meeting the path's free ends are
// filtered. Here p serves to test the canvas and to start a path, not to rank the proposals.
std::vector<Path> FavelDrawer::getPotentialLines(QMath::Vec3 p, Path current, bool oneEndOnly)
{
    ScopedBlock block("getPotentialLines");
    std::vector<Path> result;
    const bool tiles = currentWrapMode() != 0;
    const OutlineIndex here = wrappedLineIndexAtPos(p, kAnyDistance);
    if (!tiles && !insideDocument(here.cell))
        return result;
    if (current.segments.empty()) {
        Path single = pathAtPos(p, Path(), kAnyDistance);
        if (!single.segments.empty())
            result.push_back(single);
        return result;
    }
    const OutlineGeometry first = current.segments.front(), last = current.segments.back();
    const StrokeMask& strokeMask = context().strokeMask();
    const auto painted = [&strokeMask](int line) { return strokeMask.line(line) != 0.0f; };
    // The segments are taken to run from the first one's start to the last one's end, so these two
    // points are the free ends.
    std::vector<QMath::Vec3> points{last.end};
    if (!oneEndOnly)
        points.push_back(first.start);
    for (const QMath::Vec3& point : points) {
        // The comparison starts with the first segment and moves to the last once a candidate has
        // been refused or accepted. The later check on the proposed edge covers both.
        OutlineGeometry reference = first;
        for (const OutlineIndex& candidate : getConnectedLinesForPoint(point, tiles)) {
            const int line = candidate.lineIndex();
            // A painted line is normally refused. The path's own first line is let through once
            // there are three segments, so that the loop can be closed.
            const bool closesLoop = current.segments.size() >= 3 && line == first.lineIndex();
            if (edgesAreTouching(indexOfSegment(reference), candidate) == 5 || (painted(line) && !closesLoop)) {
                reference = last;
                continue;
            }
            const OutlineGeometry g = getOutlineGeometry(candidate, Outline());
            // Two cells share the stretch, so the midpoint is moved 0.05 along the normal, which
            // recalcLines points into the cell. The lookup then lands in the candidate's own cell
            // and returns that side of the edge.
            const QMath::Vec3 probe = (g.start + g.end) * 0.5f + g.normal * 0.05f;
            const Path next = pathAtPos(pointerToWorld(probe), Path(), kAnyDistance);
            if (next.segments.empty())
                continue;
            const OutlineIndex proposed = indexOfSegment(next.segments.front());
            if (edgesAreTouching(proposed, indexOfSegment(first)) == 5 ||
                edgesAreTouching(proposed, indexOfSegment(last)) == 5)
                continue;
            result.push_back(next);
            reference = last;
        }
    }
    return result;
}

// Returns the outline of a group of cells as a chain of world corners. It first gathers start and
// end pairs for the edges with no group member across them, then joins the pairs. Groups with
// several outlines, such as separate cells or a ring with a hole, give an empty result.
std::vector<QMath::Vec3> FavelDrawer::getLinesForFavelGroup(const std::vector<int>& cells)
{
    ScopedBlock block("getLinesForFavelGroup");
    const int width = GridLimits::width;
    const int edges = std::min(numLines(), int(kLineSlots));
    std::vector<QMath::Vec3> pairs;
    for (const int index : cells) {
        if (index < 0)
            continue;
        const int x = index % width, y = index / width;
        const QMath::Vec3 centre = getPosForFavel(x, y);
        for (int j = 0; j < edges; ++j) {
            const int n = getNeighborForLine(x, y, j);
            // An edge without a neighbour number skips the member search and is kept as boundary.
            if (n >= 0 && n < 8) {
                const int* d = Favel::standardNeighbors[std::abs(y % 2)][n];
                const int neighbour = (x + d[0]) + (y + d[1]) * width;
                if (std::find(cells.begin(), cells.end(), neighbour) != cells.end())
                    continue;
            }
            QMath::Vec3 start, end, unused0, unused1;
            getFavelLine(x, y, j, start, end, unused0, unused1, 0, 0);
            pairs.push_back(start + centre);
            pairs.push_back(end + centre);
        }
    }
    if (pairs.size() < 2)
        return {};
    // Walk the boundary edge to edge from the first pair's start.
    std::vector<QMath::Vec3> out{pairs[0], pairs[1]};
    const QMath::Vec3 start = pairs[0];
    QMath::Vec3 cur = pairs[1];
    for (;;) {
        // Half of pairs is the number of edges, and a full loop has one point more, as its first
        // corner is repeated. A single square has 4 edges and ends with 5 points. This test must
        // precede the one for closure, or a complete loop would be thrown away as closed too
        // early.
        if (out.size() > pairs.size() / 2)
            return out;
        if (sameCorner(cur, start))
            return {}; // closed before every edge was used: more than one loop
        bool grew = false;
        // The scan goes on from the new corner, so one pass can add several edges. Only pair
        // starts are matched, which relies on the edges of all cells running the same way round.
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            if (sameCorner(pairs[i], cur)) {
                out.push_back(pairs[i + 1]);
                cur = pairs[i + 1];
                grew = true;
            }
        // No edge continues from here, so the open chain gathered so far is returned.
        if (!grew)
            return out;
    }
}

// ---- The offset table of the cell shape

void FavelDrawer::recalcLines()
{
    // Both flags are set before the early return, so the cached positions and cell tables are
    // marked stale even for a shape that has no usable edges.
    mPositionsDirty = true;
    mCellTablesDirty = true;
    if (numLines() < 2 || getNumPoints() < 1)
        return;
    // Capped to the size of the fixed arrays here and of the member tables.
    const int n = std::min(getNumPoints(), int(kMaxCorners));
    QMath::Vec3 corners[kMaxCorners], miters[kMaxCorners];
    for (int j = 0; j < n; ++j)
        corners[j] = getFavelPoint(j, 0, 0);
    for (int j = 0; j < n; ++j) {
        const int prev = (j + n - 1) % n, next = (j + 1) % n;
        const QMath::Vec3 a = unit(corners[prev] - corners[j]), b = unit(corners[next] - corners[j]);
        QMath::Vec3 bisector = a * 0.5f + b * 0.5f;
        const float length = bisector.normalize();
        // Half the sum of the two directions nearly vanishes at a straight corner and runs along
        // the edges at a sharp spike. Neither gives a usable bisector, so the perpendicular to the
        // line between the two neighbouring corners takes its place.
        if (std::fabs(a.dot(bisector)) > 0.999f || std::fabs(b.dot(bisector)) > 0.999f || length < 0.01f) {
            const QMath::Vec3 across = corners[next] - corners[prev];
            bisector = unit(QMath::Vec3(-across.y, across.x, 0));
        }
        // Make the bisector point into the shape.
        if (a.cross(b).z > 0.0f)
            bisector = -bisector;
        // A point a short step along the bisector settles the direction, whatever the turn of the
        // corner suggested.
        if (!Util::pointInsidePolygon(corners[j] + bisector * 0.03f, corners, n))
            bisector = -bisector;
        // s is the sine of the angle between bisector and edge. Dividing by it makes the mitre
        // reach a distance of 1 from the edge: at a square corner s is 0.707 and the mitre 1.414
        // long, so a width of 0.2 runs 0.2 inside both edges. Below 0.02 the unit vector is kept,
        // as the length would pass 50.
        const float s = std::fabs(bisector.x * b.y - bisector.y * b.x);
        miters[j] = s > 0.02f ? bisector / s : bisector;
        QMath::Vec3 normal = unit(QMath::Vec3(b.y, -b.x, 0));
        // Turns the normal towards the cell's origin, so that lines thicken inwards. This assumes
        // that the corners lie around that origin.
        if (normal.dot((corners[j] + corners[next]) * 0.5f) > 0.0f)
            normal = -normal;
        mLineOffsets[0][j][0] = mLineOffsets[0][j][1] = normal;
        // Corner j begins edge j and ends the edge before it, so both get the same mitre and their
        // thick lines meet without a gap. With four corners, corner 0 also ends edge 3.
        mLineOffsets[1][j][0] = miters[j];
        mLineOffsets[1][prev][1] = miters[j];
    }
    // Runs after the loop because each limit also reads the mitres of both neighbouring corners.
    computeCornerLimits(corners, miters, n);
}

// Finds what fraction of each corner's mitre can be used before it hits another side of the shape
// or a neighbour's mitre. In a unit square the mitres meet in the centre, 0.707 along a length of
// 1.414, so the limit is 0.5 and a thick line stops at half the side.
void FavelDrawer::computeCornerLimits(const QMath::Vec3* corners, const QMath::Vec3* miters, int n)
{
    for (int j = 0; j < n; ++j) {
        const int prev = (j + n - 1) % n, next = (j + 1) % n;
        const QMath::Vec3 dir = unit(miters[j]);
        const float m = miters[j].length();
        float limit = 1.0f;
        const auto clip = [&](QMath::Vec3 from, QMath::Vec3 to) {
            // The ray direction has unit length, so dividing by the mitre's length turns the
            // distance into a fraction of the mitre. Zero and negative results are ignored.
            const float t = QMath::Vec3::raySegmentIntersectionTime(corners[j], dir, from, to) / m;
            if (t > 0.0f && t < limit)
                limit = t;
        };
        // A mitre of zero length would divide by zero in clip, so such a corner keeps the limit 1.
        if (m > 0.0f) {
            // The two edges that meet in corner j are left out, as the ray starts on them.
            for (int k = 0; k < n; ++k)
                if (k != prev && k != j)
                    clip(corners[k], corners[(k + 1) % n]);
            // The neighbours' mitres are stretched a hundredfold so that they act as long lines
            // rather than stopping at their own tips.
            clip(corners[prev], corners[prev] + miters[prev] * 100.0f);
            clip(corners[next], corners[next] + miters[next] * 100.0f);
        }
        mCornerLimits[j] = limit;
    }
}
