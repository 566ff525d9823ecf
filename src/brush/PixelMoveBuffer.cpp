#include "brush/PixelMoveBuffer.h"

#include "foundation/UtilBinary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Where the host keeps numbers as the clipboard does, records are copied whole.
constexpr bool kLittleEndianHost = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

void storeLE32(uint32_t v, unsigned char* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t loadLE32(const unsigned char* in)
{
    return uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) | (uint32_t(in[3]) << 24);
}

MBPixel loadPixel(const unsigned char* at)
{
    MBPixel p;
    p.x = Util::loadInt16(at);
    p.y = Util::loadInt16(at + 2);
    std::memcpy(p.color, at + 4, 4);
    p.weight = Util::bitsFloat(loadLE32(at + 8));
    return p;
}

bool refuse(std::string* problem, const std::string& why)
{
    if (problem)
        *problem = why;
    return false;
}

} // namespace

void PixelMoveBuffer::calcBounds()
{
    minX = maxX = minY = maxY = 0;
    if (pixels.empty())
        return;
    minX = maxX = pixels[0].x;
    minY = maxY = pixels[0].y;
    for (const MBPixel& p : pixels) {
        minX = std::min(minX, int(p.x));
        maxX = std::max(maxX, int(p.x));
        minY = std::min(minY, int(p.y));
        maxY = std::max(maxY, int(p.y));
    }
}

void PixelMoveBuffer::clear()
{
    pixels.clear();
    calcBounds();
    offset = QMath::IVec2();
}

BinaryData PixelMoveBuffer::toData() const
{
    const int64_t size = kHeaderBytes + kRecordBytes * int64_t(pixels.size()) + kOffsetBytes;
    if (size > INT32_MAX)
        return BinaryData();
    unsigned char* bytes = new unsigned char[size_t(size)];
    bytes[0] = 'p';
    bytes[1] = 'x';
    Util::storeUInt32(uint32_t(pixels.size()), bytes + 2);
    unsigned char* at = bytes + kHeaderBytes;
    if (kLittleEndianHost) {
        if (!pixels.empty())
            std::memcpy(at, pixels.data(), pixels.size() * sizeof(MBPixel));
        at += kRecordBytes * int64_t(pixels.size());
    } else {
        for (const MBPixel& p : pixels) {
            Util::storeInt16(p.x, at);
            Util::storeInt16(p.y, at + 2);
            std::memcpy(at + 4, p.color, 4);
            storeLE32(Util::floatBits(p.weight), at + 8);
            at += kRecordBytes;
        }
    }
    storeLE32(uint32_t(offset.x), at);
    storeLE32(uint32_t(offset.y), at + 4);
    BinaryData data(bytes, int(size));
    data.name = "PIXELS";
    return data;
}

bool PixelMoveBuffer::fromData(const BinaryData& data, QMath::IVec2 maxBox, std::string* problem)
{
    const unsigned char* bytes = data.data;
    const int64_t size = bytes ? data.size : 0;
    if (size < kHeaderBytes + kOffsetBytes)
        return refuse(problem, "Not enough data to decode pixelmovebuffer\n");
    if (bytes[0] != 'p' || bytes[1] != 'x')
        return refuse(problem, "This isn't pixelmovebuffer data!\n");
    const uint64_t count = Util::loadUInt32(bytes + 2);
    const uint64_t need = uint64_t(kHeaderBytes + kOffsetBytes) + uint64_t(kRecordBytes) * count;
    if (uint64_t(size) < need)
        return refuse(problem, "Ran out of data reading pixelMoveBuffer.  Need " + std::to_string(need) + ", have " +
                                   std::to_string(size) + "\n");
    // The whole table is checked before the buffer is touched, in one pass without
    // branches: a NaN fails both comparisons.
    const unsigned char* records = bytes + kHeaderBytes;
    PixelMoveBuffer box;
    box.minX = box.minY = INT16_MAX;
    box.maxX = box.maxY = INT16_MIN;
    bool weightsOk = true;
    for (uint64_t i = 0; i < count; ++i) {
        const unsigned char* r = records + i * kRecordBytes;
        const int x = Util::loadInt16(r), y = Util::loadInt16(r + 2);
        const float w = Util::bitsFloat(loadLE32(r + 8));
        weightsOk &= w >= 0.0f && w <= 1.0f;
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y);
    }
    if (!weightsOk)
        return refuse(problem, "Pixel data holds a weight outside 0 to 1\n");
    if (count == 0)
        box.minX = box.maxX = box.minY = box.maxY = 0;
    if (count > 0 && (box.maxX - box.minX + 1 > maxBox.x || box.maxY - box.minY + 1 > maxBox.y))
        return refuse(problem, "Pixel data is larger than the image can hold\n");
    const unsigned char* tail = records + count * kRecordBytes;
    const int ox = int(loadLE32(tail)), oy = int(loadLE32(tail + 4));
    if (std::abs(int64_t(ox)) > kMaxOffset || std::abs(int64_t(oy)) > kMaxOffset)
        return refuse(problem, "Pixel data lies too far from the image\n");
    pixels.resize(size_t(count));
    if (kLittleEndianHost && count > 0)
        std::memcpy(pixels.data(), records, size_t(count) * sizeof(MBPixel));
    else
        for (uint64_t i = 0; i < count; ++i)
            pixels[i] = loadPixel(records + i * kRecordBytes);
    offset = QMath::IVec2(ox, oy);
    minX = box.minX;
    maxX = box.maxX;
    minY = box.minY;
    maxY = box.maxY;
    return true;
}

ImageData PixelMoveBuffer::toImage(bool flipVertically) const
{
    if (pixels.empty())
        return ImageData();
    const int64_t w = int64_t(maxX) - minX + 1, h = int64_t(maxY) - minY + 1;
    if (w * h > kMaxImagePixels)
        return ImageData();
    ImageData image = ImageData::blank(int(w), int(h));
    if (!image.hasPixels())
        return image;
    image.valid = true;
    for (const MBPixel& p : pixels) {
        const int64_t row = flipVertically ? maxY - p.y : p.y - minY;
        std::memcpy(image.pixels + (row * w + (p.x - minX)) * 4, p.color, 4);
    }
    return image;
}

bool PixelMoveBuffer::operator==(const PixelMoveBuffer& o) const
{
    if (pixels.size() != o.pixels.size() || offset != o.offset || minX != o.minX || maxX != o.maxX ||
        minY != o.minY || maxY != o.maxY)
        return false;
    return pixels.empty() || std::memcmp(pixels.data(), o.pixels.data(), pixels.size() * sizeof(MBPixel)) == 0;
}
