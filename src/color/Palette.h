#pragma once
// The document palette.
#include "foundation/BinaryData.h"

#include <cstring>
#include <vector>

// STAND-IN: for the document palette (its entries, grid and file formats); it has
// no entries yet. A document's palette block is kept as read and written back
// unchanged, so that documents keep their palettes until the palette reads them.
class Palette {
public:
    BinaryData createSaveData() const
    {
        auto* bytes = new unsigned char[mSavedBlock.size() + 1];
        if (!mSavedBlock.empty())
            std::memcpy(bytes, mSavedBlock.data(), mSavedBlock.size());
        return BinaryData(bytes, int(mSavedBlock.size()));
    }
    void clear() { mSavedBlock.clear(); }
    // Null data empties the palette.
    void fromData(const unsigned char* data, unsigned int length)
    {
        mSavedBlock.assign(data, data ? data + length : data);
    }

private:
    std::vector<unsigned char> mSavedBlock;
};
