#pragma once
// Lists of selection pixels grown by runs: each record is put together as one word and
// written once, in one store, straight into the list, so that runs of them are made in
// vector lanes.
#include "brush/SelectionPixel.h"

#include <cstring>
#include <iterator>

static_assert(sizeof(SelectionPixel) == 8 && offsetof(SelectionPixel, y) == 2 && offsetof(SelectionPixel, weight) == 4,
              "a selection pixel is x, y and weight in eight bytes");

inline SelectionPixel recordOf(int x, int y, float weight)
{
    uint32_t bits;
    std::memcpy(&bits, &weight, sizeof bits);
    const uint64_t word = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                              ? uint64_t(bits) << 32 | uint64_t(uint16_t(y)) << 16 | uint16_t(x)
                              : uint64_t(uint16_t(x)) << 48 | uint64_t(uint16_t(y)) << 32 | bits;
    SelectionPixel record;
    std::memcpy(static_cast<void*>(&record), &word, sizeof record);
    return record;
}

// The records make(0), make(1), ... as std::vector::insert reads them: the list grows
// by them without zero-filling its new records first.
template <typename Make>
class MadeRecords {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = SelectionPixel;
    using difference_type = std::ptrdiff_t;
    using pointer = const SelectionPixel*;
    using reference = SelectionPixel;

    MadeRecords(const Make& make, int k) : mMake(&make), mK(k) {}
    SelectionPixel operator*() const { return (*mMake)(mK); }
    MadeRecords& operator++()
    {
        ++mK;
        return *this;
    }
    MadeRecords operator++(int)
    {
        MadeRecords before = *this;
        ++mK;
        return before;
    }
    MadeRecords& operator--()
    {
        --mK;
        return *this;
    }
    MadeRecords& operator+=(difference_type n)
    {
        mK += int(n);
        return *this;
    }
    difference_type operator-(const MadeRecords& other) const { return mK - other.mK; }
    bool operator==(const MadeRecords& other) const { return mK == other.mK; }
    bool operator!=(const MadeRecords& other) const { return mK != other.mK; }

private:
    const Make* mMake;
    int mK;
};

// Appends make(0) .. make(count - 1) to list.
template <typename Make>
void appendRecords(std::vector<SelectionPixel>& list, int count, const Make& make)
{
    list.insert(list.end(), MadeRecords<Make>(make, 0), MadeRecords<Make>(make, count));
}
