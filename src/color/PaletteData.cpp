// The palette's value copy: made from colour words, from own-format bytes or from a
// picture's colours, and drawn as a preview.
#include "color/Palette.h"

#include "color/PaletteSaveData.h"
#include "foundation/UtilFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

PaletteData::PaletteData(const std::vector<unsigned int>& colors)
{
    entries.reserve(colors.size());
    for (size_t i = 0; i < colors.size(); ++i) {
        PaletteEntry entry;
        entry.color = unpackRGBA8(colors[i]);
        entry.color.w = 1.0f;
        entry.gridX = int32_t(i % size_t(PaletteLimits::kColumns));
        entry.gridY = int32_t(i / size_t(PaletteLimits::kColumns));
        entries.push_back(entry);
    }
}

PaletteCells PaletteData::cells() const
{
    PaletteCells cells;
    for (const PaletteEntry& entry : entries)
        cells.mark(entry.gridX, entry.gridY);
    return cells;
}

void PaletteData::addColor(QMath::Vec4 color)
{
    // This rescans the entries on every call; the loaders instead keep one PaletteCells for the
    // whole run.
    PaletteCells taken = cells();
    entries.push_back(makeSwatch(color, taken));
}

Util::Result PaletteData::fromData(const unsigned char* bytes, unsigned int length)
{
    PaletteSaveData data;
    const Util::Result read = readPaletteSaveData(bytes, length, data);
    if (!read.ok())
        return read;
    // Only the entries are kept; the record's options and recent colours are dropped, and name
    // stays as it was.
    entries = std::move(data.entries);
    std::printf("PaletteData loaded with %i colors\n", int(entries.size()));
    return {};
}

void PaletteData::loadFromImage(const ImageData& image)
{
    if (!image.hasPixels())
        return;
    name = Util::changeExtension(Util::getFileSansDirectory(image.name), "");
    const std::map<unsigned int, int> counts = image.getDetailedColorCount();
    entries.clear();
    // A picture of 640 by 480 needs 307 pixels of a colour; below 1000 pixels in all the threshold
    // is 0 and every colour is taken. The map yields the colours in order of their words, not by
    // frequency.
    const int64_t threshold = int64_t(double(image.width) * 0.001 * double(image.height));
    PaletteCells taken;
    for (const auto& [word, count] : counts) {
        if (count < threshold)
            continue;
        const QMath::Vec4 color = unpackRGBA8(word);
        entries.push_back(makeSwatch(color, taken));
        if (count > 5)
            std::printf("Color (%.2f, %.2f, %.2f):  %i\n", double(color.x), double(color.y), double(color.z), count);
    }
}

ImageData PaletteData::generatePreview(int cell) const
{
    const int s = std::max(cell, 1);
    const int columns = PaletteLimits::kColumns;
    int maxRow = 0;
    // The clamp keeps a far-off row from inflating the picture.
    for (const PaletteEntry& entry : entries)
        maxRow = std::max(maxRow, std::min(entry.gridY, PaletteLimits::kRows - 1));
    const int count = int(entries.size());
    // When the last row is beyond 20 and under three quarters of the rows could be full, swatches
    // are packed in list order instead of shown in place. With 30 swatches, one of them in row
    // 500, 375 exceeds 3, so three rows are drawn; cells of 22 pixels then give 231 by 70.
    const bool sparse = maxRow > 20 && double(maxRow) * 0.75 > double(count / columns);
    const int rows = sparse ? (count + columns - 1) / columns : maxRow + 1;
    ImageData image = ImageData::blank(columns * (s + 1) + 1, rows * (s + 1) + 1);
    if (!image.hasPixels())
        return image;
    // No bounds are checked here; the loops below have to stay inside the image.
    const auto put = [&](int x, int y, uint32_t word) {
        std::memcpy(image.pixels + (int64_t(y) * image.width + x) * 4, &word, 4);
    };
    for (int x = 0; x < image.width; ++x) {
        put(x, 0, 0xFFFFFFFFu);
        put(x, image.height - 1, 0xFFFFFFFFu);
    }
    for (int y = 0; y < image.height; ++y) {
        put(0, y, 0xFFFFFFFFu);
        put(image.width - 1, y, 0xFFFFFFFFu);
    }
    for (int i = 0; i < count; ++i) {
        const PaletteEntry& entry = entries[size_t(i)];
        const int column = sparse ? i % columns : entry.gridX;
        const int row = sparse ? i / columns : entry.gridY;
        // When not packed, swatches in columns 10 to 15 are left out, as the preview is ten
        // columns wide.
        if (column < 0 || column >= columns || row < 0 || row >= rows)
            continue;
        const uint32_t word = packRGBA8(entry.color);
        for (int y = 0; y < s; ++y) {
            for (int x = 0; x < s; ++x)
                put(column * (s + 1) + 1 + x, row * (s + 1) + 1 + y, word);
        }
    }
    image.clearHash();
    image.name = name;
    return image;
}
