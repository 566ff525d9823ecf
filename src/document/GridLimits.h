#pragma once
// The sizes every document of the run shares: the cell grid's columns and rows,
// which start-up reads once from the preferences, and the most cels, layers and
// frames one document holds. Readers of outside data check against these before
// they allocate anything.
#include <cstdint>

namespace GridLimits {

// A grid side the preferences give lies in kMinSide .. kMaxSide; kDefaultSide
// until start-up has read them.
constexpr int kDefaultSide = 512;
constexpr int kMinSide = 128;
constexpr int kMaxSide = 16384;

// Columns and rows of every cell grid, fixed once documents exist.
inline int width = kDefaultSide;
inline int height = kDefaultSide;

inline int64_t cellCount() { return int64_t(width) * height; }
inline bool contains(int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < width && y < height; }

constexpr int kMaxCels = 4096;
// Ordinary layers are numbered 0 .. kMaxLayers - 1; the root is apart.
constexpr int kMaxLayers = 1024;
constexpr int kMaxFrames = 2048;

} // namespace GridLimits
