// The cell geometry's answers to the application: brush footprints of the current
// display mode, and whether edges must be matched across tile seams.
#include "document/Favels.h"

#include "document/Layer.h"
#include "geometry/FavelDrawer.h"

FavelList* FavelApp::getFavelgon(QMath::Vec3 p, int radius)
{
    // The list's weight table is sized for the grid, which tests may change.
    if (!mSharedFavelList || mSharedFavelList->cellCount() != FAVEL_WIDTH * FAVEL_HEIGHT)
        mSharedFavelList.reset(new FavelList());
    mSharedFavelList->reset();
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->getFavelgon(p, radius, mSharedFavelList.get());
    return mSharedFavelList.get();
}

bool FavelApp::shouldDoTileableImageThings() const
{
    for (const Layer* layer : mLayers)
        if (layer && (layer->mType == Layer::LayerPlain || layer->mType == Layer::LayerMask) &&
            layer->mStatic.tilingMode != 0)
            return true;
    return false;
}
