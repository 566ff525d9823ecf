#pragma once
// The older Squares mode that documents may still use.
#include "foundation/Loggin.h"
#include "modes/KeptStateDrawer.h"

// STAND-IN: for the Squares mode (square cells, conversion to pixel layers); it
// draws with the hexagon geometry of the base and converts nothing.
class PixelDrawer : public KeptStateDrawer {
public:
    std::string getName() override { return "Pixel"; }
    bool isDeprecated() override { return true; }
    // Turns the cells into image cels and the document to the Shards mode; only
    // logged until the mode exists.
    void convertToPixelLayers()
    {
        Loggin::instance()(LOG_INFO, "Converting Squares to pixel layers waits for the Squares mode\n");
    }
};
