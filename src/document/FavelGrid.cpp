#include "document/FavelGrid.h"

#include <cstring>

FavelGrid::FavelGrid(int width, int height, bool filled)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0)), mTileColumns((mWidth + kTileSide - 1) / kTileSide)
{
    std::fill(mBlank.color, mBlank.color + 4, filled ? 255 : 0);
}

FavelGrid::FavelGrid(const FavelGrid& other)
    : mWidth(other.mWidth), mHeight(other.mHeight), mTileColumns(other.mTileColumns), mBlank(other.mBlank)
{
    mTiles.resize(other.mTiles.size());
    for (size_t i = 0; i < mTiles.size(); ++i) {
        if (other.mTiles[i])
            mTiles[i] = std::make_unique<Tile>(*other.mTiles[i]);
    }
}

FavelGrid& FavelGrid::operator=(const FavelGrid& other)
{
    if (this != &other) {
        FavelGrid copy(other);
        std::swap(*this, copy);
    }
    return *this;
}

const FavelGrid::Tile* FavelGrid::storedTile(int x, int y) const
{
    return mTiles.empty() ? nullptr : mTiles[size_t(tileNumber(x, y))].get();
}

Favel FavelGrid::blankAt(int x, int y) const
{
    Favel blank{};
    blank.setHData(mBlank);
    blank.x = int16_t(x);
    blank.y = int16_t(y);
    blank.index = int32_t(x + int64_t(y) * mWidth);
    return blank;
}

Favel FavelGrid::cell(int64_t index) const
{
    const int x = int(index % mWidth), y = int(index / mWidth);
    const Tile* tile = storedTile(x, y);
    return tile ? tile->cells[offsetInTile(x, y)] : blankAt(x, y);
}

FavelGrid::Tile& FavelGrid::tileAt(int x, int y)
{
    if (mTiles.empty())
        mTiles.resize(size_t(mTileColumns) * size_t((mHeight + kTileSide - 1) / kTileSide));
    const size_t number = size_t(tileNumber(x, y));
    if (!mTiles[number]) {
        // Left unfilled: placing the cells writes every byte of the tile.
        mTiles[number].reset(new Tile);
        placeCells(number, true);
    }
    return *mTiles[number];
}

Favel& FavelGrid::at(int64_t index)
{
    const int x = int(index % mWidth), y = int(index / mWidth);
    return tileAt(x, y).cells[offsetInTile(x, y)];
}

void FavelGrid::placeCells(size_t number, bool blank)
{
    const int left = int(number % size_t(mTileColumns)) * kTileSide;
    const int top = int(number / size_t(mTileColumns)) * kTileSide;
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) {
            Favel& cell = mTiles[number]->cells[offsetInTile(column, row)];
            const Favel::HData content = blank ? mBlank : cell.hdata();
            cell = blankAt(left + column, top + row);
            cell.setHData(content);
        }
    }
}

void FavelGrid::set(int64_t index, const Favel::HData& content)
{
    setRow(int(index % mWidth), int(index / mWidth), 1, reinterpret_cast<const char*>(&content));
}

FavelGrid::Painted FavelGrid::setRow(int x, int y, int count, const char* contents)
{
    Painted painted;
    for (const int end = x + count; x < end;) {
        const int tileEnd = std::min(end, (x / kTileSide + 1) * kTileSide);
        // One look at each cell finds the painted ones and whether the piece is all blank.
        bool blank = true;
        const char* content = contents;
        for (int column = x; column < tileEnd; ++column, content += Favel::kHDataBytes) {
            uint32_t color;
            std::memcpy(&color, content, sizeof color);
            if (color != 0) {
                ++painted.count;
                painted.first = std::min(painted.first, column);
                painted.last = column;
            }
            blank = blank && std::memcmp(content, &mBlank, sizeof mBlank) == 0;
        }
        if (!blank || storedTile(x, y)) {
            Favel* cell = &tileAt(x, y).cells[offsetInTile(x, y)];
            for (content = contents; x < tileEnd; ++x, content += Favel::kHDataBytes, ++cell)
                std::memcpy(cell, content, Favel::kHDataBytes);
        }
        contents = content;
        x = tileEnd;
    }
    return painted;
}

void FavelGrid::getRow(int x, int y, int count, char* contents) const
{
    for (const int end = x + count; x < end;) {
        const int tileEnd = std::min(end, (x / kTileSide + 1) * kTileSide);
        const Tile* tile = storedTile(x, y);
        const Favel* cell = tile ? &tile->cells[offsetInTile(x, y)] : nullptr;
        for (; x < tileEnd; ++x, contents += Favel::kHDataBytes)
            std::memcpy(contents, cell ? static_cast<const void*>(cell++) : &mBlank, Favel::kHDataBytes);
    }
}

bool FavelGrid::holds(const Favel* cell) const
{
    if (!cell || cell->index < 0 || cell->index >= cellCount())
        return false;
    const int x = int(cell->index % mWidth), y = int(cell->index / mWidth);
    const Tile* tile = storedTile(x, y);
    return tile && &tile->cells[offsetInTile(x, y)] == cell;
}

void FavelGrid::renumber()
{
    for (size_t number = 0; number < mTiles.size(); ++number) {
        if (mTiles[number])
            placeCells(number, false);
    }
}

size_t FavelGrid::storedBytes() const
{
    const size_t tiles = size_t(std::count_if(mTiles.begin(), mTiles.end(), [](const auto& tile) { return bool(tile); }));
    return tiles * sizeof(Tile) + mTiles.capacity() * sizeof(mTiles[0]);
}
