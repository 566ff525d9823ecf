// Whole-document changes, checks and repairs: the settings record and its older
// layout, a document turned into a template, the cell records' own coordinates, and
// whether the cell resolution may change.
#include "document/Favels.h"

#include "color/Palette.h"
#include "document/Cel.h"
#include "document/Favel.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "geometry/FavelDrawer.h"
#include "tools/ToolBase.h"

#include <cstdio>
#include <cstdlib>

namespace {
// The script log replays a template's settings from the leading bytes of their block.
constexpr int kDocDataEventBytes = 200;
constexpr float kTemplatePanX = -25.0f;
constexpr float kTemplatePanY = 14.0f;

// A cel without cell storage hands over null here, so callers need no check of their own.
void renumberCells(FavelCells cells)
{
    if (cells)
        cells->renumber();
}
} // namespace

// The two old pixel scales are read before updateTo overwrites them, since maintainPixelView needs
// them next to the new ones. With undo suspended no record is made, and the new settings go to
// mUndo directly.
void FavelApp::setDocData(const DocData& settings)
{
    const float oldPixelsPerCell = mDocument.mDocData.pixelsPerCell;
    const float oldPixelScale = mDocument.mDocData.pixelScale;
    mDocument.mDocData.updateTo(settings);
    if (undoSuspended())
        mUndo.keepDocData(mDocument.mDocData);
    else
        createDocDataUndoState(false, false);
    maintainPixelView(oldPixelsPerCell, oldPixelScale);
    adjustCanvasSize();
    Util::updateGUIValues(true);
    Util::redrawMainViewport("Undo:  Doc data change", true, false);
}

void FavelApp::shiftDocData()
{
    std::printf("CIBuffer In :  %p\n", static_cast<void*>(mDocument.mDocData.CIBuffer));
    Loggin::instance()(LOG_ECHO, "Shifting Doc Data!\n");
    // The block form never carries the run-time buffers, so they stay where they are.
    mDocument.mDocData.shiftOlderLayout();
    std::printf("CIBuffer Out:  %p\n", static_cast<void*>(mDocument.mDocData.CIBuffer));
}

// Keeps the look of the document and drops its history, export settings, file name and script log.
// With removeLayers the layers go too, and one plain layer takes their place. The order matters:
// the layer edits come before the flags and logs are reset, and the settings events are written
// last so that the cleared log starts with them.
void FavelApp::stripToTemplate(bool removeLayers)
{
    clearUndo();
    mExport.settings = ExportSettings();
    // A palette of the same entries, without what tied it to the template.
    Palette fresh;
    fresh.fromData(mPalette.toPaletteData());
    mPalette = std::move(fresh);
    setFilename("");
    mDocument.mDocData.viewPanX = kTemplatePanX;
    mDocument.mDocData.viewPanY = kTemplatePanY;
    if (!mView.zoomLevels().empty())
        mView.resetZoom();
    if (removeLayers) {
        // The new document starts with an empty history.
        UndoSuspension suspension(*this);
        // Removes from the highest index down. The starting count limits the number of attempts,
        // so the loop ends even if a removal leaves the layer count unchanged.
        for (int n = getLayerCount(); n > 0 && getLayerCount() > 0; --n)
            removeLayer(getLayerCount() - 1);
        addLayer(Layer::LayerPlain);
    }
    // Cleared after the layers: the new layer marks the document as changed.
    mNeedsSave = false;
    mScripting.clearLog();
    mScripting.restartLogClock();
    mSpeedPaintLogger.clear();
    createRenderModeUndoState(false, false);

    unsigned char block[DocData::kBlockBytes];
    mDocument.mDocData.writeBlock(block);
    std::string bytes;
    for (int i = 0; i < kDocDataEventBytes; ++i)
        bytes += Util::swf("%u ", unsigned(block[i]));
    mScripting.pushLogEvent("SetDocData ");
    mScripting.appendLogEvent(bytes);
    if (FavelDrawer* drawer = getCurrentDrawer()) {
        mScripting.pushLogEvent("SetRenderMode " + drawer->getName());
        Util::ByteWriter state;
        drawer->saveState(state);
        std::string values;
        // The drawer's bytes are logged as signed numbers, unlike the settings bytes above: a byte
        // of 255 is written as "255 " there and as "-1 " here.
        for (size_t i = 0; i < state.size(); ++i)
            values += Util::swf("%i ", int(static_cast<signed char>(state.data()[i])));
        mScripting.pushLogEvent("SetRenderModeData ");
        mScripting.appendLogEvent(values);
    }
    zoomTo(ZOOM_EXPORT_AREA);
}

void FavelApp::resetFavelIndices()
{
    ScopedBlock block("resetFavelIndices");
    for (Cel* cel : mDocument.mCels)
        renumberCells(cel->favels());
    if (mDocument.mCombinedCel)
        renumberCells(mDocument.mCombinedCel->favels());
}

// Answers no when vectorMode is 0, and also as soon as one plain or mask layer is a pixel layer
// with imageSizeMode 2. Layers of other types have no say.
bool FavelApp::canChangeFavelResolution()
{
    if (mDocument.mDocData.vectorMode == 0)
        return false;
    for (const Layer* layer : mDocument.mLayers) {
        const bool drawable = layer->mType == Layer::LayerPlain || layer->mType == Layer::LayerMask;
        if (drawable && layer->mStatic.pixelLayer == 1 && layer->mStatic.imageSizeMode == 2)
            return false;
    }
    return true;
}

// When the canvas size is given in pixels, fits the right and bottom cell edges so that the drawer
// measures the wanted size; x0 and y0 stay put. A proportional jump does the bulk of the way and
// single-cell steps do the rest. In other documents the active tool is interrupted and the layer
// caches are dropped, nothing more.
void FavelApp::adjustCanvasSize()
{
    interruptActiveTool(ToolBase::InterruptDocumentChanged);
    FavelDrawer* drawer = getCurrentDrawer();
    if (mDocument.mDocData.sizeInPixels == 1 && drawer) {
        DocData& doc = mDocument.mDocData;
        const int startX1 = doc.x1, startY1 = doc.y1;
        const QMath::Vec3 wanted = getCanvasSize();
        const QMath::Vec3 got = drawer->_getCanvasSize();
        // The loops keep both sides at least kMinCanvasCells and inside the grid.
        if (got.x > 0.0f && got.y > 0.0f) {
            // 64 cells that measure 512 with 640 wanted give 64 / 512 * 640 = 80 cells. A
            // difference of 5 cells or fewer is left to the loops below.
            const int u = int((doc.x1 - doc.x0) / got.x * wanted.x);
            const int v = int((doc.y1 - doc.y0) / got.y * wanted.y);
            if (u >= 3 && std::abs(u - (doc.x1 - doc.x0)) > 5 && doc.x0 + u < FAVEL_WIDTH)
                doc.x1 = doc.x0 + u;
            if (v >= 3 && std::abs(v - (doc.y1 - doc.y0)) > 5 && doc.y0 + v < FAVEL_HEIGHT)
                doc.y1 = doc.y0 + v;
        }
        canvasSizeChanged();
        // Shrinking comes before growing, so the edge settles on the first size that reaches the
        // wanted one, as far as the limits allow. With cells 10 wide and 95 wanted, 12 cells
        // shrink to 9 (90) and grow back to 10 (100).
        while (drawer->_getCanvasSize().x > wanted.x && doc.x1 >= 3 && doc.x1 - doc.x0 > DocData::kMinCanvasCells) {
            --doc.x1;
            canvasSizeChanged();
        }
        while (drawer->_getCanvasSize().y > wanted.y && doc.y1 >= 3 && doc.y1 - doc.y0 > DocData::kMinCanvasCells) {
            --doc.y1;
            canvasSizeChanged();
        }
        // The 0.001 margin keeps a rounding difference in the measured size from adding a whole
        // extra column.
        while (wanted.x > drawer->_getCanvasSize().x + 0.001f && doc.x1 < FAVEL_WIDTH - 1) {
            ++doc.x1;
            canvasSizeChanged();
        }
        while (wanted.y > drawer->_getCanvasSize().y + 0.001f && doc.y1 < FAVEL_HEIGHT - 1) {
            ++doc.y1;
            canvasSizeChanged();
        }
        if (doc.x1 != startX1 || doc.y1 != startY1)
            canvasSizeChanged();
    }
    invalidateLayerCaches();
}
