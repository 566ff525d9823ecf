#pragma once
// The floating pixels: selected pixels lifted out of an image cel, with their
// weights, floating at an offset from where they were lifted until they are dropped.
// A value type: undo records and the clipboard keep copies of it. Its clipboard bytes
// ("PIXELS") are 'p', 'x', the pixel count big-endian, the records as they lie in
// memory (little-endian) and the offset.
#include "foundation/BinaryData.h"
#include "foundation/ImageData.h"
#include "foundation/QMath.h"

#include <cstdint>
#include <string>
#include <vector>

// One floating pixel: its home in selection coordinates, its colour (R, G, B, A,
// the alpha already times the weight) and its selection weight.
struct MBPixel {
    int16_t x = 0;
    int16_t y = 0;
    unsigned char color[4] = {0, 0, 0, 0};
    float weight = 0.0f;
};
static_assert(sizeof(MBPixel) == 12, "the clipboard records are the in-memory layout");

class PixelMoveBuffer {
public:
    static constexpr int64_t kHeaderBytes = 6;
    static constexpr int64_t kRecordBytes = 12;
    static constexpr int64_t kOffsetBytes = 8;
    // Offsets read from outside data are limited to this in each direction.
    static constexpr int kMaxOffset = 1 << 24;
    // toImage gives nothing for a box of more pixels than this.
    static constexpr int64_t kMaxImagePixels = int64_t(1) << 30;

    // The inclusive box of the pixels' homes; all 0 when empty.
    void calcBounds();
    bool empty() const { return pixels.empty(); }
    // Nothing floats afterwards: no pixels, box and offset zero.
    void clear();
    BinaryData toData() const;
    // Replaces the buffer by clipboard bytes. Outside data: the whole table is checked
    // before anything is allocated (length, a box no larger than maxBox, offsets within
    // kMaxOffset, finite weights in 0..1); a refusal says why in problem and leaves the
    // buffer as it was.
    bool fromData(const BinaryData& data, QMath::IVec2 maxBox, std::string* problem = nullptr);
    // An RGBA picture of the box, transparent where no pixel lies, its top row the
    // box's top (or, flipped, its bottom).
    ImageData toImage(bool flipVertically) const;
    bool operator==(const PixelMoveBuffer& o) const;
    size_t dataSize() const { return pixels.size() * sizeof(MBPixel); }

    std::vector<MBPixel> pixels;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    QMath::IVec2 offset;
};
