#pragma once
// Cells of a grid to write, looked up a tile's row at a time: the first cell met in a
// row of a tile stores the tile and marks the row written, as FavelGrid::at does, and
// the row's other cells cost an offset from it. For a pass over a footprint or a
// drag's cells, which fall in a few rows of a few tiles, in no row order.
#include "document/FavelGrid.h"

#include <cstdint>

class GridRows {
public:
    explicit GridRows(FavelGrid& grid) : mGrid(grid)
    {
        for (Slot& slot : mSlots)
            slot.key = kNoKey;
    }
    GridRows(const GridRows&) = delete;
    GridRows& operator=(const GridRows&) = delete;

    // The cell at column x and row y, which must lie in the grid.
    Favel& at(int x, int y)
    {
        const uint32_t column = uint32_t(x) / kSide;
        const uint64_t key = uint64_t(uint32_t(y)) << 32 | column;
        Slot& slot = mSlots[(uint32_t(y) * 3u + column) % kSlots];
        if (slot.key != key) {
            int count = 0;
            slot.row = mGrid.rowRun(x, y, count) - uint32_t(x) % kSide;
            slot.key = key;
        }
        return slot.row[uint32_t(x) % kSide];
    }

private:
    static constexpr uint32_t kSide = FavelGrid::kTileSide;
    // Rows of three tiles over twenty rows, a large footprint's, take a slot each.
    static constexpr uint32_t kSlots = 64;
    static constexpr uint64_t kNoKey = ~uint64_t(0);
    struct Slot {
        uint64_t key;
        Favel* row;
    };
    FavelGrid& mGrid;
    Slot mSlots[kSlots];
};
