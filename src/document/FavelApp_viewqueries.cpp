// What tools and panels ask of the view: the cell under the mouse, the shared cell
// list, the canvas size in the user's units and in image pixels, the export zoom,
// keeping a dragged point on screen, and stepping frames and layers.
#include "document/Favels.h"

#include "document/Cel.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"
#include "render/VisualDebug.h"
#include "tools/ToolBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

// Answers questions about the current view by handing them to the current drawer, cel and layer,
// each looked up afresh on every call. Mouse picking runs from the raw position through the active
// tool's snapping to the drawer's index, then through the layer's tiling to a cell of the cel.
// Region queries fill one list that the application object owns and reuses. The setters go the
// other way, turning user sizes into document fields and then having the canvas and the view
// follow.
Vec3 FavelApp::getLocalMousePos()
{
    const Vec3 p = getRawLocalMousePos();
    ToolBase* tool = getActiveTool();
    return tool ? tool->snapMouse(p) : p;
}

int FavelApp::getFavelIndex(Vec3 p)
{
    // With no drawer the answer is -1, which callers must test before using it as an index.
    FavelDrawer* drawer = getCurrentDrawer();
    return drawer ? drawer->getFavelIndex(p) : -1;
}

Vec3 FavelApp::getPosForFavel(int x, int y)
{
    FavelDrawer* drawer = getCurrentDrawer();
    return drawer ? drawer->getPosForFavel(x, y) : Vec3();
}

Favel* FavelApp::favelUnderMouse()
{
    FavelDrawer* drawer = getCurrentDrawer();
    Cel* cel = getCurrentCel();
    const FavelCells cells = cel ? cel->favels() : nullptr;
    if (!drawer || !cells)
        return nullptr;
    const Layer* layer = getLayer(mDocument.mCurrentLayer);
    // The position may lie outside the grid on a tiled layer, so the index is wrapped by the
    // tiling mode first and range-checked after. Mode 0 stands in when there is no layer.
    const int index = unwrapIndex(drawer->indexAtPos(getLocalMousePos()), layer ? layer->mStatic.tilingMode : 0);
    if (index < 0 || index >= FAVEL_WIDTH * FAVEL_HEIGHT)
        return nullptr;
    return &cells[index];
}

Favel* FavelApp::selectionFavelUnderMouse()
{
    // The selection is tested with the coordinates stored in the cell itself, so they already
    // reflect snapping and wrapping.
    Favel* favel = favelUnderMouse();
    return favel && favelIsSelected(favel->x, favel->y) ? favel : nullptr;
}

FavelList* FavelApp::gridSizedList(std::unique_ptr<FavelList>& list)
{
    // The list's weight table is sized for the grid, which tests may change.
    if (!list || list->cellCount() != FAVEL_WIDTH * FAVEL_HEIGHT)
        list.reset(new FavelList());
    return list.get();
}

// Each call hands out the same object, so a result lasts only until the next query that uses it.
// Callers must not delete it, nor keep it across a change of grid size, which replaces the list.
FavelList* FavelApp::reusableFavelList() { return gridSizedList(mSharedFavelList); }

FavelList* FavelApp::getFavelsBetween(Vec3 a, Vec3 b)
{
    FavelList* list = reusableFavelList();
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->getFavelsBetween(a, b, list);
    return list;
}

FavelList* FavelApp::getFavelgon(Vec3 p, int radius)
{
    FavelList* list = reusableFavelList();
    // Emptied before the drawer is looked up, so without a drawer the result is an empty list and
    // not the previous query's cells.
    list->reset();
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->getFavelgon(p, radius, list);
    return list;
}

IVec2 FavelApp::getApparentCanvasSize()
{
    FavelDrawer* drawer = getCurrentDrawer();
    const IVec2 internal(mDocument.mDocData.x1, mDocument.mDocData.y1);
    return drawer ? drawer->convertFromInternalCanvasSize(internal) : internal;
}

void FavelApp::setApparentCanvasSize(IVec2 size)
{
    FavelDrawer* drawer = getCurrentDrawer();
    // The inverse of the conversion in getApparentCanvasSize; without a drawer both pass the size
    // through unchanged.
    const IVec2 internal = drawer ? drawer->convertFromUserCanvasSize(size) : size;
    setCanvasSize(internal.x, internal.y);
}

void FavelApp::setCanvasPixelDimensions(IVec2 size, float pixelsPerCell, int pixelScale)
{
    // The document stores both factors in a signed byte; the picture size must fit 32 bits.
    const int perCell = int(pixelsPerCell);
    // Widened before multiplying, so an oversized product can be compared and not overflow: 127 *
    // 20,000,000 is 2,540,000,000, above INT32_MAX.
    const int64_t width = int64_t(pixelScale) * size.x, height = int64_t(pixelScale) * size.y;
    // The truncated cell factor is what gets tested: 7.9 is kept as 7, while 0.9 becomes 0 and is
    // refused.
    if (perCell < 1 || perCell > 127 || pixelScale < 1 || pixelScale > 127 || size.x < 1 || size.y < 1 ||
        width > INT32_MAX || height > INT32_MAX) {
        Util::debuggerBreak("Refused canvas pixel dimensions %i x %i at %.2f pixels per cell, scale %i", size.x,
                            size.y, double(pixelsPerCell), pixelScale);
        return;
    }
    // Comes after the checks, so a refused request leaves the tool undisturbed, and before the
    // first write to the document.
    interruptActiveTool(ToolBase::InterruptDocumentChanged);
    // Both old factors must be read before the fields are overwritten, since maintainPixelView
    // takes them at the end.
    const float oldPerCell = mDocument.mDocData.pixelsPerCell;
    const float oldScale = mDocument.mDocData.pixelScale;
    // The stored size already includes the scale: 320 wide at scale 4 is kept as 1280.
    mDocument.mDocData.pixelWidth = int32_t(width);
    mDocument.mDocData.pixelHeight = int32_t(height);
    mDocument.mDocData.pixelScale = int8_t(pixelScale);
    mDocument.mDocData.pixelsPerCell = int8_t(perCell);
    adjustCanvasSize();
    maintainPixelView(oldPerCell, oldScale);
}

Vec4 FavelApp::getUsedCanvasArea()
{
    if (Cel* cel = getCurrentCel())
        return cel->getPreciseBounds();
    FavelDrawer* drawer = getCurrentDrawer();
    const Vec3 topLeft = drawer ? drawer->getCanvasTopLeft() : Vec3();
    const Vec3 size = getCanvasSize();
    // z and w carry width and height, not a second corner.
    return Vec4(topLeft.x, topLeft.y, size.x, size.y);
}

namespace {
constexpr float kMaxExportZoom = 1024.0f;

float exportZoomFor(float pixels, float extent)
{
    // Written as a negation so that a NaN extent also gives 1, along with zero and negative ones.
    if (!(extent > 0.0f))
        return 1.0f;
    // 1920 pixels over an extent of 480 give 4; 300 over 480 would be 0.625 and is raised to 1, so
    // the zoom never shrinks.
    return std::max(1.0f, std::min(kMaxExportZoom, pixels / extent));
}
} // namespace

float FavelApp::getZoomForCanvasPixelWidth(float pixels) { return exportZoomFor(pixels, getCroppedExportArea().z); }

float FavelApp::getZoomForCanvasPixelHeight(float pixels) { return exportZoomFor(pixels, getCroppedExportArea().w); }

bool FavelApp::makeSurePointIsOnScreen(Vec3 p, int margin, float blend)
{
    VDB::Muter muted;
    VDB::clear();
    // The main view as the canvas shows it.
    const float w = float(mView.windowWidth()), h = float(mView.windowHeight()), z = mView.zoom();
    const float px = mView.panX(), py = mView.panY();
    // The pan is the negated view centre, hence the sign change here and the added offset in
    // setPan below.
    const float cx = -px, cy = -py;
    // Margin is in screen pixels and is divided by the zoom, with a quarter added for the
    // tolerance tested below. A margin of 40 at zoom 2 gives 50 / 2 = 25.
    const float m = float(int(float(margin) + float(margin / 4)) / z);
    const float hw = float(w / z) * 0.5f, hh = float(h / z) * 0.5f;
    // The min and max against the centre keep the box from turning inside out when the margin
    // exceeds half the window; it then collapses to the centre.
    const float left = std::min(cx, cx - hw + m), right = std::max(cx, cx + hw - m);
    const float bottom = std::min(cy, cy - hh + m), top = std::max(cy, cy + hh - m);
    auto needed = [](float v, float low, float high) { return v < low ? low - v : v > high ? high - v : 0.0f; };
    // The offset to add to the pan, zero inside the box. With a window 800 wide at zoom 2, centre
    // 0 and inset 25, the right limit is 175, so x = 185 gives -10.
    const Vec3 d(needed(p.x, left, right), needed(p.y, bottom, top), 0.0f);
    char text[96];
    std::snprintf(text, sizeof text, "Center:  %.2f, %.2f\n", double(cx), double(cy));
    VDB::drawText(text, Vec4(1, 1, 1, 1));
    std::snprintf(text, sizeof text, "DP: %.2f, %.2f (%.0f px)\n", double(d.x), double(d.y), double(d.length() * z));
    VDB::drawText(text, Vec4(1, 1, 1, 1));
    const Vec4 edge(1, 0, 0, 1);
    VDB::drawLine(Vec3(left, bottom, 0), Vec3(right, bottom, 0), edge);
    VDB::drawLine(Vec3(right, bottom, 0), Vec3(right, top, 0), edge);
    VDB::drawLine(Vec3(right, top, 0), Vec3(left, top, 0), edge);
    VDB::drawLine(Vec3(left, top, 0), Vec3(left, bottom, 0), edge);
    // A miss of up to a quarter margin counts as on screen, which the wider inset has allowed for.
    // In the example 10 exceeds 10 / 2 = 5, so the view moves.
    if (d.length() <= float(margin / 4) / z)
        return true;
    const float b = std::clamp(blend, 0.0f, 1.0f);
    // Moves only the blended share: -10 at 0.5 shifts the pan by -5. False is returned even when
    // blend 1 covers the whole distance, so a caller learns of success on its next call.
    setPan(d.x * b + px, d.y * b + py);
    return false;
}

void FavelApp::pageScroll(int df, int dl)
{
    // Only the sign of df counts: one frame per call, stopping at either end without wrapping.
    if (df > 0 && mDocument.mCurrentFrame < mDocument.mFrameCount - 1)
        setCel(mDocument.mCurrentLayer, mDocument.mCurrentFrame + 1);
    else if (df < 0 && mDocument.mCurrentFrame > 0)
        setCel(mDocument.mCurrentLayer, mDocument.mCurrentFrame - 1);
    // Handled after the frame step, so a call with both arguments lands on the new frame of the
    // sibling layer.
    if (dl != 0) {
        const Layer* layer = currentLayerOrRoot();
        LayerRow* row = !layer ? nullptr : dl < 0 ? layer->getPreviousSibling(true) : layer->getNextSibling(true);
        // With no sibling that way, or a row that is not a layer, the current layer stays.
        if (Layer* sibling = row ? row->asLayer() : nullptr)
            setCel(sibling->mNumber, mDocument.mCurrentFrame);
    }
    Util::updateGUIValues(true);
}
