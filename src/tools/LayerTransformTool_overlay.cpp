// The layer transform's overlay: the line from the view centre to the layer's
// position, the pivot disc and cross, the turn made so far while rotating, the
// outline of the layer's content and the handle box with its eight squares, drawn
// once darkened as a shadow and once over it.
#include "tools/LayerTransformTool.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "document/RenderData.h"
#include "foundation/UtilIcons.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

using QMath::Matrix;
using QMath::Vec3;
using QMath::Vec4;

namespace {

// Points are given one at a time in immediate mode, so calls belong between glBegin and glEnd.
void vertex(Vec3 p) { glVertex3f(p.x, p.y, p.z); }
void colour(Vec4 c) { glColor4f(c.x, c.y, c.z, c.w); }

// Δ degrees of turn from the press direction v, as a widening spiral past half a turn.
void drawTurn(Vec3 pv, Vec3 v, float r1, float turned)
{
    const float a = std::fabs(turned);
    // One point per five degrees plus a few: a 90 degree turn gives n = 22, so 23 points. n never
    // falls below 4, which keeps the divisions by n below valid even for no turn at all.
    const int n = int(a * 0.2f + 4.0f);
    const float lv = v.length();
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= n; ++i) {
        // Slides from the press distance at i = 0 to the mouse distance r1 at i = n.
        const float grown = lv + float(i) * (r1 - lv) / float(n);
        // Up to half a turn e is 0 and the arc keeps the radius r1 / 2. Past that it widens with
        // the turn: at 450 degrees e is half of grown, and from 720 on it is all of it, so
        // overlapping turns stay apart.
        const float e = a < 180.0f ? 0.0f : a < 720.0f ? grown * (a - 180.0f) / 540.0f : grown;
        const Vec3 dir = Matrix(turned * float(i) / float(n), Vec3(0, 0, 1)).xformVec(v / std::max(lv, 1e-6f));
        vertex(pv + dir * (0.5f * r1 + 0.25f * e));
    }
    glEnd();
}

} // namespace

void LayerTransformTool::drawHandles(float z) const
{
    FavelApp& app = FavelApp::instance();
    const Matrix& m = app.mCurrentLayerTransform;
    const Vec4 area = app.getUsedCanvasArea();
    glPushMatrix();
    // From here on coordinates are the layer's local ones, so the outline and the handle box turn
    // and stretch with the layer.
    glMultMatrixf(m.m);
    glLineWidth(2.0f);
    glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
    glBegin(GL_LINE_LOOP);
    // area holds the left and top edges, then width and height. With y up, the bottom edge is y -
    // w.
    for (const Vec3& p : {Vec3(area.x, area.y), Vec3(area.x + area.z, area.y), Vec3(area.x + area.z, area.y - area.w),
                          Vec3(area.x, area.y - area.w)})
        vertex(p);
    glEnd();
    const Vec3 pivot = mMoveMode == ModePivot ? mConstrainedTransform.pivot : getLocalPivot(false);
    // The lengths of the matrix's first two columns are the layer's scales across and up. The
    // floor of 0.01 keeps the divisions for sx and sy finite when a layer is scaled to nothing.
    const float l0 = std::max(0.01f, Vec3(m[0], m[1], m[2]).length()), l1 = std::max(0.01f, Vec3(m[4], m[5], m[6]).length());
    const float bw = float(mHandleImage.width) / z * gLTTOverlayScale * mUIScale;
    const float bh = float(mHandleImage.height) / z * gLTTOverlayScale * mUIScale * mUIAspect;
    const Vec3 half(bw * 0.5f, bh * 0.5f, 0.0f);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_LINE_LOOP);
    for (const Vec3& p : {pivot - half, pivot + Vec3(half.x, -half.y, 0), pivot + half, pivot + Vec3(-half.x, half.y, 0)})
        vertex(p);
    glEnd();
    // Dividing by the layer's scale cancels what the matrix will multiply in. At zoom 2 and scale
    // 4, sx is 0.625, which the matrix makes 2.5 canvas units, or 5 screen pixels each way.
    const float sx = 5.0f / z / l0, sy = 5.0f / z / l1;
    glBegin(GL_QUADS);
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            if (i == 0 && j == 0)
                continue;
            const Vec3 c = pivot + Vec3(float(i) * half.x, float(j) * half.y, 0.0f);
            for (const Vec3& p : {c + Vec3(-sx, -sy, 0), c + Vec3(sx, -sy, 0), c + Vec3(sx, sy, 0), c + Vec3(-sx, sy, 0)})
                vertex(p);
        }
    glEnd();
    glPopMatrix();
}

void LayerTransformTool::drawOverlay()
{
    FavelApp& app = FavelApp::instance();
    const int current = app.getCurrentLayer();
    // An index outside the layer list becomes -1 before the lookup, and a null layer draws
    // nothing.
    const Layer* l = app.getLayer(current >= 0 && current < app.getLayerCount() ? current : -1);
    if (!l)
        return;
    const Matrix& m = app.mCurrentLayerTransform;
    const float z = app.view().zoom();
    const Matrix t = l->getTransformf(float(app.getCurrentFrame()), true);
    const float l0 = std::max(0.01f, Vec3(t[0], t[1], t[2]).length()), l1 = std::max(0.01f, Vec3(t[4], t[5], t[6]).length());
    // The disc, cross and turn are drawn without the layer matrix, so the pivot is taken to canvas
    // space here.
    const Vec3 pv = m.xformPt(mMoveMode == ModePivot ? mConstrainedTransform.pivot : getLocalPivot(false));
    const RenderData rd = app.getCurrentRenderData();
    const Vec3 pan(rd.panX, rd.panY, 0.0f);
    const Layer::DynamicProps d = l->dynamicData(app.getCurrentFrame(), false);
    const Vec4 highlight = Util::getUIHighlightColor();
    const bool hot = mMoveMode == ModePivot || mHoverMode == ModePivot;
    // The geometric mean of both scales keeps the disc round on an unevenly scaled layer: scales 4
    // and 1 count as 2.
    const float r = gPivotRadius / z * gLTTOverlayScale * mUIScale * std::sqrt(l0 * l1);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glPointSize(5.0f);
    glPushMatrix();
    for (const bool shadow : {true, false}) {
        if (shadow) {
            // This blend ignores the drawn colour and multiplies what is there by 1 - alpha, so
            // opaque strokes turn black and the half-clear disc darkens less.
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // The second pass is moved half a pixel left and up, which leaves the shadow showing
            // at the lower right. The shift lasts until glPopMatrix.
            glTranslatef(-0.5f / rd.zoom, 0.5f / rd.zoom, 0.0f);
        }
        colour(highlight);
        glBegin(GL_POINTS);
        vertex(-pan);
        vertex(Vec3(d.x, d.y, 0) - pan);
        glEnd();
        glBegin(GL_LINES);
        vertex(-pan);
        vertex(Vec3(d.x, d.y, 0) - pan);
        glEnd();
        colour(hot ? Vec4(0.8f, 0.8f, 0.8f, 0.5f) : Vec4(0.5f, 0.5f, 0.5f, 0.25f));
        glBegin(GL_POLYGON);
        for (int i = 0; i < 24; ++i)
            vertex(pv + Vec3(std::sin(float(i) * 6.28f / 24.0f), std::cos(float(i) * 6.28f / 24.0f), 0.0f) * r);
        glEnd();
        glColor4f(1, 1, 1, 1);
        glLineWidth(3.0f);
        glBegin(GL_LINES);
        vertex(pv - Vec3(10.0f / z, 0, 0));
        vertex(pv + Vec3(10.0f / z, 0, 0));
        vertex(pv + Vec3(0, 10.0f / z, 0));
        vertex(pv - Vec3(0, 10.0f / z, 0));
        glEnd();
        if (mMoveMode == ModeRotate) {
            Vec3 mouse = app.getRawMousePos();
            mouse.y = -mouse.y;
            const float r1 = (mouse - pv).length();
            // The press point goes through the matrix saved at the press, not the current one;
            // otherwise the reference arm would turn along with the layer and show no angle.
            const Vec3 v = mMatrixAtDown.xformPt(Vec3(mDownPos.x, -mDownPos.y, mDownPos.z)) - pv;
            glLineWidth(2.0f);
            colour(highlight);
            glBegin(GL_LINES);
            vertex(pv);
            vertex(mouse);
            vertex(pv);
            // Stretches the press direction to the mouse's distance, so both arms are equally
            // long. The floor covers a press exactly on the pivot.
            vertex(pv + v * (r1 / std::max(v.length(), 1e-6f)));
            glEnd();
            drawTurn(pv, v, r1, d.angle - mStartTransform.angle);
        }
        drawHandles(z);
    }
    glPopMatrix();
    glLineWidth(1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
