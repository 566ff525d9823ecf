// Cell bounds in the grid and bounds in canvas units, which ask the display mode
// where cells lie.
#include "document/Cel.h"

#include "document/CelDocument.h"
#include "document/DocData.h"
#include "document/GridLimits.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"
#include "tools/MoveBuffer.h"

#include <algorithm>

namespace {

constexpr int kNoBoundsMin = 9999;
constexpr float kNoPoint = 999.0f;
constexpr int kLocalWrapping = 2;

// The canvas rectangle's columns or rows clipped to the grid: [first, end).
struct Span {
    int first;
    int end;
};

Span canvasColumns()
{
    const DocData& doc = celDocument().getDocData();
    return {std::max(0, doc.x0), std::min(doc.x1, GridLimits::width)};
}

Span canvasRows()
{
    const DocData& doc = celDocument().getDocData();
    return {std::max(0, doc.y0), std::min(doc.y1, GridLimits::height)};
}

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
    const QMath::Vec3 centre = drawer.getPosForFavel(x, y);
    for (int k = 0; k < drawer.numLines(); ++k)
        box.add(centre + drawer.getFavelPoint(k, x, y));
}

void widen(QMath::IVec2& min, QMath::IVec2& max, const QMath::IVec2& cell)
{
    min.x = std::min(min.x, cell.x);
    min.y = std::min(min.y, cell.y);
    max.x = std::max(max.x, cell.x);
    max.y = std::max(max.y, cell.y);
}

} // namespace

void Cel::recalcBounds()
{
    ScopedBlock block("recalcBounds");
    mBoundsEmpty = true;
    Cel* content = resolve();
    if (content && content != this) {
        content->recalcBounds();
        mBoundsMin = content->mBoundsMin;
        mBoundsMax = content->mBoundsMax;
        mBoundsEmpty = content->mBoundsEmpty;
        return;
    }
    if (!content || !mFavels)
        return;
    QMath::IVec2 min(kNoBoundsMin, kNoBoundsMin), max(0, 0);
    const Span rows = canvasRows(), columns = canvasColumns();
    mFavels->forEach(columns.first, columns.end, rows.first, rows.end, [&](int x, int y, const Favel& cell) {
        if (cell.isPainted())
            widen(min, max, QMath::IVec2(x, y));
    });
    for (const auto& entry : content->outlines.cells)
        widen(min, max, entry.first);
    if (content->outlines.cells.empty() && min.x > max.x)
        return;
    mBoundsMin = min;
    mBoundsMax = max;
    mBoundsEmpty = false;
}

void Cel::expandBounds(QMath::IVec2 cell)
{
    widen(mBoundsMin, mBoundsMax, cell);
    mPreciseBoundsStale = true;
}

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
    mPreciseBounds = QMath::Vec4(box.min.x, box.max.y, box.max.x - box.min.x, box.max.y - box.min.y);
    return mPreciseBounds;
}

QMath::Vec4 Cel::getPreciseBounds()
{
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
    const float sx = canvas.x / float(doc.x1 - doc.x0), sy = canvas.y / float(doc.y1 - doc.y0);
    const float cw = drawer->getColumnWidth(), rh = drawer->getRowHeight();
    const QMath::Vec3 p = drawer->getPosForFavel(min.x, min.y);
    return QMath::Vec4(p.x - 2 * cw, p.y + sy + 2 * rh, float(max.x - min.x + 1) * sx + 4 * cw,
                       float(max.y - min.y + 1) * sy + 4 * rh);
}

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
            const QMath::Matrix m = getImageTransform(2);
            return QMath::Vec3(m[0] - m[4], m[5] - m[1], 0);
        }
    }
    const QMath::Vec3 size = document.getCanvasSize();
    return QMath::Vec3(size.x, size.y, 0);
}

void Cel::calculateOutlineMiters()
{
    Cel* content = resolve();
    FavelDrawer* drawer = celDocument().getCurrentDrawer();
    if (content && drawer)
        drawer->recalculateMiters(content->outlines);
}
