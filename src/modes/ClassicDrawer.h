#pragma once
// The classic favel mode: the hexagon of the display-mode base, under the name the
// user sees. Documents store it as "Standard".
#include "geometry/FavelDrawer.h"

class ClassicDrawer : public FavelDrawer {
public:
    // The hexagon of the base: its geometry has the closed form.
    CellMap cellMap() override { return closedFormOf<ClassicDrawer>(CellMap::Hexagon); }
    std::string getDisplayName() override { return "Classic"; }
    float getUIZoomMultiplier() override { return 0.72f; }
    bool supportsCanvasTrimming() override { return true; }
};
