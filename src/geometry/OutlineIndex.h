#pragma once
// One cell edge named by its cell and slot. The cell may lie outside the canvas
// rectangle when the current layer tiles; the line index wraps it back.
#include "foundation/QMath.h"

struct OutlineIndex {
    OutlineIndex() = default;
    OutlineIndex(int x, int y, int edge) : cell(x, y), edge(edge) {}
    OutlineIndex(QMath::IVec2 cell, int edge) : cell(cell), edge(edge) {}

    // The line index of the edge of the cell wrapped into the canvas rectangle; -1 for no edge
    // or a slot past the 30 a cell has.
    int lineIndex() const;
    bool operator==(const OutlineIndex& o) const { return cell == o.cell && edge == o.edge; }

    QMath::IVec2 cell;
    int edge = -1;
};
