#pragma once
// A cel's cell grid, stored in square tiles that exist only where a cell was
// written: a cel of a few painted cells costs a few tiles, not a grid. A cell that
// was never written reads as the blank cell of its place (all zero, or opaque
// white in a filled grid) with its position set. A stored cell stays where it is
// until the grid goes, so lists may keep pointers to it.
#include "document/Favel.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class FavelGrid {
public:
    static constexpr int kTileSide = 16;

    FavelGrid(int width, int height, bool filled);
    FavelGrid(const FavelGrid& other);
    FavelGrid& operator=(const FavelGrid& other);
    FavelGrid(FavelGrid&&) = default;
    FavelGrid& operator=(FavelGrid&&) = default;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    int64_t cellCount() const { return int64_t(mWidth) * mHeight; }

    // The cell at a flat index (x + y * width) in the grid, read without storing it.
    Favel cell(int64_t index) const;
    // The cell at a flat index in the grid to write; its tile is stored on first use.
    Favel& at(int64_t index);
    // The same at a column and row of the grid, for callers that know them: no division.
    // A row written since the last clearTouched() is only looked up.
    Favel& at(int x, int y)
    {
        const size_t number = size_t(tileNumber(x, y));
        const uint16_t row = rowBit(y);
        Tile* tile = number < mTiles.size() ? mTiles[number] : nullptr;
        if (tile && (mTouchedRows[number] & row))
            return tile->cells[offsetInTile(x, y)];
        return tileAt(x, y, row).cells[offsetInTile(x, y)];
    }
    // The cells of row y from column x to the end of their tile, in order, to write:
    // the tile is stored on first use; count gets how many (at least one).
    Favel* rowRun(int x, int y, int& count);
    // The stored cell at a flat index; null where its tile was never written.
    Favel* storedCell(int64_t index);
    // Writes a cell's content; the blank content where nothing is stored stores nothing.
    void set(int64_t index, const Favel::HData& content);
    // As set for the cells at flat indices index(i) with content(i), i in [0, count):
    // a run of cells that follow one another in a row of a tile is placed once, its
    // tile looked up once, so that cells in row order cost a copy each.
    template <typename Index, typename Content> void setEach(size_t count, Index index, Content content)
    {
        // Where the last run's row starts: a run in that row or the next is placed
        // without a division, which was most of the cost of a short run.
        int64_t rowStart = INT64_MIN / 2;
        int y = 0;
        for (size_t i = 0; i < count;) {
            const int64_t first = index(i);
            if (first - rowStart >= mWidth && first - rowStart < 2 * int64_t(mWidth)) {
                rowStart += mWidth;
                ++y;
            }
            int x;
            if (first >= rowStart && first - rowStart < mWidth) {
                x = int(first - rowStart);
            } else {
                placeOf(first, x, y);
                rowStart = first - x;
            }
            // The most cells a run from here can hold: up to the tile's or the grid's
            // edge and the list's end, bounds taken once for the run, not for each cell.
            const size_t most =
                std::min(count - i, size_t(std::min(mWidth, int(unsigned(x) / kTileSide + 1) * kTileSide) - x));
            const auto inRun = [&](size_t n) { return n < most && index(i + n) == first + int64_t(n); };
            size_t n = 0;
            // A stored row, as an undo's cells nearly always find, is written as the
            // run is found: one pass over the list.
            if (Favel* cells = storedRow(x, y)) {
                do {
                    cells[n].setHData(content(i + n));
                } while (inRun(++n));
            } else {
                while (inRun(++n)) {
                }
                writeRunToNewTile(x, y, n, [&](size_t k) -> decltype(auto) { return content(i + k); });
            }
            i += n;
        }
    }
    // The painted cells of a rectangle: how many, and their box (empty, min > max,
    // when none is).
    struct Painted {
        int64_t count = 0;
        QMath::IVec2 min{INT_MAX, INT_MAX};
        QMath::IVec2 max{INT_MIN, INT_MIN};
    };
    // The box of the painted cells of columns [x0, x1) and rows [y0, y1) (count left
    // 0): each edge is looked for from its side of the rectangle inward, tile rows and
    // columns that store nothing passed over whole, so a painted grid costs a few
    // rows and columns of cells, not the rectangle.
    Painted paintedBox(int x0, int x1, int y0, int y1) const;
    // Writes the contents of the cells of columns [x0, x1) and rows [y0, y1), laid
    // as a record lays them (kHDataBytes a cell, rows of rowBytes from contents on);
    // the rectangle must lie in the grid. Tile by tile, a piece found blank stores
    // nothing; the others are copied in one pass that finds the painted cells.
    Painted setRect(int x0, int x1, int y0, int y1, const char* contents, size_t rowBytes);
    // Copies the contents of the cells of columns [x0, x1) and rows [y0, y1) into
    // rows of rowBytes from contents on, kHDataBytes a cell, blank content where
    // nothing is stored; the rectangle must lie in the grid. Tile by tile, so that
    // each tile is read once from start to end.
    void getRect(int x0, int x1, int y0, int y1, char* contents, size_t rowBytes) const;
    // Whether the record is one of this grid's stored cells.
    bool holds(const Favel* cell) const;
    // Sets the position fields of every stored cell to its place.
    void renumber();
    // The heap bytes the stored tiles and their table take.
    size_t storedBytes() const;
    // For a look at contents before they are written: how many tiles setRect would
    // store for the cells of columns [x0, x1) in rows bands of one tile row (laid as
    // setRect takes them), in a grid never written whose blank cells are all zero:
    // those with a byte that is not zero.
    static int64_t tilesToStore(int x0, int x1, int rows, const char* contents, size_t rowBytes);
    // The heap bytes a width x height grid with this many stored tiles takes at most,
    // counted as storedBytes counts them, with the allocator's headers.
    static uint64_t bytesForTiles(int width, int height, int64_t tiles);
    // Whether no cell was ever written.
    bool untouched() const { return mTiles.empty(); }

    // The numbers of the tiles written since the last clearTouched(), in the order
    // first written: at(), set(), setRect() and forEachStored() write; storedCell()
    // hands cells to the draw lists, which only read, and renumber() moves no content,
    // so neither marks. The undo history that snapshots the grid clears the list.
    const std::vector<size_t>& touchedTiles() const { return mTouched; }
    // The rows of a tile written since the last clearTouched(), bit r for its row r,
    // so that a stroke's snapshot and comparison read the rows it wrote, not its tiles.
    uint16_t touchedRows(size_t number) const { return mTouchedRows.empty() ? 0 : mTouchedRows[number]; }
    void clearTouched();
    // Columns [x0, x1) and rows [y0, y1) of a tile, clipped to the grid, as (x0, y0, x1, y1).
    QMath::IVec4 tileRect(size_t number) const;
    // Copies the rows other wrote since its last clearTouched() from other, a grid of
    // the same size, storing the tiles this grid lacks; a tile other does not store is
    // copied as blank cells.
    void copyTouched(const FavelGrid& other);
    // A number no other grid of this run carries: a copy gets its own, a move takes it
    // along, so that a grid replaced in its cel is told from the one it replaced.
    uint64_t serial() const { return mSerial; }

    // Calls visit(cell) for every stored cell, tile by tile, to change it in place.
    template <typename Visit> void forEachStored(Visit visit)
    {
        for (size_t number = 0; number < mTiles.size(); ++number) {
            if (Tile* tile = mTiles[number]) {
                touch(number, kAllRows);
                for (Favel& cell : tile->cells)
                    visit(cell);
            }
        }
    }
    // Calls visit(x, y, cell) for the cells of columns [x0, x1) and rows [y0, y1)
    // that lie in the grid, row by row; unwritten cells are their blank cells.
    template <typename Visit> void forEach(int x0, int x1, int y0, int y1, Visit visit) const;
    // The same column by column, rows inside.
    template <typename Visit> void forEachByColumn(int x0, int x1, int y0, int y1, Visit visit) const;
    // The same for the cells with alpha only, visit(x, y, cell, stored): tiles never
    // written are passed over unless their blank cell has alpha (a filled grid).
    template <typename Visit> void forEachVisible(int x0, int x1, int y0, int y1, Visit visit) const;

private:
    struct Tile {
        Favel cells[kTileSide * kTileSide];
    };

    // The most tiles one look of setRect stores in one block: 80 KiB, below the
    // allocator's threshold for mapping a block its own pages (128 KiB), so that
    // the memory of a grid that went is taken again instead of being returned to
    // the system and faulted in anew.
    static constexpr int kTilesPerRun = 16;

    static constexpr uint16_t kAllRows = 0xFFFF;

    // Places lie in the grid, so their tile maths is unsigned: a shift and a mask, not
    // a signed division's corrections.
    int64_t tileNumber(int x, int y) const
    {
        return int64_t(unsigned(x) / kTileSide) + int64_t(unsigned(y) / kTileSide) * mTileColumns;
    }
    // The column and row of a flat index, found by one division, of 32 bits where the
    // index fits them (a grid's always do).
    void placeOf(int64_t index, int& x, int& y) const
    {
        const int64_t row = uint64_t(index) <= uint64_t(INT32_MAX) ? int32_t(index) / mWidth : index / mWidth;
        x = int(index - row * mWidth);
        y = int(row);
    }
    static uint16_t rowBit(int y) { return uint16_t(1u << (unsigned(y) % kTileSide)); }
    static int offsetInTile(int x, int y) { return int(unsigned(x) % kTileSide + (unsigned(y) % kTileSide) * kTileSide); }
    const Tile* storedTile(int x, int y) const { return mTiles.empty() ? nullptr : mTiles[size_t(tileNumber(x, y))]; }
    // The stored tile of a place, made (its cells placed, and blank unless the caller
    // writes every cell's content) when it is not; rows are the rows the caller writes.
    Tile& tileAt(int x, int y, uint16_t rows, bool blank = true);
    // Stores the tiles of these numbers, none of them stored yet, in one block; their
    // cells are left unplaced.
    void storeTiles(const size_t* numbers, size_t count);
    Favel blankAt(int x, int y) const;
    bool isBlank(const Favel::HData& content) const { return std::memcmp(&content, &mBlank, sizeof content) == 0; }
    // The cell of a place in its stored tile, the row marked written; null where the
    // tile is not stored. Inline: an undo's writes look one up for each run.
    Favel* storedRow(int x, int y)
    {
        if (mTiles.empty())
            return nullptr;
        const size_t number = size_t(tileNumber(x, y));
        Tile* tile = mTiles[number];
        if (!tile)
            return nullptr;
        touch(number, rowBit(y));
        return &tile->cells[offsetInTile(x, y)];
    }
    // The n contents of a run from (x, y) on in a tile not stored: the tile is stored
    // and the run written only when one of them is not blank.
    template <typename Content> void writeRunToNewTile(int x, int y, size_t n, Content content)
    {
        for (size_t k = 0; k < n; ++k) {
            if (!isBlank(content(k))) {
                Favel* cells = &tileAt(x, y, rowBit(y)).cells[offsetInTile(x, y)];
                for (size_t j = 0; j < n; ++j)
                    cells[j].setHData(content(j));
                return;
            }
        }
    }
    // Calls run(x, end, y, tile) for each stretch [x, end) of a row that lies in one tile,
    // for columns [x0, x1) and rows [y0, y1) within the grid, row by row; tile is the
    // stretch's stored tile, null where none is.
    template <typename Run> void forEachRowRun(int x0, int x1, int y0, int y1, Run run) const;
    bool blankPainted() const { return (mBlank.color[0] | mBlank.color[1] | mBlank.color[2] | mBlank.color[3]) != 0; }
    // Whether a painted cell lies in columns [x0, x1) of row y, or rows [y0, y1) of
    // column x; and whether a tile row or column holds no stored tile in that span.
    bool rowPainted(int y, int x0, int x1) const;
    bool columnPainted(int x, int y0, int y1) const;
    bool tileRowBare(int tileRow, int x0, int x1) const;
    bool tileColumnBare(int tileColumn, int y0, int y1) const;
    void touch(size_t number, uint16_t rows)
    {
        if (!mTouchedRows[number])
            mTouched.push_back(number);
        mTouchedRows[number] |= rows;
    }
    static uint64_t nextSerial();
    // Sets the position fields of a stored tile's cells; with blank, their content too.
    void placeCells(size_t number, bool blank);
    // setRect for the tiles of one band of tile rows from column left on, at most
    // kTilesPerRun of them; gives the column where it stopped.
    int setRun(int left, int x1, int top, int bottom, const char* contents, size_t rowBytes, Painted& painted);

    int mWidth;
    int mHeight;
    int mTileColumns;
    Favel::HData mBlank{};
    // One entry per tile, null where nothing was written; empty until the first write.
    std::vector<Tile*> mTiles;
    // The stored tiles, allocated a block of them at a time (a record read stores a
    // run of tiles at once, so that threads reading records do not queue for memory).
    std::vector<std::unique_ptr<Tile[]>> mBlocks;
    // The written rows of each tile (sized with mTiles) and the list of the tiles with any.
    std::vector<uint16_t> mTouchedRows;
    std::vector<size_t> mTouched;
    uint64_t mSerial;
};

// The grid as Cel::favels() hands it out: indexed like one array of cells in row
// order, where indexing stores the cell (use cell() or forEach() to read); null
// when the cel has no grid.
class FavelCells {
public:
    FavelCells(FavelGrid* grid = nullptr) : mGrid(grid) {}

    explicit operator bool() const { return mGrid != nullptr; }
    FavelGrid* get() const { return mGrid; }
    FavelGrid* operator->() const { return mGrid; }
    FavelGrid& operator*() const { return *mGrid; }
    Favel& operator[](int64_t index) const { return mGrid->at(index); }

    friend bool operator==(FavelCells a, FavelCells b) { return a.mGrid == b.mGrid; }
    friend bool operator!=(FavelCells a, FavelCells b) { return a.mGrid != b.mGrid; }

private:
    FavelGrid* mGrid = nullptr;
};

template <typename Run> void FavelGrid::forEachRowRun(int x0, int x1, int y0, int y1, Run run) const
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, mWidth);
    for (int y = std::max(y0, 0); y < std::min(y1, mHeight); ++y) {
        for (int x = x0; x < x1;) {
            const int tileEnd = std::min(x1, (x / kTileSide + 1) * kTileSide);
            run(x, tileEnd, y, storedTile(x, y));
            x = tileEnd;
        }
    }
}

template <typename Visit> void FavelGrid::forEach(int x0, int x1, int y0, int y1, Visit visit) const
{
    forEachRowRun(x0, x1, y0, y1, [&](int x, int end, int y, const Tile* tile) {
        if (tile) {
            for (const Favel* cell = &tile->cells[offsetInTile(x, y)]; x < end; ++x, ++cell)
                visit(x, y, *cell);
        } else {
            for (Favel blank = blankAt(x, y); x < end; ++x, ++blank.x, ++blank.index)
                visit(x, y, blank);
        }
    });
}

template <typename Visit> void FavelGrid::forEachByColumn(int x0, int x1, int y0, int y1, Visit visit) const
{
    y0 = std::max(y0, 0);
    y1 = std::min(y1, mHeight);
    for (int x = std::max(x0, 0); x < std::min(x1, mWidth); ++x) {
        for (int y = y0; y < y1;) {
            const int tileEnd = std::min(y1, (y / kTileSide + 1) * kTileSide);
            if (const Tile* tile = storedTile(x, y)) {
                for (const Favel* cell = &tile->cells[offsetInTile(x, y)]; y < tileEnd; ++y, cell += kTileSide)
                    visit(x, y, *cell);
            } else {
                for (Favel blank = blankAt(x, y); y < tileEnd; ++y, ++blank.y, blank.index += mWidth)
                    visit(x, y, blank);
            }
        }
    }
}

template <typename Visit> void FavelGrid::forEachVisible(int x0, int x1, int y0, int y1, Visit visit) const
{
    const bool blankVisible = mBlank.color[3] != 0;
    forEachRowRun(x0, x1, y0, y1, [&](int x, int end, int y, const Tile* tile) {
        if (tile) {
            for (const Favel* cell = &tile->cells[offsetInTile(x, y)]; x < end; ++x, ++cell) {
                if (cell->isVisible())
                    visit(x, y, *cell, true);
            }
        } else if (blankVisible) {
            for (Favel blank = blankAt(x, y); x < end; ++x, ++blank.x, ++blank.index)
                visit(x, y, blank, false);
        }
    });
}
