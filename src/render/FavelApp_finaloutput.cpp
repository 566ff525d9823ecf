#include "document/Favels.h"

#include "document/Layer.h"
#include "geometry/FavelDrawer.h"
#include "render/RenderPadding.h"

#include <algorithm>

QMath::IVec2 FavelApp::getRenderPadding(const RenderData& rd)
{
    const DocData& doc = getDocData();
    const int margin = RenderPadding::glowMargin(rd.zoom, doc.glowRadius, doc.glowOff != 0, rd.fullRender);
    int fitted = margin, unfitted = margin;
    for (int n = -1; n < getLayerCount(); ++n) {
        const Layer* layer = getLayer(n);
        if (!layer)
            continue;
        fitted = std::max(fitted, layer->getRenderPadding(rd, true));
        unfitted = std::max(unfitted, layer->getRenderPadding(rd, false));
    }
    return RenderPadding::combine(fitted, unfitted, rd.fullRender);
}

QMath::Vec4 FavelApp::getCanvasArea()
{
    const QMath::Vec3 corner = getCurrentDrawer()->getCanvasTopLeft(), size = getCanvasSize();
    return QMath::Vec4(corner.x, corner.y, size.x, size.y);
}
