#pragma once
// Modal alerts put to the user.
#include <string>

namespace Util {

// STAND-IN: for the modal message box of the alerts and file dialogs; until it
// exists the text is logged and the alert answers as if cancelled (false).
bool showAlert(std::string message, bool question = false, bool yesNo = false, float delay = 0.0f,
               bool withIcon = true);

} // namespace Util
