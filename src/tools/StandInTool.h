#pragma once
// STAND-IN: for the tools of the tool framework not built yet (the transform
// tools); each takes its slot and does nothing with the input. Their option
// buttons' commands log that nothing happens.
#include "tools/ToolBase.h"

#include <string>

class StandInTool : public ToolBase {
public:
    explicit StandInTool(std::string toolName) : mName(std::move(toolName)) {}
    void mouseDrag(QMath::Vec3, QMath::Vec3) override {}
    std::string name() override { return mName; }

protected:
    // Logs that the command does nothing yet.
    void unavailable(const char* command) const;

private:
    std::string mName;
};

class FreeTransformTool : public StandInTool {
public:
    FreeTransformTool() : StandInTool("Free Transform") {}
    // Applies (true) or drops the transformed selection.
    void finish(bool apply) { unavailable(apply ? "finish(apply)" : "finish(drop)"); }

protected:
    explicit FreeTransformTool(std::string toolName) : StandInTool(std::move(toolName)) {}
};
class PixelTransformTool : public FreeTransformTool {
public:
    PixelTransformTool() : FreeTransformTool("Pixel Transform") {}
    bool isPixelTool() override { return true; }
};
class LayerTransformTool : public StandInTool {
public:
    LayerTransformTool() : StandInTool("Layer Transform") {}
    void alignTransformToGrid() { unavailable("alignTransformToGrid"); }
    void recenterPivot() { unavailable("recenterPivot"); }
    void resetTransform() { unavailable("resetTransform"); }
};
