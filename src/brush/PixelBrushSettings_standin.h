#pragma once
// STAND-IN: for the pixel brush engine's settings and pixel selection that the
// actions reach: there is no pixel selection, no brush uses the GPU engine and no
// brush has a hardness, so the actions that need them are unavailable; the
// setters only log.
#include "foundation/Loggin.h"
#include "foundation/QMath.h"

namespace PixelBrushSettings {

inline void refuse(const char* edit) { Loggin::instance()(LOG_ECHO, "%s waits for the pixel brush engine\n", edit); }

inline bool hasSelection() { return false; }
// The selected pixels and their bounds (x, y, width, height); none without a selection.
inline int selectedPixelCount() { return 0; }
inline QMath::Vec4 getSelectionBounds(bool) { return QMath::Vec4(0, 0, 0, 0); }
inline void expandSelection() { refuse("Expanding the pixel selection"); }
inline void contractSelection() { refuse("Contracting the pixel selection"); }
inline void featherSelection(int) { refuse("Feathering the pixel selection"); }
inline void selectBorder(int, bool) { refuse("Selecting the pixel selection's border"); }

// The current tool is a pixel brush on the GPU engine.
inline bool usingGPUBrush() { return false; }
inline bool hardnessSupported() { return false; }
inline float getBrushHardness() { return 1.0f; }
inline void setBrushHardness(float) { refuse("Brush hardness"); }
inline void nudgeBrushHardness(bool) { refuse("Brush hardness"); }
inline void cycleCurrentPixelBrushType() { refuse("Cycling the pixel brush type"); }
inline void setCurrentPixelBrushType(int) { refuse("The pixel brush type"); }
inline void setBrushShape(int) { refuse("The pixel brush shape"); }
// The drawing tools' shared snap points; there are none yet.
inline void clearSnapTargets() {}

} // namespace PixelBrushSettings
