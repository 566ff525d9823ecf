#pragma once
// A list of distinct cells with weights: brush footprints, lines, gradients and
// neighbour queries fill it. Membership and weight are one table access by linear
// index, so footprints of thousands of cells build without searching.
#include "document/Favel.h"

#include <algorithm>
#include <memory>
#include <vector>

class FavelList {
public:
    // Empty, with a zeroed weight table for the grid size current now.
    FavelList();

    // Lists the cell (index is its own linear index) or raises its weight when it
    // is listed already. The new entry's position, or -1 when nothing was appended.
    int uniqueAdd(WrapZiz cell, float weight, const int& index)
    {
        if (!cell.favel || weight == 0.0f || index < 0 || index >= mCellCount)
            return -1;
        float& stored = mWeights[index];
        if (stored != 0.0f) {
            stored = std::max(stored, weight);
            return -1;
        }
        stored = weight;
        entries.push_back(cell);
        mListed.push_back(index);
        maxIndex = std::max(maxIndex, index);
        minIndex = std::min(minIndex, index);
        return int(entries.size()) - 1;
    }
    // uniqueAdd of each cell in turn, weight 1, by its record's index (a null cell is passed over).
    void uniqueAddAll(const WrapZiz* cells, size_t count);
    // Whether nothing was listed since the list was made or reset: every weight is zero.
    bool fresh() const { return mListed.empty(); }
    // uniqueAddAll of distinct cells into a fresh list, each record's index in the grid: what
    // the search would find is known, so none is made.
    void addUnlisted(const WrapZiz* cells, size_t count);
    void fullClear();
    // Empties the list, zeroing the weights of the indices it added only.
    void reset();
    // Consistency report for debugging, on standard output.
    void verifyList() const;

    // The weight of a grid cell; 0 means not listed.
    float weightAt(int index) const { return index >= 0 && index < mCellCount ? mWeights[index] : 0.0f; }
    int cellCount() const { return mCellCount; }

    std::vector<WrapZiz> entries;
    int maxIndex = 0;
    int minIndex = 0;

private:
    int mCellCount = 0;
    std::unique_ptr<float[]> mWeights;
    // The weight indices of the entries, in their order: what reset() zeroes.
    std::vector<int> mListed;
};
