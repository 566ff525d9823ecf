/*
 * Packs the per-frame cel tables of a document into one flat array and unpacks them again as whole
 * KeyFrames. The slot count must be final before the first add, because both packing and reading
 * use it as the row width. With no frames it stays 0 and the snapshot is empty.
 */
#include "files/KeyFrameSnapshot.h"

#include "document/Document.h"

#include <algorithm>

KeyFrameSnapshot KeyFrameSnapshot::ofDocument(const Document& document, const std::string& note)
{
    KeyFrameSnapshot snapshot;
    snapshot.mNote = note;
    const int count = document.getNumAnimationFrames();
    // A first pass finds the widest frame: if frames use 2, 5 and 3 slots, each row gets 5.
    for (int f = 0; f < count; ++f)
        snapshot.mSlots = std::max(snapshot.mSlots, int(document.getKeyFrame(f).celInLayer.used()));
    snapshot.mNumbers.reserve(size_t(count));
    snapshot.mPreviews.reserve(size_t(count));
    snapshot.mCels.reserve(size_t(count) * size_t(snapshot.mSlots));
    for (int f = 0; f < count; ++f)
        snapshot.add(document.getKeyFrame(f));
    return snapshot;
}

void KeyFrameSnapshot::add(const KeyFrame& frame)
{
    mNumbers.push_back(frame.number);
    mPreviews.push_back(frame.preview);
    for (int s = 0; s < mSlots; ++s)
        mCels.push_back(frame.celInLayer[size_t(s)]);
}

KeyFrame KeyFrameSnapshot::operator[](size_t i) const
{
    KeyFrame frame;
    frame.number = mNumbers[i];
    frame.preview = mPreviews[i];
    frame.previewStatus = mNote;
    // With 5 slots a frame, frame 2 starts at entry 10.
    const size_t first = i * size_t(mSlots);
    for (int s = 0; s < mSlots; ++s)
        if (mCels[first + size_t(s)] != CelSlots::kNoCel)
            frame.celInLayer[size_t(s)] = mCels[first + size_t(s)];
    return frame;
}

std::vector<KeyFrame> KeyFrameSnapshot::toFrames() const
{
    std::vector<KeyFrame> frames;
    frames.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        frames.push_back((*this)[i]);
    return frames;
}

size_t KeyFrameSnapshot::memorySize() const
{
    // Counts reserved capacity and the preview handles, not the pixels they share.
    return sizeof(KeyFrameSnapshot) + mNote.capacity() + mNumbers.capacity() * sizeof(int32_t) +
           mPreviews.capacity() * sizeof(ImageData) + mCels.capacity() * sizeof(int32_t);
}
