// Editing the Custom mode's shape: the corner list, installing a whole shape, the
// editor view's mouse handling with snapping, its zoom and its drawing.
#include "modes/CustomDrawer.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/DrawerUIBase.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

using QMath::Vec3;

// A live edit is one step of a drag still under way: its undo state is flagged live and the
// document is not marked as needing a save. mouseMoveEvent passes true, and mouseReleaseEvent
// closes the drag with false.
void CustomDrawer::recordEdit(bool live)
{
    FavelApp& app = FavelApp::instance();
    if (!live)
        app.setNeedsSave();
    app.createRenderModeUndoState(false, live);
}

void CustomDrawer::refreshPane()
{
    mUI->updateUI();
    mUI->updateGL();
}

// mPoints is the working list; this copies it to mShape.points, which otherwise keeps the corners
// of the last call.
void CustomDrawer::syncShape()
{
    ScopedBlock block("syncShape");
    mShape.points = mPoints;
}

// An index outside the list, its size included, appends, and the new corner becomes the selected
// one. At kMaxPoints the call does nothing and reports nothing.
void CustomDrawer::addPoint(Vec3 p, int index)
{
    if (int(mPoints.size()) >= kMaxPoints)
        return;
    if (index < 0 || index >= int(mPoints.size()))
        index = int(mPoints.size());
    mPoints.insert(mPoints.begin() + index, p);
    mSelectedPoint = index;
    syncShape();
    // setShape sets mBatchEdit so that a whole outline does not rebuild the lines and the pane
    // once per corner.
    if (!mBatchEdit) {
        recalcLines();
        mUI->updateUI();
        FavelApp::instance().setNeedsSave();
    }
}

// An index out of range removes the last corner. When the selected corner goes, the selection
// keeps its number and so lands on the corner that followed, or on the new last one if there is
// none.
void CustomDrawer::removePoint(int index)
{
    if (mPoints.empty())
        return;
    if (index < 0 || index >= int(mPoints.size()))
        index = int(mPoints.size()) - 1;
    mPoints.erase(mPoints.begin() + index);
    if (mPoints.empty())
        mSelectedPoint = 0;
    else if (mSelectedPoint >= int(mPoints.size()))
        mSelectedPoint = int(mPoints.size()) - 1;
    syncShape();
    if (!mBatchEdit)
        recalcLines();
    mUI->updateUI();
    FavelApp::instance().setNeedsSave();
}

// The clamp to kMaxPoints also ends the first loop: addPoint refuses corners beyond that limit, so
// a larger n would never be reached.
void CustomDrawer::setNumPoints(int n)
{
    n = std::clamp(n, 0, int(kMaxPoints));
    while (int(mPoints.size()) < n) {
        // With fewer than two corners there is no edge to halve, so new ones start at the origin.
        if (mPoints.size() < 2) {
            addPoint(Vec3(), -1);
            continue;
        }
        // The edge after the selected corner is halved. addPoint selects the new corner, so the
        // next round halves the rest: between (0, 0) and (8, 0), two more corners land at (4, 0)
        // and (6, 0). After the last corner the edge wraps to the first.
        const int at = std::clamp(mSelectedPoint, 0, int(mPoints.size()) - 1);
        const Vec3 mid = (mPoints[size_t(at)] + mPoints[size_t(at + 1) % mPoints.size()]) * 0.5f;
        addPoint(mid, at + 1);
    }
    while (int(mPoints.size()) > n)
        removePoint(mSelectedPoint);
}

void CustomDrawer::clearPoints()
{
    mPoints.clear();
    mSelectedPoint = 0;
    syncShape();
}

void CustomDrawer::setSelectedPointPos(Vec3 p)
{
    if (mSelectedPoint < 0 || mSelectedPoint >= int(mPoints.size()))
        return;
    mPoints[size_t(mSelectedPoint)] = p;
    Util::redrawMainViewport("CustomDrawer setSelectedPointPos", true, false);
    recalcLines();
    mUI->updateGL();
}

void CustomDrawer::setShape(const CustomShape& shape, bool skipUIUpdate)
{
    mBatchEdit = true;
    mShape = shape;
    // This empties mShape.points too, through syncShape. The loop therefore reads the argument,
    // which must not be a reference to mShape itself.
    clearPoints();
    for (const Vec3& p : shape.points)
        addPoint(p, -1);
    mBatchEdit = false;
    updateTransforms();
    recalcLines();
    if (!skipUIUpdate)
        mUI->updateUI();
}

void CustomDrawer::reset()
{
    setShape(mSavedShape, false);
    recordEdit(false);
    Util::redrawMainViewport("Custom Drawer Reset", true, false);
}

// ---- The editor view

float CustomDrawer::GLViewWidth() const
{
    // Half the view's width in shape units at zoom 1, where half the height is 1.2: a 400 by 200
    // view gives 400 * 1.2 / 200 = 2.4. The max avoids dividing by a zero height.
    return float(mGLViewportSize.x) * 1.2f / float(std::max(mGLViewportSize.y, 1));
}

// The inverse of the projection in drawInterfaceGL, which adds the pan to a corner and shows -w to
// w and -h to h. The two must change together, or corners no longer land under the mouse.
Vec3 CustomDrawer::editorMousePos()
{
    const Vec3 m = mUI->getMousePosInGLWidget(true);
    const float h = 1.2f * mEditorZoom, w = GLViewWidth() * mEditorZoom;
    return Vec3(m.x * w - mEditorPan.x, m.y * h - mEditorPan.y, 0);
}

void CustomDrawer::mousePressEvent(float x, float y, bool, bool doubleClick)
{
    mMousePos = QMath::IVec2(int(x), int(y));
    mPanning = FavelApp::instance().mQuickPan;
    const Vec3 p = editorMousePos();
    if (doubleClick) {
        addPointNear(p);
    } else {
        // The reach grows with the zoom, so it stays one twelfth of the view's height on screen.
        // It shrinks to each hit's distance, which leaves the nearest corner selected, and the
        // earlier one on a tie.
        float threshold = float(0.2 * double(mEditorZoom));
        for (int i = 0; i < int(mPoints.size()); ++i) {
            const float d = (mPoints[size_t(i)] - p).length();
            if (d < threshold) {
                mSelectedPoint = i;
                mDragging = true;
                threshold = d;
            }
        }
    }
    refreshPane();
}

void CustomDrawer::mouseMoveEvent(float x, float y)
{
    const float dx = x - float(mMousePos.x), dy = -(y - float(mMousePos.y));
    mMousePos = QMath::IVec2(int(x), int(y));
    // During a corner drag the pan state stays as it was at the press, so the pan key cannot turn
    // the drag into a pan halfway.
    if (!mDragging)
        mPanning = FavelApp::instance().mQuickPan;
    // Shape units per pixel, the same in both directions: at zoom 1 a view 240 high gives 2.4 /
    // 240 = 0.01, so 30 pixels move things by 0.3.
    const float unit = 2.0f * 1.2f * mEditorZoom / float(std::max(mGLViewportSize.y, 1));
    if (mPanning) {
        mEditorPan += Vec3(dx, dy, 0) * unit;
        mUI->updateGL();
        return;
    }
    if (!mDragging || mSelectedPoint < 0 || mSelectedPoint >= int(mPoints.size()))
        return;
    if (mMoveWholeShape) {
        for (Vec3& p : mPoints)
            p += Vec3(dx, dy, 0) * unit;
        std::printf("drag by %.2f, %.2f\n", double(dx * unit), double(dy * unit));
    } else {
        // The old position is kept because snapPoint, with shift down, finds the corners that
        // touched it there. The corner must already have moved when snapPoint runs.
        const Vec3 before = mPoints[size_t(mSelectedPoint)];
        mPoints[size_t(mSelectedPoint)] = editorMousePos();
        snapPoint(mSelectedPoint, before, FavelApp::instance().shiftDown(), 0.1f);
    }
    syncShape();
    recalcLines();
    Util::redrawMainViewport("CustomDrawer Mouse Drag", true, true);
    refreshPane();
    recordEdit(true);
}

void CustomDrawer::mouseReleaseEvent(float x, float y, bool)
{
    mMousePos = QMath::IVec2(int(x), int(y));
    if (mDragging)
        recordEdit(false);
    mDragging = false;
}

void CustomDrawer::addPointNear(Vec3 p)
{
    std::printf("Add point!\n");
    const int n = int(mPoints.size());
    // The nearest edge within reach, one the point lies on included.
    int edge = -1;
    // The reach shrinks with the zoom but never exceeds one unit. An empty list has no edges and
    // leaves edge at -1.
    float nearest = std::min(1.0f, 0.2f * mEditorZoom);
    for (int i = 0; i < n; ++i) {
        const Vec3 a = mPoints[size_t(i)], b = mPoints[size_t(i + 1) % size_t(n)];
        const float d = Vec3::pointRayDistanceLimited(p, a, b - a, nullptr);
        if (d < nearest) {
            nearest = d;
            edge = i;
        }
    }
    if (edge < 0)
        return;
    // Edge i runs from corner i to i + 1, so the new corner goes between them. For the last edge
    // of four, 3 + 1 equals the size and addPoint appends, which is the same place in the closed
    // outline.
    addPoint(p, edge + 1);
    recordEdit(false);
}

// Compares a corner with the other corners as the eight surrounding cells draw them. Without pull
// it jumps to the nearest one in reach. With pull it stays put, and the corners whose copies lay
// near v, its old position, are moved along.
void CustomDrawer::snapPoint(int index, Vec3 v, bool pull, float radius)
{
    if (index < 0 || index >= int(mPoints.size()))
        return;
    const Vec3 at = mPoints[size_t(index)];
    const Vec3 compared = pull ? v : at;
    float best = radius * mEditorZoom;
    bool found = false;
    Vec3 target;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            const Vec3 q = getPosForFavel(dx, dy);
            // The corner in that cell's own frame, for the corners that follow it.
            const Vec3 local = mIdentityTransform ? at - q : transformFor(dx, dy).applyInverse(at - q);
            for (int j = 0; j < int(mPoints.size()); ++j) {
                if (j == index)
                    continue;
                const Vec3 w = q + getFavelPoint(j, dx, dy);
                const float d = (compared - w).length();
                if (d >= best)
                    continue;
                found = true;
                target = w;
                // Setting the corner to local puts its copy exactly at the dragged corner.
                // Untransformed, with that cell's centre at (2, 0) and the dragged corner at (1.2,
                // 1), it becomes (-0.8, 1). Here best stays unchanged, so several corners meeting
                // at one spot all follow.
                if (pull)
                    mPoints[size_t(j)] = Vec3(local.x, local.y, 0);
                else
                    best = d;
            }
        }
    }
    if (!pull && found)
        mPoints[size_t(index)] = target;
}

void CustomDrawer::resnap()
{
    // Corners are snapped in order, and later ones are measured against those already moved.
    // Without pull the position passed is not used.
    for (int i = 0; i < int(mPoints.size()); ++i)
        snapPoint(i, mPoints[size_t(i)], false, 0.1f);
    syncShape();
    recordEdit(false);
    recalcLines();
    Util::redrawMainViewport("Custom Drawer snap", true, false);
    refreshPane();
}

void CustomDrawer::zoomIn()
{
    // A smaller zoom shows less of the plane. The limit is tested before the step, so the result
    // can end somewhat below it; two steps about halve the zoom.
    if (mEditorZoom > 0.02f)
        mEditorZoom = float(double(mEditorZoom) / 1.414);
    mUI->updateGL();
}

void CustomDrawer::zoomOut()
{
    if (mEditorZoom < 1.5f)
        mEditorZoom = float(double(mEditorZoom) * 1.414);
    mUI->updateGL();
}

void CustomDrawer::drawInterfaceGL()
{
    ScopedBlock block("drawInterfaceGL");
    // Asking whether the mode is current while the mode list is being made would make it again.
    if (!mConstructed || isHidden())
        return;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float h = 1.2f * mEditorZoom, w = GLViewWidth() * mEditorZoom;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-w, w, -h, h, -5, 5);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(mEditorPan.x, mEditorPan.y, 0);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    const float side = float(std::max(mGLViewportSize.y, 1));
    glBegin(GL_QUADS);
    for (int i = 0; i < int(mPoints.size()); ++i) {
        const Vec3& p = mPoints[size_t(i)];
        for (const auto& [half, grey] : {std::pair{18.0f, 0.5f}, std::pair{10.0f, i == mSelectedPoint ? 1.0f : 0.5f}}) {
            // The view is 2.4 * zoom high, so the zoom cancels out and handles keep their size: 18
            // gives a half side of 18 / 2.4 = 7.5 pixels. The smaller square comes second to lie
            // on top, and shows up only when it is white, for the selected corner.
            const float s = half / side * mEditorZoom;
            glColor3f(grey, grey, grey);
            glVertex2f(p.x - s, p.y - s);
            glVertex2f(p.x + s, p.y - s);
            glVertex2f(p.x + s, p.y + s);
            glVertex2f(p.x - s, p.y + s);
        }
    }
    glEnd();
    for (int r = -1; r <= 1; ++r) {
        for (int c = -1; c <= 1; ++c) {
            const Vec3 centre = getPosForFavel(c, r);
            const bool home = c == 0 && r == 0;
            glLineWidth(home ? 2.0f : 1.0f);
            glColor3f(home ? 1.0f : 0.5f, home ? 1.0f : 0.5f, home ? 1.0f : 0.5f);
            glBegin(GL_LINE_LOOP);
            for (int i = 0; i < int(mPoints.size()); ++i) {
                const Vec3 p = centre + getFavelPoint(i, c, r);
                glVertex2f(p.x, p.y);
            }
            glEnd();
            // Columns -1, 0 and 1 take colours 2, 0 and 1 of their row's three. Adding 3 is needed
            // because -1 % 3 is -1 in C++, which would index outside the row.
            const QMath::Vec4& tile = mTileColors[3 * (r + 1) + (c + 3) % 3];
            glColor4f(tile.x, tile.y, tile.z, 0.5f);
            glBegin(GL_TRIANGLES);
            for (int i = 0; i < int(mTessPoints.size()); ++i) {
                const Vec3 p = centre + getTessPoint(i, c, r);
                glVertex2f(p.x, p.y);
            }
            glEnd();
        }
    }
    // The line width is context state and would carry over into whatever is drawn next.
    glLineWidth(1.0f);
}
