// Bounds in canvas units, which ask the display mode where cells lie.
#include "document/Cel.h"

#include "document/CelBounds.h"
#include "document/Layer.h"
#include "geometry/FavelDrawer.h"
#include "tools/MoveBuffer.h"

using namespace celbounds;

namespace {

// Start value for the box: the first point added replaces it on both axes, as long as coordinates
// stay within 999 of zero.
constexpr float kNoPoint = 999.0f;
constexpr int kLocalWrapping = 2;

struct Box {
    QMath::Vec3 min{kNoPoint, kNoPoint, 0};
    QMath::Vec3 max{-kNoPoint, -kNoPoint, 0};

    void add(const QMath::Vec3& p)
    {
        min.x = std::min(min.x, p.x);
        min.y = std::min(min.y, p.y);
        max.x = std::max(max.x, p.x);
        max.y = std::max(max.y, p.y);
    }
    bool empty() const { return max.x == -kNoPoint; }
};

// Widens the box by the corners of a visible cell.
void addCellCorners(Box& box, Cel& cel, FavelDrawer& drawer, int x, int y)
{
    if (!cel.cellAt(QMath::IVec2(x, y)).isVisible())
        return;
    // The corner points are offsets from the cell's centre and are asked for per cell, as they may
    // differ with x and y.
    const QMath::Vec3 centre = drawer.getPosForFavel(x, y);
    for (int k = 0; k < drawer.numLines(); ++k)
        box.add(centre + drawer.getFavelPoint(k, x, y));
}

} // namespace

// Visits only the rim of the cell box, cut to the canvas: its first and last rows whole, then the
// two side columns between them. A box of 10 by 6 cells takes 20 + 8 = 28 looks instead of 60. In
// a box one cell wide or high some cells are added twice, which changes nothing.
QMath::Vec4 Cel::favelPreciseBounds()
{
    FavelDrawer* drawer = celDocument().getCurrentDrawer();
    if (!drawer || drawer->numLines() <= 0)
        return QMath::Vec4();
    const Span rows = canvasRows(), columns = canvasColumns();
    const int x0 = std::max(columns.first, mBoundsMin.x), x1 = std::min(columns.end - 1, mBoundsMax.x);
    const int y0 = std::max(rows.first, mBoundsMin.y), y1 = std::min(rows.end - 1, mBoundsMax.y);
    Box box;
    for (int x = x0; x <= x1; ++x) {
        addCellCorners(box, *this, *drawer, x, y1);
        addCellCorners(box, *this, *drawer, x, y0);
    }
    for (int y = y0 + 1; y < y1; ++y) {
        addCellCorners(box, *this, *drawer, x1, y);
        addCellCorners(box, *this, *drawer, x0, y);
    }
    if (box.empty())
        return QMath::Vec4();
    // The result holds the left edge, the top edge, the width and the height, with y growing
    // upwards: corners (-2, -1) and (3, 4) give (-2, 4, 5, 5).
    mPreciseBounds = QMath::Vec4(box.min.x, box.max.y, box.max.x - box.min.x, box.max.y - box.min.y);
    return mPreciseBounds;
}

QMath::Vec4 Cel::getPreciseBounds()
{
    // An instance asks its target each time and caches nothing itself, so a target marked stale is
    // measured again through the instance too.
    if (mType == InstanceCel) {
        Cel* target = resolve();
        return target ? target->getPreciseBounds() : celDocument().getCanvasArea();
    }
    if (!mPreciseBoundsStale)
        return mPreciseBounds;
    mPreciseBoundsStale = false;
    if (mType == ImageCel)
        return imagePreciseBounds();
    if (mFavels)
        return favelPreciseBounds();
    return celDocument().getCanvasArea();
}

// Estimates from the corners of the cell box, without looking at single cells, and counts in
// picked-up cells that float over this cel.
QMath::Vec4 Cel::getRoughBounds()
{
    CelDocument& document = celDocument();
    if (mType == InstanceCel) {
        if (Cel* target = resolve())
            return target->getRoughBounds();
    }
    if (mType == ImageCel)
        return getPreciseBounds();
    FavelDrawer* drawer = document.getCurrentDrawer();
    if (!favels() || !drawer)
        return document.getCanvasArea();
    QMath::IVec2 min = mBoundsMin, max = mBoundsMax;
    if (MoveBuffer* picked = document.floatingCellsOver(this)) {
        QMath::IVec2 pickedMin, pickedMax;
        picked->getBounds(pickedMin, pickedMax);
        // The corners of an empty box mean nothing, so the picked-up cells' box replaces them;
        // widening would stretch the result to cells that are gone.
        if (mBoundsEmpty) {
            min = pickedMin;
            max = pickedMax;
        } else {
            widen(min, max, pickedMin);
            widen(min, max, pickedMax);
        }
    }
    const DocData& doc = document.getDocData();
    const QMath::Vec3 canvas = document.getCanvasSize();
    // Canvas units per cell: a canvas 10 units wide with 50 columns gives 0.2.
    const float sx = canvas.x / float(doc.x1 - doc.x0), sy = canvas.y / float(doc.y1 - doc.y0);
    const float cw = drawer->getColumnWidth(), rh = drawer->getRowHeight();
    const QMath::Vec3 p = drawer->getPosForFavel(min.x, min.y);
    // Leaves a margin of two columns or rows on every side, hence 2 at the left and top edges and
    // 4 in the sizes. Columns 3 to 7 at 0.2 each span 5 * 0.2 = 1, plus 4 * cw.
    return QMath::Vec4(p.x - 2 * cw, p.y + sy + 2 * rh, float(max.x - min.x + 1) * sx + 4 * cw,
                       float(max.y - min.y + 1) * sy + 4 * rh);
}

// The step between repeats is the content's own size under local wrapping, else the canvas size. A
// cel with neither cells nor an image also gets the canvas size.
QMath::Vec3 Cel::getWrapSpacing()
{
    CelDocument& document = celDocument();
    Layer* layer = document.layerOf(*this);
    if (layer && layer->mStatic.tilingMode == kLocalWrapping) {
        if (favels()) {
            const QMath::Vec4 bounds = getPreciseBounds();
            return QMath::Vec3(bounds.z, bounds.w, 0);
        }
        if (image()) {
            // Without rotation or shear m[1] and m[4] are 0, which leaves the scales m[0] and m[5]
            // as width and height.
            const QMath::Matrix m = getImageTransform(2);
            return QMath::Vec3(m[0] - m[4], m[5] - m[1], 0);
        }
    }
    const QMath::Vec3 size = document.getCanvasSize();
    return QMath::Vec3(size.x, size.y, 0);
}

// Works on the resolved cel's outlines, so calling it on an instance updates the outlines of its
// target. Without a drawer they stay as they are.
void Cel::calculateOutlineMiters()
{
    Cel* content = resolve();
    FavelDrawer* drawer = celDocument().getCurrentDrawer();
    if (content && drawer)
        drawer->recalculateMiters(content->outlines);
}
