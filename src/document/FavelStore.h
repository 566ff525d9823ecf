#pragma once
// The base of everything that holds cells and their outlines: cels and the move
// buffer of picked-up cells.
#include "document/Favel.h"
#include "document/OutlineMap.h"

class FavelStore {
public:
    virtual ~FavelStore() = default;

    // The cell at a grid position, held so that it can be written, or null.
    virtual Favel* favelAt(QMath::IVec2 pos) = 0;
    // Invalidates whatever the store derives from its cells.
    virtual void dirtyCache() {}

    // Erases the cell entries that hold no line; whether it erased any.
    bool pruneOutlines();

    OutlineMap outlines;
};
