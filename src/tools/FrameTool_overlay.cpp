// The frame tool's picture on the canvas: the frame with nine handles, guides from
// the canvas's edges to its corner, and labels of its size and position.
#include "tools/FrameTool.h"

#include "document/Favels.h"
#include "foundation/UtilCanvasText.h"

#include <GL/glew.h>

#include <cmath>

using QMath::Vec3;
using QMath::Vec4;

namespace {

void quad(float x0, float y0, float x1, float y1)
{
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
}

// Squares at the corners and edge middles, a plus sign at the centre; sizes in canvas units.
void drawHandles(const Vec4& a, float grey, float square, float bar, float thickness)
{
    glColor3f(grey, grey, grey);
    glBegin(GL_QUADS);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const float x = a.x + a.z / 2.0f * float(i), y = a.y - a.w / 2.0f * float(j);
            if (i == 1 && j == 1) {
                quad(x - bar, y - thickness, x + bar, y + thickness);
                quad(x - thickness, y - bar, x + thickness, y + bar);
            } else {
                quad(x - square, y - square, x + square, y + square);
            }
        }
    glEnd();
}

// A canvas point (y up) in the painter's pixels (y down).
QMath::IVec2 painterPixel(FavelApp& app, float x, float yUp)
{
    const QMath::IVec2 w = app.view().canvasToWindow(Vec3(x, -yUp, 0));
    return QMath::IVec2(w.x, app.getWindowHeight() - w.y);
}

} // namespace

void FrameTool::drawOverlay()
{
    FavelApp& app = FavelApp::instance();
    const DocData& doc = app.getDocData();
    const DocData::FocusFrame& f = doc.focusFrame;
    if (f.x0 == f.x1 || f.y0 == f.y1)
        return;
    const Vec4 a = app.getCroppedExportArea();
    const float px = 1.0f / doc.zoom;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1.0f);
    glColor3f(0.8f, 0.8f, 0.8f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(a.x, a.y);
    glVertex2f(a.x, a.y - a.w);
    glVertex2f(a.x + a.z, a.y - a.w);
    glVertex2f(a.x + a.z, a.y);
    glEnd();
    drawHandles(a, 0.2f, 4.0f * px, 8.0f * px, 2.0f * px);
    drawHandles(a, 0.6f, 3.0f * px, 7.0f * px, 1.0f * px);
    const Vec4 canvas = app.getCanvasArea();
    glLineWidth(0.5f);
    glColor4f(0.8f, 0.8f, 0.8f, 0.75f);
    glBegin(GL_LINES);
    glVertex2f(a.x, canvas.y);
    glVertex2f(a.x, a.y);
    glVertex2f(canvas.x, a.y);
    glVertex2f(a.x, a.y);
    glEnd();
    glLineWidth(1.0f);

    // The size beside the corner, or beside the mouse while an edge or corner moves.
    QMath::IVec2 at = painterPixel(app, a.x, a.y) + QMath::IVec2(12, 20);
    if (mDragMode >= 1) {
        const Vec3 m = app.getRawMousePos();
        at = painterPixel(app, m.x, -m.y) + QMath::IVec2(12, -4);
    }
    const int k = doc.pixelScale;
    if (doc.vectorMode != 0) {
        Util::drawPrettyText(at.x, at.y, "%.2f x %.2f", double(std::fabs(a.z)), double(std::fabs(a.w)));
    } else {
        QMath::IVec2 size = app.getExportPixelSize(true, false);
        size.x = size.x < 0 ? size.x * -k : size.x;
        size.y = size.y < 0 ? size.y * -k : size.y;
        Util::drawPrettyText(at.x, at.y, "%i x %i px", size.x, size.y);
    }

    // The frame's offset from the canvas's left-top corner, by the guides.
    const float dx = f.x0 - canvas.x, dy = std::max(f.y0, f.y1) - canvas.y;
    const bool vector = doc.vectorMode != 0;
    const float scale = vector ? 1.0f : float(doc.pixelsPerCell) * float(k);
    const int decimals = vector ? 2 : 0;
    const char* unit = vector ? "" : "px";
    if (dx != 0.0f) {
        const QMath::IVec2 p = painterPixel(app, a.x, canvas.y) + QMath::IVec2(-20, 0);
        Util::drawPrettyRotatedText(p.x, p.y, 0.0f, "X = %.*f %s", decimals, double(dx * scale), unit);
    }
    if (dy != 0.0f) {
        const QMath::IVec2 p = painterPixel(app, canvas.x, a.y) + QMath::IVec2(0, -4);
        Util::drawPrettyRotatedText(p.x, p.y, 0.0f, "Y = %.*f %s", decimals, double(-dy * scale), unit);
    }
}
