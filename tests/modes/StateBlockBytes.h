#pragma once
// The bytes of hand-made mode state blocks: fields most significant byte first,
// joined with +.
#include "foundation/QMath.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

inline Bytes be(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes be(QMath::Vec4 c) { return be(c.x) + be(c.y) + be(c.z) + be(c.w); }

} // namespace
