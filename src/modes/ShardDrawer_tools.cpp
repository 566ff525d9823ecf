// How tools work on whole super-shapes: brush footprints, rectangle selection,
// a super-shape's outline edges and sides, and the snapping rules that keep moved
// content on the triangle lattice.
#include "modes/ShardDrawer.h"

#include "document/DocData.h"
#include "document/Document.h"
#include "document/FavelList.h"
#include "foundation/Loggin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using QMath::IVec2;
using QMath::Vec3;

namespace {

int flatIndexOf(IVec2 cell)
{
    // Row by row, without a check: (-1, 1) would give the last cell of row 0. Callers test
    // insideGrid first, or pass cells known to be stored.
    return cell.x + cell.y * GridLimits::width;
}

bool inside(const DocData& doc, IVec2 c)
{
    // The lower bounds belong to the document and the upper ones do not.
    return c.x >= doc.x0 && c.x < doc.x1 && c.y >= doc.y0 && c.y < doc.y1;
}

} // namespace

std::vector<uint8_t>& ShardDrawer::marks(std::vector<uint8_t>& bytes)
{
    const size_t cells = size_t(GridLimits::width) * size_t(GridLimits::height);
    // A change of grid size starts with fresh zeroes. The range remembered for mCheckList
    // described the old array, so it is reset to an empty one, which makes the next clearing skip.
    if (bytes.size() != cells) {
        bytes.assign(cells, 0);
        if (&bytes == &mCheckList)
            mListMin = 0, mListMax = -1;
    }
    return bytes;
}

void ShardDrawer::getFavelgon(Vec3 p, int size, FavelList* list)
{
    ScopedBlock block("getFavelgon");
    if (!list)
        return;
    // A size of 1 or less gives just the super-shape under p. Each further step adds the shapes
    // across the outline of the last ring, up to 12 rings.
    const int rings = std::min(size, 12);
    const IVec2 cell = indexAtPos(p);
    const bool tiled = currentWrapMode() == 1;
    const DocData& doc = docData();
    if (!tiled && !inside(doc, cell))
        return;
    const FavelCells cells = currentCells();
    if (!cells)
        return;
    // Only the range marked last time is cleared: this runs for every brush stamp.
    std::vector<uint8_t>& checked = marks(mCheckList);
    // With cells 100 to 140 marked by the last call, 41 bytes are cleared instead of the whole
    // grid.
    if (mListMin <= mListMax)
        std::fill(checked.begin() + mListMin, checked.begin() + mListMax + 1, uint8_t(0));
    // An empty range with both ends at the wrong extremes, so the first cell passed to widen sets
    // them both.
    mListMin = int(checked.size());
    mListMax = -1;
    const auto widen = [&](const WrapZiz& z) {
        mListMin = std::min(mListMin, z.favel->index);
        mListMax = std::max(mListMax, z.favel->index);
    };
    int count = 0;
    const WrapZiz* first = getShardShape(cell, cells, mPreserveSuperGrid, tiled, count, checked.data());
    std::vector<WrapZiz> shape(first, first + count);
    std::for_each(shape.begin(), shape.end(), widen);
    if (!shape.empty()) {
        // When cells keep their own modes, the brush grows in the mode of the cell it started on.
        const int mode = mPreserveSuperGrid ? cellMode(*shape[0].favel) : mShardMode;
        size_t ringStart = 0;
        for (int ring = 1; ring < rings; ++ring) {
            // Fixed before the loop because shape grows during it. The new members form the next
            // ring, and indexes stay valid when the vector reallocates.
            const size_t ringEnd = shape.size();
            for (size_t i = ringStart; i < ringEnd; ++i) {
                const Favel& f = *shape[i].favel;
                // On a tiled layer a cell may be shown a canvas away from where it is stored:
                // stored at x = 2 and shown at 50, it has an offset of 48. Adding that to the
                // neighbours keeps them in the same copy.
                const IVec2 at(f.x, f.y), wrapOffset = shape[i].pos - at;
                const int t = tileTri(at.x, at.y);
                for (int e = 0; e < 3; ++e) {
                    if (!mOutlineEdgeFlags[mode][t][e])
                        continue;
                    // The neighbour steps differ between even and odd rows, and the direction
                    // across edge e depends on the triangle.
                    const int* step = Favel::standardNeighbors[at.y & 1][mNeighborDirs[t][e]];
                    const IVec2 n(at.x + step[0], at.y + step[1]);
                    if (!tiled && !inside(doc, n))
                        continue;
                    // Marks are kept per stored cell, so the position is wrapped for the lookup,
                    // while getShardShape receives the unwrapped one.
                    const IVec2 q = wrapIntoCanvas(n + wrapOffset);
                    if (!insideGrid(q) || checked[size_t(flatIndexOf(q))])
                        continue;
                    const WrapZiz* found = getShardShape(n + wrapOffset, cells, mPreserveSuperGrid, tiled, count,
                                                         checked.data());
                    for (int k = 0; k < count; ++k) {
                        // Every cell found widens the range, even if its mode keeps it out of the
                        // brush: it has been marked, and a mark outside the range would survive
                        // into the next call.
                        widen(found[k]);
                        if (!mPreserveSuperGrid || cellMode(*found[k].favel) == mode)
                            shape.push_back(found[k]);
                    }
                }
            }
            ringStart = ringEnd;
        }
    }
    for (const WrapZiz& z : shape)
        list->uniqueAdd(z, 1.0f, z.favel->index);
}

std::vector<ZizIndex> ShardDrawer::getFavelsInRect(Vec3 a, Vec3 b)
{
    ScopedBlock block("getFavelsInRect");
    std::vector<ZizIndex> result;
    DrawerContext& ctx = context();
    const DocData& doc = docData();
    const bool tiled = currentWrapMode() == 1;
    const QMath::Vec4 view = ctx.visibleCanvasArea();
    const float left = view.x - 0.125f, right = view.x + view.z + 0.125f;
    // The view's y is its top edge and w its height, so a view of (0, 0, 10, 8) reaches down to
    // -8.125 with the margin of an eighth.
    const float bottom = view.y - view.w - 0.125f, top = view.y + 0.125f;
    const Vec3 lo(std::min(a.x, b.x), std::min(a.y, b.y), 0), hi(std::max(a.x, b.x), std::max(a.y, b.y), 0);
    // Two cells of margin on each side, so triangles that only touch the rectangle's border are
    // tested too.
    IVec2 from = indexAtPos(lo) - IVec2(2, 2), to = indexAtPos(hi) + IVec2(2, 2);
    const int w = doc.x1 - doc.x0, h = doc.y1 - doc.y0;
    // A tiled layer shows each cell at most a canvas away on either side.
    const int minX = tiled ? doc.x0 - w : doc.x0, maxX = tiled ? doc.x1 + w - 1 : doc.x1 - 1;
    const int minY = tiled ? doc.y0 - h : doc.y0, maxY = tiled ? doc.y1 + h - 1 : doc.y1 - 1;
    from = IVec2(std::clamp(from.x, minX, maxX), std::clamp(from.y, minY, maxY));
    to = IVec2(std::clamp(to.x, minX, maxX), std::clamp(to.y, minY, maxY));
    if (from.x > to.x || w <= 0 || h <= 0)
        return result;
    std::vector<uint8_t>& taken = marks(mHazLookup);
    const QMath::Matrix& transform = ctx.currentLayerTransform();
    const Vec3 corners[4] = {lo, Vec3(hi.x, lo.y, 0), hi, Vec3(lo.x, hi.y, 0)};
    for (int x = from.x; x <= to.x; ++x)
        for (int y = from.y; y <= to.y; ++y) {
            const Vec3 p = getPosForFavel(x, y);
            // Cell positions run downward as negative y while the rectangle is given in positive
            // y, hence the minus signs. A cell whose position lies outside still counts if one of
            // the four sides crosses its triangle.
            const bool within = p.x >= lo.x && p.x <= hi.x && -p.y >= lo.y && -p.y <= hi.y;
            if (!within && !lineIntersectsFavel(corners[0], corners[1], IVec2(x, y)) &&
                !lineIntersectsFavel(corners[0], corners[3], IVec2(x, y)) &&
                !lineIntersectsFavel(corners[2], corners[3], IVec2(x, y)) &&
                !lineIntersectsFavel(corners[2], corners[1], IVec2(x, y)))
                continue;
            const int t = tileTri(x, y);
            // Subtracting the triangle's offset gives the origin of its super-shape, to which the
            // offsets of all its members are then added. One hit thus selects the whole shape,
            // less members outside the document or the view.
            const IVec2 core = IVec2(x, y) - mTriOffset[mShardMode][t];
            for (const IVec2 d : mGroups[size_t(mShardMode)][size_t(mTriGroup[mShardMode][t])].tris) {
                const IVec2 member = core + d;
                if (!tiled && !inside(doc, member))
                    continue;
                const Vec3 shown = transform.xformPt(getPosForFavel(member.x, member.y));
                if (shown.x < left || shown.x > right || shown.y < bottom || shown.y > top)
                    continue;
                const IVec2 stored = tiled ? wrapIntoCanvas(member) : member;
                if (!insideGrid(stored) || taken[size_t(flatIndexOf(stored))])
                    continue;
                // Marked by stored cell, so a cell shown in several copies is returned once, with
                // the unwrapped position at which it was met first.
                taken[size_t(flatIndexOf(stored))] = 1;
                ZizIndex z;
                z.index = flatIndexOf(stored);
                z.x = member.x;
                z.y = member.y;
                result.push_back(z);
            }
        }
    // The marks are exactly the result's cells.
    for (const ZizIndex& z : result)
        taken[size_t(z.index)] = 0;
    return result;
}

std::vector<OutlineIndex> ShardDrawer::getLinesForShard(IVec2 cell)
{
    std::vector<OutlineIndex> edges;
    const bool tiled = currentWrapMode() == 1;
    const DocData& doc = docData();
    const int m = mShardMode, t = tileTri(cell.x, cell.y);
    // Same origin step as in getFavelsInRect. Edges come back with unwrapped cells, and members
    // outside an untiled document contribute none.
    const IVec2 core = cell - mTriOffset[m][t];
    for (const IVec2 d : mGroups[size_t(m)][size_t(mTriGroup[m][t])].tris) {
        const IVec2 member = core + d;
        if (!tiled && !inside(doc, member))
            continue;
        for (int e = 0; e < 3; ++e)
            if (mOutlineEdgeFlags[m][tileTri(member.x, member.y)][e])
                edges.push_back(OutlineIndex(member, e));
    }
    return edges;
}

bool ShardDrawer::lineIsVisible(int lineIndex)
{
    // Division rounds toward zero, so a small negative index would otherwise pass for cell 0.
    if (lineIndex < 0)
        return false;
    // The reverse of cell * kLineSlots + slot. Only slots 0 to 2 are triangle edges, and the flag
    // table has no entry beyond them.
    const int cell = lineIndex / kLineSlots, slot = lineIndex % kLineSlots;
    if (slot > 2)
        return false;
    const int x = cell % GridLimits::width, y = cell / GridLimits::width;
    return mOutlineEdgeFlags[mShardMode][tileTri(x, y)][slot] != 0;
}

Path ShardDrawer::pathAtPos(Vec3 p, Path previous, float maxDistance)
{
    ScopedBlock block("pathAtPos");
    Path path;
    const OutlineIndex hit = wrappedLineIndexAtPos(p, 9999);
    if (hit.edge == -1)
        return path;
    if (currentWrapMode() != 1 && !insideDocument(hit.cell))
        return path;
    const std::vector<OutlineIndex> edges = getLinesForShard(hit.cell);
    // Also a limit: if every edge's midpoint is 99 or more away there is no winner and the path
    // stays empty.
    float best = 99;
    int winner = -1;
    std::vector<OutlineGeometry> geometry;
    for (const OutlineIndex& edge : edges) {
        geometry.push_back(getOutlineGeometry(edge, Outline()));
        const OutlineGeometry& g = geometry.back();
        const Vec3 mid = (g.start + g.end) * 0.5f;
        // Outline geometry has y with the opposite sign to p, so one of the two is flipped for
        // each distance.
        const float d = (p - Vec3(mid.x, -mid.y, mid.z)).length();
        if (d < best) {
            best = d;
            winner = int(geometry.size()) - 1;
        }
    }
    if (winner < 0)
        return path;
    const Vec3 normal = geometry[size_t(winner)].normal;
    // A side of a super-shape can consist of several triangle edges, so all those facing the same
    // way as the nearest one are taken together.
    for (const OutlineGeometry& g : geometry)
        if ((g.normal - normal).length() < 0.05f)
            path.segments.push_back(g);
    if (path.bestDistanceFromPoint(Vec3(p.x, -p.y, p.z), Path::MidPointDistance, false).x > maxDistance)
        return Path();
    path.sort();
    // A squared length of 0.0001 means points within 0.01 of each other. If the new side ends
    // where the previous one ended, it is reversed to start there instead; the second test then
    // looks at the path as that left it.
    const auto near = [](Vec3 a, Vec3 b) { return (a - b).lengthSquared() < 0.0001f; };
    if (!previous.segments.empty() && !path.segments.empty()) {
        if (near(path.segments.back().end, previous.segments.back().end))
            path.reverse();
        if (near(path.segments.back().end, previous.segments.front().start))
            path.reverse();
    }
    return path;
}

std::vector<Vec3> ShardDrawer::getSnapAngles(IVec2, bool withAxes)
{
    // A copy, so the stored table keeps its directions for a column width of 0.57733. At twice
    // that width (0.866, 0.5) becomes (1.732, 0.5), normalised to about (0.961, 0.277).
    std::vector<Vec3> angles = mModeSnapAngles[mShardMode];
    const float stretch = float(mColumnWidth / 0.5773333333333334);
    for (Vec3& v : angles) {
        v.x *= stretch;
        v.normalize();
    }
    if (withAxes) {
        angles.push_back(Vec3(1, 0, 0));
        angles.push_back(Vec3(0, 1, 0));
    }
    return angles;
}

void ShardDrawer::snapFreeTransform(Vec3& position, float& angle, Vec3& scale, bool coarse)
{
    // A turn of 40 degrees becomes 30 when coarse and 45 when fine. Scale snaps only in the coarse
    // case, where -1.6 becomes -2 and anything of size 0.5 or less is left as it is.
    const float xStep = (coarse ? 1.5f : 0.5f) * mColumnWidth, yStep = coarse ? 1.0f : 0.5f;
    const float angleStep = coarse ? 30.0f : 15.0f;
    position.x = std::round(position.x / xStep) * xStep;
    position.y = std::round(position.y / yStep) * yStep;
    angle = std::round(angle / angleStep) * angleStep;
    if (!coarse)
        return;
    for (float* s : {&scale.x, &scale.y})
        if (std::fabs(*s) > 0.5f)
            *s = std::round(*s);
}

void ShardDrawer::snapLayerTransformToGrid(Vec3& position, float& angle, Vec3& scale)
{
    const float s = 3 * mColumnWidth;
    // Valid positions are (3 columns * ex, by) with ex + by even. On an odd sum the nearer of the
    // next point in x and the next in y is taken: with a column width of 2/3, (2.2, 0.3) rounds to
    // ex = 1, by = 0, and (2, 1) wins over (4, 0).
    const float ex = std::round(position.x / s), by = std::round(position.y);
    // The remainder is compared with 0 and not 1 because it is -1 for negative odd sums.
    if ((int(ex) + int(by)) % 2 != 0) {
        const Vec3 a(s * (ex + 1), by, position.z), b(s * ex, by + 1, position.z);
        position = (a - position).length() < (b - position).length() ? a : b;
    } else {
        position = Vec3(s * ex, by, position.z);
    }
    angle = std::round(angle / 60) * 60;
    // Small scales become 1, so the layer can never collapse to zero, and a mirrored one such as
    // -1.6 keeps its sign as -2.
    for (float* v : {&scale.x, &scale.y})
        *v = std::fabs(*v) > 0.5f ? std::round(*v) : 1.0f;
}

Vec3 ShardDrawer::snapToRotationAxis(Vec3 p)
{
    // Axes stand 3 columns apart, at even heights in even columns and odd heights in odd ones.
    // With a column width of 2/3, (2.1, 1.8) falls in column 1, hy is 0.4, and the result is (2,
    // 1).
    const float gx = float(double(p.x) / (3.0 * double(mColumnWidth)));
    const float ix = std::round(gx);
    const bool odd = int(ix) % 2 != 0;
    const float hy = 0.5f * p.y - (odd ? 0.5f : 0.0f);
    const float iy = std::round(hy);
    return Vec3(3 * mColumnWidth * ix, float(((odd ? 0.5 : 0.0) + iy) * 2), 0);
}

IVec2 ShardDrawer::fixDragInterval(IVec2 d)
{
    // Works in steps of 3 columns and 2 rows, whose sum must be even to land on a like triangle.
    // An odd sum shortens the longer direction by one step toward zero: (4, 5) gives 1 and 2, then
    // 1 and 1, so the drag becomes (3, 2).
    int cx = d.x / 3, cy = d.y / 2;
    if ((cx + cy) % 2 != 0) {
        if (std::abs(d.x) > std::abs(d.y))
            cx += d.x > 0 ? -1 : 1;
        else
            cy += d.y > 0 ? -1 : 1;
    }
    return IVec2(3 * cx, 2 * cy);
}

void ShardDrawer::adjustBoundsForFlipping(int& minX, int& minY, int& maxX, int& maxY)
{
    // The minima move first because the sizes are counted from them. The bounds are inclusive:
    // rows 3 to 9 become 2 to 9, already 8 high, and columns 4 to 10 become 3 to 14, since 8
    // columns are extended to 12. Heights end as multiples of 4 and widths as multiples of 6.
    if (minY % 2 != 0)
        minY -= 1;
    if (const int r = (maxY + 1 - minY) % 4)
        maxY += 4 - r;
    minX = std::max(0, (minX / 3) * 3);
    if (const int r = (maxX + 1 - minX) % 6)
        maxX += 6 - r;
}
