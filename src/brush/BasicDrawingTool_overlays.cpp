// The basic drawing tool's overlays over the canvas: the brush or cell under the
// pointer, the drag rectangle, the fill and gradient line, the noise arrows, the
// lasso, and the two polygon tools' frames and handles.
#include "brush/BasicDrawingTool.h"

#include "document/Favels.h"
#include "tools/EditHost.h"
#include "tools/OutlineTool.h"

#include <GL/glew.h>

#include <algorithm>

using QMath::Vec3;
using QMath::Vec4;

namespace {

void vertex(Vec3 p) { glVertex2f(p.x, p.y); }

void line(Vec3 a, Vec3 b)
{
    glBegin(GL_LINES);
    vertex(a);
    vertex(b);
    glEnd();
}

void point(Vec3 p, float size)
{
    // OpenGL does not accept a size change between glBegin and glEnd, so it is set first. The size
    // stays set afterwards, which is why the polygon overlays put it back to 1.
    glPointSize(size);
    glBegin(GL_POINTS);
    vertex(p);
    glEnd();
}

// Draws in the current layer's local space.
template <typename F>
void inLayer(F draw)
{
    glPushMatrix();
    // Multiplied onto the current matrix, so draw passes plain layer coordinates; the pop undoes
    // it for whatever is drawn next.
    glMultMatrixf(FavelApp::instance().mCurrentLayerTransform.m);
    draw();
    glPopMatrix();
}

Vec3 mirrored(Vec3 p) { return Vec3(p.x, -p.y, p.z); }

const Vec4 kBlue(0.2f, 0.5f, 1.0f, 1.0f);
const Vec4 kLightBlue(0.5f, 0.8f, 1.0f, 1.0f);

// The colour's own alpha is ignored in favour of the argument.
void color(Vec4 c, float alpha) { glColor4f(c.x, c.y, c.z, alpha); }

} // namespace

void BasicDrawingTool::drawOverlay()
{
    FavelApp& app = FavelApp::instance();
    if (app.mouseIsOverWidget() || host().screenPickerShown())
        return;
    bool isLine = false;
    if (mAction == BDT::Paint && mScope == BDT::FillRegion) {
        app.lineOrFavelAt(app.getRawLocalMousePos(), isLine);
        // Over a line the bucket would recolour lines, as in mouseDown, so the outline tool's
        // overlay replaces the cell's.
        if (isLine) {
            if (auto* outlines = dynamic_cast<OutlineTool*>(app.getOutlineTool()))
                outlines->drawOverlay();
            return;
        }
    }
    if (mSelectionMode == BDT::MoveSelection)
        return;
    // Completes what mouseDown started: a key held since the press counts as released from the
    // first overlay drawn with it up.
    if (!app.optionDown())
        mOptionReleased = true;
    if (!app.shiftDown())
        mShiftReleased = true;
    switch (mScope) {
    case BDT::Freehand:
    case BDT::Line: drawBasicOverlay(OverlayBrush); break;
    case BDT::Rectangle:
        // The rectangle has no extent before a press, so nothing is shown while hovering.
        if (mMouseIsDown)
            drawRectangleOverlay(getModifiedRectangle(mDownPos, app.getLocalMousePos()));
        break;
    case BDT::Lasso: drawLassoOverlay(); break;
    case BDT::FillRegion:
    case BDT::DragLine:
        drawBasicOverlay(OverlayCell);
        drawFillToolOverlay();
        break;
    case BDT::SimplePolygon: drawSimplePolygonOverlay(); break;
    case BDT::TwoAxisPolygon: drawTwoAxisOverlay(); break;
    }
}

void BasicDrawingTool::drawFillToolOverlay()
{
    if (!mMouseIsDown || mSelectionMode == BDT::MoveSelection)
        return;
    FavelApp& app = FavelApp::instance();
    const QMath::Matrix& layer = app.mCurrentLayerTransform;
    const bool pixelLayer = isPixelTool();
    // Both ends are taken through the layer transform here instead of using inLayer, so the arrows
    // below keep to the screen axes even on a rotated layer.
    const Vec3 a = layer.xformPt(mirrored(pixelLayer ? mDownPos : mAnchor));
    const Vec3 b = layer.xformPt(mirrored(snapMouse(app.getLocalMousePos())));
    const float zoom = app.view().zoom();
    // Divided by the zoom to keep a constant length on screen: at zoom 2 this is 150 units, still
    // 300 pixels.
    const float P = 300.0f / zoom;
    // Two passes give a line that shows on light and dark: first black and 3 wide, then grey and 2
    // wide, shifted by one screen pixel.
    for (int i = 0; i < 2; ++i) {
        const float grey = (mAction == BDT::Noise ? 0.9f : 0.7f) * float(i);
        const Vec3 o(float(i) / zoom, float(i) / zoom, 0.0f);
        glLineWidth(float(3 - i));
        glColor3f(grey, grey, grey);
        if (mAction != BDT::Noise) {
            line(a + o, b + o);
            continue;
        }
        // Two arrows along the screen axes, and the pointer's offset from the anchor on each.
        const float back = 9.0f / zoom, aside = 6.0f / zoom;
        const Vec3 ends[2] = {Vec3(P, 0, 0), Vec3(0, -P, 0)};
        for (const Vec3& e : ends) {
            const Vec3 tip = a + e + o;
            Vec3 dir = e;
            dir.normalize();
            const Vec3 side(-dir.y, dir.x, 0.0f);
            line(a + o, tip);
            line(tip, tip - dir * back + side * aside);
            line(tip, tip - dir * back - side * aside);
        }
        // Each offset is held between 0 and the arrow's length. At zoom 1 a pointer 120 to the
        // right and 400 lower in y gives dx = 120 and dy = 300; one to the left of the anchor
        // gives dx = 0.
        const float dx = std::clamp(b.x - a.x, 0.0f, P), dy = std::clamp(a.y - b.y, 0.0f, P);
        // These two lines close a box with the arrows, its far corner at the clamped pointer.
        line(a + o + Vec3(dx, 0, 0), a + o + Vec3(dx, -dy, 0));
        line(a + o + Vec3(0, -dy, 0), a + o + Vec3(dx, -dy, 0));
    }
}

void BasicDrawingTool::drawLassoOverlay()
{
    if (mLassoPoints.empty())
        return;
    FavelApp& app = FavelApp::instance();
    const float zoom = app.view().zoom();
    const Vec3 pointer = mirrored(snapMouse(app.getLocalMousePos()));
    inLayer([&] {
        for (int i = 0; i < 2; ++i) {
            const Vec3 o(-float(i) / zoom, float(i) / zoom, 0.0f);
            const float grey = 0.9f * float(i);
            glColor3f(grey, grey, grey);
            glLineWidth(float(3 - i));
            glBegin(GL_LINE_STRIP);
            for (const Vec3& p : mLassoPoints)
                vertex(p + o);
            glEnd();
            glLineWidth(float(std::max(1, 2 - i)));
            // The outline is shown as it would close at the pointer, with lines to its first and
            // last points. With a single point the two lines coincide.
            line(mLassoPoints.front() + o, pointer + o);
            line(pointer + o, mLassoPoints.back() + o);
        }
    });
}

void BasicDrawingTool::drawTwoAxisOverlay()
{
    if (mTwoAxisStage < 1)
        return;
    const TwoAxisState s = mTwoAxis;
    const int stage = mTwoAxisStage;
    inLayer([&] {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const Vec3 c = s.center();
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xFF00);
        glColor4f(0.5f, 0.5f, 0.5f, 0.35f);
        // The sides are copied, so normalizing them leaves the shape alone. A side of almost no
        // length has no usable direction and gets no guide line.
        for (Vec3 side : {s.sideA, s.sideB})
            if (side.length() > 0.01f) {
                side.normalize();
                line(c - side * 1000.0f, c + side * 1000.0f);
            }
        // Turned off before the edges, which would otherwise be dashed too.
        glDisable(GL_LINE_STIPPLE);
        color(stage == 13 ? kLightBlue : kBlue, 1.0f);
        line(s.corner, s.corner + s.sideA);
        point(c, 2.0f);
        // Until stage 3 the second side is not settled, so only the first side and the centre are
        // drawn.
        if (stage >= 3) {
            const Vec3 P[4] = {s.corner, s.corner + s.sideA, s.corner + s.sideA + s.sideB, s.corner + s.sideB};
            const int edges[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
            for (int i = 0; i < 4; ++i) {
                // Edge i lights up at stage 5 + i and corner i at 9 + i, the numbering getCursor
                // uses too, so the order of these tables must match it.
                color(stage == 5 + i ? kLightBlue : kBlue, 0.5f);
                line(P[edges[i][0]], P[edges[i][1]]);
            }
            for (int i = 0; i < 4; ++i) {
                color(stage == 9 + i ? kLightBlue : kBlue, 1.0f);
                point(P[i], 6.0f);
            }
            color(kBlue, 1.0f);
            point(c, 2.0f);
        }
        glPointSize(1.0f);
    });
}

void BasicDrawingTool::drawSimplePolygonOverlay()
{
    if (!host().doingStroke())
        return;
    FavelApp& app = FavelApp::instance();
    Vec3 centre, axisA, axisB;
    // An incomplete frame leaves the axes without usable values, so nothing is drawn.
    if (!polygonFrame(centre, axisA, axisB))
        return;
    const Vec3 pointer = mirrored(snapMouse(app.getLocalMousePos()));
    inLayer([&] {
        color(kBlue, 1.0f);
        point(pointer, 4.0f);
        glColor3f(0.5f, 0.5f, 0.5f);
        for (Vec3 axis : {axisA, axisB})
            if (axis.length() > 0.0f) {
                axis.normalize();
                line(centre - axis * 1000.0f, centre + axis * 1000.0f);
            }
        glColor3f(1.0f, 0.0f, 0.0f);
        line(centre - axisA - axisB, centre + axisA + axisB);
        glColor3f(0.0f, 1.0f, 0.0f);
        point(centre, 4.0f);
        glColor3f(1.0f, 1.0f, 0.0f);
        glBegin(GL_LINE_LOOP);
        // The corners are the centre plus or minus both half-axes: with centre (0, 0), A = (4, 0)
        // and B = (0, 3) they run (-4, -3), (4, -3), (4, 3), (-4, 3).
        vertex(centre - axisA - axisB);
        vertex(centre + axisA - axisB);
        vertex(centre + axisA + axisB);
        vertex(centre - axisA + axisB);
        glEnd();
        glPointSize(1.0f);
    });
}
