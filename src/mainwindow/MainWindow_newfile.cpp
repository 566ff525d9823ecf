// The window's side of the New File dialog and the New command.
#include "mainwindow/MainWindow.h"

#include "panels/NewFileDialog.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/Prefs.h"
#include "foundation/UtilWidgets.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

// Shows the New File dialog, made once and reused, and runs the New command on top of it. Without
// modal it returns true as soon as the dialog is shown, so only a modal call's true means that
// something was chosen.
bool MainWindow::showNewFileDialog(bool modal, bool canCancel)
{
    ScopedBlock block("showNewFileDialog");
    // The dialog takes the window's sheet as its child.
    if (!mNewFileDialog)
        mNewFileDialog = new NewFileDialog(*this, this);
    mNewFileDialog->setCanCancel(canCancel);
    const Prefs& prefs = Prefs::instance();
    // Either coordinate below -9998 counts as no stored position: -9999 in NewFileX alone centres
    // the dialog on the primary screen.
    if (prefs.NewFileX < -9998 || prefs.NewFileY < -9998) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        mNewFileDialog->move(screen.center() - mNewFileDialog->rect().center());
    } else {
        mNewFileDialog->move(prefs.NewFileX, prefs.NewFileY);
    }
    Util::makeSureWindowIsVisible(mNewFileDialog);
    mNewFileDialog->setFixedSize(mNewFileDialog->size());
    if (!modal) {
        mNewFileDialog->show();
        return true;
    }
    Loggin::instance()(LOG_INFO, "Showing the New File dialog\n");
    // A cancelled "Open Other..." brings the dialog back until something is chosen.
    while (Util::runModal(*mNewFileDialog) != QDialog::Accepted) {
        if (!mNewFileDialog->wantsReopen())
            return false;
        Loggin::instance()(LOG_ECHO, "Re-opening newfiledialog because other file... was canceled\n");
    }
    return true;
}

void MainWindow::newFile()
{
    ScopedBlock block("newFile");
    // The order matters: unsaved work is asked about before the dialog appears. If the dialog
    // opened a file, the untitled names below must not replace that file's.
    if (!askToSave() || !showNewFileDialog(true, true) || mNewFileDialog->openedFile())
        return;
    setWindowTitle("Untitled");
    setWindowFilePath("Untitled");
    setWindowIcon(QIcon("Resources/ui/appIcon2.png"));
    mFiles.setCurrentFile("Untitled.fvd");
}
