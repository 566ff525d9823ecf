#pragma once
// The display-mode panel: the mode chooser and the current mode's settings.
#include "panels/FFGItem.h"

class QDropEvent;

// STAND-IN: for the display-mode panel, the page titled "Shape"; it has no chooser
// and no settings widgets to show a mode with yet, and opens nothing dropped on a
// floating window.
class RenderOptions : public FFGItem {
public:
    explicit RenderOptions(QWidget* parent) : FFGItem(parent)
    {
        setObjectName("RenderOptions");
        setWindowTitle("Shape");
    }

    void setDrawer(int) { updateGUI(); }
    void updateGUI() {}
    void dropEvent(QDropEvent*) override {}
};
