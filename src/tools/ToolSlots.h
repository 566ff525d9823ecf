#pragma once
// The tool slots: a cell and a pixel tool object per slot, which the slots own and
// hand their host when they are placed, and the cell stroke open on the document.
#include "tools/StrokeContext.h"

#include <memory>
#include <vector>

class EditHost;
class ToolBase;

class ToolSlots {
public:
    static constexpr int kSlots = 24;

    ToolSlots() = default;
    // An open stroke's record is left to the history: the document is going too.
    ~ToolSlots();
    ToolSlots(const ToolSlots&) = delete;
    ToolSlots& operator=(const ToolSlots&) = delete;

    // Puts the tools into the slot's two columns (one object may fill both) and hands
    // each the host it edits.
    void place(int slot, ToolBase* cell, ToolBase* pixel, EditHost& host);
    // Empties every slot; the tools go.
    void clear();
    // Null for a slot out of range or not filled.
    ToolBase* get(int slot, bool pixel) const;
    // Every filled column's tool, a tool in both columns of its slot once per column.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (const auto& row : mSlots)
            for (ToolBase* tool : row)
                if (tool)
                    visit(*tool);
    }

    // The cell stroke open on the document; null between strokes.
    StrokeContext* stroke() const { return mStroke.get(); }
    // Keeps the stroke until it is taken back. A stroke still open is dropped and its
    // record left open, as the new stroke's opening found it.
    void openStroke(StrokeContext stroke);
    // Ends the open stroke: its context, with its record still to finish; null when
    // no stroke was open.
    std::unique_ptr<StrokeContext> takeStroke() { return std::move(mStroke); }

private:
    std::vector<std::unique_ptr<ToolBase>> mOwned;
    ToolBase* mSlots[kSlots][2] = {};
    std::unique_ptr<StrokeContext> mStroke;
};
