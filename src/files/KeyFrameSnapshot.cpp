#include "files/KeyFrameSnapshot.h"

#include "document/Favels.h"

#include <algorithm>

namespace {

// One past the last slot of the frame that names a cel.
int usedSlots(const KeyFrame& frame)
{
    int used = KeyFrame::kLayerSlots;
    while (used > 0 && frame.celInLayer[used - 1] == -1)
        --used;
    return used;
}

} // namespace

KeyFrameSnapshot KeyFrameSnapshot::ofDocument(const std::string& note)
{
    FavelApp& app = FavelApp::instance();
    KeyFrameSnapshot snapshot;
    snapshot.mNote = note;
    const int count = app.getNumAnimationFrames();
    for (int f = 0; f < count; ++f)
        snapshot.mSlots = std::max(snapshot.mSlots, usedSlots(app.getKeyFrame(f)));
    snapshot.mNumbers.reserve(size_t(count));
    snapshot.mPreviews.reserve(size_t(count));
    snapshot.mCels.reserve(size_t(count) * size_t(snapshot.mSlots));
    for (int f = 0; f < count; ++f)
        snapshot.add(app.getKeyFrame(f));
    return snapshot;
}

void KeyFrameSnapshot::add(const KeyFrame& frame)
{
    mNumbers.push_back(frame.number);
    mPreviews.push_back(frame.preview);
    mCels.insert(mCels.end(), frame.celInLayer, frame.celInLayer + mSlots);
}

KeyFrame KeyFrameSnapshot::operator[](size_t i) const
{
    KeyFrame frame;
    frame.number = mNumbers[i];
    frame.preview = mPreviews[i];
    frame.previewStatus = mNote;
    const auto first = mCels.begin() + std::ptrdiff_t(i * size_t(mSlots));
    std::copy(first, first + mSlots, frame.celInLayer);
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
    return sizeof(KeyFrameSnapshot) + mNote.capacity() + mNumbers.capacity() * sizeof(int32_t) +
           mPreviews.capacity() * sizeof(ImageData) + mCels.capacity() * sizeof(int32_t);
}
