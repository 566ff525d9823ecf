#pragma once
// One cell of the cell grid and the two small handles that name cells in lists.
// The record's bytes are a format: cel records, undo pieces, the speed-paint log
// and the move buffer's clipboard form copy them as they lie in memory.
#include "foundation/QMath.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

struct Favel {
    // The cell's content without its position: the first 12 bytes of the record.
    struct HData {
        uint8_t color[4];
        uint8_t texID;
        uint8_t shardShape;
        uint8_t reserved[6];
    };
    static constexpr int kHDataBytes = 12;

    uint8_t color[4]; // R, G, B, A
    uint8_t texID;
    uint8_t shardShape;
    uint8_t reserved[6];
    int16_t x;
    int16_t y;
    int32_t index;

    // The colour as one word, red in the low byte.
    uint32_t colorWord() const
    {
        return uint32_t(color[0]) | (uint32_t(color[1]) << 8) | (uint32_t(color[2]) << 16) |
               (uint32_t(color[3]) << 24);
    }
    // The colour's four bytes as one word in memory order: zero exactly when colorWord()
    // is, in one load where putting the bytes in order takes seven instructions.
    uint32_t colorBits() const
    {
        uint32_t bits;
        std::memcpy(&bits, color, sizeof bits);
        return bits;
    }
    bool isPainted() const { return colorBits() != 0; }
    bool isVisible() const { return color[3] != 0; }

    // The hexagon's corners around its centre in world space, from the upper right
    // counter-clockwise (entries 6 and 7 are zero), and the grid offsets (dx, dy) of
    // the neighbours by row parity |y mod 2|: entries 0..5 lie across edges 0..5.
    static const QMath::Vec3 zizPoints[8];
    static const int standardNeighbors[2][8][2];

    HData hdata() const
    {
        HData h{};
        std::memcpy(&h, this, kHDataBytes);
        return h;
    }
    void setHData(const HData& h) { std::memcpy(this, &h, kHDataBytes); }
};

static_assert(sizeof(Favel::HData) == Favel::kHDataBytes, "HData is the 12 content bytes");
static_assert(sizeof(Favel) == 20, "a cell record is 20 bytes");
static_assert(offsetof(Favel, x) == 12 && offsetof(Favel, y) == 14 && offsetof(Favel, index) == 16,
              "the cell record's byte layout is stored");

// One cell of a selection or edit list.
struct ZizIndex {
    ZizIndex() = default;
    // Weight 1; the column and row are derived unless the index is -1 (no cell).
    explicit ZizIndex(int index);

    int32_t index = -1;
    int32_t x = 0;
    int32_t y = 0;
    float weight = 1.0f;
};

// A stored cell and the grid position where it is shown, which lies outside the
// grid when a wrapping layer repeats the cell.
struct WrapZiz {
    Favel* favel = nullptr;
    QMath::IVec2 pos;
};
