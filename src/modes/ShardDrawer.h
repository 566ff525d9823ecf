#pragma once
// The triangle-grid mode of shards.
#include "modes/KeptStateDrawer.h"

#include <array>

// STAND-IN: for the shard mode (its triangle geometry, supershapes and settings
// panel); it draws with the hexagon geometry of the base and its corner table,
// which the GL set-up uploads, holds zeros. It converts nothing from the older
// Zuravo mode.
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
};
