#pragma once
// The binary codec of every serialised record: fixed byte layouts over a bounded
// read cursor and a growing write buffer. int16 is little-endian; every other
// multi-byte value is big-endian; int64 is two big-endian words, the low word first.
#include "foundation/BinaryData.h"

#include <QString>

#include <cstddef>
#include <cstdint>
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
    bool canRead(uint64_t bytes);
    // The same for count items of itemBytes each, without overflow.
    bool canReadItems(uint64_t count, uint64_t itemBytes);

    // The next n bytes, and the cursor moves past them; null (and failed) when
    // fewer remain.
    const char* consume(uint64_t n);
    // Copies the next n bytes; on failure out is zero-filled.
    bool readBytes(void* out, uint64_t n);
    bool skip(uint64_t n);
    // A reader over the next n bytes, e.g. a block with a length prefix; the
    // cursor moves past them. An empty, failed reader when fewer remain.
    ByteReader take(uint64_t n);

private:
    const char* mData = nullptr;
    uint64_t mSize = 0;
    uint64_t mOffset = 0;
    bool mFailed = false;
};

// A write buffer that grows as it is written; its size is the write offset.
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::size_t reserveBytes);

    std::size_t size() const { return mSize; }
    // The bytes written so far; writable, so that a length can be filled in afterwards.
    char* data() { return mBytes.data(); }
    const char* data() const { return mBytes.data(); }

    // Appends n bytes and returns where they go.
    char* grow(std::size_t n);
    void writeBytes(const void* bytes, std::size_t n);
    void clear() { mSize = 0; }

    std::vector<char> take();
    BinaryData toBinaryData(bool skipHash = false) const;

private:
    std::vector<char> mBytes; // capacity; only the first mSize bytes are written
    std::size_t mSize = 0;
};

void writeUInt32(unsigned int value, ByteWriter& out);
void writeFloat32(float value, ByteWriter& out);
// The value plus 0x07FFFFFF with 32-bit wrap-around (older records).
void oldWriteInt32(int value, ByteWriter& out);
void writeInt16(short value, ByteWriter& out);
void writeInt64(long long value, ByteWriter& out);
void writeByte(char value, ByteWriter& out);
// The bytes of the text, then one zero byte.
void writeString(const std::string& value, ByteWriter& out);
// The size as unsigned 32-bit, then the bytes; an invalid block writes length 0.
void writeBinaryData(const BinaryData& block, ByteWriter& out);

unsigned int readUInt32(ByteReader& in);
float readFloat32(ByteReader& in);
int oldReadInt32(ByteReader& in);
short readInt16(ByteReader& in);
long long readInt64(ByteReader& in);
char readByte(ByteReader& in);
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
