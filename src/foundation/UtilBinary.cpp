#include "foundation/UtilBinary.h"

#include "foundation/Loggin.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Util {

namespace {

constexpr uint32_t kInt32Bias = 0x07FFFFFF;

void putBigEndian32(uint32_t value, unsigned char* out)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

uint32_t getBigEndian32(const unsigned char* in)
{
    return (uint32_t(in[0]) << 24) | (uint32_t(in[1]) << 16) | (uint32_t(in[2]) << 8) | uint32_t(in[3]);
}

uint32_t floatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float bitsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

unsigned char* growUnsigned(ByteWriter& out, std::size_t n)
{
    return reinterpret_cast<unsigned char*>(out.grow(n));
}

const unsigned char* consumeUnsigned(ByteReader& in, uint64_t n)
{
    return reinterpret_cast<const unsigned char*>(in.consume(n));
}

// Zero-terminated units of unitBytes each from the cursor: the number of units
// before the terminator, or -1 when the end comes first.
int64_t terminatedLength(const ByteReader& in, int unitBytes)
{
    const uint64_t units = in.remaining() / unitBytes;
    if (units == 0)
        return -1;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data()) + in.offset();
    for (uint64_t i = 0; i < units; ++i) {
        const unsigned char* unit = p + i * unitBytes;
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

ByteReader::ByteReader(const BinaryData& block)
    : ByteReader(block.data, block.data && block.size > 0 ? uint64_t(block.size) : 0)
{
}

void ByteReader::fail()
{
    mFailed = true;
    mOffset = mSize;
}

bool ByteReader::canRead(uint64_t bytes)
{
    if (!mFailed && bytes <= remaining())
        return true;
    fail();
    return false;
}

bool ByteReader::canReadItems(uint64_t count, uint64_t itemBytes)
{
    if (itemBytes != 0 && count > UINT64_MAX / itemBytes) {
        fail();
        return false;
    }
    return canRead(count * itemBytes);
}

const char* ByteReader::consume(uint64_t n)
{
    if (!canRead(n))
        return nullptr;
    const char* at = mData + mOffset;
    mOffset += n;
    return at;
}

bool ByteReader::readBytes(void* out, uint64_t n)
{
    const char* at = consume(n);
    if (!at) {
        std::memset(out, 0, n);
        return false;
    }
    if (n > 0)
        std::memcpy(out, at, n);
    return true;
}

bool ByteReader::skip(uint64_t n)
{
    return consume(n) != nullptr;
}

ByteReader ByteReader::take(uint64_t n)
{
    const char* at = consume(n);
    if (!at) {
        ByteReader empty;
        empty.fail();
        return empty;
    }
    return ByteReader(at, n);
}

// ---- ByteWriter

ByteWriter::ByteWriter(std::size_t reserveBytes) : mBytes(reserveBytes) {}

char* ByteWriter::grow(std::size_t n)
{
    const std::size_t needed = mSize + n;
    if (needed > mBytes.size())
        mBytes.resize(std::max({needed, mBytes.size() * 2, std::size_t(64)}));
    char* at = mBytes.data() + mSize;
    mSize = needed;
    return at;
}

void ByteWriter::writeBytes(const void* bytes, std::size_t n)
{
    if (n > 0)
        std::memcpy(grow(n), bytes, n);
}

std::vector<char> ByteWriter::take()
{
    mBytes.resize(mSize);
    mSize = 0;
    return std::move(mBytes);
}

BinaryData ByteWriter::toBinaryData(bool skipHash) const
{
    unsigned char* bytes = new unsigned char[mSize];
    if (mSize > 0)
        std::memcpy(bytes, mBytes.data(), mSize);
    return BinaryData(bytes, int(mSize), skipHash);
}

// ---- writers

void writeUInt32(unsigned int value, ByteWriter& out)
{
    putBigEndian32(value, growUnsigned(out, 4));
}

void writeFloat32(float value, ByteWriter& out)
{
    putBigEndian32(floatBits(value), growUnsigned(out, 4));
}

void oldWriteInt32(int value, ByteWriter& out)
{
    putBigEndian32(uint32_t(value) + kInt32Bias, growUnsigned(out, 4));
}

void writeInt16(short value, ByteWriter& out)
{
    unsigned char* at = growUnsigned(out, 2);
    const uint16_t bits = uint16_t(value);
    at[0] = static_cast<unsigned char>(bits);
    at[1] = static_cast<unsigned char>(bits >> 8);
}

void writeInt64(long long value, ByteWriter& out)
{
    const uint64_t bits = uint64_t(value);
    unsigned char* at = growUnsigned(out, 8);
    putBigEndian32(uint32_t(bits), at);
    putBigEndian32(uint32_t(bits >> 32), at + 4);
}

void writeByte(char value, ByteWriter& out)
{
    *out.grow(1) = value;
}

void writeString(const std::string& value, ByteWriter& out)
{
    char* at = out.grow(value.size() + 1);
    std::memcpy(at, value.data(), value.size());
    at[value.size()] = 0;
}

void writeBinaryData(const BinaryData& block, ByteWriter& out)
{
    const int size = block.data && block.size > 0 ? block.size : 0;
    writeUInt32(unsigned(size), out);
    out.writeBytes(block.data, size_t(size));
}

// ---- readers

unsigned int readUInt32(ByteReader& in)
{
    const unsigned char* at = consumeUnsigned(in, 4);
    return at ? getBigEndian32(at) : 0;
}

float readFloat32(ByteReader& in)
{
    const unsigned char* at = consumeUnsigned(in, 4);
    return at ? bitsFloat(getBigEndian32(at)) : 0.0f;
}

int oldReadInt32(ByteReader& in)
{
    const unsigned char* at = consumeUnsigned(in, 4);
    return at ? int(getBigEndian32(at) - kInt32Bias) : 0;
}

short readInt16(ByteReader& in)
{
    const unsigned char* at = consumeUnsigned(in, 2);
    return at ? short(uint16_t(at[0] | (at[1] << 8))) : short(0);
}

long long readInt64(ByteReader& in)
{
    const unsigned char* at = consumeUnsigned(in, 8);
    if (!at)
        return 0;
    return (long long)(uint64_t(getBigEndian32(at)) | (uint64_t(getBigEndian32(at + 4)) << 32));
}

char readByte(ByteReader& in)
{
    const char* at = in.consume(1);
    return at ? *at : 0;
}

std::string readString(ByteReader& in)
{
    const int64_t length = in.ok() ? terminatedLength(in, 1) : -1;
    if (length < 0) {
        in.fail();
        return std::string();
    }
    const char* at = in.consume(uint64_t(length) + 1);
    return std::string(at, size_t(length));
}

QString readQString(ByteReader& in)
{
    const int64_t length = in.ok() ? terminatedLength(in, 2) : -1;
    if (length < 0 || length > INT_MAX) {
        in.fail();
        return QString();
    }
    const unsigned char* at = consumeUnsigned(in, (uint64_t(length) + 1) * 2);
    QString text(int(length), Qt::Uninitialized);
    for (int64_t i = 0; i < length; ++i)
        text[int(i)] = QChar(ushort(at[2 * i] | (at[2 * i + 1] << 8)));
    return text;
}

BinaryData readBinaryData(ByteReader& in)
{
    const uint64_t length = readUInt32(in);
    if (in.failed())
        return BinaryData();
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
    return getBigEndian32(bytes);
}

void swapUIntToChars(unsigned int value, unsigned char* out)
{
    putBigEndian32(value, out);
}

unsigned int swapuint(unsigned int value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

int swapCharsToInt(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    return int(swapCharsToUInt(a, b, c, d) - kInt32Bias);
}

void swapIntToChars(int value, unsigned char* out)
{
    putBigEndian32(uint32_t(value) + kInt32Bias, out);
}

void swapFloatToChars(float value, unsigned char* out)
{
    putBigEndian32(floatBits(value), out);
}

float swapCharsToFloat(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    return bitsFloat(swapCharsToUInt(a, b, c, d));
}

} // namespace Util
