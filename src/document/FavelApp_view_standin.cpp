// STAND-IN: for the display-mode list, the view geometry's canvas size (which also
// honours a size given in pixels) and the input routing's stroke state: one
// classic favel mode, its canvas size, and no stroke.
#include "document/Favels.h"

#include "geometry/FavelDrawer.h"

FavelDrawer* FavelApp::getCurrentDrawer()
{
    static FavelDrawer classic;
    return &classic;
}

QMath::Vec3 FavelApp::getCanvasSize()
{
    return getCurrentDrawer()->_getCanvasSize();
}

bool FavelApp::doingStroke() const
{
    return mStrokeActive;
}
