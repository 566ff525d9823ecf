// The pixel grid: lines between the current image's pixels (every 8th and 64th
// heavier), fading in as the zoom makes pixels large enough to tell apart, or the
// canvas's pixels at the document's pixel scale where the cel has no image.
#include "brush/PixelBrush.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "render/GLProfiler.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

// The bit in drawFlags that asks for a dimmer grid without the 8 and 64 steps.
constexpr int kFadedGrid = 0x20;

// The length of the first column is the matrix's scale along x.
float columnLength(const QMath::Matrix& m) { return QMath::Vec3(m[0], m[1], m[2]).length(); }

// The colour word holds red in its lowest byte and alpha in its highest: 0x80FF0000 is blue at
// about half opacity.
QMath::Vec4 gridColour()
{
    const uint32_t word = FavelApp::instance().getDocData().gridColor;
    return QMath::Vec4(float(word & 0xFF) / 255.0f, float((word >> 8) & 0xFF) / 255.0f,
                       float((word >> 16) & 0xFF) / 255.0f, float(word >> 24) / 255.0f);
}

} // namespace

// Takes the size of an image pixel on screen and gives the opacities for steps 1, 8 and 64. Single
// lines appear above 4 and are full at 10, with 5.5 giving sqrt(0.25) = 0.5. The coarser lines
// fade in earlier and weaken again once zoomed in: at 16 the 8 step is down to 1 / (0.125 * 16) =
// 0.5. Results can be negative at small sizes; the line drawing skips those.
QMath::Vec3 PixelBrush::pixelGridAlphas(float u)
{
    const float one = u < 10.0f ? std::sqrt(std::max(0.0f, (u - 4.0f) / 6.0f)) : 1.0f;
    const float g = u < 2.0f ? u - 1.0f : 1.0f;
    const float h = u < 0.25f ? (u - 0.125f) * 8.0f : 1.0f;
    return QMath::Vec3(one, u > 8.0f ? g / (0.125f * u) : g, u > 1.0f ? h / u : h);
}

void PixelBrush::drawPixelGrid(const RenderData& rd)
{
    glProfCheckpoint("Pixel Grid");
    FavelApp& app = FavelApp::instance();
    const DocData& doc = app.getDocData();
    const ImageData* image = currentImage();
    const int k = doc.pixelScale;
    // The pixel scale is a divisor below, so it must be positive. Returning here, before
    // glPushMatrix, keeps the matrix stack balanced.
    if ((!image && doc.vectorMode) || k <= 0)
        return;
    QMath::IVec4 rect;
    bool border = false;
    float u = rd.zoom;
    glPushMatrix();
    if (image) {
        Cel* cel = app.getCurrentCel();
        // Screen size of one image pixel: zoom 2, a layer scale of 1 and an image 100 units wide
        // with 50 pixels give 2 * 100 / 50 = 4.
        u *= columnLength(app.mCurrentLayerTransform) * columnLength(cel->getImageTransform(2)) / float(image->width);
        const Layer* layer = app.document().currentLayerOrRoot();
        // In this tiling mode the grid covers just the image and gets a border; otherwise it spans
        // the whole area from gatherSharedData, which can reach past the image.
        if (layer && layer->mStatic.tilingMode == 2) {
            rect = QMath::IVec4(image->offsetX, image->offsetY, image->offsetX + image->width,
                                image->offsetY + image->height);
            border = true;
        } else {
            const PixelSharedInfo info = gatherSharedData();
            rect.x = image->offsetX + info.minX;
            rect.y = image->offsetY + info.minY;
            rect.z = rect.x + info.width;
            rect.w = rect.y + info.height;
        }
        glMultMatrixf(cel->getImageTransform(1).m);
        glTranslatef(-0.5f, -0.5f, 0.0f);
    } else {
        u /= float(k);
        glMultMatrixf(app.mCurrentLayerTransformInverse.m);
        glScalef(1.0f / float(k), -1.0f / float(k), 1.0f);
        // Grid rows run down from the canvas's top, its greatest y.
        const QMath::Vec4 area = app.getCanvasArea();
        // Negating y turns the canvas's top into the first row: at scale 2, an area of (-10, 10,
        // 20, 20) gives the rectangle (-20, -20, 20, 20).
        rect = QMath::IVec4(int(area.x * float(k)), int(-area.y * float(k)), int((area.x + area.z) * float(k)),
                            int((area.w - area.y) * float(k)));
    }
    glDisable(GL_TEXTURE_2D);
    const bool faded = rd.drawFlags & kFadedGrid;
    const float c = faded ? 0.8f : 1.0f;
    const QMath::Vec3 alphas = pixelGridAlphas(u);
    drawPixelGrid(rect, 1, c * alphas.x);
    if (!faded) {
        drawPixelGrid(rect, 8, c * alphas.y);
        drawPixelGrid(rect, 64, c * alphas.z);
    }
    if (border) {
        const QMath::Vec4 colour = gridColour();
        // The border ignores the grid colour's own alpha and is drawn opaque.
        glColor4f(colour.x, colour.y, colour.z, 1.0f);
        glLineWidth(2.0f);
        glBegin(GL_LINE_LOOP);
        glVertex2i(rect.x, rect.y);
        glVertex2i(rect.z, rect.y);
        glVertex2i(rect.z, rect.w);
        glVertex2i(rect.x, rect.w);
        glEnd();
    }
    glPopMatrix();
}

void PixelBrush::drawPixelGrid(QMath::IVec4 rect, int step, float alpha)
{
    // Also drops the negative opacities from pixelGridAlphas; a step of zero would keep the loops
    // below from ending.
    if (alpha <= 0.01f || step <= 0)
        return;
    const QMath::Vec4 colour = gridColour();
    // Lifts the colour's alpha, leaving 0 and 1 as they are: 0.5 becomes 0.75.
    const float a = 1.0f - (1.0f - colour.w) * (1.0f - colour.w);
    glColor4f(colour.x, colour.y, colour.z, a * alpha);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    // Steps are counted from the rectangle's own edge, not from coordinate zero, and the far edge
    // is included when a step lands on it. The 64-bit counter can't overflow when it passes a
    // limit near the int maximum.
    for (int64_t x = rect.x; x <= rect.z; x += step) {
        glVertex2f(float(x), float(rect.y));
        glVertex2f(float(x), float(rect.w));
    }
    for (int64_t y = rect.y; y <= rect.w; y += step) {
        glVertex2f(float(rect.x), float(y));
        glVertex2f(float(rect.z), float(y));
    }
    glEnd();
}
