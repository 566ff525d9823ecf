/*
 * Keeps ownership of the tools apart from the slot table, whose pointers are only views, and lets
 * go of a stroke's record before its context is destroyed.
 */
#include "tools/ToolSlots.h"

#include "files/UndoScopes.h"
#include "tools/ToolBase.h"

namespace {
void leaveRecordOpen(StrokeContext* stroke)
{
    if (stroke && stroke->record)
        stroke->record->release();
}
} // namespace

ToolSlots::~ToolSlots() { leaveRecordOpen(mStroke.get()); }

void ToolSlots::place(int slot, ToolBase* cell, ToolBase* pixel, EditHost& host)
{
    mOwned.emplace_back(cell);
    // An object filling both columns gets one owner; two would delete it twice.
    if (pixel != cell)
        mOwned.emplace_back(pixel);
    cell->placeIn(host);
    pixel->placeIn(host);
    mSlots[slot][0] = cell;
    mSlots[slot][1] = pixel;
}

void ToolSlots::clear()
{
    for (auto& row : mSlots)
        row[0] = row[1] = nullptr;
    mOwned.clear();
}

ToolBase* ToolSlots::get(int slot, bool pixel) const
{
    return slot >= 0 && slot < kSlots ? mSlots[slot][pixel ? 1 : 0] : nullptr;
}

void ToolSlots::openStroke(StrokeContext stroke)
{
    // Must precede the assignment, which destroys the old context.
    leaveRecordOpen(mStroke.get());
    mStroke = std::make_unique<StrokeContext>(std::move(stroke));
}
