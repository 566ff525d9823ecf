#pragma once
// The undo kinds (UndoField::UndoAction) in one table: each kind's name for log
// lines, what opening and closing a record of it keep, and how undoing and redoing
// it check the record against the document and restore it (UndoApply_*.cpp).
#include "foundation/BinaryData.h"

#include <string>
#include <vector>

class Layer;
class UndoApplier;

// One sort of a layer's rows as records keep them: taken at opening and closing, put
// back by undo and redo.
struct UndoRows {
    std::vector<BinaryData> (Layer::*take)();
    bool (Layer::*put)(const std::vector<BinaryData>&);
};

struct UndoKind {
    enum Flag : unsigned {
        // The cell selection is kept at opening and closing.
        KeepsSelection = 1u << 0,
        // The frame tables are kept at opening and closing.
        AffectsFrames = 1u << 1,
        // The cell comparison leaves it alone: it changes no cell of the current cel.
        SkipsCells = 1u << 2,
        // The current layer's flat copy of the current frame is kept.
        KeepsFlatFrame = 1u << 3,
        // Undoing or redoing it changes no layer and not the current layer or frame.
        KeepsLayers = 1u << 4,
    };
    // When undoing or redoing it changes the current cel's content.
    enum CelUpdate { Always, Never, WithSelection, WithPixelDelta };

    const char* name;
    unsigned flags;
    CelUpdate celUpdate;
    // The current layer's rows the record keeps; null for none.
    const UndoRows* rows;
    // "" when the record fits the document as it now is, else why not.
    std::string (UndoApplier::*check)() const;
    // Its own part of undoing or redoing; null for none.
    void (UndoApplier::*restore)();

    bool has(Flag flag) const { return (flags & flag) != 0; }
};

// The kind's entry; outside 0 .. UndoField::kActionCount - 1 an "Unknown" kind that
// keeps nothing and can't be undone or redone.
const UndoKind& undoKind(int action);
