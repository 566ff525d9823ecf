// Mirroring the floating cells: each cell moves to its mirror within the buffer's
// bounds, and each outline to the edge its mirrored midpoint lies on.
#include "geometry/FavelDrawer.h"

#include "document/Document.h"
#include "document/OutlineMap.h"
#include "tools/MoveBuffer.h"

#include <algorithm>

namespace {

constexpr float kAnyEdge = 9999.0f;

// Mirrors about the origin, so points must be given relative to the centre of the cell being
// moved. With both flags set it is a half turn.
struct Mirror {
    bool horizontal;
    bool vertical;

    QMath::Vec3 operator()(QMath::Vec3 v) const
    {
        if (horizontal)
            v.x = -v.x;
        if (vertical)
            v.y = -v.y;
        return v;
    }
};

} // namespace

// Makes y0 + y1 odd, so that mirroring a row as y0 + y1 - y always swaps even and odd rows. Rows 2
// to 4 become 2 to 5, sending 2 to 5, 3 to 4 and 4 to 3; rows 3 to 5 become 2 to 5.
void FavelDrawer::adjustBoundsForFlipping(int&, int& y0, int&, int& y1)
{
    if ((y1 - y0) % 2 != 0)
        return;
    if (y1 % 2 == 0)
        ++y1;
    else
        --y0;
}

void FavelDrawer::flipSelection(bool horizontal, bool vertical)
{
    MoveBuffer& buffer = context().floatingCells();
    int minX = 10000, minY = 10000, maxX = -10000, maxY = -10000;
    for (const Favel& cell : buffer.favels) {
        if (cell.x < 0 || cell.y < 0)
            continue;
        minX = std::min(minX, int(cell.x));
        maxX = std::max(maxX, int(cell.x));
        minY = std::min(minY, int(cell.y));
        maxY = std::max(maxY, int(cell.y));
    }
    adjustBoundsForFlipping(minX, minY, maxX, maxY);
    const bool shift = getRowOffset() >= 0.1f;
    const Mirror mirror{horizontal, vertical};

    // The mirrored edge for an edge of any cell, seen from the cell at c moving to c2;
    // -1 when it lies off the canvas.
    auto mirroredEdge = [&](QMath::IVec2 cell, int slot, QMath::Vec3 c, QMath::Vec3 c2) {
        QMath::Vec3 start, end, normal, endNormal;
        getFavelLine(cell.x, cell.y, slot, start, end, normal, endNormal, 0, 0);
        // Measured from the moving cell's centre even when the edge belongs to a linked neighbour,
        // so both are mirrored about the same point.
        const QMath::Vec3 at = getPosForFavel(cell.x, cell.y) - c;
        // The mirrored midpoint, nudged a little along the mirrored normal, so the point does not
        // lie exactly on an edge that two cells share.
        const QMath::Vec3 p = 0.5f * mirror(at + start) + 0.5f * mirror(at + end) + 0.05f * mirror(normal);
        return lineIndexAtPos(QMath::Vec3(c2.x + p.x, -(c2.y + p.y), 0.0f), kAnyEdge);
    };

    OutlineMap flipped;
    for (Favel& cell : buffer.favels) {
        const int x = cell.x, y = cell.y;
        int x2 = x, y2 = y;
        // Offset rows need one column more on even rows: with columns 2 to 5, x = 2 goes to 6 on
        // an even row and to 5 on an odd one.
        if (horizontal)
            x2 = minX + maxX - x + (shift && y % 2 == 0 ? 1 : 0);
        if (vertical) {
            y2 = minY + maxY - y;
            // The row changes parity, so a cell from an odd row moves one column right: with rows
            // 2 to 5, (4, 3) goes to (5, 4).
            if (shift && y % 2 != 0)
                ++x2;
        }
        const QMath::Vec3 c = getPosForFavel(x, y), c2 = getPosForFavel(x2, y2);
        // Only outlines in cells of the buffer are carried over, because the new map replaces the
        // old one at the end.
        if (const auto old = buffer.outlines.cells.find(QMath::IVec2(x, y)); old != buffer.outlines.cells.end()) {
            OutlineData& entry = flipped.cells[QMath::IVec2(x2, y2)];
            entry.key = QMath::IVec2(x2, y2);
            for (int s = 0; s < OutlineData::kSlots; ++s) {
                const Outline& line = old->second.lines[s];
                if (!line.hasLine())
                    continue;
                const int to = mirroredEdge(QMath::IVec2(x, y), s, c, c2);
                if (to < 0)
                    continue;
                Outline moved = line;
                // A link is turned into an absolute edge, mirrored, and stored again relative to
                // the new cell. If its target falls off the canvas the link is dropped, and the
                // miter at that end stays zero.
                auto relink = [&](int32_t& dx, int32_t& dy, uint8_t& slot) {
                    if (slot == Outline::kNoSlot)
                        return;
                    const int linked = mirroredEdge(QMath::IVec2(x + dx, y + dy), slot, c, c2);
                    if (linked < 0) {
                        slot = Outline::kNoSlot;
                        return;
                    }
                    const QMath::IVec2 target = cellOfLineIndex(linked);
                    dx = target.x - x2;
                    dy = target.y - y2;
                    slot = uint8_t(slotOfLineIndex(linked));
                };
                relink(moved.nextDX, moved.nextDY, moved.nextSlot);
                relink(moved.prevDX, moved.prevDY, moved.prevSlot);
                entry.lines.edit(slotOfLineIndex(to)) = moved;
            }
        }
        cell.x = int16_t(x2);
        cell.y = int16_t(y2);
        // The flat index must follow the new position, row by row over the grid's width.
        cell.index = x2 + y2 * GridLimits::width;
    }
    // The copied miters still point the old way, so they are rebuilt from the new links before the
    // map is handed over.
    recalculateMiters(flipped);
    buffer.outlines.cells = std::move(flipped.cells);
    buffer.outlines.maxOrder = 0;
    buffer.outlines.ordered.clear();
}
