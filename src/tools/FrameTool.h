#pragma once
// The frame tool: draws, moves and resizes the document's focus frame (the export
// area) on the canvas, with pixel snapping, snapping to the canvas edges, a fixed
// aspect with Shift or in a crop mode, and resizing about the centre with Option.
//
// The tool keeps the frame unsnapped, so that snapping does not pile up over many
// small moves; the document holds the snapped, constrained frame.
#include "tools/ToolBase.h"

// v to the document's pixel grid, unless it has no pixel scale or is in vector mode.
void snapToPixel(float& v);

class FrameTool : public ToolBase {
public:
    // What a drag does, by where it starts.
    enum DragMode {
        DragNone = -1,
        DragMove = 0,
        DragRight = 1,
        DragBottomRight = 2,
        DragBottom = 3,
        DragBottomLeft = 4,
        DragLeft = 5,
        DragTopLeft = 6,
        DragTop = 7,
        DragTopRight = 8,
        DragNew = 9,
    };

    FrameTool();

    void mouseDown(QMath::Vec3 pos, bool rightButton) override;
    void mouseUp(QMath::Vec3 pos, bool rightButton) override;
    void mouseDrag(QMath::Vec3 from, QMath::Vec3 to) override;
    std::string name() override { return "Frame"; }
    void drawOverlay() override;
    int getCursor(bool precise) override;
    // Option pressed or released mid-drag applies at once.
    bool interrupt(Interrupt reason) override;
    void switchTo(bool temporary) override;

    int getDragModeAtMouse() const;
    void startDraggingFocusFrame();
    // One mouse movement in canvas units (y down).
    void dragFocusFrame(QMath::Vec3 delta);
    // Writes the tool's frame, snapped and constrained, into the document's frame.
    void snapFocusFrame();
    // Takes the document's frame as the tool's after it changed elsewhere.
    void updateUnsnappedFocusFrame();

    int dragMode() const { return mDragMode; }

private:
    // Left, top, right, bottom; the top is the larger y.
    struct Frame {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };

    int mDragMode = DragNone;
    Frame mFrame;
    Frame mStartFrame;
    QMath::Vec3 mGrabOffset;
    float mAspect = 1.0f;
};
