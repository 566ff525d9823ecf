// STAND-IN: for cel drawing, which draws the render's layer's cel at the
// render's frame through the current display mode; until it exists a layer adds
// nothing: its own buffer starts transparent and a layer drawn onto the buffer
// below it leaves that buffer as it is.
#include "document/Favels.h"

void FavelApp::drawCel(RenderData, TykFBO* target, bool onTop)
{
    if (!onTop)
        clearFBO(target, false);
}
