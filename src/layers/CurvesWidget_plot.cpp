// The curves editor's plot: editing points with the mouse and drawing the plot
// into a worker framebuffer shown by the form's label.
#include "layers/CurvesWidget.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "layers/CurveMath.h"
#include "render/GLResources.h"
#include "render/TykShader.h"
#include "render/VisualDebug.h"

#include <GL/glew.h>

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// In the order of the channel names: RGB, R, G, B, A, VALUE, HUE.
const QMath::Vec3 kChannelColors[] = {{0.8f, 0.8f, 0.8f}, {1, 0, 0},       {0, 1, 0},       {0, 0, 1},
                                      {0.5f, 0.5f, 0.5f}, {1, 1, 0}, {1, 0.5f, 0.2f}};
constexpr int kBorder = 2;
// Measured in plot units, where the whole plot is 1 wide and 1 high, like the gap and the handle
// size below.
constexpr float kPickDistance = 0.05f;
constexpr float kPointGap = 0.002f;
constexpr float kPointHalfSize = 0.0175f;
constexpr int kCurveSteps = 90;

QMath::Vec3 clamped(QMath::Vec3 p, float lo, float hi)
{
    return QMath::Vec3(std::clamp(p.x, lo, hi), std::clamp(p.y, lo, hi), p.z);
}

} // namespace

void CurvesWidget::mousePressEvent(QMouseEvent* event)
{
    if (!mPlotLabel)
        return;
    // The hit test needs a position relative to the label, while mouseToCoords gets the widget
    // position because it subtracts the label's corner itself.
    const QPoint at = event->pos() - mPlotLabel->pos();
    if (at.x() < 0 || at.y() < 0 || at.x() > mPlotLabel->width() - 1 || at.y() > mPlotLabel->height() - 1)
        return;
    mMouse = clamped(mouseToCoords(QMath::IVec2(event->pos().x(), event->pos().y())), 0.01f, 0.99f);
    // Opens the drag range fully; pickOrAddPoint narrows it to the neighbours of the point it
    // selects.
    mDragMinX = 0.0f;
    mDragMaxX = 1.0f;
    mSelectedPoint = -1;
    mDragging = false;
    pickOrAddPoint();
    updateUniforms();
    updateGL();
}

void CurvesWidget::pickOrAddPoint()
{
    std::vector<QMath::Vec3>& p = mPoints[size_t(mCurrentChannel)];
    float nearest = kPickDistance;
    // Inactive points can be picked too. They lie on the curve, so clicking the curve near one
    // activates it where it is.
    for (int i = 0; i < gMaxCurvePoints; ++i) {
        const float d = std::hypot(p[size_t(i)].x - mMouse.x, p[size_t(i)].y - mMouse.y);
        if (d < nearest)
            nearest = d, mSelectedPoint = i;
    }
    // Nothing was near enough, so the closest inactive inner point is moved to the mouse and
    // becomes the new point.
    if (mSelectedPoint < 0 && (mInactiveMask[size_t(mCurrentChannel)] & 0xff) != 0) {
        int free = -1;
        float freeDistance = 0.0f;
        for (int i = 1; i <= 6; ++i) {
            const float d = std::hypot(p[size_t(i)].x - mMouse.x, p[size_t(i)].y - mMouse.y);
            if (pointIsInactive(i) && (free < 0 || d < freeDistance))
                free = i, freeDistance = d;
        }
        if (free < 0) {
            Util::debuggerBreak("Thought we could add a point to the curvewidget but we failed!");
            return;
        }
        p[size_t(free)] = QMath::Vec3(mMouse.x, mMouse.y, 1.0f);
        mSelectedPoint = free;
        // The moved point may now be out of x order. Sorting carries its mask bit and
        // mSelectedPoint along, so the point is activated only afterwards, at its final index.
        sortPoints();
    }
    if (mSelectedPoint < 0)
        return;
    setPointInactive(mSelectedPoint, false);
    mDragging = true;
    // Only active neighbours limit the drag, as inactive points are laid out again around them.
    // Neighbours at 0.3 and 0.8 leave the range 0.302 to 0.798.
    for (int i = 0; i < gMaxCurvePoints; ++i) {
        if (i == mSelectedPoint || pointIsInactive(i))
            continue;
        if (i < mSelectedPoint)
            mDragMinX = std::max(mDragMinX, p[size_t(i)].x + kPointGap);
        else
            mDragMaxX = std::min(mDragMaxX, p[size_t(i)].x - kPointGap);
    }
}

void CurvesWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The full range is allowed here, unlike on a press, so that the end points can be dragged
    // right to the edges.
    mMouse = clamped(mouseToCoords(QMath::IVec2(event->pos().x(), event->pos().y())), 0.0f, 1.0f);
    VDB::drawFormat("Curves mouse %.3f, %.3f, point %i, dragging %i, hidden %i\n", mMouse.x, mMouse.y, mSelectedPoint,
                    int(mDragging), int(mDragHidden));
    Util::redrawMainViewport("curves widget mouse move", false, false);
    if (!(event->buttons() & Qt::LeftButton)) {
        mDragging = false;
        return;
    }
    if (mSelectedPoint >= 0 && mDragging)
        dragTo(mMouse);
}

void CurvesWidget::dragTo(QMath::Vec3 m)
{
    // An inner point dragged to or past the limit of its range is hidden by making it inactive,
    // and returns when the mouse comes back inside. With a range of 0.302 to 0.798, moving to x =
    // 0.85 hides it and moving back to 0.6 shows it at the mouse again. An end point is never
    // hidden; it stops at its limit.
    std::vector<QMath::Vec3>& p = mPoints[size_t(mCurrentChannel)];
    const bool inside = mDragMinX < m.x && m.x < mDragMaxX;
    if (mDragHidden && inside) {
        p[size_t(mSelectedPoint)] = QMath::Vec3(m.x, m.y, 1.0f);
        setPointInactive(mSelectedPoint, false);
        // Inactive points may lie between the active neighbours, so the returning point can need
        // another index.
        sortPoints();
        mDragHidden = false;
    }
    const bool end = mSelectedPoint == 0 || mSelectedPoint == 7;
    if (!mDragHidden && !end && !inside) {
        setPointInactive(mSelectedPoint, true);
        mDragHidden = true;
    } else if (!mDragHidden) {
        QMath::Vec3 moved(m.x, m.y, 1.0f);
        constrainPoint(moved);
        p[size_t(mSelectedPoint)] = moved;
        const bool pastNeighbour = (mSelectedPoint == 7 && m.x <= mDragMinX) || (mSelectedPoint == 0 && m.x >= mDragMaxX);
        if (end && !pastNeighbour) {
            const int index = mSelectedPoint;
            // The inactive points are laid out anew before sorting, or the end would swap places
            // with those it has passed. With only the ends active, moving point 0 to x = 0.3 puts
            // points 1 to 6 at 0.4 to 0.9, and point 0 stays first.
            updateAutoPoints();
            sortPoints();
            mSelectedPoint = index;
        } else if (!end) {
            sortPoints();
        }
    }
    // Also runs while the point is hidden, so the curve closes over the gap at once.
    updateAutoPoints();
    updateGL();
    updateUniforms();
}

void CurvesWidget::mouseReleaseEvent(QMouseEvent*)
{
    // A point still hidden at this moment simply stays inactive, which is how dragging a point
    // away removes it.
    mDragHidden = false;
    mDragging = false;
    editingFinished();
}

void CurvesWidget::updateGL()
{
    if (!mPlotLabel)
        return;
    FavelApp& app = FavelApp::instance();
    const int w = mPlotLabel->width(), h = mPlotLabel->height();
    try {
        // The border takes 2 pixels on each side, so a label of 4 pixels or less has no room for a
        // plot.
        if (app.canRenderOffscreen() && w > 4 && h > 4) {
            TykFBO& fbo = app.getGLResources().made(0, QMath::IVec2(w, h), app.currentGLContext());
            fbo.setSize(w, h);
            fbo.enable();
            fbo.capture(1);
            glViewport(0, 0, w, h);
            drawGL();
            fbo.disable();
            const ImageData image = fbo.toData(0);
            // The conversions swap red and blue for Qt's pixel order and flip the rows, since the
            // plot is drawn with y upward while a QImage starts at the top.
            if (image.hasPixels())
                mPlotLabel->setPixmap(QPixmap::fromImage(
                    QImage(image.pixels, image.width, image.height, QImage::Format_ARGB32).rgbSwapped().mirrored()));
        }
    } catch (const std::exception&) {
        Loggin::instance()(LOG_WARN, "Encountered an exception while updating the custom shape preview\n");
    }
    update();
}

void CurvesWidget::drawHistogram()
{
    const float h = float(mPlotLabel->height());
    const char letter = getInputChannel();
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i < 256; ++i) {
        // A histogram that is missing or does not have 256 entries is drawn as an empty one.
        const float v = mHistogram.data && mHistogram.size == 256 ? float(mHistogram.data[i]) : 0.0f;
        QMath::Vec4 c(0.5f, 0.5f, 0.5f, 1.0f);
        if (letter == 'r')
            c = QMath::Vec4(0.6f, 0.4f, 0.4f, 1.0f);
        else if (letter == 'g')
            c = QMath::Vec4(0.4f, 0.6f, 0.4f, 1.0f);
        else if (letter == 'b')
            c = QMath::Vec4(0.4f, 0.4f, 0.6f, 1.0f);
        else if (letter == 'h')
            c.makeHSVColor(360.0f * float(i) / 255.0f, 0.4f, 0.5f);
        glColor4f(c.x, c.y, c.z, 1.0f);
        const float x = float(i) / 255.0f;
        // Starts slightly below zero so that the strip also covers the bottom border.
        glVertex2f(x, -2.0f / h);
        // The power lifts small counts: 8 of 255 reaches about 0.27 of the height instead of 0.05.
        // Zero still shows as a strip of 0.02, and 255 reaches 1.
        glVertex2f(x, 0.98f * std::pow(v / 255.0f, 0.4f) + 0.02f);
    }
    glEnd();
}

void CurvesWidget::drawGrid()
{
    glColor4f(0, 0, 0, 1);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    for (int i = 0; i <= 4; ++i) {
        const float t = float(i) / 4.0f;
        glVertex2f(t, 0), glVertex2f(t, 1);
        glVertex2f(0, t), glVertex2f(1, t);
    }
    glEnd();
}

void CurvesWidget::drawGL()
{
    // Needs the label, which updateGL checks before calling. Both matrix stacks are pushed here
    // and popped at the end, and blending is switched back on.
    const float w = float(mPlotLabel->width()), h = float(mPlotLabel->height());
    TykShader::disable();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glClearColor(0.15f, 0.15f, 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, 0, h, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(0, 0, 0, 1);
    glBegin(GL_LINES);
    glVertex2f(kBorder, kBorder), glVertex2f(kBorder, h - kBorder);
    glVertex2f(kBorder, kBorder), glVertex2f(w - kBorder, kBorder);
    glEnd();
    // From here on 0..1 covers the area inside the border, the same mapping mouseToCoords inverts.
    // In a label 104 wide, x = 0.5 lands on pixel 52.
    glTranslatef(kBorder, kBorder, 0);
    glScalef(w - 2 * kBorder, h - 2 * kBorder, 1);
    drawHistogram();
    drawGrid();
    // Edited channels come first, thin and dimmed; the current one is drawn after them, brighter
    // and wider, so it stays on top even where curves meet.
    for (int c = 0; c < gChannelCount; ++c) {
        if (channelIsDefault(c))
            continue;
        const QMath::Vec3 k = kChannelColors[c] * 0.7f;
        glColor4f(k.x, k.y, k.z, 1.0f);
        glLineWidth(1.0f);
        drawCurve(getPointsForChannel(c, false));
    }
    const QMath::Vec3 k = kChannelColors[mCurrentChannel];
    glColor4f(k.x, k.y, k.z, 1.0f);
    glLineWidth(2.0f);
    drawCurve(getPointsForChannel(mCurrentChannel, false));
    glLineWidth(1.0f);
    glColor4f(0.7f, 0.7f, 0.7f, 1.0f);
    glBegin(GL_QUADS);
    // Handles appear for active points only, so a point hidden during a drag loses its handle.
    for (const QMath::Vec3& p : getPointsForChannel(mCurrentChannel, false)) {
        glVertex2f(p.x - kPointHalfSize, p.y - kPointHalfSize), glVertex2f(p.x + kPointHalfSize, p.y - kPointHalfSize);
        glVertex2f(p.x + kPointHalfSize, p.y + kPointHalfSize), glVertex2f(p.x - kPointHalfSize, p.y + kPointHalfSize);
    }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_BLEND);
}

void CurvesWidget::drawCurve(std::vector<QMath::Vec3> points)
{
    if (points.size() < 2)
        return;
    glBegin(GL_LINE_STRIP);
    glVertex2f(0, points.front().y);
    for (int j = 0; j < kCurveSteps; ++j) {
        const float x = float(j) / kCurveSteps;
        // The spline can swing beyond its points, so y is clamped to the plot. The slopes are
        // worked out from the list itself, and the z passed in is not used for them.
        glVertex2f(x, std::clamp(cubicInterpolate(x, points), 0.0f, 1.0f));
    }
    // The samples stop at 89/90, so this vertex takes the line to the right edge at the last
    // point's height.
    glVertex2f(1, points.back().y);
    glEnd();
}
