#pragma once
// The key flags of a parameter set: a byte on each of the document's frames, non-zero
// where the frame is a key. Only the keyed frames are stored, in frame order, so that
// the key before or after a frame is a search of the few keys a set has. It reads
// like an array of GridLimits::kMaxFrames flags; a writable entry writes through set.
#include "document/GridLimits.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class KeyFlags {
public:
    static constexpr size_t kFrames = size_t(GridLimits::kMaxFrames);

    struct Key {
        uint16_t frame;
        uint8_t flag; // never 0
    };

    // One frame's flag, written through the table.
    class Entry {
    public:
        Entry(KeyFlags& flags, size_t frame) : mFlags(flags), mFrame(frame) {}
        operator uint8_t() const { return static_cast<const KeyFlags&>(mFlags)[mFrame]; }
        Entry& operator=(uint8_t flag)
        {
            mFlags.set(mFrame, flag);
            return *this;
        }

    private:
        KeyFlags& mFlags;
        size_t mFrame;
    };

    uint8_t operator[](size_t f) const
    {
        const size_t at = firstAtOrAfter(f);
        return stored(at, f) ? mKeys[at].flag : 0;
    }
    Entry operator[](size_t f) { return Entry(*this, f); }

    void set(size_t f, uint8_t flag)
    {
        const size_t at = firstAtOrAfter(f);
        if (!stored(at, f)) {
            if (flag != 0)
                mKeys.insert(mKeys.begin() + std::ptrdiff_t(at), Key{uint16_t(f), flag});
        } else if (flag != 0) {
            mKeys[at].flag = flag;
        } else {
            mKeys.erase(mKeys.begin() + std::ptrdiff_t(at));
        }
    }

    // Every frame holds the flag.
    void fill(uint8_t flag)
    {
        mKeys.clear();
        for (size_t f = 0; flag != 0 && f < kFrames; ++f)
            mKeys.push_back(Key{uint16_t(f), flag});
    }

    // Puts the flag at frame f and moves the later frames one on; the last drops off.
    void insert(size_t f, uint8_t flag)
    {
        if (!mKeys.empty() && mKeys.back().frame == kFrames - 1)
            mKeys.pop_back();
        for (size_t at = firstAtOrAfter(f); at < mKeys.size(); ++at)
            ++mKeys[at].frame;
        set(f, flag);
    }

    // Takes frame f out, moving the later frames one back; the last frame then holds the flag.
    void erase(size_t f, uint8_t last)
    {
        set(f, 0);
        for (size_t at = firstAtOrAfter(f); at < mKeys.size(); ++at)
            --mKeys[at].frame;
        set(kFrames - 1, last);
    }

    // The last keyed frame in 1 .. end - 1, 0 when there is none.
    int lastKeyBefore(int end) const
    {
        const size_t at = firstAtOrAfter(size_t(std::max(end, 0)));
        return at == 0 ? 0 : mKeys[at - 1].frame;
    }

    // The first keyed frame in from .. end - 1, end when there is none.
    int firstKeyFrom(int from, int end) const
    {
        const size_t at = firstAtOrAfter(size_t(std::max(from, 0)));
        return at == mKeys.size() || mKeys[at].frame >= end ? end : mKeys[at].frame;
    }

    bool operator==(const KeyFlags& other) const
    {
        return std::equal(mKeys.begin(), mKeys.end(), other.mKeys.begin(), other.mKeys.end(),
                          [](const Key& a, const Key& b) { return a.frame == b.frame && a.flag == b.flag; });
    }
    bool operator!=(const KeyFlags& other) const { return !(*this == other); }

    // The keyed frames in frame order.
    const std::vector<Key>& keys() const { return mKeys; }

private:
    // The place of the first stored key at frame f or later.
    size_t firstAtOrAfter(size_t f) const
    {
        const auto at = std::lower_bound(mKeys.begin(), mKeys.end(), f,
                                         [](const Key& k, size_t frame) { return k.frame < frame; });
        return size_t(at - mKeys.begin());
    }
    bool stored(size_t at, size_t f) const { return at < mKeys.size() && mKeys[at].frame == f; }

    std::vector<Key> mKeys; // by frame
};
