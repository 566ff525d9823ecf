#pragma once
// The parts of the main form that follow what is installed and the user's settings
// rather than the form itself: which entries show, a few entries' icons and fonts,
// the script folders and the display modes' brush bars in the top strip.
#include "mainwindow/ScriptMenu.h"

#include <vector>

class FavelDrawer;
class QAction;
class QLayout;
class QWidget;
class Ui_MainWindow;

namespace VersionSetup {

// Shows and hides the entries and buttons that depend on the version; the Histogram
// follows the experimental-features preference. Icons are read relative to the
// working directory; one that can't be read leaves its entry without an icon.
void applyToForm(Ui_MainWindow& ui, bool experimental);

// The Run Script menu's folders: the built-in ones, then the user's add-ons scripts.
std::vector<ScriptFolder> scriptFolders();

// The brush bar of each mode's settings panel, in the modes' order; modes without one
// add nothing.
std::vector<QWidget*> modeBrushBars(const std::vector<FavelDrawer*>& modes);

// Empties strip (the widgets stay, only their places go) and adds bars in order.
void fillModeStrip(QLayout& strip, const std::vector<QWidget*>& bars);
// Gives the bars back to their panels, which outlive the window: hidden, with no parent.
void releaseModeBars(const std::vector<QWidget*>& bars);

} // namespace VersionSetup
