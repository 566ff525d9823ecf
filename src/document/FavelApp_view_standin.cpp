// STAND-IN: for the display-mode list, the view geometry's canvas size (which also
// honours a size given in pixels) and the input routing's stroke state: one
// classic favel mode, its canvas size, and no stroke.
#include "document/Favels.h"

#include "modes/ClassicDrawer.h"

FavelDrawer* FavelApp::getCurrentDrawer()
{
    // Modes live for the whole run: the mode and its pane outlast every widget.
    static ClassicDrawer* const classic = new ClassicDrawer();
    return classic;
}

QMath::Vec3 FavelApp::getCanvasSize()
{
    return getCurrentDrawer()->_getCanvasSize();
}

bool FavelApp::doingStroke() const
{
    return mStrokeActive;
}
