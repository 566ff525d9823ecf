// The document settings that the canvas shows: grid colour, background mode and
// size, and what the application knows about the window and the document's file.
#include "document/Favels.h"

#include "color/Palette.h"
#include "foundation/ImageData.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"
#include "modes/CustomDrawer.h"
#include "tools/ToolBase.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

// Writes canvas settings into the document data and asks for a redraw with a reason text. A size
// change takes two steps: setCanvasSize interrupts the active tool and moves the right and bottom
// edges, then canvasSizeChanged repairs the rectangle, derives the pixel size and refreshes the
// cels and the drawer. Playback position, file path and on-canvas warning are kept as application
// state.
void FavelApp::setGridColor(QMath::Vec4 rgba)
{
    mDocument.mDocData.gridColor = packRGBA8(rgba);
    postRedraw("Grid color changed", true);
}

void FavelApp::setCanvasColor(QMath::Vec4 rgba)
{
    mDocument.mDocData.canvasColor = packRGBA8(rgba);
    postRedraw("Canvas color changed", true);
    clearCache();
}

void FavelApp::setShowOutlines(bool show)
{
    // The document stores the opposite flag, so showing the grid writes 0.
    mDocument.mDocData.gridDisabled = show ? 0 : 1;
    postRedraw("Grid toggled", true);
}

void FavelApp::setCanvasMode(int mode)
{
    mDocument.mDocData.canvasMode = uint8_t(mode);
    postRedraw("Canvas Mode Changed", true);
}

void FavelApp::setCanvasSize(int width, int height)
{
    // The interrupt comes before the comparison below, so the tool is interrupted even when the
    // size turns out to be unchanged.
    if (ToolBase* tool = getActiveTool())
        tool->interrupt(ToolBase::InterruptDocumentChanged);
    if (width == mDocument.mDocData.x1 - mDocument.mDocData.x0 && height == mDocument.mDocData.y1 - mDocument.mDocData.y0)
        return;
    if (width > FAVEL_WIDTH || height > FAVEL_HEIGHT)
        Util::debuggerBreak("Setting canvas to invalid size of %i x %i.  Max is %i x %i\n", width, height, FAVEL_WIDTH,
                            FAVEL_HEIGHT);
    // The origin stays and only the far edges move. The clamp limits the width alone, so with x0
    // above 0 the right edge can still pass FAVEL_WIDTH; canvasSizeChanged catches that.
    mDocument.mDocData.x1 = mDocument.mDocData.x0 + std::clamp(width, DocData::kMinCanvasCells, FAVEL_WIDTH);
    mDocument.mDocData.y1 = mDocument.mDocData.y0 + std::clamp(height, DocData::kMinCanvasCells, FAVEL_HEIGHT);
    canvasSizeChanged();
}

void FavelApp::canvasSizeChanged()
{
    ScopedBlock block("canvasSizeChanged");
    // Measured before any repair, so that the clamps below work from the requested size even after
    // the origin has moved.
    const int width = mDocument.mDocData.x1 - mDocument.mDocData.x0, height = mDocument.mDocData.y1 - mDocument.mDocData.y0;
    if (mDocument.mDocData.x0 < 0 || mDocument.mDocData.y0 < 0 || mDocument.mDocData.x1 > FAVEL_WIDTH || mDocument.mDocData.y1 > FAVEL_HEIGHT ||
        width < DocData::kMinCanvasCells || height < DocData::kMinCanvasCells) {
        Util::debuggerBreak("Setting canvas to invalid size of %i x %i.  Max is %i x %i\n", width, height, FAVEL_WIDTH,
                            FAVEL_HEIGHT);
        // The origin is corrected first, leaving room for the smallest canvas, because the limits
        // on the far edges depend on it. With x0 at -5 and x1 at 20, the width of 25 is kept where
        // the limits allow: x0 becomes 0 and x1 becomes 25.
        mDocument.mDocData.x0 = std::clamp(mDocument.mDocData.x0, 0, FAVEL_WIDTH - DocData::kMinCanvasCells);
        mDocument.mDocData.y0 = std::clamp(mDocument.mDocData.y0, 0, FAVEL_HEIGHT - DocData::kMinCanvasCells);
        mDocument.mDocData.x1 = mDocument.mDocData.x0 + std::clamp(width, DocData::kMinCanvasCells, FAVEL_WIDTH - mDocument.mDocData.x0);
        mDocument.mDocData.y1 = mDocument.mDocData.y0 + std::clamp(height, DocData::kMinCanvasCells, FAVEL_HEIGHT - mDocument.mDocData.y0);
    }
    if (!mDocument.mDocData.sizeInPixels) {
        // The product is formed in 64 bits and capped at INT32_MAX, since cells times scale can
        // exceed the 32-bit fields. A document sized in pixels keeps its own values.
        const int64_t scale = int64_t(mDocument.mDocData.pixelScale) * int64_t(mDocument.mDocData.pixelsPerCell);
        mDocument.mDocData.pixelWidth = int32_t(std::min<int64_t>(int64_t(mDocument.mDocData.x1 - mDocument.mDocData.x0) * scale, INT32_MAX));
        mDocument.mDocData.pixelHeight = int32_t(std::min<int64_t>(int64_t(mDocument.mDocData.y1 - mDocument.mDocData.y0) * scale, INT32_MAX));
    }
    for (int i = 0; i < getCelCount(); ++i) {
        Cel* cel = getCelAtIndex(i);
        cel->recalcBounds();
        cel->dirtyCache();
    }
    postRedraw("Canvas size changed", true);
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->canvasSizeChanged();
}

// An exported image is held whole in memory, so it has the size limit of every image.
int64_t FavelApp::getMaxExportSize() { return ImageData::kMaxPixels; }

bool FavelApp::mouseIsOnScreen() const
{
    return mView.inWindow(mInput.rawMouse());
}

void FavelApp::loadCustomShape(const std::string& path)
{
    // The loop does not stop at the first success: each custom drawer is offered the path, and
    // each one that loads it is made current in turn.
    for (int i = 0; i < int(mDrawers.size()); ++i) {
        auto* custom = dynamic_cast<CustomDrawer*>(mDrawers[size_t(i)]);
        if (custom && custom->loadShapeOrSay(path))
            setCurrentDrawer(i);
    }
}

void FavelApp::setFilename(const std::string& path)
{
    std::printf("CHANGE FILENAME FROM %s to %s\n", mDocPath.c_str(), path.c_str());
    mDocPath = path;
}

void FavelApp::setPlaybackFrame(float frame)
{
    // Fractions are kept, and a value outside the frames, NaN included, becomes -1. With 24
    // frames, 23.5 stays 23.5 while 24 gives -1.
    const float shown = frame >= 0.0f && frame < float(mDocument.mFrameCount) ? frame : -1.0f;
    if (shown == mPlaybackFrame)
        return;
    mPlaybackFrame = shown;
    postRedraw("Canvas Animation Playback", true);
}

void FavelApp::showWarning(const std::string& text)
{
    Loggin::instance()(LOG_ECHO, "Show on-canvas warning:  %s\n", text.c_str());
    mWarningText = text;
    mWarningTime = 1.5f;
}
