#pragma once
// STAND-IN: for the move buffer of picked-up cells (its pick-up, drag, flip, drop
// and clipboard form); it holds cells and outlines, answers their bounds and puts
// them down by replacing the cells and cell outlines under them.
#include "document/FavelStore.h"

#include <cstddef>
#include <vector>

class MoveBuffer : public FavelStore {
public:
    Favel* favelAt(QMath::IVec2 pos) override;

    // Drops the held cells and outlines.
    void clear()
    {
        favels.clear();
        outlines = OutlineMap();
    }
    bool hasContent() const { return !favels.empty() || !outlines.cells.empty(); }
    // The grid box of the held cells and outlined cells, inclusive.
    void getBounds(QMath::IVec2& min, QMath::IVec2& max) const;
    // The bytes the held cells and outlined cells take.
    size_t dataSize() const { return favels.size() * sizeof(Favel) + outlines.cells.size() * sizeof(OutlineData); }
    // Puts the held cells and outlines down into the store; the buffer keeps them.
    void blendInto(FavelStore& target) const;

    std::vector<Favel> favels;
};
