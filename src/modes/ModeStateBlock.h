#pragma once
// Opening a display mode's state block for its fields.
#include "foundation/UtilBinary.h"

#include <algorithm>
#include <cstdint>

namespace ModeStateBlock {

// The block at offset within data[0, length): its version and a reader over the
// fields after the five framing bytes, ending at the stored length but never past
// length; offset moves past the block. False, with nothing moved, for a block
// shorter than its framing.
inline bool open(const char* data, int& offset, int length, unsigned char& version, Util::ByteReader& fields)
{
    const int start = offset;
    if (!data || start < 0 || length - start < 5)
        return false;
    const auto* at = reinterpret_cast<const unsigned char*>(data + start);
    const uint32_t stored = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
    // The stored length is not trusted: the block ends within length.
    const int size = int(std::clamp<int64_t>(stored, 5, length - start));
    version = at[4];
    fields = Util::ByteReader(data + start + 5, uint64_t(size - 5));
    offset = start + size;
    return true;
}

} // namespace ModeStateBlock
