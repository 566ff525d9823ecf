// Which cells a render shows: the drawable area, the tiling of repeating layers,
// the visible-cell lists and the border copies across wrap seams. No GL here.
#include "geometry/FavelDrawer.h"

#include "document/Cel.h"
#include "document/Document.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "textures/Texturer.h"
#include "tools/MoveBuffer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Areas wider or taller than this are narrowed to kNarrowedSpan around their centre.
constexpr float kMaxAreaSpan = 3000.0f;
// An oversize span keeps 250 cells on each side of its centre.
constexpr float kNarrowedSpan = 500.0f;
// Pixels around the target within which a repeated tile still counts as shown.
constexpr float kTileMargin = 5.0f;
// Columns and rows of an area lie within this distance of the grid's origin.
constexpr float kFarthestCell = 100000.0f;

// A view from a damaged document (a NaN pan, a zero zoom) still gives whole cells.
float cellBound(float v)
{
    // The clamp also keeps later conversions to int in range: 250000 becomes 100000, while NaN and
    // the infinities become 0.
    return std::isfinite(v) ? std::clamp(v, -kFarthestCell, kFarthestCell) : 0.0f;
}

// No layer counts as mode 0, which shows the cel once. Mode 1 wraps columns and rows round the
// document, and mode 2 repeats the cel's own bounds.
int wrapModeOf(const Layer* layer)
{
    return layer ? layer->mStatic.tilingMode : 0;
}

// The cel the current layer shows at the current frame: the one the move buffer floats over.
bool isCurrentCel(const Cel* cel, const Document& document)
{
    // A null cel is never current, even when the document has no current cel either.
    return cel && cel == document.getCurrentCel();
}

// x and y stay those of the source cell even in a repeated tile; only offset moves the drawing.
// The ref carries a snapshot of the content and a pointer to the cell itself, which it does not
// own.
FavelDrawer::TileDrawRef makeRef(int x, int y, const Favel& content, Favel* stored, QMath::Vec3 offset, bool quality)
{
    FavelDrawer::TileDrawRef ref;
    std::memcpy(ref.favelCopy, &content, Favel::kHDataBytes);
    ref.x = x;
    ref.y = y;
    ref.offset = offset;
    ref.favel = stored;
    ref.qualityLines = quality;
    ref.overrideLines = 0;
    return ref;
}

// Appends while the list has room; surplus cells are not drawn.
void append(FavelDrawer::TileDrawList& list, const FavelDrawer::TileDrawRef& ref)
{
    // Keeps count from passing capacity, however far the size estimate in updateDrawableFavels
    // falls short.
    if (list.count < list.capacity)
        list.items[list.count++] = ref;
}

// Narrows [lo, hi] to kNarrowedSpan around its centre when it spans more than
// kMaxAreaSpan, logging it with the message once until it changes (loggedLo and
// loggedHi hold the span last logged).
void narrowOversizeSpan(float& lo, float& hi, float& loggedLo, float& loggedHi, const char* message)
{
    // Written so that a NaN span is left as it is.
    if (!(hi - lo > kMaxAreaSpan))
        return;
    // Compares the span as it came in, so this has to run before lo and hi are overwritten. An
    // unchanged oversize view then logs once, not on every render.
    if (loggedLo != lo || loggedHi != hi) {
        Loggin::instance()(LOG_ECHO, message, double(lo), double(hi));
        loggedLo = lo;
        loggedHi = hi;
    }
    // A span of -1000 to 4000 has its centre at 1500 and becomes 1250 to 1750. Truncating the
    // centre keeps both ends whole.
    const float centre = std::trunc((lo + hi) * 0.5f);
    lo = centre - kNarrowedSpan / 2;
    hi = centre + kNarrowedSpan / 2;
}

} // namespace

// Takes the target's pixel rectangle back through the inverse of the view matrix, boxes it, and
// turns that box into cells. The result is (first column, first row, last column, last row),
// widened by a margin for drawing that reaches beyond its own cell.
QMath::Vec4 FavelDrawer::getDrawableArea(RenderData rd, bool forGlow, bool clampToDocument)
{
    DrawerContext& ctx = context();
    const DocData& doc = docData();
    const QMath::Matrix toWorld = rd.getLayerToPixelMatrix(true).inverse();
    // paddingX pads both directions: an 800 by 600 target with a padding of 10 covers 820 by 620
    // pixels.
    float x0 = 0, y0 = 0, x1 = float(rd.width + 2 * rd.paddingX), y1 = float(rd.height + 2 * rd.paddingX);
    const QMath::Vec4& limit = rd.pixelLimit;
    // A limit without a positive width and height is ignored. One that misses the target collapses
    // the rectangle to zero size instead of turning it inside out, because x1 and y1 are never let
    // below x0 and y0.
    if (limit.x < limit.z && limit.y < limit.w) {
        x0 = std::max(x0, limit.x);
        y0 = std::max(y0, limit.y);
        x1 = std::max(x0, std::min(x1, limit.z));
        y1 = std::max(y0, std::min(y1, limit.w));
    }
    float minX = 9999, maxX = -9999, minY = 9999, maxY = -9999;
    // All four corners are needed: under a rotated or mirrored view, two opposite ones would not
    // give the box.
    for (const QMath::Vec3& corner : {QMath::Vec3(x0, y0, 0), QMath::Vec3(x1, y0, 0), QMath::Vec3(x1, y1, 0), QMath::Vec3(x0, y1, 0)}) {
        const QMath::Vec3 p = toWorld.xformPt(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Clipping to the canvas is right only when nothing repeats beyond it, so wrapped layers, the
    // wrap preview and full renders keep the whole view.
    if (doc.wrapPreview == 0 && wrapModeOf(rd.layer) == 0 && !rd.fullRender) {
        // Both ends go into the canvas, so a view beside it gives its edge, not the gap between.
        const QMath::Vec4 canvas = ctx.document().getCanvasArea();
        minX = std::clamp(minX, canvas.x, std::max(canvas.x, canvas.x + canvas.z));
        maxX = std::clamp(maxX, canvas.x, std::max(canvas.x, canvas.x + canvas.z));
        // World y points up and canvas.y is the top edge, so the canvas runs from y - w to y. The
        // inner min and max keep the lower bound of each clamp from exceeding its upper one, which
        // std::clamp requires.
        minY = std::clamp(minY, std::min(canvas.y, canvas.y - canvas.w), canvas.y);
        maxY = std::clamp(maxY, std::min(canvas.y, canvas.y - canvas.w), canvas.y);
    }
    float minColumn = 9999, maxColumn = -9999, minRow = 9999, maxRow = -9999;
    for (const QMath::Vec3& corner : {QMath::Vec3(minX, maxY, 0), QMath::Vec3(maxX, maxY, 0), QMath::Vec3(maxX, minY, 0),
                                      QMath::Vec3(minX, minY, 0)}) {
        // Rows grow downwards while y grows upwards, hence the subtraction below. With cells 10
        // wide and 10 high, x = 25 gives column trunc(2.5 + 3) = 5, and y = -25 gives row trunc(3
        // + 2.5) = 5.
        const float column = std::trunc(corner.x / getColumnWidth() + 3);
        const float row = std::trunc(3 - corner.y / getRowHeight());
        minColumn = std::min(minColumn, column);
        maxColumn = std::max(maxColumn, column);
        minRow = std::min(minRow, row);
        maxRow = std::max(maxRow, row);
    }
    // The larger of the two reaches counts, not their sum: a texture size of 8 and a glow radius
    // of 10 give max(8, 15) + 5 = 20 cells. Each value is bounded before its cast, since an
    // out-of-range float to int conversion is undefined.
    int margin = doc.Favturing ? int(cellBound(ctx.texturer().getMaxOnTopFavtureSize())) : 0;
    if (forGlow)
        margin = std::max(margin, int(cellBound(float(double(doc.glowRadius) * 1.5))));
    margin += 5;
    // Bounded after the margin is added, so callers can cast the four values to int.
    minColumn = cellBound(minColumn - float(margin));
    minRow = cellBound(minRow - float(margin));
    maxColumn = cellBound(maxColumn + float(margin));
    maxRow = cellBound(maxRow + float(margin));
    if (clampToDocument) {
        // These are the document's end column and row and hide the pixel corners of the same
        // names. Demo mode can only shrink them.
        int x1 = doc.x1, y1 = doc.y1;
        if (mDemoMode) {
            x1 = std::min(x1, getDemoCanvasSize().x);
            y1 = std::min(y1, getDemoCanvasSize().y);
        }
        // The max keeps the clamp's bounds in order when the demo size ends before the document
        // starts. An area wholly outside the document collapses onto its nearest edge.
        minColumn = std::clamp(minColumn, float(doc.x0), float(std::max(doc.x0, x1)));
        maxColumn = std::clamp(maxColumn, float(doc.x0), float(std::max(doc.x0, x1)));
        minRow = std::clamp(minRow, float(doc.y0), float(std::max(doc.y0, y1)));
        maxRow = std::clamp(maxRow, float(doc.y0), float(std::max(doc.y0, y1)));
    }
    return QMath::Vec4(minColumn, minRow, maxColumn, maxRow);
}

// Describes the grid of tiles that covers the view: where tile (0, 0) lies, how far apart tiles
// are, the index of the first one and how many follow. A null layer stands for the one being
// rendered.
FavelDrawer::LayerTiling FavelDrawer::getOverallLayerTiling(Layer* layer)
{
    LayerTiling t;
    if (!layer)
        layer = mRenderData.layer;
    Cel* cel = layer ? layer->getCelAtFrame(int(mRenderData.frame)) : nullptr;
    const QMath::Vec3 topLeft = getCanvasTopLeft();
    const QMath::Vec3 canvas = context().document().getCanvasSize();
    const int wrap = wrapModeOf(layer);
    const QMath::Vec3 spacing = wrapSpacing(cel);
    // Only an unrepeated layer is held to the document; a repeating one needs tiles for the whole
    // view.
    const QMath::Vec4 area = getDrawableArea(mRenderData, false, wrap == 0);

    t.origin = topLeft;
    t.size = canvas;
    // A pixel layer takes its tile from the image transform: the unit square's corner (0, 1) gives
    // the origin, and the size is the vector from there to (1, 0), so its components carry a sign.
    if (layer && layer->mStatic.pixelLayer && mRenderData.cel) {
        const QMath::Matrix m = mRenderData.cel->getImageTransform(2);
        t.origin = m.xformPt(QMath::Vec3(0, 1, 0));
        t.size = m.xformPt(QMath::Vec3(1, 0, 0)) - t.origin;
    } else if (wrap == 2 && cel) {
        const QMath::Vec4 bounds = cel->getPreciseBounds();
        t.origin = QMath::Vec3(bounds.x, bounds.y, 0);
        t.size = QMath::Vec3(bounds.z, bounds.w, 0);
    }
    // The floor of 0.5 keeps the divisions below from dividing by zero and the tile count from
    // exploding when the spacing is tiny.
    const float sx = std::max(0.5f, std::abs(spacing.x)), sy = std::max(0.5f, std::abs(spacing.y));
    const QMath::Vec3 p0 = getPosForFavel(int(area.x), int(area.y)) - topLeft;
    const QMath::Vec3 p1 = getPosForFavel(int(area.z), int(area.w));
    // A single tile at index 0 lets the callers' tile loops run once, with no shift, and need no
    // case of their own.
    if (wrap == 0) {
        t.first = QMath::IVec2(0, 0);
        t.count = QMath::IVec2(1, 1);
    } else {
        // floor, not a cast, so that a start 10 units left of the origin with a spacing of 30
        // gives tile -1, not 0. The two extra tiles cover those cut by the view's edges: a
        // distance of 100 gives ceil(3.33) + 2 = 6.
        t.first = QMath::IVec2(int(std::floor((p0.x - t.origin.x) / sx)), int(std::floor((t.origin.y - p0.y) / sy)));
        t.count = QMath::IVec2(int(std::ceil((p1.x - p0.x) / sx) + 2.0), int(std::ceil((p0.y - p1.y) / sy) + 2.0));
    }
    t.spacing = QMath::Vec3(sx, sy, 0);
    return t;
}

// Columns are in x and z of the area and rows in y and w, but mLoggedWideArea keeps the logged
// columns in x and y and the logged rows in z and w.
void FavelDrawer::narrowOversizeArea(QMath::Vec4& area)
{
    narrowOversizeSpan(area.x, area.z, mLoggedWideArea.x, mLoggedWideArea.y, "H-Bounds too big (%.0f, %.0f)\n");
    narrowOversizeSpan(area.y, area.w, mLoggedWideArea.z, mLoggedWideArea.w, "V-Bounds too big (%.0f, %.0f)\n");
}

// Rebuilds mVisibleTiles from the cel's cells and mMoveBufferTiles from the floating ones, in
// three steps: find the area, size the lists, fill them by wrap mode. The drawing passes read
// these lists afterwards.
void FavelDrawer::updateDrawableFavels(RenderData rd, bool forGlow)
{
    ScopedBlock block("updateDrawableFavels");
    DrawerContext& ctx = context();
    Cel* cel = rd.cel ? rd.cel->resolve() : nullptr;
    FavelCells cells = cel ? cel->favels() : FavelCells();
    if (!cells)
        return;
    const int wrap = wrapModeOf(rd.layer);
    QMath::Vec4 area = getDrawableArea(rd, forGlow, wrap == 0);
    const QMath::Vec3 spacing = wrapSpacing(rd.cel);
    const QMath::IVec2 bMin = cel->mBoundsMin, bMax = cel->mBoundsMax;
    // An unrepeated cel has nothing to show outside its bounds, so the area shrinks to them plus
    // two cells. The outer max keeps the end from falling before the start when the two do not
    // meet.
    if (wrap == 0) {
        area.x = std::max(area.x, float(bMin.x - 2));
        area.y = std::max(area.y, float(bMin.y - 2));
        area.z = std::max(area.x, std::min(area.z, float(bMax.x + 2)));
        area.w = std::max(area.y, std::min(area.w, float(bMax.y + 2)));
    }
    // Has to precede the size estimate: with both spans at 3000 or less, the area holds at most 9
    // million cells.
    narrowOversizeArea(area);

    const LayerTiling t = getOverallLayerTiling(nullptr);
    const MoveBuffer* moving = &ctx.floatingCells();
    const int64_t tiles = int64_t(t.count.x) * t.count.y;
    double n = std::trunc(double(area.z - area.x) * double(area.w - area.y));
    // Repeated bounds can overlap or leave gaps, so the area alone does not tell the number of
    // cells. Bounds of 10 by 10 over 30 tiles give 3000, which wins over an area of 8000 cells
    // (12000 after the factor).
    if (wrap == 2)
        n = std::min(double(bMax.x - bMin.x + 1) * double(bMax.y - bMin.y + 1) * double(tiles), std::max(10000.0, n * 1.5));
    int64_t size = int64_t(n) + int64_t(moving->favels.size()) + 16;
    if (size < 0) {
        Loggin& log = Loggin::instance();
        log(LOG_ERROR, "array size:  %i (%.2f - %.2f, %.2f - %.2f)\n", int(size), double(area.z), double(area.x),
            double(area.w), double(area.y));
        log(LOG_ERROR, "Bad array size!  pan:  %.2f, %.2f.  zoom: %.2f\n", double(rd.panX), double(rd.panY), double(rd.zoom));
        Util::debuggerBreak("Bad array size for updateDrawableFavels");
        return;
    }
    // Floating cells are listed once per tile, so 20 of them over 6 tiles need room for 120 more.
    const bool current = isCurrentCel(rd.cel, context().document());
    if (current)
        size += int64_t(moving->favels.size()) * tiles;
    size = std::min<int64_t>(size, INT32_MAX);
    // Buffers grow and are kept between renders; resetting count is what empties them.
    for (TileDrawList* list : {&mVisibleTiles, &mMoveBufferTiles}) {
        if (int64_t(list->capacity) < size)
            list->alloc8(int(size));
        list->count = 0;
    }

    FavelGrid& grid = *cells;
    const bool quality = rd.fullRender;
    // Tile rows count downwards while y points up, hence the minus.
    auto tileOffset = [&](int tx, int ty) { return QMath::Vec3(float(tx) * spacing.x, -(float(ty) * spacing.y), 0); };
    auto stored = [&](int x, int y) { return grid.storedCell(x + int64_t(y) * grid.width()); };
    if (wrap == 2) {
        const QMath::Matrix toPixels = rd.getLayerToPixelMatrix(true);
        const float pad = float(rd.paddingX);
        for (int ty = t.first.y; ty < t.first.y + t.count.y; ++ty) {
            for (int tx = t.first.x; tx < t.first.x + t.count.x; ++tx) {
                const QMath::Vec3 topLeft(t.origin.x + float(tx) * t.spacing.x, t.origin.y - float(ty) * t.spacing.y, 0);
                const QMath::Vec3 a = toPixels.xformPt(topLeft);
                const QMath::Vec3 b = toPixels.xformPt(topLeft + QMath::Vec3(t.size.x, -t.size.y, 0));
                // a is the tile's top left and b its bottom right in pixels, with y upwards. With
                // a width of 800 and a padding of 10, a tile starting beyond 815 is skipped whole,
                // before its cells are visited.
                if (a.x > float(rd.width) + pad + kTileMargin || b.y > float(rd.height) + pad + kTileMargin ||
                    a.y < -kTileMargin - pad || b.x < -kTileMargin - pad)
                    continue;
                const QMath::Vec3 offset = tileOffset(tx, ty);
                // The bounds include their last column and row, hence the + 1. Each tile lists the
                // same source cells again under its own offset.
                grid.forEachVisible(bMin.x, bMax.x + 1, bMin.y, bMax.y + 1, [&](int x, int y, const Favel& cell, bool) {
                    append(mVisibleTiles, makeRef(x, y, cell, stored(x, y), offset, quality));
                });
            }
        }
    } else if (wrap == 1) {
        const DocData& doc = docData();
        // At least 1, so that an empty document does not divide by zero below.
        const int W = std::max(1, doc.x1 - doc.x0), H = std::max(1, doc.y1 - doc.y0);
        for (int r = int(area.y); float(r) < area.w; ++r) {
            for (int c = int(area.x); c < int(area.z + 0.01f); ++c) {
                // % keeps the sign of its left side, so W is added and the remainder taken again.
                // In a document of 100 columns from 0, column -5 reads cell 95, and floor(-0.05)
                // below puts it in tile -1.
                const int x = doc.x0 + int(((int64_t(c) - doc.x0) % W + W) % W);
                const int y = doc.y0 + int(((int64_t(r) - doc.y0) % H + H) % H);
                const Favel cell = grid.cell(x + int64_t(y) * grid.width());
                if (!cell.isVisible())
                    continue;
                const int tx = int(std::floor(double(c - doc.x0) / W)), ty = int(std::floor(double(r - doc.y0) / H));
                append(mVisibleTiles, makeRef(x, y, cell, stored(x, y), tileOffset(tx, ty), quality));
            }
        }
    } else {
        // The 0.01 keeps a bound just under a whole number, such as 41.995, from being cut to 41.
        grid.forEachVisible(int(area.x), int(area.z + 0.01f), int(area.y), int(std::ceil(area.w)),
                            [&](int x, int y, const Favel& cell, bool) {
                                append(mVisibleTiles, makeRef(x, y, cell, stored(x, y), QMath::Vec3(), quality));
                            });
    }
    // For any other cel the move list stays empty, as its count was reset above.
    if (!current)
        return;
    const DocData& doc = docData();
    for (int tx = t.first.x; tx < t.first.x + t.count.x; ++tx) {
        for (int ty = t.first.y; ty < t.first.y + t.count.y; ++ty) {
            for (const Favel& cell : moving->favels) {
                if (cell.x < 0 || cell.x >= doc.x1 || cell.y < 0 || cell.y >= doc.y1)
                    continue;
                // The ref points into the move buffer itself, so it holds only while that cell
                // stays where it is.
                append(mMoveBufferTiles, makeRef(cell.x, cell.y, cell, const_cast<Favel*>(&cell), tileOffset(tx, ty), quality));
            }
        }
    }
}

// Lists the cells along the document's borders again, shifted by one wrap spacing to lie just
// beyond the opposite edge, so that each edge cell has its neighbours across the seam. Empty cells
// are included, as nothing here tests visibility.
std::vector<FavelDrawer::TileDrawRef> FavelDrawer::getWrappedFavels(bool forGlow)
{
    ScopedBlock block("getWrappedFavels");
    std::vector<TileDrawRef> result;
    DrawerContext& ctx = context();
    Cel* cel = forGlow ? ctx.document().getCombinedCel() : (mRenderData.cel ? mRenderData.cel->resolve() : nullptr);
    FavelCells cells = cel ? cel->favels() : FavelCells();
    if (!cells || wrapModeOf(mRenderData.layer) == 0)
        return result;
    const DocData& doc = docData();
    int x0 = doc.x0, y0 = doc.y0, x1 = doc.x1, y1 = doc.y1;
    if (mDemoMode) {
        x1 = std::min(x1, x0 + getDemoCanvasSize().x);
        y1 = std::min(y1, y0 + getDemoCanvasSize().y);
    }
    const QMath::Vec3 s = wrapSpacing(mRenderData.cel);
    // Depth of the copied strip. It is 1 without glow; a glow radius of 12 makes it 13, but a
    // document 8 columns wide limits it to 8. The outer max turns an inverted document into no
    // copies.
    const int n = std::max(0, std::min({int((forGlow ? 1.0f : 0.0f) * doc.glowRadius + 1), x1 - x0, y1 - y0}));
    FavelGrid& grid = *cells;
    const bool quality = mRenderData.fullRender;
    auto add = [&](int x, int y, float dx, float dy) {
        // Tested before the index is computed, since a position off the grid would give the index
        // of some other cell or none.
        if (!GridLimits::contains(x, y))
            return;
        const int64_t index = x + int64_t(y) * grid.width();
        result.push_back(makeRef(x, y, grid.cell(index), grid.storedCell(index), QMath::Vec3(dx, dy, 0), quality));
    };
    for (int r = y0; r < y1; ++r) {
        // Even steps go inwards from the left edge and odd ones from the right: with columns 0 to
        // 99 and n = 2 the order is 0, 99, 1, 98.
        for (int j = 0; j < 2 * n; ++j) {
            if (j % 2 == 0)
                add(x0 + j / 2, r, s.x, 0);
            else
                add(x1 - 1 - j / 2, r, -s.x, 0);
        }
    }
    for (int j = 0; j < 2 * n; ++j) {
        for (int c = x0; c < x1; ++c) {
            // Top rows move down by one spacing, to below the bottom edge, and bottom rows move
            // up.
            if (j % 2 == 0)
                add(c, y0 + j / 2, 0, -s.y);
            else
                add(c, y1 - 1 - j / 2, 0, s.y);
        }
    }
    // The strips above shift along one axis only; these n by n blocks fill the four diagonal
    // corners beyond them.
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            add(x0 + a, y0 + b, s.x, -s.y);
            add(x1 - 1 - a, y1 - 1 - b, -s.x, s.y);
            add(x1 - 1 - a, y0 + b, -s.x, -s.y);
            add(x0 + a, y1 - 1 - b, s.x, s.y);
        }
    }
    if (isCurrentCel(mRenderData.cel, context().document())) {
        const MoveBuffer* moving = &ctx.floatingCells();
        auto addMoving = [&](const Favel& cell, float dx, float dy) {
            result.push_back(makeRef(cell.x, cell.y, cell, const_cast<Favel*>(&cell), QMath::Vec3(dx, dy, 0), quality));
        };
        // Separate ifs, not an else: in a document one row high the same cell is both top and
        // bottom and needs both copies.
        for (const Favel& cell : moving->favels) {
            if (cell.x < x0 || cell.x >= x1)
                continue;
            if (cell.y == y0)
                addMoving(cell, 0, -s.y);
            if (cell.y == y1 - 1)
                addMoving(cell, 0, s.y);
        }
        for (const Favel& cell : moving->favels) {
            if (cell.y < y0 || cell.y >= y1)
                continue;
            if (cell.x == x0)
                addMoving(cell, s.x, 0);
            if (cell.x == x1 - 1)
                addMoving(cell, -s.x, 0);
        }
    }
    return result;
}
