// The Cubes mode's bodies, inner edges, preview and the light drag in the preview.
#include "modes/CubeDrawer.h"

#include "color/PaintingColor.h"
#include "document/Favels.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/DrawerUIBase.h"
#include "render/GLDiagnostics.h"
#include "render/TykShader.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// The preview shows -1.2..1.2 across: the lights' range and a margin for their handles.
constexpr float kPreviewReach = 1.2f;
constexpr float kPickRadius = 0.2f;

void square(Vec3 centre, float half)
{
    for (const Vec3 corner : {Vec3(half, half), Vec3(-half, half), Vec3(-half, -half), Vec3(half, -half)})
        glVertex2f(centre.x + corner.x, centre.y + corner.y);
}

} // namespace

// The body pass binds its draw shader, which fixed-function lighting does not reach:
// "Cubes" reads the GL lights and shades each face itself.
TykShader* CubeDrawer::getShader() { return context().drawShader("Cubes"); }

void CubeDrawer::drawBodiesBegin(bool quality)
{
    const GLfloat black[4] = {0, 0, 0, 1};
    for (int i = 0; i < kLights; ++i) {
        const GLenum light = GLenum(GL_LIGHT0 + i);
        const Vec4 position = lightPosition(i);
        glLightfv(light, GL_DIFFUSE, &mLightColors[i].x);
        glLightfv(light, GL_AMBIENT, black);
        glLightfv(light, GL_SPECULAR, black);
        // Taken through the model view in force, which the shader undoes.
        glLightfv(light, GL_POSITION, &position.x);
    }
    CHECK_GL_ERRORS("CubeDrawer::drawBodiesBegin");
    FavelDrawer::drawBodiesBegin(quality);
}

void CubeDrawer::drawFavelBody(TileDrawRef ref)
{
    const Vec3 p = getPosForFavel(ref.x, ref.y) + ref.offset;
    // The draw shader places the cell-relative corners at texture unit 1's coordinate and
    // scales them by the alpha with alpha-as-size.
    glMultiTexCoord4f(GL_TEXTURE1, p.x, p.y, 0, 0);
    glColor4ubv(ref.favelCopy);
    for (const Face face : {Top, Left, Right}) {
        glNormal3f(kFaceNormals[face].x, kFaceNormals[face].y, kFaceNormals[face].z);
        for (int k : kFaceCorners[face])
            glVertex2f(Favel::zizPoints[k].x, Favel::zizPoints[k].y);
    }
}

void CubeDrawer::drawFavelLines(TileDrawRef ref)
{
    FavelDrawer::drawFavelLines(ref);
    const float scale = mRenderData.halftone ? ref.favelCopy[3] / 255.0f : 1.0f;
    const Vec3 centre = getPosForFavel(ref.x, ref.y) + ref.offset;
    const auto corner = [&](int k) { return centre + Favel::zizPoints[k] * scale; };
    if (!ref.qualityLines) {
        for (int k : {0, 2, 4}) {
            glVertex2f(centre.x, centre.y);
            glVertex2f(corner(k).x, corner(k).y);
        }
        return;
    }
    // Each inner edge becomes a band of two parallelograms, one on each face beside it,
    // their short sides the line width along that face's edges.
    const Vec3 ur(0.8660254f, 0.5f, 0), ul(-0.8660254f, 0.5f, 0), dn(0, -1, 0);
    const std::pair<int, Vec3> sides[6] = {{2, ur}, {2, dn}, {0, ul}, {0, dn}, {4, ul}, {4, ur}};
    const float fade = (mRenderData.gridLightup ? mRenderData.lightupAmount : 1.0f) * mRenderData.onionWeight;
    for (int j = 0; j < mJitterCount; ++j) {
        glColor4f(mLineColor.x, mLineColor.y, mLineColor.z, mLineColor.w * mJitterWeights[j] * fade);
        const Vec3 o(mJitterOffsets[j].x, mJitterOffsets[j].y, 0);
        for (const auto& [k, d] : sides) {
            const Vec3 c = corner(k) + o, m = centre + o, w = d * mLineWidth;
            for (const Vec3& q : {c + w, c, m, m + w})
                glVertex2f(q.x, q.y);
        }
    }
}

// ---- The preview: one lit cube and the three lights' handles

void CubeDrawer::drawInterfaceGL()
{
    if (!mUI->isVisible())
        return;
    const int width = mGLViewportSize.x, height = mGLViewportSize.y;
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, width > height ? (width - height) / 2 : 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kPreviewReach, kPreviewReach, -kPreviewReach, kPreviewReach, -5, 5);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // A white cube, or one in the painting colour, at the origin: where cell (0, 0) lies.
    TileDrawRef ref;
    std::fill(ref.favelCopy, ref.favelCopy + 4, uint8_t(255));
    if (mUseColorPreview) {
        const Vec4 c = PaintingColor::get(FavelApp::instance());
        for (int k = 0; k < 3; ++k)
            ref.favelCopy[k] = uint8_t(std::clamp(c[k], 0.0f, 1.0f) * 255);
    }
    // The preview's cube is plain: no render's opacity, onion weight or alpha-as-size.
    const RenderData saved = mRenderData;
    mRenderData = RenderData();
    drawBodiesBegin(true);
    glEnd();
    prepShader(-1);
    glBegin(GL_QUADS);
    drawFavelBody(ref);
    drawBodiesEnd(true);
    mRenderData = saved;

    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    for (int i = 0; i < kLights; ++i) {
        const Vec3 at(mLightPositions[i].x, mLightPositions[i].y, 0);
        const float grey = i == mCurrentLight ? 1.0f : 0.5f;
        glColor3f(grey, grey, grey);
        square(at, 0.15f);
        glColor3f(mLightColors[i].x, mLightColors[i].y, mLightColors[i].z);
        square(at, 0.11f);
    }
    glEnd();
    CHECK_GL_ERRORS("CubeDrawer::drawInterfaceGL");
}

// ---- Dragging the lights in the preview

void CubeDrawer::mousePressEvent(float x, float y, bool right, bool doubleClick)
{
    FavelDrawer::mousePressEvent(x, y, right, doubleClick);
    const Vec3 p = mUI->getMousePosInGLWidget(false);
    if (p.x < -1 || p.y < -1 || p.y > 1 || p.x > 1)
        return;
    const Vec3 q = p * kPreviewReach;
    float best = kPickRadius;
    for (int i = 0; i < kLights; ++i) {
        const float distance = (q - Vec3(mLightPositions[i].x, mLightPositions[i].y, 0)).length();
        if (distance < best) {
            mCurrentLight = i;
            mDraggingLight = true;
            best = distance;
        }
    }
    mUI->updateUI();
    if (doubleClick) {
        mDraggingLight = false;
        mUI->showColorPicker();
    }
    mUI->drawGL();
}

void CubeDrawer::mouseMoveEvent(float x, float y)
{
    FavelDrawer::mouseMoveEvent(x, y);
    if (!mDraggingLight)
        return;
    const Vec3 p = mUI->getMousePosInGLWidget(true);
    mLightPositions[mCurrentLight].x = std::clamp(p.x * kPreviewReach, -1.0f, 1.0f);
    mLightPositions[mCurrentLight].y = std::clamp(p.y * kPreviewReach, -1.0f, 1.0f);
    mUI->updateUI();
    mUI->drawGL();
    Util::redrawMainViewport("Cube Drawer Mouse Drag", true, false);
}

void CubeDrawer::mouseReleaseEvent(float x, float y, bool right)
{
    FavelDrawer::mouseReleaseEvent(x, y, right);
    // One undo point for the whole drag.
    if (mDraggingLight)
        context().renderModeChanged();
    mDraggingLight = false;
    mUI->updateUI();
    mUI->drawGL();
}
