#pragma once
// STAND-IN: for the cell selection's fill, outline and flip and the clipboard's edits
// that the actions run: each is logged and refused, leaving the document as it was,
// until the move buffer and the outline tool exist.
#include "foundation/Loggin.h"

namespace SelectionEdits {

inline void refuse(const char* edit) { Loggin::instance()(LOG_ECHO, "%s waits for the cell selection\n", edit); }

inline void fillSelection() { refuse("Fill Selection"); }
inline void selectionOutline() { refuse("Outline Selection"); }
inline void flipSelection(bool horizontal, bool vertical) { refuse(horizontal ? "Flip Horizontal" : "Flip Vertical"); }
// The next canvas draw would copy (or cut) the selection to the clipboard.
inline void requestCopy(bool cut) { refuse(cut ? "Cut" : "Copy"); }
inline void paste() { refuse("Paste"); }

} // namespace SelectionEdits
