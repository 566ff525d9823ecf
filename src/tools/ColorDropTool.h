#pragma once
// The colour drop: a click takes the paint colour, and by the options the opacity
// and the cell texture, from what lies under the pointer.
#include "tools/ToolBase.h"

class ColorDropTool : public ToolBase {
public:
    void mouseDown(QMath::Vec3 pos, bool rightButton) override;
    void mouseDrag(QMath::Vec3, QMath::Vec3) override {}
    std::string name() override { return "Color Drop"; }
    void drawOverlay() override;
    // The half cursor while Shift mixes half and half.
    int getCursor(bool precise) override;
};
