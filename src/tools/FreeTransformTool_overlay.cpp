// The free transform's overlay: the dashed box through the transformed selection and
// its four corner squares, drawn twice, a dark shadow a screen pixel off and then light.
#include "tools/FreeTransformTool.h"

#include "document/Favels.h"

#include <GL/glew.h>

using QMath::Matrix;
using QMath::Vec3;

// The box is a parallelogram given by one corner and two edges, so it still fits when the
// transform turns or stretches the selection. Only normalised copies of the edges size the corner
// squares, which therefore follow the box's directions but keep a side of 2 * half however long
// the edges are.
void FreeTransformTool::drawTransformBox(Vec3 c, Vec3 ex, Vec3 ey, float half, bool dragging)
{
    const float z = FavelApp::instance().view().zoom();
    Vec3 ux = ex, uy = ey;
    ux.normalize();
    uy.normalize();
    const Vec3 sx = ux * half, sy = uy * half;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    // One screen pixel is 1 / zoom in drawing units. The dark pass comes first so that the light
    // one covers it except along the shifted rim.
    const std::pair<float, Vec3> passes[2] = {{0.1f, Vec3(1.0f / z, -1.0f / z, 0.0f)}, {0.9f, Vec3()}};
    for (const auto& [grey, shift] : passes) {
        const Vec3 o = c + shift;
        glColor4f(grey, grey, grey, 1.0f);
        glLineWidth(dragging ? 3.0f : 2.0f);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(3, 0xF0F0);
        glBegin(GL_LINE_LOOP);
        for (const Vec3& p : {o, o + ey, o + ex + ey, o + ex})
            glVertex3f(p.x, p.y, p.z);
        glEnd();
        glDisable(GL_LINE_STIPPLE);
        glBegin(GL_QUADS);
        for (const Vec3& p : {o, o + ex, o + ey, o + ex + ey})
            for (const Vec3& q : {p - sx - sy, p + sx - sy, p + sx + sy, p - sx + sy})
                glVertex3f(q.x, q.y, q.z);
        glEnd();
    }
    glLineWidth(1.0f);
}

void FreeTransformTool::drawOverlay()
{
    FavelApp& app = FavelApp::instance();
    Cel* cel = app.getCurrentCel();
    if (!cel || !cel->favels())
        return;
    // The corner goes through xformPt and takes the translation; the edges go through xformVec and
    // must not. The height edge is -h because the box extends down from y0.
    const Matrix g = app.mCurrentLayerTransform * mConstrainedTransform.toMatrix(getAxis());
    const float x0 = mBounds.x, y0 = mBounds.y, w = mBounds.z, h = mBounds.w;
    drawTransformBox(g.xformPt(Vec3(x0, y0, 0.0f)), g.xformVec(Vec3(w, 0.0f, 0.0f)), g.xformVec(Vec3(0.0f, -h, 0.0f)),
                     5.0f / app.view().zoom(), mMoveMode != ModeNone);
}
