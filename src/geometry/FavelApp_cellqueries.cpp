// The cell geometry's answer to the application: whether edges must be matched
// across tile seams.
#include "document/Favels.h"

#include "document/Layer.h"

bool FavelApp::shouldDoTileableImageThings() const
{
    for (const Layer* layer : mDocument.mLayers)
        if (layer && (layer->mType == Layer::LayerPlain || layer->mType == Layer::LayerMask) &&
            layer->mStatic.tilingMode != 0)
            return true;
    return false;
}
