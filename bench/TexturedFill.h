#pragma once
// The floor of the drawing benchmarks: the target cleared and covered count times by
// a textured full-screen quad (blended at half opacity when more than once), with the
// program's plain copy shader.
#include "document/Favels.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"

#include <GL/glew.h>

namespace bench {

inline void texturedFill(TykFBO& target, GLuint texture, int count)
{
    TykShader* copy = FavelApp::instance().getDrawShader("Straight");
    target.enable();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (copy)
        copy->enable();
    if (count > 1)
        glEnable(GL_BLEND);
    glColor4f(1, 1, 1, count > 1 ? 0.5f : 1.0f);
    for (int i = 0; i < count; ++i)
        TykFBO::drawFullScreenQuad();
    TykShader::disable();
    glDisable(GL_TEXTURE_2D);
    glFinish();
    target.disable();
}

} // namespace bench
