#pragma once
// The strongest application of the stroke under way: one float per grid cell for
// the cell tools and one per line slot for the grid tools, all zero at rest. Each
// part is made at its first write, the line part with only the slots the display
// mode has per cell, and reads as zero until then.
#include <cstddef>
#include <cstdint>
#include <vector>

class StrokeMask {
public:
    // The grid and the display mode's line slots per cell; a new shape drops both parts.
    void setShape(int width, int height, int lineSlots);

    float cell(int64_t index) const { return read(mCells, index); }
    void setCell(int64_t index, float value);
    // Lines by their index, OutlineData::kSlots per cell; a slot the mode lacks reads
    // zero and keeps nothing.
    float line(int lineIndex) const;
    void setLine(int lineIndex, float value);

    // Zeroes the line part, else the cell part.
    void clear(bool lines);
    // Floats made, both parts together.
    size_t floatsMade() const { return mCells.size() + mLines.size(); }

private:
    static float read(const std::vector<float>& part, int64_t at)
    {
        return at >= 0 && size_t(at) < part.size() ? part[size_t(at)] : 0.0f;
    }
    // The line part counts the cells one column and one row past the grid as well.
    int64_t lineCells() const { return (int64_t(mWidth) + 1) * (int64_t(mHeight) + 1); }
    // Where a line's float lies in the line part; -1 outside it.
    int64_t lineSlot(int lineIndex) const;

    std::vector<float> mCells;
    std::vector<float> mLines;
    int mWidth = 0;
    int mHeight = 0;
    int mSlots = 0;
};
