/*
 * Checks that zipped blocks unzip to the same bytes and hash, and that anything else yields an
 * invalid block rather than partial data. Most tests build bytes with makeBlock, hand them over
 * through blockOf, zip them and compare what unzipData returns with the original. Every unzip call
 * states the largest output it accepts, and a block that would exceed it is refused. The base64
 * conversion is checked separately against known texts.
 */
#include "foundation/UtilCompression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Cell-grid-like bytes: long runs with some noise, so that deflate has work to do.
std::vector<unsigned char> makeBlock(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned char> bytes(size);
    // The bytes go in runs of 20, and every seventh run, starting with the first, is random: 0 to
    // 19, then 140 to 159. The others count from 0 to 19. The fixed seed gives the same block on
    // each run.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (i / 20) % 7 == 0 ? static_cast<unsigned char>(rng()) : static_cast<unsigned char>(i % 20);
    return bytes;
}

BinaryData blockOf(const std::vector<unsigned char>& bytes)
{
    // BinaryData takes over the array and frees it, so it gets a heap copy, never the vector's own
    // storage.
    auto* copy = new unsigned char[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    return BinaryData(copy, static_cast<int>(bytes.size()));
}

// Requires keep to be no more than the block's size, since that many bytes are copied from it.
BinaryData truncated(const BinaryData& block, int keep)
{
    auto* copy = new unsigned char[keep];
    std::memcpy(copy, block.data, keep);
    return BinaryData(copy, keep);
}

} // namespace

TEST(Compression, RoundTripsBlocksAboveOneMebibyte)
{
    // A single byte, a small block, and 3 MiB plus 17 bytes, which does not end on a mebibyte
    // boundary.
    for (size_t size : {size_t(1), size_t(3000), size_t(3u << 20) + 17}) {
        const auto bytes = makeBlock(size, 7);
        const BinaryData zipped = Util::zipData(blockOf(bytes));
        ASSERT_TRUE(zipped.valid) << size;
        const BinaryData back = Util::unzipData(zipped, int64_t(size));
        ASSERT_TRUE(back.valid) << size;
        ASSERT_EQ(back.size, int(size));
        EXPECT_EQ(0, std::memcmp(back.data, bytes.data(), size)) << size;
        EXPECT_EQ(back.hash, Util::hashData(bytes.data(), int64_t(size)));
    }
}

TEST(Compression, SkipHashLeavesTheHashUnset)
{
    const auto bytes = makeBlock(100, 1);
    const BinaryData back = Util::unzipData(Util::zipData(blockOf(bytes)), 100, true);
    ASSERT_TRUE(back.valid);
    EXPECT_EQ(back.hash, 0u);
}

TEST(Compression, NothingToZipGivesInvalidResults)
{
    unsigned char byte = 1;
    EXPECT_FALSE(Util::zipData(BinaryData()).valid);
    EXPECT_FALSE(Util::zipData(nullptr, 10).valid);
    EXPECT_FALSE(Util::zipData(&byte, 0).valid);
    // Zipping nothing gives an invalid block, and unzipping that must fail too, so a caller may
    // check just the final result.
    EXPECT_FALSE(Util::unzipData(Util::zipData(&byte, 0), 100).valid);
}

TEST(Compression, TruncatedOrDamagedStreamsAreErrors)
{
    const auto bytes = makeBlock(2u << 20, 3);
    const BinaryData zipped = Util::zipData(blockOf(bytes));
    ASSERT_TRUE(zipped.valid);
    // Cut inside the deflate data, just before the checksum, and in the header.
    for (int keep : {zipped.size / 2, zipped.size - 4, 1})
        EXPECT_FALSE(Util::unzipData(truncated(zipped, keep), int64_t(bytes.size())).valid) << keep;

    // Cloned because a plain copy shares its bytes, and the flip below would damage zipped as
    // well.
    BinaryData damaged = zipped.clone();
    damaged.data[damaged.size - 1] ^= 0xFF; // the checksum no longer matches
    EXPECT_FALSE(Util::unzipData(damaged, int64_t(bytes.size())).valid);

    unsigned char garbage[] = {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'};
    EXPECT_FALSE(Util::unzipData(Util::zipData(garbage, 0), 100).valid);
    // A zlib stream's first byte has 8 in its low four bits; 'n' is 0x6E, which has 14, so the
    // header is already wrong.
    EXPECT_FALSE(Util::unzipData(blockOf({garbage, garbage + sizeof garbage}), 100).valid);
}

TEST(Compression, OutputBeyondTheCallersLimitIsRefused)
{
    // 16 MiB of zeros deflate to a few kilobytes: a small input must not buy a large allocation.
    std::vector<unsigned char> zeros(16u << 20, 0);
    const BinaryData zipped = Util::zipData(zeros.data(), int(zeros.size()));
    ASSERT_TRUE(zipped.valid);
    EXPECT_LT(zipped.size, 1 << 20);
    // One byte under the true size is refused and the exact size is accepted below, so the limit
    // is inclusive.
    EXPECT_FALSE(Util::unzipData(zipped, int64_t(zeros.size()) - 1).valid);
    EXPECT_FALSE(Util::unzipData(zipped, 1 << 20).valid);
    EXPECT_TRUE(Util::unzipData(zipped, int64_t(zeros.size())).valid);
}

TEST(Compression, Base64PadsTheLastGroup)
{
    const unsigned char bytes[] = {'M', 'a', 'n'};
    struct Case {
        int length;
        const char* text;
    } cases[] = {{0, ""}, {1, "TQ=="}, {2, "TWE="}, {3, "TWFu"}};
    for (const Case& c : cases)
        EXPECT_EQ(Util::convertDataToBase64(bytes, c.length), c.text) << c.length;
    EXPECT_EQ(Util::convertDataToBase64(nullptr, 3), "");
    const unsigned char high[] = {0xFB, 0xFF};
    // The bits 11111011 11111111 split into 62, 63 and, filled up with two zero bits, 60: '+', '/'
    // and '8', then one '=' for the missing byte.
    EXPECT_EQ(Util::convertDataToBase64(high, 2), "+/8=");
}

// The size a caller expects only places the output: a right, short, long or absent
// guess gives the same block, and the limit and the end marker are checked alike.
TEST(Compression, TheExpectedSizeChangesNothingButWhereTheBytesGo)
{
    const size_t size = (3u << 20) + 17;
    const auto bytes = makeBlock(size, 11);
    const BinaryData zipped = Util::zipData(blockOf(bytes));
    ASSERT_TRUE(zipped.valid);
    // Drops the 4-byte checksum and the 5 bytes before it, so the end of the deflate data is
    // missing too.
    const BinaryData cut = truncated(zipped, zipped.size - 9);
    // No guess, the exact size, one byte short, far too short, and three times too long, which
    // also exceeds the limit passed with it.
    for (const int64_t expected : {int64_t(0), int64_t(size), int64_t(size) - 1, int64_t(100), int64_t(size) * 3}) {
        const BinaryData back = Util::unzipData(zipped, int64_t(size), false, expected);
        ASSERT_TRUE(back.valid) << expected;
        ASSERT_EQ(back.size, int(size)) << expected;
        EXPECT_EQ(0, std::memcmp(back.data, bytes.data(), size)) << expected;
        EXPECT_EQ(back.hash, Util::hashData(bytes.data(), int64_t(size))) << expected;
        EXPECT_FALSE(Util::unzipData(zipped, int64_t(size) - 1, false, expected).valid) << "over the limit " << expected;
        EXPECT_FALSE(Util::unzipData(cut, int64_t(size), false, expected).valid) << "cut short " << expected;
    }
}
