#pragma once
// STAND-IN: for the cell selection's fill and outline that the actions run: each is
// logged and refused, leaving the document as it was, until the outline tool exists.
#include "document/Favels.h"
#include "foundation/Loggin.h"

namespace SelectionEdits {

inline void refuse(const char* edit) { Loggin::instance()(LOG_ECHO, "%s waits for the cell selection\n", edit); }

inline void fillSelection() { refuse("Fill Selection"); }
inline void selectionOutline() { refuse("Outline Selection"); }

} // namespace SelectionEdits
