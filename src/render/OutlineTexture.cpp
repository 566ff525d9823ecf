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
        for (const Outline& line : entry.second.lines) {
            std::memcpy(pixel, line.color, 4);
            pixel += 4;
        }
    }
    return image;
}

bool unpack(const ImageData& image, OutlineMap& outlines)
{
    const QMath::IVec2 size = sizeFor(slotCount(outlines));
    if (!image.hasPixels() || image.width != size.x || image.height != size.y)
        return false;
    const unsigned char* pixel = image.pixels;
    for (auto& entry : outlines.cells) {
        for (Outline& line : entry.second.lines) {
            if (line.hasLine())
                std::memcpy(line.color, pixel, 4);
            pixel += 4;
        }
    }
    return true;
}

} // namespace OutlineTexture
