#pragma once
// The binary codec of every serialised record: fixed byte layouts over a bounded
// read cursor and a growing write buffer. int16 is little-endian; every other
// multi-byte value is big-endian; int64 is two big-endian words, the low word first.
#include "foundation/BinaryData.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Util {

// A read cursor over bytes it does not own. A read that would pass the end fails:
// it yields 0 or an empty value, moves the cursor to the end and sets the failure
// flag, which stays set, so a record reader checks ok() once at its end.
class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void* bytes, uint64_t size);
    explicit ByteReader(const BinaryData& block);

    uint64_t size() const { return mSize; }
    uint64_t offset() const { return mOffset; }
    uint64_t remaining() const { return mSize - mOffset; }
    bool atEnd() const { return mOffset == mSize; }
    bool ok() const { return !mFailed; }
    bool failed() const { return mFailed; }
    const char* data() const { return mData; }

    // Marks the record bad (a reader that finds a value it cannot accept).
    void fail();
    // Whether that many bytes remain; when not, the reader fails. Check a count
    // from the data this way before allocating for it.
    bool canRead(uint64_t bytes)
    {
        if (!mFailed && bytes <= mSize - mOffset)
            return true;
        fail();
        return false;
    }
    // The same for count items of itemBytes each, without overflow.
    bool canReadItems(uint64_t count, uint64_t itemBytes);

    // The next n bytes, and the cursor moves past them; null (and failed) when
    // fewer remain. A fixed-size record is consumed once and its fields decoded
    // from the pointer with the load functions below: one bounds check per record.
    const char* consume(uint64_t n)
    {
        if (!canRead(n))
            return nullptr;
        const char* at = mData + mOffset;
        mOffset += n;
        return at;
    }
    const unsigned char* consumeUnsigned(uint64_t n) { return reinterpret_cast<const unsigned char*>(consume(n)); }
    // Copies the next n bytes; on failure out is zero-filled.
    bool readBytes(void* out, uint64_t n)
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
    bool skip(uint64_t n) { return consume(n) != nullptr; }
    // A reader over the next n bytes, e.g. a block with a length prefix; the
    // cursor moves past them. An empty, failed reader when fewer remain.
    ByteReader take(uint64_t n);

private:
    const char* mData = nullptr;
    uint64_t mSize = 0;
    uint64_t mOffset = 0;
    bool mFailed = false;
};

// A write buffer that grows as it is written; its size is the write offset. The
// bytes past the write offset are reserved, never filled.
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::size_t reserveBytes) { reserve(reserveBytes); }
    // The write position and the end of the room are pointers into the buffer, so
    // the source of a move is left empty rather than pointing into what it gave away.
    ByteWriter(ByteWriter&& other) noexcept { *this = std::move(other); }
    ByteWriter& operator=(ByteWriter&& other) noexcept
    {
        mBytes = std::move(other.mBytes);
        mEnd = std::exchange(other.mEnd, nullptr);
        mLimit = std::exchange(other.mLimit, nullptr);
        return *this;
    }

    std::size_t size() const { return std::size_t(mEnd - mBytes.get()); }
    // The bytes written so far; writable, so that a length can be filled in afterwards.
    char* data() { return reinterpret_cast<char*>(mBytes.get()); }
    const char* data() const { return reinterpret_cast<const char*>(mBytes.get()); }

    // Makes room for that many bytes in all, so that writes up to it do not move the buffer.
    void reserve(std::size_t capacity);
    // Makes room for n more bytes, at least doubling the buffer when it moves.
    void makeRoom(std::size_t n)
    {
        if (n > std::size_t(mLimit - mEnd))
            reserve(std::max({size() + n, capacity() * 2, std::size_t(64)}));
    }
    // Appends n bytes and returns where they go. A write through the answer may
    // alias the writer's own fields as far as the compiler knows, so the next
    // field costs two loads: the write position and the end of the room.
    char* grow(std::size_t n)
    {
        makeRoom(n);
        return reinterpret_cast<char*>(std::exchange(mEnd, mEnd + n));
    }
    unsigned char* growUnsigned(std::size_t n) { return reinterpret_cast<unsigned char*>(grow(n)); }
    void writeBytes(const void* bytes, std::size_t n)
    {
        if (n > 0)
            std::memcpy(grow(n), bytes, n);
    }
    void clear() { mEnd = mBytes.get(); }

    // A copy of the bytes; the writer is left empty.
    std::vector<char> take();
    // Hands the buffer over without copying it (unless it is mostly unwritten); the
    // writer is left empty.
    BinaryData toBinaryData(bool skipHash = false);

private:
    std::size_t capacity() const { return std::size_t(mLimit - mBytes.get()); }

    std::unique_ptr<unsigned char[]> mBytes;
    unsigned char* mEnd = nullptr;
    unsigned char* mLimit = nullptr;
};

// The fixed layouts on bytes in memory, for records consumed or grown whole.
inline void storeUInt32(uint32_t value, unsigned char* out)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}
inline uint32_t loadUInt32(const unsigned char* in)
{
    return (uint32_t(in[0]) << 24) | (uint32_t(in[1]) << 16) | (uint32_t(in[2]) << 8) | uint32_t(in[3]);
}
inline void storeInt16(short value, unsigned char* out)
{
    const uint16_t bits = uint16_t(value);
    out[0] = static_cast<unsigned char>(bits);
    out[1] = static_cast<unsigned char>(bits >> 8);
}
inline short loadInt16(const unsigned char* in) { return short(uint16_t(in[0] | (in[1] << 8))); }
inline uint32_t floatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline float bitsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
constexpr uint32_t kInt32Bias = 0x07FFFFFF;

inline void writeUInt32(unsigned int value, ByteWriter& out) { storeUInt32(value, out.growUnsigned(4)); }
inline void writeFloat32(float value, ByteWriter& out) { storeUInt32(floatBits(value), out.growUnsigned(4)); }
// The value plus 0x07FFFFFF with 32-bit wrap-around (older records).
inline void oldWriteInt32(int value, ByteWriter& out) { storeUInt32(uint32_t(value) + kInt32Bias, out.growUnsigned(4)); }
inline void writeInt16(short value, ByteWriter& out) { storeInt16(value, out.growUnsigned(2)); }
inline void writeInt64(long long value, ByteWriter& out)
{
    const uint64_t bits = uint64_t(value);
    unsigned char* at = out.growUnsigned(8);
    storeUInt32(uint32_t(bits), at);
    storeUInt32(uint32_t(bits >> 32), at + 4);
}
inline void writeByte(char value, ByteWriter& out) { *out.grow(1) = value; }
// The bytes of the text up to its first zero byte, then one zero byte.
void writeString(const std::string& value, ByteWriter& out);
// The size as unsigned 32-bit, then the bytes; an invalid block writes length 0.
void writeBinaryData(const BinaryData& block, ByteWriter& out);

inline unsigned int readUInt32(ByteReader& in)
{
    const unsigned char* at = in.consumeUnsigned(4);
    return at ? loadUInt32(at) : 0;
}
inline float readFloat32(ByteReader& in) { return bitsFloat(readUInt32(in)); }
inline int oldReadInt32(ByteReader& in)
{
    const unsigned char* at = in.consumeUnsigned(4);
    return at ? int(loadUInt32(at) - kInt32Bias) : 0;
}
inline short readInt16(ByteReader& in)
{
    const unsigned char* at = in.consumeUnsigned(2);
    return at ? loadInt16(at) : short(0);
}
inline long long readInt64(ByteReader& in)
{
    const unsigned char* at = in.consumeUnsigned(8);
    return at ? (long long)(uint64_t(loadUInt32(at)) | (uint64_t(loadUInt32(at + 4)) << 32)) : 0;
}
inline char readByte(ByteReader& in)
{
    const char* at = in.consume(1);
    return at ? *at : 0;
}
// Up to the first zero byte, which is consumed; with no zero byte before the end
// the read fails.
std::string readString(ByteReader& in);
// Little-endian 16-bit units up to a zero unit.
QString readQString(ByteReader& in);
// A length-prefixed block with its hash; a length past the end is reported, fails
// the reader and gives an invalid, empty block.
BinaryData readBinaryData(ByteReader& in);

// The same layouts on four loose bytes.
unsigned int swapCharsToUInt(unsigned char a, unsigned char b, unsigned char c, unsigned char d);
void swapUIntToChars(unsigned int value, unsigned char* out);
unsigned int swapuint(unsigned int value);
int swapCharsToInt(unsigned char a, unsigned char b, unsigned char c, unsigned char d);
void swapIntToChars(int value, unsigned char* out);
void swapFloatToChars(float value, unsigned char* out);
float swapCharsToFloat(unsigned char a, unsigned char b, unsigned char c, unsigned char d);

} // namespace Util
