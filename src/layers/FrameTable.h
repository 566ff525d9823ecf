#pragma once
// A value on each of the document's frames, stored as frame 0's value and one
// value for all later frames until frames differ: only then is there a table of
// every frame. It reads like an array of GridLimits::kMaxFrames entries; a
// writable entry (operator[] or iteration of a non-const table) makes the table.
#include "document/GridLimits.h"

#include <cstddef>
#include <cstring>
#include <vector>

template <typename T> class FrameTable {
public:
    static constexpr size_t kFrames = size_t(GridLimits::kMaxFrames);

    explicit FrameTable(const T& value = T()) : mFirst(value), mLater(value) {}

    const T& operator[](size_t f) const { return read(f); }
    T& operator[](size_t f) { return table()[f]; }

    // Writes one frame, making the table only for a value that differs from what
    // the frame holds (compared by bytes, so a value equal but for its padding or
    // its zero's sign still counts as different).
    void set(size_t f, const T& value)
    {
        if (sameBits(read(f), value))
            return;
        if (mTable.empty() && f == 0)
            mFirst = value;
        else
            table()[f] = value;
    }

    // Every frame holds the value.
    void fill(const T& value)
    {
        mTable.clear();
        mTable.shrink_to_fit();
        mFirst = mLater = value;
    }

    // Puts the value at frame f and moves the later frames one on; the last drops off.
    void insert(size_t f, T value)
    {
        if (unchangedByShift(f, value))
            return;
        std::vector<T>& t = table();
        t.pop_back();
        t.insert(t.begin() + std::ptrdiff_t(f), value);
    }

    // Takes frame f out, moving the later frames one back; the last frame then holds the value.
    void erase(size_t f, T last)
    {
        if (unchangedByShift(f, last))
            return;
        std::vector<T>& t = table();
        t.erase(t.begin() + std::ptrdiff_t(f));
        t.push_back(last);
    }

    bool allFramesStored() const { return !mTable.empty(); }

    // The frames whose value passes the test, in order; without a table the later
    // frames' one value is tested once.
    template <typename Test> std::vector<size_t> framesWhere(Test test) const
    {
        std::vector<size_t> frames;
        for (size_t f = 0; f < (mTable.empty() ? 1 : kFrames); ++f) {
            if (test(read(f)))
                frames.push_back(f);
        }
        if (mTable.empty() && test(mLater)) {
            for (size_t f = 1; f < kFrames; ++f)
                frames.push_back(f);
        }
        return frames;
    }

    typename std::vector<T>::iterator begin() { return table().begin(); }
    typename std::vector<T>::iterator end() { return table().end(); }

    bool operator==(const FrameTable& other) const
    {
        for (size_t f = 0; f < kFrames; ++f) {
            if (!((*this)[f] == other[f]))
                return false;
        }
        return true;
    }
    bool operator!=(const FrameTable& other) const { return !(*this == other); }

private:
    const T& read(size_t f) const { return !mTable.empty() ? mTable[f] : f == 0 ? mFirst : mLater; }
    static bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

    // Without a table, moving the later frames changes nothing as long as the
    // value coming in is theirs and frame 0 keeps its own.
    bool unchangedByShift(size_t f, const T& value) const
    {
        return mTable.empty() && sameBits(value, mLater) && (f > 0 || sameBits(mFirst, mLater));
    }

    std::vector<T>& table()
    {
        if (mTable.empty()) {
            mTable.assign(kFrames, mLater);
            mTable[0] = mFirst;
        }
        return mTable;
    }

    T mFirst;
    T mLater;
    std::vector<T> mTable; // empty, or one entry for each frame
};
