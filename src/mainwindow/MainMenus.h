#pragma once
// The main form's menus made to work: the menu bar set-up with Open Recent, the
// binding of menu actions to the action system, the dispatcher behind every entry
// with the menu commands, the generated effect menus, the export commands and progress.
#include "mainwindow/ExportCommands.h"
#include "mainwindow/ExportProgress.h"
#include "mainwindow/MenuBinding.h"
#include "mainwindow/MenuDispatcher.h"
#include "mainwindow/RecentFilesMenu.h"

#include <functional>
#include <vector>

class MenuHost;
class QAction;
class QMainWindow;
class Ui_MainWindow;

class MainMenus {
public:
    using Connect = std::function<void(QAction&)>;

    // connect wires an entry to the window's dispatching slot.
    MainMenus(QMainWindow& window, Ui_MainWindow& ui, MenuHost& host, Connect connect);
    MainMenus(const MainMenus&) = delete;
    MainMenus& operator=(const MainMenus&) = delete;

    // Hides what the program does not offer, fills Open Recent, and connects and binds
    // every entry of the menus and their direct submenus.
    void setupMenuBar();
    void recentFilesChanged() { mRecent.refresh(); }
    void menuItem(QObject* sender, bool refreshing) { mDispatcher.dispatch(sender, refreshing); }
    void updateShortcuts(bool& refreshing) { mBinding.updateShortcuts(mUi, refreshing); }
    // Refills Add Layer Effect and Set Blend Mode from the loaded shaders, then refreshes.
    void PFXMenuChanged();

    MenuBinding& binding() { return mBinding; }
    MenuDispatcher& dispatcher() { return mDispatcher; }
    RecentFilesMenu& recentFiles() { return mRecent; }
    ExportProgress& exportProgress() { return mExport; }
    ExportCommands& exportCommands() { return mExportCommands; }

private:
    Ui_MainWindow& mUi;
    MenuHost& mHost;
    Connect mConnect;
    MenuBinding mBinding;
    RecentFilesMenu mRecent;
    MenuDispatcher mDispatcher;
    ExportProgress mExport;
    ExportCommands mExportCommands;
};
