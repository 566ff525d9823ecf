// The palette model: its swatch grid, gradients, the Game of Life step, the recent
// colours and the save data.
#include "color/Palette.h"

#include "color/PaletteSaveData.h"
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The float nearest to 1/255 lies slightly above it, so a byte level unpacked with it and packed
// again survives the truncation: 77 comes back as 77, not 76. Quantising a quantised colour
// therefore changes nothing.
constexpr float kInv255 = 1.0f / 255.0f;

uint32_t packChannel(float v)
{
    if (!(v > 0.0f))
        return 0; // also NaN
    if (v >= 1.0f)
        return 255;
    // Only values between 0 and 1 get here, so the cast is always defined. 0.5 gives 127, and 255
    // is reached only through the test above.
    return uint32_t(v * 255.0f);
}

Util::Result refuse(const std::string& why)
{
    return Util::Refusal{why};
}

} // namespace

uint32_t packRGBA8(const QMath::Vec4& color)
{
    // Opaque red, (1, 0, 0, 1), packs to 0xFF0000FF.
    return packChannel(color.x) | packChannel(color.y) << 8 | packChannel(color.z) << 16 | packChannel(color.w) << 24;
}

QMath::Vec4 unpackRGBA8(uint32_t word)
{
    return QMath::Vec4(float(word & 0xFF) * kInv255, float(word >> 8 & 0xFF) * kInv255,
                       float(word >> 16 & 0xFF) * kInv255, float(word >> 24) * kInv255);
}

QMath::Vec4 quantizeColor(const QMath::Vec4& color)
{
    return unpackRGBA8(packRGBA8(color));
}

PaletteCells::PaletteCells() : mTaken(size_t(PaletteLimits::kMaxColors), false) {}

// Positions outside the ten columns are ignored: a loaded swatch may stand in columns 10 to 15,
// and it takes no cell from the search. Column 3 of row 2 is index 23.
void PaletteCells::mark(int x, int y)
{
    if (x >= 0 && x < PaletteLimits::kColumns && y >= 0 && y < PaletteLimits::kRows)
        mTaken[size_t(y * PaletteLimits::kColumns + x)] = true;
}

QMath::IVec2 PaletteCells::takeFirstFree()
{
    // Taken cells are never freed, so everything before mFirstFree is taken and the search goes on
    // from where it last stopped.
    while (mFirstFree < PaletteLimits::kMaxColors && mTaken[size_t(mFirstFree)])
        ++mFirstFree;
    if (mFirstFree == PaletteLimits::kMaxColors) {
        Loggin::instance()(LOG_WARN, "Couldn't find an empty grid space in the palette for a new color!\n");
        // Callers get no sign of failure and place the swatch here all the same, so two entries
        // can share a cell.
        return QMath::IVec2(0, 0);
    }
    mTaken[size_t(mFirstFree)] = true;
    return QMath::IVec2(mFirstFree % PaletteLimits::kColumns, mFirstFree / PaletteLimits::kColumns);
}

// Taking the cell also marks it, so repeated calls with the same PaletteCells fill successive free
// cells.
PaletteEntry makeSwatch(const QMath::Vec4& color, PaletteCells& cells)
{
    PaletteEntry entry;
    entry.color = quantizeColor(color);
    entry.color.w = 1.0f;
    const QMath::IVec2 cell = cells.takeFirstFree();
    entry.gridX = cell.x;
    entry.gridY = cell.y;
    return entry;
}

// The record is a version byte, the auto-fill byte, the background byte from version 2, the HSV
// byte from version 3, a count with 16 bytes per entry and, from version 4, the recent colours.
// Everything is read into a local and moved to out at the end, so a refusal leaves out untouched.
Util::Result readPaletteSaveData(const unsigned char* bytes, uint64_t length, PaletteSaveData& out)
{
    if (!bytes || length < 8)
        return refuse("The palette data is too short.");
    Util::ByteReader in(bytes, length);
    PaletteSaveData data;
    data.version = Util::readByte(in);
    if (data.version < 1 || data.version > PaletteSaveData::kVersion)
        return refuse("The palette data has version " + std::to_string(data.version) +
                      ", which this program does not read.");
    data.autoFill = Util::readByte(in) != 0;
    data.hasShowBackground = data.version >= 2;
    if (data.hasShowBackground)
        data.showBackground = Util::readByte(in) != 0;
    data.hasHSVGradients = data.version >= 3;
    if (data.hasHSVGradients)
        data.useHSVGradients = Util::readByte(in) != 0;
    const uint32_t count = Util::readUInt32(in);
    if (count > uint32_t(PaletteLimits::kMaxColors))
        return refuse("The palette claims " + std::to_string(count) + " colors; at most " +
                      std::to_string(PaletteLimits::kMaxColors) + " are read.");
    // An entry is four fields of 4 bytes. Both checks on the count stand before the resize, so a
    // damaged count neither allocates a huge list nor reads past the end.
    if (!in.canReadItems(count, 16))
        return refuse("The palette claims " + std::to_string(count) + " colors, but its data ends before them.");
    data.entries.resize(count);
    for (PaletteEntry& entry : data.entries) {
        entry.color = unpackRGBA8(Util::readUInt32(in));
        entry.gridX = int32_t(Util::readUInt32(in));
        entry.gridY = int32_t(Util::readUInt32(in));
        entry.value = Util::readFloat32(in);
        // The cast above turns a stored 0xFFFFFFFF into -1, which is why the lower bounds are
        // tested too.
        if (entry.gridX < 0 || entry.gridX >= PaletteLimits::kStoredColumns || entry.gridY < 0 ||
            entry.gridY >= PaletteLimits::kRows)
            return refuse("A color of the palette lies outside its grid (column " + std::to_string(entry.gridX) +
                          ", row " + std::to_string(entry.gridY) + ").");
    }
    // A version-4 record may also end right after its entries; the recent colours are then empty.
    // Up to 10240 are accepted here, and addRecentColor cuts the list to 16 when it next runs.
    if (data.version >= 4 && in.remaining() >= 4) {
        const uint32_t recent = Util::readUInt32(in);
        if (recent > uint32_t(PaletteLimits::kMaxColors) || !in.canReadItems(recent, 4))
            return refuse("The palette claims " + std::to_string(recent) +
                          " recent colors, but its data ends before them.");
        data.recentColors.resize(recent);
        for (uint32_t& word : data.recentColors)
            word = Util::readUInt32(in);
    }
    // The bytes used, not the bytes given: readOwnFile compares this with the file size to find
    // trailing data.
    data.length = length - in.remaining();
    out = std::move(data);
    return {};
}

void Palette::clear()
{
    mEntries.clear();
}

BinaryData Palette::createSaveData() const
{
    // 12 is the four leading bytes plus two counts of 4 bytes; two entries and three recent
    // colours make 56 bytes. The order of the writes must match readPaletteSaveData, and a changed
    // layout needs a new version there.
    Util::ByteWriter out(12 + 16 * mEntries.size() + 4 * mRecentColors.size());
    Util::writeByte(char(PaletteSaveData::kVersion), out);
    Util::writeByte(mAutoFill ? 1 : 0, out);
    Util::writeByte(mShowBackgroundColor ? 1 : 0, out);
    Util::writeByte(mUseHSVGradients ? 1 : 0, out);
    Util::writeUInt32(unsigned(mEntries.size()), out);
    for (const auto& entry : mEntries) {
        Util::writeUInt32(packRGBA8(entry->color), out);
        Util::writeUInt32(uint32_t(entry->gridX), out);
        Util::writeUInt32(uint32_t(entry->gridY), out);
        Util::writeFloat32(entry->value, out);
    }
    Util::writeUInt32(unsigned(mRecentColors.size()), out);
    for (uint32_t word : mRecentColors)
        Util::writeUInt32(word, out);
    return out.toBinaryData();
}

bool Palette::fromData(const unsigned char* bytes, unsigned int length)
{
    const Util::Result read = takeSaveData(bytes, length);
    if (!read.ok())
        Loggin::instance()(LOG_ECHO, "Palette data refused: %s\n", read.message().c_str());
    return read.ok();
}

// Reads the whole record before touching the palette. Options that an older version lacks keep
// their present setting, but the recent colours are replaced, by an empty list if the record has
// none. Pointers to earlier entries are invalid afterwards.
Util::Result Palette::takeSaveData(const unsigned char* bytes, uint64_t length)
{
    PaletteSaveData data;
    if (Util::Result read = readPaletteSaveData(bytes, length, data); !read.ok())
        return read;
    mEntries.clear();
    for (const PaletteEntry& entry : data.entries)
        append(entry);
    mAutoFill = data.autoFill;
    if (data.hasShowBackground)
        mShowBackgroundColor = data.showBackground;
    if (data.hasHSVGradients)
        mUseHSVGradients = data.useHSVGradients;
    mRecentColors = std::move(data.recentColors);
    std::printf("Palette loaded with %i colors\n", int(mEntries.size()));
    return {};
}

PaletteData Palette::toPaletteData() const
{
    PaletteData data;
    data.entries.reserve(mEntries.size());
    for (const auto& entry : mEntries)
        data.entries.push_back(*entry);
    return data;
}

void Palette::fromData(const PaletteData& data)
{
    mEntries.clear();
    for (const PaletteEntry& entry : data.entries)
        append(entry);
}

PaletteCells Palette::cells() const
{
    PaletteCells cells;
    for (const auto& entry : mEntries)
        cells.mark(entry->gridX, entry->gridY);
    return cells;
}

// Each entry has its own allocation, so the returned pointer stays valid while the list grows,
// until that entry is removed or the palette is cleared or replaced. generateGradient relies on
// this when it adds swatches between its ends.
PaletteEntry* Palette::append(const PaletteEntry& entry)
{
    mEntries.push_back(std::make_unique<PaletteEntry>(entry));
    return mEntries.back().get();
}

PaletteEntry* Palette::addColor(QMath::Vec4 color)
{
    // The taken cells are gathered anew on each call, which costs a pass over all entries.
    PaletteCells taken = cells();
    return append(makeSwatch(color, taken));
}

// When several entries share a cell, the earliest in the list is returned.
PaletteEntry* Palette::atGridPos(QMath::IVec2 cell) const
{
    for (const auto& entry : mEntries) {
        if (entry->gridX == cell.x && entry->gridY == cell.y)
            return entry.get();
    }
    return nullptr;
}

PaletteEntry* Palette::getEntryForColor(QMath::Vec4 color, bool add)
{
    color.w = 1.0f;
    // addColor stores 8-bit levels, so the colour sought is brought to the same levels before
    // comparing: 0.5 is looked up as 127/255.
    const QMath::Vec4 q = quantizeColor(color);
    for (const auto& entry : mEntries) {
        if (entry->color == q)
            return entry.get();
    }
    return add ? addColor(q) : nullptr;
}

void Palette::removeEntry(PaletteEntry* entry)
{
    // Entries are matched by address, so null or a pointer from another palette removes nothing.
    // The entry is destroyed, and the caller's pointer with it.
    const auto found = std::find_if(mEntries.begin(), mEntries.end(), [&](const auto& e) { return e.get() == entry; });
    if (found != mEntries.end())
        mEntries.erase(found);
}

// Without overwriting, an existing swatch between the ends becomes a stop: the cells
// before it are blended towards it and the gradient goes on from it.
void Palette::generateGradient(PaletteEntry* from, PaletteEntry* to, bool overwrite)
{
    if (!from || !to) {
        Loggin::instance()(LOG_ERROR, "Bad palette entires supplied for generateGradient!\n");
        return;
    }
    // Each pass covers the stretch from one stop to the next and ends the function once it meets
    // no further stop.
    for (;;) {
        const int dx = to->gridX - from->gridX;
        const int dy = to->gridY - from->gridY;
        if (dx != 0 && dy != 0) {
            Loggin::instance()(LOG_WARN, "Palette can only make gradient along a row or column!\n");
            return;
        }
        std::printf("This gradient will go from (%i, %i) to (%i, %i)\n", from->gridX, from->gridY, to->gridX,
                    to->gridY);
        // One of the two distances is 0, so the sum is the number of cells between the ends. From
        // column 0 to column 4, k runs 1 to 3 with t 0.25, 0.5 and 0.75; the ends are never
        // written, and neighbouring ends leave nothing to do.
        const int steps = std::abs(dx) + std::abs(dy);
        const int stepX = dx == 0 ? 0 : dx / std::abs(dx);
        const int stepY = dy == 0 ? 0 : dy / std::abs(dy);
        PaletteEntry* stop = nullptr;
        for (int k = 1; k < steps && !stop; ++k) {
            const QMath::IVec2 cell(from->gridX + stepX * k, from->gridY + stepY * k);
            const float t = float(k) / float(steps);
            QMath::Vec4 c = from->color * (1.0f - t) + to->color * t;
            if (mUseHSVGradients)
                c = c * 0.5f + QMath::Vec4::HSVLerp(from->color, to->color, t) * 0.5f;
            PaletteEntry* e = atGridPos(cell);
            if (!e) {
                // addColor puts the swatch at the first free cell; the two lines after it move it
                // to its place in the gradient.
                PaletteEntry* added = addColor(c);
                added->gridX = cell.x;
                added->gridY = cell.y;
            } else if (overwrite) {
                e->color = c;
            } else {
                Loggin::instance()(LOG_ECHO, "Splitting up gradient generation for palette at block %i\n", k);
                // The cells before the stop were just blended towards the far end, so they are
                // redone towards the stop. With ends in columns 0 and 9 and a swatch in 4, columns
                // 1 to 3 are written twice, then the next pass starts at 4. Overwriting finds no
                // stops, so the recursion is one level deep.
                generateGradient(from, e, true);
                stop = e;
            }
        }
        if (!stop)
            return;
        from = stop;
    }
}

QMath::Vec4 Palette::getBackgroundColor(uint32_t canvasColor) const
{
    return mShowBackgroundColor ? unpackRGBA8(canvasColor) : QMath::Vec4(0.75f, 0.75f, 0.75f, 1.0f);
}

// One generation: a swatch with two or three neighbours stays, and an empty cell with exactly
// three gets their mean colour. Swatches outside the 16 by 128 area are dropped, though those in
// the ring around it still count as neighbours.
void Palette::GOL()
{
    constexpr int kWidth = 16, kHeight = 128;
    // The first entry of every cell of the area and of the ring around it.
    constexpr int kSpan = kWidth + 2;
    std::vector<const PaletteEntry*> first(size_t(kSpan * (kHeight + 2)), nullptr);
    // Walking backwards lets the earliest entry of a shared cell win, as in atGridPos. The sums
    // are 64-bit so that an extreme position cannot overflow.
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it) {
        const int64_t x = int64_t((*it)->gridX) + 1, y = int64_t((*it)->gridY) + 1;
        if (x >= 0 && x < kSpan && y >= 0 && y < kHeight + 2)
            first[size_t(y * kSpan + x)] = it->get();
    }
    const auto at = [&](int x, int y) { return first[size_t((y + 1) * kSpan + x + 1)]; };
    std::vector<uint32_t> next(size_t(kWidth * kHeight), 0);
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) {
            int neighbours = 0;
            QMath::Vec4 sum(0.0f, 0.0f, 0.0f, 0.0f);
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    const PaletteEntry* n = (nx == x && ny == y) ? nullptr : at(nx, ny);
                    if (n) {
                        ++neighbours;
                        sum += n->color;
                    }
                }
            }
            // 0 stands for an empty cell. Red, green and blue neighbours, all opaque, give birth
            // to 0xFF555555.
            uint32_t& cell = next[size_t(x * kHeight + y)];
            if (const PaletteEntry* self = at(x, y); self && (neighbours == 2 || neighbours == 3))
                cell = packRGBA8(self->color);
            else if (!self && neighbours == 3)
                cell = packRGBA8(sum / 3.0f);
        }
    }
    // The grid above points into mEntries, so the entries may go only now that the next generation
    // is complete.
    mEntries.clear();
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) {
            if (const uint32_t word = next[size_t(x * kHeight + y)]) {
                PaletteEntry* entry = addColor(unpackRGBA8(word));
                entry->gridX = x;
                entry->gridY = y;
            }
        }
    }
}

void Palette::addRecentColor(QMath::Vec4 color)
{
    color.w = 1.0f;
    const uint32_t word = packRGBA8(color);
    // The new colour goes first and its older copy is skipped, so a repeated colour moves to the
    // front: A, B, C with B added becomes B, A, C. At 16 colours the rest are dropped, oldest
    // last.
    std::vector<uint32_t> recent{word};
    for (uint32_t old : mRecentColors) {
        if (recent.size() == size_t(kMaxRecentColors))
            break;
        if (old != word)
            recent.push_back(old);
    }
    mRecentColors = std::move(recent);
}
