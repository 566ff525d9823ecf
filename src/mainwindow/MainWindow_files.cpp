// The window's file commands (FileCommands) and what they ask of the window.
#include "mainwindow/MainWindow.h"

#include "foundation/UtilFiles.h"
#include "panels/NewFileDialog.h"

QWidget* MainWindowFiles::dialogParent() { return &mWindow; }
void MainWindowFiles::raise() { mWindow.raise(); }
void MainWindowFiles::activate() { mWindow.activateWindow(); }
bool MainWindowFiles::newFileDialogShowing() const
{
    return mWindow.mNewFileDialog && mWindow.mNewFileDialog->isVisible();
}
void MainWindowFiles::closeNewFileDialog() { mWindow.mNewFileDialog->reject(); }
void MainWindowFiles::showDocument(const QString& title, const QString& path)
{
    mWindow.setWindowTitle(title);
    mWindow.setWindowFilePath(path);
}
void MainWindowFiles::repaintCanvas(bool immediate) { mWindow.repaintGL(immediate); }
void MainWindowFiles::reloadGUIValues() { mWindow.reloadGUIValues(true); }
void MainWindowFiles::effectMenusChanged() { mWindow.PFXMenuChanged(); }

bool MainWindow::openFile(const QString& path, bool alreadyAsked) { return mFiles.openFile(path, alreadyAsked); }
bool MainWindow::openFile() { return mFiles.openFromDialog(false); }
bool MainWindow::askToSave() { return mFiles.askToSave(); }
void MainWindow::saveFile() { mFiles.saveFile(); }
void MainWindow::saveAs() { mFiles.saveAs(); }

// The New File dialog's "Open Other..." and recent documents: the dialog shows only
// after the save question, or with nothing to save.
bool MainWindow::openFileFromDialog() { return mFiles.openFromDialog(true); }
void MainWindow::openFile(const std::string& path) { mFiles.openFile(Util::toQPath(path), true); }
