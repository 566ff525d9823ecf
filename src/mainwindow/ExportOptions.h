#pragma once
// The two small option forms that a layered (PSD) and an SVG export show before they
// start. Each loads its controls from the settings and runs modally; only OK writes
// the choices back (true), Cancel leaves the settings as they were (false).
#include "io/ExportSettings.h"

class QWidget;

bool showPSDOptionsDialog(ExportSettings& settings, QWidget* parent);
bool showSVGOptionsDialog(ExportSettings& settings, QWidget* parent);
