// Whole-document checks and repairs: the cell records' own coordinates, and whether
// the cell resolution may change.
#include "document/Favels.h"

#include "document/Cel.h"
#include "document/Favel.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"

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
