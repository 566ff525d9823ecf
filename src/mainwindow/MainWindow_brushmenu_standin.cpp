// STAND-IN: for the brush presets menu of the main window; there is no menu yet,
// so asking for it only logs.
#include "mainwindow/MainWindow.h"

#include "foundation/Loggin.h"

void MainWindow::showBrushPresetsMenuAtMouse()
{
    Loggin::instance()(LOG_INFO, "Brush presets menu asked for\n");
}
