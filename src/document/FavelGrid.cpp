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

Favel* FavelGrid::storedCell(int64_t index)
{
    const int x = int(index % mWidth), y = int(index / mWidth);
    Tile* tile = mTiles.empty() ? nullptr : mTiles[size_t(tileNumber(x, y))].get();
    return tile ? &tile->cells[offsetInTile(x, y)] : nullptr;
}

FavelGrid::Tile& FavelGrid::tileAt(int x, int y, bool blank)
{
    if (mTiles.empty())
        mTiles.resize(size_t(mTileColumns) * size_t((mHeight + kTileSide - 1) / kTileSide));
    const size_t number = size_t(tileNumber(x, y));
    if (!mTiles[number]) {
        // Left unfilled: placing writes every position, and the content is blank or the caller's.
        mTiles[number].reset(new Tile);
        placeCells(number, blank);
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
    Favel* cell = mTiles[number]->cells;
    for (int y = top; y < top + kTileSide; ++y) {
        int32_t index = int32_t(left + int64_t(y) * mWidth);
        for (int x = left; x < left + kTileSide; ++x, ++cell, ++index) {
            if (blank)
                cell->setHData(mBlank);
            cell->x = int16_t(x);
            cell->y = int16_t(y);
            cell->index = index;
        }
    }
}

void FavelGrid::set(int64_t index, const Favel::HData& content)
{
    const int x = int(index % mWidth), y = int(index / mWidth);
    setRect(x, x + 1, y, y + 1, reinterpret_cast<const char*>(&content), sizeof content);
}

FavelGrid::Painted FavelGrid::setRect(int x0, int x1, int y0, int y1, const char* contents, size_t rowBytes)
{
    // Kept in locals: stores through the contents' bytes could alias a field of the result.
    int64_t count = 0;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int top = y0; top < y1;) {
        const int bottom = std::min(y1, (top / kTileSide + 1) * kTileSide);
        for (int left = x0; left < x1;) {
            const int right = std::min(x1, (left / kTileSide + 1) * kTileSide);
            const auto rowAt = [&](int y) { return contents + size_t(y - y0) * rowBytes + size_t(left - x0) * Favel::kHDataBytes; };
            bool blank = true;
            for (int y = top; y < bottom; ++y) {
                const char* content = rowAt(y);
                int first = INT_MAX, last = INT_MIN;
                for (int x = left; x < right; ++x, content += Favel::kHDataBytes) {
                    uint32_t color;
                    std::memcpy(&color, content, sizeof color);
                    if (color != 0) {
                        ++count;
                        first = std::min(first, x);
                        last = x;
                    }
                    blank = blank && std::memcmp(content, &mBlank, sizeof mBlank) == 0;
                }
                if (first <= last) {
                    minX = std::min(minX, first);
                    maxX = std::max(maxX, last);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
            if (!blank || storedTile(left, top)) {
                const bool whole = right - left == kTileSide && bottom - top == kTileSide;
                Tile& tile = tileAt(left, top, !whole);
                for (int y = top; y < bottom; ++y) {
                    const char* content = rowAt(y);
                    Favel* cell = &tile.cells[offsetInTile(left, y)];
                    for (int x = left; x < right; ++x, content += Favel::kHDataBytes, ++cell)
                        std::memcpy(cell, content, Favel::kHDataBytes);
                }
            }
            left = right;
        }
        top = bottom;
    }
    return Painted{count, QMath::IVec2(minX, minY), QMath::IVec2(maxX, maxY)};
}

void FavelGrid::getRect(int x0, int x1, int y0, int y1, char* contents, size_t rowBytes) const
{
    for (int top = y0; top < y1;) {
        const int bottom = std::min(y1, (top / kTileSide + 1) * kTileSide);
        for (int left = x0; left < x1;) {
            const int right = std::min(x1, (left / kTileSide + 1) * kTileSide);
            const Tile* tile = storedTile(left, top);
            for (int y = top; y < bottom; ++y) {
                char* out = contents + size_t(y - y0) * rowBytes + size_t(left - x0) * Favel::kHDataBytes;
                const Favel* cell = tile ? &tile->cells[offsetInTile(left, y)] : nullptr;
                for (int x = left; x < right; ++x, out += Favel::kHDataBytes)
                    std::memcpy(out, cell ? static_cast<const void*>(cell++) : &mBlank, Favel::kHDataBytes);
            }
            left = right;
        }
        top = bottom;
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
