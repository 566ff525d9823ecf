#pragma once
// The older Squares mode that documents may still use.
#include "modes/KeptStateDrawer.h"

// STAND-IN: for the Squares mode (square cells, conversion to pixel layers); it
// draws with the hexagon geometry of the base.
class PixelDrawer : public KeptStateDrawer {
public:
    std::string getName() override { return "Pixel"; }
    bool isDeprecated() override { return true; }
};
