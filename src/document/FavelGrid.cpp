#include "document/FavelGrid.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>

FavelGrid::FavelGrid(int width, int height, bool filled)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0)), mTileColumns((mWidth + kTileSide - 1) / kTileSide),
      mSerial(nextSerial())
{
    std::fill(mBlank.color, mBlank.color + 4, filled ? 255 : 0);
}

FavelGrid::FavelGrid(const FavelGrid& other)
    : mWidth(other.mWidth), mHeight(other.mHeight), mTileColumns(other.mTileColumns), mBlank(other.mBlank),
      mSerial(nextSerial())
{
    std::vector<size_t> stored;
    for (size_t i = 0; i < other.mTiles.size(); ++i) {
        if (other.mTiles[i])
            stored.push_back(i);
    }
    mTiles.resize(other.mTiles.size());
    mTouchedRows.resize(other.mTiles.size());
    storeTiles(stored.data(), stored.size());
    for (size_t i : stored)
        *mTiles[i] = *other.mTiles[i];
}

FavelGrid& FavelGrid::operator=(const FavelGrid& other)
{
    if (this != &other) {
        FavelGrid copy(other);
        std::swap(*this, copy);
    }
    return *this;
}

uint64_t FavelGrid::nextSerial()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void FavelGrid::clearTouched()
{
    for (size_t number : mTouched)
        mTouchedRows[number] = 0;
    mTouched.clear();
}

QMath::IVec4 FavelGrid::tileRect(size_t number) const
{
    const int left = int(number % size_t(mTileColumns)) * kTileSide;
    const int top = int(number / size_t(mTileColumns)) * kTileSide;
    return QMath::IVec4(left, top, std::min(left + kTileSide, mWidth), std::min(top + kTileSide, mHeight));
}

void FavelGrid::copyTouched(const FavelGrid& other)
{
    for (size_t number : other.mTouched) {
        const Tile* from = other.mTiles.empty() ? nullptr : other.mTiles[number];
        Tile* to = mTiles.empty() ? nullptr : mTiles[number];
        if (from && to) {
            // The usual case, a tile both grids store, is taken by its number: no
            // lookup by place. Each run of written rows in one copy, of a length the
            // compiler cannot see: a short fixed copy becomes a string move, slow to start.
            touch(number, kAllRows);
            for (unsigned rows = other.mTouchedRows[number]; rows != 0;) {
                const int first = __builtin_ctz(rows);
                const int count = __builtin_ctz(~(rows >> first));
                std::memcpy(&to->cells[first * kTileSide], &from->cells[first * kTileSide],
                            sizeof(Favel) * kTileSide * size_t(count));
                rows &= ~(((1u << count) - 1) << first);
            }
        } else if (from || to) {
            const QMath::IVec4 r = tileRect(number);
            Tile& made = tileAt(r.x, r.y, kAllRows, !from);
            if (from)
                made = *from;
            else
                placeCells(number, true);
        }
    }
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
    int x, y;
    placeOf(index, x, y);
    const Tile* tile = storedTile(x, y);
    return tile ? tile->cells[offsetInTile(x, y)] : blankAt(x, y);
}

Favel* FavelGrid::storedCell(int64_t index)
{
    int x, y;
    placeOf(index, x, y);
    Tile* tile = mTiles.empty() ? nullptr : mTiles[size_t(tileNumber(x, y))];
    return tile ? &tile->cells[offsetInTile(x, y)] : nullptr;
}

FavelGrid::Tile& FavelGrid::tileAt(int x, int y, uint16_t rows, bool blank)
{
    const size_t number = size_t(tileNumber(x, y));
    if (mTiles.empty() || !mTiles[number]) {
        storeTiles(&number, 1);
        placeCells(number, blank);
    }
    touch(number, rows);
    return *mTiles[number];
}

void FavelGrid::storeTiles(const size_t* numbers, size_t count)
{
    if (count == 0)
        return;
    if (mTiles.empty()) {
        mTiles.resize(size_t(mTileColumns) * size_t((mHeight + kTileSide - 1) / kTileSide));
        mTouchedRows.resize(mTiles.size());
    }
    // Left unfilled: placing writes every position, and the content is blank or the caller's.
    std::unique_ptr<Tile[]> block(new Tile[count]);
    for (size_t i = 0; i < count; ++i)
        mTiles[numbers[i]] = &block[i];
    mBlocks.push_back(std::move(block));
}

Favel& FavelGrid::at(int64_t index)
{
    int x, y;
    placeOf(index, x, y);
    return at(x, y);
}

Favel* FavelGrid::rowRun(int x, int y, int& count)
{
    count = std::min(mWidth, (x / kTileSide + 1) * kTileSide) - x;
    return &tileAt(x, y, rowBit(y)).cells[offsetInTile(x, y)];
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

namespace {

// The colours of count cells side by side merged without a branch a cell: most rows
// looked at are blank. A whole tile row, the usual run, has its count fixed, so that
// its cells are merged without a loop.
uint32_t mergedColors(const Favel* cell, int count)
{
    uint32_t merged = 0;
    if (count == FavelGrid::kTileSide) {
        for (int i = 0; i < FavelGrid::kTileSide; ++i)
            merged |= cell[i].colorBits();
        return merged;
    }
    for (int i = 0; i < count; ++i)
        merged |= cell[i].colorBits();
    return merged;
}

} // namespace

bool FavelGrid::rowPainted(int y, int x0, int x1) const
{
    for (int x = x0; x < x1;) {
        const int tileEnd = std::min(x1, (x / kTileSide + 1) * kTileSide);
        if (const Tile* tile = storedTile(x, y)) {
            if (mergedColors(&tile->cells[offsetInTile(x, y)], tileEnd - x) != 0)
                return true;
        } else if (blankPainted()) {
            return true;
        }
        x = tileEnd;
    }
    return false;
}

bool FavelGrid::columnPainted(int x, int y0, int y1) const
{
    for (int y = y0; y < y1;) {
        const int tileEnd = std::min(y1, (y / kTileSide + 1) * kTileSide);
        if (const Tile* tile = storedTile(x, y)) {
            for (; y < tileEnd; ++y)
                if (tile->cells[offsetInTile(x, y)].isPainted())
                    return true;
        } else if (blankPainted()) {
            return true;
        }
        y = tileEnd;
    }
    return false;
}

bool FavelGrid::tileRowBare(int tileRow, int x0, int x1) const
{
    if (blankPainted())
        return false;
    for (int x = x0; x < x1; x = (x / kTileSide + 1) * kTileSide)
        if (storedTile(x, tileRow * kTileSide))
            return false;
    return true;
}

bool FavelGrid::tileColumnBare(int tileColumn, int y0, int y1) const
{
    if (blankPainted())
        return false;
    for (int y = y0; y < y1; y = (y / kTileSide + 1) * kTileSide)
        if (storedTile(tileColumn * kTileSide, y))
            return false;
    return true;
}

FavelGrid::Painted FavelGrid::paintedBox(int x0, int x1, int y0, int y1) const
{
    Painted box;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, mWidth);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, mHeight);
    if (x0 >= x1 || y0 >= y1 || (mTiles.empty() && !blankPainted()))
        return box;
    // Rows from the top and from the bottom, a bare tile row at a time where it is one;
    // whether a tile row is bare is asked once, as the search enters it.
    int top = y0;
    while (top < y1) {
        if ((top == y0 || top % kTileSide == 0) && tileRowBare(top / kTileSide, x0, x1))
            top = std::min(y1, (top / kTileSide + 1) * kTileSide);
        else if (rowPainted(top, x0, x1))
            break;
        else
            ++top;
    }
    if (top == y1)
        return box;
    int bottom = y1 - 1;
    while (true) {
        if ((bottom == y1 - 1 || bottom % kTileSide == kTileSide - 1) && tileRowBare(bottom / kTileSide, x0, x1))
            bottom = std::max(top, (bottom / kTileSide) * kTileSide - 1);
        else if (rowPainted(bottom, x0, x1))
            break;
        else
            --bottom;
    }
    int left = x0;
    while (!columnPainted(left, top, bottom + 1))
        left = tileColumnBare(left / kTileSide, top, bottom + 1) ? (left / kTileSide + 1) * kTileSide : left + 1;
    int right = x1 - 1;
    while (!columnPainted(right, top, bottom + 1))
        right = tileColumnBare(right / kTileSide, top, bottom + 1) ? std::max(left, (right / kTileSide) * kTileSide - 1)
                                                                  : right - 1;
    box.min = QMath::IVec2(left, top);
    box.max = QMath::IVec2(right, bottom);
    return box;
}

// As setRect writes a one-cell rectangle, without its run planning: a blank cell of a
// tile that is not stored stores nothing; otherwise the tile is stored and touched.
void FavelGrid::set(int64_t index, const Favel::HData& content)
{
    setEach(
        1, [index](size_t) { return index; }, [&content](size_t) -> const Favel::HData& { return content; });
}

namespace {

// A row of kTileSide blank contents, and whether record bytes repeat it.
class BlankRow {
public:
    explicit BlankRow(const Favel::HData& blank)
    {
        for (size_t at = 0; at < mRow.size(); at += Favel::kHDataBytes)
            std::memcpy(&mRow[at], &blank, Favel::kHDataBytes);
        mZero = std::all_of(mRow.begin(), mRow.end(), [](char c) { return c == 0; });
    }
    const char* data() const { return mRow.data(); }
    // Whether the first bytes (a whole number of contents, at most a row) are blank.
    bool matches(const char* bytes, size_t count) const
    {
        if (!mZero)
            return std::memcmp(bytes, mRow.data(), count) == 0;
        // Most of a sparse record is zero: its words are merged, not compared. A
        // whole row is merged with its length known, so the loop unrolls.
        return (count == mRow.size() ? merged(bytes, mRow.size()) : merged(bytes, count)) == 0;
    }

private:
    static uint64_t merged(const char* bytes, size_t count)
    {
        uint64_t merged = 0;
        size_t at = 0;
        for (; at + sizeof(uint64_t) <= count; at += sizeof(uint64_t)) {
            uint64_t word;
            std::memcpy(&word, bytes + at, sizeof word);
            merged |= word;
        }
        for (; at < count; ++at)
            merged |= uint8_t(bytes[at]);
        return merged;
    }

    std::array<char, FavelGrid::kTileSide * Favel::kHDataBytes> mRow;
    bool mZero;
};

// x, y and the flat index of a cell as they lie in it (little-endian), and the step
// to the next cell of its row: x and the index step by one.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a cell's position is stored as it lies in memory");
static_assert(offsetof(Favel, y) == offsetof(Favel, x) + 2 && offsetof(Favel, index) == offsetof(Favel, x) + 4,
              "a cell's position is one 8-byte word");
uint64_t positionWord(int x, int y, int32_t index)
{
    return uint64_t(uint16_t(x)) | (uint64_t(uint16_t(y)) << 16) | (uint64_t(uint32_t(index)) << 32);
}
constexpr uint64_t kNextCell = 1 + (uint64_t(1) << 32);

// Whether the i-th of the contents from contents on has a colour.
bool paintedAt(const char* contents, int i)
{
    uint32_t color;
    std::memcpy(&color, contents + size_t(i) * Favel::kHDataBytes, sizeof color);
    return color != 0;
}

// Copies count contents into cells and gives how many have a colour. With Place the
// cells are fresh and get the positions from position on; their contents but the
// last are moved 16 bytes at a time, the position written next overwriting the 4
// bytes too many. Without it the cells keep their positions.
template <bool Place> int copyRow(const char* contents, int count, Favel* cells, uint64_t position)
{
    int painted = 0;
    char* cell = reinterpret_cast<char*>(cells);
    for (int i = 0; i < count; ++i, contents += Favel::kHDataBytes, cell += sizeof(Favel)) {
        painted += paintedAt(contents, 0);
        if (Place && i + 1 < count) {
            std::memcpy(cell, contents, 16);
        } else {
            std::memcpy(cell, contents, Favel::kHDataBytes);
        }
        if (Place) {
            std::memcpy(cell + offsetof(Favel, x), &position, sizeof position);
            position += kNextCell;
        }
    }
    return painted;
}

} // namespace

FavelGrid::Painted FavelGrid::setRect(int x0, int x1, int y0, int y1, const char* contents, size_t rowBytes)
{
    Painted painted;
    for (int top = y0; top < y1;) {
        const int bottom = std::min(y1, (top / kTileSide + 1) * kTileSide);
        for (int left = x0; left < x1;) {
            const char* at = contents + size_t(top - y0) * rowBytes + size_t(left - x0) * Favel::kHDataBytes;
            left = setRun(left, x1, top, bottom, at, rowBytes, painted);
        }
        top = bottom;
    }
    return painted;
}

int FavelGrid::setRun(int left, int x1, int top, int bottom, const char* contents, size_t rowBytes, Painted& painted)
{
    struct Piece {
        int left, right;
        bool write, fresh;
    };
    std::array<Piece, kTilesPerRun> pieces;
    std::array<size_t, kTilesPerRun> missing{};
    int count = 0, missingCount = 0;
    const auto rowAt = [&](int x, int y) {
        return contents + size_t(y - top) * rowBytes + size_t(x - left) * Favel::kHDataBytes;
    };
    // First look: the tiles to write (those stored, and those with a cell that is not
    // blank), which are stored at once. A piece is left at its first cell that is not
    // blank, so that a painted tile is read once.
    const BlankRow blankRow(mBlank);
    int x = left;
    for (; x < x1 && count < kTilesPerRun; ++count) {
        const int right = std::min(x1, (x / kTileSide + 1) * kTileSide);
        const size_t bytes = size_t(right - x) * Favel::kHDataBytes;
        bool blank = true;
        for (int y = top; y < bottom && blank; ++y)
            blank = blankRow.matches(rowAt(x, y), bytes);
        const bool stored = storedTile(x, top) != nullptr;
        pieces[size_t(count)] = Piece{x, right, !blank || stored, !blank && !stored};
        if (!blank && !stored)
            missing[size_t(missingCount++)] = size_t(tileNumber(x, top));
        x = right;
    }
    storeTiles(missing.data(), size_t(missingCount));
    // Second look: the contents copied and the painted cells counted and boxed, a row
    // of a piece as a mask of its painted cells. A fresh tile the run covers whole gets
    // its positions in the same pass; one it covers in part is placed blank first.
    // Kept in locals: stores through the cells could alias a field of the result.
    int64_t paintedCount = 0;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    const auto widen = [&](int firstX, int lastX, int firstY, int lastY) {
        minX = std::min(minX, firstX);
        maxX = std::max(maxX, lastX);
        minY = std::min(minY, firstY);
        maxY = std::max(maxY, lastY);
    };
    // A piece left unwritten is all blank cells, painted in a filled grid.
    const bool blankPainted = (mBlank.color[0] | mBlank.color[1] | mBlank.color[2] | mBlank.color[3]) != 0;
    for (int i = 0; i < count; ++i) {
        const Piece& piece = pieces[size_t(i)];
        if (!piece.write) {
            if (blankPainted) {
                paintedCount += int64_t(piece.right - piece.left) * (bottom - top);
                widen(piece.left, piece.right - 1, top, bottom - 1);
            }
            continue;
        }
        const size_t number = size_t(tileNumber(piece.left, top));
        touch(number, uint16_t(((1u << (bottom - top)) - 1) << (top % kTileSide)));
        const int width = piece.right - piece.left;
        const bool place = piece.fresh && width == kTileSide && bottom - top == kTileSide;
        if (piece.fresh && !place)
            placeCells(number, true);
        Tile& tile = *mTiles[number];
        // The piece's box of painted cells: a row with any widens it by its first and
        // last painted cells, looked for only outside the box, so that a row painted
        // to its ends costs two looks.
        int firstColumn = width, lastColumn = -1, firstRow = -1, lastRow = -1;
        for (int y = top; y < bottom; ++y) {
            const char* content = rowAt(piece.left, y);
            Favel* cell = &tile.cells[offsetInTile(piece.left, y)];
            // A whole tile row is copied with its length known, so the loop unrolls.
            const int row =
                place ? copyRow<true>(content, kTileSide, cell,
                                      positionWord(piece.left, y, int32_t(piece.left + int64_t(y) * mWidth)))
                : width == kTileSide ? copyRow<false>(content, kTileSide, cell, 0)
                                     : copyRow<false>(content, width, cell, 0);
            if (row == 0)
                continue;
            paintedCount += row;
            firstRow = firstRow < 0 ? y : firstRow;
            lastRow = y;
            int first = 0, last = width - 1;
            while (first < firstColumn && !paintedAt(content, first))
                ++first;
            while (last > lastColumn && !paintedAt(content, last))
                --last;
            firstColumn = std::min(firstColumn, first);
            lastColumn = std::max(lastColumn, last);
        }
        if (firstRow >= 0)
            widen(piece.left + firstColumn, piece.left + lastColumn, firstRow, lastRow);
    }
    painted.count += paintedCount;
    painted.min = QMath::IVec2(std::min(painted.min.x, minX), std::min(painted.min.y, minY));
    painted.max = QMath::IVec2(std::max(painted.max.x, maxX), std::max(painted.max.y, maxY));
    return x;
}

namespace {

static_assert(Favel::kHDataBytes == 12, "two contents are three words");

uint64_t loadWord(const void* at)
{
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}
uint32_t loadHalf(const void* at)
{
    uint32_t half;
    std::memcpy(&half, at, sizeof half);
    return half;
}
void storeWord(uint64_t word, char* at) { std::memcpy(at, &word, sizeof word); }

// Copies the contents of count cells, from cells on, to out. Two contents are 24
// bytes, three whole words: the middle one joins the tail of the first to the head
// of the second, so that no store overlaps another or carries a position.
void copyContents(const Favel* cells, int count, char* out)
{
    const char* in = reinterpret_cast<const char*>(cells);
    int i = 0;
    for (; i + 2 <= count; i += 2, in += 2 * sizeof(Favel), out += 2 * Favel::kHDataBytes) {
        storeWord(loadWord(in), out);
        storeWord(uint64_t(loadHalf(in + 8)) | (uint64_t(loadHalf(in + sizeof(Favel))) << 32), out + 8);
        storeWord(loadWord(in + sizeof(Favel) + 4), out + 16);
    }
    if (i < count)
        std::memcpy(out, in, Favel::kHDataBytes);
}

} // namespace

void FavelGrid::getRect(int x0, int x1, int y0, int y1, char* contents, size_t rowBytes) const
{
    // A row of a tile never written is a piece of one blank row.
    const BlankRow blankRow(mBlank);
    for (int top = y0; top < y1;) {
        const int bottom = std::min(y1, (top / kTileSide + 1) * kTileSide);
        for (int left = x0; left < x1;) {
            const int right = std::min(x1, (left / kTileSide + 1) * kTileSide);
            const Tile* tile = storedTile(left, top);
            for (int y = top; y < bottom; ++y) {
                char* out = contents + size_t(y - y0) * rowBytes + size_t(left - x0) * Favel::kHDataBytes;
                if (tile)
                    copyContents(&tile->cells[offsetInTile(left, y)], right - left, out);
                else
                    std::memcpy(out, blankRow.data(), size_t(right - left) * Favel::kHDataBytes);
            }
            left = right;
        }
        top = bottom;
    }
}

int64_t FavelGrid::tilesToStore(int x0, int x1, int rows, const char* contents, size_t rowBytes)
{
    const BlankRow zero(Favel::HData{});
    int64_t tiles = 0;
    for (int left = x0; left < x1;) {
        const int right = std::min(x1, (left / kTileSide + 1) * kTileSide);
        const char* at = contents + size_t(left - x0) * Favel::kHDataBytes;
        bool blank = true;
        for (int y = 0; y < rows && blank; ++y)
            blank = zero.matches(at + size_t(y) * rowBytes, size_t(right - left) * Favel::kHDataBytes);
        tiles += blank ? 0 : 1;
        left = right;
    }
    return tiles;
}

uint64_t FavelGrid::bytesForTiles(int width, int height, int64_t tiles)
{
    if (tiles <= 0)
        return 0;
    // A block of tiles per run at worst, each with the allocator's header.
    constexpr uint64_t kBlockHeader = 16;
    const uint64_t columns = uint64_t((width + kTileSide - 1) / kTileSide);
    const uint64_t table = columns * uint64_t((height + kTileSide - 1) / kTileSide);
    return uint64_t(tiles) * (sizeof(Tile) + sizeof(std::unique_ptr<Tile[]>) + kBlockHeader) + table * sizeof(Tile*);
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
    return tiles * sizeof(Tile) + mTiles.capacity() * sizeof(mTiles[0]) + mBlocks.capacity() * sizeof(mBlocks[0]);
}
