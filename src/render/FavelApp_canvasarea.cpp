// STAND-IN: for the render pipeline's canvas area; the current display mode's
// canvas corner and size.
#include "document/Favels.h"

#include "geometry/FavelDrawer.h"

QMath::Vec4 FavelApp::getCanvasArea()
{
    FavelDrawer* drawer = getCurrentDrawer();
    const QMath::Vec3 corner = drawer->getCanvasTopLeft(), size = getCanvasSize();
    return QMath::Vec4(corner.x, corner.y, size.x, size.y);
}
