// The byte layouts of the record codec, to the byte, and its bounded reading.
#include "foundation/UtilBinary.h"

#include "foundation/Loggin.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using Util::ByteReader;
using Util::ByteWriter;

namespace {

// Holds the record codec to fixed bytes, then to round trips, then to what happens when the input
// runs out. ByteWriter appends fields without tags, so a ByteReader must ask for them in the order
// they were written. Once a read does not fit, the reader goes to its end and stays failed, and
// later reads give zero or empty values; callers can therefore read a whole record and check once.
// The last tests cover how a writer's buffer grows, is handed over and is used again. bytesOf()
// and blockOf() turn vectors into the codec's types and back.
std::vector<unsigned char> bytesOf(const ByteWriter& w)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(w.data());
    return std::vector<unsigned char>(p, p + w.size());
}

// Makes a block from a heap copy, since the vector is gone when the function returns. For no bytes
// the copy is skipped, because data() of an empty vector may be null and memcpy must not be given
// null; the block still gets a non-null pointer and size 0.
BinaryData blockOf(std::vector<unsigned char> bytes)
{
    unsigned char* copy = new unsigned char[bytes.size()];
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    return BinaryData(copy, int(bytes.size()));
}

// One write and the exact bytes it must append; what names the case in a failure message.
struct GoldenCase {
    const char* what;
    std::function<void(ByteWriter&)> write;
    std::vector<unsigned char> bytes;
};

} // namespace

TEST(BinaryCodec, WritersProduceGoldenBytes)
{
    // Byte order differs by type: 32-bit values go high byte first, int16 low byte first, and
    // int64 as two 32-bit words with the low word first, each high byte first. The biased form
    // adds 0x07FFFFFF before writing, so -1 becomes 0x07FFFFFE and -0x07FFFFFF becomes 0. For
    // INT_MAX the sum 0x7FFFFFFF + 0x07FFFFFF is 0x87FFFFFE, which passes the signed range and is
    // kept as an unsigned pattern. Changing any of these rows means that records already written
    // read back differently.
    const GoldenCase cases[] = {
        {"uint32", [](ByteWriter& w) { Util::writeUInt32(0x01020304u, w); }, {0x01, 0x02, 0x03, 0x04}},
        {"uint32 as signed -2", [](ByteWriter& w) { Util::writeUInt32(unsigned(-2), w); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"float 1", [](ByteWriter& w) { Util::writeFloat32(1.0f, w); }, {0x3F, 0x80, 0x00, 0x00}},
        {"float -2.5", [](ByteWriter& w) { Util::writeFloat32(-2.5f, w); }, {0xC0, 0x20, 0x00, 0x00}},
        {"biased 0", [](ByteWriter& w) { Util::oldWriteInt32(0, w); }, {0x07, 0xFF, 0xFF, 0xFF}},
        {"biased -1", [](ByteWriter& w) { Util::oldWriteInt32(-1, w); }, {0x07, 0xFF, 0xFF, 0xFE}},
        {"biased -0x07FFFFFF", [](ByteWriter& w) { Util::oldWriteInt32(-0x07FFFFFF, w); }, {0x00, 0x00, 0x00, 0x00}},
        {"biased max wraps", [](ByteWriter& w) { Util::oldWriteInt32(INT_MAX, w); }, {0x87, 0xFF, 0xFF, 0xFE}},
        {"int16 little-endian", [](ByteWriter& w) { Util::writeInt16(0x1234, w); }, {0x34, 0x12}},
        {"int16 -2", [](ByteWriter& w) { Util::writeInt16(-2, w); }, {0xFE, 0xFF}},
        {"int64 low word first", [](ByteWriter& w) { Util::writeInt64(0x0000000100000002LL, w); },
         {0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01}},
        {"int64 -1", [](ByteWriter& w) { Util::writeInt64(-1, w); },
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"byte", [](ByteWriter& w) { Util::writeByte(char(0xAB), w); }, {0xAB}},
        {"string", [](ByteWriter& w) { Util::writeString("ab", w); }, {0x61, 0x62, 0x00}},
        {"empty string", [](ByteWriter& w) { Util::writeString("", w); }, {0x00}},
        // A zero byte inside would end the text early and the reader would take the
        // rest as the fields after it.
        {"string cut at its zero byte", [](ByteWriter& w) { Util::writeString(std::string("ab\0cd", 5), w); },
         {0x61, 0x62, 0x00}},
        {"block", [](ByteWriter& w) { Util::writeBinaryData(blockOf({9, 8, 7}), w); },
         {0x00, 0x00, 0x00, 0x03, 9, 8, 7}},
        {"invalid block", [](ByteWriter& w) { Util::writeBinaryData(BinaryData(), w); }, {0, 0, 0, 0}},
    };
    for (const GoldenCase& c : cases) {
        ByteWriter w;
        Util::writeByte('x', w); // writers append at any offset, aligned or not
        c.write(w);
        std::vector<unsigned char> expected = {'x'};
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(bytesOf(w), expected) << c.what;
    }
}

TEST(BinaryCodec, LooseByteHelpersMatchTheCursorLayouts)
{
    unsigned char out[4];
    Util::swapUIntToChars(0x01020304u, out);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 4), (std::vector<unsigned char>{1, 2, 3, 4}));
    EXPECT_EQ(Util::swapCharsToUInt(1, 2, 3, 4), 0x01020304u);
    // Reverses the four bytes, unlike the two helpers above, which give the same value on any
    // machine.
    EXPECT_EQ(Util::swapuint(0x01020304u), 0x04030201u);
    // The int helpers use the biased form and the unsigned ones do not, so the pairs cannot be
    // mixed: -1 is 07 FF FF FE here and would be FF FF FF FE there.
    Util::swapIntToChars(-1, out);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 4), (std::vector<unsigned char>{0x07, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(Util::swapCharsToInt(0x07, 0xFF, 0xFF, 0xFE), -1);
    EXPECT_EQ(Util::swapCharsToInt(0, 0, 0, 0), -0x07FFFFFF);
    Util::swapFloatToChars(-2.5f, out);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 4), (std::vector<unsigned char>{0xC0, 0x20, 0x00, 0x00}));
    EXPECT_EQ(Util::swapCharsToFloat(0x3F, 0x80, 0, 0), 1.0f);
}

TEST(BinaryCodec, EveryValueComesBackUnchanged)
{
    // INT_MIN and INT_MAX are here because the bias wraps for large values; reading must undo the
    // wrap exactly.
    const int ints[] = {0, 1, -1, -0x07FFFFFF, 0x07FFFFFF, INT_MIN, INT_MAX};
    const short shorts[] = {0, 1, -1, SHRT_MIN, SHRT_MAX, 0x1234};
    const long long longs[] = {0, -1, LLONG_MIN, LLONG_MAX, 0x0000000100000002LL, -0x123456789LL};
    const float floats[] = {0.0f, -0.0f, 1.5f, -2.5f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min()};
    ByteWriter w;
    for (int v : ints) {
        Util::oldWriteInt32(v, w);
        Util::writeUInt32(unsigned(v), w);
    }
    for (short v : shorts)
        Util::writeInt16(v, w);
    for (long long v : longs)
        Util::writeInt64(v, w);
    for (float v : floats)
        Util::writeFloat32(v, w);
    Util::writeByte(char(-128), w);
    Util::writeString("hello", w);

    // The loops below repeat the order of the writes above, with the two int forms alternating,
    // since nothing in the stream tells one field from the next.
    ByteReader r(w.data(), w.size());
    for (int v : ints) {
        EXPECT_EQ(Util::oldReadInt32(r), v);
        EXPECT_EQ(int(Util::readUInt32(r)), v);
    }
    for (short v : shorts)
        EXPECT_EQ(Util::readInt16(r), v);
    for (long long v : longs)
        EXPECT_EQ(Util::readInt64(r), v);
    for (float v : floats) {
        const float back = Util::readFloat32(r);
        // Compared as bytes because -0.0f == 0.0f holds, so a lost sign bit would pass an ordinary
        // comparison.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0);
    }
    EXPECT_EQ(Util::readByte(r), char(-128));
    EXPECT_EQ(Util::readString(r), "hello");
    EXPECT_TRUE(r.ok());
    // Being at the end as well as ok shows that the readers took exactly as many bytes as the
    // writers gave.
    EXPECT_TRUE(r.atEnd());
}

TEST(BinaryCodec, ReadersAdvanceByTheirSize)
{
    // "ab" and its zero take 3 bytes, the int16 takes 2, and the UTF-16 text takes 6: two units,
    // low byte first, and a two-byte zero. That gives the offsets 3, 5 and 11.
    const unsigned char bytes[] = {0x61, 0x62, 0x00, 0xFF, 0xFF, 0x41, 0x00, 0x3A, 0x04, 0x00, 0x00};
    ByteReader r(bytes, sizeof bytes);
    EXPECT_EQ(Util::readString(r), "ab");
    EXPECT_EQ(r.offset(), 3u);
    EXPECT_EQ(Util::readInt16(r), -1);
    EXPECT_EQ(r.offset(), 5u);
    EXPECT_EQ(Util::readQString(r), QString::fromUtf16(u"A\u043A"));
    EXPECT_EQ(r.offset(), 11u);
    EXPECT_TRUE(r.ok());
}

TEST(BinaryCodec, BlocksCarryTheirBytesAndHash)
{
    ByteWriter w;
    Util::writeBinaryData(blockOf({'a', 'b', 'c'}), w);
    Util::writeBinaryData(blockOf({}), w);
    ByteReader r(w.data(), w.size());
    BinaryData abc = Util::readBinaryData(r);
    ASSERT_TRUE(abc.valid);
    ASSERT_EQ(abc.size, 3);
    EXPECT_EQ(std::memcmp(abc.data, "abc", 3), 0);
    // A literal holds the hash function itself in place; comparing with Util::hashData() would
    // pass whatever that function computed.
    EXPECT_EQ(abc.hash, 36858448u);
    BinaryData empty = Util::readBinaryData(r);
    // A length of zero is a proper block, not a failure. An invalid BinaryData is written as four
    // zero bytes too, so after reading the two can no longer be told apart.
    EXPECT_TRUE(empty.valid);
    EXPECT_EQ(empty.size, 0);
    EXPECT_TRUE(r.ok());
}

TEST(BinaryCodec, BlockLongerThanTheRestFailsAtTheEnd)
{
    // Four bytes follow each length. 5 is one too many, and the other two are negative when taken
    // as a signed int, so a signed comparison with the rest would let them through.
    const unsigned char lengths[][4] = {{0, 0, 0, 5}, {0x80, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}};
    for (const auto& length : lengths) {
        std::vector<unsigned char> bytes(length, length + 4);
        bytes.insert(bytes.end(), {1, 2, 3, 4});
        ByteReader r(bytes.data(), bytes.size());
        BinaryData block = Util::readBinaryData(r);
        EXPECT_FALSE(block.valid);
        EXPECT_EQ(block.size, 0);
        EXPECT_EQ(block.data, nullptr);
        EXPECT_TRUE(r.failed());
        // A failed block uses up the rest of the input, so the bytes after its length are not read
        // as further fields.
        EXPECT_EQ(r.offset(), bytes.size());
    }
    EXPECT_NE(Loggin::instance().fullLog().find("Not enough binary data available"), std::string::npos);
}

// A record of every kind of value; every prefix of it is read into a buffer of
// exactly that size, so that the address sanitizer sees any read past the end.
TEST(BinaryCodec, EveryPrefixFailsWithoutReadingPastTheEnd)
{
    ByteWriter w;
    Util::writeUInt32(7, w);
    Util::writeFloat32(0.5f, w);
    Util::oldWriteInt32(-3, w);
    Util::writeInt16(-4, w);
    Util::writeInt64(5, w);
    Util::writeByte(6, w);
    Util::writeString("seven", w);
    Util::writeBinaryData(blockOf({8, 8}), w);
    // The text is put in as raw bytes: 'Q' and 't' as UTF-16 units, then a zero unit.
    const unsigned char text[] = {'Q', 0, 't', 0, 0, 0};
    w.writeBytes(text, sizeof text);
    const std::vector<char> full = w.take();

    // Reads every field before comparing any. With the reads inside the && chain, the first wrong
    // value would stop it, and the later readers would not be tried on a reader that has already
    // failed.
    const auto readAll = [](ByteReader& r) {
        const unsigned u = Util::readUInt32(r);
        const float f = Util::readFloat32(r);
        const int i = Util::oldReadInt32(r);
        const short s = Util::readInt16(r);
        const long long l = Util::readInt64(r);
        const char b = Util::readByte(r);
        const std::string str = Util::readString(r);
        const BinaryData block = Util::readBinaryData(r);
        const QString q = Util::readQString(r);
        return u == 7 && f == 0.5f && i == -3 && s == -4 && l == 5 && b == 6 && str == "seven" &&
               block.size == 2 && q == "Qt";
    };
    // The record is 41 bytes long, so the prefixes run from 0 to 40 bytes and cut through every
    // field as well as between fields.
    for (size_t n = 0; n < full.size(); ++n) {
        std::vector<char> prefix(full.begin(), full.begin() + n);
        ByteReader r(prefix.data(), prefix.size());
        EXPECT_FALSE(readAll(r)) << n;
        EXPECT_TRUE(r.failed()) << n;
        // The field that does not fit moves the reader to the end of the prefix, wherever in the
        // record the cut lies.
        EXPECT_EQ(r.offset(), n) << n;
    }
    ByteReader r(full.data(), full.size());
    EXPECT_TRUE(readAll(r));
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
}

TEST(BinaryCodec, FailedReadsYieldNothingAndStayFailed)
{
    const unsigned char bytes[] = {0x01, 0x02, 0x03, 0x04, 'a', 'b'};
    ByteReader r(bytes, sizeof bytes);
    // An int64 needs 8 bytes and there are 6, so the read fails as a whole; it does not give a
    // value made from the bytes it has.
    EXPECT_EQ(Util::readInt64(r), 0);
    EXPECT_TRUE(r.failed());
    // Even a read that would fit once the reader has failed yields nothing.
    EXPECT_EQ(Util::readByte(r), 0);
    EXPECT_EQ(Util::readUInt32(r), 0u);

    ByteReader unterminated(bytes + 4, 2);
    // The text "ab" has no closing zero, so it is dropped and not returned as far as it goes.
    EXPECT_EQ(Util::readString(unterminated), "");
    EXPECT_TRUE(unterminated.failed());

    // One whole unit and half of another: the closing zero unit is missing, so the 'A' is not
    // returned either.
    const unsigned char oddText[] = {'A', 0, 'B'};
    ByteReader odd(oddText, sizeof oddText);
    EXPECT_EQ(Util::readQString(odd), QString());
    EXPECT_TRUE(odd.failed());

    // A reader made without a buffer acts as one of length zero, and fails at the first read.
    ByteReader nothing;
    EXPECT_EQ(Util::readFloat32(nothing), 0.0f);
    EXPECT_TRUE(nothing.failed());
}

TEST(ByteReader, CountsAreCheckedAgainstTheRemainingBytes)
{
    const char bytes[10] = {};
    ByteReader r(bytes, sizeof bytes);
    ASSERT_TRUE(r.skip(2));
    EXPECT_EQ(r.remaining(), 8u);
    EXPECT_TRUE(r.canRead(8));
    // 4 items of 2 bytes use up the 8 that remain, so the limit itself is still allowed.
    EXPECT_TRUE(r.canReadItems(4, 2));
    EXPECT_TRUE(r.ok());
    // 2^62 times 8 is 2^65, which wraps to 0 in 64 bits and would seem to fit if the product were
    // compared.
    EXPECT_FALSE(r.canReadItems(uint64_t(1) << 62, 8)); // the product overflows 64 bits
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.remaining(), 0u);

    ByteReader big(bytes, sizeof bytes);
    // Asking for too much is not a mere question: it fails the reader, so after a refused
    // canRead() no more can be read.
    EXPECT_FALSE(big.canRead(11));
    EXPECT_TRUE(big.failed());
}

TEST(ByteReader, TakeGivesABoundedReaderOverABlock)
{
    const unsigned char bytes[] = {0, 0, 0, 1, 0, 0, 0, 2, 9};
    ByteReader r(bytes, sizeof bytes);
    // Takes 4 bytes out of r and moves it past them. The two readers fail apart from each other:
    // reading beyond the block fails block, though r still has 5 bytes left and stays ok.
    ByteReader block = r.take(4);
    EXPECT_EQ(r.offset(), 4u);
    EXPECT_EQ(Util::readUInt32(block), 1u);
    EXPECT_EQ(Util::readByte(block), 0);
    EXPECT_TRUE(block.failed());
    EXPECT_TRUE(r.ok());

    // 6 bytes are asked for and 5 remain, so this time both the parent and the new reader fail,
    // and the new one has size 0.
    ByteReader tooLong = r.take(6);
    EXPECT_TRUE(tooLong.failed());
    EXPECT_EQ(tooLong.size(), 0u);
    EXPECT_TRUE(r.failed());

    // Filled with ones so that the zeros below are known to come from the failed read, which
    // clears the whole output instead of leaving old contents in it.
    char out[3] = {1, 1, 1};
    ByteReader shortOne(bytes, 2);
    EXPECT_FALSE(shortOne.readBytes(out, 3));
    EXPECT_EQ(out[0] | out[1] | out[2], 0);
}

TEST(ByteWriter, GrowsAndHandsOverItsBytes)
{
    // The writer starts with room for 2 bytes, less than one value, so the loop makes it grow from
    // the first write on.
    ByteWriter w(2);
    for (int i = 0; i < 1000; ++i)
        Util::writeUInt32(unsigned(i), w);
    EXPECT_EQ(w.size(), 4000u);
    // A length written first can be filled in once the record is complete.
    Util::swapUIntToChars(0xAABBCCDDu, reinterpret_cast<unsigned char*>(w.data()));
    BinaryData block = w.toBinaryData();
    EXPECT_EQ(block.size, 4000);
    EXPECT_EQ(block.hash, Util::hashData(block.data, block.size));
    // The reader is made over the block's own bytes, so block has to stay alive while r is in use.
    ByteReader r(block);
    EXPECT_EQ(Util::readUInt32(r), 0xAABBCCDDu);
    // The second value is still the 1 from the loop, so filling in the first four bytes touched
    // nothing after them.
    EXPECT_EQ(Util::readUInt32(r), 1u);
    // The buffer went with the block; the writer starts again empty.
    EXPECT_EQ(w.size(), 0u);
    Util::writeUInt32(3, w);
    const std::vector<char> bytes = w.take();
    EXPECT_EQ(bytes, std::vector<char>({0, 0, 0, 3}));
    EXPECT_EQ(w.size(), 0u);
}

TEST(ByteWriter, AMovedWriterLeavesItsSourceEmptyAndApart)
{
    ByteWriter source(64);
    Util::writeUInt32(1, source);
    // A moved-from writer stays usable here: it must be empty and able to write again, which the
    // standard does not promise for moved-from types in general.
    ByteWriter moved(std::move(source));
    EXPECT_EQ(moved.size(), 4u);
    // The source writes into a buffer of its own, never into the one it gave away.
    EXPECT_EQ(source.size(), 0u);
    Util::writeUInt32(2, source);
    Util::writeUInt32(3, moved);
    // Were the buffer shared, the 2 and the 3 would land in the same bytes and one of these
    // results would be wrong.
    EXPECT_EQ(source.take(), std::vector<char>({0, 0, 0, 2}));
    EXPECT_EQ(moved.take(), std::vector<char>({0, 0, 0, 1, 0, 0, 0, 3}));

    ByteWriter assigned;
    Util::writeUInt32(4, moved);
    // The same rule for move assignment. moved was emptied by take() above, so the 4 is all that
    // passes to assigned and the 5 goes into a fresh buffer.
    assigned = std::move(moved);
    Util::writeUInt32(5, moved);
    EXPECT_EQ(assigned.take(), std::vector<char>({0, 0, 0, 4}));
    EXPECT_EQ(moved.take(), std::vector<char>({0, 0, 0, 5}));
}

TEST(ByteWriter, ClearKeepsTheRoomForTheNextRecord)
{
    ByteWriter w(16);
    Util::writeUInt32(7, w);
    const char* buffer = w.data();
    w.clear();
    EXPECT_EQ(w.size(), 0u);
    Util::writeUInt32(8, w);
    // An equal address shows that clear() kept the buffer. The 16 bytes asked for hold either
    // record, so growth cannot move it in between.
    EXPECT_EQ(w.data(), buffer);
    EXPECT_EQ(w.take(), std::vector<char>({0, 0, 0, 8}));
}
