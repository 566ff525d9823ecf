#include "tools/MoveBuffer.h"

#include <algorithm>
#include <climits>

Favel* MoveBuffer::favelAt(QMath::IVec2 pos)
{
    const auto it = std::find_if(favels.begin(), favels.end(),
                                 [pos](const Favel& cell) { return cell.x == pos.x && cell.y == pos.y; });
    return it == favels.end() ? nullptr : &*it;
}

void MoveBuffer::getBounds(QMath::IVec2& min, QMath::IVec2& max) const
{
    min = QMath::IVec2(INT_MAX, INT_MAX);
    max = QMath::IVec2(INT_MIN, INT_MIN);
    auto widen = [&](int x, int y) {
        min = QMath::IVec2(std::min(min.x, x), std::min(min.y, y));
        max = QMath::IVec2(std::max(max.x, x), std::max(max.y, y));
    };
    for (const Favel& cell : favels)
        widen(cell.x, cell.y);
    for (const auto& entry : outlines.cells)
        widen(entry.first.x, entry.first.y);
}

void MoveBuffer::blendInto(FavelStore& target) const
{
    for (const Favel& cell : favels) {
        if (Favel* under = target.favelAt(QMath::IVec2(cell.x, cell.y)))
            under->setHData(cell.hdata());
    }
    for (const auto& entry : outlines.cells)
        target.outlines.cells[entry.first] = entry.second;
    target.outlines.updateOrderedList(false);
    target.dirtyCache();
}
