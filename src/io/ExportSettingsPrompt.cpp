#include "io/ExportSettingsPrompt.h"

#include "foundation/Loggin.h"

// STAND-IN: see the header.
bool promptForExportSettings(ExportSettings&)
{
    Loggin::instance()(LOG_WARN, "The export dialog isn't available yet; no export settings were chosen\n");
    return false;
}
