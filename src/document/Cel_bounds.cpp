// Cell bounds in the grid.
#include "document/Cel.h"

#include "document/CelBounds.h"
#include "foundation/Loggin.h"

using namespace celbounds;

// When resolve() gives another cel, that cel's box is worked out first and then copied here, so
// both agree afterwards. Without content or a grid the box stays empty.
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
    QMath::IVec2 min = noBoundsMin(), max(0, 0);
    const Span rows = canvasRows(), columns = canvasColumns();
    const FavelGrid::Painted box = mFavels->paintedBox(columns.first, columns.end, rows.first, rows.end);
    if (box.min.x <= box.max.x) {
        widen(min, max, box.min);
        widen(min, max, box.max);
    }
    setCellBounds(min, max);
}

// Outlined cells widen the box wherever they lie, while recalcBounds() looks for painted cells on
// the canvas only.
void Cel::setCellBounds(QMath::IVec2 min, QMath::IVec2 max)
{
    for (const auto& entry : outlines.cells)
        widen(min, max, entry.first);
    setBox(min, max);
}

void Cel::setBox(QMath::IVec2 min, QMath::IVec2 max)
{
    // A box widened by any cell has min.x <= max.x.
    mBoundsEmpty = min.x > max.x;
    // An empty box leaves the earlier corners in place, so mBoundsEmpty alone tells that they no
    // longer hold.
    if (mBoundsEmpty)
        return;
    mBoundsMin = min;
    mBoundsMax = max;
}

void Cel::expandBounds(QMath::IVec2 cell)
{
    widen(mBoundsMin, mBoundsMax, cell);
    mPreciseBoundsStale = true;
}
