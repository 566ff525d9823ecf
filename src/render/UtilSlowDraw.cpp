/*
 * Draws an image through a throwaway texture and the fixed-function pipeline. Both
 * slowlyDrawImage() overloads check their data and pass it to drawPixels(), which uploads it,
 * draws one quad and deletes the texture. Util::drawTexturedQuad() is separate: it draws a texture
 * the caller owns, under the caller's matrices and program. A slow draw restores the matrices, but
 * the blend function, current colour and unbound program stay changed.
 */
#include "render/UtilSlowDraw.h"

#include "render/GLDiagnostics.h"

#include <GL/glew.h>

#include <cstdint>

namespace {

void drawTexturedQuad(int dataWidth, int dataHeight, QMath::IVec2 position, bool flip, float scale)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    CHECK_GL_ERRORS("slowlyDrawImage");
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit becomes one pixel of the viewport, so position counts from the viewport's lower
    // left corner.
    glOrtho(0, viewport[2], 0, viewport[3], -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(0);
    const float x = float(position.x), y = float(position.y);
    const float w = float(dataWidth) * scale, h = float(dataHeight) * scale;
    // f is the vertical texture coordinate at the quad's top edge. Without flip it is 0, so the
    // first data row lies at y; with flip it is 1 and that row lands at y - h.
    const float f = flip ? 1.0f : 0.0f;
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, f);
    glVertex2f(x, y);
    glTexCoord2f(0, 1 - f);
    glVertex2f(x, y - h);
    glTexCoord2f(1, 1 - f);
    glVertex2f(x + w, y - h);
    glTexCoord2f(1, f);
    glVertex2f(x + w, y);
    glEnd();
    CHECK_GL_ERRORS("slowlyDrawImage");

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GLenum(matrixMode));
}

void drawPixels(int width, int height, GLenum internalFormat, GLenum type, const void* pixels, QMath::IVec2 position,
                bool flip, float scale)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // Fixed-function texturing combines the enabled units, so unit 1 is switched off; on unit 0 an
    // enabled rectangle target would take precedence over the 2D one.
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // At scale 1 each pixel lands on one texel: sampling the nearest one keeps the
    // values exact, where filtering would blur them by rounding in the sampler.
    const GLint filter = scale == 1.0f ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The rows are packed without gaps, and pixels of 4 or 16 bytes meet the alignment; the
    // caller's unpack settings return with the pop.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), width, height, 0, GL_RGBA, type, pixels);
    glPopClientAttrib();

    drawTexturedQuad(width, height, position, flip, scale);

    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    CHECK_GL_ERRORS("slowlyDrawImage");
}

} // namespace

namespace Util {

void slowlyDrawImage(const ImageData& image, QMath::IVec2 position, bool flip, float scale)
{
    if (!image.valid || !image.pixels || image.width < 1 || image.height < 1)
        return;
    drawPixels(image.width, image.height, GL_RGBA8, GL_UNSIGNED_BYTE, image.pixels, position, flip, scale);
}

void slowlyDrawImage(const BinaryData& floats, int width, QMath::IVec2 position, bool flip, float scale)
{
    if (width < 1 || !floats.valid || !floats.data)
        return;
    // Sixteen bytes hold one RGBA float pixel, and both divisions round down: 5000 bytes at width
    // 100 are 312 pixels, hence 3 rows.
    const int64_t rows = int64_t(floats.size) / 16 / width;
    if (rows < 1)
        return;
    drawPixels(width, int(rows), GL_RGBA16F_ARB, GL_FLOAT, floats.data, position, flip, scale);
}

void drawTexturedQuad(unsigned texture, float x, float y, float w, float h)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x, y);
    glTexCoord2f(1, 0);
    glVertex2f(x + w, y);
    glTexCoord2f(1, 1);
    glVertex2f(x + w, y - h);
    glTexCoord2f(0, 1);
    glVertex2f(x, y - h);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

} // namespace Util
