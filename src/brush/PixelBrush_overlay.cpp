// What the pixel tools draw over the canvas: snap target crosses, the stroke's input
// path for debugging, the brush-shaped cursor that inverts what lies under it, the
// shapes' overlays and the size of a rectangle being dragged.
#include "brush/PixelBrush.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilCanvasText.h"
#include "foundation/UtilMath.h"
#include "render/TykShader.h"

#include <GL/glew.h>

#include <cmath>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// Mirrors y only; drawBrushCursor applies it to the snapped pointer before turning that into image
// pixels.
Vec3 flipped(Vec3 p) { return Vec3(p.x, -p.y, p.z); }

void crossAt(Vec3 p, float zoom)
{
    // Dividing by zoom keeps the arms the same length on screen: at zoom 2 the reach is 2 units,
    // which the view enlarges back to 4 pixels. The zoom must not be zero.
    const float reach = 4.0f / zoom;
    glColor3f(1, 1, 1);
    glBegin(GL_LINES);
    glVertex2f(p.x - reach, p.y);
    glVertex2f(p.x + reach, p.y);
    glVertex2f(p.x, p.y - reach);
    glVertex2f(p.x, p.y + reach);
    glEnd();
}

// The input samples, and the curve the smoothing follows through them.
void drawInputPath(const std::vector<Vec3>& points)
{
    // Three passes over the same points: a grey polyline, white dots at the samples, then the
    // orange curve on top of both.
    glLineWidth(2.0f);
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_LINE_STRIP);
    for (const Vec3& p : points)
        glVertex2f(p.x, p.y);
    glEnd();
    glPointSize(4.0f);
    glColor3f(1, 1, 1);
    glBegin(GL_POINTS);
    for (const Vec3& p : points)
        glVertex2f(p.x, p.y);
    glEnd();
    glColor3f(1, 0.5f, 0);
    glBegin(GL_LINE_STRIP);
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec3 a = points[i - 1], b = points[i];
        // Each segment needs a neighbour on either side. At the ends of the path the missing one
        // is extrapolated in a straight line: for a = (10, 0) and b = (14, 0) it becomes (6, 0)
        // before or (18, 0) after. Because the loop starts at 1, a single point gives no curve.
        const Vec3 before = i >= 2 ? points[i - 2] : a - (b - a);
        const Vec3 after = i + 1 < points.size() ? points[i + 1] : b + (b - a);
        const float p0[4] = {before.x, before.y, 1, 0}, p1[4] = {a.x, a.y, 1, 0}, p2[4] = {b.x, b.y, 1, 0},
                    p3[4] = {after.x, after.y, 1, 0};
        // Nine vertices per segment, t running from 0 to 1 in eighths, all going into one
        // continuous strip.
        for (int k = 0; k <= 8; ++k) {
            float out[4];
            const float t = float(k) * 0.125f;
            Util::cubicInterpolate(p0, p1, p2, p3, t, out);
            glVertex2f(out[0], out[1]);
        }
    }
    glEnd();
}

} // namespace

void PixelBrush::drawOverlay()
{
    ScopedBlock block("drawOverlay");
    FavelApp& app = FavelApp::instance();
    const PixelSharedInfo info = gatherSharedData();
    // Leaving here comes before glPushMatrix, so the matrix stack stays balanced; the later early
    // return has to pop for itself.
    if (app.mouseIsOverWidget() || !info.image)
        return;
    const float zoom = app.view().zoom();
    const QMath::Matrix& layer = app.mCurrentLayerTransform;
    glPushMatrix();
    // The crosses are drawn before the layer matrix is multiplied in, with their positions
    // transformed by hand. Their arms therefore depend on the zoom alone and not on the layer's
    // scale or rotation.
    if (shouldSnapToExtraPoints())
        for (const SnapTarget& target : mSnapTargets)
            crossAt(layer.xformPt(target.pos) + Vec3(1.0f / zoom, 1.0f / zoom, 0.0f), zoom);
    // Image pixel space: x to the right and y downwards.
    glMultMatrixf(layer.m);
    glMultMatrixf(info.imageTransform.m);
    // The image fills a unit square whose y points up, so the origin moves to the top edge and y
    // is negated. In a 200 x 100 image, pixel (50, 25) lands at (0.25, 0.75).
    glTranslatef(0, 1, 0);
    glScalef(1.0f / float(info.image->width), -1.0f / float(info.image->height), 1);
    if (showStrokeLines) {
        glPushMatrix();
        // The input points include the image's offset, so it is taken off to place them relative
        // to the image's first pixel.
        glTranslatef(-float(info.image->offsetX), -float(info.image->offsetY), 0);
        drawInputPath(gInputPoints);
        glPopMatrix();
    }
    // Freehand keeps its cursor during a stroke, whereas these shape scopes show it only until the
    // stroke begins.
    const bool shape = mScope == BDT::Line || mScope == BDT::SimplePolygon || mScope == BDT::TwoAxisPolygon;
    const bool cursor = mSelectionMode != BDT::MoveSelection && !app.capslock() && !host().screenPickerShown() &&
        (mScope == BDT::Freehand || (!mDoingStroke && shape));
    // False means that no brush image could be made, and then the scope overlays are skipped as
    // well.
    if (cursor && !drawBrushCursor()) {
        glPopMatrix();
        return;
    }
    // The scope overlays do their own conversion to local coordinates, so they must not inherit
    // the pixel space set up above.
    glPopMatrix();
    drawScopeOverlays();
}

bool PixelBrush::drawBrushCursor()
{
    // These live across calls so that the brush image is redrawn only on request. Despite its
    // name, usedMouse holds the dab's centre inside brushImage, not a pointer position.
    static Vec3 usedMouse;
    static ImageData brushImage;
    static TykShader* brushOverlayShader = nullptr;
    static int shaderContext = -2;
    FavelApp& app = FavelApp::instance();
    const Vec3 p = localToPixelSlow(flipped(snapMouse(app.getRawLocalMousePos())));
    if (mNeedsBrushOverlayUpdate) {
        // Jitter and the effect are removed from this copy, so the cursor shows the plain dab.
        Brush brush = currentBrush(true);
        brush.airbrush = false;
        brush.positionJitter = brush.sizeJitter = brush.rotationJitter = 0.0f;
        brush.effectShader.clear();
        const int size = app.getBrushSize();
        brushImage = drawStrokePreview(size, usedMouse, brush);
        // drawStrokePreview switches subPixel off only in its own copy of the brush, so the flag
        // read here is still the real setting.
        usedMouse = cursorCentre(usedMouse, size, brush.subPixel);
        if (!brushImage.hasPixels())
            return false;
        uploadBrushCursorTexture(brushImage);
        // Cleared only after the upload, so a failed attempt is repeated on the next draw.
        mNeedsBrushOverlayUpdate = false;
    }
    const Vec3 q = cursorCorner(p, usedMouse);
    if (shaderContext != app.currentGLContext() || !brushOverlayShader) {
        shaderContext = app.currentGLContext();
        brushOverlayShader = app.getDrawShader("Pixel Overlay");
    }
    // Still true: a missing shader or texture hides the cursor but lets the scope overlays draw.
    if (!brushOverlayShader || !mBrushPreviewTexID)
        return true;
    const float W = float(brushImage.width), H = float(brushImage.height);
    glPointSize(3.0f);
    glEnable(GL_COLOR_LOGIC_OP);
    // With this logic op the colour of a fragment is irrelevant: whatever reaches the framebuffer
    // inverts the pixel there, which keeps the cursor visible on both light and dark content.
    glLogicOp(GL_INVERT);
    brushOverlayShader->enable();
    brushOverlayShader->setIntParameter("_BrushTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, mBrushPreviewTexID);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(q.x, q.y);
    glTexCoord2f(1, 0);
    glVertex2f(q.x + W, q.y);
    glTexCoord2f(1, 1);
    glVertex2f(q.x + W, q.y + H);
    glTexCoord2f(0, 1);
    glVertex2f(q.x, q.y + H);
    glEnd();
    TykShader::disable();
    // Left enabled, the logic op would make the overlays drawn next invert the canvas too.
    glDisable(GL_COLOR_LOGIC_OP);
    return true;
}

Vec3 PixelBrush::cursorCentre(Vec3 dabCentre, int size, bool subPixel)
{
    // An odd sub-pixel dab is centred on a pixel's centre, not on its corner.
    return size % 2 == 1 && subPixel ? dabCentre + Vec3(0.5f, 0.5f, 0.0f) : dabCentre;
}

Vec3 PixelBrush::cursorCorner(Vec3 pointer, Vec3 dabCentre)
{
    // A brush without sub-pixel placement snaps to whole pixels: pointer (100.4, 50.7) and centre
    // (21, 21) give (79.4, 29.7), floored to (79, 29).
    Vec3 q = pointer - dabCentre;
    if (!FavelApp::instance().getCurrentPixelBrushPrototype().subPixel)
        q = Vec3(std::floor(q.x), std::floor(q.y), q.z);
    return q;
}

void PixelBrush::drawScopeOverlays()
{
    FavelApp& app = FavelApp::instance();
    // Only the selector branch returns; after the fill overlay the checks below still run.
    if (mScope == BDT::FillRegion || mScope == BDT::DragLine) {
        drawFillToolOverlay();
    } else if (isFavelsSelector()) {
        BasicDrawingTool::drawOverlay();
        return;
    }
    if (mScope == BDT::TwoAxisPolygon)
        drawTwoAxisOverlay();
    else if (mScope == BDT::SimplePolygon)
        drawSimplePolygonOverlay();
    else if (mScope == BDT::Lasso && mSelectionMode != BDT::MoveSelection)
        drawLassoOverlay();
    if (!(mMouseIsDown && mScope == BDT::Rectangle && mSelectionMode != BDT::MoveSelection))
        return;
    // The image is used without a null check below, which relies on drawOverlay having returned
    // already when there is none.
    const PixelSharedInfo info = gatherSharedData();
    const Vec4 r = getModifiedRectangle(mDownPos, app.getLocalMousePos());
    // In the tool's mirrored space, as the rectangle itself.
    Vec3 a = localToPixelSlow(Vec3(r.x, r.y, 0)), b = localToPixelSlow(Vec3(r.x + r.z, r.y + r.w, 0));
    // Flooring and then adding one to the larger corner counts both end pixels: 3.2 and 7.8 become
    // 3 and 8, a width of 5 for pixels 3 to 7. A drag within a single pixel gives 1 x 1.
    a = Vec3(std::floor(a.x), std::floor(a.y), 0);
    b = Vec3(std::floor(b.x), std::floor(b.y), 0);
    // Whole pixels, both corners included.
    (b.x > a.x ? b.x : a.x) += 1.0f;
    (b.y > a.y ? b.y : a.y) += 1.0f;
    const int w = info.image->width, h = info.image->height;
    // Converting the rounded corners back makes the drawn rectangle follow the pixel grid and
    // agree with the printed size.
    const Vec3 ca = pixelToLocal(a, w, h, info.imageTransform), cb = pixelToLocal(b, w, h, info.imageTransform);
    drawRectangleOverlay(Vec4(ca.x, ca.y, cb.x - ca.x, cb.y - ca.y));
    const QMath::IVec2 at = app.localToScreen(app.getRawLocalMousePos());
    Util::drawPrettyText(at.x + 6, at.y - 6, "%.0f x %.0f", double(std::fabs(b.x - a.x)), double(std::fabs(b.y - a.y)));
}
