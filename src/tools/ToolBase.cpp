// The base behaviour of every tool: press bookkeeping, arrow-key nudges and the
// cursor previews most tools draw over the canvas.
#include "tools/ToolBase.h"

#include "document/Favels.h"
#include "foundation/Profiler.h"
#include "document/OutlineGeometry.h"
#include "geometry/FavelDrawer.h"

#include <GL/glew.h>

#include <cmath>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

// Seconds since program start, in whole steps of 10 microseconds.
float pressTime()
{
    // The integer division drops the last digit before the conversion: 1234567 microseconds become
    // 123456 steps, or 1.23456 seconds.
    const uint64_t micros = quickprof::Profiler::instance().getTimeMicroseconds();
    return float(double(micros / 10) * 1e-5);
}

// Leaves the matrix pushed, so each caller must end with its own glPopMatrix.
void multiplyLayerMatrix(FavelApp& app)
{
    glPushMatrix();
    glMultMatrixf(app.mCurrentLayerTransform.m);
}

// Sets the GL state without saving the old one: blending and line smoothing stay on and the depth
// test stays off after the drawing.
void lineDrawingState(float width)
{
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(width);
}

// Outlines of the footprint's cells, each in the wrap tile where it lies.
void drawFootprint(FavelApp& app, FavelList* cells)
{
    FavelDrawer* drawer = app.getCurrentDrawer();
    Cel* cel = app.getCurrentCel();
    if (!drawer || !cells)
        return;
    const DocData& doc = app.getDocData();
    const float width = float(doc.x1 - doc.x0);
    const float height = float(doc.y1 - doc.y0);
    const Vec3 spacing = cel ? cel->getWrapSpacing() : Vec3();
    const Vec3 colors[2] = {Vec3(0, 0, 0), Vec3(0.5f, 0.5f, 0.5f)};
    for (const Vec3& color : colors) {
        lineDrawingState(2.0f);
        glColor3f(color.x, color.y, color.z);
        // The matrix cannot change between begin and end, so each cell is a batch.
        for (WrapZiz& cell : cells->entries) {
            // Floor, not integer division, so cells left of or above the first tile land in the
            // right one: with width 32, x = -1 gives tile -1, where integer division would give 0.
            // The y offset is negated because rows count downward while GL's y points up.
            const float tx = std::floor(float(cell.pos.x) / width);
            const float ty = std::floor(float(cell.pos.y) / height);
            glPushMatrix();
            glTranslatef(tx * spacing.x, -(ty * spacing.y), 0.0f);
            drawer->drawLinesBegin(false, 2.0f);
            drawer->drawFavelLines(cell.favel, false, true, false);
            drawer->drawLinesEnd(false);
            glPopMatrix();
        }
    }
}

// The side ticks of an edge under the pointer, by overlay type.
float tickLength(ToolBase::OverlayPreviewType type, const Outline& existing, const FavelApp& app)
{
    // The path preview uses the width about to be painted, 255 giving a full unit; the width
    // preview uses the edge's own, so 64 gives 0.5. Other types show a fixed quarter unit where an
    // outline exists and none elsewhere.
    switch (type) {
    case ToolBase::OverlayEdgePath: return float(app.mOutlineWidth) / 255.0f;
    case ToolBase::OverlayEdgeWidth: return float(existing.width) / 128.0f;
    default: return existing.width > 0 ? 0.25f : 0.0f;
    }
}

void drawEdgePath(FavelApp& app, ToolBase::OverlayPreviewType type)
{
    FavelDrawer* drawer = app.getCurrentDrawer();
    Cel* cel = app.getCurrentCel();
    if (!drawer || !cel)
        return;
    const Path path = drawer->pathAtPos(app.getRawLocalMousePos(), Path(), 100.0f);
    // Width and grey level of each pass. The wide black line goes first, so that the thin grey one
    // drawn over it keeps a dark border.
    const std::pair<float, float> passes[2] = {{3.0f, 0.0f}, {1.0f, 0.5f}};
    for (const OutlineGeometry& edge : path.segments) {
        const float v = tickLength(type, cel->getOutline(edge.lineIndex()), app);
        const Vec3 a = edge.start, b = edge.end;
        // Ordered tick end, edge start, edge end, tick end: as a strip these draw an open bracket,
        // and as a quad the same four points fill the band beside the edge.
        const Vec3 corners[4] = {a + edge.startMiter * v, a, b, b + edge.endMiter * v};
        for (const auto& [width, grey] : passes) {
            lineDrawingState(width);
            glColor3f(grey, grey, grey);
            glBegin(type == ToolBase::OverlayEdgeBand ? GL_QUADS : GL_LINE_STRIP);
            for (const Vec3& c : corners)
                glVertex3f(c.x, c.y, c.z);
            glEnd();
        }
    }
}

} // namespace

void ToolBase::mouseDown(Vec3 pos, bool rightButton)
{
    // Either button updates the press position and time, but only the primary one marks the button
    // as held, which the rectangle overlay depends on.
    mDownPos = pos;
    mDownTime = pressTime();
    if (!rightButton)
        mMouseIsDown = true;
}

void ToolBase::mouseUp(Vec3, bool rightButton)
{
    if (!rightButton)
        mMouseIsDown = false;
}

void ToolBase::nudge(IVec2 dir)
{
    FavelApp& app = FavelApp::instance();
    if (app.shiftDown()) {
        app.pageScroll(dir.x, dir.y);
        return;
    }
    // Stays zero without a drawer, or for a direction other than the four unit ones, such as (1,
    // 1); moveSelection is still called then. The drawer supplies the step because the distance
    // depends on its grid.
    Vec3 step;
    if (FavelDrawer* drawer = app.getCurrentDrawer()) {
        if (dir == IVec2(1, 0))
            step = drawer->rightMovement();
        else if (dir == IVec2(-1, 0))
            step = drawer->leftMovement();
        else if (dir == IVec2(0, 1))
            step = drawer->upMovement();
        else if (dir == IVec2(0, -1))
            step = drawer->downMovement();
    }
    // The casts cut toward zero, so a fractional part of a step is lost.
    app.moveSelection(int(step.x), int(step.y), !app.commandDown(), false);
}

void ToolBase::drawRectangleOverlay(Vec4 r)
{
    FavelApp& app = FavelApp::instance();
    multiplyLayerMatrix(app);
    // One screen pixel in local units: 0.25 at zoom 4. It is applied after the layer matrix, so a
    // layer that scales also scales this inset.
    const float p = 1.0f / app.view().zoom();
    const float x = r.x, y = r.y, w = r.z, h = r.w;
    glLineWidth(2.0f);
    glColor3f(0.8f, 0.8f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(x, -y);
    glVertex2f(x + w, -y);
    glVertex2f(x + w, -(y + h));
    glVertex2f(x, -(y + h));
    glEnd();
    glColor3f(0.2f, 0.2f, 0.2f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(x + p, -y - p);
    glVertex2f(x + w - p, -y - p);
    glVertex2f(x + w - p, p - (y + h));
    glVertex2f(x + p, p - (y + h));
    glEnd();
    glPopMatrix();
}

void ToolBase::drawBasicOverlay(OverlayPreviewType type)
{
    FavelApp& app = FavelApp::instance();
    if (type == OverlayNone)
        return;
    const Vec3 m = app.getLocalMousePos();
    // Handled before the matrix push below, since drawRectangleOverlay pushes the layer matrix
    // itself and a second push would apply the transform twice.
    if (type == OverlayRectangle) {
        if (mMouseIsDown)
            drawRectangleOverlay(Vec4(m.x, m.y, mDownPos.x - m.x, mDownPos.y - m.y));
        return;
    }
    multiplyLayerMatrix(app);
    if (type == OverlayCell || type == OverlayBrush)
        drawFootprint(app, app.getFavelgon(m, type == OverlayCell ? 1 : app.getModifiedBrushSize(1.0f)));
    else
        drawEdgePath(app, type);
    // The helpers return here even when they draw nothing, so the push above is always matched.
    glPopMatrix();
}
