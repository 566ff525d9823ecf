// The selection's outline: the border edges of the selected cells as line segments,
// drawn as marching ants, and the pulsing tint of selected cells.
#include "geometry/FavelDrawer.h"

#include "brush/PixelBrush.h"
#include "brush/PixelBrushSettings_standin.h"
#include "document/Document.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

void FavelDrawer::calcSelectionOutline()
{
    ScopedBlock block("calcSelectionOutline");
    mSelectionOutline.clear();
    for (const ZizIndex& cell : context().document().getSelectedFavels()) {
        if (cell.index < 0)
            continue;
        for (int i = 0; i < numLines(); ++i) {
            if (selectedNeighbourAcross(cell.x, cell.y, i))
                continue;
            const QMath::Vec3 c = getPosForFavel(cell.x, cell.y);
            QMath::Vec3 start, end, startOffset, endOffset;
            getFavelLine(cell.x, cell.y, i, start, end, startOffset, endOffset, 0, 0);
            mSelectionOutline.push_back(c + start);
            mSelectionOutline.push_back(c + end);
        }
    }
    // A transformed tiling layer shows its copies beyond the canvas, where the outline follows them.
    const Layer* layer = currentLayer();
    if (currentWrapMode() != 0 && layer && layer->hasTransform())
        return;
    const QMath::Vec3 t = getCanvasTopLeft();
    const QMath::Vec3 s = context().document().getCanvasSize();
    for (QMath::Vec3& p : mSelectionOutline) {
        p.x = std::min(t.x + s.x, std::max(t.x, p.x));
        p.y = std::min(t.y, std::max(t.y - s.y, p.y));
    }
}

uint16_t FavelDrawer::marchingAntsPattern(int phase)
{
    constexpr uint16_t kAnts = 0x1F1F;
    const int d = ((phase % 16) + 16) % 16;
    return uint16_t((kAnts << d) | (kAnts >> (16 - d)));
}

void FavelDrawer::drawSelectionOutline()
{
    ScopedBlock block("drawSelectionOutline");
    DrawerContext& ctx = context();
    const bool pixels = PixelBrushSettings::hasSelection();
    if (!pixels && !ctx.document().hasFavelSelection())
        return;
    glPushMatrix();
    glMultMatrixf(ctx.currentLayerTransform().m);
    if (pixels) {
        PixelBrush::drawPixelSelectionOutline();
        glPopMatrix();
        return;
    }
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    const int factor = int(std::min(3.0f, docData().zoom / 20.0f));
    // Whole tens of microseconds, so the ants move 12 steps a second.
    const double seconds = double(quickprof::Profiler::instance().getTimeMicroseconds() / 10) * 0.00001;
    const uint16_t pattern = marchingAntsPattern(int(seconds * 12.0));
    auto drawLines = [this](float grey) {
        glColor3f(grey, grey, grey);
        glBegin(GL_LINES);
        for (const QMath::Vec3& p : mSelectionOutline)
            glVertex3f(p.x, p.y, p.z);
        glEnd();
    };
    glLineWidth(2.0f);
    drawLines(1.0f);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(std::max(1, factor), pattern);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawLines(0.0f);
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(2.0f);
    glPopMatrix();
}

QMath::Vec4 FavelDrawer::modColorToSelected(QMath::Vec4 color)
{
    const float t = context().selectionAnimationTime();
    const QMath::Vec4 hsv = QMath::Vec4::RGBToHSV(color);
    const float s = std::clamp(hsv.y, 0.05f, 0.95f), v = std::clamp(hsv.z, 0.05f, 0.95f);
    color.setSaturation(s + 0.05f * std::sin(9.0f * t));
    color.setValue(v + 0.05f * std::sin(10.0f * t));
    return color;
}
