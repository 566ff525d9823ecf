// Adding, removing, moving and doubling frames. A frame edit moves three things
// together: the frame records (cel tables, previews), the cels' key frames and each
// layer's property slices and cel loops; each edit is one undo step.
#include "document/Favels.h"

#include "document/Layer.h"
#include "document/PreviewIcon.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"

#include <algorithm>
#include <cmath>

namespace {

// Where key frame k goes when frame from moves to to.
int movedFrame(int k, int from, int to)
{
    // Moving 2 to 5 sends key 2 to 5, while 3, 4 and 5 close the gap as 2, 3 and 4; keys 1 and 6
    // stay.
    if (k == from)
        return to;
    if (to > from && k > from && k <= to)
        return k - 1;
    // The other direction makes room instead: moving 5 to 2 turns 2, 3 and 4 into 3, 4 and 5.
    if (to < from && k >= to && k < from)
        return k + 1;
    return k;
}

} // namespace

// Returns true, after logging, when the frames do not fit. Comparing with the room left, not with
// a sum, keeps a very large request from overflowing.
bool FavelApp::refuseFrameLimit(int adding)
{
    if (adding <= kMaxFrames - mDocument.mFrameCount)
        return false;
    Loggin::instance()(LOG_ECHO, "Can't have more than %i frames (%i more asked for)", kMaxFrames, adding);
    return true;
}

// Frame records first..last move by delta with their previews and notes, and every
// layer's preview icons with them.
void FavelApp::moveFrameRecords(int first, int last, int delta)
{
    // Copying a record copies its number as well, so the number is set again for the new place.
    // Layers without preview icons are passed over.
    const auto move = [&](int f) {
        KeyFrame& moved = mDocument.mFrames[size_t(f + delta)];
        moved = mDocument.mFrames[size_t(f)];
        moved.number = f + delta;
        for (int l = -1; l < getLayerCount(); ++l) {
            std::vector<PreviewIcon>& icons = getLayer(l)->mIcons;
            if (!icons.empty())
                icons[size_t(f + delta)] = icons[size_t(f)];
        }
    };
    // Source and target ranges can overlap, so copying starts at the end that faces the target.
    // Moving 3..5 by 1 copies 5, 4, then 3; starting with 3 would overwrite 4 before it was
    // copied. An empty range, with first above last, moves nothing.
    if (delta > 0) {
        for (int f = last; f >= first; --f)
            move(f);
    } else {
        for (int f = first; f <= last; ++f)
            move(f);
    }
}

// The static properties are changed on a copy and handed to setStaticLayerProperties, not edited
// in place. A positive delta stands for inserted frames, a negative one for removed frames.
void FavelApp::adjustLayerLoops(int layer, int frame, int delta)
{
    Layer* target = getLayer(layer);
    if (!target || (target->mType != Layer::LayerPlain && target->mType != Layer::LayerMask) ||
        target->mStatic.loops.empty())
        return;
    Layer::StaticProps props = target->mStatic;
    props.adjustLoops(frame, delta);
    setStaticLayerProperties(layer, props, true);
}

// Puts count copies of the current frame right after it and makes the last of them current. The
// steps go from frame records to property slices to layer loops, with the frame record closed
// before the slices are touched.
void FavelApp::addFrame(int count)
{
    ScopedBlock block("addFrame");
    if (count <= 0)
        return;
    UndoLinker linker(*this, "Add Frame", false);
    if (refuseFrameLimit(count))
        return;
    UndoRecordScope frames(*this, UndoField::ModifyFrames, count > 1 ? "Add Frames" : "Add Frame");
    for (int i = 0; i < count; ++i)
        mScripting.pushLogEvent("AddFrame");

    const int c = mDocument.mCurrentFrame;
    const int n = mDocument.mFrameCount;
    // Frames added after the last one only lengthen the timeline: nothing keyed moves.
    const bool inserting = c < n - 1;
    mDocument.mFrameCount = n + count;
    // With 10 frames, frame 3 current and 2 to add, records 4..9 move to 6..11, and 4 and 5 become
    // copies of 3. When the current frame is the last one, the range is empty.
    moveFrameRecords(c + 1, n - 1, count);
    for (int f = c + 1; f <= c + count; ++f) {
        KeyFrame& added = mDocument.mFrames[size_t(f)];
        added = mDocument.mFrames[size_t(c)];
        added.number = f;
        added.previewStatus = "No preview data yet\n";
        for (int l = -1; l < getLayerCount(); ++l)
            invalidateLayerIcon(*getLayer(l), f);
    }
    frames.finish();
    if (inserting) {
        // Slices go in from the lowest frame up, each at its final index, and each undo record is
        // made once its slice is in place.
        for (int f = c + 1; f <= c + count; ++f) {
            for (int l = -1; l < getLayerCount(); ++l)
                getLayer(l)->insertBlankSlice(f);
            if (frames.recording())
                createInsertSliceUndo(f);
        }
    }
    // Appending first tries the cheaper way of extending the layer tables from the old count n. If
    // that reports false, or frames were inserted in between, the full sync runs instead.
    const bool extended = !inserting && mDocument.extendLayerFrames(n);
    if (!extended)
        syncAnimationDataToFrames();
    setCel(mDocument.mCurrentLayer, c + count);
    if (frames.recording())
        finishUndoState();
    if (inserting) {
        for (int l = 0; l < getLayerCount(); ++l)
            adjustLayerLoops(l, c, count);
    }
    postCelUpdate();
    Util::redrawMainViewport("Added a frame.  Want previews.", true, false);
    Util::updateFramePreviewInUI(-1);
    // The layer tables get a check of their own when they were extended, because the full sync was
    // skipped then.
    if (!verifyCels() || (extended && !verifyLayerTables(n)))
        Util::debuggerBreak("Verify cels failed after addFrame");
    if (frames.recording())
        Util::updateGUIValues(true);
}

void FavelApp::addMultipleFrames()
{
    ScopedBlock block("addMultipleFrames");
    const int room = kMaxFrames - mDocument.mFrameCount;
    const float answer = Util::showAlertForNumber("Add how many frames?", 0.0f, float(room), 2.0f, 0);
    // The answer is rounded and held between 0 and the room left, so 2.6 adds 3 frames and a full
    // timeline adds none.
    const int count = std::clamp(int(std::lround(answer)), 0, room);
    Loggin::instance()(LOG_ECHO, "Adding %i frames", count);
    if (count == 0)
        return;
    UndoLinker linker(*this, "Add Multiple Frames", false);
    // Each call leaves its new frame current, so the next one goes in behind it. The outer linker
    // makes the whole run one undo step.
    for (int i = 0; i < count; ++i)
        addFrame(1);
}

// A master with an instance elsewhere moves there instead of going, so the search
// starts again after every removal.
void FavelApp::removeCelsKeyedAt(int frame)
{
    // The limit of kMaxCels rounds guarantees an end even if a removal should leave a cel keyed at
    // this frame.
    for (int removals = 0; removals < kMaxCels; ++removals) {
        const auto keyed = std::find_if(mDocument.mCels.begin(), mDocument.mCels.end(),
                                        [frame](const Cel* cel) { return cel->mProperties.firstFrame == frame; });
        if (keyed == mDocument.mCels.end())
            return;
        const int index = int(keyed - mDocument.mCels.begin());
        Loggin::instance()(LOG_ECHO, "Removing cel %i because it's key in the frame being removed :%i", index, frame);
        removeCel(index);
        if (!undoSuspended())
            linkNextUndo();
    }
}

// The last remaining frame cannot go, nor can the frame where the document's only cel is keyed.
// Otherwise the keyed cels go first, then the loops and slices are adjusted, and the frame records
// close up last.
void FavelApp::removeFrame(int frame)
{
    ScopedBlock block("removeFrame");
    if (mDocument.mFrameCount <= 1)
        return;
    if (frame < 0 || frame >= mDocument.mFrameCount) {
        Loggin::instance()(LOG_ECHO, "Trying to remove an invalid frame:  %i", frame);
        return;
    }
    if (getCelCount() == 1 && mDocument.mCels.front()->mProperties.firstFrame == frame) {
        Loggin::instance()(LOG_ECHO, "Can't remove the frame containing the only cel!");
        return;
    }
    UndoLinker linker(*this, "Remove Frame", false);
    // The removals are this edit's doing, not events of their own.
    const bool wasSuppressed = mSuppressCelScriptEvents;
    // The earlier value is put back at the end instead of false, so a caller that had already
    // silenced these events keeps them silenced.
    mSuppressCelScriptEvents = true;
    removeCelsKeyedAt(frame);
    for (int l = -1; l < getLayerCount(); ++l)
        adjustLayerLoops(l, frame, -1);

    // The slices go before the frame record opens, so that the record closes on the
    // shortened timeline (the slice record needs the frame still there).
    if (!undoSuspended())
        createRemoveSliceUndo(frame);
    for (int l = -1; l < getLayerCount(); ++l)
        getLayer(l)->removeSlice(frame);
    UndoRecordScope frames(*this, UndoField::ModifyFrames, "Remove Frame");

    const int n = mDocument.mFrameCount;
    mDocument.mFrames[size_t(frame)].setPreviewData(ImageData());
    Loggin::instance()(LOG_ECHO, "remove frame %i", frame);
    // Removing frame 2 of 6 moves records 3, 4 and 5 to 2, 3 and 4; the leftover record 5 is then
    // reset.
    moveFrameRecords(frame + 1, n - 1, -1);
    mDocument.mFrames[size_t(n - 1)] = KeyFrame();
    for (int l = -1; l < getLayerCount(); ++l) {
        for (int f = frame; f < n; ++f)
            invalidateLayerIcon(*getLayer(l), f);
    }
    mDocument.mFrameCount = n - 1;
    // The current frame keeps its number unless that now lies past the end, in which case it
    // becomes the new last frame.
    mDocument.mCurrentFrame = std::min(mDocument.mCurrentFrame, mDocument.mFrameCount - 1);
    syncAnimationDataToFrames();
    frames.finish();

    postCelUpdate();
    Util::redrawMainViewport("Removed a frame", true, false);
    Util::updateFramePreviewInUI(-1);
    Util::updateGUIValues(true);
    mSuppressCelScriptEvents = wasSuppressed;
}

void FavelApp::moveFrame(int from, int to, bool quiet)
{
    ScopedBlock block("moveFrame");
    UndoLinker linker(*this, "Move Frame", false);
    if (from < 0 || from >= mDocument.mFrameCount || to < 0 || to >= mDocument.mFrameCount || from == to) {
        Loggin::instance()(LOG_ECHO, "Invalid frame move:  %i to %i", from, to);
        return;
    }
    Loggin::instance()(LOG_ECHO, "Swapping frame from %i to %i", from, to);
    // The script event counts frames from 1 while the arguments count from 0: moving 0 to 4 is
    // logged as "moveFrame 1 5".
    if (!quiet)
        mScripting.pushLogEvent(Util::stringWithFormat("moveFrame %i %i", from + 1, to + 1));
    if (!undoSuspended())
        createRemoveSliceUndo(from);
    for (int l = -1; l < getLayerCount(); ++l) {
        Layer* layer = getLayer(l);
        // The slice is taken out before it goes back in, so to is an index into the shortened
        // list. That gives the same order as movedFrame gives the cel keys.
        layer->insertSlice(layer->removeSlice(from), to);
    }
    if (!undoSuspended())
        createInsertSliceUndo(to);
    UndoRecordScope frames(*this, UndoField::ModifyFrames, "Move Frame");
    for (Cel* cel : mDocument.mCels) {
        const int k = movedFrame(cel->mProperties.firstFrame, from, to);
        if (k != cel->mProperties.firstFrame) {
            cel->dirtyCache();
            cel->mProperties.firstFrame = int16_t(k);
        }
    }
    // Unlike addFrame and removeFrame, this edit does not shift the frame records. The cels have
    // their new keys by now, and the layers and then the frames are rebuilt from them, before the
    // record closes.
    for (int l = -1; l < getLayerCount(); ++l)
        rebuildLayerFromCels(l, false);
    rebuildFrames();
    frames.finish();
    setCel(mDocument.mCurrentLayer, to);
    Util::updateGUIValues(true);
    if (!verifyCels())
        Util::debuggerBreak("Cel verification failed");
}

// Appends a second copy of the timeline, so that frames n to 2n - 1 repeat 0 to n - 1 with copied
// cels and property slices. Both limits are checked before anything changes, so a refusal leaves
// the document as it was.
void FavelApp::duplicateTimeline()
{
    ScopedBlock block("duplicateTimeline");
    const int n = mDocument.mFrameCount;
    const int cels = getCelCount();
    if (refuseFrameLimit(n))
        return;
    // Every cel is copied: the table must hold twice as many, or nothing is done.
    if (cels > kMaxCels - cels) {
        Loggin::instance()(LOG_WARN, "Trying to create more than maximum cels");
        Util::showAlert("Cannot add any more animation cels.  Try merging layers to reduce the number of active cels");
        return;
    }
    Util::GUISuspender suspender;
    UndoLinker linker(*this, "Duplicate Timeline", false);
    // The frame record lets undo take the added frames away again.
    UndoRecordScope frames(*this, UndoField::ModifyFrames, "Duplicate Timeline");
    mDocument.mFrameCount = 2 * n;
    rebuildFrames();
    frames.finish();
    // The bound is the cel count from before the loop, so the copies are not copied again. With n
    // = 12, a cel keyed at 4 gets its copy at 16.
    for (int i = 0; i < cels; ++i) {
        const Cel::Properties& props = mDocument.mCels[size_t(i)]->mProperties;
        duplicateCel(i, props.layer, n + props.firstFrame);
    }
    for (int f = 0; f < n; ++f) {
        // Recorded as a removal and an insertion, which undo takes back exactly.
        if (frames.recording())
            createRemoveSliceUndo(n + f);
        for (int l = -1; l < getLayerCount(); ++l) {
            Layer* layer = getLayer(l);
            // Taking out the slice at n + f first makes the insertion a replacement; otherwise
            // each copy would push the later slices up by one.
            layer->removeSlice(n + f);
            layer->insertSlice(layer->getSlice(f), n + f);
        }
        if (frames.recording())
            createInsertSliceUndo(n + f);
    }
}
