// Whole-document checks and repairs: the cell records' own coordinates, and whether
// the cell resolution may change.
#include "document/Favels.h"

#include "document/Cel.h"
#include "document/Favel.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"
#include "tools/ToolBase.h"

#include <cstdlib>

namespace {
void renumberCells(Favel* cells)
{
    if (!cells)
        return;
    const int width = FavelApp::FAVEL_WIDTH;
    const int count = width * FavelApp::FAVEL_HEIGHT;
    for (int j = 0; j < count; ++j) {
        cells[j].index = j;
        cells[j].x = int16_t(j % width);
        cells[j].y = int16_t(j / width);
    }
}
} // namespace

void FavelApp::resetFavelIndices()
{
    ScopedBlock block("resetFavelIndices");
    for (Cel* cel : mCels)
        renumberCells(cel->favels());
    if (mCombinedCel)
        renumberCells(mCombinedCel->favels());
}

bool FavelApp::canChangeFavelResolution()
{
    if (mDocData.vectorMode == 0)
        return false;
    for (const Layer* layer : mLayers) {
        const bool drawable = layer->mType == Layer::LayerPlain || layer->mType == Layer::LayerMask;
        if (drawable && layer->mStatic.pixelLayer == 1 && layer->mStatic.imageSizeMode == 2)
            return false;
    }
    return true;
}

void FavelApp::adjustCanvasSize()
{
    interruptActiveTool(ToolBase::DocumentChange);
    FavelDrawer* drawer = getCurrentDrawer();
    if (mDocData.sizeInPixels == 1 && drawer) {
        DocData& doc = mDocData;
        const int startX1 = doc.x1, startY1 = doc.y1;
        const QMath::Vec3 wanted = getCanvasSize();
        const QMath::Vec3 got = drawer->_getCanvasSize();
        // The loops keep both sides at least kMinCanvasCells and inside the grid.
        if (got.x > 0.0f && got.y > 0.0f) {
            const int u = int((doc.x1 - doc.x0) / got.x * wanted.x);
            const int v = int((doc.y1 - doc.y0) / got.y * wanted.y);
            if (u >= 3 && std::abs(u - (doc.x1 - doc.x0)) > 5 && doc.x0 + u < FAVEL_WIDTH)
                doc.x1 = doc.x0 + u;
            if (v >= 3 && std::abs(v - (doc.y1 - doc.y0)) > 5 && doc.y0 + v < FAVEL_HEIGHT)
                doc.y1 = doc.y0 + v;
        }
        canvasSizeChanged();
        while (drawer->_getCanvasSize().x > wanted.x && doc.x1 >= 3 && doc.x1 - doc.x0 > DocData::kMinCanvasCells) {
            --doc.x1;
            canvasSizeChanged();
        }
        while (drawer->_getCanvasSize().y > wanted.y && doc.y1 >= 3 && doc.y1 - doc.y0 > DocData::kMinCanvasCells) {
            --doc.y1;
            canvasSizeChanged();
        }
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
