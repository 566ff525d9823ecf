// The cell selection: the selected cells in selection order (mSelection), and a
// lookup table from grid cell to its position in that list (mSLUT), so that
// membership, adding and removing a cell take constant time.
#include "document/Document.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "tools/MoveBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

int64_t gridCells() { return int64_t(Document::FAVEL_WIDTH) * Document::FAVEL_HEIGHT; }

// The lines of the table that the lanes' cells from index on lie in, for writing.
void askForLanes(int64_t* table, size_t cells, int index, size_t lanes)
{
    if (index < 0 || size_t(index) + lanes > cells)
        return;
    __builtin_prefetch(table + index, 1);
    __builtin_prefetch(table + index + lanes - 1, 1);
}

} // namespace

// Single-cell edits keep the table in step with the list; the floating cells'
// records are parallel to the list, so they must not be floating.
void Document::reportFloatingCells(const char* operation) const
{
    const MoveBuffer* floating = floatingCells();
    if (floating && floating->hasContent())
        Util::debuggerBreak("Movebuffer should be empty! (%s)", operation);
}

bool Document::favelIsSelected(int x, int y) const
{
    const int n = mCurrentLayer;
    const Layer* layer = n >= 0 && n < getLayerCount() ? mLayers[size_t(n)] : mRootLayer;
    QMath::IVec2 cell(x, y);
    if (layer && layer->mStatic.tilingMode == 1)
        cell = mDocData.wrapIndex(cell);
    else if (x < mDocData.x0 || x >= mDocData.x1 || y < mDocData.y0 || y >= mDocData.y1)
        return false;
    if (cell.x < 0 || cell.x >= FAVEL_WIDTH || cell.y < 0 || cell.y >= FAVEL_HEIGHT)
        return false;
    const size_t index = size_t(cell.x) + size_t(cell.y) * size_t(FAVEL_WIDTH);
    return index < mSLUT.size() && mSLUT[index] != -1;
}

bool Document::selectionCoversCanvas() const
{
    const int64_t canvas = int64_t(mDocData.x1 - mDocData.x0) * (mDocData.y1 - mDocData.y0);
    return int64_t(mSelection.size()) == canvas;
}

void Document::appendToSelection(const ZizIndex& entry)
{
    mSLUT[size_t(entry.index)] = int64_t(mSelection.size());
    mSelection.push_back(entry);
}

void Document::selectFavel(Favel* cell, bool force)
{
    reportFloatingCells("selectFavel");
    const int index = cell->index;
    if (index < 0 || index >= gridCells() || size_t(index) >= mSLUT.size())
        return;
    if ((!force && mSLUT[size_t(index)] != -1) || selectionCoversCanvas())
        return;
    appendToSelection(ZizIndex(index));
}

void Document::selectFavel(const ZizIndex& entry)
{
    reportFloatingCells("selectFavel");
    if (entry.index < 0 || entry.index >= gridCells() || size_t(entry.index) >= mSLUT.size())
        return;
    const int64_t at = mSLUT[size_t(entry.index)];
    if (at != -1) {
        float& weight = mSelection[size_t(at)].weight;
        weight = std::max(weight, entry.weight);
        return;
    }
    appendToSelection(entry);
}

void Document::deselectFavel(int x, int y)
{
    reportFloatingCells("deselectFavel");
    if (x < 0 || y < 0 || x >= FAVEL_WIDTH || y >= FAVEL_HEIGHT || mSelection.empty())
        return;
    const size_t index = size_t(x) + size_t(y) * size_t(FAVEL_WIDTH);
    if (index >= mSLUT.size() || mSLUT[index] == -1)
        return;
    // The last entry fills the gap; its slot is written before the removed cell's,
    // so that removing the last entry itself leaves its slot at -1.
    const int64_t at = mSLUT[index];
    mSelection[size_t(at)] = mSelection.back();
    mSelection.pop_back();
    // A list taken as it is may hold entries outside the grid, which have no slot.
    const int moved = size_t(at) < mSelection.size() ? mSelection[size_t(at)].index : -1;
    if (moved >= 0 && size_t(moved) < mSLUT.size())
        mSLUT[size_t(moved)] = at;
    mSLUT[index] = -1;
}

void Document::setSelectionArea(const std::vector<ZizIndex>& cells, bool asIs)
{
    if (asIs) {
        mSelection = cells;
        updateSLUT();
        return;
    }
    mSLUT.assign(size_t(gridCells()), -1);
    mSelection.clear();
    for (const ZizIndex& cell : cells) {
        if (cell.index >= 0 && cell.index < gridCells() && mSLUT[size_t(cell.index)] == -1)
            appendToSelection(cell);
    }
    verifySLUT();
    selectionChanged();
}

void Document::addCanvasCells(FavelCells cells, bool paintedOnly)
{
    const DocData& doc = mDocData;
    const int64_t canvas = int64_t(std::max(0, doc.x1 - doc.x0)) * std::max(0, doc.y1 - doc.y0);
    mSelection.reserve(mSelection.size() + size_t(std::min(canvas, gridCells())));
    for (int x = doc.x0; x < doc.x1; ++x) {
        for (int y = doc.y0; y < doc.y1; ++y) {
            const int64_t index = int64_t(x) + int64_t(y) * FAVEL_WIDTH;
            if (index < 0 || size_t(index) >= mSLUT.size() || mSLUT[size_t(index)] != -1)
                continue;
            if (paintedOnly && (!cells || cells->cell(index).color[3] == 0))
                continue;
            appendToSelection(ZizIndex(int(index)));
        }
    }
}

void Document::updateSLUT()
{
    const int64_t cells = int64_t(FAVEL_WIDTH) * FAVEL_HEIGHT;
    mSLUT.assign(size_t(cells), -1);
    for (size_t i = 0; i < mSelection.size(); ++i) {
        const int index = mSelection[i].index;
        if (index >= 0 && index < cells)
            mSLUT[size_t(index)] = int64_t(i);
    }
    // Right as made: each listed cell names its last entry, which holds its index.
}

Document::SelectionListing Document::openSelectionListing(size_t most)
{
    const size_t cells = size_t(int64_t(FAVEL_WIDTH) * FAVEL_HEIGHT);
    if (mSLUT.size() == cells && !unlistsWholeTable())
        unlistSelection();
    else
        mSLUT.assign(cells, -1);
    mSelection.resize(most);
    return {mSelection.data(), mSLUT.data(), cells};
}

void Document::unlistSelection()
{
    // Held apart from the table, whose own size and storage the compiler would read
    // again after every cell written.
    int64_t* table = mSLUT.data();
    const size_t cells = mSLUT.size();
    for (const ZizIndex& entry : mSelection)
        if (entry.index >= 0 && size_t(entry.index) < cells)
            table[entry.index] = -1;
}

// A canvas is selected column by column, so that consecutive entries lie a row of the
// table apart, and listing them in that order touches a line of the table per entry,
// evicted long before the next column comes to it. Here a block of kLanes runs, each
// as long as the first run down a column, is listed a row at a time across the lanes,
// so that each line of the table is written whole in turn, and the line kAhead rows
// on is asked for meanwhile (the rows of a grid whose width is a power of two lie a
// page apart, beyond the reach of the processor's own fetching ahead). Any order
// lists each cell's last entry when a cell keeps the greatest position written to
// it, so this order, chosen for speed, answers as the selection's.
void Document::listAcrossColumns()
{
    constexpr size_t kLanes = 8, kAhead = 8;
    const size_t count = mSelection.size();
    const int width = FAVEL_WIDTH;
    const ZizIndex* entries = mSelection.data();
    int64_t* table = mSLUT.data();
    const size_t cells = mSLUT.size();
    for (size_t first = 0; first < count;) {
        size_t run = 1;
        while (first + run < count && entries[first + run].index == entries[first + run - 1].index + width)
            ++run;
        const size_t end = first + std::min(count - first, run * kLanes);
        for (size_t row = 0; row < run; ++row) {
            if (row + kAhead < run)
                askForLanes(table, cells, entries[first + row + kAhead].index, kLanes);
            for (size_t at = first + row; at < end; at += run) {
                const int index = entries[at].index;
                if (index >= 0 && size_t(index) < cells)
                    table[index] = std::max(table[index], int64_t(at));
            }
        }
        first = end;
    }
}

void Document::ListingShift::noteOutOfLine(ZizIndex was, int now, size_t at) { note(was, now, at); }

bool Document::translatesListing() const
{
    const DocData& canvas = mDocData;
    return mSLUT.size() == size_t(gridCells()) && unlistsWholeTable() && canvas.x0 >= 0 && canvas.y0 >= 0 &&
           canvas.x1 <= FAVEL_WIDTH && canvas.y1 <= FAVEL_HEIGHT;
}

// Each cell the old table lists names the last entry there, which now lies step
// cells on unless it is an exception: the table moved whole by step names every
// entry that is none. An exception's old listing moved with it is taken away; no
// other entry lists that cell, as entries in one cell moved alike. Only then are
// the exceptions listed where they now lie, each cell keeping the greatest position.
bool Document::shiftListing(const ListingShift& shift)
{
    if (!shift.holds)
        return false;
    int64_t* table = mSLUT.data();
    const int64_t cells = int64_t(mSLUT.size());
    const int64_t step = shift.step;
    if (step >= cells || step <= -cells) {
        std::fill(table, table + cells, -1);
    } else if (step > 0) {
        std::memmove(table + step, table, size_t(cells - step) * sizeof(int64_t));
        std::fill(table, table + step, -1);
    } else if (step < 0) {
        std::memmove(table, table - step, size_t(cells + step) * sizeof(int64_t));
        std::fill(table + cells + step, table + cells, -1);
    }
    for (const ListingShift::Exception& e : shift.exceptions) {
        const int64_t moved = int64_t(e.was) + step;
        if (e.was >= 0 && e.was < cells && moved >= 0 && moved < cells && table[moved] == int64_t(e.at))
            table[moved] = -1;
    }
    for (const ListingShift::Exception& e : shift.exceptions) {
        const int index = mSelection[e.at].index;
        if (index >= 0 && index < cells)
            table[index] = std::max(table[index], int64_t(e.at));
    }
    return true;
}

bool Document::verifySLUT() const
{
    for (size_t i = 0; i < mSLUT.size(); ++i) {
        const int64_t entry = mSLUT[i];
        if (entry >= 0 && (size_t(entry) >= mSelection.size() || mSelection[size_t(entry)].index != int(i))) {
            Util::debuggerBreak("Selection lookup entry %i points at %lli", int(i), static_cast<long long>(entry));
            return false;
        }
    }
    return true;
}
