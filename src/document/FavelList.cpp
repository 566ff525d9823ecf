/*
 * Fills and empties a list of distinct cells whose weight table doubles as the membership test: a
 * nonzero weight means listed. The entries, their indices in mListed and the bounds minIndex and
 * maxIndex change together, because reset() finds the weights to zero through mListed alone.
 * verifyList() recounts the table and prints each disagreement, changing nothing.
 */
#include "document/FavelList.h"

#include "document/GridLimits.h"

#include <algorithm>
#include <cstdio>

FavelList::FavelList()
    : mCellCount(GridLimits::width * GridLimits::height), mWeights(new float[mCellCount]())
{
    // One past the last index, so that std::min takes the first index added, whatever it is.
    minIndex = mCellCount;
}

void FavelList::uniqueAddAll(const WrapZiz* cells, size_t count)
{
    // Written through pointers into room made first, the bounds kept aside: the
    // entries' stores could alias the members, which would be read back at every cell.
    const size_t start = entries.size();
    entries.resize(start + count);
    mListed.resize(start + count);
    WrapZiz* out = entries.data() + start;
    int* listed = mListed.data() + start;
    float* weights = mWeights.get();
    const int cellCount = mCellCount;
    int lowest = minIndex, highest = maxIndex;
    size_t added = 0;
    for (size_t k = 0; k < count; ++k) {
        const WrapZiz& cell = cells[k];
        const int index = cell.favel ? cell.favel->index : -1;
        if (index < 0 || index >= cellCount)
            continue;
        float& stored = weights[index];
        // This also catches a cell that comes twice in one batch, since its first copy has already
        // set the weight.
        if (stored != 0.0f) {
            stored = std::max(stored, 1.0f);
            continue;
        }
        stored = 1.0f;
        out[added] = cell;
        listed[added] = index;
        ++added;
        highest = std::max(highest, index);
        lowest = std::min(lowest, index);
    }
    // Cuts off the room that skipped cells left: with 2 entries before and indices 7, 7, 9 passed
    // in, 5 slots shrink to 4.
    entries.resize(start + added);
    mListed.resize(start + added);
    maxIndex = highest;
    minIndex = lowest;
}

void FavelList::addUnlisted(const WrapZiz* cells, size_t count)
{
    // Replaces the entries instead of appending, hence the need for a fresh list; each cell needs
    // a record whose index lies inside the table.
    entries.assign(cells, cells + count);
    mListed.resize(count);
    int* listed = mListed.data();
    float* weights = mWeights.get();
    int lowest = minIndex, highest = maxIndex;
    for (size_t k = 0; k < count; ++k) {
        const int index = cells[k].favel->index;
        weights[index] = 1.0f;
        listed[k] = index;
        highest = std::max(highest, index);
        lowest = std::min(lowest, index);
    }
    maxIndex = highest;
    minIndex = lowest;
}

void FavelList::fullClear()
{
    std::fill(mWeights.get(), mWeights.get() + mCellCount, 0.0f);
    entries.clear();
    mListed.clear();
    maxIndex = 0;
    minIndex = mCellCount;
}

void FavelList::reset()
{
    // One store per listed cell, not per grid cell; it has to run before mListed is cleared.
    for (int index : mListed)
        mWeights[index] = 0.0f;
    mListed.clear();
    entries.clear();
    maxIndex = 0;
    minIndex = mCellCount;
}

void FavelList::verifyList() const
{
    for (const WrapZiz& entry : entries) {
        const int index = entry.favel->index;
        if (weightAt(index) == 0.0f)
            std::printf("incorrect false haz in favellist\n");
        if (maxIndex < index)
            std::printf("Incorrect maxindex in favellist!\n");
        if (index < minIndex)
            std::printf("Incorrent minindex in favellist!\n");
    }
    // The starting values match those of an emptied list, so an empty one prints nothing.
    int count = 0, lowest = mCellCount, highest = 0;
    for (int i = 0; i < mCellCount; ++i) {
        if (mWeights[i] == 0.0f)
            continue;
        ++count;
        lowest = std::min(lowest, i);
        highest = std::max(highest, i);
    }
    if (maxIndex != highest)
        std::printf("Bad maxindex in favellist.  %i, should be %i\n", maxIndex, highest);
    if (minIndex != lowest)
        std::printf("Bad minindex in favellist.  %i, should be %i\n", minIndex, lowest);
    if (int(entries.size()) < count)
        std::printf("favellist haz reports %i members, but we only have %i\n", count, int(entries.size()));
}
