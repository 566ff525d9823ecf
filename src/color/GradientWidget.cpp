/*
 * Draws the field off screen as a grid of coloured quads with a cross at the chosen point, reads
 * the pixels back and shows them as the label's pixmap. The mouse handlers turn positions into
 * saturation and value and report them by signal; a drag also redraws at once, while a press only
 * reports. The hue is set from outside and shows after the next paintGL().
 */
#include "color/GradientWidget.h"

#include "color/PaintingColor.h"
#include "document/Favels.h"
#include "mainwindow/MainWindow.h"
#include "render/GLContextRef.h"
#include "render/GLWidget.h"
#include "render/TykFBO.h"

#include <QMouseEvent>

#include <GL/glew.h>

#include <algorithm>

using QMath::Vec4;

namespace {
constexpr int kSteps = 5;

void vertex(float hue, float s, float v)
{
    const Vec4 c = PaintingColor::hsv(hue, s, v);
    glColor4f(c.x, c.y, c.z, 1.0f);
    glVertex2f(2 * s - 1, 2 * v - 1);
}

void cross(float x, float y, float halfLength)
{
    glBegin(GL_LINES);
    glVertex2f(x - halfLength, y);
    glVertex2f(x + halfLength, y);
    glVertex2f(x, y - halfLength);
    glVertex2f(x, y + halfLength);
    glEnd();
}
} // namespace

GradientWidget::GradientWidget(QWidget* parent) : QLabel(parent) {}

void GradientWidget::paintGL()
{
    // The field draws in the canvas's context, into its post-effect cache.
    MainWindow* window = MainWindow::getMW();
    if (window && window->getGLWidget())
        window->getGLWidget()->makeCurrent();
    const int w = width(), h = height();
    if (!GLContextRef::anyCurrent() || w < 1 || h < 1)
        return;
    TykFBO* fbo = FavelApp::instance().getFBO(97);
    if (!fbo)
        return;
    fbo->setSize(w, h);
    fbo->enable();
    if (!fbo->capture()) {
        fbo->disable();
        return;
    }
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // With y flipped, value 1 lands on GL's bottom row, which comes first in the pixels read back
    // and so becomes the top of the image.
    glScalef(1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, w, h);
    glUseProgram(0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    for (int j = 0; j < kSteps; ++j)
        for (int k = 1; k <= kSteps; ++k) {
            // GL blends the corner colours across each quad, so the grid keeps the result close to
            // the true field. The first quad spans saturation 0 to 0.2 and value 1 down to 0.8.
            const float s0 = float(j) / kSteps, s1 = float(j + 1) / kSteps;
            const float v0 = 1 - float(k - 1) / kSteps, v1 = 1 - float(k) / kSteps;
            vertex(mHue, s0, v0);
            vertex(mHue, s1, v0);
            vertex(mHue, s1, v1);
            vertex(mHue, s0, v1);
        }
    glEnd();
    const float mx = 2 * mSaturation - 1, my = 2 * mValue - 1;
    glLineWidth(3);
    glColor4f(1, 1, 1, 1);
    // A pixel is 2 / w wide in these units, so the white arms reach 8 pixels sideways; the
    // thinner, shorter black cross drawn over them leaves a white rim.
    cross(mx, my, 16.0f / w);
    glLineWidth(1);
    glColor4f(0, 0, 0, 1);
    cross(mx, my, 14.0f / w);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    fbo->disable();
    // The QImage built on these pixels only borrows them; converting it to another format gives
    // mImage its own copy, which can outlive data.
    const ImageData data = fbo->toData(0);
    if (!data.pixels)
        return;
    // GL keeps rows bottom up; the projection's flip has already turned the field over.
    mImage = QImage(data.pixels, data.width, data.height, data.width * 4, QImage::Format_RGBA8888)
                 .convertToFormat(QImage::Format_ARGB32);
    if (!styleSheet().isEmpty())
        setStyleSheet(QString());
    setPixmap(QPixmap::fromImage(mImage));
}

void GradientWidget::takePosition(QPoint pos)
{
    // Clamping pins a drag beyond the widget to the nearest edge, and the minimum of 1 avoids
    // dividing by zero in a widget without size.
    mSaturation = std::clamp(float(pos.x()) / float(std::max(1, width())), 0.0f, 1.0f);
    mValue = std::clamp(1.0f - float(pos.y()) / float(std::max(1, height())), 0.0f, 1.0f);
}

void GradientWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    takePosition(event->pos());
    emit satAndValChanged(mSaturation, mValue);
}

void GradientWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->pos();
    // The accepted area reaches left and up to the parent's edges and 10 pixels below the widget,
    // with no limit on the right. The first move outside is still taken, pinned to the edge; later
    // ones are ignored until the pointer comes back.
    const bool outside = p.x() < -x() || p.y() < -y() || p.y() > height() + 10;
    if (outside) {
        mOutsideMoves += 1;
        if (mOutsideMoves > 1)
            return;
    } else {
        mOutsideMoves = 0;
    }
    takePosition(p);
    paintGL();
    emit satAndValChanged(mSaturation, mValue);
}

void GradientWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    emit editingFinished();
}
