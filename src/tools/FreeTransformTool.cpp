// The free transform's input: the hit test, the press history, the move, turn and
// scale drags, the snapping constraints, the re-sampling of the floating cells and
// the ways a transform ends.
#include "tools/FreeTransformTool.h"

#include "document/Favels.h"
#include "files/UndoField.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using QMath::IVec2;
using QMath::Matrix;
using QMath::Vec3;
using QMath::Vec4;

namespace {

// Degrees per radian as the turn drags count them.
constexpr float kDegrees = 57.3f;

FavelApp& app() { return FavelApp::instance(); }
float zoom() { return app().view().zoom(); }
Vec3 up(Vec3 p) { return Vec3(p.x, -p.y, p.z); }

Vec3 snapToAxis(Vec3 p)
{
    FavelDrawer* drawer = app().getCurrentDrawer();
    return drawer ? drawer->snapToRotationAxis(p) : p;
}

Vec3 unitOrZero(Vec3 v)
{
    const float l = v.length();
    return l != 0.0f ? v / l : v;
}

} // namespace

FreeTransformTool::FreeTransformTool()
{
    mAltTool = -1;
    mShiftTool = -1;
}

bool FreeTransformTool::shouldScaleFromCenter() { return app().optionDown(); }
bool FreeTransformTool::shouldScaleOneToOne() { return app().shiftDown(); }

Vec3 FreeTransformTool::boxCentre() const
{
    return Vec3(float(double(mBounds.x) + double(mBounds.z) * 0.5), float(double(mBounds.y) - double(mBounds.w) * 0.5),
                0.0f);
}

Vec3 FreeTransformTool::getAxis() const { return snapToAxis(boxCentre()); }

// ---- Hit test

int FreeTransformTool::getMoveModeForPos(Vec3 pos)
{
    const bool changed = pos != mDownPos;
    const Vec3 local = mInverseMatrix.xformPt(Vec3(pos.x, -pos.y, 0.0f));
    const float x0 = mBounds.x, y0 = mBounds.y, w = mBounds.z, h = mBounds.w;
    float nearest = INFINITY;
    for (const Vec3& corner : {Vec3(x0, y0), Vec3(x0 + w, y0), Vec3(x0, y0 - h), Vec3(x0 + w, y0 - h)})
        nearest = std::min(nearest, (local - corner).length());
    if (!(nearest < kScaleRadius / zoom())) {
        if (nearest < kRotateRadius / zoom())
            return ModeRotate;
        const bool inside = local.x > x0 && local.x < x0 + w && local.y > y0 - h && local.y < y0;
        return inside ? ModeMove : ModeNone;
    }
    const Vec3 c = boxCentre();
    mScaleSign = IVec2(local.x - c.x < 0.0f ? -1 : 1, local.y - c.y < 0.0f ? -1 : 1);
    if (changed)
        return ModeScale;
    const Matrix m = mConstrainedTransform.toMatrix(getAxis());
    const Vec3 half(float(mScaleSign.x) * w * 0.5f, float(mScaleSign.y) * h * 0.5f, 0.0f);
    mGrabOffset = Vec3(pos.x, -pos.y, 0.0f) - m.xformPt(c + half);
    mAnchor = m.xformPt(c - half);
    mAnchorLocal = m.inverse().xformPt(snapToAxis(mAnchor));
    return ModeScale;
}

// ---- Press, drag and release

void FreeTransformTool::pressed()
{
    mConstrainedTransform = mRawTransform;
    mHistory.push_back(mRawTransform);
    mStartTransform = mConstrainedTransform;
}

void FreeTransformTool::released()
{
    mRawTransform = mConstrainedTransform;
    // A press that changed nothing is no step to undo.
    if (!mHistory.empty() && mHistory.back() == mRawTransform)
        mHistory.pop_back();
    mMoveMode = ModeNone;
}

void FreeTransformTool::mouseDown(Vec3 pos, bool rightButton)
{
    ToolBase::mouseDown(pos, rightButton);
    if (rightButton)
        return;
    pressed();
    recordFloating();
    std::printf("%s:  mousedown at %.2f, %.2f\n", pressLabel(), double(pos.x), double(pos.y));
    mMoveMode = mHoverMode = getMoveModeForPos(pos);
}

void FreeTransformTool::mouseUp(Vec3 pos, bool rightButton)
{
    ToolBase::mouseUp(pos, rightButton);
    if (rightButton)
        return;
    if (resamplesAtRelease())
        updateTransform(false);
    released();
    mHoverMode = getMoveModeForPos(pos);
}

void FreeTransformTool::mouseDrag(Vec3 from, Vec3 to)
{
    const Matrix current = mConstrainedTransform.toMatrix(getAxis());
    switch (mMoveMode) {
    case ModeNone: mHoverMode = getMoveModeForPos(Vec3(to.x, to.y, 0.0f)); return;
    case ModeMove: dragMove(to); break;
    case ModeRotate: {
        const Vec3 c = current.xformPt(boxCentre());
        if (!turnBy(up(from) - c, up(to) - c))
            return;
        break;
    }
    case ModeScale:
        if (!dragScale(to, current))
            return;
        break;
    }
    updateTransform(false);
}

void FreeTransformTool::dragMove(Vec3 to)
{
    mRawTransform.position = mStartTransform.position + Vec3(to.x - mDownPos.x, mDownPos.y - to.y, to.z - mDownPos.z);
}

bool FreeTransformTool::turnBy(Vec3 a, Vec3 b)
{
    const auto flat = [](Vec3 v) {
        const float l = v.length();
        return l != 0.0f ? Vec3(v.x / l, v.y / l, v.z) : v;
    };
    a = flat(a);
    b = flat(b);
    const float cross = a.x * b.y - a.y * b.x;
    if (!(std::fabs(cross) < 1.0f))
        return false;
    mRawTransform.angle += std::asin(cross) * kDegrees;
    return true;
}

bool FreeTransformTool::dragScale(Vec3 to, const Matrix& current)
{
    if (mScaleSign == IVec2(0, 0))
        return false;
    const float w = mBounds.z, h = mBounds.w;
    const bool fromCentre = shouldScaleFromCenter();
    const Vec3 ux = unitOrZero(Vec3(current[0], current[1], current[2]));
    const Vec3 uy = unitOrZero(Vec3(current[4], current[5], current[6]));
    const Vec3 target = up(to) - mGrabOffset;
    const Vec3 origin = fromCentre ? mRawTransform.position + boxCentre() : mAnchor;
    const Vec3 d = target - origin;
    const float k = fromCentre ? 2.0f : 1.0f;
    const float px = ux.dot(d) * k, py = uy.dot(d) * k;
    // Never negative: past the anchor the selection grows again instead of mirroring.
    if (std::fabs(px) > 0.01f)
        mRawTransform.scale.x = std::fabs(px / w);
    if (std::fabs(py) > 0.01f)
        mRawTransform.scale.y = std::fabs(py / h);
    if (shouldScaleOneToOne())
        mRawTransform.scale.x = mRawTransform.scale.y = std::min(mRawTransform.scale.x, mRawTransform.scale.y);
    mConstrainedTransform = applyConstraints(mRawTransform);
    const Vec3 p1 = mConstrainedTransform.toMatrix(getAxis()).xformPt(mAnchorLocal);
    if (fromCentre)
        mRawTransform.position = mStartTransform.position;
    else
        mRawTransform.position += snapToAxis(mAnchor) - p1;
    return true;
}

// ---- Constraints

Transform FreeTransformTool::applyConstraints(Transform t) const
{
    Transform r = t;
    FavelDrawer* drawer = app().getCurrentDrawer();
    if (!shouldSmartSnap() || !drawer)
        return r;
    Vec3 fp = t.position, fs = t.scale;
    float fa = t.angle;
    drawer->snapFreeTransform(fp, fa, fs, true);
    Vec3 gp = t.position, gs = t.scale;
    float ga = t.angle;
    drawer->snapLayerTransformToGrid(gp, ga, gs);
    const int k = shouldAlignToGrid() ? 1 : 0;
    switch (mMoveMode) {
    case ModeMove:
        if (zoom() * (gp - t.position).length() < (k ? 36.0f : 18.0f))
            r.position = gp;
        break;
    case ModeRotate: {
        const float a = t.angle / kDegrees, b = ga / kDegrees;
        const float c = std::cos(a) * std::cos(b) + std::sin(a) * std::sin(b);
        if ((k ? 60.0f : 30.0f) > 200.0f * std::sqrt(1.0f - std::min(0.9999f, c * c)))
            r.angle = ga;
        break;
    }
    case ModeScale: {
        // One-sided: a grid scale up to a tenth shorter than the raw one catches.
        const float q = Vec3(gs.x, gs.y, 0.0f).length() / Vec3(t.scale.x, t.scale.y, 0.0f).length();
        if (q > 0.9f && q < 1.0f)
            r.scale = gs;
        else if (app().commandDown())
            r.scale = fs;
        break;
    }
    default: break;
    }
    return r;
}

// ---- Applying

void FreeTransformTool::beginTransforming()
{
    FavelApp& a = app();
    mIgnoreInterrupts = true;
    if (a.getMoveBuffer()->favels.empty())
        a.generateMoveBuffer(true);
    a.copyToPrevoiusState();
    a.addUndoState(UndoField::ModifyMovebuffer, "Free Transform");
    mIgnoreInterrupts = false;
    mTransforming = true;
}

void FreeTransformTool::updateTransform(bool skipApply)
{
    FavelApp& a = app();
    // A cel that can't be drawn on keeps its cells: nothing is lifted or re-sampled.
    const bool refused = a.showWarningIfWeCantDraw();
    if (!mTransforming && !refused)
        beginTransforming();
    mConstrainedTransform = applyConstraints(mRawTransform);
    const Matrix m = mConstrainedTransform.toMatrix(getAxis());
    mInverseMatrix = m.inverse();
    if (refused || skipApply || m == mAppliedMatrix)
        return;
    resample(m);
}

void FreeTransformTool::resample(const Matrix& m)
{
    FavelApp& a = app();
    // A step re-samples the cells as they were lifted; the cel under them does not
    // change while they float, so only the floating cells start again.
    // The floating records' storage is reused, so that a step writes memory it already holds.
    MoveBuffer floating;
    floating.favels.swap(a.getMoveBuffer()->favels);
    // The lifted cells are laid out for sampling once, until they change.
    if (mLiftedSerial != a.getPreviousMoveBufferSerial()) {
        mLifted = FavelDrawer::layOutCells(a.getPreviousMoveBuffer(), nullptr, nullptr);
        mLiftedSerial = a.getPreviousMoveBufferSerial();
    }
    // The selection is made as the records are written; a refused conversion keeps the
    // records, which the selection is then made from.
    const bool listed =
        FavelDrawer::visualConvert(a.getPreviousMoveBuffer(), mLifted, floating, m, nullptr, nullptr, &a.document())
            .ok();
    // The re-sampled records come with their bounds, which only erased outline entries change.
    if (floating.pruneOutlines())
        floating.updateBounds();
    if (listed)
        a.setListedMoveBuffer(std::move(floating));
    else
        a.setMoveBuffer(std::move(floating));
    a.postRedraw("Free Transform Update", true);
    mAppliedMatrix = m;
    Util::redrawMainViewport("Freetransform updated", true, true);
}

// The open record's after state, which its close takes again, is what floats at the
// last press: the steps between presses copy nothing into it.
void FreeTransformTool::recordFloating()
{
    FavelApp& a = app();
    UndoField* record = a.newestUndoState();
    if (mTransforming && record && record->action == UndoField::ModifyMovebuffer && !record->finished)
        record->newMoveBuffer = *a.getMoveBuffer();
}

// ---- Keys, cursor and interruptions

void FreeTransformTool::nudge(IVec2 dir)
{
    if (app().shiftDown()) {
        ToolBase::nudge(dir);
        return;
    }
    mRawTransform.position.x += float(dir.x) / zoom();
    mRawTransform.position.y += float(dir.y) / zoom();
    updateTransform(false);
    Util::redrawMainViewport("Nudged\n", true, false);
}

int FreeTransformTool::getCursor(bool)
{
    switch (mHoverMode) {
    case ModeMove: return 21;
    case ModeRotate: return 22;
    case ModeScale: {
        const Vec3 c = boxCentre(), m = app().getLocalMousePos();
        return (c.x - m.x) * (c.y + m.y) < 0.0f ? 25 : 23;
    }
    default: return 1;
    }
}

bool FreeTransformTool::partialUndo()
{
    // Nothing transformed yet, or every press stepped back: the application's undo.
    if (!mTransforming || mHistory.empty())
        return false;
    Loggin::instance()(LOG_ECHO, "Partial free transform undo\n");
    mRawTransform = mHistory.back();
    mHistory.pop_back();
    updateTransform(false);
    return true;
}

bool FreeTransformTool::interrupt(Interrupt reason)
{
    if (reason == InterruptUndo)
        return !partialUndo();
    if (reason == InterruptOption || reason == InterruptShift)
        return false;
    if (mIgnoreInterrupts)
        return true;
    const bool commit = reason != InterruptEscape && reason != InterruptDelete;
    finish(commit);
    return commit;
}

void FreeTransformTool::finish(bool commit)
{
    FavelApp& a = app();
    if (mTransforming) {
        if (commit)
            a.finishUndoState();
        else
            cancelTransform();
    }
    switchTo(false);
    a.setTool(FavelApp::ClickMode(a.getPreviousTool()));
}

void FreeTransformTool::cancelTransform() { app().restorePreviousState(); }

// ---- Entering and leaving

void FreeTransformTool::switchTo(bool temporary)
{
    ToolBase::switchTo(temporary);
    mHistory.clear();
    mBounds = Vec4();
    if (FavelDrawer* drawer = app().getCurrentDrawer()) {
        const auto [corner, size] = drawer->getSelectionBounds(false);
        mBounds = Vec4(corner.x, corner.y, size.x, size.y);
    }
    initTransform();
    mMoveMode = ModeNone;
    mAppliedMatrix = mInverseMatrix = Matrix();
    mTransforming = false;
}

void FreeTransformTool::switchAway(bool)
{
    app().finishUndoState();
    mTransforming = false;
    mMoveMode = ModeNone;
    mLifted = FavelDrawer::LaidOutCells(); // its memory is the selection's size
    mLiftedSerial = 0;
}
