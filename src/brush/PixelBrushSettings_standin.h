#pragma once
// STAND-IN: for the pixel selection that the actions reach: there is none, so the
// actions that need one are unavailable; the edits only log.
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

} // namespace PixelBrushSettings
