#pragma once
// The canvas's host as the program answers it: the quit flag, the start-up splash
// screen and the action bindings. The main window installs it on its canvas.
#include "render/CanvasHost.h"

class MainWindowCanvas : public CanvasHost {
public:
    bool quitting() const override;
    // Hides the splash screen while it shows.
    void firstFramesShown() override;
    // A pressed key whose action a menu item runs is left to the menu's own shortcut.
    bool runShortcut(const std::string& keys, bool pressed, bool autoRepeat) override;
};
