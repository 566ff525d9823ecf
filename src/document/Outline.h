#pragma once
// Coloured lines along cell edges: the style and links of one line slot, and the
// 30 slots of one cell with their record. Which edge a slot stands for belongs to
// the display mode.
#include "foundation/QMath.h"
#include "foundation/UtilBinary.h"

#include <cstdint>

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

struct OutlineData {
    static constexpr int kSlots = 30;
    static constexpr int OUTLINE_DATA_VERSION = 4;
    // The smallest record: version, key and a count of 0.
    static constexpr int kMinRecordBytes = 10;

    OutlineData() = default;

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

    QMath::IVec2 key{-1, -1};
    // The 30 slots ("slots" is a Qt keyword).
    Outline lines[kSlots];
};
