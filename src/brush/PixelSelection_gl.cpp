// The GPU side of the pixel selection and the floating pixels: their textures, the
// selection's marching ants (its mask through "Pixel Selection", or the outline
// around floating pixels) and the floating pixels over the image.
#include "brush/PixelBrush.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "geometry/FavelDrawer.h"
#include "render/GLDiagnostics.h"
#include "render/TykShader.h"

#include <GL/glew.h>

#include <algorithm>

namespace {

// A new texture in place of the old one, nearest or linear, clamped at the edges.
unsigned replaceTexture(unsigned old, GLint filter)
{
    // The id passed in is dead after this call, so callers store the result back into the same
    // field. The new texture stays bound, and their glTexImage2D call fills it.
    if (old)
        glDeleteTextures(1, &old);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // GL's default minifying filter reads mipmaps. As just level 0 is uploaded, the texture would
    // be incomplete without this line.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    CHECK_GL_ERRORS("replaceTexture");
    return id;
}

} // namespace

void PixelBrush::uploadSelectionTexture(int width, int height)
{
    mSelectionTexID = replaceTexture(mSelectionTexID, GL_NEAREST);
    // Rows are packed without padding. With an alignment of 8 left set elsewhere, a 3 pixel row of
    // 12 bytes would be read as 16 and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The lookup must hold at least width * height floats. GL_LUMINANCE copies each one into red,
    // green and blue and sets alpha to 1.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_LUMINANCE, GL_FLOAT, pixelSelectionLookup.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

void PixelBrush::uploadMoveBufferTexture(const std::vector<unsigned char>& rgba, int width, int height)
{
    // Linear is just the starting value: drawMoveBuffer sets the filter again on each draw. rgba
    // must hold width * height * 4 bytes.
    PMBTexID = replaceTexture(PMBTexID, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

void PixelBrush::uploadBrushCursorTexture(const ImageData& image)
{
    mBrushPreviewTexID = replaceTexture(mBrushPreviewTexID, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
}

namespace {

// Microseconds to seconds in two steps: 2,500,000 becomes 250,000 and then 2.5.
double profilerSeconds() { return double(quickprof::Profiler::instance().getTimeMicroseconds() / 10) * 1e-5; }

} // namespace

void PixelBrush::drawPixelSelectionOutline()
{
    FavelApp& app = FavelApp::instance();
    const PixelSharedInfo info = gatherSharedData();
    if (!hasMoveBuffer()) {
        updateSelectionTexture();
        TykShader* shader = app.getDrawShader("Pixel Selection");
        if (!shader || !info.image || !mStrokeFBO || !mSelectionTexID)
            return;
        shader->enable();
        if (shader->mBroken)
            return;
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, mSelectionTexID);
        shader->setIntParameter("_SelectionMask", 0);
        shader->setFloatParameter("_Time", float(profilerSeconds()));
        shader->setInt2Parameter("_BufferSize", info.width, info.height);
        // Pixel centres lie on whole coordinates, so the quad runs from -0.5 to w - 0.5: a width
        // of 4 covers pixels 0 to 3. Each texture coordinate holds the position twice, as 0..1 in
        // the first two components and in pixels in the last two, for the shader to read
        // separately.
        const float w = float(info.width), h = float(info.height);
        glPushMatrix();
        glMultMatrixf(info.cel->getImageTransform(0).m);
        glTranslatef(float(info.minX), float(info.minY), 0.0f);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glMultiTexCoord4f(GL_TEXTURE0, 0, 0, 0, 0);
        glVertex2f(-0.5f, -0.5f);
        glMultiTexCoord4f(GL_TEXTURE0, 1, 0, w, 0);
        glVertex2f(w - 0.5f, -0.5f);
        glMultiTexCoord4f(GL_TEXTURE0, 1, 1, w, h);
        glVertex2f(w - 0.5f, h - 0.5f);
        glMultiTexCoord4f(GL_TEXTURE0, 0, 1, 0, h);
        glVertex2f(-0.5f, h - 0.5f);
        glEnd();
        glPopMatrix();
        TykShader::disable();
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        return;
    }
    if (selectionOutlineDirty)
        calcSelectionOutline();
    if (pixelSelection.empty() || !info.image)
        return;
    glPushMatrix();
    glMultMatrixf(info.cel->getImageTransform(0).m);
    // Outline points are pixel corners, half a pixel before the centres, hence the shift by -0.5.
    glTranslatef(float(info.minX) - 0.5f, float(info.minY) - 0.5f, 0.0f);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(2.0f);
    // The dashes grow with the zoom in whole steps from 1 to 3: a zoom of 20 gives 0, raised to 1,
    // 100 gives 2, and 120 or more gives 3.
    const int factor = std::max(1, int(std::min(3.0f, app.view().zoom() / 40.0f)));
    const int phase = int(profilerSeconds() * 12.0);
    // The first pass draws solid white lines, the second stippled black ones over them, so the
    // gaps show white and the ants stand out on any image. The phase, 12 steps a second, makes
    // them move.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(factor, FavelDrawer::marchingAntsPattern(phase));
        }
        glColor4f(float(1 - pass), float(1 - pass), float(1 - pass), 1.0f);
        glBegin(GL_LINES);
        for (const QMath::SVec2& p : pixelSelectionOutline)
            glVertex2f(float(p.x), float(p.y));
        glEnd();
    }
    // Stipple and width are global GL state; left as they are, later lines would come out dashed
    // and thick.
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1.0f);
    glPopMatrix();
}

void PixelBrush::drawMoveBuffer()
{
    if (!hasMoveBuffer())
        return;
    // The texture is made on the first draw that needs it; the second test catches the case where
    // that produced none.
    if (!PMBTexID)
        updateMoveBufferTexture();
    if (!PMBTexID) {
        Util::debuggerBreak("Drawing movebuffer without a texture for it...");
        return;
    }
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image)
        return;
    const Layer* layer = FavelApp::instance().document().currentLayerOrRoot();
    // The filter follows the current layer, which can change between draws, so it is set on the
    // texture each time. With no layer it is nearest.
    const GLint filter = layer && layer->mStatic.imageFilter ? GL_LINEAR : GL_NEAREST;
    const PixelMoveBuffer& b = moveBuffer;
    // minX and maxX are both inclusive, so half a pixel is added on each side. With info.minX 10,
    // b.minX 2, b.maxX 5 and an offset of 3, the quad runs from 14.5 to 18.5, four pixels wide.
    const float x0 = float(info.minX + b.minX + b.offset.x) - 0.5f, x1 = float(info.minX + b.maxX + b.offset.x) + 0.5f;
    const float y0 = float(info.minY + b.minY + b.offset.y) - 0.5f, y1 = float(info.minY + b.maxY + b.offset.y) + 0.5f;
    glPushMatrix();
    glMultMatrixf(info.cel->getImageTransform(0).m);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, PMBTexID);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glEnable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(1, 0);
    glVertex2f(x1, y0);
    glTexCoord2f(1, 1);
    glVertex2f(x1, y1);
    glTexCoord2f(0, 1);
    glVertex2f(x0, y1);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}
