/*
 * Copies outline colours between a cell map and an image, four bytes a slot. Both directions take
 * the image size from the number of cells and walk the map in the same order, so a pixel finds its
 * slot again only while no cell is added or removed between pack and unpack.
 */
#include "render/OutlineTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace OutlineTexture {

namespace {
constexpr int64_t kSlots = OutlineData::kSlots;
int64_t slotCount(const OutlineMap& outlines) { return int64_t(outlines.cells.size()) * kSlots; }
} // namespace

QMath::IVec2 sizeFor(int64_t slots)
{
    // One cell's 30 slots give a width of 6 and a height of 5; 5000 slots give 1024 by 5. With no
    // slots the height is 0.
    int64_t width = 1024;
    if (slots <= 4095)
        width = std::max<int64_t>(4, int64_t(std::ceil(std::sqrt(double(slots)))));
    const int64_t height = (slots + width - 1) / width;
    return QMath::IVec2(int(width), int(height));
}

ImageData pack(const OutlineMap& outlines)
{
    const QMath::IVec2 size = sizeFor(slotCount(outlines));
    ImageData image = ImageData::blank(size.x, size.y);
    if (!image.hasPixels())
        return image;
    unsigned char* pixel = image.pixels;
    for (const auto& entry : outlines.cells) {
        for (int slot = 0; slot < kSlots; ++slot, pixel += 4)
            std::memcpy(pixel, entry.second.lines[slot].color, 4);
    }
    return image;
}

bool unpack(const ImageData& image, OutlineMap& outlines)
{
    const QMath::IVec2 size = sizeFor(slotCount(outlines));
    if (!image.hasPixels() || image.width != size.x || image.height != size.y)
        return false;
    const unsigned char* pixel = image.pixels;
    // Every cell has all its slots' pixels, stored or not.
    for (auto& entry : outlines.cells) {
        // The lambda holds the cell's first pixel by value, so slot offsets stay relative to it.
        entry.second.lines.forEach([pixel](int slot, Outline& line) {
            if (line.hasLine())
                std::memcpy(line.color, pixel + slot * 4, 4);
        });
        pixel += kSlots * 4;
    }
    return true;
}

} // namespace OutlineTexture
