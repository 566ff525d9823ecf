#pragma once
// How large a cell grid the program can hold: every per-cell array is allocated
// once at the grid size, so the grid must fit in the memory the machine has.
#include "document/GridLimits.h"
#include "foundation/QMath.h"

#include <cstdint>

namespace GridMemory {

constexpr int kMinSide = GridLimits::kMinSide;
// What the per-cell arrays need per cell: the stroke mask (30 edge slots of 4
// bytes), the previous-state copy, the selection lookup, the scratch lists, the
// combined cel and the first cel, with room to spare.
constexpr uint64_t kBytesPerCell = 256;

// The bytes the per-cell arrays of a width x height grid take.
uint64_t bytesFor(int width, int height);
// The grid shrunk, the larger side halved first and neither below kMinSide, until
// its arrays fit in budget bytes.
QMath::IVec2 fit(int width, int height, uint64_t budget);
// Half of the machine's physical memory; no limit when it cannot be told.
uint64_t defaultBudget();

} // namespace GridMemory
