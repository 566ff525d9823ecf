/*
 * Answers which colours the visible layers use at a frame and how many there are, and keeps both
 * answers until markStale(). colors() merges the layers' lists into one sorted set of keys and
 * also stores their number, so a count() after it returns without scanning. count() on its own
 * ticks RGB values in a bitmap and gives up once its time is spent.
 */
#include "color/DocumentColors.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"

#include <algorithm>
#include <bitset>
#include <map>

namespace {

constexpr uint32_t kRGBMask = 0x00FFFFFFu;

// Seconds since the profiler started, in its steps of 10 microseconds.
double now()
{
    return double(quickprof::Profiler::instance().getTimeMicroseconds() / 10) * 1e-5;
}

} // namespace

std::vector<unsigned int> DocumentColors::colors(const std::vector<Layer*>& layers, int frame)
{
    ScopedBlock block("getColorsInDocument");
    // The cached answer ignores the arguments, so the owner must call markStale() when the layers,
    // their cells or the frame change.
    if (!mDocumentColorsDirty)
        return mDocumentColors;
    std::map<uint32_t, int64_t> summed;
    for (Layer* layer : layers) {
        if (!layer || !layer->isVisible())
            continue;
        if (const std::map<uint32_t, int32_t>* list = layer->getColorList(frame)) {
            for (const auto& [key, uses] : *list)
                summed[key] += uses;
        }
    }
    mDocumentColors.clear();
    mDocumentColors.reserve(summed.size());
    for (const auto& entry : summed)
        mDocumentColors.push_back(entry.first);
    mDocumentColorsDirty = false;
    mColorCountDirty = false;
    mDocumentColorCount = int32_t(mDocumentColors.size());
    return mDocumentColors;
}

int DocumentColors::count(const std::vector<Layer*>& layers, int frame)
{
    ScopedBlock block("getDocumentColorCount");
    if (!mColorCountDirty)
        return mDocumentColorCount;
    mSeen.assign((size_t(kRGBMask) + 1) / 64, 0);
    mColorCountTimedOut = false;
    mColorCountDeadline = now() + kCountBudget;
    for (Layer* layer : layers) {
        if (mColorCountTimedOut)
            break;
        if (!layer || !layer->isVisible())
            continue;
        const std::map<uint32_t, int32_t>* list = layer->getColorList(frame);
        if (!list || now() > mColorCountDeadline)
            continue;
        for (const auto& entry : *list) {
            const uint32_t rgb = entry.first & kRGBMask;
            // Alpha is masked off and a colour met twice sets the same bit: RGB value 65 is bit 1
            // of word 1.
            mSeen[rgb / 64] |= uint64_t(1) << (rgb % 64);
        }
        mColorCountTimedOut = now() > mColorCountDeadline;
    }
    // Lists skipped after the deadline leave the flag unset inside the loop, so the clock is read
    // once more before the bits are counted.
    mColorCountTimedOut = now() > mColorCountDeadline;
    mDocumentColorCount = 0;
    if (!mColorCountTimedOut) {
        for (uint64_t bits : mSeen)
            mDocumentColorCount += int32_t(std::bitset<64>(bits).count());
    }
    mColorCountDirty = mColorCountTimedOut;
    return mDocumentColorCount;
}
