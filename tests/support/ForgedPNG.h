#pragma once
// Image files written byte by byte, so that a test can make a header claim what the
// pixels do not hold.
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace forged {

using Bytes = std::vector<unsigned char>;

inline void putBE32(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

inline void putBE16(Bytes& out, uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

inline void putChunk(Bytes& out, const char* type, const Bytes& data)
{
    putBE32(out, uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBE32(out, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// A well-formed PNG header that claims a size, with a token of image data.
inline Bytes forgedPNG(uint32_t width, uint32_t height)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    putBE32(ihdr, width);
    putBE32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    putChunk(out, "IHDR", ihdr);
    putChunk(out, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    putChunk(out, "IEND", {});
    return out;
}

} // namespace forged
