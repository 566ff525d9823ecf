/*
 * Carries out menu commands on the main window, its timeline and grid page, and the export objects
 * reached through the window's menus. Commands that need the timeline or the grid page check for
 * it first, and do nothing further or report false when it is missing.
 */
#include "mainwindow/MainWindowMenus.h"

#include "animation/Timeline.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/UtilWidgets.h"
#include "mainwindow/MainWindow.h"
#include "panels/GridWidget.h"
#include "panels/NewFileDialog.h"
#include "panels/TykDockArea.h"
#include "ui_LegalDialog.h"

#include <QDialog>
#include <QTimer>

// The path's bytes are read as UTF-8, so names beyond ASCII survive the change to QString.
void MainWindowMenus::openFile(const std::string& path) { mWindow.openFile(QString::fromUtf8(path.c_str()), false); }
void MainWindowMenus::reloadGUIValues(bool full) { mWindow.reloadGUIValues(full); }
void MainWindowMenus::repaintCanvas() { mWindow.repaintGL(false); }
bool MainWindowMenus::waitingInLoop() const
{
    // Either state alone is enough: an export that is finishing, or open layer properties.
    return mWindow.menus()->exportProgress().finishing() || mWindow.mLayerPropertiesOpen;
}
bool MainWindowMenus::showLayerPropertiesWindow(bool blend, int effect)
{
    return mWindow.showLayerPropertiesWindow(blend, effect);
}
void MainWindowMenus::showLayerPicker() { mWindow.showLayerPicker(); }
void MainWindowMenus::showPrefs(int tab) { mWindow.showPrefs(tab); }
void MainWindowMenus::showSettingsTab(int tab) { mWindow.showSettingsTab(tab); }
// Docked, it may lie outside the visible part of its column.
void MainWindowMenus::showTimeline()
{
    mWindow.showTimeline(false);
    // Fetched after the call above, so a timeline created by showing it would be found too.
    Timeline* line = mWindow.getTimeline();
    if (line && line->mDockArea)
        line->mDockArea->scrollToThis(line);
}
void MainWindowMenus::showFeedbackForm(bool modal) { mWindow.showFeedbackForm(modal); }
void MainWindowMenus::effectMenusChanged() { mWindow.PFXMenuChanged(); }
bool MainWindowMenus::askToSave() { return mWindow.askToSave(); }
void MainWindowMenus::toggleFullScreen() { Util::toggleFullScreen(); }
bool MainWindowMenus::isFullScreen() const { return mWindow.isFullScreen(); }

void MainWindowMenus::chooseCanvasImage()
{
    if (GridWidget* page = mWindow.getGridWidget())
        page->chooseCanvasImage();
}

void MainWindowMenus::forgetNewFileDialog()
{
    // Deleting null is harmless, so this may be called with no dialog open; clearing the pointer
    // afterwards keeps later tests from seeing a deleted dialog.
    delete mWindow.mNewFileDialog;
    mWindow.mNewFileDialog = nullptr;
}

bool MainWindowMenus::timelineCopy()
{
    // The string is local and dropped on return; the caller learns only whether the copy
    // succeeded.
    std::string text;
    Timeline* line = mWindow.getTimeline();
    return line && line->copySelection(false, text);
}

bool MainWindowMenus::timelinePaste()
{
    std::string text;
    Timeline* line = mWindow.getTimeline();
    return line && line->pasteSelection(false, text);
}

void MainWindowMenus::exportRenderPathLater()
{
    // Returns at once, and the export runs 5000 ms, or five seconds, later. With the window as the
    // timer's context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(5000, &mWindow, &MainWindow::exportRenderPath);
}

void MainWindowMenus::showLegalDialog()
{
    // The dialog lives on the stack and goes before its parent window does, so the parent does not
    // delete it a second time.
    QDialog dialog(&mWindow);
    Ui_LegalDialog form;
    form.setupUi(&dialog);
    Util::runModal(dialog);
}
void MainWindowMenus::importImage() { mWindow.importImage(); }
void MainWindowMenus::quickExport() { mWindow.menus()->exportCommands().quickExport(""); }
bool MainWindowMenus::exportImage(const std::string& path, bool toCanvas)
{
    return mWindow.menus()->exportCommands().exportImage(path, toCanvas);
}
void MainWindowMenus::runImageTests() { mWindow.runUnitTests(false); }
