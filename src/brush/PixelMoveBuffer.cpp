/*
 * Holds a set of coloured, weighted pixels with their bounding box and an offset, and turns it
 * into clipboard bytes, back from them, and into an image. The bytes are a header with the record
 * count, a table of fixed-size records, and the offset. On a little-endian host a record in memory
 * equals its bytes, so tables are copied whole; elsewhere they go field by field. Reading checks
 * all of the data before it changes the buffer, so refused data leaves the old content in place.
 * Image building and comparison rely on the stored box, which must be recalculated whenever the
 * pixels are changed directly.
 */
#include "brush/PixelMoveBuffer.h"

#include "foundation/HashCopy.h"
#include "foundation/UtilBinary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Where the host keeps numbers as the clipboard does, records are copied whole.
constexpr bool kLittleEndianHost = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// Shifts give the same bytes on every host: 0x11223344 is stored as 44 33 22 11.
void storeLE32(uint32_t v, unsigned char* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Each byte is widened before its shift, since a high byte shifted by 24 would not fit a signed
// int.
uint32_t loadLE32(const unsigned char* in)
{
    return uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) | (uint32_t(in[3]) << 24);
}

// A record is x at byte 0, y at 2, the colour at 4 to 7 and the weight's bits at 8 to 11.
// storeRecords and the memory layout of MBPixel must keep to the same places.
MBPixel loadPixel(const unsigned char* at)
{
    MBPixel p;
    p.x = Util::loadInt16(at);
    p.y = Util::loadInt16(at + 2);
    std::memcpy(p.color, at + 4, 4);
    p.weight = Util::bitsFloat(loadLE32(at + 8));
    return p;
}

// The records one by one, on a host that keeps numbers otherwise.
void storeRecords(const MBPixel* pixels, size_t n, unsigned char* at)
{
    for (size_t i = 0; i < n; ++i, at += PixelMoveBuffer::kRecordBytes) {
        const MBPixel& p = pixels[i];
        Util::storeInt16(p.x, at);
        Util::storeInt16(p.y, at + 2);
        std::memcpy(at + 4, p.color, 4);
        storeLE32(Util::floatBits(p.weight), at + 8);
    }
}

// The result is false in every case, so a caller can report and return in one statement; problem
// may be null.
bool refuse(std::string* problem, const std::string& why)
{
    if (problem)
        *problem = why;
    return false;
}

// Four records are 48 bytes, three vectors: 24 halves, of which 6r and 6r + 1 are
// record r's x and y, and 12 words, of which 3r + 2 is its weight's bits.
constexpr int kGroupRecords = 4, kGroupVectors = 3;
typedef int16_t Halves __attribute__((vector_size(16)));
typedef int32_t Words __attribute__((vector_size(16)));

// The box of a record table into box, and whether every weight lies in 0 to 1, in
// one pass without branches: a NaN fails both comparisons. On a host that keeps
// numbers as the table does, groups of records are read whole, lane by lane; a
// weight lies in 0 to 1 when its bits, taken unsigned, do, or are those of -0.0f.
void checkRecords(const unsigned char* records, uint64_t count, PixelMoveBuffer& box, bool& weightsOk)
{
    constexpr int32_t kOne = 0x3f800000, kMinusZero = INT32_MIN;
    Halves low[kGroupVectors], high[kGroupVectors];
    Words outside[kGroupVectors];
    for (int v = 0; v < kGroupVectors; ++v) {
        low[v] = Halves{} + INT16_MAX;
        high[v] = Halves{} + INT16_MIN;
        outside[v] = Words{};
    }
    // Of 10 records, 8 go through the vectors and the last 2 through the loop at the end. On a
    // host of the other byte order that loop takes them all.
    const uint64_t grouped = kLittleEndianHost ? count / kGroupRecords * kGroupRecords : 0;
    for (uint64_t i = 0; i < grouped; i += kGroupRecords) {
        const unsigned char* group = records + i * PixelMoveBuffer::kRecordBytes;
        for (int v = 0; v < kGroupVectors; ++v) {
            Halves h;
            std::memcpy(&h, group + sizeof(Halves) * size_t(v), sizeof h);
            // Colour and weight lanes are compared along with the coordinates, which spares a
            // mask; their results are never read below.
            low[v] = h < low[v] ? h : low[v];
            high[v] = h > high[v] ? h : high[v];
            const Words w = reinterpret_cast<Words>(h);
            // A weight of -0.0f becomes plain zero here, as its sign bit would otherwise make it
            // look huge in the unsigned comparison.
            const Words bits = w & ~(w == kMinusZero);
            // With the sign bit flipped, a signed comparison is the unsigned one.
            outside[v] |= (bits ^ kMinusZero) > (kOne ^ kMinusZero);
        }
    }
    int16_t lows[6 * kGroupRecords], highs[6 * kGroupRecords];
    int32_t outsides[3 * kGroupRecords];
    std::memcpy(lows, low, sizeof lows);
    std::memcpy(highs, high, sizeof highs);
    std::memcpy(outsides, outside, sizeof outsides);
    box.minX = box.minY = INT16_MAX;
    box.maxX = box.maxY = INT16_MIN;
    // Record 1, for example, has its x in half 6, its y in half 7 and its weight in word 5. If no
    // group was read, the lanes still hold their starting extremes and change nothing.
    for (int r = 0; r < kGroupRecords; ++r) {
        box.minX = std::min(box.minX, int(lows[6 * r]));
        box.maxX = std::max(box.maxX, int(highs[6 * r]));
        box.minY = std::min(box.minY, int(lows[6 * r + 1]));
        box.maxY = std::max(box.maxY, int(highs[6 * r + 1]));
        weightsOk &= outsides[3 * r + 2] == 0;
    }
    for (uint64_t i = grouped; i < count; ++i) {
        const unsigned char* r = records + i * PixelMoveBuffer::kRecordBytes;
        const int x = Util::loadInt16(r), y = Util::loadInt16(r + 2);
        const float w = Util::bitsFloat(loadLE32(r + 8));
        weightsOk &= w >= 0.0f && w <= 1.0f;
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y);
    }
}

} // namespace

// The box includes its edge pixels. An empty buffer gets all zeros, the same as a single pixel at
// (0, 0), so emptiness must be asked of pixels and not of the box.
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
    // The size is worked out in 64 bits because BinaryData takes an int. At 12 bytes a record the
    // limit is near 178 million pixels, beyond which the result is empty.
    if (size > INT32_MAX)
        return BinaryData();
    unsigned char* bytes = new unsigned char[size_t(size)];
    bytes[0] = 'p';
    bytes[1] = 'x';
    Util::storeUInt32(uint32_t(pixels.size()), bytes + 2);
    unsigned char* at = bytes + kHeaderBytes;
    // The hash runs on over header, records and offset in the order they are stored, so it covers
    // every byte written.
    unsigned int hash = Util::hashMore(Util::kHashStart, bytes, kHeaderBytes);
    const int64_t recordBytes = kRecordBytes * int64_t(pixels.size());
    // The records are their bytes: copied and hashed in one pass.
    if (kLittleEndianHost) {
        hash = Util::copyHashing(hash, reinterpret_cast<const unsigned char*>(pixels.data()), at, recordBytes);
    } else {
        storeRecords(pixels.data(), pixels.size(), at);
        hash = Util::hashMore(hash, at, recordBytes);
    }
    at += recordBytes;
    storeLE32(uint32_t(offset.x), at);
    storeLE32(uint32_t(offset.y), at + 4);
    hash = Util::hashMore(hash, at, kOffsetBytes);
    BinaryData data(bytes, int(size), true);
    data.hash = hash;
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
    // A count read from the data can be as large as 4,294,967,295, and 12 times that overflows 32
    // bits, so the sum is made in 64. Bytes beyond the needed size are accepted and ignored.
    const uint64_t need = uint64_t(kHeaderBytes + kOffsetBytes) + uint64_t(kRecordBytes) * count;
    if (uint64_t(size) < need)
        return refuse(problem, "Ran out of data reading pixelMoveBuffer.  Need " + std::to_string(need) + ", have " +
                                   std::to_string(size) + "\n");
    // The whole table is checked before the buffer is touched.
    const unsigned char* records = bytes + kHeaderBytes;
    PixelMoveBuffer box;
    bool weightsOk = true;
    checkRecords(records, count, box, weightsOk);
    if (!weightsOk)
        return refuse(problem, "Pixel data holds a weight outside 0 to 1\n");
    // An empty table leaves the box at its inverted starting extremes, so it is set to zeros as
    // calcBounds would do.
    if (count == 0)
        box.minX = box.maxX = box.minY = box.maxY = 0;
    // Both edges count: x from -3 to 4 is 8 pixels wide. The coordinates are 16-bit, so the int
    // arithmetic cannot overflow.
    if (count > 0 && (box.maxX - box.minX + 1 > maxBox.x || box.maxY - box.minY + 1 > maxBox.y))
        return refuse(problem, "Pixel data is larger than the image can hold\n");
    const unsigned char* tail = records + count * kRecordBytes;
    const int ox = int(loadLE32(tail)), oy = int(loadLE32(tail + 4));
    // Widened first, because the absolute value of the lowest int does not fit an int.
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

// Places without a record stay as the blank image has them, and where two records share a place
// the later one wins. Weights are not applied to the colours.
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
        // With minY 10 and maxY 14, y = 10 goes to row 0, or to row 4 when flipped. A pixel
        // outside the stored box would be written outside the image.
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
    // The records are compared as bytes, so the same pixels in another order are unequal, and so
    // are weights of 0.0f and -0.0f.
    return pixels.empty() || std::memcmp(pixels.data(), o.pixels.data(), pixels.size() * sizeof(MBPixel)) == 0;
}
