/*
 * Copies one framebuffer attachment into another by drawing it as a textured quad, and clears
 * framebuffers to transparent or to the canvas colour. copyFramebuffer checks its arguments,
 * drawFramebufferInto sets up the target and the blending, and drawTextureCentred issues the quad.
 * The functions change global GL state and finish with the back buffer selected, so a caller
 * drawing elsewhere must select its target again.
 */
#include "render/FramebufferOps.h"

#include "document/DocData.h"
#include "foundation/Loggin.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "render/UtilFBO.h"

namespace {

QMath::Vec4 colourOf(uint32_t rgba)
{
    // Red is the lowest byte and alpha the highest: 0xFF000080 gives red of about 0.5 and alpha 1.
    return QMath::Vec4(float(rgba & 0xFF) / 255.0f, float((rgba >> 8) & 0xFF) / 255.0f,
                       float((rgba >> 16) & 0xFF) / 255.0f, float((rgba >> 24) & 0xFF) / 255.0f);
}

} // namespace

namespace Util {

void drawTextureCentred(GLuint texture, QMath::IVec2 quad, QMath::IVec2 viewport, QMath::Vec4 colour)
{
    // A quad of 60 in a viewport of 100 starts at 20; a quad of 140 starts at -20, so 20 pixels
    // are cut off each side.
    const int x0 = (viewport.x - quad.x) / 2, y0 = (viewport.y - quad.y) / 2;
    // The quad relies on fixed-function texturing and colour, which a shader still in use would
    // replace.
    TykShader::disable();
    // Both matrix stacks are pushed here and popped at the end, so the caller's matrices survive;
    // the matrix mode is left at modelview.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, viewport.x, 0, viewport.y, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(x0, y0);
    glTexCoord2f(1, 0);
    glVertex2i(x0 + quad.x, y0);
    glTexCoord2f(1, 1);
    glVertex2i(x0 + quad.x, y0 + quad.y);
    glTexCoord2f(0, 1);
    glVertex2i(x0, y0 + quad.y);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void drawFramebufferInto(TykFBO& source, int sa, TykFBO& target, int ta, QMath::IVec2 quad, QMath::Vec4 colour)
{
    const GLuint texture = source.getTexID(sa);
    target.enable();
    target.capture(ta + 1);
    // Narrows drawing to the one attachment, so that neither the clear nor the quad touches the
    // target's others.
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT + GLenum(ta));
    clearBuffer(QMath::Vec4(0.0f, 0.0f, 0.0f, 0.0f), false);
    // Writes the source's colour and alpha unchanged, where alpha blending would weaken
    // translucent pixels.
    glBlendFunc(GL_ONE, GL_ZERO);
    drawTextureCentred(texture, quad, QMath::IVec2(target.mTexWidth, target.mTexHeight), colour);
    target.disable();
    // These are fixed defaults, not the caller's earlier values: a caller that used another blend
    // function must set it again.
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void copyFramebuffer(TykFBO* source, TykFBO* target, int sourceAttachment, int targetAttachment)
{
    ScopedBlock block("copyFBO");
    // Copying a buffer onto itself is refused because sampling a texture while drawing into it has
    // undefined results in GL.
    if (!source || !target || source == target || sourceAttachment >= source->mNumTextures ||
        targetAttachment >= target->mNumTextures) {
        debuggerBreak("Invalid buffer for FBO copy");
        return;
    }
    drawFramebufferInto(*source, sourceAttachment, *target, targetAttachment,
                        QMath::IVec2(source->mWidth, source->mHeight), QMath::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
}

void clearFramebuffer(TykFBO* buffer, bool toBackground, const DocData& doc)
{
    ScopedBlock block("clearFBO");
    if (!buffer)
        return;
    buffer->enable();
    buffer->capture();
    clearBuffer(QMath::Vec4(0.0f, 0.0f, 0.0f, 0.0f), false);
    const bool transparentCanvas = doc.canvasMode == 1 || doc.canvasMode == 3;
    if (toBackground && !transparentCanvas) {
        // Only attachment 0 takes the canvas colour; the others stay as the first clear left them.
        glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
        clearBuffer(colourOf(doc.canvasColor), false);
    }
    buffer->disable();
    glDrawBuffer(GL_BACK);
}

} // namespace Util
