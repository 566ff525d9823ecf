#pragma once
// What the actions read of the application's current position.
#include "document/Favels.h"
#include "document/Layer.h"

namespace Akt {

// The current layer; null when none is (the root stands in).
inline Layer* currentLayer()
{
    FavelApp& app = FavelApp::instance();
    const int layer = app.getCurrentLayer();
    return layer >= 0 && layer < app.getLayerCount() ? app.getLayer(layer) : nullptr;
}

inline bool currentLayerIsPixel()
{
    Layer* layer = currentLayer();
    return layer && layer->mStatic.pixelLayer;
}

inline bool currentCelIsImage()
{
    Cel* cel = currentLayer() ? FavelApp::instance().getCurrentCelInLayer(-1) : nullptr;
    return cel && cel->mType == Cel::ImageCel;
}

} // namespace Akt
