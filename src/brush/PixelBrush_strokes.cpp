// Pixel strokes: opening and closing them, the snapshot of the image at a stroke's
// start, and the pixel-delta undo records, queued for quick freehand strokes.
#include "brush/PixelBrush.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "files/UndoField.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"

#include <cstring>

namespace {

// The queue is flushed once its images hold this many bytes.
constexpr int64_t kMaxQueuedBytes = int64_t(256) << 20;

// Each image counts in full, even where neighbouring states are nearly alike: five RGBA images of
// 4000 x 4000 pixels come to 320,000,000 bytes and pass the limit of 268,435,456, while four stay
// under it.
int64_t queuedBytes(const std::vector<ImageData>& queue)
{
    int64_t bytes = 0;
    for (const ImageData& image : queue)
        bytes += image.byteCount();
    return bytes;
}

const char* strokeName(BDT::Action action)
{
    return action == BDT::Erase ? "Erase" : action == BDT::Select ? "Select" : "Paint";
}

} // namespace

// Two images without pixels are the same whatever their sizes, while a different offset alone
// tells two images apart. The sizes are compared before the bytes, because the memcmp reads a's
// byte count from both.
bool PixelBrush::sameImage(ImageData& a, ImageData& b)
{
    if (a.hasPixels() != b.hasPixels())
        return false;
    if (!a.hasPixels())
        return true;
    // A hash tells images apart; equal hashes are confirmed by the pixels.
    return a.getHash() == b.getHash() && a.width == b.width && a.height == b.height && a.offsetX == b.offsetX &&
        a.offsetY == b.offsetY && std::memcmp(a.pixels, b.pixels, size_t(a.byteCount())) == 0;
}

void PixelBrush::startStroke()
{
    // A second start during a stroke keeps the first snapshot, so that the undo record covers the
    // stroke from its beginning.
    if (mDoingStroke)
        return;
    mDragStarted = false;
    copyToPreviousState();
    mDoingStroke = true;
    mStrokeStartTime = now();
    mBakePending = false;
}

void PixelBrush::finishStroke()
{
    mTwoAxisStage = 0;
    if (!mDoingStroke)
        return;
    mBakePending = false;
    if (usingGPUBrushTool())
        bakeStrokeBuffer(false);
    mInputQ.clear();
    const bool queue = useUndoQueing();
    // This must be cleared before createUndoState or flushUndoQ runs: both lead back here through
    // flushUndoQ, and the early return above is what ends that recursion.
    mDoingStroke = false;
    const char* name = strokeName(mAction);
    FavelApp& app = FavelApp::instance();
    ImageData* image = currentImage();
    if (image) {
        app.getCurrentCel()->mPreviewNote = "Pixel Stroke";
        image->getHash();
    }
    if (queue) {
        // Only the state before the stroke is queued. Its state after is the next entry's image
        // or, for the last entry, the current image when the queue is flushed.
        ImageData before = mPreviousState.clone();
        before.name = name;
        mUndoQ.push_back(before);
        // Undo trims the image it puts back; the queued states are trimmed alike, so
        // that each record finds the image as the one before it left it.
        app.getCurrentCel()->trimImage(false);
        if (queuedBytes(mUndoQ) > kMaxQueuedBytes)
            flushUndoQ();
    } else {
        createUndoState(name, false, false);
    }
    // The image is fetched again, since trimming or recording may have changed it. On the queued
    // path the snapshot still shows the start of the stroke and is renewed here; createUndoState
    // normally has renewed it already.
    image = currentImage();
    if (image && !sameImage(*image, mPreviousState))
        copyToPreviousState();
    resetStrokeMask();
    app.addStrokeColorToPalette();
    pruneSnapPoints();
}

void PixelBrush::copyToPreviousState()
{
    FavelApp::instance().copyToPrevoiusState();
    previousPixelSelection = pixelSelection;
    const ImageData* image = currentImage();
    // A clone, so that painting into the cel's image leaves the snapshot as it was. Without an
    // image the snapshot is an empty ImageData.
    mPreviousState = image ? image->clone() : ImageData();
    mPreviousState.getHash();
}

void PixelBrush::restorePreviousState()
{
    FavelApp& app = FavelApp::instance();
    app.restorePreviousState();
    // A selection tool changes the selection and not the pixels, so just the selection goes back,
    // and its lookup is rebuilt to agree with it.
    if (app.usingSelectionTool()) {
        pixelSelection = previousPixelSelection;
        updateSelectionLookup();
    } else if (mPreviousState.valid && currentImage()) {
        app.getCurrentCel()->setImage(mPreviousState);
    }
}

void PixelBrush::createUndoState(const std::string& name, bool selectionOnly, bool onlyIfChanged)
{
    static float lastTime = 0.0f;
    // Queued strokes are older than this change, so their records must go in first. The image is
    // fetched after this call because the flush may trim it.
    flushUndoQ();
    FavelApp& app = FavelApp::instance();
    ImageData* image = currentImage();
    if (!image && !selectionOnly) {
        Util::debuggerBreak("Trying to create an image delta with no image");
        return;
    }
    if (!selectionOnly)
        app.getCurrentCel()->doneSettingPixels();
    bool delta;
    const float time = now();
    // A call within 0.3 seconds of the last one takes the pixels as changed, without comparing or
    // trimming. After a call at 10.0, one at 10.2 is quick and one at 10.6 compares again. The
    // first test keeps a clock that went back from counting as quick.
    if (time >= lastTime && time - lastTime < 0.3f) {
        Loggin::instance()(LOG_INFO, "Using fast-but-wasteful undo state creation\n");
        delta = !selectionOnly;
    } else {
        Loggin::instance()(LOG_INFO, "Using regular undo state creation\n");
        delta = image && !selectionOnly && !sameImage(*image, mPreviousState);
        if (delta && app.getCurrentCel()->trimImage(false))
            image = currentImage();
    }
    lastTime = time;
    bool selectionChanged = false;
    // With onlyIfChanged the pixels alone decide, and a changed selection is neither looked for
    // nor recorded. Otherwise a change in either is enough for a record.
    if (onlyIfChanged) {
        if (!delta)
            return;
    } else {
        selectionChanged = !sameSelection(previousPixelSelection, pixelSelection);
        if (!selectionChanged && !delta)
            return;
    }
    // While undo is suspended the snapshot still moves on, so the next record starts from here and
    // leaves the suspended change out.
    if (app.undoSuspended()) {
        if (delta)
            mPreviousState = image->clone();
        return;
    }
    if (delta) {
        createPixelDeltaUndoState(name, mPreviousState, *image);
        mPreviousState = image->clone();
        mPreviousState.getHash();
    } else {
        app.addUndoState(UndoField::PixelPaintSelect, name);
    }
    recordSnapTargets();
    if (selectionChanged)
        recordPixelSelections();
    app.finishUndoState();
}

// The record is returned still open, and the caller closes it with finishUndoState. It may be
// null, or carry no delta when an image is invalid or the delta fails.
UndoField* PixelBrush::createPixelDeltaUndoState(const std::string& name, ImageData& before, ImageData& after)
{
    UndoField* record = FavelApp::instance().addUndoState(UndoField::PixelPaintSelect, name);
    if (!record || !before.valid || !after.valid)
        return record;
    const ImageData d = after.makeDelta(before);
    if (!d.valid) {
        Util::debuggerBreak("Failed to make image delta!\n");
        return record;
    }
    Loggin::instance()(LOG_INFO, "delta (%i x %i) created from hash %i\n", d.width, d.height, int(before.getHash()));
    record->pixelDelta = d;
    record->oldImageSize = QMath::IVec2(before.width, before.height);
    record->oldImageOffset = QMath::IVec2(before.offsetX, before.offsetY);
    record->newImageSize = QMath::IVec2(after.width, after.height);
    record->newImageOffset = QMath::IVec2(after.offsetX, after.offsetY);
    return record;
}

void PixelBrush::flushUndoQ()
{
    FavelApp& app = FavelApp::instance();
    if (PixelBrush* tool = app.getCurrentToolAsPixelBrush())
        tool->finishStroke();
    if (mUndoQ.empty())
        return;
    Loggin::instance()(4, "Flushing PixelBrush undo queue (%i states)\n", int(mUndoQ.size()));
    std::vector<ImageData> queued;
    // The member is emptied before any record is made, so a nested flush finds nothing to do and
    // no state is recorded twice.
    queued.swap(mUndoQ);
    const float start = now();
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image)
        return;
    // The trim comes first, so that the last record ends at the image as it stays:
    // an undo finds the cel at the size its record left it.
    info.cel->trimImage(true);
    ImageData* current = currentImage();
    for (size_t i = 0; i < queued.size(); ++i) {
        // With states A, B and C queued, the records run A to B, B to C, and C to the current
        // image. Equal neighbours, from a stroke that changed nothing, make no record.
        ImageData& next = i + 1 < queued.size() ? queued[i + 1] : *current;
        if (!sameImage(queued[i], next)) {
            createPixelDeltaUndoState(queued[i].name, queued[i], next);
            app.finishUndoState();
        }
    }
    mPreviousState = current->clone();
    mPreviousState.getHash();
    Loggin::instance()(LOG_INFO, "Pixelbrush flushed %i undo states in %.2f ms\n", int(queued.size()),
                       double(now() - start) * 1000.0);
}

void PixelBrush::recordPixelSelections()
{
    if (UndoField* record = FavelApp::instance().getCurrentUndoField()) {
        record->oldPixelSelection = previousPixelSelection;
        record->newPixelSelection = pixelSelection;
    }
}

bool PixelBrush::hasPendingUndos() { return !mUndoQ.empty(); }

void PixelBrush::trimImageInAnUndoableFashion()
{
    ImageData* image = currentImage();
    if (!image)
        return;
    // The copy is taken before the trim, as the record needs the untrimmed pixels, size and
    // offset. When there is nothing to trim, no record is made.
    ImageData before = image->clone();
    FavelApp& app = FavelApp::instance();
    Cel* cel = app.getCurrentCel();
    if (!cel->trimImage(true))
        return;
    UndoField* record = createPixelDeltaUndoState("Trim Image", before, *cel->image());
    app.finishUndoState();
    // The trim undoes with the record before it. Adding it dropped the records to redo
    // (and may have dropped the oldest), so that record is found by its place now.
    const int count = app.getUndoCount();
    // With five records the trim's own is at index 4 and the one at index 3 gets linked. A trim
    // that is the sole record has nothing to link to.
    if (record && count >= 2 && app.getUndoState(count - 1) == record)
        app.getUndoState(count - 2)->linked = true;
}
