#pragma once
// Cells of a grid to write, looked up a tile's row at a time: the first cell met in a
// row of a tile stores the tile and marks the row written, as FavelGrid::at does, and
// the row's other cells cost an offset from it. For a pass over a footprint or a
// drag's cells, which fall in a few rows of a few tiles, in no row order.
#include "document/FavelGrid.h"

#include <algorithm>
#include <cstdint>

class GridRows {
public:
    explicit GridRows(FavelGrid& grid) : mGrid(grid), mTileColumns((uint32_t(grid.width()) + kSide - 1) / kSide)
    {
        std::fill(mKeys, mKeys + kSlots, kNoKey);
    }
    GridRows(const GridRows&) = delete;
    GridRows& operator=(const GridRows&) = delete;

    // The cell at column x and row y, which must lie in the grid.
    Favel& at(int x, int y)
    {
        const uint32_t column = uint32_t(x) / kSide;
        // One number for each row of each tile, which fits 32 bits as a flat index does.
        const uint32_t key = uint32_t(y) * mTileColumns + column;
        const uint32_t slot = (uint32_t(y) * 3u + column) % kSlots;
        if (mKeys[slot] != key) {
            mRows[slot] = &mGrid.at(x, y) - uint32_t(x) % kSide;
            mKeys[slot] = key;
        }
        return mRows[slot][uint32_t(x) % kSide];
    }

private:
    static constexpr uint32_t kSide = FavelGrid::kTileSide;
    // Rows of three tiles over twenty rows, a large footprint's, take a slot each.
    static constexpr uint32_t kSlots = 64;
    static constexpr uint32_t kNoKey = ~0u;
    FavelGrid& mGrid;
    const uint32_t mTileColumns;
    // The tile row each slot holds, and where that row's cells start.
    uint32_t mKeys[kSlots];
    Favel* mRows[kSlots];
};
