#include "document/Favels.h"

#include "foundation/Loggin.h"

#include <GL/glew.h>

// STAND-IN: for the GL resources of a context; it only remembers which one is current.
void FavelApp::setGLContext(int id)
{
    if (id == mGLContext)
        return;
    Loggin::instance()(LOG_ECHO, "Switch to GL Context %i.  Favture update:  %i\n", id, 0);
    mGLContext = id;
}

// STAND-IN: for the render pipeline; the canvas shows its clear colour.
void FavelApp::draw()
{
    ScopedBlock block("draw");
    glClear(GL_COLOR_BUFFER_BIT);
    mNeedsRedraw = false;
}
