#pragma once
// STAND-IN: for the on-canvas pie menu of the action system; it has no slices, so
// the mouse is never on it, and it is not modal, so it never claims a click.
#include "panels/CanvasWidget.h"

class RadialMenu : public CanvasWidget {
public:
    RadialMenu() { mModal = false; }
    bool mouseIsOn(QMath::Vec3) override { return false; }
    void draw() override {}
};
