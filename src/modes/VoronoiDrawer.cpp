// The Voronoi mode's seeds and polygons.
#include "modes/VoronoiDrawer.h"

#include "geometry/DrawerUIBase.h"
#include "document/Cel.h"
#include "document/DocData.h"
#include "document/Document.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "modes/VoronoiDiagramGenerator.h"
#include "modes/VoronoiDrawerWidget.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kTwoPi = 6.28318f;
// A layer whose cels repeat at their own painted bounds.
constexpr int kLocalWrapping = 2;

// Rounds down also below zero: -1 over 10 gives -1, where integer division gives 0. A column just
// left of the canvas thus falls in the tile before it.
int floorDiv(int a, int b) { return int(std::floor(double(a) / double(b))); }

// A zero vector comes back unchanged instead of being divided by zero, as happens when two corners
// coincide.
QMath::Vec3 normalizedOrSelf(QMath::Vec3 v)
{
    const float length = v.length();
    return length != 0.0f ? v / length : v;
}

} // namespace

// Depends on nothing but its arguments, so records that are made again get the same jitter. The
// result runs from 0 to about 1.
float jitterHash(unsigned seed, int column, int row, int channel)
{
    const uint32_t words[4] = {uint32_t(column), uint32_t(row), uint32_t(seed), uint32_t(channel)};
    uint32_t h = 0xAAAAAAAAu;
    for (int i = 0; i < 16; ++i) {
        // Takes the 16 bytes of the four words in turn, lowest byte first: i = 5 reads the second
        // byte of the row.
        const uint32_t k = (words[i / 4] >> (8 * (i % 4))) & 0xFFu;
        if (i % 2 == 0)
            h ^= (h << 7) ^ (k * (h >> 3));
        else
            h ^= ~((h << 11) + (k ^ (h >> 5)));
    }
    return float(double(h) / 2147483647.0 * 0.5);
}

VoronoiDrawer::VoronoiDrawer()
{
    setUI(DrawerPane::make<VoronoiDrawerWidget>());
    resetToNew();
    mUI->updateUI();
}

VoronoiDrawer::~VoronoiDrawer() = default;

// Laid out as first column, end column, first row, end row, with the ends exclusive. mRecordArea
// is ordered differently: first column, first row, end column, end row.
QMath::IVec4 VoronoiDrawer::canvasRect()
{
    const DocData& d = docData();
    return QMath::IVec4(d.x0, d.x1, d.y0, d.y1);
}

// Null outside the recorded area. Records lie row by row: in an area of columns 5 to 25 from row
// 10, cell (7,12) is at 2 * 20 + 2 = 42. The pointer lasts until initAsNeeded regrows the records.
VoronoiCell* VoronoiDrawer::cellAt(int column, int row)
{
    const QMath::IVec4& a = mRecordArea;
    if (column < a.x || row < a.y || column >= a.z || row >= a.w)
        return nullptr;
    return &mCells[size_t(row - a.y) * size_t(a.z - a.x) + size_t(column - a.x)];
}

void VoronoiDrawer::initAsNeeded()
{
    // Records cover the canvas and a margin, never the whole grid, which at its
    // limit would take gigabytes; a canvas that grows past them regrows them.
    const QMath::IVec4 c = canvasRect();
    const QMath::IVec4 want(std::max(0, c.x - kRecordMargin), std::max(0, c.z - kRecordMargin),
                            std::min(GridLimits::width, c.y + kRecordMargin),
                            std::min(GridLimits::height, c.w + kRecordMargin));
    const QMath::IVec4& a = mRecordArea;
    // A canvas that shrinks keeps its larger records.
    const bool covered = !mCells.empty() && want.x >= a.x && want.y >= a.y && want.z <= a.z && want.w <= a.w;
    if (!covered && want.z > want.x && want.w > want.y) {
        mRecordArea = want;
        // Wipes positions and shapes as well, so the jitter is made again, and calcJitter in turn
        // asks for new points.
        mCells.assign(size_t(want.z - want.x) * size_t(want.w - want.y), VoronoiCell());
        for (int r = want.y; r < want.w; ++r)
            for (int col = want.x; col < want.z; ++col) {
                // The jitter hash reads column and row, so they are set before calcJitter runs.
                VoronoiCell* cell = cellAt(col, r);
                cell->column = col;
                cell->row = r;
            }
        mNeedsJitter = true;
    }
    if (mNeedsJitter) {
        calcJitter();
        mNeedsJitter = false;
    }
}

void VoronoiDrawer::calcJitter()
{
    mNeedsPoints = true;
    for (VoronoiCell& cell : mCells) {
        // Maps the hash to -1 to 1, 0.75 becoming 0.5. The amount is applied in generatePoints, so
        // changing mJitter does not need a new hash.
        cell.jitter[0] = float(2.0 * jitterHash(mSeed, cell.column, cell.row, 0) - 1.0);
        cell.jitter[1] = float(2.0 * jitterHash(mSeed, cell.column, cell.row, 1) - 1.0);
    }
}

void VoronoiDrawer::generatePoints(bool skipCells)
{
    // Comes first because it can raise mNeedsPoints, which is cleared below.
    initAsNeeded();
    mPositionsDirty = true;
    const float w = getColumnWidth();
    for (VoronoiCell& cell : mCells) {
        const int c = cell.column, r = cell.row;
        // Odd rows shift sideways, even columns shift upwards, and y falls as rows grow. With a
        // width of 1, both offsets 0.5 and no jitter, column 2 of row 1 lands at (2.5, -0.5) and
        // column 3 at (3.5, -1).
        cell.position = QMath::Vec3((float(c) + float(r % 2) * mRowOffset.current) * w + mJitter * cell.jitter[0],
                                    float(-r) + mDiagonalOffset.current * float((c + 1) % 2) + mJitter * cell.jitter[1],
                                    0.0f);
    }
    mNeedsPoints = false;
    // Stays set when skipCells is true, so the next refresh computes the cells.
    mNeedsCells = true;
    if (!skipCells)
        calculateCells();
}

void VoronoiDrawer::calculateCells()
{
    ScopedBlock block("calculateCells");
    QElapsedTimer timer;
    timer.start();
    initAsNeeded();
    mNeedsCells = false;
    calculateBounds();
    const QMath::IVec4 c = canvasRect();
    int chunks = 0;
    // Works in chunks to keep each diagram small. A chunk that starts at or past the canvas end
    // comes out empty, and calculateSubsection returns at once.
    for (int x = c.x; x < c.y + kChunk; x += kChunk)
        for (int y = c.z; y < c.w + kChunk; y += kChunk) {
            calculateSubsection(x, std::min(x + kChunk, c.y), y, std::min(y + kChunk, c.w), 2);
            ++chunks;
        }
    context().document().selectionChanged();
    Loggin::instance()(LOG_ECHO, "Total took %.2f ms for %i points in %i chunks\n", double(timer.nsecsElapsed()) / 1e6,
                       (c.y - c.x) * (c.w - c.z), chunks);
    context().cellShapesChanged();
}

Cel* VoronoiDrawer::passCel() { return context().document().getCurrentCel(); }

QMath::Vec3 VoronoiDrawer::tileSpacing()
{
    // A layer that repeats at its cel's own bounds says so; every other repeats at the canvas.
    Layer* layer = currentLayer();
    Cel* cel = layer && layer->mStatic.tilingMode == kLocalWrapping ? passCel() : nullptr;
    if (cel) {
        // A spacing that covers less than one unit of area, such as 0.5 by 1.5, is not used, and
        // the canvas shift applies.
        const QMath::Vec3 s = wrapSpacing(cel);
        if (s.x * s.y >= 1.0f)
            return s;
    }
    return QMath::Vec3(getXWrapShift(), getYWrapShift(), 0.0f);
}

// Finds the canvas cell that stands for a place off the canvas and moves its position by whole
// tiles. On a canvas of columns 0 to 10, column -1 reads column 9 shifted by -s.x. When it returns
// null, shifted is untouched.
VoronoiCell* VoronoiDrawer::wrappedCell(int column, int row, QMath::Vec3 s, QMath::Vec3& shifted)
{
    const QMath::IVec4 c = canvasRect();
    const int w = c.y - c.x, h = c.w - c.z;
    if (w <= 0 || h <= 0)
        return nullptr;
    const int tx = floorDiv(column - c.x, w), ty = floorDiv(row - c.z, h);
    VoronoiCell* cell = cellAt(column - tx * w, row - ty * h);
    if (cell)
        shifted = cell->position + QMath::Vec3(float(tx) * s.x, -float(ty) * s.y, 0.0f);
    return cell;
}

// Rebuilds the cells of one chunk from a diagram of its seeds and those up to margin cells around
// it, so that cells at the chunk's edge meet their real neighbours.
void VoronoiDrawer::calculateSubsection(int x0, int x1, int y0, int y1, int margin)
{
    const QMath::IVec4 c = canvasRect();
    x1 = std::min(x1, c.y);
    y1 = std::min(y1, c.w);
    // A chunk without cells changes none.
    if (x1 <= x0 || y1 <= y0)
        return;
    const int xs = std::max(x0 - margin, c.x - 3), ys = std::max(y0 - margin, c.z - 3);
    const int xe = std::min(x1 + margin, c.y + 3), ye = std::min(y1 + margin, c.w + 3);
    if (xe - xs <= 0 || ye - ys <= 0)
        return;
    const int across = xe - xs;
    const int n = across * (ye - ys);
    // Turns a site's number in the generator back into its cell: with xs = -2 and 14 across, site
    // 17 is column 1 of the second row.
    const auto rangeCell = [&](int k) { return QMath::IVec2(xs + k % across, ys + k / across); };
    const QMath::Vec3 s = tileSpacing();
    std::vector<float> sx(size_t(n), 0.0f), sy(size_t(n), 0.0f);
    float minX = 9999, maxX = -9999, minY = 9999, maxY = -9999;
    for (int k = 0; k < n; ++k) {
        const QMath::IVec2 rc = rangeCell(k);
        QMath::Vec3 p;
        // Leaves before any result is cleared, so the chunk keeps its earlier shapes.
        if (!wrappedCell(rc.x, rc.y, s, p))
            return;
        sx[size_t(k)] = p.x;
        sy[size_t(k)] = p.y;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Seeds in the margin only shape the chunk; their own cells are cut short by the range and
    // must not be written.
    const auto inChunk = [&](QMath::IVec2 p) { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; };
    for (int r = y0; r < y1; ++r)
        for (int col = x0; col < x1; ++col)
            cellAt(col, r)->results.clear();
    const float w = getColumnWidth();
    VoronoiDiagramGenerator generator;
    // The rectangle reaches one column and one row beyond the outermost seeds.
    generator.generateVoronoi(sx.data(), sy.data(), n, minX - w, maxX + w, minY - 1, maxY + 1, 0.01f);
    // The generator lists its segments oldest first; the cells take them newest first.
    const std::vector<VoronoiDiagramGenerator::GraphEdge>& edges = generator.result();
    for (auto e = edges.rbegin(); e != edges.rend(); ++e) {
        const QMath::IVec2 a = rangeCell(e->site1), b = rangeCell(e->site2);
        // Where four cells meet in one point the diagram can contain an edge of almost no length,
        // which would give a cell a doubled corner.
        if (std::hypot(e->x2 - e->x1, e->y2 - e->y1) < 0.01f)
            continue;
        // Both cells receive a copy, since each orders the ends around its own seed.
        const VoronoiResult result{a, b, QMath::Vec3(e->x1, e->y1, 0), QMath::Vec3(e->x2, e->y2, 0), 0.0f};
        if (inChunk(a))
            cellAt(a.x, a.y)->results.push_back(result);
        if (inChunk(b))
            cellAt(b.x, b.y)->results.push_back(result);
    }
    for (int r = y0; r < y1; ++r)
        for (int col = x0; col < x1; ++col) {
            cellAt(col, r)->calculate();
            ++mCellRecalculations;
        }
}

// Makes a polygon out of loose segments: each is turned counter-clockwise about the seed, they are
// sorted by the angle of their start, and the starts become the corners.
void VoronoiCell::calculate()
{
    for (VoronoiResult& r : results) {
        const QMath::Vec3 a = r.start - position, b = r.end - position;
        // The cross product is negative for a clockwise segment: from (1,0) to (0,-1) it is -1, so
        // the ends are swapped.
        if (a.x * b.y - a.y * b.x < 0)
            std::swap(r.start, r.end);
        r.angle = std::atan2(r.start.y - position.y, r.start.x - position.x);
        if (r.angle < 0)
            r.angle += kTwoPi;
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const VoronoiResult& a, const VoronoiResult& b) { return a.angle < b.angle; });
    const int n = int(results.size());
    if (n != numPoints) {
        neighbors.assign(size_t(n), QMath::IVec2());
        points.assign(size_t(n), QMath::Vec3());
        miters.assign(size_t(n), QMath::Vec3());
        normals.assign(size_t(n), QMath::Vec3());
        numPoints = n;
    }
    for (int i = 0; i < n; ++i) {
        const VoronoiResult& r = results[size_t(i)];
        points[size_t(i)] = r.start - position;
        // Neighbour i lies across the edge from corner i to corner i + 1. Its column and row may
        // lie off the canvas, as wrapping is not undone here.
        neighbors[size_t(i)] = r.siteA == QMath::IVec2(column, row) ? r.siteB : r.siteA;
    }
    bool bad = false;
    area = 0;
    for (int m = 0; m < n; ++m) {
        const QMath::Vec3& p = points[size_t(m)];
        const QMath::Vec3& next = points[size_t((m + 1) % n)];
        const QMath::Vec3 d = next - p;
        // With corners running counter-clockwise this normal points into the cell.
        normals[size_t(m)] = normalizedOrSelf(QMath::Vec3(-d.y, d.x, 0));
        bad = bad || d.length() > 3;
        const QMath::Vec3 u = normalizedOrSelf(d);
        const QMath::Vec3 v = normalizedOrSelf(points[size_t((m + n - 1) % n)] - p);
        const QMath::Vec3 bisector = normalizedOrSelf(v * 0.5f + u * 0.5f);
        // Dividing by the sine of half the corner's angle gives the step that moves both edges
        // inwards by 1: at a square corner, 0.707 each way over 0.707 makes (1,1).
        const float sine = std::fabs(u.x * bisector.y - u.y * bisector.x);
        // A sharp corner takes the plain bisector rather than a miter reaching far out.
        miters[size_t(m)] = sine > 0.02f ? bisector / sine : bisector;
        // Sums the triangles between the seed and each edge; corners are relative to the seed, so
        // (1,0) and (0,1) add 0.5.
        area += std::fabs(p.x * next.y - p.y * next.x) / 2;
    }
    ++timesCalculated;
    if (bad || area > 8)
        std::printf("Area for %i, %i:  %.2f.  %i datapoints, calculated %i times\n", column, row, double(area), n,
                    timesCalculated);
}

void VoronoiDrawer::calculateBounds()
{
    ScopedBlock block("calculateBounds");
    const QMath::IVec4 c = canvasRect();
    float minX = 9999, maxX = -9999, minY = 9999, maxY = -9999;
    for (int r = c.z; r < c.w; ++r)
        for (int col = c.x; col < c.y; ++col)
            if (const VoronoiCell* cell = cellAt(col, r)) {
                minX = std::min(minX, cell->position.x);
                maxX = std::max(maxX, cell->position.x);
                minY = std::min(minY, cell->position.y);
                maxY = std::max(maxY, cell->position.y);
            }
    const float xShift = getXWrapShift(), yShift = getYWrapShift(), w = getColumnWidth();
    // Centres one wrap tile on the seeds: x from 0 to 9 with a shift of 10 gives -0.5 to 9.5.
    const float left = minX + (maxX - minX - xShift) / 2, bottom = minY + (maxY - minY - yShift) / 2;
    // Two boxes, each as left, top, right, bottom: first the wrap tile, then the seeds' extent
    // widened by a column and a row.
    const float bounds[8] = {left, bottom + yShift, left + xShift, bottom, minX - w, maxY + 1, maxX + w, minY - 1};
    std::copy(std::begin(bounds), std::end(bounds), mBounds);
}

float VoronoiDrawer::getXWrapShift()
{
    const QMath::IVec4 c = canvasRect();
    return getColumnWidth() * float(c.y - c.x);
}

float VoronoiDrawer::getYWrapShift()
{
    const QMath::IVec4 c = canvasRect();
    return float(c.w - c.z);
}

// Only raises the flag; refresh does the work.
void VoronoiDrawer::canvasSizeChanged()
{
    const QMath::IVec4 c = canvasRect();
    if (c != mLastCanvasRect) {
        mNeedsPoints = true;
        mLastCanvasRect = c;
    }
}

// The two calls come first because each can raise mNeedsPoints. generatePoints also computes the
// cells, so one branch is enough.
void VoronoiDrawer::refresh()
{
    initAsNeeded();
    canvasSizeChanged();
    if (mNeedsPoints)
        generatePoints(false);
    else if (mNeedsCells)
        calculateCells();
}

void VoronoiDrawer::drawBodiesBegin(bool quality)
{
    refresh();
    FavelDrawer::drawBodiesBegin(quality);
}

void VoronoiDrawer::selected()
{
    refresh();
    FavelDrawer::selected();
}

QMath::Vec3 VoronoiDrawer::getCanvasTopLeft()
{
    // mBounds is filled while the cells are computed, so pending changes are worked off before it
    // is read.
    refresh();
    const bool untrimmed = !docData().trimCanvasBorder();
    return untrimmed ? QMath::Vec3(mBounds[4], mBounds[5], 0) : QMath::Vec3(mBounds[0], mBounds[1], 0);
}

QMath::Vec3 VoronoiDrawer::_getCanvasSize()
{
    refresh();
    // Selects the same box as getCanvasTopLeft, so that corner and size agree.
    const float* b = docData().trimCanvasBorder() ? mBounds : mBounds + 4;
    return QMath::Vec3(std::fabs(b[2] - b[0]), std::fabs(b[1] - b[3]), 0);
}
