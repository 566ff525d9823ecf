#pragma once
// STAND-IN: for the cell selection's fill and outline that the actions run: each is
// logged and refused, leaving the document as it was, until the outline tool exists.
#include "document/Favels.h"
#include "foundation/Loggin.h"

namespace SelectionEdits {

inline void refuse(const char* edit) { Loggin::instance()(LOG_ECHO, "%s waits for the cell selection\n", edit); }

inline void fillSelection() { refuse("Fill Selection"); }
inline void selectionOutline() { refuse("Outline Selection"); }
// STAND-IN: for the copy command's picture beside the cells' data, which the next
// canvas draw would render: the cells go on the clipboard without it.
inline void requestCopy(bool cut) { FavelApp::instance().copyCellsToClipboard(cut); }

} // namespace SelectionEdits
