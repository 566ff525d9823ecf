#pragma once
// STAND-IN: for the drawing tools' shared snap points; there are none yet.

namespace PixelBrushSettings {

inline void clearSnapTargets() {}

} // namespace PixelBrushSettings
