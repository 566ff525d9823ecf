#pragma once
// The triangle-grid mode of shards.
#include "modes/KeptStateDrawer.h"

#include <array>
#include <vector>

// STAND-IN: for the shard mode (its triangle geometry, supershapes and settings
// panel); it draws with the hexagon geometry of the base and its corner table,
// which the GL set-up uploads, holds zeros; its supershape tables hold no shape,
// so no cells merge. It converts nothing from the older Zuravo mode.
class ShardDrawer : public KeptStateDrawer {
public:
    static constexpr int kLookupEntries = 144;

    std::string getName() override { return "Shards"; }
    // Takes over a drawing made in the Zuravo mode.
    void convertFromZuravos(FavelDrawer& zuravo) {}

    // The shard shape of drawings carried over from an older mode (7 from Classic,
    // 1 from Zuravos Classic); the mode conversion sets it.
    int mShardMode = 0;

    // Per entry, the three corner points of one shard shape.
    std::array<std::array<QMath::Vec3, 3>, kLookupEntries> mLookup{};

    // Supershapes: cells of one colour drawn as one merged shape. A cell's pattern
    // slot is the slot at (x mod 12, y mod 12); a slot names the shape anchored at
    // its cell unless one of its two flags turns merging off there; a shape lists
    // its member cells as offsets from the anchor, the anchor being (0, 0).
    static constexpr int kPatternSide = 12;
    struct ShapeSlot {
        bool disabled[2] = {false, false};
        int shape = 0;
    };
    std::array<ShapeSlot, kPatternSide * kPatternSide> mSlots{};
    std::vector<std::vector<QMath::IVec2>> mShapes;

    const ShapeSlot& slotAt(int x, int y) const
    {
        const int sx = (x % kPatternSide + kPatternSide) % kPatternSide;
        const int sy = (y % kPatternSide + kPatternSide) % kPatternSide;
        return mSlots[sy * kPatternSide + sx];
    }
};
