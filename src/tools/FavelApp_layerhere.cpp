// The layer under a canvas point, for the fast layer select tool.
#include "document/Favels.h"

#include "document/Layer.h"

int FavelApp::getLayerHere(QMath::Vec3 canvasPos, float threshold)
{
    const std::vector<int> order = getLayerOrder(true);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Layer* layer = getLayer(*it);
        if (*it < 0 || !layer || !layer->isVisible())
            continue;
        const float opacity = layer->dynamicDataf(float(mDocument.mCurrentFrame)).opacity;
        if (opacity * layer->getColorAtCanvasPos(canvasPos, float(mDocument.mCurrentFrame)).w > threshold)
            return *it;
    }
    return -1;
}
