#include "document/StrokeMask.h"

#include "document/Outline.h"

#include <algorithm>
#include <new>

namespace {

// Makes an empty part of count zeros first; without the memory it stays empty and
// the write is lost, so that a stroke paints on unmasked instead of failing.
void write(std::vector<float>& part, size_t count, int64_t at, float value)
{
    if (at < 0 || size_t(at) >= count)
        return;
    if (part.empty()) {
        try {
            part.assign(count, 0.0f);
        } catch (const std::bad_alloc&) {
            return;
        }
    }
    part[size_t(at)] = value;
}

} // namespace

void StrokeMask::setShape(int width, int height, int lineSlots)
{
    if (width == mWidth && height == mHeight && lineSlots == mSlots)
        return;
    mWidth = width;
    mHeight = height;
    mSlots = lineSlots;
    mCells = std::vector<float>();
    mLines = std::vector<float>();
}

void StrokeMask::setCell(int64_t index, float value)
{
    write(mCells, size_t(int64_t(mWidth) * mHeight), index, value);
}

int64_t StrokeMask::lineSlot(int lineIndex) const
{
    if (lineIndex < 0)
        return -1;
    const int64_t cell = lineIndex / OutlineData::kSlots;
    const int slot = lineIndex % OutlineData::kSlots;
    return slot < mSlots && cell < lineCells() ? cell * mSlots + slot : -1;
}

float StrokeMask::line(int lineIndex) const { return view(mLines).at(lineSlot(lineIndex)); }

void StrokeMask::setLine(int lineIndex, float value)
{
    write(mLines, size_t(lineCells() * mSlots), lineSlot(lineIndex), value);
}

void StrokeMask::clear(bool lines)
{
    std::vector<float>& part = lines ? mLines : mCells;
    std::fill(part.begin(), part.end(), 0.0f);
}
