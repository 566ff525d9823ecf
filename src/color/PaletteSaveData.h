#pragma once
// The palette save data parsed whole before anything takes it: the record of
// versions 1 to 4, checked against its own length and the palette's limits.
#include "color/Palette.h"

#include <cstdint>
#include <vector>

struct PaletteSaveData {
    static constexpr int kVersion = 4;

    int version = kVersion;
    bool autoFill = true;
    // Absent before version 2 and 3.
    bool hasShowBackground = false;
    bool showBackground = false;
    bool hasHSVGradients = false;
    bool useHSVGradients = false;
    std::vector<PaletteEntry> entries;
    // Only version 4 carries them.
    std::vector<uint32_t> recentColors;
    // The bytes the record takes; any after it are not read.
    uint64_t length = 0;
};

// A refusal names what was wrong; out is filled only when the record is sound.
Util::Result readPaletteSaveData(const unsigned char* bytes, uint64_t length, PaletteSaveData& out);
