#pragma once
// Which colours the document uses: the summed colour lists of the visible layers at
// the current frame, and the number of distinct 24-bit colours among them, counted
// within a time budget. Both are cached until the document marks them stale.
#include <cstdint>
#include <vector>

class Layer;

class DocumentColors {
public:
    // Seconds of the profiler clock one count may take.
    static constexpr double kCountBudget = 0.02;

    void markStale()
    {
        mDocumentColorsDirty = true;
        mColorCountDirty = true;
    }
    // The colour keys, ascending.
    std::vector<unsigned int> colors(const std::vector<Layer*>& layers, int frame);
    // 0 when the count ran out of time; it is tried again at the next call.
    int count(const std::vector<Layer*>& layers, int frame);
    // The last count ran out of time.
    bool timedOut() const { return mColorCountTimedOut; }

private:
    std::vector<unsigned int> mDocumentColors;
    bool mDocumentColorsDirty = true;
    int32_t mDocumentColorCount = 0;
    bool mColorCountDirty = true;
    double mColorCountDeadline = 0.0;
    bool mColorCountTimedOut = false;
    // One bit per 24-bit colour, made by the first count.
    std::vector<uint64_t> mSeen;
};
