// Pointer input of the pixel tools: the press opens or continues a stroke, each drag
// queues up to two samples and steps once enough are queued, the release closes the
// stroke or leaves a quick dab open to bake with the next.
#include "brush/PixelBrush.h"

#include "document/Favels.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilGUIHooks.h"

#include <cmath>

using QMath::Vec3;

namespace {

// Tool positions and the image transform run y in opposite directions, so a position passes
// through here before localToPixel or localToPixelSlow. Flipping twice gives the point back.
Vec3 flipped(Vec3 p) { return Vec3(p.x, -p.y, p.z); }

// Compares sample positions, which are in pixels, within a hundredth of a pixel on each axis; z is
// ignored.
bool nearXY(Vec3 a, Vec3 b) { return std::fabs(a.x - b.x) <= 0.01f && std::fabs(a.y - b.y) <= 0.01f; }

} // namespace

// Seconds. The scaling is done in double so that the microsecond count is narrowed to float just
// once. A float still gets coarser as it grows: past 131072 s its steps are about 0.016 s.
float PixelBrush::now() { return float(double(quickprof::Profiler::instance().getTimeMicroseconds()) * 1e-6); }

// Fractional pixel position plus the image's offset. The sum stays put when the image grows to the
// left during a stroke: pixel 5 at offset 0 becomes pixel 15 at offset -10, and both give 5.
// Queued samples therefore stay comparable. Without an image the result is the zero vector.
Vec3 PixelBrush::samplePosition(Vec3 pos)
{
    const ImageData* image = currentImage();
    const Vec3 pixel = localToPixelSlow(flipped(pos));
    return image ? pixel + Vec3(float(image->offsetX), float(image->offsetY), 0.0f) : pixel;
}

float PixelBrush::samplePressure(bool previous)
{
    FavelApp& app = FavelApp::instance();
    if (app.getPressureMode() == 0)
        return 1.0f;
    return previous ? app.input().previousPenPressure() : app.input().penPressure();
}

// Holds at most one link. A quick dab leaves mouseUp before the link is released, so the next
// press finds it still here and keeps using it.
void PixelBrush::openUndoLinker()
{
    if (!mUndoLinker)
        mUndoLinker = std::make_unique<UndoLinker>(FavelApp::instance(), "", false);
}

void PixelBrush::mouseDown(Vec3 pos, bool rightButton)
{
    if (rightButton)
        return;
    gInputPoints.clear();
    mLastDrag = QMath::IVec2(0, 0);
    gLastSplotPos = Vec3(0, 0, 9999);
    mLastSplotTime = now();
    ToolBase::mouseDown(pos, false);
    const bool moving = mSelectionMode == BDT::MoveSelection;
    // Opening a link closes the open record, and with it an open stroke: the link
    // comes first.
    if (!isFavelsSelector() && !(usingDelayedExecutionTool() && !moving))
        openUndoLinker();
    bool clear = true;
    // A stroke left open by a quick dab is continued without clearing when baking is deferred.
    // Otherwise a press that isn't moving the selection starts a new one.
    if (mDoingStroke)
        clear = !useDeferredBaking();
    else if (mSelectionMode != BDT::MoveSelection)
        startStroke();
    if (usingGPUBrushTool())
        updateSelectionTexture();
    verifySelectionLookupSize();
    // Favel selection goes its own way from here: the old selection is kept for comparison, and a
    // link is needed only when the press modifies an existing selection instead of replacing it.
    if (isFavelsSelector()) {
        previousPixelSelection = pixelSelection;
        if (mSelectionMode != BDT::Replace && !pixelSelection.empty())
            openUndoLinker();
        BasicDrawingTool::mouseDown(pos, false);
        return;
    }
    if (usingMultiClickTool() && !moving)
        addMultiPoint(flipped(snapMouse(pos)), 1);
    if (mScope == BDT::Lasso && !moving && !lassoIsPolygon()) {
        mLassoPoints.clear();
        addLassoPoint(flipped(pos));
    }
    // These tools draw later, so the press stops before the snapshot, the mask reset and the first
    // execute.
    if (usingDelayedExecutionTool() && !moving)
        return;
    if ((mScope == BDT::FillRegion || mScope == BDT::DragLine) && samplesAllLayers())
        FavelApp::instance().updatePixelComposite();
    mAngleSnapIndex = -1;
    // Floating pixels land before the snapshot below is taken, so that the snapshot contains them.
    // A move keeps them floating, because the drag is about to shift them.
    if (!moving)
        dropMoveBuffer(false);
    ImageData* image = currentImage();
    // The copy is skipped when the snapshot already matches. Multi-click tools keep the one they
    // have, since mouseDrag restores it between clicks.
    if (!usingMultiClickTool() && image && !sameImage(*image, mPreviousState))
        copyToPreviousState();
    checkPixelSelectionLookup();
    const InputState& keys = FavelApp::instance().input();
    // A key already held at the press counts as unreleased until update sees it up; from then on
    // the flag stays true until the next press.
    mOptionReleased = !keys.optionDown();
    mShiftReleased = !keys.shiftDown();
    resetStrokeMask();
    ToolBase::mouseDown(pos, false);
    const Vec3 snapped = snapMouse(pos);
    mDownPos = snapped;
    mRawMousePos = pos;
    mSnappedMousePos = mLastPos = snapped;
    if (moving)
        return;
    // With something selected, a replacing press just deselects and ends here; the next press
    // starts the new selection.
    if (mAction == BDT::Select && mSelectionMode == BDT::Replace && !pixelSelection.empty()) {
        selectNone();
        copyToPreviousState();
        return;
    }
    if (mScope == BDT::Lasso)
        return;
    acquire();
    const PixelSharedInfo info = gatherSharedData();
    gLastDistance = 0.0f;
    const Vec3 pixel = localToPixelSlow(flipped(pos));
    // Relative to the paintable area's corner, not the image's: with minX at -20, image pixel 5
    // becomes 25.
    gLastPos = Vec3(pixel.x - float(info.minX), pixel.y - float(info.minY), pixel.z);
    execute(clear);
}

// Also runs while the pointer hovers. With the button up, only the selection hover and the
// multi-click preview are served before the early return.
void PixelBrush::mouseDrag(Vec3 from, Vec3 to)
{
    verifySelectionLookupSize();
    mRawMousePos = to;
    mSnappedMousePos = snapMouse(to);
    const bool buttonUp = !mMouseIsDown;
    const bool moving = mSelectionMode == BDT::MoveSelection;
    if (mAction == BDT::Select && buttonUp)
        followHover(to);
    if (usingMultiClickTool() && !moving) {
        dragMultiPoint(snapMouse(from), snapMouse(to));
        if (isPreviewable() && buttonUp && mDoingStroke) {
            restorePreviousState();
            acquire();
            execute(false);
            Util::forceOccasionalRedraw("Previewable tool drawing");
        }
    }
    if (buttonUp)
        return;
    if (mScope == BDT::Lasso && !moving && !lassoIsPolygon())
        addLassoPoint(flipped(to));
    if (moving && currentImage()) {
        mAnchor = mDownPos;
        const PixelSharedInfo info = gatherSharedData();
        const int w = info.image->width, h = info.image->height;
        const QMath::IVec2 d0 = localToPixel(flipped(snapMouse(mDownPos)), w, h, info.inverseTransform);
        const QMath::IVec2 d1 = localToPixel(flipped(snapMouse(to)), w, h, info.inverseTransform);
        // The shift is the whole distance since the press less what was already applied, so
        // rounding to whole pixels can't add up over a long drag. Distances of 3 and then 7 pixels
        // move the selection by 3 and then 4.
        moveSelection(d1 - d0 - mLastDrag, true, false);
        mLastDrag = d1 - d0;
    }
    const bool previewable = isPreviewable();
    // A previewed shape is redrawn from the snapshot on each drag; without the restore, its
    // earlier positions would pile up in the image.
    if (previewable) {
        restorePreviousState();
        resetStrokeMask();
    }
    if (!previewable && mScope != BDT::Freehand && mScope != BDT::Rectangle)
        return;
    if (mAction == BDT::Select && moving) {
        mLastPos = snapMouse(to);
        return;
    }
    if (mAction != BDT::Select && mScope == BDT::Freehand)
        freehandStep(from, to);
    else
        shapeStep(from, to);
    mLastPos = snapMouse(to);
}

// The start of the drag is sampled only when the queue is empty; later drags add just their end.
// From an empty queue the first drag leaves two samples and draws nothing. The second makes three,
// the mirrored one makes four, and drawing begins.
void PixelBrush::freehandStep(Vec3 from, Vec3 to)
{
    const Vec3 a = samplePosition(snapMouse(from));
    const float t = now();
    const float p = samplePressure(false);
    if (mInputQ.empty()) {
        if (from == to)
            return;
        addInputQPoint({a, p, t});
    }
    const Vec3 b = samplePosition(snapMouse(to));
    // A sample where the newest already is adds nothing.
    if (b == mInputQ.back().pos)
        return;
    addInputQPoint({b, p, t});
    const bool constrained = !mBrush.subPixel && mBrush.spacing == 0.0f && FavelApp::instance().input().shiftDown();
    if (!constrained && mInputQ.size() == 3 && gInputPoints.size() == 3) {
        // A mirrored first sample, so that the curve starts at the first real one.
        const InputPoint& first = mInputQ[0];
        const InputPoint& second = mInputQ[1];
        // First and second samples at x 10 and 14 put the mirrored one at 6; times 2.0 and 2.1 put
        // it at 1.9. Pressure is copied, as mirroring could take it out of range.
        mInputQ.push_front({first.pos * 2.0f - second.pos, first.pressure, first.time * 2.0f - second.time});
    }
    // A smoothed step needs four samples, a constrained one three.
    if (mInputQ.size() <= 3 && !(constrained && mInputQ.size() > 2))
        return;
    bool clear = false;
    // The press drew its splot before any direction was known. The first step therefore clears it
    // and moves the last splot position back by one spacing against the drag, so that the stroke
    // starts again facing the right way. A zero-length move has no direction and is skipped.
    if (mBrush.directional && mBrush.getBrushType() != BrushType::Airbrush && !mDragStarted) {
        clear = true;
        Vec3 v = mRawMousePos - from;
        if (v.length() > 0.0f) {
            const Brush brush = currentBrush(true);
            const float s = brush.spacing > 0.01f ? brush.spacing * float(FavelApp::instance().getBrushSize()) : 4.0f;
            gLastSplotPos -= v / v.length() * s;
            drawStrokeToBuffer({}, true, nullptr, brush);
        }
    }
    if (constrained)
        doConstrainedStep(false);
    else
        doNextSmoothedStep(false, false, currentBrush(true));
    execute(clear);
    mDragStarted = true;
}

// Keeps the queue down to the two ends of the current segment. With p, q queued, a drag from q to
// s gives p, q, s and is trimmed to q, s; if the drag starts elsewhere, at r, the result is r, s.
void PixelBrush::shapeStep(Vec3 from, Vec3 to)
{
    // The start is dated 0.05 s back and takes the previous pressure, so the segment has a
    // duration and a pressure change even though both ends are sampled now.
    const float t0 = now() - 0.05f;
    const float p0 = samplePressure(true);
    const Vec3 a = samplePosition(snapMouse(from));
    const Vec3 b = samplePosition(snapMouse(to));
    if (mInputQ.size() == 3) {
        addInputQPoint({a, p0, t0});
        doNextSmoothedStep(false, false, currentBrush(true));
        execute(false);
    }
    while (mInputQ.size() >= 3)
        mInputQ.pop_front();
    if (mInputQ.empty() || !nearXY(mInputQ.back().pos, a))
        addInputQPoint({a, p0, t0});
    if (!nearXY(mInputQ.back().pos, b))
        addInputQPoint({b, samplePressure(false), now()});
    while (mInputQ.size() >= 3)
        mInputQ.pop_front();
    acquire();
    execute(false);
}

void PixelBrush::mouseUp(Vec3 pos, bool rightButton)
{
    ToolBase::mouseUp(pos, rightButton);
    const bool moving = mSelectionMode == BDT::MoveSelection;
    const bool lasso = mScope == BDT::Lasso && !moving;
    if (usingMultiClickTool() && !moving)
        addMultiPoint(flipped(pos), 2);
    else if (lasso && !mLassoPoints.empty())
        lassoUpclick(pos);
    if (updateSelectionVectorOnUpclick) {
        updateSelectionFromLookup();
        calcSelectionOutline();
    }
    mMouseUpTime = now();
    bool flush = false;
    if (mAction == BDT::Select && moving) {
        if (Cel* cel = FavelApp::instance().getCurrentCel())
            cel->mPreviewNote = "Moved pixels";
        mDoingStroke = false;
    } else {
        const float held = mMouseUpTime - mDownTime;
        if (held < mDeferredBakeMaxLength) {
            // Both the press and the stroke as a whole must be short, so a run of dabs can't keep
            // one stroke open forever. Returning here leaves the undo link open as well.
            if (useDeferredBaking() && mDoingStroke && mMouseUpTime - mStrokeStartTime < mDeferredBakeMaxTime) {
                // A quick dab: the stroke stays open and bakes with the next or after a pause.
                mInputQ.clear();
                mBakePending = true;
                return;
            }
        } else {
            // Only a freehand press held long enough flushes the undo queue.
            flush = mScope == BDT::Freehand;
        }
        // Lasso and multi-click shapes were dealt with above; a release doesn't by itself end
        // them.
        if (!lasso && !usingMultiClickTool())
            finishStroke();
    }
    // Released after finishStroke, so that what the stroke records still falls inside the link.
    mUndoLinker.reset();
    if (flush)
        flushUndoQ();
    Util::updateGUIValues(false);
}

bool PixelBrush::update(float)
{
    const float time = now();
    // An open dab is baked once the stroke is too old, or after a long enough pause since the
    // release. A pressed button holds both off.
    if (!mMouseIsDown && useDeferredBaking() && mDoingStroke &&
        (time - mStrokeStartTime > mDeferredBakeMaxTime || (mBakePending && time - mMouseUpTime > mDeferredBakeDelay))) {
        Loggin::instance()(LOG_INFO, "Doing deferred bake\n");
        finishStroke();
    }
    // An airbrush keeps flowing while the pointer rests.
    if (mBrush.airbrush && mDoingStroke && mMouseIsDown && time - mLastSplotTime > 0.05f)
        drawSingleSplot();
    if (mNeedsBrushIconUpdate)
        doBrushPreviewUpdate();
    const InputState& keys = FavelApp::instance().input();
    mOptionReleased = mOptionReleased || !keys.optionDown();
    mShiftReleased = mShiftReleased || !keys.shiftDown();
    // The snapshot is retaken once it has no pixels (interrupts drop it), not every
    // frame: a blank image is not marked valid.
    if (mAction != BDT::Select && !mPreviousState.hasPixels() && currentImage())
        copyToPreviousState();
    return false;
}
