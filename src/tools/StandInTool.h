#pragma once
// STAND-IN: for the behaviour of the tools of the tool framework and the brush
// engine; a stand-in tool does nothing but record, in order, the calls it gets.
#include "tools/ToolBase.h"

#include <string>
#include <vector>

class StandInTool : public ToolBase {
public:
    explicit StandInTool(std::string toolName) : mName(std::move(toolName)) {}

    void mouseDown(QMath::Vec3 p, bool) override
    {
        mCalls.push_back("mouseDown");
        mLastPoint = p;
    }
    void mouseUp(QMath::Vec3 p, bool) override
    {
        mCalls.push_back("mouseUp");
        mLastPoint = p;
    }
    void mouseDrag(QMath::Vec3, QMath::Vec3 to) override
    {
        mCalls.push_back("mouseDrag");
        mLastPoint = to;
    }
    void nudge(QMath::IVec2 d) override { mCalls.push_back("nudge " + std::to_string(d.x) + " " + std::to_string(d.y)); }
    std::string name() override { return mName; }
    bool interrupt(Interrupt reason) override
    {
        mCalls.push_back("interrupt " + std::to_string(int(reason)));
        return mInterruptAnswer;
    }
    int getTabletEraserTool() override { return mTabletEraserTool; }
    void switchTo(bool) override { mCalls.push_back("switchTo"); }
    void switchAway(bool) override { mCalls.push_back("switchAway"); }
    bool update(float) override
    {
        ++mUpdates;
        return mWantsRedraw;
    }
    bool canAutoSave() override { return mAllowsAutosave; }

    std::vector<std::string> mCalls;
    // Where the last press, release or drag arrived, in layer space.
    QMath::Vec3 mLastPoint;
    int mUpdates = 0;
    // Tests set these to see how the application follows the tool.
    bool mWantsRedraw = false;
    bool mAllowsAutosave = true;
    // False: the tool used the interrupting key itself.
    bool mInterruptAnswer = true;
    int mTabletEraserTool = -1;

private:
    std::string mName;
};

// The tool objects of the slots that are not brushes.
class NoTool : public StandInTool {
public:
    NoTool() : StandInTool("No Tool") {}
};
class ColorDropTool : public StandInTool {
public:
    ColorDropTool() : StandInTool("Color Drop") {}
};
class PanTool : public StandInTool {
public:
    PanTool() : StandInTool("Pan") {}
};
class OutlineTool : public StandInTool {
public:
    explicit OutlineTool(bool erasing) : StandInTool(erasing ? "Grid Erase" : "Grid Paint"), mErasing(erasing) {}
    bool mErasing;
};
class ZoomTool : public StandInTool {
public:
    explicit ZoomTool(bool zoomingIn) : StandInTool(zoomingIn ? "Zoom in" : "Zoom Out"), mZoomingIn(zoomingIn) {}
    bool mZoomingIn;
};
class FrameTool : public StandInTool {
public:
    FrameTool() : StandInTool("Framing") {}
    static void updateUnsnappedFocusFrame() {}
    // Snaps the focus rectangle to whole pixels or cells; it is left as it is yet.
    static void snapFocusFrame() {}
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
class LayerFastSelectTool : public StandInTool {
public:
    LayerFastSelectTool() : StandInTool("Fast Layer Select") {}
};
