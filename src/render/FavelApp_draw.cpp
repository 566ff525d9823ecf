#include "document/Favels.h"

#include "foundation/Loggin.h"

#include <GL/glew.h>

// STAND-IN: for the render pipeline; the canvas shows its clear colour and the
// open on-canvas overlay.
void FavelApp::draw()
{
    ScopedBlock block("draw");
    glClear(GL_COLOR_BUFFER_BIT);
    drawRadialMenu();
    redrawDone();
}
