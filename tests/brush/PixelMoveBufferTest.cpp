// The floating pixels' clipboard bytes: their exact layout, a byte-exact round trip
// and the refusal of short or hostile data before anything is allocated.
#include "brush/PixelMoveBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The area that fromData gets in the refusal and record-sweep tests. The sweep's extremes, -30 and
// 31, keep its boxes at most 33 pixels across (-30 to 2), so there only the weight decides whether
// a table is accepted.
const QMath::IVec2 kArea(64, 64);

std::vector<unsigned char> bytesOf(const BinaryData& data) { return std::vector<unsigned char>(data.data, data.data + data.size); }

BinaryData dataOf(const std::vector<unsigned char>& bytes)
{
    // The spare byte keeps the array non-empty when the vector is empty. It isn't part of the
    // data: the size handed on is still bytes.size().
    unsigned char* copy = new unsigned char[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    return BinaryData(copy, int(bytes.size()));
}

// The values make byte order and sign visible: -2 is fe ff, 0x0102 is 02 01 and 0x00c0ffee is ee
// ff c0 00. calcBounds runs after both pixels are in, giving x 1 to 258 and y -2 to 3.
PixelMoveBuffer twoPixels()
{
    PixelMoveBuffer b;
    MBPixel p;
    p.x = 1;
    p.y = -2;
    const unsigned char c1[4] = {10, 20, 30, 40};
    std::memcpy(p.color, c1, 4);
    p.weight = 1.0f;
    b.pixels.push_back(p);
    p.x = 0x0102;
    p.y = 3;
    const unsigned char c2[4] = {255, 0, 128, 7};
    std::memcpy(p.color, c2, 4);
    p.weight = 0.5f;
    b.pixels.push_back(p);
    b.offset = QMath::IVec2(-3, 0x00c0ffee);
    b.calcBounds();
    return b;
}

// A table of n records (all at the origin, weight 1) then an offset.
std::vector<unsigned char> table(uint32_t n, uint32_t records, int32_t ox, int32_t oy)
{
    // The declared count n and the number of records written are separate arguments, so a header
    // can claim records that don't follow. A table is 6 + 12 * records + 8 bytes long.
    std::vector<unsigned char> b = {'p', 'x', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    for (uint32_t i = 0; i < records; ++i) {
        // Two bytes each for x and y, four of colour, then the float 1.0f (0x3f800000) with its
        // low byte first.
        const unsigned char r[12] = {0, 0, 0, 0, 1, 2, 3, 4, 0x00, 0x00, 0x80, 0x3f};
        b.insert(b.end(), r, r + 12);
    }
    // The offset is little-endian, unlike the count in the header. The cast to uint32_t comes
    // before the shift so that a negative value gives its two's complement bytes: -3 becomes fd ff
    // ff ff.
    for (int32_t v : {ox, oy})
        for (int k = 0; k < 4; ++k)
            b.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    return b;
}

// Overwrites x and weight of record i, which must already exist in the table. The y and colour
// bytes stay as they were, so a test that needs another y writes bytes 2 and 3 of the record
// itself.
void setRecord(std::vector<unsigned char>& t, int i, int16_t x, float weight)
{
    unsigned char* r = t.data() + 6 + 12 * i;
    r[0] = uint8_t(uint16_t(x));
    r[1] = uint8_t(uint16_t(x) >> 8);
    uint32_t bits;
    // Copying the bits keeps a NaN, a minus zero or a denormal exactly as the test gave it.
    std::memcpy(&bits, &weight, 4);
    for (int k = 0; k < 4; ++k)
        r[8 + k] = uint8_t(bits >> (8 * k));
}

} // namespace

// Two signature bytes, a four-byte count of 0, no records and two four-byte offsets: 2 + 4 + 0 + 8
// = 14.
TEST(PixelMoveBufferData, AnEmptyBufferIsFourteenBytes)
{
    PixelMoveBuffer empty;
    EXPECT_EQ(bytesOf(empty.toData()), std::vector<unsigned char>({'p', 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(empty.toData().name, "PIXELS");
}

TEST(PixelMoveBufferData, TwoPixelsHaveTheirGoldenBytesAndComeBackExactly)
{
    const PixelMoveBuffer b = twoPixels();
    const std::vector<unsigned char> golden = {
        'p', 'x', 0, 0, 0, 2,                                 // the count, big-endian
        1, 0, 0xfe, 0xff, 10, 20, 30, 40, 0, 0, 0x80, 0x3f,   // (1, -2), colour, 1.0f
        2, 1, 3, 0, 255, 0, 128, 7, 0, 0, 0, 0x3f,            // (258, 3), colour, 0.5f
        0xfd, 0xff, 0xff, 0xff, 0xee, 0xff, 0xc0, 0,          // offset (-3, 0xc0ffee)
    };
    EXPECT_EQ(bytesOf(b.toData()), golden);

    PixelMoveBuffer read;
    // The box of these pixels is 258 wide and 6 high, more than kArea is across, hence the larger
    // area.
    ASSERT_TRUE(read.fromData(dataOf(golden), QMath::IVec2(300, 300)));
    EXPECT_TRUE(read == b);
    EXPECT_EQ(read.minX, 1);
    EXPECT_EQ(read.maxX, 258);
    EXPECT_EQ(read.minY, -2);
    EXPECT_EQ(bytesOf(read.toData()), golden);
}

// Each case starts from a table that is well formed and spoils one thing, so that a refusal can be
// traced to one rule.
TEST(PixelMoveBufferData, ShortForeignAndHostileDataIsRefusedLeavingTheBuffer)
{
    // From -32767 to 32767 is 32767 + 32767 + 1 = 65535 pixels, a width that no int16_t holds
    // although both coordinates do.
    std::vector<unsigned char> wide = table(2, 2, 0, 0);
    setRecord(wide, 0, -32767, 1.0f);
    setRecord(wide, 1, 32767, 1.0f);
    std::vector<unsigned char> nan = table(1, 1, 0, 0);
    setRecord(nan, 0, 0, std::numeric_limits<float>::quiet_NaN());
    std::vector<unsigned char> heavy = table(1, 1, 0, 0);
    setRecord(heavy, 0, 0, 1.5f);
    std::vector<unsigned char> foreign = table(0, 0, 0, 0);
    foreign[0] = 'f';
    std::vector<unsigned char> shortByOne = table(2, 2, 0, 0);
    shortByOne.pop_back();
    std::vector<unsigned char> thirteen = table(0, 0, 0, 0);
    thirteen.pop_back();
    // In 32-bit arithmetic 12 * (2^32 - 1) + 14 wraps round to 2, which 20 bytes would seem to
    // satisfy. The size must be compared in a wider type, or the count bounded by the bytes
    // present.
    std::vector<unsigned char> huge = table(0xffffffffu, 0, 0, 0);
    huge.resize(20);
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"13 bytes", thirteen},
        {"one byte short", shortByOne},
        {"foreign", foreign},
        {"a box 65535 wide", wide},
        {"an offset of 2^31 - 1", table(1, 1, 0x7fffffff, 0)},
        {"an offset below -2^24", table(1, 1, 0, -(1 << 24) - 1)},
        {"a NaN weight", nan},
        {"a weight above 1", heavy},
        {"a count of 2^32 - 1 over 20 bytes", huge},
    };
    // The target holds pixels beforehand, so a refusal that had already cleared or partly filled
    // it would show in the comparison.
    const PixelMoveBuffer before = twoPixels();
    for (const auto& c : cases) {
        PixelMoveBuffer b = before;
        std::string problem;
        EXPECT_FALSE(b.fromData(dataOf(c.bytes), kArea, &problem)) << c.name;
        EXPECT_FALSE(problem.empty()) << c.name;
        EXPECT_TRUE(b == before) << c.name;
    }
    // The limits themselves are accepted.
    PixelMoveBuffer b;
    // 2^24 and -2^24 pass, while -2^24 - 1 in the table above fails: the offset's range includes
    // both ends.
    EXPECT_TRUE(b.fromData(dataOf(table(1, 1, 1 << 24, -(1 << 24))), kArea));
}

TEST(PixelMoveBufferData, TheBoxAndTheWeightCheckHoldWhereverTheRecordLies)
{
    // Records are read in groups with a remainder one by one: the extreme or the bad
    // record at every place of tables of 1 to 9 records gives the box and verdict
    // that its values give.
    const float minusZero = -0.0f, tiny = std::numeric_limits<float>::denorm_min();
    // The weights sit on both sides of each limit of 0 to 1: the smallest denormal passes and its
    // negative fails, 1 passes and the next float fails. Minus zero passes because it compares
    // equal to 0.
    const struct {
        const char* name;
        int16_t x, y;
        float weight;
        bool accepted;
    } odd[] = {
        {"far left", -30, 0, 1.0f, true},  {"far right", 31, 0, 1.0f, true},
        {"far up", 0, -30, 1.0f, true},    {"far down", 0, 31, 1.0f, true},
        {"weight -0", 0, 0, minusZero, true}, {"weight 0", 0, 0, 0.0f, true},
        {"a denormal weight", 0, 0, tiny, true}, {"weight -denormal", 0, 0, -tiny, false},
        {"weight past 1", 0, 0, std::nextafter(1.0f, 2.0f), false},
        {"weight -1", 0, 0, -1.0f, false}, {"an infinite weight", 0, 0, std::numeric_limits<float>::infinity(), false},
        {"a NaN weight", 0, 0, -std::numeric_limits<float>::quiet_NaN(), false},
    };
    // Sizes 1 to 9 with every position give 45 tables a case, so the odd record falls both within
    // a group and in the remainder.
    for (const auto& c : odd)
        for (int n = 1; n <= 9; ++n)
            for (int at = 0; at < n; ++at) {
                std::vector<unsigned char> t = table(uint32_t(n), uint32_t(n), 0, 0);
                int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
                for (int i = 0; i < n; ++i) {
                    // The ordinary records cycle x through 0, 1 and 2 with y 0 and weight 0.5.
                    // With five records and "far left" last, x runs 0, 1, 2, 0, -30, so the box
                    // must span -30 to 2.
                    const int16_t x = i == at ? c.x : int16_t(i % 3), y = i == at ? c.y : 0;
                    setRecord(t, i, x, i == at ? c.weight : 0.5f);
                    t[size_t(6 + 12 * i + 2)] = uint8_t(uint16_t(y));
                    t[size_t(6 + 12 * i + 3)] = uint8_t(uint16_t(y) >> 8);
                    minX = std::min(minX, int(x));
                    maxX = std::max(maxX, int(x));
                    minY = std::min(minY, int(y));
                    maxY = std::max(maxY, int(y));
                }
                PixelMoveBuffer b;
                ASSERT_EQ(b.fromData(dataOf(t), kArea), c.accepted) << c.name << ", " << n << " records, at " << at;
                if (!c.accepted)
                    continue;
                EXPECT_EQ(b.minX, minX) << c.name << ", " << n << " records, at " << at;
                EXPECT_EQ(b.maxX, maxX) << c.name << ", " << n << " records, at " << at;
                EXPECT_EQ(b.minY, minY) << c.name << ", " << n << " records, at " << at;
                EXPECT_EQ(b.maxY, maxY) << c.name << ", " << n << " records, at " << at;
            }
}

TEST(PixelMoveBufferData, ALargeTableCarriesTheHashOfItsBytes)
{
    // The bytes are hashed as they are written.
    PixelMoveBuffer b;
    // Rows of 70: the last pixel, i = 5000, lies at (30, 71), so the 70 x 72 area just holds the
    // box. The odd count leaves a remainder for any even group size.
    for (int i = 0; i < 5001; ++i)
        b.pixels.push_back(MBPixel{int16_t(i % 70), int16_t(i / 70), {uint8_t(i), uint8_t(i * 3), 7, 255}, 1.0f});
    b.offset = QMath::IVec2(4, -9);
    b.calcBounds();
    const BinaryData data = b.toData();
    // The hash kept with the data must equal one taken over the finished 6 + 5001 * 12 + 8 = 60026
    // bytes, header and offset included.
    EXPECT_EQ(data.hash, Util::hashData(data.data, data.size));
    PixelMoveBuffer read;
    ASSERT_TRUE(read.fromData(data, QMath::IVec2(70, 72)));
    EXPECT_TRUE(read == b);
    EXPECT_EQ(read.maxY, 71);
}

TEST(PixelMoveBufferData, ItsPictureIsTheBoxTransparentWhereNoPixelLies)
{
    PixelMoveBuffer one;
    // A lone pixel away from the origin gives a 1 x 1 picture: the picture starts at the box's
    // corner, not at (0, 0).
    one.pixels.push_back(MBPixel{5, 7, {1, 2, 3, 4}, 1.0f});
    one.calcBounds();
    const ImageData single = one.toImage(true);
    ASSERT_EQ(single.width, 1);
    ASSERT_EQ(single.height, 1);
    EXPECT_EQ(single.pixels[3], 4);

    const PixelMoveBuffer b = twoPixels();
    for (bool flip : {false, true}) {
        const ImageData image = b.toImage(flip);
        ASSERT_EQ(image.width, 258);
        ASSERT_EQ(image.height, 6);
        // The pixel (1, -2) lies in the box's top-left corner, so it is in row 0, or in row 5 of 6
        // once flipped. Its right neighbour has no pixel and must have alpha 0.
        const int row = flip ? 5 : 0;
        EXPECT_EQ(image.pixels[(int64_t(row) * 258 + 0) * 4], 10) << flip;
        EXPECT_EQ(image.pixels[(int64_t(row) * 258 + 1) * 4 + 3], 0) << flip;
    }
    EXPECT_FALSE(PixelMoveBuffer().toImage(false).hasPixels());
}
