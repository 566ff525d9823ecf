/*
 * Keeps the installed question in one function-local static, which exists from its first use, so
 * either function may be called first; asking replaces the caller's settings whole, even when the
 * answer is a cancel.
 */
#include "io/ExportSettingsPrompt.h"

#include "foundation/Loggin.h"

namespace {

std::function<ExportSettings()>& installedPrompt()
{
    static std::function<ExportSettings()> prompt;
    return prompt;
}

} // namespace

void setExportSettingsPrompt(std::function<ExportSettings()> prompt) { installedPrompt() = std::move(prompt); }

bool promptForExportSettings(ExportSettings& settings)
{
    if (!installedPrompt()) {
        Loggin::instance()(LOG_WARN, "There is no window to ask in; no export settings were chosen\n");
        settings.unconfirmed = true;
        return false;
    }
    settings = installedPrompt()();
    return !settings.unconfirmed;
}
