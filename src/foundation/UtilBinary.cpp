/*
 * Moves strings, blocks and numbers between memory and a flat run of bytes. The writers append and
 * the readers advance a cursor; the strings and blocks carry only a terminator or a length, so
 * fields must be read in the order they were written. A failed read marks the reader and moves its
 * cursor to the end, and the string and block readers then return empty values, so a caller can
 * read several fields and test for failure once.
 */
#include "foundation/UtilBinary.h"

#include "foundation/Loggin.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Util {

namespace {

// Zero-terminated units of unitBytes each from the cursor: the number of units
// before the terminator, or -1 when the end comes first.
int64_t terminatedLength(const ByteReader& in, int unitBytes)
{
    // The division drops an incomplete last unit: 5 bytes left hold 2 two-byte units.
    const uint64_t units = in.remaining() / unitBytes;
    if (units == 0)
        return -1;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data()) + in.offset();
    for (uint64_t i = 0; i < units; ++i) {
        const unsigned char* unit = p + i * unitBytes;
        // A two-byte unit ends the text only when both bytes are zero; the letter A, stored as 41
        // 00, does not.
        if (unit[0] == 0 && (unitBytes == 1 || unit[1] == 0))
            return int64_t(i);
    }
    return -1;
}

} // namespace

// ---- ByteReader

ByteReader::ByteReader(const void* bytes, uint64_t size)
    : mData(static_cast<const char*>(bytes)), mSize(bytes ? size : 0)
{
}

// The size is tested while still signed: -1 converted to uint64_t would pass for an enormous
// block.
ByteReader::ByteReader(const BinaryData& block)
    : ByteReader(block.data, block.data && block.size > 0 ? uint64_t(block.size) : 0)
{
}

void ByteReader::fail()
{
    mFailed = true;
    mOffset = mSize;
}

bool ByteReader::canReadItems(uint64_t count, uint64_t itemBytes)
{
    // Tested by division, because the product could wrap: 2^61 items of 8 bytes would come to 0
    // and pass as nothing to read. The zero test protects the division.
    if (itemBytes != 0 && count > UINT64_MAX / itemBytes) {
        fail();
        return false;
    }
    return canRead(count * itemBytes);
}

ByteReader ByteReader::take(uint64_t n)
{
    // The part points into the same bytes without copying them, so they must outlive it. When
    // fewer than n remain, the part returned has already failed too, so code that sees only the
    // part notices.
    const char* at = consume(n);
    if (!at) {
        ByteReader empty;
        empty.fail();
        return empty;
    }
    return ByteReader(at, n);
}

// ---- ByteWriter

void ByteWriter::reserve(std::size_t capacity)
{
    if (capacity <= this->capacity())
        return;
    const std::size_t written = size();
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[capacity]);
    if (written > 0)
        std::memcpy(bytes.get(), mBytes.get(), written);
    // The assignment frees the old buffer, so the bytes are copied beforehand and both pointers
    // are set anew. Pointers into the buffer obtained earlier are no longer valid.
    mBytes = std::move(bytes);
    mEnd = mBytes.get() + written;
    mLimit = mBytes.get() + capacity;
}

std::vector<char> ByteWriter::take()
{
    std::vector<char> bytes(data(), data() + size());
    *this = ByteWriter();
    return bytes;
}

BinaryData ByteWriter::toBinaryData(bool skipHash)
{
    const std::size_t written = size();
    const int size = int(written);
    // A buffer reserved far beyond what was written is not kept for the life of the block.
    if (!mBytes || written < capacity() / 2) {
        // With 1000 bytes reserved and 400 written, a block of exactly 400 is copied out; with 600
        // written the buffer itself is handed over below. An empty writer gets an allocation of 1
        // byte with size 0.
        auto* bytes = new unsigned char[std::max<std::size_t>(written, 1)];
        if (written > 0)
            std::memcpy(bytes, mBytes.get(), written);
        *this = ByteWriter();
        return BinaryData(bytes, size, skipHash);
    }
    // Released before the writer is reset, which would otherwise free the bytes handed to the
    // block.
    unsigned char* bytes = mBytes.release();
    *this = ByteWriter();
    return BinaryData(bytes, size, skipHash);
}

// ---- writers

void writeString(const std::string& value, ByteWriter& out)
{
    // The text ends at its first zero byte: written whole, the reader would end it there
    // and take the rest of it as the fields that follow.
    const size_t length = std::min(value.size(), value.find('\0'));
    // Without a zero byte find returns npos, the largest size_t, so length is the full size. "abc"
    // takes 4 bytes, an empty string 1.
    char* at = out.grow(length + 1);
    std::memcpy(at, value.data(), length);
    at[length] = 0;
}

void writeBinaryData(const BinaryData& block, ByteWriter& out)
{
    // A null or empty block is written as length 0 with no bytes after it.
    const int size = block.data && block.size > 0 ? block.size : 0;
    writeUInt32(unsigned(size), out);
    out.writeBytes(block.data, size_t(size));
}

// ---- readers

std::string readString(ByteReader& in)
{
    const int64_t length = in.ok() ? terminatedLength(in, 1) : -1;
    if (length < 0) {
        in.fail();
        return std::string();
    }
    // The terminator is consumed as well, so that the next field starts right behind it.
    const char* at = in.consume(uint64_t(length) + 1);
    return std::string(at, size_t(length));
}

QString readQString(ByteReader& in)
{
    // The INT_MAX limit is there because the text is sized and indexed with int.
    const int64_t length = in.ok() ? terminatedLength(in, 2) : -1;
    if (length < 0 || length > INT_MAX) {
        in.fail();
        return QString();
    }
    const unsigned char* at = in.consumeUnsigned((uint64_t(length) + 1) * 2);
    QString text(int(length), Qt::Uninitialized);
    // Units are stored low byte first and joined byte by byte, so E9 00 gives U+00E9 whatever the
    // machine's byte order or the data's alignment.
    for (int64_t i = 0; i < length; ++i)
        text[int(i)] = QChar(ushort(at[2 * i] | (at[2 * i + 1] << 8)));
    return text;
}

BinaryData readBinaryData(ByteReader& in)
{
    const uint64_t length = readUInt32(in);
    if (in.failed())
        return BinaryData();
    // The length comes from the data itself, so it is checked before anything is allocated: a
    // prefix of 0xFFFFFFFF fails here and does not ask for 4 GB.
    if (length > in.remaining() || length > uint64_t(INT_MAX)) {
        Util::debuggerBreak("Not enough binary data available");
        in.fail();
        return BinaryData();
    }
    unsigned char* bytes = new unsigned char[length];
    in.readBytes(bytes, length);
    return BinaryData(bytes, int(length));
}

// ---- loose bytes

unsigned int swapCharsToUInt(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    const unsigned char bytes[4] = {a, b, c, d};
    return loadUInt32(bytes);
}

void swapUIntToChars(unsigned int value, unsigned char* out)
{
    storeUInt32(value, out);
}

unsigned int swapuint(unsigned int value)
{
    // Reverses the byte order: 0x11223344 becomes 0x44332211, and a second call restores it.
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

int swapCharsToInt(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    // Takes off the bias that swapIntToChars adds before storing.
    return int(swapCharsToUInt(a, b, c, d) - kInt32Bias);
}

void swapIntToChars(int value, unsigned char* out)
{
    // Converted to unsigned first, so that adding the bias to a negative value wraps and does not
    // overflow.
    storeUInt32(uint32_t(value) + kInt32Bias, out);
}

void swapFloatToChars(float value, unsigned char* out)
{
    // Stores the bit pattern, not a converted number: 1.0f goes out as 0x3F800000.
    storeUInt32(floatBits(value), out);
}

float swapCharsToFloat(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    return bitsFloat(swapCharsToUInt(a, b, c, d));
}

} // namespace Util
