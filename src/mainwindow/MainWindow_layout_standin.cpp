// STAND-IN: for the window state and layout file, the floating windows' other
// services and timeline docking, the style sheets and the cursors. The containers
// are shown at the window's top right with no saved layout, the timeline dock is
// made hidden and never docked, the cursors are the default arrow and no style sheet
// file is read.
#include "mainwindow/MainWindow.h"

#include "animation/Timeline.h"
#include "foundation/UtilWidgets.h"
#include "panels/FloaterContainer.h"

#include <algorithm>

void MainWindow::reloadStyleSheet() {}

void MainWindow::setupCursors() {}

void MainWindow::saveWindowPositionsAndSuch() {}

void MainWindow::restoreWindowState()
{
    // Right to left from the window's top right corner, or the screens' right edge
    // where the window reaches past it, 40 pixels down.
    const int right = std::min(geometry().right(), int(Util::getScreenSize(true).x) - 1);
    QPoint at(right, geometry().top() + 40);
    for (auto container = mFloatingWindows.rbegin(); container != mFloatingWindows.rend(); ++container) {
        at.rx() -= 300;
        (*container)->move(at);
        (*container)->show();
    }
}

void MainWindow::hitMiniWindowButton() {}

void MainWindow::showTimeline(bool justMake)
{
    if (!mTimeline) {
        mTimeline = new Timeline(mPanels, this);
        mTimeline->hide();
    }
    mTimeline->setVisible(!justMake);
}

void MainWindow::showSettingsTab(const int&) {}

// STAND-IN: for hiding the floating windows while a dialog of a docked panel runs.
void MainWindow::temporarilyHideFloatingWindows() {}
void MainWindow::restoreHiddenFloatingWindows() {}

void MainWindow::setPlatformStylesheet(const std::string& qss) { applyStylesheetPart(mPlatformSheet, qss); }
void MainWindow::setColorStylesheet(const std::string& qss) { applyStylesheetPart(mColorSheet, qss); }
void MainWindow::setMainStylesheet(const std::string& qss) { applyStylesheetPart(mMainSheet, qss); }

void MainWindow::applyStylesheetPart(std::string& part, const std::string& qss)
{
    part = qss;
    setStyleSheet(QString::fromStdString(mPlatformSheet + mMainSheet + mColorSheet));
}
