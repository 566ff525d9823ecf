#pragma once
// The interface of every tool object: what the canvas's input routing calls on the
// active tool, with the cursors and companion tools that tool set-up gives it.
#include "foundation/QMath.h"

#include <string>

class ToolBase {
public:
    // Why the active tool is told to stop what it is doing.
    enum Interrupt {
        Undo = 0,
        Redo = 1,
        Escape = 2,
        Delete = 3,
        Enter = 4,
        OptionChanged = 5,
        ShiftChanged = 6,
        DocumentChange = 7,
        CelChange = 8,
        NewDocument = 9,
        LayerMerge = 10,
    };
    // What drawOverlay shows under the pointer.
    enum OverlayPreviewType { NoPreview = 0, BrushPreview = 2, OutlinePreview = 4, OutlineErasePreview = 5 };

    virtual ~ToolBase() = default;

    virtual void mouseDown(QMath::Vec3 p, bool right) {}
    virtual void mouseUp(QMath::Vec3 p, bool right) {}
    virtual bool doubleClick(bool right) { return true; }
    virtual void mouseDrag(QMath::Vec3 from, QMath::Vec3 to) = 0;
    virtual std::string name() = 0;
    virtual void drawOverlay() { drawBasicOverlay(OverlayPreviewType(mOverlayPreviewType)); }
    // False while the document must not be autosaved.
    virtual bool canAutoSave() { return true; }
    virtual void nudge(QMath::IVec2 direction) {}
    virtual bool isPixelTool() { return false; }
    virtual QMath::Vec3 snapMouse(QMath::Vec3 p) { return p; }
    // precise asks for the alternate cursor.
    virtual int getCursor(bool precise) { return precise ? mPreciseCursor : mCursor; }
    // The tool slots (FavelApp::ClickMode) that Option, Shift and the quick key switch to; -1 none.
    virtual int altTool() { return mAltTool; }
    virtual int shiftTool() { return mShiftTool; }
    virtual int qTool() { return mQTool; }
    virtual int getTabletEraserTool() { return -1; }
    // False when the tool used the event itself.
    virtual bool interrupt(Interrupt reason) { return true; }
    virtual bool hideTopLeftToolbar() { return mHideTopLeftToolbar; }
    virtual void switchTo(bool temporary) {}
    virtual void switchAway(bool temporary) {}
    // True asks for a redraw.
    virtual bool update(float dt) { return false; }

    int mCursor = 2;
    int mPreciseCursor = 2;
    int mQTool = -1;
    int mAltTool = 2;
    int mShiftTool = -1;
    int mOverlayPreviewType = BrushPreview;
    bool mHideTopLeftToolbar = false;

protected:
    virtual void drawBasicOverlay(OverlayPreviewType type) {}
};
