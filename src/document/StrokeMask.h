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

    // A part as made so far, for a pass that reads many cells between writes: a write can
    // make the part again, after which the view is out of date.
    struct View {
        const float* values = nullptr;
        int64_t count = 0;
        float at(int64_t index) const { return index >= 0 && index < count ? values[index] : 0.0f; }
    };
    View cellView() const { return view(mCells); }

    float cell(int64_t index) const { return cellView().at(index); }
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
    static View view(const std::vector<float>& part) { return View{part.data(), int64_t(part.size())}; }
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
