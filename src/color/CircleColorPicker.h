#pragma once
// STAND-IN: for the floating on-canvas colour wheel; it has no wheel, so the mouse
// is never on it, and it is not modal, so it never claims a click.
#include "panels/CanvasWidget.h"

class CircleColorPicker : public CanvasWidget {
public:
    CircleColorPicker() { mModal = false; }
    bool mouseIsOn(QMath::Vec3) override { return false; }
    void draw() override {}
};
