// STAND-IN: for the view geometry's canvas size (which also honours a size given in
// pixels) and the input routing's stroke state: the current mode's canvas size,
// and the stroke flag.
#include "document/Favels.h"

#include "geometry/FavelDrawer.h"

QMath::Vec3 FavelApp::getCanvasSize()
{
    return getCurrentDrawer()->_getCanvasSize();
}

bool FavelApp::doingStroke() const
{
    return mStrokeActive;
}
