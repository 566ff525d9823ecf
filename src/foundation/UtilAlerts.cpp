#include "foundation/UtilAlerts.h"

#include "foundation/Loggin.h"

namespace Util {

// STAND-IN: for the modal message box; logs the text instead of showing it.
bool showAlert(std::string message, bool question, bool yesNo, float delay, bool withIcon)
{
    Loggin::instance()(LOG_ECHO, "Alert: %s\n", message.c_str());
    return false;
}

} // namespace Util
