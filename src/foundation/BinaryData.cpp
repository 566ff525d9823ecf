#include "foundation/BinaryData.h"
#include "foundation/HashCopy.h"

#include <cstdint>
#include <cstring>

BinaryData::BinaryData() : refCount(new int(1)) {}

BinaryData::BinaryData(unsigned char* bytes, int size, bool skipHash)
    : data(bytes), size(size), valid(true), refCount(new int(1))
{
    if (!skipHash)
        updateHash();
}

BinaryData::BinaryData(const BinaryData& other)
    : name(other.name), hash(other.hash), data(other.data), size(other.size), valid(other.valid),
      refCount(other.refCount), keepData(other.keepData)
{
    addRef();
}

BinaryData& BinaryData::operator=(const BinaryData& other)
{
    const bool sameShare = refCount == other.refCount;
    if (!sameShare)
        minusRef();
    name = other.name;
    refCount = other.refCount;
    data = other.data;
    size = other.size;
    valid = other.valid;
    hash = other.hash;
    keepData = other.keepData;
    if (!sameShare)
        addRef();
    return *this;
}

BinaryData::~BinaryData()
{
    minusRef();
}

BinaryData BinaryData::clone() const
{
    BinaryData copy;
    copy.name = name;
    copy.hash = hash;
    copy.size = size;
    copy.valid = valid;
    copy.keepData = keepData;
    if (data) {
        copy.data = new unsigned char[size > 0 ? size : 0];
        if (size > 0)
            std::memcpy(copy.data, data, size);
    }
    return copy;
}

void BinaryData::addRef()
{
    if (refCount)
        ++*refCount;
}

void BinaryData::minusRef()
{
    if (!refCount)
        return;
    const bool last = --*refCount == 0;
    if (last)
        delete refCount;
    // Without a share this value no longer refers to the bytes, so a second
    // release (the destructor after an explicit call) changes nothing.
    refCount = nullptr;
    if (last && keepData)
        return;
    if (last)
        delete[] data;
    data = nullptr;
    size = 0;
    valid = false;
}

void BinaryData::updateHash()
{
    if (data)
        hash = Util::hashData(data, size);
}

namespace Util {

namespace {

constexpr int kBlock = 128;

// The weights 31^(kBlock - 1 - k) of a block's bytes, modulo 2^32, each split into
// signed 16-bit halves with b * w = b * low + (b * high << 16) modulo 2^32, so a
// block's sum is two 16-bit dot products.
struct BlockWeights {
    int16_t low[kBlock] = {};
    int16_t high[kBlock] = {};
    uint32_t step = 1; // 31^kBlock
    constexpr BlockWeights()
    {
        for (int k = kBlock - 1; k >= 0; --k) {
            const uint32_t w = step, l = w & 0xffffu;
            low[k] = int16_t(l >= 0x8000u ? int32_t(l) - 0x10000 : int32_t(l));
            const uint32_t h = ((w >> 16) + (l >= 0x8000u ? 1u : 0u)) & 0xffffu;
            high[k] = int16_t(h >= 0x8000u ? int32_t(h) - 0x10000 : int32_t(h));
            step *= 31u;
        }
    }
};
constexpr BlockWeights kWeights;

// hashMore's steps; with kCopy each block is copied to `to` as it is summed, so the
// copy's memory traffic and the sums overlap.
template <bool kCopy>
unsigned int hashSteps(unsigned int h, const unsigned char* __restrict bytes, unsigned char* __restrict to,
                       int64_t length)
{
    // h * 31 + b over a block is h * 31^kBlock + the block's bytes times their weights.
    int64_t i = 0;
    for (; i + kBlock <= length; i += kBlock) {
        if constexpr (kCopy)
            std::memcpy(to + i, bytes + i, kBlock);
        // At most 128 * 255 * 2^15 in magnitude: neither sum overflows.
        int32_t low = 0, high = 0;
        for (int k = 0; k < kBlock; ++k) {
            low += int32_t(bytes[i + k]) * kWeights.low[k];
            high += int32_t(bytes[i + k]) * kWeights.high[k];
        }
        h = h * kWeights.step + unsigned(low) + (unsigned(high) << 16);
    }
    for (; i < length; ++i) {
        if constexpr (kCopy)
            to[i] = bytes[i];
        h = h * 31u + bytes[i];
    }
    return h;
}

} // namespace

unsigned int hashData(const unsigned char* bytes, int64_t length)
{
    return bytes ? hashMore(kHashStart, bytes, length) : 0;
}

unsigned int hashMore(unsigned int h, const unsigned char* bytes, int64_t length)
{
    return hashSteps<false>(h, bytes, nullptr, length);
}

unsigned int copyHashing(unsigned int h, const unsigned char* from, unsigned char* to, int64_t length)
{
    return hashSteps<true>(h, from, to, length);
}

} // namespace Util
