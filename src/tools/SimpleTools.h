#pragma once
// The tools of the view and the empty slot: no tool, pan, zoom and the one-shot
// fast layer select.
#include "tools/ToolBase.h"

// The placeholder of a slot that has no tool.
class NoTool : public ToolBase {
public:
    void mouseDrag(QMath::Vec3, QMath::Vec3) override {}
    std::string name() override { return "No tool"; }
};

// Drags the view so that the canvas follows the pointer.
class PanTool : public ToolBase {
public:
    void mouseDown(QMath::Vec3 pos, bool rightButton) override;
    void mouseDrag(QMath::Vec3 from, QMath::Vec3 to) override;
    std::string name() override { return "Pan"; }
    bool hideTopLeftToolbar() override { return true; }
};

// Steps the zoom in or out, keeping the clicked point where it is on the screen.
class ZoomTool : public ToolBase {
public:
    explicit ZoomTool(bool zoomOut) : mZoomOut(zoomOut) {}
    void mouseDown(QMath::Vec3 pos, bool rightButton) override;
    void mouseDrag(QMath::Vec3, QMath::Vec3) override {}
    std::string name() override { return "Zoom"; }
    bool hideTopLeftToolbar() override { return true; }
    int getCursor(bool) override { return mZoomOut ? 20 : 19; }

    bool mZoomOut;
};

// Makes the layer under the click current, then goes back to the tool before it.
class LayerFastSelectTool : public ToolBase {
public:
    void mouseDown(QMath::Vec3 pos, bool rightButton) override;
    void mouseDrag(QMath::Vec3, QMath::Vec3) override {}
    std::string name() override { return "Layer Fast Select Tool"; }
    bool interrupt(Interrupt reason) override;
    void drawOverlay() override;

private:
    static int layerAt(QMath::Vec3 pos);
};
