#pragma once
// The user's choice of export settings, asked for by scripts.
#include "io/ExportSettings.h"

// STAND-IN: for the export dialog's question, which comes with the export dialog: it
// asks nothing and leaves the settings unconfirmed, as a cancelled dialog does, so
// that a script needing them stops; false.
bool promptForExportSettings(ExportSettings& settings);
