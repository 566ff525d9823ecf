#pragma once
// The user's choice of export settings, asked for by scripts through the export
// dialog of the main window, which installs the question while it exists.
#include "io/ExportSettings.h"

#include <functional>

// The question: the dialog run modally; the answer's unconfirmed flag is set when
// the user cancelled. Null removes it.
void setExportSettingsPrompt(std::function<ExportSettings()> prompt);

// The answer replaces the settings; false (and unconfirmed) when the user cancelled,
// or when there is no window to ask in.
bool promptForExportSettings(ExportSettings& settings);
