// The layer transform's input and writing: the pivot, the hit test of the handle
// box, the move, turn, scale and pivot drags, the snapping constraints, the keys
// written at the frame, the arrow keys and the auto-pan toward the pivot.
#include "tools/LayerTransformTool.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"
#include "io/ImageFiles.h"
#include "render/VisualDebug.h"

#include <algorithm>
#include <cmath>

using QMath::IVec2;
using QMath::Matrix;
using QMath::Vec3;
using QMath::Vec4;

namespace {

// Start value of the countdown that update runs down by the frame time; the auto-pan works only
// while the timer is above zero.
constexpr float _maxPanTimer = 1.5f;
// Screen pixels around a handle point that take it, and that turn outside the box.
constexpr float kHandleRadius = 15.0f;
constexpr float kRotateRadius = 50.0f;

FavelApp& app() { return FavelApp::instance(); }
float zoom() { return app().view().zoom(); }
// Converts between the mouse positions, whose y is reversed, and layer space. Applying it twice
// gives the point back.
Vec3 up(Vec3 p) { return Vec3(p.x, -p.y, p.z); }
// Matrices are stored column by column, so columns 0 and 1 are the transformed x and y axes and
// their lengths are the scales along them.
Vec3 column(const Matrix& m, int c) { return Vec3(m[4 * c], m[4 * c + 1], m[4 * c + 2]); }
Vec3 unitOrZero(Vec3 v)
{
    v.normalize();
    return v;
}

// Gives -1 for an index outside the layer list, so callers never pass on a stale one.
int layerIndex()
{
    const int current = app().getCurrentLayer();
    return current >= 0 && current < app().getLayerCount() ? current : -1;
}
// The current layer, or the root without one.
Layer* layer() { return app().getLayer(layerIndex()); }
int frame() { return app().getCurrentFrame(); }
Vec3 translationOf(const Matrix& m) { return Vec3(m[12], m[13], m[14]); }

} // namespace

LayerTransformTool::LayerTransformTool() : mHandleImage(Util::loadImage("./Resources/ui/layertransformarrows_480.png"))
{
    mAltTool = -1;
    mHideTopLeftToolbar = true;
}

// ---- The pivot and the hit test

Vec3 LayerTransformTool::getLocalPivot(bool ignoreStored) const
{
    const Vec4 area = app().getCanvasArea();
    // The area's y is its upper edge and the height extends downward, hence the minus. The cel
    // bounds below follow the same layout.
    const Vec3 canvasCentre(float(double(area.x) + double(area.z) * 0.5), float(double(area.y) - double(area.w) * 0.5),
                            0.0f);
    const Layer* l = layer();
    if (!l)
        return canvasCentre;
    // A stored pivot counts only once the layer has a transform. Before that, or with
    // ignoreStored, the pivot is the centre of the current cel's bounds, and the canvas centre if
    // there is no cel or its bounds are empty.
    if (l->hasTransform() && !ignoreStored)
        return l->mStatic.pivot;
    Cel* cel = app().getCurrentCel();
    if (!cel)
        return canvasCentre;
    const Vec4 b = cel->getPreciseBounds();
    if (b.z == 0.0f || b.w == 0.0f)
        return canvasCentre;
    return Vec3(float(double(b.x) + double(b.z) * 0.5), float(double(b.y) - double(b.w) * 0.5), 0.0f);
}

int LayerTransformTool::getModeForMousePos(Vec3 pos) const
{
    const Vec3 p = getLocalPivot(false);
    const float s = mUIScale, a = mUIAspect, z = zoom();
    // Half the handle box in layer units. Dividing by the zoom and multiplying by mUIScale, the
    // inverse of the layer's x scale, keeps the box the same size on screen.
    const float half = float(mHandleImage.width) * 0.5f * gLTTOverlayScale * s / z;
    // The mouse y is reversed to the pivot's, so their difference is a sum. Dividing by the aspect
    // turns y distances into x units, which lets one radius serve both axes of an unevenly scaled
    // layer.
    const float dx = p.x - pos.x, dy = (pos.y + p.y) / a, dz = p.z - pos.z;
    const bool insideBox = std::fabs(dx) < half && std::fabs(dy) < half;
    // Walks the eight points around the box, leaving out its centre, in a fixed order; the first
    // one that claims the position decides.
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            if (i == 0 && j == 0)
                continue;
            const float ey = (float(j) * a * half + p.y + pos.y) / a, ex = float(i) * half + p.x - pos.x;
            const float d = std::sqrt(ey * ey + ex * ex + dz * dz);
            // A corner scales both axes. With j == 0 the point is in the middle of a left or right
            // side and scales x; the remaining ones scale y.
            if (d < kHandleRadius * s / z)
                return i != 0 && j != 0 ? ModeScale : j == 0 ? ModeScaleX : ModeScaleY;
            if (d < kRotateRadius * s / z && !insideBox)
                return ModeRotate;
        }
    // Away from the handles, a position near the pivot grabs the pivot and any other moves the
    // layer, even far outside the box, so the result is never ModeNone.
    return std::sqrt(dx * dx + dy * dy + dz * dz) < gLTTOverlayScale * gPivotRadius * s / z ? ModePivot : ModeMove;
}

void LayerTransformTool::updateUIScale()
{
    const Layer* l = layer();
    // The sizes stay frozen during a drag, so the handles don't change size under the mouse while
    // the layer is being scaled.
    if (mMouseIsDown || !l)
        return;
    const Matrix t = l->getTransformf(float(frame()), true);
    const float c0 = column(t, 0).length(), c1 = column(t, 1).length();
    // Scales of 2 and 0.5 give an aspect of 4 and a UI scale of 0.5. The limits keep a nearly
    // collapsed layer from causing a division by zero or endlessly large handles.
    mUIAspect = c0 / std::max(0.001f, c1);
    mUIScale = c0 < 0.01f ? 100.0f : 1.0f / c0;
}

// ---- Press, drag and release

bool LayerTransformTool::transformRowOn()
{
    Layer* l = layer();
    ShaderProperties* row = l ? l->getProperty(Layer::TransformRow) : nullptr;
    // A missing layer or row counts as on. Only a disabled row raises the question, and only a
    // declined one gives false, which mouseDown turns into a refused drag.
    if (!row || row->enabled)
        return true;
    if (!Util::showAlert("This layer's transform property is disabled.  Enable it now?", true, true))
        return false;
    app().editPropertySlice(frame(), [row] { row->enabled = true; });
    app().updateAllFrames("Property State Toggled");
    return true;
}

void LayerTransformTool::mouseDown(Vec3 pos, bool rightButton)
{
    // A press ends the auto-pan at once, so the view doesn't slide while the user drags.
    mAutoPanTimer = -1.0f;
    ToolBase::mouseDown(pos, rightButton);
    if (rightButton)
        return;
    Layer* l = layer();
    if (!l)
        return;
    // A locked or hidden layer keeps even its pivot; it warns at each drag step.
    const bool closed = app().currentLayerLocked() || app().currentLayerHidden();
    const Vec3 pivot = getLocalPivot(false);
    // As soon as the drag gives the layer a transform, getLocalPivot returns the stored pivot
    // instead of the computed centre. Storing the centre first keeps the pivot from jumping at
    // that moment.
    if (!closed && l->mStatic.pivot != pivot) {
        Loggin::instance()(LOG_ECHO, "Baking default pivot into layer before transforming\n");
        Layer::StaticProps props = l->mStatic;
        props.pivot = pivot;
        app().setStaticLayerProperties(layerIndex(), props, true);
    }
    // Remembered until the release, so that a declined question makes both the drag steps and the
    // final write do nothing.
    mRefused = !closed && !transformRowOn();
    const Layer::DynamicProps d = app().getCurrentLayerDynamicProperties();
    // Taken after the pivot and the row have been settled, because the drag measures everything
    // against the matrix as it stands when the drag begins.
    mMatrixAtDown = app().mCurrentLayerTransform;
    Transform t;
    t.position = Vec3(d.x, d.y, 0.0f);
    t.angle = d.angle;
    t.scale = Vec3(d.scaleX, d.scaleY, 1.0f);
    t.pivot = getLocalPivot(false);
    mStartTransform = mRawTransform = mConstrainedTransform = t;
    // The mode is the one found by the last hover. It then stays fixed for the whole drag, even
    // when the mouse passes over other handles.
    mMoveMode = mHoverMode;
}

void LayerTransformTool::mouseDrag(Vec3 from, Vec3 to)
{
    const Layer* l = layer();
    if (!l)
        return;
    // The layer's position is relative to its parent, so mouse movement has to be measured in the
    // parent's space.
    const Matrix parentInverse = l->getParentTransformf(float(frame())).inverse();
    // Also runs for movement without a button, where finding the hover mode is all that it does;
    // getCursor and the next press use the result.
    mHoverMode = mMoveMode != ModeNone ? mMoveMode : getModeForMousePos(to);
    const Matrix& m = app().mCurrentLayerTransform;
    const Vec3 pc = m.xformPt(up(to)), pp = m.xformPt(up(from)), pv = m.xformPt(getLocalPivot(false));
    if (!mMouseIsDown)
        return;
    if (app().currentLayerLocked() || app().currentLayerHidden()) {
        app().showWarning("Can't transform a locked or hidden layer");
        return;
    }
    if (mRefused || mMoveMode < ModeMove || mMoveMode > ModePivot)
        return;
    // The press point goes through the matrix of the press and the current point through the
    // current one, because the layer, and with it its local coordinates, shifts during the drag.
    const Vec3 d0 = mMatrixAtDown.xformPt(up(mDownPos));
    const Vec3 delta = parentInverse.xformPt(pc) - parentInverse.xformPt(d0);
    switch (mMoveMode) {
    // Adds the whole movement since the press to the start position, so snapping in one step
    // leaves no error in the next.
    case ModeMove: transformLayer(mStartTransform.position + delta, mConstrainedTransform.angle, mConstrainedTransform.scale, false); break;
    case ModePivot: {
        const Vec3 w = l->getParentTransformf(float(frame())).xformVec(delta);
        // The movement is taken out of the parent's space and into the layer's own, where the
        // pivot lives. The layer itself isn't written here; movePivot does that at the release.
        mRawTransform.pivot = mStartTransform.pivot + mMatrixAtDown.inverse().xformVec(w);
        mConstrainedTransform = applyConstraints(mRawTransform);
        break;
    }
    case ModeRotate: {
        // The cross product of the two unit directions has the sine of the step's angle as its z:
        // 0.5 means a turn of 30 degrees, and the sign gives the direction. Steps too small to
        // measure are dropped.
        const Vec3 c = unitOrZero(pp - pv).cross(unitOrZero(pc - pv));
        if (c.length() <= 0.001f)
            return;
        // Adds to the raw angle, not the constrained one, so small steps add up until they reach
        // the next snapped angle instead of being swallowed each time.
        const float angle = mRawTransform.angle + std::asin(c.z) / 3.14159f * 180.0f;
        transformLayer(mConstrainedTransform.position, angle, mConstrainedTransform.scale, false);
        break;
    }
    default: {
        const float r0 = (d0 - pv).length(), r1 = (pc - pv).length();
        VDB::clear();
        // Too close to the pivot the ratio would be unbounded or collapse to nothing, so such a
        // step leaves the layer as it is.
        if (r0 <= 0.001f || r1 <= 0.001f)
            return;
        const Matrix n = mMatrixAtDown * parentInverse;
        const float sx0 = column(n, 0).length(), sy0 = column(n, 1).length();
        VDB::drawFormat("Initial scale:  %.2f x %.2f\n", double(sx0), double(sy0));
        VDB::drawFormat("d1:  %.2f   d2:  %.2f\n", double(r0), double(r1));
        // The scale follows the distance from the pivot: a press at 50 dragged out to 75 gives k =
        // 1.5 and takes a starting scale of 2 to 3.
        const float k = r1 / r0;
        Vec3& s = mRawTransform.scale;
        // A side handle changes one axis and a corner both. The floor of 0.01 keeps a drag from
        // collapsing the layer.
        if (mMoveMode != ModeScaleY)
            s.x = std::max(0.01f, k * sx0);
        if (mMoveMode != ModeScaleX)
            s.y = std::max(0.01f, k * sy0);
        transformLayer(mConstrainedTransform.position, mConstrainedTransform.angle, s, false);
        break;
    }
    }
}

void LayerTransformTool::mouseUp(Vec3 pos, bool rightButton)
{
    if (rightButton)
        return;
    if (mMouseIsDown && !mRefused) {
        // A pivot drag is written only now. The other modes write once more with force set, but
        // only if the matrix has changed, so a plain click sets no key. Both need mMoveMode still
        // in place, since applyConstraints chooses by it.
        if (mMoveMode == ModePivot)
            movePivot(mConstrainedTransform.pivot);
        else if (app().mCurrentLayerTransform != mMatrixAtDown)
            transformLayer(mRawTransform.position, mRawTransform.angle, mRawTransform.scale, true);
    }
    app().postUpdatesForLayer(layerIndex());
    ToolBase::mouseUp(pos, rightButton);
    // Has to follow the base class's release, because updateUIScale does nothing while
    // mMouseIsDown is set.
    updateUIScale();
    mMoveMode = ModeNone;
    mRefused = false;
}

// ---- Writing the layer

void LayerTransformTool::transformLayer(Vec3 position, float angle, Vec3 scale, bool force)
{
    Layer* l = layer();
    if (!l)
        return;
    // The request is kept raw and the layer gets the constrained copy, so later drag steps can
    // continue from values that snapping has not touched.
    mRawTransform.position = position;
    mRawTransform.angle = angle;
    mRawTransform.scale = scale;
    mConstrainedTransform = applyConstraints(mRawTransform);
    const Transform& q = mConstrainedTransform;
    // Starts from the layer's data at this frame, so properties other than the transform keep
    // their values.
    Layer::DynamicProps d = l->dynamicData(frame(), false);
    d.x = q.position.x;
    d.y = q.position.y;
    d.angle = q.angle;
    // An exact zero would make the matrix impossible to invert, and the drags and the hover depend
    // on its inverse.
    d.scaleX = q.scale.x == 0.0f ? 0.01f : q.scale.x;
    d.scaleY = q.scale.y == 0.0f ? 0.01f : q.scale.y;
    d.transformKey = true;
    app().setDynamicLayerProperty(Layer::TransformRow, layerIndex(), frame(), d, force);
    Util::updateGUIValues(false);
    Util::forceOccasionalRedraw("Layer transform updated");
}

void LayerTransformTool::adjustLayer(Vec3 delta, float deltaAngle)
{
    const Layer* l = layer();
    if (!l)
        return;
    // Works from the layer's own values at the frame, not from the tool's last drag, so it can be
    // used without a press.
    const Layer::DynamicProps d = l->dynamicData(frame(), false);
    transformLayer(Vec3(d.x + delta.x, d.y + delta.y, delta.z), d.angle + deltaAngle, Vec3(d.scaleX, d.scaleY, 1.0f),
                   false);
}

void LayerTransformTool::movePivot(Vec3 pivot)
{
    UndoLinker link(app(), "Adjust Layer Pivot Point", false);
    Layer* l = layer();
    if (!l || l->mStatic.pivot == pivot)
        return;
    // Changing the pivot of a turned or scaled layer shifts its translation. The shift is measured
    // around the change and then taken off the position, so the content stays in place: if x goes
    // from 10 to 14, the layer is moved by -4.
    const Vec3 before = translationOf(l->getTransformi(frame(), false));
    Layer::StaticProps props = l->mStatic;
    props.pivot = pivot;
    app().setStaticLayerProperties(layerIndex(), props, false);
    const Vec3 after = translationOf(l->getTransformi(frame(), false));
    adjustLayer(-(after - before), 0.0f);
    if (app().getUndoCount() > 0)
        app().finishUndoState();
}

void LayerTransformTool::resetTransform()
{
    const Layer* l = layer();
    if (!l)
        return;
    const Layer::DynamicProps d = l->dynamicData(frame(), true);
    // A layer already at identity is left alone, so a reset doesn't write a needless key.
    if (!(d.x == 0.0f && d.y == 0.0f && d.angle == 0.0f && d.scaleX == 1.0f && d.scaleY == 1.0f))
        transformLayer(Vec3(), 0.0f, Vec3(1, 1, 1), true);
    updateUIScale();
}

void LayerTransformTool::alignTransformToGrid()
{
    UndoLinker link(app(), "Align To Grid", false);
    Layer* l = layer();
    FavelDrawer* drawer = app().getCurrentDrawer();
    if (!l || !drawer)
        return;
    const Vec3 pivot = drawer->snapToRotationAxis(l->mStatic.pivot);
    const Layer::DynamicProps d = l->dynamicData(frame(), false);
    Vec3 position(d.x, d.y, 0.0f), scale(d.scaleX, d.scaleY, 1.0f);
    float angle = d.angle;
    drawer->snapLayerTransformToGrid(position, angle, scale);
    // When everything already sits on the grid, nothing is written.
    if (pivot == l->mStatic.pivot && position == Vec3(d.x, d.y, 0.0f) && angle == d.angle &&
        scale == Vec3(d.scaleX, d.scaleY, 1.0f))
        return;
    Layer::StaticProps props = l->mStatic;
    props.pivot = pivot;
    app().setStaticLayerProperties(layerIndex(), props, false);
    transformLayer(position, angle, scale, true);
}

// ---- Constraints

Transform LayerTransformTool::applyConstraints(Transform t) const
{
    // The snaps below may alter any part of r. At the end only the part that the current mode
    // drags is copied out, so moving a layer can't also snap its angle or scale, and with ModeNone
    // the values pass through unchanged.
    Transform r = t;
    FavelDrawer* drawer = app().getCurrentDrawer();
    const Layer* l = layer();
    if (!drawer || !l)
        return r;
    if (!app().optionDown())
        drawer->snapFreeTransform(r.position, r.angle, r.scale, false);
    const bool travels = mMoveMode == ModeMove || mMoveMode == ModePivot;
    // Shift holds a move or pivot drag to one of the grid's directions, seen from where the drag
    // started.
    if (travels && mMouseIsDown && app().shiftDown()) {
        const bool pivot = mMoveMode == ModePivot;
        const Vec3 s0 = pivot ? mStartTransform.pivot : mStartTransform.position;
        const Vec3 s1 = pivot ? r.pivot : r.position;
        int axis = -1;
        const Vec3 g = drawer->snapPointToZizAngle(up(s1), up(s0), axis, true, true);
        // The drawer works with y reversed, so g.y is negated again before the start is
        // subtracted. What remains is an offset, which is why it goes through xformVec.
        const Vec3 e = l->getTransformf(float(frame()), false).xformVec(Vec3(g.x - s0.x, -g.y - s0.y, g.z - s0.z));
        (pivot ? r.pivot : r.position) = s0 + e;
    }
    if (mMoveMode == ModePivot && mMouseIsDown && app().commandDown())
        r.pivot = drawer->snapToRotationAxis(r.pivot);
    if (app().commandDown())
        drawer->snapLayerTransformToGrid(r.position, r.angle, r.scale);
    Transform out = t;
    // Copied in every mode without harm, because the code above changes r.pivot only during a
    // pivot drag.
    out.pivot = r.pivot;
    switch (mMoveMode) {
    case ModeMove: out.position = r.position; break;
    case ModeRotate: out.angle = r.angle; break;
    case ModeScale: out.scale.x = r.scale.x, out.scale.y = r.scale.y; break;
    case ModeScaleX: out.scale.x = r.scale.x; break;
    case ModeScaleY: out.scale.y = r.scale.y; break;
    default: break;
    }
    return out;
}

// ---- Keys, cursor, interruptions and the auto-pan

void LayerTransformTool::nudge(IVec2 dir)
{
    if (app().shiftDown()) {
        ToolBase::nudge(dir);
        return;
    }
    const Layer* l = layer();
    if (mMouseIsDown || !l)
        return;
    if (app().commandDown()) {
        // Without this mode applyConstraints would throw away the snapped position. The plain step
        // below runs in ModeNone instead and so isn't snapped.
        mMoveMode = ModeMove;
        FavelDrawer* drawer = app().getCurrentDrawer();
        const float cw = drawer ? drawer->getColumnWidth() : 1.0f, rh = drawer ? drawer->getRowHeight() : 1.0f;
        const Layer::DynamicProps d = l->dynamicData(frame(), false);
        // The grid snap keeps the layer in place until a step reaches the next position.
        for (int i = 1; i <= 50; ++i) {
            // Tries a tenth of a cell further each time, up to five cells. As long as the snap
            // puts the layer back, each try starts from the same position, so the steps don't add
            // up.
            const float k = 0.1f * float(i);
            adjustLayer(Vec3(cw * float(dir.x) * k, rh * float(dir.y) * k, 0.0f), 0.0f);
            if (mConstrainedTransform.position.x != d.x || mConstrainedTransform.position.y != d.y)
                break;
        }
    } else {
        // Ten screen pixels whatever the zoom: at zoom 2 the layer moves by 5 units.
        adjustLayer(Vec3(float(dir.x) * 10.0f / zoom(), float(dir.y) * 10.0f / zoom(), 0.0f), 0.0f);
    }
    mMoveMode = ModeNone;
}

int LayerTransformTool::getCursor(bool)
{
    switch (mHoverMode) {
    case ModeMove: return 21;
    case ModeRotate: return 22;
    case ModeScale: {
        const Vec3 m = app().getLocalMousePos(), p = getLocalPivot(false);
        // The sign of the product tells which diagonal the mouse is on, seen from the pivot. Its y
        // is negated first to match the pivot's.
        return (m.x - p.x) * (-m.y - p.y) < 0.0f ? 25 : 23;
    }
    case ModeScaleX: return 27;
    case ModeScaleY: return 29;
    default: return 1;
    }
}

bool LayerTransformTool::interrupt(Interrupt reason)
{
    // An undo or redo can change the layer's scale, on which the handle size depends. Every reason
    // gets the same answer, true.
    if (reason == InterruptUndo || reason == InterruptRedo)
        updateUIScale();
    return true;
}

void LayerTransformTool::switchTo(bool temporary)
{
    ToolBase::switchTo(temporary);
    // Coming back from a temporary switch resumes where the tool was, without starting the
    // auto-pan again. The flag is used up here and set by switchAway.
    if (mSwitchedAwayTemporarily) {
        mSwitchedAwayTemporarily = false;
        return;
    }
    updateUIScale();
    mAutoPanTimer = _maxPanTimer;
}

void LayerTransformTool::switchAway(bool temporary) { mSwitchedAwayTemporarily = temporary; }

bool LayerTransformTool::update(float dt)
{
    // Choosing another layer while the tool is active acts like switching to it: the pan starts
    // over toward the new pivot and the handles are resized.
    if (app().getCurrentLayer() != mLastLayer) {
        mLastLayer = app().getCurrentLayer();
        mAutoPanTimer = _maxPanTimer;
        updateUIScale();
    }
    if (zoom() != mLastZoom) {
        mLastZoom = zoom();
        updateUIScale();
    }
    if (mAutoPanTimer > 0.0f && Prefs::instance().LayerTransformAutoPan) {
        // Limits the step so that a long pause between frames doesn't fling the view, and a tiny
        // one still makes progress.
        const float t = std::clamp(dt, 0.01f, 0.25f);
        const Vec3 c = app().mCurrentLayerTransform.xformPt(getLocalPivot(false));
        // Speeds up as the timer runs down: the factor is 0.01 at the start and about 9.6 after
        // one second.
        const float speed = std::pow((_maxPanTimer - mAutoPanTimer) * 3.0f + 0.1f, 2.0f);
        // Once the pivot is on screen the timer drops to zero, and the subtraction below takes it
        // under, which ends the pan until a layer change or a new switch to the tool.
        if (app().makeSurePointIsOnScreen(c, 200, speed * t))
            mAutoPanTimer = 0.0f;
        mAutoPanTimer -= t;
    }
    return false;
}
