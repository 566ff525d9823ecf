// STAND-IN: for the menu bar, recent files, menu dispatch, action binding, the effect
// and script menus and the menu commands. The form's File menu wires New, Save As
// Template, the preference dialogs and Quit, its Help menu the feedback form; the
// entries the product does not offer are hidden; the others are not connected yet and
// give up their shortcuts, so that those keys reach the canvas's key bindings.
#include "mainwindow/MainWindow.h"

#include "foundation/Loggin.h"
#include "ui_MainWindow.h"

#include <QList>

void MainWindow::setupMenuBar()
{
    connect(ui->actionNoo, &QAction::triggered, this, &MainWindow::newFile);
    connect(ui->actionSave_As_Template, &QAction::triggered, this, &MainWindow::saveAsTemplate);
    connect(ui->actionPreferences, &QAction::triggered, this, [this] { showPrefs(0); });
    connect(ui->actionConfigure_Radial_Menu, &QAction::triggered, this, [this] { showPrefs(1); });
    connect(ui->actionConfigure_Keys, &QAction::triggered, this, [this] { showPrefs(2); });
    connect(ui->actionQuit, &QAction::triggered, this, &MainWindow::hitQuit);
    connect(ui->actionSubmitFeedback, &QAction::triggered, this, [this] { showFeedbackForm(true); });
    const QList<QAction*> wired = {ui->actionNoo, ui->actionQuit};
    for (QAction* action : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (!wired.contains(action))
            action->setShortcut(QKeySequence());
    for (QAction* hidden : {ui->actionExample_Files, ui->actionQuick_Export, ui->actionShuffle,
                            ui->actionShuffle_Shape_Settings, ui->actionOpen_Dev_Shaders_Folder,
                            ui->actionRemove_Cel_and_Shift, ui->actionAdd_Key_Cel_To_Next_Frame})
        hidden->setVisible(false);
    recentFilesChanged();
}

// STAND-IN: for refilling the recent-files menu, which has no entries yet.
void MainWindow::recentFilesChanged() { Loggin::instance()(LOG_ECHO, "updating recent files menu\n"); }

// STAND-IN: for rebuilding the effect and blend-mode menus; they keep the form's entries.
void MainWindow::PFXMenuChanged() {}

// STAND-IN: for running a script of the Run Script menu; the entry's what's-this text holds its path.
void MainWindow::scriptMenuItem()
{
    if (const auto* entry = qobject_cast<const QAction*>(sender()))
        Loggin::instance()(LOG_WARN, "Running scripts from the menu isn't available yet; %s doesn't run\n",
                           entry->whatsThis().toLocal8Bit().constData());
}
