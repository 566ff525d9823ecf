#pragma once
// One frame of the timeline: for each layer, the cel the frame shows.
#include "document/GridLimits.h"
#include "document/ImageData.h"

#include <cstdint>
#include <string>
#include <vector>

class KeyFrame {
public:
    static constexpr int kLayerSlots = GridLimits::kMaxLayers;
    static constexpr int kRecordVersion = 1;

    KeyFrame();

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
    int32_t celInLayer[kLayerSlots];
};
