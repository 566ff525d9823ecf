#pragma once
// The floor of the drawing benchmarks: the target cleared and covered count times by
// a textured full-screen quad (blended at half opacity when more than once), with the
// program's plain copy shader, and the texture it is covered with.
#include "document/Favels.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"

#include <GL/glew.h>

#include <vector>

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

// A width x height texture of 200 in every channel, filtered linearly; left bound.
inline GLuint floorTexture(int width, int height)
{
    const std::vector<unsigned char> texels(size_t(width) * size_t(height) * 4, 200);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

} // namespace bench
