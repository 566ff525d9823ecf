#pragma once
// Repairs of the load pass for values that a file holds out of their range: each
// is brought back to a value the program writes, logged, and reported as a
// repair, so that a document saved after it is sound.
class FavelApp;

namespace LoadRepairs {

// Settings: a canvas background mode past the four there are, an unknown export type.
bool settingsInRange(FavelApp& app);
// Cells: texture ids past the texture store, shard modes past the nine there are.
bool cellsInRange(FavelApp& app);
// Layers: a pixel-layer flag other than 0 or 1 (decided by the layer's cels),
// tweens past the known curves, built-in property sets under other names.
bool layersInRange(FavelApp& app);

} // namespace LoadRepairs
