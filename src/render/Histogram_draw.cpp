// The brightness histogram over the lower right corner of the canvas: bars scaled
// to the peak bin, the totals row as a curve, and the mean brightness as a line.
#include "color/ColorAdjustment.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"

#include <GL/glew.h>

namespace {

constexpr int kBins = 256;
// The bars' range: from the base line at y = 10 up to 160, two pixels a bin.
constexpr float kBase = 10.0f;
constexpr float kHeight = 150.0f;
constexpr float kBinWidth = 2.0f;
constexpr float kWidth = kBins * kBinWidth;
constexpr int kRightInset = 522;

// A bar's or the curve's height; nothing to scale by (no cells, all transparent) gives none.
float height(float value, float full) { return full > 0.0f ? kHeight * value / full : 0.0f; }

} // namespace

void Histogram::draw() const
{
    ScopedBlock block("drawDrawHistogram");
    const RenderData render = FavelApp::instance().getCurrentRenderData();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, render.width, 0, render.height, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    const float x0 = float(render.width - kRightInset);
    glColor3f(0.3f, 0.3f, 0.4f);
    glBegin(GL_QUADS);
    glVertex2f(x0 - 2, kBase - 2);
    glVertex2f(x0 + kWidth + 2, kBase - 2);
    glVertex2f(x0 + kWidth + 2, kBase + kHeight + 2);
    glVertex2f(x0 - 2, kBase + kHeight + 2);
    glEnd();

    glLineWidth(1.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    glVertex2f(x0, kBase);
    glVertex2f(x0 + kWidth, kBase);
    glEnd();

    glColor3f(0.6f, 0.6f, 1.0f);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i < kBins; ++i) {
        glVertex2f(x0 + kBinWidth * i, kBase);
        glVertex2f(x0 + kBinWidth * i, kBase + height(bins[i], peak));
    }
    glEnd();

    glLineWidth(2.0f);
    glColor3f(0.2f, 0.2f, 0.2f);
    glBegin(GL_LINE_STRIP);
    for (int j = 0; j < kBins; ++j)
        glVertex2f(x0 + kBinWidth * j, kBase + height(totals[j], total));
    glEnd();
    glLineWidth(1.0f);

    if (count > 0) {
        const float mean = x0 + kWidth * total / float(count);
        glColor3f(0.7f, 0.2f, 0.2f);
        glBegin(GL_LINES);
        glVertex2f(mean, kBase);
        glVertex2f(mean, kBase + kHeight);
        glEnd();
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
