#pragma once
// The display-mode panel: the mode chooser and the current mode's settings.

class QDropEvent;

// STAND-IN: for the display-mode panel; it has no chooser and no settings widgets
// to show a mode with yet, and opens nothing dropped on a floating window.
class RenderOptions {
public:
    void setDrawer(int) { updateGUI(); }
    void updateGUI() {}
    void dropEvent(QDropEvent*) {}
};
