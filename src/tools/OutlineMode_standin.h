#pragma once
// STAND-IN: for the outline tool's four modes; until the tool has them the mode
// stays 0 and setting another is logged.
#include "foundation/Loggin.h"

namespace OutlineMode {

inline int getGridToolMode() { return 0; }
inline void setGridToolMode(int mode) { Loggin::instance()(LOG_ECHO, "Outline mode %i waits for the outline tool\n", mode); }

} // namespace OutlineMode
