#pragma once
// The frame tables as an undo record keeps them. A document uses few of the
// 1024 layer slots, so each frame keeps only the slots up to the last one any
// frame uses; the slots beyond read as -1, which is what they held. Previews
// are shared images, so keeping them costs only their handles.
#include "document/KeyFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Document;

class KeyFrameSnapshot {
public:
    KeyFrameSnapshot() = default;
    // Every frame the document has, with the given preview note.
    static KeyFrameSnapshot ofDocument(const Document& document, const std::string& note);

    size_t size() const { return mNumbers.size(); }
    // Frame i as it was taken.
    KeyFrame operator[](size_t i) const;
    std::vector<KeyFrame> toFrames() const;
    size_t memorySize() const;

private:
    void add(const KeyFrame& frame);

    int mSlots = 0;
    std::string mNote;
    std::vector<int32_t> mNumbers;
    std::vector<ImageData> mPreviews;
    // mSlots entries per frame.
    std::vector<int32_t> mCels;
};
