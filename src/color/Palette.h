#pragma once
// The document palette.
#include "foundation/BinaryData.h"

// STAND-IN: for the document palette (its entries, grid and file formats); it has
// no entries yet, so its save data is an empty, invalid block.
class Palette {
public:
    BinaryData createSaveData() const { return BinaryData(); }
};
