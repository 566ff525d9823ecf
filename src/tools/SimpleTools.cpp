// The pan, zoom and fast layer select tools.
#include "tools/SimpleTools.h"

#include "document/Favels.h"
#include "foundation/UtilCanvasText.h"

using QMath::Vec3;

void PanTool::mouseDown(Vec3 pos, bool rightButton)
{
    ToolBase::mouseDown(pos, rightButton);
    // Raw positions replace the one the base class stored, because panning moves the canvas under
    // the pointer.
    mDownPos = mLastPos = FavelApp::instance().getRawMousePos();
}

void PanTool::mouseDrag(Vec3, Vec3)
{
    if (!mMouseIsDown)
        return;
    FavelApp& app = FavelApp::instance();
    const Vec3 d = app.getRawMousePos() - mLastPos;
    if (app.mouseIsOnScreen()) {
        const float zoom = app.view().zoom();
        // Scales the pointer's movement to canvas units: 10 at zoom 2 pans by 20.
        app.pan(d.x * zoom, -d.y * zoom);
    }
    // Updated off screen as well, so the view doesn't jump when the pointer returns.
    mLastPos = app.getRawMousePos();
}

void ZoomTool::mouseDown(Vec3, bool)
{
    FavelApp& app = FavelApp::instance();
    const Vec3 p = app.getMousePos();
    const float before = app.getTargetZoom();
    if (mZoomOut)
        app.zoomOut();
    else
        app.zoomIn();
    // The fraction comes from the target zoom before and after the step: 4 to 5 gives 0.2, and an
    // unchanged zoom gives 0.
    app.centerViewOnlocation(p, 1.0f - before / app.getTargetZoom());
}

int LayerFastSelectTool::layerAt(Vec3 pos)
{
    FavelApp& app = FavelApp::instance();
    // The layer transform works with y the other way round, so y is flipped before it and back
    // after.
    Vec3 canvas = app.mCurrentLayerTransform.xformPt(Vec3(pos.x, -pos.y, pos.z));
    canvas.y = -canvas.y;
    return app.getLayerHere(canvas, 0.0f);
}

void LayerFastSelectTool::mouseDown(Vec3 pos, bool rightButton)
{
    FavelApp& app = FavelApp::instance();
    // Read before setTool. A right click or a click on no layer also returns to this tool, leaving
    // the current layer as it was.
    const int previous = app.getPreviousTool();
    if (!rightButton) {
        const int layer = layerAt(pos);
        if (layer >= 0)
            app.setLayer(layer);
    }
    app.setTool(FavelApp::ClickMode(previous));
}

bool LayerFastSelectTool::interrupt(Interrupt reason)
{
    // For a new file the tool stays selected.
    if (reason == InterruptNewFile)
        return true;
    FavelApp& app = FavelApp::instance();
    app.setTool(FavelApp::ClickMode(app.getPreviousTool()));
    // Escape leaves the tool without deselecting.
    return reason != InterruptEscape;
}

void LayerFastSelectTool::drawOverlay()
{
    FavelApp& app = FavelApp::instance();
    const int layer = layerAt(app.getRawLocalMousePos());
    const QMath::IVec2 at = app.localToScreen(app.getRawLocalMousePos());
    // The height is measured from the opposite window edge, and 13 keeps the label off the
    // pointer.
    const int x = at.x + 13, y = app.getWindowHeight() - at.y + 13;
    if (layer >= 0)
        Util::drawPrettyText(x, y, "Layer: %s", app.getLayer(layer)->mStatic.name.c_str());
    else
        Util::drawPrettyText(x, y, "[Background]");
}
