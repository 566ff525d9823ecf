// The layer under a canvas point, for the fast layer select tool.
#include "document/Favels.h"

#include "document/Layer.h"

namespace {
// STAND-IN: for a layer's colour at a canvas point: transparent, so no layer is
// found, until layers can be sampled where they are drawn.
QMath::Vec4 colorAtCanvasPos(const Layer&, QMath::Vec3, int) { return QMath::Vec4(); }
} // namespace

int FavelApp::getLayerHere(QMath::Vec3 canvasPos, float threshold)
{
    const std::vector<int> order = getLayerOrder(true);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Layer* layer = getLayer(*it);
        if (*it < 0 || !layer || !layer->isVisible())
            continue;
        const float opacity = layer->dynamicDataf(float(mCurrentFrame)).opacity;
        if (opacity * colorAtCanvasPos(*layer, canvasPos, mCurrentFrame).w > threshold)
            return *it;
    }
    return -1;
}
