#include "render/GridBaseCache.h"

#include "render/TykFBO.h"

#include <GL/glew.h>

#include <utility>

void GridBaseCache::keep(Key key)
{
    mKey = std::move(key);
    mValid = true;
}

void GridBaseCache::present(TykFBO& base, unsigned int target, int width, int height)
{
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, base.getID());
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, target);
    glBlitFramebufferEXT(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target);
    // What presenting the document picture leaves for the overlays.
    glViewport(0, 0, width, height);
    glColor4f(1, 1, 1, 1);
}
