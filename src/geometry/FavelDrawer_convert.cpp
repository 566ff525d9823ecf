// The cell resampler: carries the cells and outlines of a cel or the move
// buffer from one display mode's grid into another's, through a matrix from
// source to target world positions. Cells are point-sampled (each target cell
// takes the whole source cell under its centre); outlines go over edge by edge,
// each target edge probing the source grid just inside itself.
#include "geometry/FavelDrawer.h"

#include "document/Cel.h"
#include "document/DocData.h"
#include "document/Document.h"
#include "foundation/Loggin.h"
#include "modes/ShardDrawer.h"
#include "tools/MoveBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

using QMath::IVec2;
using QMath::Matrix;
using QMath::Vec3;

// The widest line the outline tool makes; wider ones are not drawn as lines.
constexpr int kMaxOutlineWidth = 100;

Vec3 ptr(Vec3 q) { return Vec3(q.x, -q.y, q.z); }
Vec3 unit(Vec3 v)
{
    v.normalize();
    return v;
}
Vec3 midpoint(Vec3 a, Vec3 b) { return (a + b) * 0.5f; }
// Whether a point lies near enough to be asked which cell or edge holds it; far ones hold none.
bool reachable(Vec3 p) { return std::fabs(p.x) < 1e7f && std::fabs(p.y) < 1e7f; }

bool finite(const Matrix& m)
{
    return std::all_of(std::begin(m.m), std::end(m.m), [](float v) { return std::isfinite(v); });
}

// A rectangle of cells: x0 .. x1 - 1 by y0 .. y1 - 1.
struct CellRect {
    int x0, y0, x1, y1;

    // The document rectangle cut to the grid.
    static CellRect canvasOf(const DocData& doc)
    {
        return {std::max(doc.x0, 0), std::max(doc.y0, 0), std::min(doc.x1, GridLimits::width),
                std::min(doc.y1, GridLimits::height)};
    }
    // Empty when the far edges lie before the near ones.
    CellRect ordered() const { return {x0, y0, std::max(x1, x0), std::max(y1, y0)}; }
    CellRect cutTo(const CellRect& r) const
    {
        return {std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1)};
    }
    bool contains(IVec2 c) const { return c.x >= x0 && c.x < x1 && c.y >= y0 && c.y < y1; }
};

// A value per cell of a rectangle, row by row.
template <typename T>
struct Plane {
    explicit Plane(const CellRect& r, T fill = T())
        : x0(r.x0), y0(r.y0), x1(r.ordered().x1), y1(r.ordered().y1), width(x1 - x0),
          contents(size_t(width) * size_t(y1 - y0), fill)
    {}

    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    size_t at(int x, int y) const { return size_t(y - y0) * size_t(width) + size_t(x - x0); }
    size_t rowBytes() const { return size_t(width) * sizeof(T); }
    char* bytes() { return reinterpret_cast<char*>(contents.data()); }

    int x0, y0, x1, y1, width;
    std::vector<T> contents;
};
using CellPlane = Plane<Favel::HData>;

// The cells to sample over a rectangle, as they are before anything is written:
// contents row by row, blank where a cell holds none, and whether each cell holds one
// (all do without marks); none without contents. It reads them where they are kept, so
// they must stay as they are until the sampled cells are stored.
struct SourcePlane {
    CellRect rect; // ordered
    const Favel::HData* contents = nullptr;
    const uint8_t* present = nullptr;

    // The content of cell (x, y), or null where there is none.
    const unsigned char* contentAt(int x, int y) const
    {
        const size_t i = indexOf(x, y);
        return i == kOff || (present && !present[i]) ? nullptr : reinterpret_cast<const unsigned char*>(contents + i);
    }
    // The contents kept for cell (x, y), blank where it holds none; null off the plane.
    const unsigned char* keptAt(int x, int y) const
    {
        const size_t i = indexOf(x, y);
        return i == kOff ? nullptr : reinterpret_cast<const unsigned char*>(contents + i);
    }
    // keptAt for a cell known to lie on the plane, which has contents. The place of the
    // plane's first cell is taken away whole, so that a loop works it out once.
    const unsigned char* keptOnPlane(int x, int y) const
    {
        const ptrdiff_t width = ptrdiff_t(rect.x1) - rect.x0, first = ptrdiff_t(rect.y0) * width + rect.x0;
        return reinterpret_cast<const unsigned char*>(contents + (ptrdiff_t(y) * width + x - first));
    }
    // The plane's cells that hold contents (none without them).
    CellRect held() const { return contents ? rect : CellRect{0, 0, 0, 0}; }

private:
    static constexpr size_t kOff = ~size_t(0);
    size_t indexOf(int x, int y) const
    {
        if (!contents || x < rect.x0 || x >= rect.x1 || y < rect.y0 || y >= rect.y1)
            return kOff;
        return size_t(y - rect.y0) * size_t(rect.x1 - rect.x0) + size_t(x - rect.x0);
    }
};

// The box of a move buffer's cells on the canvas.
CellRect boxOf(const MoveBuffer& buffer, const CellRect& canvas)
{
    CellRect box{canvas.x1, canvas.y1, canvas.x0, canvas.y0};
    for (const Favel& cell : buffer.favels) {
        box.x0 = std::min(box.x0, int(cell.x));
        box.y0 = std::min(box.y0, int(cell.y));
        box.x1 = std::max(box.x1, cell.x + 1);
        box.y1 = std::max(box.y1, cell.y + 1);
    }
    return box.cutTo(canvas);
}

// A mode's cell centres over the canvas as a plane: world = origin + column * dc
// + row * dr. Every mode lays its cells on such a lattice, offset per row or
// jittered by less than a cell; one that strays further has no fit.
struct LatticeFit {
    Vec3 origin, dc, dr;
    bool valid = false;

    LatticeFit(FavelDrawer& mode, const CellRect& canvas)
    {
        const int w = canvas.x1 - 1 - canvas.x0, h = canvas.y1 - 1 - canvas.y0;
        if (w < 2 || h < 2)
            return;
        origin = mode.getPosForFavel(canvas.x0, canvas.y0);
        dc = (mode.getPosForFavel(canvas.x1 - 1, canvas.y0) - origin) / float(w);
        dr = (mode.getPosForFavel(canvas.x0, canvas.y1 - 1) - origin) / float(h);
        const float det = dc.x * dr.y - dc.y * dr.x;
        if (!(std::fabs(det) > 1e-6f))
            return;
        const Vec3 far = cellAt(mode.getPosForFavel(canvas.x1 - 1, canvas.y1 - 1), canvas);
        valid = std::fabs(far.x - float(canvas.x1 - 1)) < 2.0f && std::fabs(far.y - float(canvas.y1 - 1)) < 2.0f;
    }
    Vec3 worldAt(float column, float row, const CellRect& canvas) const
    {
        return origin + dc * (column - float(canvas.x0)) + dr * (row - float(canvas.y0));
    }
    // The (fractional) column and row at a world point.
    Vec3 cellAt(Vec3 p, const CellRect& canvas) const
    {
        const float det = dc.x * dr.y - dc.y * dr.x;
        const Vec3 d = p - origin;
        return Vec3(float(canvas.x0) + (d.x * dr.y - d.y * dr.x) / det, float(canvas.y0) + (dc.x * d.y - dc.y * d.x) / det, 0);
    }
};

// The target cells moved cells can land on: their box, grown by the cells' own
// reach, carried through the matrix onto the target lattice and grown again for
// row offsets and jitter. The whole canvas where either mode has no lattice fit.
CellRect landingCells(FavelDrawer& from, FavelDrawer& to, const Matrix& m, const CellRect& box, const CellRect& canvas)
{
    constexpr float kMargin = 3.0f;
    const LatticeFit source(from, canvas), target(to, canvas);
    if (!source.valid || !target.valid || box.x1 <= box.x0 || box.y1 <= box.y0)
        return box.x1 <= box.x0 || box.y1 <= box.y0 ? CellRect{0, 0, 0, 0} : canvas;
    float c0 = INFINITY, r0 = INFINITY, c1 = -INFINITY, r1 = -INFINITY;
    for (const float column : {float(box.x0) - kMargin, float(box.x1 - 1) + kMargin}) {
        for (const float row : {float(box.y0) - kMargin, float(box.y1 - 1) + kMargin}) {
            const Vec3 cell = target.cellAt(m.xformPt(source.worldAt(column, row, canvas)), canvas);
            c0 = std::min(c0, cell.x), c1 = std::max(c1, cell.x);
            r0 = std::min(r0, cell.y), r1 = std::max(r1, cell.y);
        }
    }
    const auto clampCell = [](float v) { return int(std::clamp(v, -1e7f, 1e7f)); };
    const CellRect landing{clampCell(std::floor(c0 - kMargin)), clampCell(std::floor(r0 - kMargin)),
                           clampCell(std::ceil(c1 + kMargin)) + 1, clampCell(std::ceil(r1 + kMargin)) + 1};
    return landing.cutTo(canvas);
}

std::array<int, 4> cornersOf(const CellRect& r) { return {r.x0, r.y0, r.x1, r.y1}; }
CellRect rectOf(const std::array<int, 4>& corners) { return {corners[0], corners[1], corners[2], corners[3]}; }

// A move buffer's cells over their box on the canvas; the first of a cell's entries
// stands, as a lookup would find it.
FavelDrawer::LaidOutCells layOut(const MoveBuffer& buffer, const CellRect& canvas)
{
    const CellRect box = boxOf(buffer, canvas);
    FavelDrawer::LaidOutCells laid{cornersOf(canvas), cornersOf(box), {}, {}};
    const CellRect r = box.ordered();
    const size_t width = size_t(r.x1 - r.x0), count = width * size_t(r.y1 - r.y0);
    laid.contents.resize(count);
    laid.present.assign(count, 0);
    for (const Favel& cell : buffer.favels) {
        if (cell.x < r.x0 || cell.x >= r.x1 || cell.y < r.y0 || cell.y >= r.y1)
            continue;
        const size_t i = size_t(cell.y - r.y0) * width + size_t(cell.x - r.x0);
        if (!laid.present[i]) {
            laid.present[i] = 1;
            std::memcpy(&laid.contents[i], &cell, Favel::kHDataBytes);
        }
    }
    return laid;
}

// A cel's cells over a rectangle, copied aside before any is written; no contents without cells.
CellPlane copiedCells(Cel& cel, const CellRect& rect)
{
    FavelCells cells = cel.favels();
    CellPlane copied(cells ? rect : CellRect{0, 0, 0, 0});
    if (!copied.contents.empty())
        cells->getRect(copied.x0, copied.x1, copied.y0, copied.y1, copied.bytes(), copied.rowBytes());
    return copied;
}

// The shard shape a drawing from an older mode takes in the shard mode; -1 for none.
int shardModeFor(FavelDrawer& from, FavelDrawer& to)
{
    if (!dynamic_cast<ShardDrawer*>(&to) || to.getDisplayName() != "Zuravo")
        return -1;
    const std::string source = from.getDisplayName();
    return source == "Classic" ? 7 : source == "Zuravos Classic" ? 1 : -1;
}

// One run: the modes, the matrix both ways, the width factor and the maps.
struct Resampling {
    FavelDrawer& from;
    FavelDrawer& to;
    Matrix m;
    Matrix inv;
    float widthFactor;
    const OutlineMap& oldMap;
    OutlineMap newMap;
    // Per source line, the target lines that took its outline, in the order added.
    std::map<int, std::vector<int>> links;

    void carryOutlines(int x, int y);
    void carryOutline(int x, int y, int slot);
    // The target edge a source link leads to from the joint end of the target edge.
    IVec2 findLink(int x, int y, Vec3 jointEnd, IVec2 sourceCell, int dx, int dy, int slot, Vec3 shared,
                   uint8_t& foundSlot);
    void connectSplitLines();
};

void Resampling::carryOutlines(int x, int y)
{
    for (int slot = 0; slot < to.numLines(); ++slot)
        carryOutline(x, y, slot);
}

void Resampling::carryOutline(int x, int y, int slot)
{
    const int target = lineIndexFor(x, y, slot);
    const OutlineGeometry g = to.getOutlineGeometry(target, Outline());
    const Vec3 q = inv.xformPt(midpoint(g.start, g.end) + g.normal * 0.01f);
    const int source = reachable(q) ? from.lineIndexAtPos(ptr(q), 9999.0f) : -1;
    if (source < 0)
        return;
    const IVec2 sourceCell = cellOfLineIndex(source);
    const auto entry = oldMap.cells.find(sourceCell);
    if (entry == oldMap.cells.end())
        return;
    const Outline& src = entry->second.lines[slotOfLineIndex(source)];
    if (!src.hasLine())
        return;
    const OutlineGeometry gs = from.getOutlineGeometry(source, Outline());
    if (gs.distanceFromPoint(q) > 0.1f)
        return;
    const Vec3 dS = unit(m.xformVec(unit(gs.end - gs.start)));
    const Vec3 dT = unit(g.end - g.start);
    if (std::fabs(dT.dot(dS)) < 0.9f)
        return;
    const bool reversed = (dT + dS).length() < 0.1f;

    Outline n = src;
    n.width = uint8_t(std::min(float(src.width) * widthFactor, float(kMaxOutlineWidth)));
    // Each source link, found from the target edge's end that meets it: a reversed
    // edge meets the source's next link at its start and takes it as its previous.
    uint8_t fromNext = Outline::kNoSlot, fromPrev = Outline::kNoSlot;
    IVec2 nextOffset, prevOffset;
    if (src.nextSlot != Outline::kNoSlot)
        nextOffset = findLink(x, y, reversed ? g.start : g.end, sourceCell, src.nextDX, src.nextDY, src.nextSlot,
                              gs.end, fromNext);
    if (src.prevSlot != Outline::kNoSlot)
        prevOffset = findLink(x, y, reversed ? g.end : g.start, sourceCell, src.prevDX, src.prevDY, src.prevSlot,
                              gs.start, fromPrev);
    const IVec2 newNext = reversed ? prevOffset : nextOffset, newPrev = reversed ? nextOffset : prevOffset;
    n.nextDX = newNext.x;
    n.nextDY = newNext.y;
    n.nextSlot = reversed ? fromPrev : fromNext;
    n.prevDX = newPrev.x;
    n.prevDY = newPrev.y;
    n.prevSlot = reversed ? fromNext : fromPrev;

    OutlineData& data = newMap.cells[IVec2(x, y)];
    data.key = IVec2(x, y);
    data.lines.edit(slot) = n;
    links[source].push_back(target);
}

IVec2 Resampling::findLink(int x, int y, Vec3 jointEnd, IVec2 sourceCell, int dx, int dy, int slot, Vec3 shared,
                           uint8_t& foundSlot)
{
    foundSlot = Outline::kNoSlot;
    // Offsets read from a document may be anything.
    const int64_t lx = int64_t(sourceCell.x) + dx, ly = int64_t(sourceCell.y) + dy;
    if (lx < 0 || ly < 0 || lx >= GridLimits::width || ly >= GridLimits::height || slot >= OutlineData::kSlots)
        return IVec2();
    const OutlineGeometry gl = from.getOutlineGeometry(lineIndexFor(int(lx), int(ly), slot), Outline());
    const Vec3 towards = unit(m.xformVec(midpoint(gl.start, gl.end) + gl.normal * 0.025f - shared));
    const Vec3 probe = jointEnd + towards * 0.2f + m.xformVec(gl.normal) * 0.01f;
    const int t = reachable(probe) ? to.lineIndexAtPos(ptr(probe), 9999.0f) : -1;
    if (t < 0)
        return IVec2();
    foundSlot = uint8_t(slotOfLineIndex(t));
    const IVec2 cell = cellOfLineIndex(t);
    return IVec2(cell.x - x, cell.y - y);
}

// A source outline that landed on several target edges becomes one run of them.
void Resampling::connectSplitLines()
{
    for (const auto& [source, targets] : links) {
        for (size_t j = 0; j + 1 < targets.size(); ++j)
            to.connectLines(newMap.byIndex(targets[j]), newMap.byIndex(targets[j + 1]), targets[j], targets[j + 1]);
    }
}

// The stored source cells under a row of target cells' centres through the closed forms
// of both modes. The row's centres carried back through the matrix lie on a line, worked
// out unrounded, and each centre's source cell is found from its nearest source centres;
// a centre clear of its source cell's edges by the rounding the exact arithmetic (the
// matrix in floats, then cellAt) could add takes that cell, the rest take the exact arithmetic.
// A clear cell among those sampled (kept), cut to the canvas and the grid, is its own
// stored cell, which saves the lookup for nearly every cell.
class MappedSources {
public:
    MappedSources(const CellMap& from, const CellMap& to, const Matrix& inv, const CellMap::Canvas& canvas,
                  const CellRect& targets, const CellRect& kept)
        : mFrom(from), mTo(to), mInv(inv), mCanvas(canvas),
          mStoredAsIs(kept.cutTo({std::max(canvas.x0, 0), std::max(canvas.y0, 0),
                                  std::min(canvas.x1, GridLimits::width), std::min(canvas.y1, GridLimits::height)})),
          mX0(targets.x0), mX1(targets.x1)
    {}

    // Row y's stored source cells, cells[x - x0] for each target x from x0 on ((-1, -1)
    // for none), and the columns from first up to last whose cells are all among those
    // kept, cut to the canvas and the grid.
    std::pair<int, int> operator()(int y, IVec2* cells) const
    {
        const Matrix& m = mInv;
        const double shift = double(mTo.rowOffset * float(y & 1)), width = double(mTo.columnWidth), cy = -double(y);
        // Pointer space: x as the matrix gives it, y negated.
        const double px = double(m[12]) + shift * width * double(m[0]) + cy * double(m[4]);
        const double py = -(double(m[13]) + shift * width * double(m[1]) + cy * double(m[5]));
        const double pxStep = width * double(m[0]), pyStep = -width * double(m[1]);
        // How far xformPt's rounding can take a point from the line: a few float
        // roundings of the terms it sums, bounded generously.
        const double cx = std::max(std::fabs((double(mX0) + shift) * width), std::fabs((double(mX1) + shift) * width));
        const double error = 0x1p-20 * std::max(std::fabs(m[12]) + cx * std::fabs(m[0]) + std::fabs(cy * m[4]),
                                                std::fabs(m[13]) + cx * std::fabs(m[1]) + std::fabs(cy * m[5]));
        double reach = 1.0;
        for (const int x : {mX0, mX1})
            reach = std::max({reach, std::fabs(px + double(x) * pxStep) + 1.0, std::fabs(py + double(x) * pyStep) + 1.0});
        const auto exact = [this, &m, y](int x) {
            const Vec3 q = m.xformPt(mTo.centre(x, y));
            return reachable(q) ? mFrom.storedCellAt(ptr(q), mCanvas) : IVec2(-1, -1);
        };
        if (!(reach < CellMap::kClearReach)) {
            for (int x = mX0; x < mX1; ++x)
                cells[x - mX0] = exact(x);
            return {mX0, mX0};
        }
        const double margin = mFrom.clearMargin(error, reach);
        // The points from first up to last lie so far inside the cells kept that each
        // clear cell found there is one of them. The exact answers there lie within the
        // rounding of the line as well; one that did not would send the whole row to be checked.
        const auto [first, last] = storedSpan(px, py, pxStep, pyStep);
        mFrom.clearCellsAlong(px + double(mX0) * pxStep, py + double(mX0) * pyStep, pxStep, pyStep, mX1 - mX0, margin,
                              cells);
        // Beyond the span a clear cell is cut to the cells stored.
        const auto settle = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                IVec2& cell = cells[x - mX0];
                if (cell.x == CellMap::kUnclear)
                    cell = exact(x);
                else if (!mStoredAsIs.contains(cell))
                    cell = mFrom.storedCell(cell, mCanvas);
            }
        };
        settle(mX0, first);
        bool strayed = false;
        for (int x = first; x < last; ++x) {
            IVec2& cell = cells[x - mX0];
            if (cell.x == CellMap::kUnclear) {
                cell = exact(x);
                strayed |= !mStoredAsIs.contains(cell);
            }
        }
        settle(last, mX1);
        return strayed ? std::pair(mX0, mX0) : std::pair(first, last);
    }

private:
    // The target columns from first up to last whose points, (px + x pxStep, py + x pyStep),
    // lie so far inside the cells stored as is that every clear cell found there is one of
    // them; x0 <= first <= last <= x1.
    std::pair<int, int> storedSpan(double px, double py, double pxStep, double pyStep) const
    {
        double lo = double(mX0), hi = double(mX1 - 1);
        // Where start + x step lies from low to high.
        const auto within = [&lo, &hi](double start, double step, double low, double high) {
            if (step == 0.0) {
                if (!(start >= low && start <= high))
                    hi = -INFINITY;
                return;
            }
            const double a = (low - start) / step, b = (high - start) / step;
            lo = std::max(lo, step > 0.0 ? a : b);
            hi = std::min(hi, step > 0.0 ? b : a);
        };
        const double columns = mFrom.columnsPerUnit(), spread = CellMap::kClearSpread;
        within(px * columns, pxStep * columns, double(mStoredAsIs.x0) + spread, double(mStoredAsIs.x1 - 1) - spread);
        within(py, pyStep, double(mStoredAsIs.y0) + spread, double(mStoredAsIs.y1 - 1) - spread);
        if (!(lo <= hi))
            return {mX0, mX0};
        return {int(std::ceil(lo)), int(std::floor(hi)) + 1};
    }

    const CellMap& mFrom;
    const CellMap& mTo;
    const Matrix& mInv;
    const CellMap::Canvas mCanvas;
    const CellRect mStoredAsIs;
    const int mX0, mX1;
};

// Each target cell takes the source cell under its centre, carried back through the
// matrix: sourcesOf(y, cells) lays out row y's stored cells ((-1, -1) for none), one
// for each target x in order, as the source mode's getFavelIndex names them under the
// target mode's getPosForFavel, and names the columns whose cells are all on the
// source plane. The modes with a cell map hand in their closed forms, the others their
// own queries. Each sampled cell goes to put(x, y, content, shardMode) row by row,
// from left to right, and put.endRow(y) follows each row's cells. put, the source and
// the target are copies of their own: locals that nothing else points to stay in
// registers while the cells put writes are stored.
template <typename SourcesOf, typename Put>
void sampleCells(Resampling& run, const SourcePlane& sourceGiven, const CellRect& targetGiven, SourcesOf sourcesOf,
                 Put& given, int shardMode)
{
    Put put = given;
    const SourcePlane source = sourceGiven;
    const CellRect target = targetGiven;
    const bool outlined = !run.oldMap.cells.empty();
    std::vector<IVec2> row(size_t(std::max(0, target.x1 - target.x0)));
    for (int y = target.y0; y < target.y1; ++y) {
        const auto [first, last] = sourcesOf(y, row.data());
        const IVec2* cells = row.data();
        if (outlined) {
            for (int x = target.x0; x < target.x1; ++x) {
                const IVec2 from = cells[x - target.x0];
                const unsigned char* content = source.contentAt(from.x, from.y);
                if (!content)
                    continue;
                put(x, y, content, shardMode);
                const auto entry = run.oldMap.cells.find(from);
                if (entry != run.oldMap.cells.end() && entry->second.hasLine())
                    run.carryOutlines(x, y);
            }
            put.endRow(y);
            continue;
        }
        // Without outlines to carry, a cell the marks say holds none is read as its blank
        // contents, which the floating cells' put (the only one with marks) drops as it
        // drops any blank cell: one read less per cell.
        // In order: the columns before first and from last on are checked, those between are on the plane.
        const auto putChecked = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                const IVec2 cell = cells[x - target.x0];
                if (const unsigned char* content = source.keptAt(cell.x, cell.y))
                    put(x, y, content, shardMode);
            }
        };
        putChecked(target.x0, first);
        for (int x = first; x < last; ++x) {
            const IVec2 cell = cells[x - target.x0];
            put(x, y, source.keptOnPlane(cell.x, cell.y), shardMode);
        }
        putChecked(last, target.x1);
        put.endRow(y);
    }
    given = put;
}

// A sampled cell's content into the first bytes of a record or a plane's cell, in the
// shard shape the target mode takes (-1: its own).
void takeContent(void* cell, const unsigned char* content, int shardMode)
{
    std::memcpy(cell, content, Favel::kHDataBytes);
    if (shardMode != -1)
        static_cast<unsigned char*>(cell)[offsetof(Favel::HData, shardShape)] = uint8_t(shardMode);
}

// A cel's sampled cells, each written into its cell of the plane.
struct PlaneCells {
    CellPlane* plane;

    void operator()(int x, int y, const unsigned char* content, int shardMode)
    {
        takeContent(&plane->contents[plane->at(x, y)], content, shardMode);
    }
    void endRow(int) {}
};

// No listing of the floating records.
struct NoListing {
    void operator()(int, int, int) {}
};

// The selection's entries made and listed in the lookup table as the floating records
// are written, entry for record, as setMoveBuffer makes them from the records. Every
// record lies on the canvas cut to the grid, so its index names a cell of the table.
struct EntryListing {
    ZizIndex* next;
    int64_t* table;
    int64_t position = 0;

    void operator()(int x, int y, int index)
    {
        ZizIndex& entry = *next++;
        entry.index = index;
        entry.x = x;
        entry.y = y;
        entry.weight = 1.0f;
        table[index] = position++;
    }
};

// The floating records the painted sampled cells become, written in turn from next on
// and each told to list, and the box of those that show (updateBounds's painted
// records), taken a row at a time from the row's first and last records that show.
template <typename Listing>
struct FloatingRecords {
    Favel* next;
    int width;
    Listing list;
    const Favel* rowStart = next;
    int x0 = 9999, y0 = 9999, x1 = -9999, y1 = -9999;

    void operator()(int x, int y, const unsigned char* content, int shardMode)
    {
        uint32_t color;
        std::memcpy(&color, content, sizeof color);
        if (color == 0)
            return;
        // Written in place: a record put together aside and then copied in whole is
        // read wide just after its narrow parts were stored, which stalls.
        Favel& cell = *next++;
        takeContent(&cell, content, shardMode);
        cell.x = int16_t(x);
        cell.y = int16_t(y);
        cell.index = x + y * width;
        list(x, y, cell.index);
    }
    void endRow(int y)
    {
        const Favel* first = rowStart;
        const Favel* last = next;
        rowStart = next;
        while (first != last && !first->isVisible())
            ++first;
        if (first == last)
            return;
        while (!last[-1].isVisible())
            --last;
        x0 = std::min(x0, int(first->x)), y0 = std::min(y0, y);
        x1 = std::max(x1, int(last[-1].x)), y1 = std::max(y1, y);
    }
};

// The modes a conversion runs between, resolved, and the context they read.
struct Modes {
    DrawerContext& ctx;
    FavelDrawer* from;
    FavelDrawer* to;

    // The modes given read their bound context; without one, the installed context names the current mode.
    Modes(FavelDrawer* f, FavelDrawer* t)
        : ctx(f ? f->context() : t ? t->context() : drawerContext()), from(f ? f : ctx.document().getCurrentDrawer()),
          to(t ? t : ctx.document().getCurrentDrawer())
    {}

    // Why the conversion cannot run, or nothing.
    Util::Result check(const Matrix& m) const
    {
        if (!from || !to)
            return Util::Refusal{"There is no display mode to convert with."};
        if (!finite(m) || std::fabs(m.determ()) < 0.00001f)
            return Util::Refusal{"Cannot convert this drawing: the transform flattens it."};
        return {};
    }
};

// Samples source over the target rectangle through m, each cell through put(x, y,
// content, shardMode), and gives the outlines carried from oldMap, mitred.
template <typename Put>
OutlineMap resampleCells(const Modes& modes, const Matrix& m, const OutlineMap& oldMap, const SourcePlane& source,
                         const CellRect& target, Put& put)
{
    FavelDrawer& from = *modes.from;
    FavelDrawer& to = *modes.to;
    const int shardMode = shardModeFor(from, to);
    if (shardMode != -1) {
        static_cast<ShardDrawer&>(to).mShardMode = shardMode;
        modes.ctx.renderModeChanged();
    }
    const float c0 = Vec3(m[0], m[1], m[2]).length(), c1 = Vec3(m[4], m[5], m[6]).length();
    Resampling run{from, to, m, m.inverse(), std::sqrt(c0 * c1), oldMap, OutlineMap(), {}};
    const CellMap fromMap = from.cellMap(), toMap = to.cellMap();
    if (fromMap.kind != CellMap::None && toMap.kind != CellMap::None) {
        const DocData& fromDoc = from.context().document().docData();
        const CellMap::Canvas fromCanvas{fromDoc.x0, fromDoc.y0, fromDoc.x1, fromDoc.y1};
        sampleCells(run, source, target, MappedSources(fromMap, toMap, run.inv, fromCanvas, target, source.held()),
                    put, shardMode);
    } else {
        sampleCells(run, source, target,
                    [&](int y, IVec2* cells) {
                        for (int x = target.x0; x < target.x1; ++x) {
                            const Vec3 q = run.inv.xformPt(to.getPosForFavel(x, y));
                            const int i = reachable(q) ? from.getFavelIndex(ptr(q)) : -1;
                            cells[x - target.x0] =
                                i < 0 ? IVec2(-1, -1) : IVec2(i % GridLimits::width, i / GridLimits::width);
                        }
                        return std::pair(target.x0, target.x0);
                    },
                    put, shardMode);
    }
    run.connectSplitLines();
    to.recalculateMiters(run.newMap);
    return std::move(run.newMap);
}

} // namespace

Util::Result FavelDrawer::visualConvert(FavelStore* store, QMath::Matrix m, FavelDrawer* from, FavelDrawer* to)
{
    const Modes modes(from, to);
    if (Util::Result refused = modes.check(m); !refused.ok())
        return refused;
    // The records are read as they were while the sampled ones replace them.
    if (auto* buffer = dynamic_cast<MoveBuffer*>(store)) {
        const MoveBuffer before = *buffer;
        return visualConvert(before, *buffer, m, from, to);
    }
    Cel* cel = dynamic_cast<Cel*>(store);
    cel = cel ? cel->resolve() : nullptr; // an instance's content is its target's
    if (!cel) {
        Util::debuggerBreak("Visualconvert was sent something...weird!\n");
        return Util::Refusal{"Only cels and the move buffer can be converted."};
    }
    cel->dirtyCache();
    // A cel is sampled over the whole canvas, every cell of it written (blank where nothing was sampled).
    const CellRect canvas = CellRect::canvasOf(modes.ctx.document().docData()).ordered();
    const CellPlane copied = copiedCells(*cel, canvas);
    const SourcePlane source{canvas, copied.contents.empty() ? nullptr : copied.contents.data(), nullptr};
    CellPlane target(canvas);
    PlaneCells put{&target};
    OutlineMap outlines = resampleCells(modes, m, cel->outlines, source, canvas, put);
    cel->outlines = std::move(outlines);
    if (FavelCells cells = cel->favels(); cells && target.width > 0)
        cells->setRect(target.x0, target.x1, target.y0, target.y1, target.bytes(), target.rowBytes());
    cel->recalcBounds();
    cel->outlines.updateOrderedList(false);
    return {};
}

Util::Result FavelDrawer::visualConvert(const MoveBuffer& source, MoveBuffer& target, QMath::Matrix m, FavelDrawer* from,
                                        FavelDrawer* to)
{
    return visualConvert(source, layOutCells(source, from, to), target, m, from, to);
}

FavelDrawer::LaidOutCells FavelDrawer::layOutCells(const MoveBuffer& source, FavelDrawer* from, FavelDrawer* to)
{
    return layOut(source, CellRect::canvasOf(Modes(from, to).ctx.document().docData()));
}

Util::Result FavelDrawer::visualConvert(const MoveBuffer& source, const LaidOutCells& laidOut, MoveBuffer& target,
                                        QMath::Matrix m, FavelDrawer* from, FavelDrawer* to, Document* selection)
{
    const Modes modes(from, to);
    if (Util::Result refused = modes.check(m); !refused.ok())
        return refused;
    target.dirtyCache();
    const CellRect canvas = CellRect::canvasOf(modes.ctx.document().docData());
    std::optional<LaidOutCells> anew;
    const LaidOutCells& laid = laidOut.canvas == cornersOf(canvas) ? laidOut : anew.emplace(layOut(source, canvas));
    // Moved cells are sampled only where they can land; the painted ones are kept.
    const CellRect box = rectOf(laid.box);
    const CellRect landing = landingCells(*modes.from, *modes.to, m, box, canvas).ordered();
    const SourcePlane cells{box.ordered(), laid.contents.empty() ? nullptr : laid.contents.data(), laid.present.data()};
    // Room for a record per landing cell, each written whole in turn and the rest cut off
    // after: the records the target held are overwritten where they lie, and only storage
    // past them is cleared first.
    std::vector<Favel>& records = target.favels;
    const size_t most = size_t(landing.x1 - landing.x0) * size_t(landing.y1 - landing.y0);
    if (records.capacity() < most)
        records = std::vector<Favel>();
    records.resize(std::max(records.size(), most));
    const auto convert = [&](auto put) {
        OutlineMap outlines = resampleCells(modes, m, source.outlines, cells, landing, put);
        records.resize(size_t(put.next - records.data()));
        target.outlines = std::move(outlines);
        target.outlines.updateOrderedList(false);
        target.updateBounds(IVec2(put.x0, put.y0), IVec2(put.x1, put.y1));
    };
    if (!selection) {
        convert(FloatingRecords<NoListing>{records.data(), GridLimits::width, {}});
        return {};
    }
    const Document::SelectionListing listing = selection->openSelectionListing(most);
    convert(FloatingRecords<EntryListing>{records.data(), GridLimits::width, {listing.entries, listing.table}});
    selection->closeSelectionListing(records.size());
    return {};
}
