#pragma once
// The display-mode panel: the mode chooser and the current mode's settings.

// STAND-IN: for the display-mode panel; it has no chooser and no settings widgets
// to show a mode with yet.
class RenderOptions {
public:
    void setDrawer(int) { updateGUI(); }
    void updateGUI() {}
};
