// The cell selection: the selected cells in selection order, and a lookup table
// from grid cell to its entry.
#include "document/Favels.h"

#include "document/Layer.h"
#include "geometry/FavelDrawer.h"

bool FavelApp::favelIsSelected(int x, int y) const
{
    const int n = mCurrentLayer;
    const Layer* layer = n >= 0 && n < getLayerCount() ? mLayers[size_t(n)] : mRootLayer;
    QMath::IVec2 cell(x, y);
    if (layer && layer->mStatic.tilingMode == 1)
        cell = mDocData.wrapIndex(cell);
    else if (x < mDocData.x0 || x >= mDocData.x1 || y < mDocData.y0 || y >= mDocData.y1)
        return false;
    if (cell.x < 0 || cell.x >= FAVEL_WIDTH || cell.y < 0 || cell.y >= FAVEL_HEIGHT)
        return false;
    const size_t index = size_t(cell.x) + size_t(cell.y) * size_t(FAVEL_WIDTH);
    return index < mSelectionLookup.size() && mSelectionLookup[index] != -1;
}

void FavelApp::setSelectionArea(const std::vector<ZizIndex>& cells, bool asIs)
{
    const int64_t gridCells = int64_t(FAVEL_WIDTH) * FAVEL_HEIGHT;
    mSelectionLookup.assign(size_t(gridCells), -1);
    mSelectedFavels.clear();
    for (const ZizIndex& cell : cells) {
        const bool inGrid = cell.index >= 0 && cell.index < gridCells;
        if (!asIs && (!inGrid || mSelectionLookup[size_t(cell.index)] != -1))
            continue;
        if (inGrid)
            mSelectionLookup[size_t(cell.index)] = int64_t(mSelectedFavels.size());
        mSelectedFavels.push_back(cell);
    }
    selectionChanged();
}

// STAND-IN: for the refresh of the views that follow the selection; it only has the
// current display mode recompute its selection outline.
void FavelApp::selectionChanged()
{
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->calcSelectionOutline();
}
