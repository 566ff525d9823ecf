#pragma once
// Opening a display mode's state block for its fields.
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace ModeStateBlock {

// The block at offset within data[0, length), logged as loaded into the named mode: its version and a reader over the
// fields after the five framing bytes, ending at the stored length but never past
// length; offset moves past the block. False, with nothing moved, for a block
// shorter than its framing.
inline bool open(const std::string& mode, const char* data, int& offset, int length, unsigned char& version,
                 Util::ByteReader& fields)
{
    const int start = offset;
    Loggin::instance()(LOG_INFO, "loading %i bytes to the %s drawer\n", data ? length - start : 0, mode.c_str());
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

// The next field into value when the block holds it whole and it is a finite
// number; otherwise value keeps what it holds (and a short block reads no further).
inline void readFinite(Util::ByteReader& in, float& value)
{
    float read = value;
    if (FavelDrawer::read(in, read) && std::isfinite(read))
        value = read;
}

} // namespace ModeStateBlock
