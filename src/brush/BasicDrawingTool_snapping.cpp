// The basic drawing tool's snapping: cell centres, grid angles and cell vertices,
// the remembered snap targets of committed pixel shapes, and the heart outline of
// the pixel polygon tools.
#include "brush/BasicDrawingTool.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Profiler.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"
#include "tools/EditHost.h"

#include <cmath>

using QMath::Vec3;
using QMath::Vec4;

namespace {

Vec3 mirrored(Vec3 p) { return Vec3(p.x, -p.y, p.z); }

float secondsSinceStart() { return float(double(quickprof::Profiler::instance().getTimeMicroseconds()) * 1e-6); }

} // namespace

// Chooses how the pointer snaps: 1 to an angle while drawing freehand, 2 to an angle under Shift,
// 3 to a vertex, 4 to an angle and then a vertex, 5 to a cell centre. Each call also records the
// Shift key, so the answer can depend on how often it is asked.
int BasicDrawingTool::getSnapMode()
{
    static bool lastShift = FavelApp::instance().shiftDown();
    FavelApp& app = FavelApp::instance();
    const bool shiftBefore = lastShift, shift = app.shiftDown();
    lastShift = shift;
    if (mSelectionMode == BDT::MoveSelection)
        return 2;
    if (mScope == BDT::TwoAxisPolygon)
        return 3;
    if (mScope == BDT::Lasso && lassoIsPolygon()) {
        Cel* cel = app.getCurrentCel();
        // Over a cel with an image, Shift trades vertices for angles. Otherwise it combines both,
        // but only once there is a lasso point to measure the angle from.
        if (cel && cel->image())
            return shift ? 2 : 3;
        return shift && !mLassoPoints.empty() ? 4 : 3;
    }
    if (!mMouseIsDown)
        return 5;
    if (mScope == BDT::Line || mScope == BDT::FillRegion || mAction == BDT::Gradient || mAction == BDT::Noise)
        return 2;
    // Shift has to be down in two calls running, so the call that first sees it still gives the
    // centre snap and leaves an anchor.
    if (mScope == BDT::Freehand && mAction != BDT::Select && shift && shiftBefore)
        return 1;
    return 5;
}

// The same pointer position gets the kept answer back, without moving the anchor again. With no
// drawer the point passes through unsnapped.
Vec3 BasicDrawingTool::snapMouse(Vec3 p)
{
    if (mEventSnap.kept && mEventSnap.pointer == p)
        return mEventSnap.snapped;
    FavelDrawer* drawer = FavelApp::instance().getCurrentDrawer();
    if (!drawer)
        return p;
    const int mode = getSnapMode();
    const Vec3 snapped = snapInMode(*drawer, p, mode);
    // An angle snap moves its axis with each answer, so it is asked again every time.
    if (mEventSnap.keeping && mode != 1)
        mEventSnap = EventSnap{false, true, p, snapped};
    return snapped;
}

// Asks for the mode twice on purpose: the first call records Shift, so a key just pressed counts
// as held in the second. The old position is snapped for its effect on the anchor and the angle
// axis, not for its result.
Vec3 BasicDrawingTool::snapEvent(Vec3 from, Vec3 to)
{
    FavelDrawer* drawer = FavelApp::instance().getCurrentDrawer();
    if (!drawer)
        return to;
    // Where the pointer was snaps for what it leaves behind: a centre snap leaves the
    // anchor, which the centre snap of the pointer now replaces.
    const int before = getSnapMode(), now = getSnapMode();
    if (before != 5 || now != 5)
        snapInMode(*drawer, from, before);
    // From here the next snapMouse stores its answer, and later calls for the same event reuse it.
    mEventSnap.keeping = true;
    return snapMouse(to);
}

Vec3 BasicDrawingTool::snappedPointer(FavelApp& app)
{
    return mEventSnap.kept ? mEventSnap.snapped : app.getLocalMousePos();
}

// Besides returning a point, the centre modes 0 and 5 set mAnchor, from which the angle modes
// measure. Mode 0 does only that and hands the pointer back unchanged.
Vec3 BasicDrawingTool::snapInMode(FavelDrawer& drawer, Vec3 p, int mode)
{
    FavelApp& app = FavelApp::instance();
    auto angleSnap = [&](Vec3 q, Vec3 reference, int& index, bool second) {
        return drawer.snapPointToZizAngle(q, reference, index, false, second);
    };
    switch (mode) {
    case 3: return mirrored(drawer.snapToVertex(mirrored(p)));
    case 0:
    case 5: {
        const Vec3 c = mirrored(drawer.getSupershapePos(drawer.getSupershapeIndex(p)));
        const Vec4 area = app.getCanvasArea();
        // A centre on the canvas's right or far edge moves a little toward the pointer, inside.
        const bool onEdge = std::fabs(c.x - (area.x + area.z)) < 0.001f || std::fabs(c.y - (area.w - area.y)) < 0.001f;
        // With a centre at x = 100 on the edge and the pointer at 97, the anchor becomes 99.997.
        mAnchor = onEdge ? c + (p - c) * 0.001f : c;
        return mode == 5 ? mAnchor : p;
    }
    // Until an axis has been chosen the angle is measured from the press, afterwards from the
    // anchor. The index is passed by reference and so keeps the axis between calls.
    case 1: return angleSnap(p, mAngleSnapIndex == -1 ? mDownPos : mAnchor, mAngleSnapIndex, false);
    case 2:
    case 4: {
        if (!app.shiftDown())
            return p;
        // A fresh index each time, so these modes are not tied to an axis chosen earlier.
        int index = -1;
        const Vec3 q = angleSnap(p, mAnchor, index, true);
        return mode == 4 ? mirrored(drawer.snapToVertex(mirrored(q))) : q;
    }
    default: return p;
    }
}

bool BasicDrawingTool::shouldSnapToExtraPoints()
{
    if (!Prefs::instance().ShowSnapTargets || mTwoAxisStage == 4)
        return false;
    const bool shift = FavelApp::instance().shiftDown();
    if (shift && (mScope == BDT::Line || mScope == BDT::SimplePolygon || mScope == BDT::TwoAxisPolygon))
        return true;
    const int mode = getSnapMode();
    return mode == 3 || mode == 4 || (shift && mode == 2);
}

// Changes p only when it returns true. A target exactly maxDistance away does not count, and the
// older of two equally near ones wins.
bool BasicDrawingTool::snapToExtraPoints(Vec3& p, float maxDistance)
{
    if (!Prefs::instance().ShowSnapTargets)
        return false;
    const Vec3 m = mirrored(p);
    const SnapTarget* best = nullptr;
    float bestDistance = maxDistance;
    for (const SnapTarget& target : mSnapTargets) {
        const float d = (target.pos - m).length();
        if (d < bestDistance) {
            bestDistance = d;
            best = &target;
        }
    }
    if (!best)
        return false;
    p = mirrored(best->pos);
    return true;
}

Vec3 BasicDrawingTool::snapToVertexOrExtraPoints(Vec3 p)
{
    FavelDrawer* drawer = FavelApp::instance().getCurrentDrawer();
    const Vec3 v = drawer ? mirrored(drawer->snapToVertex(mirrored(p))) : p;
    Vec3 target = p;
    // The distance to the grid vertex is the limit, so a remembered point wins only when it is
    // nearer: a target 2 away beats a vertex 3 away. Without a drawer the limit is 0 and p comes
    // back.
    return snapToExtraPoints(target, (v - p).length()) ? target : v;
}

void BasicDrawingTool::copyNewSnapPoints()
{
    ScopedBlock block("copyNewSnapPoints");
    FavelApp& app = FavelApp::instance();
    Cel* cel = app.getCurrentLayer() >= 0 && app.getCurrentFrame() >= 0 ? app.getCurrentCel() : nullptr;
    for (const Vec3& pos : mNewSnapTargets) {
        SnapTarget target;
        target.pos = pos;
        target.time = secondsSinceStart();
        if (cel) {
            target.celUID = int(cel->mUID);
            target.color = cel->getColorAtPos(pos);
        }
        mSnapTargets.push_back(target);
    }
    // The oldest targets leave first: with 12 stored and a limit of 10, the first two go. A
    // negative preference counts as 0.
    while (int(mSnapTargets.size()) > std::max(0, Prefs::instance().NumSnapTargets))
        mSnapTargets.pop_front();
    mNewSnapTargets.clear();
}

void BasicDrawingTool::pruneSnapPoints()
{
    ScopedBlock block("pruneSnapPoints");
    FavelApp& app = FavelApp::instance();
    // Erasing already yields the next element, so the iterator advances only past targets that
    // stay.
    for (auto it = mSnapTargets.begin(); it != mSnapTargets.end();)
        it = app.getCelByUID(unsigned(it->celUID), -1) ? it + 1 : mSnapTargets.erase(it);
}

std::vector<Vec3> BasicDrawingTool::qpid()
{
    const double left[8][2] = {{0, -1}, {-0.7, -0.3}, {-0.8, 0.1}, {-0.7, 0.3}, {-0.55, 0.45}, {-0.3, 0.45}, {-0.1, 0.3},
                               {0, 0.1}};
    std::vector<Vec3> heart;
    // Maps x from -0.8..0.8 and y from -1..0.45 onto -1..1, the range the polygon half axes
    // expect.
    auto add = [&](double x, double y) { heart.push_back(Vec3(float(x / 0.8), float((y + 0.275) / 0.725), 0.0f)); };
    for (const auto& p : left)
        add(p[0], p[1]);
    // The right half runs backwards from the point before the notch, which lies on the axis and is
    // not repeated. The last point falls on the first and closes the outline.
    for (int i = 6; i >= 0; --i)
        add(-left[i][0], left[i][1]);
    return heart;
}

// Redraws the preview by replaying the last drag up to the current pointer, so changed settings
// show without a mouse move. The counter rises even when no stroke is running.
void BasicDrawingTool::updatePreviewablePreview()
{
    ++mPreviewRefreshes;
    FavelApp& app = FavelApp::instance();
    if (!host().doingStroke() || !app.usingPreviewableTool())
        return;
    mouseDrag(mLastPos, app.getRawLocalMousePos());
    Util::forceOccasionalRedraw("Updating previewable tool settings");
}
