/*
 * Keeps lines by cell and derives from them a flat list sorted by each line's order value. byIndex
 * and addPath change only the cells; updateOrderedList then rebuilds the list. The list holds
 * copies, so a change of style alone needs just updateDrawCache, which finds each line again
 * through its index and leaves the sequence as it is.
 */
#include "document/OutlineMap.h"

#include "color/ColorMath.h"
#include "document/GridLimits.h"
#include "foundation/Loggin.h"

#include <algorithm>

namespace {

bool insideGrid(const QMath::IVec2& cell)
{
    return GridLimits::contains(cell.x, cell.y);
}

bool validLineIndex(int lineIndex)
{
    // The sign is tested apart because -1 divides to cell (0, 0), which would pass. The column is
    // a remainder by the grid width, so only the row can be too large.
    return lineIndex >= 0 && cellOfLineIndex(lineIndex).y < GridLimits::height;
}

OutlineData& entryFor(OutlineMap::Cells& cells, const QMath::IVec2& cell)
{
    // Looked up first, as emplace may build a whole node even when the cell is present.
    auto it = cells.find(cell);
    if (it == cells.end()) {
        it = cells.emplace(cell, OutlineData()).first;
        it->second.key = cell;
    }
    return it->second;
}

} // namespace

Outline& OutlineMap::byIndex(int lineIndex)
{
    if (!validLineIndex(lineIndex)) {
        Util::debuggerBreak("Outline line index %i lies outside the grid", lineIndex);
        // Emptied on each bad index, so that nothing written through an earlier one shows up.
        mScratch = Outline();
        return mScratch;
    }
    // Asking for a line also stores it. Until it gets a width it counts as no line, and the draw
    // list leaves it out.
    return entryFor(cells, cellOfLineIndex(lineIndex)).lines.edit(slotOfLineIndex(lineIndex));
}

void OutlineMap::addPath(const Path& path)
{
    for (const OutlineGeometry& segment : path.segments) {
        const QMath::IVec2 cell(segment.x, segment.y);
        if (segment.slot < 0 || segment.slot >= OutlineData::kSlots || !insideGrid(cell))
            continue;
        Outline& line = entryFor(cells, cell).lines.edit(segment.slot);
        // Segments naming the same slot are laid over one another in path order.
        line = Outline::blend(line, segment.outline);
    }
}

void OutlineMap::updateOrderedList(bool renumber)
{
    hasFlagged = false;
    ordered.clear();
    mPairs.clear();
    // Most outlined cells hold a line.
    mPairs.reserve(cells.size());
    maxOrder = -1;
    for (auto& [cell, data] : cells) {
        if (!insideGrid(cell))
            continue;
        // A structured binding cannot be captured by name before C++20, hence the named capture of
        // cell.
        data.lines.forEach([&, &cell = cell](int slot, Outline& line) {
            if (!line.hasLine())
                return;
            if (line.flagged)
                hasFlagged = true;
            // The size before adding is the number of lines listed so far, which leaves no gaps.
            // Lines skipped above, and those of cells outside the grid, keep their old order.
            if (renumber)
                line.order = uint32_t(mPairs.size());
            // Filled in place: a pair made first and copied in would be written in
            // pieces and read back whole, which stalls the copy.
            Numbered& pair = mPairs.emplace_back();
            pair.lineIndex = lineIndexFor(cell.x, cell.y, slot);
            pair.order = line.order;
            // Sorting small records with a pointer avoids moving whole lines about. The pointers
            // hold because nothing is stored or dropped before the copy below.
            pair.line = &line;
            maxOrder = std::max(maxOrder, int(line.order));
        });
    }
    const auto byOrder = [](const Numbered& a, const Numbered& b) { return a.order < b.order; };
    // A read cel's lines mostly come in their order already.
    if (!std::is_sorted(mPairs.begin(), mPairs.end(), byOrder))
        std::stable_sort(mPairs.begin(), mPairs.end(), byOrder);
    ordered.reserve(mPairs.size());
    for (const Numbered& pair : mPairs) {
        Ordered& entry = ordered.emplace_back();
        entry.lineIndex = pair.lineIndex;
        entry.outline = *pair.line;
    }
}

void OutlineMap::updateDrawCache()
{
    if (ordered.empty())
        return;
    if (cells.empty())
        Util::debuggerBreak("Outline map has a draw list but is empty!");
    for (Ordered& entry : ordered) {
        // An entry whose cell has gone keeps its last copy, while a slot no longer stored turns
        // into the empty line.
        const auto it = cells.find(cellOfLineIndex(entry.lineIndex));
        if (it != cells.end())
            entry.outline = it->second.lines[slotOfLineIndex(entry.lineIndex)];
    }
}

void OutlineMap::clear()
{
    cells.clear();
    ordered.clear();
}

void OutlineMap::printData() const
{
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "OutlineMap has %i favels with lines\n", int(cells.size()));
    for (const auto& [cell, data] : cells) {
        for (int slot = 0; slot < OutlineData::kSlots; ++slot) {
            const Outline& line = data.lines[slot];
            // A colour is passed over only when all four bytes are 0; a line with alpha 0 but some
            // red is printed.
            if (line.colorWord() == 0 || line.width == 0)
                continue;
            const QMath::Vec4 color(line.color[0] / 255.0f, line.color[1] / 255.0f, line.color[2] / 255.0f,
                                    line.color[3] / 255.0f);
            log(LOG_ECHO, "(%i,%i):%i (%s)\n", cell.x, cell.y, slot, Util::nameForColor(color).c_str());
            // Links are offsets from this cell: at (5, 3), a prevDX of -1 and a prevDY of 0 print
            // as (4, 3).
            if (line.prevSlot != Outline::kNoSlot)
                log(LOG_ECHO, "---Prev:  (%i, %i):%i\n", cell.x + line.prevDX, cell.y + line.prevDY, line.prevSlot);
            if (line.nextSlot != Outline::kNoSlot)
                log(LOG_ECHO, "---Next:  (%i, %i):%i\n", cell.x + line.nextDX, cell.y + line.nextDY, line.nextSlot);
        }
    }
}
