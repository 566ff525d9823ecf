#pragma once
// The hooks through which the model asks the user interface to refresh.
#include <string>

namespace Util {
// STAND-IN: for the GUI hooks that forward to the main window; until the main
// window exists they have nothing to notify.
void redrawMainViewport(const std::string& reason, bool post, bool immediate);
void recentFilesChanged();
} // namespace Util
