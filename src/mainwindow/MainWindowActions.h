#pragma once
// The actions' side of the main window, installed for the life of the window.
#include "commands/ActionWindow.h"

class MainWindow;

// STAND-IN: for the main window's menus, dialogs, pickers and tool-group buttons:
// what the window has is forwarded to it; the rest keeps ActionWindow's do-nothing
// answers (dialogs cancelled, no menu owns a key, no key is reserved) until the
// main-window and menu issues build them.
class MainWindowActions : public ActionWindow {
public:
    explicit MainWindowActions(MainWindow& window);
    ~MainWindowActions() override;
    MainWindowActions(const MainWindowActions&) = delete;
    MainWindowActions& operator=(const MainWindowActions&) = delete;

    void focusOnFavels() override;
    void showBrushPresetsMenuAtMouse() override;
    bool isPlaying() const override;

private:
    MainWindow& mWindow;
};
