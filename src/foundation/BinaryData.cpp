#include "foundation/BinaryData.h"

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

unsigned int hashData(const unsigned char* bytes, int64_t length)
{
    if (!bytes)
        return 0;
    uint32_t h = 1234;
    int64_t i = 0;
    // Four steps of h * 31 + b folded into one: 31^4 = 923521, 31^3 = 29791, 31^2 = 961.
    for (; i + 4 <= length; i += 4)
        h = h * 923521u + bytes[i] * 29791u + bytes[i + 1] * 961u + bytes[i + 2] * 31u + bytes[i + 3];
    for (; i < length; ++i)
        h = h * 31u + bytes[i];
    return h;
}

} // namespace Util
