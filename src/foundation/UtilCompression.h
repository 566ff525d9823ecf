#pragma once
// Deflate compression of byte blocks (zlib streams) and Base64 text.
#include "foundation/BinaryData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Util {

// The zlib stream of the block's bytes; invalid when the block is.
BinaryData zipData(const BinaryData& src);
// The same on a raw array; invalid for a null array or a length of 0 or less.
BinaryData zipData(const unsigned char* bytes, int length);

// Inflates the zlib stream held in src. Every caller states how large the output
// may grow: a stream that would inflate beyond maxBytes, a damaged stream and a
// stream that ends before its end marker all give an invalid block. With the size
// the stream inflates to (expectedBytes) it is inflated straight into a block of
// that size; a wrong size only costs time.
BinaryData unzipData(const BinaryData& src, int64_t maxBytes, bool skipHash = false, int64_t expectedBytes = 0);
// The first bytes the zlib stream inflates to, at most maxBytes, for a look at a
// record's head: valid also when the stream goes on, invalid when it is damaged.
BinaryData unzipHead(const unsigned char* bytes, int64_t length, int maxBytes);

// A zlib stream inflated front to back a piece at a time, for a look through a
// stream whose whole output need not be held.
class InflateStream {
public:
    InflateStream(const unsigned char* bytes, int64_t length);
    ~InflateStream();
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    // Writes the next count bytes of the output to into; false, for good, when the
    // stream is damaged or ends before them.
    bool read(unsigned char* into, size_t count);

private:
    struct State;
    std::unique_ptr<State> mState;
};

// Standard Base64 (RFC 4648) with '=' padding and no line breaks.
std::string convertDataToBase64(const unsigned char* bytes, int length);

} // namespace Util
