#pragma once
// One frame of the timeline: for each layer, the cel the frame shows.
#include "document/GridLimits.h"
#include "foundation/ImageData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A frame's cel per layer slot. Only the slots up to the highest one written are
// stored, so a frame costs what the document's layers use; every slot beyond
// reads as -1, no cel. The non-const index grows the table to the slot, as a write
// must; read through a const table to leave it as it is.
class CelSlots {
public:
    static constexpr int kNoCel = -1;

    int32_t operator[](size_t slot) const { return slot < mCels.size() ? mCels[slot] : kNoCel; }
    int32_t& operator[](size_t slot);

    // One past the last slot that names a cel.
    size_t used() const;
    // Every slot back to no cel, giving the storage back.
    void clear();
    // Slots 0 .. count - 1 as the other table's.
    void copyFrom(const CelSlots& other, size_t count);
    bool samePrefix(const CelSlots& other, size_t count) const;
    bool contains(int32_t cel, size_t count) const;
    size_t memorySize() const { return mCels.capacity() * sizeof(int32_t); }

    // Equal when every slot reads the same, however much each stores.
    bool operator==(const CelSlots& other) const;
    bool operator!=(const CelSlots& other) const { return !(*this == other); }

private:
    std::vector<int32_t> mCels;
};

class KeyFrame {
public:
    static constexpr int kLayerSlots = GridLimits::kMaxLayers;
    static constexpr int kRecordVersion = 1;

    // Equal number and table; previews are not compared.
    bool operator==(const KeyFrame& other) const;
    bool operator!=(const KeyFrame& other) const { return !(*this == other); }

    // The record: version, number, and the table up to its last used slot.
    std::vector<char> createSaveData() const;
    // Reads a record; false, leaving the key frame unchanged, for a record that
    // ends early, names a cel outside the cel table's range or a frame outside
    // the timeline's. Entries beyond the table's slots are read past.
    bool fromData(const unsigned char* data, unsigned int size);

    void setPreviewData(const ImageData& image);
    // Whether a layer below the document's layer count shows the cel.
    bool usesCel(int celIndex, int layerCount) const;

    int32_t number = -1;
    ImageData preview;
    std::string previewStatus = "New keyframe";
    CelSlots celInLayer;
};
