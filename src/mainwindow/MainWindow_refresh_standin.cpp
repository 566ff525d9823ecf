// STAND-IN: for the About screen, the start-up tips and the sample previews: the
// Favels button opens nothing and no previews play.
#include "mainwindow/MainWindow.h"

bool gNeedsSPU = false;

void MainWindow::showAwesomeScreen() {}
void MainWindow::awesomeClickDown() {}
void MainWindow::showStartupTips() {}
void MainWindow::updateSamplePreviews() { gNeedsSPU = false; }
