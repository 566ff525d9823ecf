#pragma once
// STAND-IN: for the tools of the tool framework not built yet (the transform
// tools); each takes its slot and does nothing with the input.
#include "tools/ToolBase.h"

#include <string>

class StandInTool : public ToolBase {
public:
    explicit StandInTool(std::string toolName) : mName(std::move(toolName)) {}
    void mouseDrag(QMath::Vec3, QMath::Vec3) override {}
    std::string name() override { return mName; }

private:
    std::string mName;
};

class FreeTransformTool : public StandInTool {
public:
    FreeTransformTool() : StandInTool("Free Transform") {}
};
class PixelTransformTool : public StandInTool {
public:
    PixelTransformTool() : StandInTool("Pixel Transform") {}
    bool isPixelTool() override { return true; }
};
class LayerTransformTool : public StandInTool {
public:
    LayerTransformTool() : StandInTool("Layer Transform") {}
};
