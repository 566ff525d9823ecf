// The focus rectangle (the framing tool's and the export crop's rectangle): set,
// fitted around the cell selection, centred on it and cleared, each one undo step.
#include "document/Favels.h"

#include "foundation/UtilWidgets.h"
#include "geometry/FavelDrawer.h"
#include "tools/FrameTool.h"

using QMath::Vec3;
using QMath::Vec4;

namespace {

// The selection's box as x, y (top), width, height.
Vec4 selectionBox(FavelApp& app)
{
    FavelDrawer* drawer = app.getCurrentDrawer();
    if (!drawer)
        return Vec4();
    const auto [topLeft, size] = drawer->getSelectionBounds(true);
    return Vec4(topLeft.x, topLeft.y, size.x, size.y);
}

// The frame tool keeps the unsnapped frame; without the tools there is nothing to keep.
FrameTool* frameTool(const FavelApp& app) { return dynamic_cast<FrameTool*>(app.getTool(FavelApp::FRAMING, false)); }

} // namespace

void FavelApp::setFocusFrame(Vec4 frame)
{
    mDocument.mDocData.focusFrame = DocData::FocusFrame{frame.x, frame.z, frame.y, frame.w};
    updateUnsnappedFocusFrame();
    snapFocusFrame();
    createDocDataUndoState(false, false);
}

void FavelApp::snapFocusFrame()
{
    if (FrameTool* tool = frameTool(*this))
        tool->snapFocusFrame();
}

void FavelApp::updateUnsnappedFocusFrame()
{
    if (FrameTool* tool = frameTool(*this))
        tool->updateUnsnappedFocusFrame();
}

void FavelApp::updateFocusAreaFromSelection()
{
    const Vec4 box = selectionBox(*this);
    float aspect = box.w != 0.0f ? box.z / box.w : 1.0f;
    if (mDocument.mDocData.exportCropMode == 1) {
        const Vec4 area = getCroppedExportArea();
        if (area.z > 0.01f && area.w > 0.01f)
            aspect = area.z / area.w;
    }
    const Vec4 r = Util::fitRectangleAroundImage(box, aspect);
    mDocument.mDocData.focusFrame = DocData::FocusFrame{r.x, r.x + r.z, r.y, r.y - r.w};
    updateUnsnappedFocusFrame();
    createDocDataUndoState(false, false);
}

void FavelApp::centerFocusAreaOnSelection()
{
    DocData::FocusFrame& f = mDocument.mDocData.focusFrame;
    if (f.x1 == f.x0 || f.y1 == f.y0) {
        updateFocusAreaFromSelection();
        return;
    }
    const Vec4 box = selectionBox(*this);
    const float cx = box.x + box.z * 0.5f, cy = box.y - box.w * 0.5f;
    const float halfW = (f.x1 - f.x0) * 0.5f, halfH = (f.y1 - f.y0) * 0.5f;
    f = DocData::FocusFrame{cx - halfW, cx + halfW, cy - halfH, cy + halfH};
    updateUnsnappedFocusFrame();
    createDocDataUndoState(false, false);
}

void FavelApp::clearFocusArea()
{
    mDocument.mDocData.focusFrame = DocData::FocusFrame();
    updateUnsnappedFocusFrame();
    createDocDataUndoState(false, false);
}
