// The pixel transform's input, constraints and re-sampling.
#include "tools/PixelTransformTool.h"

#include "brush/PixelBrush.h"
#include "document/Favels.h"
#include "files/UndoField.h"
#include "foundation/AffineMatrix.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"
#include "io/ImageProcessing.h"
#include "render/GLCaps.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using QMath::IVec2;
using QMath::Matrix;
using QMath::Vec3;
using QMath::Vec4;

namespace {

FavelApp& app() { return FavelApp::instance(); }
// To the nearest whole number, halves away from zero.
float nearest(float v) { return std::round(v); }
Vec3 unitOrZero(Vec3 v)
{
    v.normalize();
    return v;
}

} // namespace

PixelTransformTool::PixelTransformTool() { mHideTopLeftToolbar = true; }

// Pointer positions and the layer's geometry have opposite y axes, so y is negated before the
// lookup.
Vec3 PixelTransformTool::pixelOf(Vec3 pos) { return PixelBrush::localToPixelSlow(Vec3(pos.x, -pos.y, pos.z)); }

float PixelTransformTool::unitsPerPixel()
{
    // The first column of the image transform is the image's width vector in canvas units: length
    // 2 over 400 pixels gives 0.005. Without an image or width the result is 1, so that callers
    // can still divide by it.
    const ImageData* image = PixelBrush::currentImage();
    const Matrix m = PixelBrush::currentImageTransform();
    return image && image->width > 0 ? Vec3(m[0], m[1], m[2]).length() / float(image->width) : 1.0f;
}

Vec3 PixelTransformTool::getAxis() const
{
    return Vec3(float(double(mBounds.x) + double(mBounds.z) * 0.5), float(double(mBounds.y) + double(mBounds.w) * 0.5),
                0.0f);
}

// ---- Hit test

int PixelTransformTool::getMoveModeForPos(Vec3 pos)
{
    if (!PixelBrush::currentImage())
        return ModeNone;
    // A position equal to mDownPos counts as the press itself, which is when the scale drag's grab
    // offset and anchor are captured; other positions leave them alone.
    return moveModeForPixel(pixelOf(pos), pos != mDownPos, unitsPerPixel());
}

int PixelTransformTool::moveModeForPixel(Vec3 p, bool changed, float px)
{
    const float zoom = app().view().zoom();
    const float x0 = mBounds.x, y0 = mBounds.y, w = mBounds.z, h = mBounds.w;
    // Taking the point back through the inverse turns the test against a rotated box into plain
    // comparisons with mBounds. The inverse is the one updateTransform stored last.
    const Vec3 local = mInverseMatrix.xformPt(Vec3(p.x, p.y, 0.0f));
    const bool inside = x0 <= local.x && local.x < x0 + w && y0 <= local.y && local.y < y0 + h;
    const Matrix mc = mConstrainedTransform.toMatrix(getAxis());
    float d = INFINITY;
    for (const Vec3& corner : {Vec3(x0, y0), Vec3(x0 + w, y0), Vec3(x0, y0 + h), Vec3(x0 + w, y0 + h)})
        d = std::min(d, (p - mc.xformPt(corner)).length());
    // Both radii are converted to image pixels to match d. The scale radius is tested first and so
    // wins where the two overlap; only beyond both does being inside the box count.
    if (!(d < kScaleRadius / zoom / px)) {
        if (d < kRotateRadius / zoom / px)
            return ModeRotate;
        return inside ? ModeMove : ModeNone;
    }
    const Vec3 c = getAxis();
    mScaleSign = IVec2(local.x < c.x ? -1 : 1, local.y < c.y ? -1 : 1);
    if (changed)
        return ModeScale;
    const Vec3 half(float(mScaleSign.x) * w * 0.5f, float(mScaleSign.y) * h * 0.5f, 0.0f);
    // The offset keeps the corner from jumping to the pointer when the drag begins. For a 10 x 6
    // box at 0, 0 without a transform, a press at (10.5, 6.5) gives offset (0.5, 0.5) and anchor
    // (0, 0).
    mGrabOffset = p - mc.xformPt(c + half);
    mAnchor = mc.xformPt(c - half);
    // The anchor snaps to a whole pixel.
    mAnchorLocal = mc.inverse().xformPt(Vec3(nearest(mAnchor.x), nearest(mAnchor.y), 0.0f));
    return ModeScale;
}

// ---- Press, drag and release

void PixelTransformTool::mouseDrag(Vec3 from, Vec3 to)
{
    if (!PixelBrush::currentImage())
        return;
    const Vec3 pf = pixelOf(from), pt = pixelOf(to);
    switch (mMoveMode) {
    case ModeNone: mHoverMode = getMoveModeForPos(to); return;
    // Measured from the press, not from the previous event, so rounding doesn't build up during a
    // long drag.
    case ModeMove: mRawTransform.position = mStartTransform.position + (pt - pixelOf(mDownPos)); break;
    case ModeRotate: {
        // The turn is measured around the centre as shown now, with any move included; when turnBy
        // returns false nothing is re-sampled.
        const Vec3 c = mConstrainedTransform.toMatrix(getAxis()).xformPt(getAxis());
        if (!turnBy(pf - c, pt - c))
            return;
        break;
    }
    case ModeScale:
        if (!dragScaleTo(pt))
            return;
        break;
    }
    updateTransform(false);
    Util::forceOccasionalRedraw("Pixel transform update");
}

bool PixelTransformTool::dragScaleTo(Vec3 pt)
{
    const float w = mBounds.z, h = mBounds.w;
    // w and h are divisors below, so a box without area must leave here.
    if (mScaleSign == IVec2(0, 0) || w == 0.0f || h == 0.0f)
        return false;
    const bool fromCentre = shouldScaleFromCenter();
    const Vec3 c = getAxis();
    // The side of the grabbed corner as seen from the anchor, +1 or -1 per axis.
    const float kx = 2.0f * (c.x - mAnchorLocal.x) / w, ky = 2.0f * (c.y - mAnchorLocal.y) / h;
    const Vec3 target = pt - mGrabOffset;
    // From the centre the pointer spans only half the box, which is why k doubles the distance
    // below. Otherwise the distance runs from the opposite corner.
    const Vec3 origin = fromCentre ? mRawTransform.position + Vec3(c.x, c.y, 0.0f) : mAnchor;
    const Vec3 d = target - origin;
    const Matrix mc = mConstrainedTransform.toMatrix(c);
    const Vec3& shown = mConstrainedTransform.scale;
    // Divided by the scale, an axis keeps its direction while the image is mirrored.
    const Vec3 ux = unitOrZero(Vec3(mc[0], mc[1], mc[2]) / (shown.x != 0.0f ? shown.x : 1.0f));
    const Vec3 uy = unitOrZero(Vec3(mc[4], mc[5], mc[6]) / (shown.y != 0.0f ? shown.y : 1.0f));
    const float k = fromCentre ? 2.0f : 1.0f;
    // Projects the drag onto the box's own axes, giving signed sizes in pixels. With a 10 pixel
    // wide box anchored at x = 0, kx is 1: a target at 15 gives scale 1.5, one at -5 gives -0.5
    // and mirrors.
    float sx = kx * ux.dot(d) * k, sy = ky * uy.dot(d) * k;
    // Close to 0 or 1 means the box axes lie within about half a degree of the pixel grid; at
    // other angles whole-pixel sizes wouldn't line up with it.
    const float s = std::fabs(std::sin(mConstrainedTransform.angle * float(M_PI) / 180.0f));
    if (shouldSmartSnap() && (s < 0.01f || s > 0.99f)) {
        sx = nearest(sx);
        sy = nearest(sy);
    }
    // At least one pixel wide and high.
    if (std::fabs(sx) < 1.0f)
        sx = 1.0f;
    if (std::fabs(sy) < 1.0f)
        sy = 1.0f;
    Vec3& scale = mRawTransform.scale;
    scale.x = sx / w;
    scale.y = sy / h;
    std::printf("raw scale:  %.2f x %.2f\n", double(scale.x), double(scale.y));
    if (shouldScaleOneToOne()) {
        // The larger magnitude goes to both axes while each keeps its sign: 1.5 and -0.5 become
        // 1.5 and -1.5.
        const float larger = std::max(std::fabs(scale.x), std::fabs(scale.y));
        scale.x = std::copysign(larger, scale.x);
        scale.y = std::copysign(larger, scale.y);
    }
    mConstrainedTransform = applyConstraints(mRawTransform);
    // Changing the scale carries the anchor to p1, so the position is shifted by the difference to
    // hold that corner still: p1.x = -2.5 with mAnchor.x = 0 adds 2.5.
    const Vec3 p1 = mConstrainedTransform.toMatrix(c).xformPt(mAnchorLocal);
    if (fromCentre)
        mRawTransform.position = mStartTransform.position;
    else
        mRawTransform.position += mAnchor - p1;
    return true;
}

// ---- Constraints

Transform PixelTransformTool::applyConstraints(Transform t) const
{
    if (!PixelBrush::currentImage())
        return t;
    // Despite being const this can change the selection: selected favels become a pixel selection
    // before the constraints apply.
    if (app().hasFavelSelection() && !PixelBrush::hasPixelSelection())
        PixelBrush::convertFavelSelectionToPixelSelection(false);
    return constrain(t);
}

Transform PixelTransformTool::constrain(Transform t) const
{
    Transform r = t;
    if (shouldSmartSnap()) {
        // Snaps a copy, so the raw angle can keep growing between steps: 37 degrees shows as 30,
        // 38 as 45.
        if (mMoveMode == ModeRotate)
            r.angle = 15.0f * nearest(t.angle / 15.0f);
        if (mMoveMode == ModeMove) {
            r.position.x = float(int(t.position.x + 0.5f));
            r.position.y = float(int(t.position.y + 0.5f));
        }
    }
    if (mMoveMode == ModeScale) {
        // A 10 pixel box at scale 0.03 would be 0.3 pixels wide; int(0.8) is 0, so the scale
        // becomes 0.1, one pixel.
        const float w = mBounds.z, h = mBounds.w;
        if (w != 0.0f && int(t.scale.x * w + 0.5f) == 0)
            r.scale.x = 1.0f / w;
        if (h != 0.0f && int(t.scale.y * h + 0.5f) == 0)
            r.scale.y = 1.0f / h;
    }
    return r;
}

// ---- Re-sampling

Matrix PixelTransformTool::imageMatrix(const Matrix& m, Vec4 bounds)
{
    // Shifts to box coordinates and back around m. If m doubles x about 0 and the box starts at
    // 10, source pixel 0 goes to 10, then 20, then 10 relative to the box.
    Matrix r = QMath::translation(Vec3(-bounds.x, -bounds.y, 0.0f)) * m * QMath::translation(Vec3(bounds.x, bounds.y, 0.0f));
    // Elements 12 and 13 are the x and y shift; rounding to thousandths turns 2.9999998 into 3.
    for (const int i : {12, 13})
        r[i] = 0.001f * nearest((r[i] + 0.0001f) * 1000.0f);
    return r;
}

ImageData::PixelSamplingMethod PixelTransformTool::samplingFor(const Transform& t, int preferred)
{
    // The whole-degree test must accompany the cast, which would cut 90.5 down to 90. Negative
    // quarter turns pass too.
    const bool quarterTurn = t.angle == std::trunc(t.angle) && int(t.angle) % 90 == 0;
    if (quarterTurn && t.scale.x == 1.0f && t.scale.y == 1.0f)
        return ImageData::SAMPLE_NEAREST;
    return ImageData::PixelSamplingMethod(std::clamp(preferred, 0, 2));
}

ImageData PixelTransformTool::resampled(std::string& problem) const
{
    // Starts from the untouched source each time, so sampling losses don't add up over a drag. The
    // size is checked before any pixels are made.
    const Matrix r = imageMatrix(mConstrainedTransform.toMatrix(getAxis()), mBounds);
    const Util::PixelRect rect = Util::transformedRect(mSourceImage, r);
    const int64_t side = GLCaps::maxRenderbufferSize();
    if (rect.width < 1 || rect.height < 1 || rect.width * rect.height > ImageData::kMaxPixels || rect.width > side ||
        rect.height > side) {
        problem = "The transformed pixels would be " + std::to_string(rect.width) + " x " +
                  std::to_string(rect.height) + ", more than an image can hold here.";
        return ImageData();
    }
    return Util::transformImage(mSourceImage, r,
                                samplingFor(mConstrainedTransform, Prefs::instance().PixelFreeTranformSampleMode));
}

// The first change lifts the pixels and opens the undo record; every change then refreshes the
// constrained transform and its inverse, and finally re-samples and floats the result. With
// skipApply it stops before re-sampling, so the box and hit test still follow.
void PixelTransformTool::updateTransform(bool skipApply)
{
    FavelApp& a = app();
    if (a.showWarningIfWeCantDraw())
        return;
    if (!mTransforming) {
        // Held during the lift and the undo record, and cleared on both ways out of this block.
        mIgnoreInterrupts = true;
        if (!PixelBrush::hasMoveBuffer()) {
            PixelBrush::generateMoveBuffer(true, true);
            mMoveBufferBefore = PixelBrush::moveBuffer;
        }
        // Nothing floats: there is nothing to transform and nothing to record.
        if (mMoveBufferBefore.empty()) {
            mIgnoreInterrupts = false;
            return;
        }
        if (UndoField* record = a.addUndoState(UndoField::ModifyPixelMoveBuffer, "Free Transform"))
            record->oldPixelMoveBuffer = mMoveBufferBefore;
        mSourceImage = mMoveBufferBefore.toImage(false);
        // imageMatrix expects the source's origin at the box's top-left pixel, so the image's own
        // offsets are dropped.
        mSourceImage.offsetX = mSourceImage.offsetY = 0;
        mIgnoreInterrupts = false;
        mTransforming = true;
    }
    mConstrainedTransform = applyConstraints(mRawTransform);
    const Matrix m = mConstrainedTransform.toMatrix(getAxis());
    mInverseMatrix = m.inverse();
    // An unchanged matrix is skipped only while the button is down; at release the code must go on
    // to record the after state.
    if ((m == mAppliedMatrix && mMouseIsDown) || skipApply)
        return;
    const ImageData* image = PixelBrush::currentImage();
    if (!image)
        return;
    std::string problem;
    const ImageData out = resampled(problem);
    if (!out.hasPixels()) {
        // The last result stays floating, and the box with it.
        a.showWarning(problem);
        mRawTransform = mConstrainedTransform = mAppliedTransform;
        // Without this the hit test would still use the refused box.
        mInverseMatrix = mAppliedMatrix.inverse();
        return;
    }
    const Transform& t = mConstrainedTransform;
    Loggin::instance()(LOG_ECHO, "PixelTransform: dp: (%.2f, %.2f). theta: %.2f. scale: %.2f, %.2f, filter: %i\n",
                       double(t.position.x), double(t.position.y), double(t.angle), double(t.scale.x),
                       double(t.scale.y), int(samplingFor(t, Prefs::instance().PixelFreeTranformSampleMode)));
    // The result floats from the box corner's image pixel, in the area's coordinates.
    const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
    // Image pixel minus the area's minimum: a box at 40, an offset of -3 and minX 32 give 5.
    PixelBrush::pasteImage(out, IVec2(int(mBounds.x) + out.offsetX - info.minX, int(mBounds.y) + out.offsetY - info.minY),
                           true);
    if (!mMouseIsDown)
        recordFloatingAfter();
    // Set only once the result floats, since a refused change falls back to these values.
    mAppliedMatrix = m;
    mAppliedTransform = t;
}

// The open "Free Transform" record keeps what floats now as its after state.
void PixelTransformTool::recordFloatingAfter()
{
    UndoField* record = app().newestUndoState();
    // Checks that the newest record is still this tool's open one, so that another action's record
    // isn't overwritten.
    if (record && record->action == UndoField::ModifyPixelMoveBuffer && !record->finished)
        record->newPixelMoveBuffer = PixelBrush::moveBuffer;
}

void PixelTransformTool::cancelTransform()
{
    // Puts back the earlier pixels and makes them the record's after state too, so both agree.
    PixelBrush::setMoveBuffer(mMoveBufferBefore);
    recordFloatingAfter();
}

// ---- Cursor, overlay, entering and leaving

int PixelTransformTool::getCursor(bool)
{
    const Vec3 m = pixelOf(app().getLocalMousePos());
    const Vec3 c = mConstrainedTransform.toMatrix(getAxis()).xformPt(getAxis());
    switch (mHoverMode) {
    case ModeMove: return 21;
    case ModeRotate: return 22;
    // The product is positive when the pointer is up-left or down-right of the shown centre, which
    // picks the cursor for that diagonal.
    case ModeScale: return (c.x - m.x) * (c.y - m.y) > 0.0f ? 25 : 23;
    default: return 1;
    }
}

void PixelTransformTool::drawOverlay()
{
    const ImageData* image = PixelBrush::currentImage();
    if (!PixelBrush::hasPixelSelection() || !image || image->width <= 0 || image->height <= 0)
        return;
    glPushMatrix();
    glMultMatrixf(app().mCurrentLayerTransform.m);
    glMultMatrixf(PixelBrush::currentImageTransform().m);
    // Maps image pixels to the unit square whose y runs up: in an image 200 high, row 0 lands at 1
    // and row 200 at 0.
    glTranslatef(0.0f, 1.0f, 0.0f);
    glScalef(1.0f / float(image->width), -1.0f / float(image->height), 1.0f);
    const Matrix mc = mConstrainedTransform.toMatrix(getAxis());
    const float x0 = mBounds.x, y0 = mBounds.y, w = mBounds.z, h = mBounds.w;
    // The corner takes the shift through xformPt; the edges are directions, so xformVec leaves it
    // out.
    drawTransformBox(mc.xformPt(Vec3(x0, y0, 0.0f)), mc.xformVec(Vec3(w, 0.0f, 0.0f)), mc.xformVec(Vec3(0.0f, h, 0.0f)),
                     5.0f / app().view().zoom() / unitsPerPixel(), mMoveMode != ModeNone);
    glPopMatrix();
}

void PixelTransformTool::switchTo(bool temporary)
{
    FreeTransformTool::switchTo(temporary);
    mBounds = PixelBrush::getSelectionBounds(true);
    mSourceImage = ImageData();
    // Serves as the before state when pixels already float; otherwise updateTransform replaces it
    // after lifting.
    mMoveBufferBefore = PixelBrush::moveBuffer;
    mAppliedTransform = Transform();
}

void PixelTransformTool::switchAway(bool temporary)
{
    // The base class goes first, while the earlier buffer and the source image still exist.
    FreeTransformTool::switchAway(temporary);
    mMoveBufferBefore = PixelMoveBuffer();
    mSourceImage = ImageData();
}
