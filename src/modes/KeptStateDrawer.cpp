/*
 * Carries a mode's state block through a load and a save as raw bytes, without reading its
 * settings.
 */
#include "modes/KeptStateDrawer.h"

#include <algorithm>
#include <cstdint>

void KeptStateDrawer::saveState(Util::ByteWriter& out)
{
    // Nothing was loaded, so there are no bytes to repeat.
    if (mKeptState.empty()) {
        FavelDrawer::saveState(out);
        return;
    }
    const size_t start = out.size();
    out.writeBytes(mKeptState.data(), mKeptState.size());
    finishStateBlock(out, start);
}

bool KeptStateDrawer::loadData(const char* data, int& offset, int length)
{
    const int start = offset;
    // The base's read comes first: the bytes it consumed are the least the block can be.
    if (!FavelDrawer::loadData(data, offset, length))
        return false;
    const auto* at = reinterpret_cast<const unsigned char*>(data + start);
    const uint32_t stored = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
    // The stored length is not trusted: the block ends within length.
    const int size = int(std::clamp<int64_t>(stored, offset - start, length - start));
    // If the base read 5 bytes and 25 remain from start, a stored 40 keeps 25 bytes and a stored 2
    // keeps 5.
    mKeptState.assign(data + start, data + start + size);
    offset = start + size;
    return true;
}
