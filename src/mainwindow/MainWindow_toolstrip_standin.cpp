// STAND-IN: for the tool options strip, its values and forms, and the tool column's
// choice of tool: the strip stays empty and the buttons choose nothing yet.
#include "mainwindow/MainWindow.h"

void MainWindow::setupToolOptionsWindow() {}

// STAND-IN: for showing the tool's options; the controls are refreshed.
void MainWindow::toolChanged(int, bool) { reloadGUIValues(false); }

void MainWindow::toolSliderChanged(const int&) {}

void MainWindow::changeTool() {}
