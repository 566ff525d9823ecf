// The basic drawing tool's shapes: the drag rectangle, the polygon and ellipse
// cells, the parallelogram both polygon scopes span, the freehand and polygon
// lasso, and the two-axis polygon built click by click, edited by its handles,
// stamped and stepped back.
#include "brush/BasicDrawingTool.h"

#include "document/FavelList.h"
#include "document/Favels.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilMath.h"
#include "tools/EditHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

// Flipping y twice gives the point back, so this one helper converts in both directions between
// the pointer's y and the y of the stored shapes.
Vec3 mirrored(Vec3 p) { return Vec3(p.x, -p.y, p.z); }

// Zero counts as positive, so a drag with no extent along one axis still opens into a square under
// Shift.
float signOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// The coordinates of d in the basis of the unit directions a and b; a nearly
// degenerate basis counts its determinant as 1.
void solveInAxes(Vec3 d, Vec3 a, Vec3 b, float& u, float& v)
{
    float det = std::fabs(a.x * b.y - a.y * b.x);
    if (det < 0.1f)
        det = 1.0f;
    // For unit directions det squared equals 1 - c * c, which makes these two lines the exact
    // solution of d = a * u + b * v. With a = (1, 0), b = (0.6, 0.8) and d = (1.6, 0.8), p and q
    // are 1.6, c is 0.6 and det is 0.8, so u = v = 0.64 / 0.64 = 1.
    const float p = a.dot(d), q = b.dot(d), c = a.dot(b);
    u = (p - q * c) / (det * det);
    v = (q - p * c) / (det * det);
}

// In floats: at a high zoom two points lie farther apart on the window than an int squares to.
float screenDistance(Vec3 a, Vec3 b)
{
    FavelApp& app = FavelApp::instance();
    const IVec2 d = app.localToScreen(a) - app.localToScreen(b);
    return std::hypot(float(d.x), float(d.y));
}

void appendList(std::vector<ZizIndex>& out, FavelList* list)
{
    if (!list)
        return;
    for (const WrapZiz& entry : list->entries) {
        ZizIndex z(entry.favel->index);
        z.weight = list->weightAt(entry.favel->index);
        out.push_back(z);
    }
}

} // namespace

// Gives x, y, width and height. Outside Replace mode a held modifier counts only once its released
// flag is set. A drag from (10, 10) to (14, 4) with Shift widens d from (4, -6) to (6, -6) and
// gives (10, 4, 6, 6). Adding Option puts the start in the middle and gives (4, 4, 12, 12).
Vec4 BasicDrawingTool::getModifiedRectangle(Vec3 start, Vec3 end)
{
    FavelApp& app = FavelApp::instance();
    const bool fromCentre = app.optionDown() && (mOptionReleased || mSelectionMode == BDT::Replace);
    const bool square = app.shiftDown() && (mShiftReleased || mSelectionMode == BDT::Replace);
    Vec3 d(end.x - start.x, end.y - start.y, 0.0f);
    if (square) {
        if (std::fabs(d.y) > std::fabs(d.x))
            d.x = std::fabs(d.y) * signOf(d.x);
        else
            d.y = std::fabs(d.x) * signOf(d.y);
    }
    Vec3 a = fromCentre ? start - d : start, b = start + d;
    Util::sortRect(a, b);
    return Vec4(a.x, a.y, b.x - a.x, b.y - a.y);
}

std::vector<Vec3> BasicDrawingTool::regularPolygonVertices(Vec3 c, Vec3 A, Vec3 B, int n)
{
    std::vector<Vec3> v;
    for (int i = 0; i < n; ++i) {
        // The half step centres the side between the last and the first vertex on -B. For n = 4
        // the angles are about -45, 45, 135 and 225 degrees. A and B are half axes, so unequal or
        // slanted ones stretch the figure to fit their parallelogram.
        const double t = ((i + 0.5) * 2.0 / n - 0.5) * 3.14159;
        v.push_back(c + A * float(std::cos(t)) + B * float(std::sin(t)));
    }
    return v;
}

// Collects the outline edge by edge, then the interior when filled. The result is a plain
// concatenation: a cell met by two edges, or by an edge and the interior, can appear more than
// once.
std::vector<ZizIndex> BasicDrawingTool::getFavelsInPolygon(Vec3 centre, Vec3 axisA, Vec3 axisB, int sides, bool filled)
{
    ScopedBlock block("getFavelsInPolygon");
    std::vector<ZizIndex> out;
    if (axisB.length() < 0.1f || axisA.length() < 0.1f)
        return out;
    FavelApp& app = FavelApp::instance();
    // A side count of 0 or above 99 stands for an ellipse, drawn as 100 short edges. A count of 1
    // is a single line along the diagonal, while 3 and 4 replace the computed vertices with ones
    // lying on the border of the parallelogram.
    const int n = sides == 0 || sides > 99 ? 100 : sides;
    if (n == 1) {
        appendList(out, app.getFavelsBetween(mirrored(centre), mirrored(centre + axisA + axisB)));
        return out;
    }
    std::vector<Vec3> v = regularPolygonVertices(centre, axisA, axisB, n);
    if (n == 3)
        v = {centre - axisA - axisB, centre + axisA - axisB, centre + axisB};
    else if (n == 4)
        v = {centre + axisA + axisB, centre - axisA + axisB, centre - axisA - axisB, centre + axisA - axisB};
    // A filled shape's outline is one cell wide whatever the brush.
    const int brushSize = app.getBrushSize();
    if (filled)
        app.setBrushSize(1, true);
    for (size_t i = 0; i < v.size(); ++i)
        appendList(out, app.getFavelsBetween(mirrored(v[i]), mirrored(v[(i + 1) % v.size()])));
    // The brush size is shared application state, so the saved value goes back before anything
    // else is asked of the app.
    if (filled) {
        app.setBrushSize(brushSize, true);
        const std::vector<ZizIndex> inside = app.getFavelsInLasso(v);
        out.insert(out.end(), inside.begin(), inside.end());
    }
    return out;
}

// Reduces both polygon scopes to a centre and two half axes, the form getFavelsInPolygon takes. S
// and E are opposite corners; their difference is split along the two unit directions and halved.
// On false the outputs are left as they were.
bool BasicDrawingTool::polygonFrame(Vec3& centre, Vec3& axisA, Vec3& axisB)
{
    FavelApp& app = FavelApp::instance();
    Vec3 a, b, S, E;
    app.getIsometricAxes(a, b);
    if (mScope == BDT::TwoAxisPolygon) {
        a = mTwoAxis.sideA;
        b = mTwoAxis.sideB;
        S = mTwoAxis.corner;
        E = mTwoAxis.corner + a + b;
        // The second side exists from stage 3 on. Before that, or while the product of the side
        // lengths is below 2, there is nothing to draw.
        if (mTwoAxisStage < 3 || a.length() * b.length() / 2.0f < 1.0f)
            return false;
    } else {
        const Vec3 press = mirrored(snapMouse(mDownPos));
        E = mirrored(app.getLocalMousePos());
        // With Option the press is the centre, so S is E reflected through it: press (10, 10) and
        // E (14, 12) give S (6, 8), whose midpoint with E is the press again.
        S = app.optionDown() ? press * 2.0f - E : press;
    }
    const float la = a.length(), lb = b.length();
    // A zero axis stays zero instead of being divided into NaNs that would spread to the centre.
    if (la != 0.0f)
        a = a / la;
    if (lb != 0.0f)
        b = b / lb;
    float u, v;
    solveInAxes(E - S, a, b, u, v);
    float hu = u / 2.0f, hv = v / 2.0f;
    centre = S + (a * u + b * v) * 0.5f;
    if (mScope == BDT::SimplePolygon && app.shiftDown()) {
        if (std::fabs(hv) > std::fabs(hu))
            hu = std::fabs(hv) * signOf(hu);
        else
            hv = std::fabs(hu) * (la != 0.0f ? lb / la : 1.0f) * signOf(hv);
        // Evening the half lengths moves the far corner, so the centre is worked out again from S
        // to keep the pressed corner in place. With Option the centre is already the press and
        // must not move.
        if (!app.optionDown())
            centre = S + a * hu + b * hv;
    }
    axisA = a * hu;
    axisB = b * hv;
    return true;
}

// The point arrives with y flipped, as the lasso stores it, and is flipped back for distances on
// the window. Points closer to the last one than 5 pixels for a polygon, or 1 for freehand, are
// dropped.
void BasicDrawingTool::addLassoPoint(Vec3 point)
{
    const bool polygon = lassoIsPolygon();
    if (!mLassoPoints.empty()) {
        const float minimum = polygon ? 5.0f : 1.0f;
        const Vec3 p = mirrored(point);
        // Closing is tested before the minimum distance, otherwise a click near both the first and
        // the last vertex would be dropped instead of closing the lasso. It takes three vertices.
        // executeLassoTool empties the list, so nothing may be added after it.
        if (mLassoPoints.size() >= 3 && polygon && screenDistance(p, mirrored(mLassoPoints.front())) < 5.0f) {
            executeLassoTool();
            return;
        }
        if (screenDistance(p, mirrored(mLassoPoints.back())) < minimum)
            return;
    }
    if (polygon)
        mAnchor = mirrored(point);
    mLassoPoints.push_back(point);
}

// Releasing ends a freehand lasso. For a polygon the press has already added its vertex, so the
// release adds another only after a drag of more than 10 pixels; a plain click therefore leaves
// one vertex.
void BasicDrawingTool::lassoUpclick(Vec3 pos)
{
    const Vec3 s = snapMouse(pos);
    if (!lassoIsPolygon())
        executeLassoTool();
    else if (!mLassoPoints.empty() && screenDistance(pos, mDownPos) > 10.0f)
        addLassoPoint(mirrored(s));
}

void BasicDrawingTool::executeLassoTool()
{
    FavelApp& app = FavelApp::instance();
    UndoLinker link(app, "Select", false);
    // In Replace mode the old selection goes before the new cells are applied; the other modes
    // build on it.
    if (mAction == BDT::Select && mSelectionMode == BDT::Replace)
        app.selectNone(false);
    mIndices = app.getFavelsInLasso(mLassoPoints);
    startStroke();
    execute(true);
    finishStroke();
    // With the points gone, the next press begins a new lasso instead of extending this one.
    mLassoPoints.clear();
}

void BasicDrawingTool::addMultiPoint(Vec3 pos, int phase)
{
    const Vec3 s = snapMouse(mirrored(pos));
    const Vec3 m = mirrored(s);
    if (mScope == BDT::TwoAxisPolygon) {
        // Once a first corner exists a release counts as a click too, so a side can be set either
        // by press, drag and release or by separate clicks.
        setTwoPolyPoint(m, phase == 1 || mTwoAxisStage != 0);
    } else if (lassoIsPolygon()) {
        if (phase == 1)
            addLassoPoint(m);
        else
            lassoUpclick(s);
    }
}

// Advances the polygon from stage 0 (no corner) through 1 (first side follows the pointer) and 3
// (second side follows) to 4 (complete). Moves come with down false and only reshape the side in
// progress; clicks may also advance the stage.
void BasicDrawingTool::setTwoPolyPoint(Vec3 p, bool down)
{
    // Both statics carry over from call to call and are shared by every instance of the tool. The
    // origin is the point the current side is measured from.
    static Vec3 origin;
    static IVec2 lastRawMouse;
    FavelApp& app = FavelApp::instance();
    const float f = app.optionDown() ? 1.0f : 0.0f;
    // A click well outside a finished polygon commits it. The stage 14 case below is therefore
    // reached by moves alone.
    if (mTwoAxisStage == 14 && down) {
        finishStroke();
        return;
    }
    switch (mTwoAxisStage) {
    case 0:
    case 14:
        if (down)
            copyToPreviousState();
        mTwoAxis.corner = p;
        mTwoAxisUndo.clear();
        mTwoAxis.sideA = mTwoAxis.sideB = Vec3();
        origin = p;
        break;
    case 1:
        // With Option the first click is the middle of the first side.
        mTwoAxis.sideA = (p - origin) * (1.0f + f);
        // With origin (10, 0) and p (14, 0), the plain side is (4, 0) from corner (10, 0). With
        // Option f is 1, the side is (8, 0) and the corner moves to (6, 0), leaving the origin in
        // the middle.
        mTwoAxis.corner = origin + (origin - p) * f;
        break;
    case 3: {
        // With Option the second side is centred on the first.
        const Vec3 d = p - origin - mTwoAxis.sideA;
        // With origin (0, 0), first side (8, 0) and p (8, 3), d is (0, 3). Option moves the corner
        // to (0, -3) and the second side becomes (0, 6), so the first side's original line runs
        // through the middle.
        mTwoAxis.corner = origin - d * f;
        mTwoAxis.sideB = p - (mTwoAxis.corner + mTwoAxis.sideA);
        break;
    }
    default: break;
    }
    if (!down || mTwoAxisStage > 3)
        return;
    // Whole window pixels. At a high zoom the cell centre the pointer snaps to can lie
    // far off the window: the move is measured in floats, from pixels held within int.
    const Vec3 screen = app.screenMousePos();
    const auto pixel = [](float v) { return int(std::clamp(v, -1e8f, 1e8f)); };
    const IVec2 m(pixel(screen.x), pixel(screen.y));
    const float moved = std::hypot(float(m.x - lastRawMouse.x), float(m.y - lastRawMouse.y));
    // Updated before the checks below, so a click they refuse still becomes the point from which
    // the next move is measured.
    lastRawMouse = m;
    // Five window pixels in document units: 0.5 at a zoom of 10.
    const float shortest = 5.0f / app.view().zoom();
    // Without this the release of the very click that placed the corner would end the first side
    // with almost no length.
    if (mTwoAxisStage == 1 && (mTwoAxis.sideA.length() < shortest || moved <= 4.0f))
        return;
    if (mTwoAxisStage == 3 && (mTwoAxis.sideB.length() < shortest || (moved <= 4.0f && mMouseIsDown)))
        return;
    ++mTwoAxisStage;
    mAnchor = mirrored(p);
    // Stage 2 is passed through at once. The origin is taken again from the corner, because Option
    // may have moved it away from the first click.
    if (mTwoAxisStage == 2) {
        startStroke();
        origin = mTwoAxis.corner;
        mTwoAxisStage = 3;
    }
}

// Picks what a press at r would grab, k being pixels per unit: 9 to 12 a corner, 5 to 8 an edge,
// 13 the inside, 4 nothing nearby, 14 at least 50 pixels outside. Corners go first because a point
// near one is also near two edges. With k = 2, a point 4 units from a corner is 8 pixels away and
// takes it.
int BasicDrawingTool::twoAxisHoverStage(Vec3 r, float k) const
{
    const TwoAxisState& s = mTwoAxis;
    const Vec3 P[4] = {s.corner, s.corner + s.sideA, s.corner + s.sideA + s.sideB, s.corner + s.sideB};
    int nearest = -1;
    float best = 10.0f;
    for (int i = 0; i < 4; ++i) {
        const float d = (r - P[i]).length() * k;
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    if (nearest >= 0)
        return 9 + nearest;
    // The order fixes the meaning of stages 5 to 8 in dragTwoAxisHandle, so the two must change
    // together.
    const int edges[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
    int edge = 0;
    float edgeBest = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = P[edges[i][0]], b = P[edges[i][1]];
        const float d = Vec3::pointRayDistanceLimited(r, a, b - a, nullptr) * k;
        if (i == 0 || d < edgeBest) {
            edgeBest = d;
            edge = i;
        }
    }
    if (edgeBest <= 5.0f)
        return 5 + edge;
    if (Util::pointInsidePolygon(r, P, 4))
        return 13;
    return edgeBest < 50.0f ? 4 : 14;
}

void BasicDrawingTool::dragTwoAxisHandle(Vec3 to, const TwoAxisState& stored, bool justStarted)
{
    FavelApp& app = FavelApp::instance();
    const bool option = app.optionDown();
    const int stage = mTwoAxisStage;
    Vec3 delta = mirrored(to - snapMouse(mDownPos));
    // Each step starts again from the shape at the press and applies the whole movement since
    // then, so steps don't add up. The stamp below also needs the shape as it was before the drag.
    mTwoAxis = stored;
    // Doubled because the last line of this method puts the centre back. A second side of (0, 10)
    // dragged by 2 grows to 14, then the corner moves back by 2: both edges end up 2 further out.
    if (option && stage != 13)
        delta = delta * 2.0f;
    // An Option drag leaves the shape behind and carries on with a copy. This happens once, on the
    // drag's first step; the flag tells undoTwoAxis that this step must also take the stamped
    // shape out of the document.
    if (option && stage >= 5 && stage <= 13 && justStarted) {
        stampTwoAxisPolygon();
        if (mTwoAxisUndo.empty())
            Util::debuggerBreak("Stamping two-axis polygon without creating an undo step!\n");
        else
            mTwoAxisUndo.back().stamped = true;
    }
    TwoAxisState& s = mTwoAxis;
    // An edge may then move only along the sides that meet it, which keeps the angles of the
    // parallelogram.
    if (app.shiftDown() && app.getDocData().gridDisabled == 0 && stage >= 5 && stage <= 8) {
        Vec3 along = stage == 6 || stage == 8 ? s.sideA : s.sideB;
        along.normalize();
        delta = along * delta.dot(along);
    }
    switch (stage) {
    // The corner moves and the second side gives up the same amount, so the opposite edge stays
    // where it is. Stage 8 does the same with the first side.
    case 5:
        s.corner = s.corner + delta;
        s.sideB = s.sideB - delta;
        break;
    case 6: s.sideA = s.sideA + delta; break;
    case 7: s.sideB = s.sideB + delta; break;
    case 8:
        s.corner = s.corner + delta;
        s.sideA = s.sideA - delta;
        break;
    case 13: s.corner = s.corner + delta; break;
    case 9:
    case 10:
    case 11:
    case 12: dragTwoAxisCorner(stage - 9, delta); break;
    default: break;
    }
    if (option && stage != 13)
        s.corner = s.corner + (stored.center() - s.center());
}

// Keeps the opposite vertex and both side directions, and solves for new lengths. With corner (0,
// 0) and sides (4, 0) and (0, 3), dragging vertex 0 to (1, 1) gives -3 and -2 from (4, 3); the
// signs turn these into sides (3, 0) and (0, 2).
void BasicDrawingTool::dragTwoAxisCorner(int vertex, Vec3 delta)
{
    TwoAxisState& s = mTwoAxis;
    const Vec3 P[4] = {s.corner, s.corner + s.sideA, s.corner + s.sideA + s.sideB, s.corner + s.sideB};
    // The new position is snapped, not the movement, so the corner lands on a snap point even if
    // it started off one.
    const Vec3 moved = mirrored(snapMouse(mirrored(P[vertex] + delta)));
    const Vec3 opposite = P[(vertex + 2) % 4];
    Vec3 a = s.sideA, b = s.sideB;
    a.normalize();
    b.normalize();
    float x, y;
    solveInAxes(moved - opposite, a, b, x, y);
    // The signs of the sides as seen from the opposite vertex.
    const float sa = vertex == 1 || vertex == 2 ? 1.0f : -1.0f, sb = vertex == 2 || vertex == 3 ? 1.0f : -1.0f;
    s.sideA = a * (x * sa);
    s.sideB = b * (y * sb);
    s.corner = vertex == 0 ? moved : vertex == 1 ? moved - s.sideA : vertex == 2 ? opposite : moved - s.sideB;
}

// Handles pointer moves for the two-axis polygon. While it is being built they go to
// setTwoPolyPoint; afterwards a move with the button up picks the handle, and one with it down
// drags that handle from the state stored before the press.
void BasicDrawingTool::dragMultiPoint(Vec3 from, Vec3 to)
{
    static TwoAxisState storedState;
    static bool lastFill = Prefs::instance().FilledPolygons;
    static bool dragStarted = false;
    FavelApp& app = FavelApp::instance();
    bool justStarted = false;
    if (!mMouseIsDown)
        dragStarted = false;
    else if (!(from == to) && !dragStarted)
        dragStarted = justStarted = true;
    if (from == to && mTwoAxisStage >= 4) {
        if (!mMouseIsDown)
            storedState = mTwoAxis;
        return;
    }
    // One undo step for each drag, taken before the shape changes.
    if (justStarted && mTwoAxisStage >= 4)
        mTwoAxisUndo.push_back(TwoAxisUndo{mTwoAxis, false});
    if (mTwoAxisStage >= 4 && Prefs::instance().FilledPolygons != lastFill) {
        // The preview of the old fill mode goes; the next one draws the new.
        const int stage = mTwoAxisStage;
        mTwoAxisStage = 0;
        restorePreviousState();
        mTwoAxisStage = stage;
        mIndices.clear();
        lastFill = Prefs::instance().FilledPolygons;
    }
    if (mScope != BDT::TwoAxisPolygon || mTwoAxisStage < 4) {
        setTwoPolyPoint(mirrored(to), false);
        return;
    }
    if (!mMouseIsDown) {
        const float scale = Vec3(app.mCurrentLayerTransform[0], app.mCurrentLayerTransform[1], app.mCurrentLayerTransform[2]).length();
        mTwoAxisStage = twoAxisHoverStage(mirrored(app.getRawLocalMousePos()), app.view().zoom() / scale);
        storedState = mTwoAxis;
        return;
    }
    dragTwoAxisHandle(to, storedState, justStarted);
    if (mTwoAxisStage <= 4)
        storedState = mTwoAxis;
}

// Commits the current polygon and opens a new one of the same shape by replaying its three clicks.
// Shape, stage and undo list are copied first, since the replay overwrites the first two and
// clears the list.
void BasicDrawingTool::stampTwoAxisPolygon()
{
    std::printf("gosh stamp it!\n");
    const TwoAxisState shape = mTwoAxis;
    const int stage = mTwoAxisStage;
    // The undo list outlives the stroke it belongs to: the stamped copy stays undoable.
    const std::vector<TwoAxisUndo> undo = mTwoAxisUndo;
    finishStroke();
    setTwoPolyPoint(shape.corner, true);
    setTwoPolyPoint(shape.corner + shape.sideA, true);
    setTwoPolyPoint(shape.corner + shape.sideA + shape.sideB, true);
    // Option is held while stamping, so the replayed clicks compute centred sides; the saved shape
    // replaces them.
    mTwoAxis = shape;
    execute(false);
    mTwoAxisStage = stage;
    mTwoAxisUndo = undo;
    startStroke();
}

// Steps back one handle drag. With no drags left it finishes the stroke and undoes it as a whole.
// Nothing happens while the button is down, as a drag still depends on the stored state.
void BasicDrawingTool::undoTwoAxis()
{
    if (mMouseIsDown)
        return;
    FavelApp& app = FavelApp::instance();
    auto ignoringInterrupts = [this](auto&& step) {
        const bool ignored = mIgnoreInterrupts;
        mIgnoreInterrupts = true;
        step();
        mIgnoreInterrupts = ignored;
    };
    if (mTwoAxisUndo.empty()) {
        finishStroke();
        ignoringInterrupts([&] { app.undo(false); });
        mTwoAxisStage = 0;
        return;
    }
    // At stage 0 polygonFrame gives no frame for this scope, so no polygon is offered until the
    // stage returns to 4 below.
    mTwoAxisStage = 0;
    restorePreviousState();
    mIndices.clear();
    acquire();
    execute(false);
    // A copy, because the list is assigned again and popped before this method ends.
    const TwoAxisUndo last = mTwoAxisUndo.back();
    mTwoAxis = last.state;
    if (last.stamped) {
        // The stamped copy leaves the document and cannot come back by redo.
        const std::vector<TwoAxisUndo> undo = mTwoAxisUndo;
        ignoringInterrupts([&] {
            app.undo(false);
            app.blowAwayRedo();
        });
        if (Cel* cel = app.getCurrentCel())
            cel->openEditing();
        execute(false);
        mTwoAxis = last.state;
        mTwoAxisUndo = undo;
    }
    copyToPreviousState();
    mTwoAxisStage = 4;
    updatePreviewablePreview();
    mTwoAxisUndo.pop_back();
}

void BasicDrawingTool::executeTwoAxisPolygon()
{
    std::printf("Execute two-axis polygon\n");
    startStroke();
    acquire();
    execute(true);
    // Reset last, since polygonFrame refuses a two-axis polygon below stage 3.
    mTwoAxisStage = 0;
}
