#include "foundation/UtilGUIHooks.h"

namespace Util {

// STAND-IN: for the GUI hooks; without a main window there is nothing to repaint.
void redrawMainViewport(const std::string&, bool, bool) {}

// STAND-IN: for the GUI hooks; without a main window there is no recent-files menu.
void recentFilesChanged() {}

} // namespace Util
