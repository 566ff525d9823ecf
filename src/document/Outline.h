#pragma once
// Coloured lines along cell edges: the style and links of one line slot, and the
// 30 slots of one cell with their record. Which edge a slot stands for belongs to
// the display mode.
#include "foundation/QMath.h"
#include "foundation/UtilBinary.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

struct Outline {
    Outline() = default;
    Outline(unsigned int color, unsigned char width, char a, char b);

    // Lays b over a: composited colour, alpha-weighted width, links of the more opaque.
    static Outline blend(const Outline& a, const Outline& b);
    bool operator==(const Outline& other) const;
    bool operator!=(const Outline& other) const { return !(*this == other); }

    bool hasLine() const { return width != 0; }

    uint8_t color[4] = {0, 0, 0, 0}; // R, G, B, A
    // In 1/255 of the display mode's full line width; 0: the slot holds no line.
    uint8_t width = 0;
    int32_t nextDX = 0;
    int32_t nextDY = 0;
    uint8_t nextSlot = kNoSlot;
    int32_t prevDX = 0;
    int32_t prevDY = 0;
    uint8_t prevSlot = kNoSlot;
    uint8_t spareA = 0;
    uint8_t spareB = 0;
    uint8_t flagged = 0;
    uint32_t order = 0;
    // Where the line's width extends from its ends, set by the display mode; not stored.
    QMath::Vec3 startMiter;
    QMath::Vec3 endMiter;

    static constexpr uint8_t kNoSlot = 255;

    // The colour as one word, red in the low byte.
    uint32_t colorWord() const;
    void setColorWord(uint32_t word);
};

// The 30 line slots of one cell, of which only the slots written are stored: a
// cell on an outline holds a line or two, and thirty lines a cell would make the
// map of a large outline weigh megabytes. A slot not stored reads as the empty
// line. A stored line stays where it is while more lines are stored, so references
// to several lines of a cell may be held at once; clearing, assigning or moving
// the slots moves their lines (a map's cells stay where they are).
class OutlineSlots {
public:
    static constexpr int kSlots = 30;

    // Given a body, so that a value made as OutlineSlots() leaves its unmade lines unwritten.
    OutlineSlots() {}
    OutlineSlots(const OutlineSlots& other);
    OutlineSlots(OutlineSlots&& other) noexcept;
    OutlineSlots& operator=(const OutlineSlots& other);
    OutlineSlots& operator=(OutlineSlots&& other) noexcept;

    // The line of a slot (0..29); the empty line when none was written.
    const Outline& operator[](int slot) const { return holds(slot) ? lineAt(mPlace[slot]) : kEmpty; }
    // The line of a slot (0..29) to write, stored empty first when missing.
    Outline& edit(int slot);
    bool holds(int slot) const { return (mStored >> slot) & 1u; }
    // Drops every stored line.
    void clear();

    // The stored lines in slot order; forEach gives their slots too.
    template <typename Line> class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Outline;
        using difference_type = std::ptrdiff_t;
        using pointer = Line*;
        using reference = Line&;

        using Slots = std::conditional_t<std::is_const_v<Line>, const OutlineSlots, OutlineSlots>;

        Iterator(Slots* slots, uint32_t rest) : mSlots(slots), mRest(rest) {}
        Line& operator*() const { return mSlots->lineAt(mSlots->mPlace[__builtin_ctz(mRest)]); }
        Iterator& operator++()
        {
            mRest &= mRest - 1;
            return *this;
        }
        bool operator==(const Iterator& other) const { return mRest == other.mRest; }
        bool operator!=(const Iterator& other) const { return mRest != other.mRest; }

    private:
        Slots* mSlots;
        uint32_t mRest;
    };
    Iterator<Outline> begin() { return {this, mStored}; }
    Iterator<Outline> end() { return {this, 0}; }
    Iterator<const Outline> begin() const { return {this, mStored}; }
    Iterator<const Outline> end() const { return {this, 0}; }
    // Calls visit(slot, line) for each stored line, in slot order.
    template <typename Visit> void forEach(Visit visit);
    template <typename Visit> void forEach(Visit visit) const;

    // Slot by slot, a slot not stored as the empty line.
    bool operator==(const OutlineSlots& other) const;
    bool operator!=(const OutlineSlots& other) const { return !(*this == other); }

private:
    static const Outline kEmpty;
    // The first two lines stored lie in the slots themselves, so that most cells
    // allocate nothing; the n-th after them in block floor(log2(n + 4)) - 2: blocks
    // of 4, 8 and 16 lines, each allocated when its first line is stored.
    static constexpr int kInline = 2;
    static constexpr int kBlocks = 3;

    const Outline& lineAt(int place) const
    {
        if (place < kInline)
            return mInline.lines[place];
        const int shift = 31 - __builtin_clz(unsigned(place + kInline));
        return mBlocks[shift - 2][place + kInline - (1 << shift)];
    }
    Outline& lineAt(int place) { return const_cast<Outline&>(std::as_const(*this).lineAt(place)); }

    // Bit s set: slot s is stored, as the mPlace[s]-th line stored (read only then).
    uint32_t mStored = 0;
    int mCount = 0;
    uint8_t mPlace[kSlots];
    // Left unmade until edit makes each: a map read from a record makes thousands
    // of slots at once.
    union Inline {
        Inline() {}
        Outline lines[kInline];
    } mInline;
    std::unique_ptr<Outline[]> mBlocks[kBlocks];
};

template <typename Visit> void OutlineSlots::forEach(Visit visit)
{
    for (uint32_t rest = mStored; rest != 0; rest &= rest - 1) {
        const int slot = __builtin_ctz(rest);
        visit(slot, lineAt(mPlace[slot]));
    }
}

template <typename Visit> void OutlineSlots::forEach(Visit visit) const
{
    for (uint32_t rest = mStored; rest != 0; rest &= rest - 1) {
        const int slot = __builtin_ctz(rest);
        visit(slot, static_cast<const Outline&>(lineAt(mPlace[slot])));
    }
}

struct OutlineData {
    static constexpr int kSlots = OutlineSlots::kSlots;
    static constexpr int OUTLINE_DATA_VERSION = 4;
    // The smallest record: version, key and a count of 0.
    static constexpr int kMinRecordBytes = 10;

    // Given a body, so that an entry made in a map leaves its slots' unmade lines unwritten.
    OutlineData() {}

    // Each slot is Outline::blend of a's and b's; the key is a's unless a's is (-1, -1).
    static OutlineData blend(OutlineData a, const OutlineData& b);
    bool operator==(const OutlineData& other) const;
    bool hasLine() const;

    // Appends the record: only the slots holding a line are written.
    void toData(Util::ByteWriter& out) const { toData(key, out); }
    // The same under another key: a map's key, which its value's own may not be.
    void toData(const QMath::IVec2& at, Util::ByteWriter& out) const;
    // Resets the value, then reads one record. A record that ends early, announces
    // more than 30 lines or comes from a newer version fails the reader and gives
    // false; entries naming a slot outside 0..29 are read past and not stored.
    bool fromData(Util::ByteReader& in);
    // The key of the record the reader stands at, left unread; false when fewer
    // bytes than a record's head remain.
    static bool peekKey(const Util::ByteReader& in, QMath::IVec2& key);

    QMath::IVec2 key{-1, -1};
    // The 30 slots ("slots" is a Qt keyword).
    OutlineSlots lines;

private:
    // The value a default one has, made in place.
    void reset();
};
