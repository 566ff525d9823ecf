#pragma once
// The interface of every tool object: what the canvas's input routing calls on the
// tool in use, with the cursors and companion tools that tool set-up gives it.
// Positions are in the current layer's local canvas space.
#include "foundation/QMath.h"

#include <cassert>
#include <string>

class EditHost;

class ToolBase {
public:
    // Why the tool in use is told to stop what it is doing.
    enum Interrupt {
        InterruptUndo = 0,
        InterruptRedo = 1,
        InterruptEscape = 2,
        InterruptDelete = 3,
        InterruptEnter = 4,
        InterruptOption = 5,
        InterruptShift = 6,
        InterruptDocumentChanged = 7,
        InterruptCelChanged = 8,
        InterruptNewFile = 9,
        InterruptLayerMerged = 10,
    };
    // What the default drawOverlay shows under the pointer.
    enum OverlayPreviewType {
        OverlayNone = 0,
        OverlayCell = 1,
        OverlayBrush = 2,
        OverlayRectangle = 3,
        OverlayEdgePath = 4,
        OverlayEdgeBand = 5,
        OverlayEdgeWidth = 6,
    };

    virtual ~ToolBase() = default;

    // The document the tool edits, handed over when the tool is placed in its slot.
    void placeIn(EditHost& host) { mHost = &host; }
    EditHost& host() const
    {
        assert(mHost);
        return *mHost;
    }

    // Keeps the press position and time; a primary press holds the button.
    virtual void mouseDown(QMath::Vec3 pos, bool rightButton);
    virtual void mouseUp(QMath::Vec3 pos, bool rightButton);
    // True: the application treats the double click as one more press.
    virtual bool doubleClick(bool rightButton) { return true; }
    virtual void mouseDrag(QMath::Vec3 from, QMath::Vec3 to) = 0;
    virtual std::string name() = 0;
    virtual void drawOverlay() { drawBasicOverlay(OverlayPreviewType(mOverlayPreviewType)); }
    // False while the document must not be autosaved.
    virtual bool canAutoSave() { return true; }
    // Arrow keys: Shift pages frames and layers, else the selection moves a grid step.
    virtual void nudge(QMath::IVec2 dir);
    virtual bool isPixelTool() { return false; }
    virtual QMath::Vec3 snapMouse(QMath::Vec3 pos) { return pos; }
    virtual int getCursor(bool precise) { return precise ? mPreciseCursor : mCursor; }
    // The tool slots (FavelApp::ClickMode) that Option, Shift and the quick key switch to; -1 none.
    virtual int altTool() { return mAltTool; }
    virtual int shiftTool() { return mShiftTool; }
    virtual int qTool() { return mQTool; }
    virtual int getTabletEraserTool() { return -1; }
    // False when the tool used the event itself.
    virtual bool interrupt(Interrupt reason) { return true; }
    virtual bool hideTopLeftToolbar() { return mHideTopLeftToolbar; }
    // A switch forgets a held button, so a release the new tool never saw ends nothing.
    virtual void switchTo(bool temporary) { mMouseIsDown = false; }
    virtual void switchAway(bool temporary) {}
    // True asks for a redraw.
    virtual bool update(float dt) { return false; }

    // The outline of r = (x, y, width, height) in layer-local units, with a grey
    // loop one screen pixel inside it.
    static void drawRectangleOverlay(QMath::Vec4 r);
    void drawBasicOverlay(OverlayPreviewType type);

    QMath::Vec3 mDownPos;
    QMath::Vec3 mLastPos;
    // Seconds since program start at the last press, in steps of 10 microseconds.
    float mDownTime = 0.0f;
    bool mHideTopLeftToolbar = false;
    int mAltTool = 2;
    int mShiftTool = -1;
    int mQTool = -1;
    int mOverlayPreviewType = OverlayBrush;
    int mCursor = 2;
    int mPreciseCursor = 2;
    bool mMouseIsDown = false;
    // Set around a tool's own calls that would otherwise interrupt it.
    bool mIgnoreInterrupts = true;

private:
    EditHost* mHost = nullptr;
};
