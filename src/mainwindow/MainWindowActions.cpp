#include "mainwindow/MainWindowActions.h"

#include "commands/Akt.h"
#include "foundation/UtilGUIHooks.h"
#include "mainwindow/MainWindow.h"

MainWindowActions::MainWindowActions(MainWindow& window) : mWindow(window) { Akt::setActionWindow(this); }

MainWindowActions::~MainWindowActions() { Akt::setActionWindow(nullptr); }

void MainWindowActions::focusOnFavels() { mWindow.focusOnFavels(); }

void MainWindowActions::showBrushPresetsMenuAtMouse() { mWindow.showBrushPresetsMenuAtMouse(); }

bool MainWindowActions::isPlaying() const { return Util::animationIsPlaying(); }
