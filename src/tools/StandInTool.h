#pragma once
// STAND-IN: for the pixel transform tool not built yet; it takes its slot and
// transforms nothing.
#include "tools/FreeTransformTool.h"

#include <string>

class PixelTransformTool : public FreeTransformTool {
public:
    std::string name() override { return "Free Transform (Pixel)"; }
    bool isPixelTool() override { return true; }
};
