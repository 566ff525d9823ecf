// The timeline's cel edits: adding, copying, removing and moving cels, instances
// and their masters, placing a cel on a layer and frame, and inserting or removing
// a cel together with the frames it is held for. Each is one undo step.
#include "document/Favels.h"

#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"

#include <algorithm>
#include <cstdio>

namespace {

// A new blank cel's thumbnail until the preview pass draws one.
constexpr int kBlankPreviewSide = 200;

// A null layer counts as one that can't hold cels, so callers may pass the result of a lookup
// without testing it first.
bool canHoldCels(const Layer* layer)
{
    return layer && (layer->mType == Layer::LayerPlain || layer->mType == Layer::LayerMask);
}

} // namespace

Cel* FavelApp::addCel(int layer, int frame, Cel::CelType type)
{
    ScopedBlock block("addCel");
    UndoLinker linker(*this, "Add Cel", false);
    dropMoveBuffer();
    Cel* cel = justAddCel(layer, frame, type);
    if (!cel)
        return nullptr;
    postCelUpdate();
    bool isKey = false;
    if (Cel* shown = getCel(mDocument.mCurrentLayer, mDocument.mCurrentFrame, isKey))
        mScripting.pushLogEvent("NewCel " + shown->mProperties.name);
    // The new cel becomes the current one, and linkNextUndo ties that selection to the addition.
    // An instance is left out: createInstanceCel sets its target only after this call returns.
    if (type != Cel::InstanceCel && cel != getCurrentCel()) {
        if (!undoSuspended())
            linkNextUndo();
        setCel(cel->mProperties.layer, cel->mProperties.firstFrame);
    }
    // With undo suspended there is no new record to name, so the newest one is left alone instead
    // of getting a label that belongs to another edit.
    if (UndoField* newest = undoSuspended() ? nullptr : newestUndoState())
        newest->linkName = "Add Cel";
    Util::updateCelPreview("Added Cel", -1);
    return cel;
}

Cel* FavelApp::duplicateCel(int index, int layer, int frame)
{
    ScopedBlock block("duplicateCel");
    if (!getCelAtIndex(index))
        return nullptr;
    Cel* copy = justDuplicateCel(index, layer, frame);
    if (!copy)
        return nullptr;
    postCelUpdate();
    if (UndoField* newest = undoSuspended() ? nullptr : newestUndoState())
        newest->linkName = "Duplicate Cel";
    const Cel* current = getCurrentCel();
    Util::updateCelPreview("Duplicated Cel", current ? current->mIndex : -1);
    Util::updateGUIValues(true);
    if (!undoSuspended())
        mScripting.pushLogEvent("DuplicateCel");
    return copy;
}

// Works in mutual recursion with moveCelToInstance. Removing a master with instances makes that
// method remove one instance through here; the inner call gets the instance straight back, deletes
// it, and the recursion ends at that depth. The outer call then receives null and deletes nothing
// itself.
void FavelApp::removeCel(int index)
{
    ScopedBlock block("removeCel");
    if (getMoveBuffer()->hasContent())
        Util::debuggerBreak("Movebuffer should be empty! (%s)", "removeCel");
    UndoLinker linker(*this, "Remove Cel", false);
    if (!getCelAtIndex(index)) {
        Loggin::instance()(LOG_ECHO, "Can't remove a cel.  Current:  %i.  Count:  %i", index, getCelCount());
        return;
    }
    // The current place is remembered because the removal below selects the doomed cel first;
    // setCel goes back to it afterwards.
    const int layer = mDocument.mCurrentLayer;
    const int frame = mDocument.mCurrentFrame;
    // A master with instances moves to one of them and is done; what comes back has
    // no instances (an instance's target is never an instance).
    if (Cel* doomed = moveCelToInstance(index, false, false)) {
        const int removed = doomed->mIndex;
        setCel(doomed->mProperties.layer, doomed->mProperties.firstFrame);
        justRemoveCel(removed);
        // Script events count cels from 1, so removing the cel at index 4 is logged as "RemoveCel
        // 5".
        if (!mSuppressCelScriptEvents)
            mScripting.pushLogEvent(Util::stringWithFormat("RemoveCel %i", removed + 1));
    }
    const Cel* current = getCurrentCel();
    std::printf("current cel is now %i of %i\n", current ? current->mIndex : -1, getCelCount());
    setCel(layer, frame);
    postCelUpdate();
    copyToPrevoiusState();
    Util::updateGUIValues(true);
}

void FavelApp::moveCel(int index, int layer, int frame)
{
    ScopedBlock block("moveCel");
    Cel* cel = getCelAtIndex(index);
    if (!cel) {
        Loggin::instance()(LOG_WARN, "Invalid cel for moveCel");
        Util::debuggerBreak("Invalid cel at moveCel");
        return;
    }
    // A cel already at the place is left alone before any property is set, so such a call makes no
    // change.
    if (cel->mProperties.layer == layer && cel->mProperties.firstFrame == frame) {
        Loggin::instance()(LOG_ECHO, "Cel %i is already at (%i, %i)", index, layer, frame);
        return;
    }
    // Checked before the narrowing to the record's 16-bit fields.
    if (!celPlaceAllowed(*cel, layer, frame))
        return;
    Cel::Properties props = cel->mProperties;
    props.layer = int16_t(layer);
    props.firstFrame = int16_t(frame);
    setBasicCelProperties(index, props, true);
    // The cel may have left one layer for another, so the cel lists are rebuilt for the whole
    // range from -1 up: with 3 layers the loop runs for -1, 0, 1 and 2.
    for (int l = -1; l < getLayerCount(); ++l)
        rebuildLayerFromCels(l, false);
}

Cel* FavelApp::createInstanceCel(int index, int layer, int frame)
{
    ScopedBlock block("createInstanceCel");
    Cel* cel = getCelAtIndex(index);
    if (!cel) {
        Loggin::instance()(LOG_WARN, "Invalid cel for createInstanceCel");
        Util::debuggerBreak("Invalid cel at createInstanceCelCel");
        return nullptr;
    }
    // Asked for an instance of an instance, this goes to the master behind it, which keeps the
    // rule that a target is never itself an instance.
    Cel* master = cel->resolve();
    if (!master)
        return nullptr;
    if (master->mType == Cel::InstanceCel) {
        Util::debuggerBreak("Creating instance of instance cel shouldn't be possible\n");
        return nullptr;
    }
    // The master's own key frame can't also hold an instance of it. Other frames of the same layer
    // are not refused here.
    if (master->mProperties.layer == layer && master->mProperties.firstFrame == frame) {
        Loggin::instance()(LOG_ECHO, "Cel %i is already at (%i, %i)", master->mIndex, layer, frame);
        return nullptr;
    }
    Loggin::instance()(LOG_ECHO, "Creating instance of cel %i [uid %u] at layer %i, frame %i", master->mIndex,
                       master->mUID, layer, frame);
    UndoLinker linker(*this, "Create Cel Instance", false);
    Cel* instance = addCel(layer, frame, Cel::InstanceCel);
    if (!instance)
        return nullptr;
    // addCel knows nothing of the master, so the target is put in by a second property change; the
    // linker opened above keeps both in one undo step.
    Cel::Properties props = instance->mProperties;
    props.instanceTarget = master->mUID;
    setBasicCelProperties(instance->mIndex, props, true);
    rebuildLayerFromCels(layer, false);
    return instance;
}

// Swaps a master into the place of one of its instances. The cel itself comes back when there is
// nothing to swap: it is an instance, or has none. After a swap the result is the copy or instance
// left at the old place, or null if neither was asked for. An invalid index also gives null, so
// null alone does not prove a swap. If both flags are set, copyBack wins.
Cel* FavelApp::moveCelToInstance(int index, bool copyBack, bool instanceBack)
{
    ScopedBlock block("moveCelToInstance");
    if (getMoveBuffer()->hasContent())
        Util::debuggerBreak("Movebuffer should be empty! (%s)", "moveCelToInstance");
    Cel* master = getCelAtIndex(index);
    if (!master)
        return nullptr;
    if (master->mType == Cel::InstanceCel)
        return master;
    const std::vector<Cel*> instances = getInstancesOfCel(index);
    if (instances.empty())
        return master;
    UndoLinker linker(*this, "Swap Cel To Instance", false);
    // An instance on another layer is preferred: the master then leaves its layer.
    Cel* target = instances.front();
    // The loop does not stop at a match, so the last instance on another layer wins. For a master
    // on layer 0 with instances on layers 0, 2 and 3, in that order, the target is the one on
    // layer 3; with all on layer 0 it stays the first.
    for (Cel* instance : instances) {
        if (instance->mProperties.layer != master->mProperties.layer)
            target = instance;
    }
    // Both places are copied now: the target is gone after removeCel, and moveCel overwrites the
    // master's own layer and frame.
    const int layer = target->mProperties.layer;
    const int frame = target->mProperties.firstFrame;
    const int oldLayer = master->mProperties.layer;
    const int oldFrame = master->mProperties.firstFrame;
    Loggin::instance()(LOG_ECHO, "Swapping master cel with instance cel at layer %i, frame %i", layer, frame);
    // The instance has to leave before the master arrives, or two cels would share a key frame.
    // The master's index is read from the cel after the removal, since the parameter was taken
    // before the table changed.
    removeCel(target->mIndex);
    moveCel(master->mIndex, layer, frame);
    if (copyBack)
        return duplicateCel(master->mIndex, oldLayer, oldFrame);
    if (instanceBack)
        return createInstanceCel(master->mIndex, oldLayer, oldFrame);
    return nullptr;
}

Cel* FavelApp::deInstanceCel(int index)
{
    ScopedBlock block("deInstanceCel");
    Cel* cel = getCelAtIndex(index);
    if (!cel) {
        Loggin::instance()(LOG_WARN, "Invalid cel for deInstanceCel");
        Util::debuggerBreak("Invalid cel at deInstanceCel");
        return nullptr;
    }
    // An ordinary cel is already what the caller wants and is returned unchanged, without an undo
    // step.
    if (cel->mType != Cel::InstanceCel)
        return cel;
    UndoLinker linker(*this, "DeInstance Cel", false);
    const int layer = cel->mProperties.layer;
    const int frame = cel->mProperties.firstFrame;
    // The target is resolved while the instance still exists; its pointer is used again after the
    // removal, with the index read afresh from it.
    Cel* target = cel->resolve();
    const bool hasTarget = target && target->mType != Cel::InstanceCel;
    if (!hasTarget)
        Loggin::instance()(LOG_WARN, "No target found for cel.  Just creating an empty one");
    // The instance goes first: its place must be free for what replaces it.
    removeCel(index);
    return hasTarget ? duplicateCel(target->mIndex, layer, frame) : createCelAt(layer, frame, true);
}

bool FavelApp::canDropCelAt(int layer, int frame, bool imageCel)
{
    const Layer* target = layer >= 0 && layer < getLayerCount() ? getLayer(layer) : nullptr;
    // Only a key cel blocks the drop, not a held one. With a key at frame 4 held to 8, a drop at 6
    // is allowed and one at 4 is refused. Image cels go only to pixel layers and other cels only
    // to the rest.
    return canHoldCels(target) && frame >= 0 && frame < mDocument.mFrameCount && !target->getKeyCelAtFrame(frame) &&
           imageCel == (target->mStatic.pixelLayer == 1);
}

Cel* FavelApp::createCelAt(int layer, int frame, bool blank)
{
    ScopedBlock block("createCelAt");
    Util::GUISuspender suspender;
    if (layer < 0 || layer >= getLayerCount()) {
        Loggin::instance()(LOG_ECHO, "Invalid layer %i in createCelAt()", layer);
        return nullptr;
    }
    // Refusals come before the linker is opened, so a call that is turned down leaves no undo
    // group behind.
    if (refuseFullCelTable())
        return nullptr;
    if (frame < 0 || frame >= mDocument.mFrameCount) {
        Loggin::instance()(LOG_ECHO, "Invalid frame %i in createCelAt()", frame);
        return nullptr;
    }
    Layer& target = *mDocument.mLayers[size_t(layer)];
    if (!canHoldCels(&target)) {
        Util::debuggerBreak("Trying to create a cel on a layer that can't have any");
        return nullptr;
    }
    UndoLinker linker(*this, "Create Cel", false);
    // A key cel already at the frame is returned as it is, even when a blank one was asked for.
    // Callers can't take a non-null result as proof that a cel was added.
    if (Cel* key = target.getKeyCelAtFrame(frame))
        return key;
    bool isKey = false;
    Cel* shown = getCel(layer, frame, isKey);
    // With no cel shown at the frame there is nothing to copy, so the new cel is blank whatever
    // was asked. This also keeps shown from being null where it is dereferenced below.
    blank = blank || !shown;
    setCel(mDocument.mCurrentLayer, frame);
    const Cel::CelType type = target.mStatic.pixelLayer == 1 ? Cel::ImageCel : Cel::FavelCel;
    Cel* cel = blank ? justAddCel(layer, frame, type) : duplicateCel(shown->mIndex, layer, frame);
    if (!cel) {
        Loggin::instance()(LOG_WARN, "There was a problem instantiating a cel.  quitting...");
        return nullptr;
    }
    // getCurrentCel depends on the current layer and frame, so the old cel must be closed before
    // the two assignments below change which cel it finds.
    if (Cel* previous = getCurrentCel())
        previous->endEditing();
    mDocument.mCurrentLayer = layer;
    mDocument.mCurrentFrame = frame;
    postCelUpdate();
    postRedraw("Cel created", true);
    std::printf("Added cel at layer %i, frame %i.  Current layer:  %i, frame:  %i\n", layer, frame, mDocument.mCurrentLayer,
                mDocument.mCurrentFrame);
    rebuildLayerFromCels(layer, false);
    rebuildFrames();
    // After the rebuilds, which close the current cel's editing session.
    cel->openEditing();
    updateLayerTransform();
    if (blank)
        cel->mPreviewImage = ImageData::blank(kBlankPreviewSide, kBlankPreviewSide);
    if (!verifyCels())
        Util::debuggerBreak("Animation data broke in createCelAt");
    return cel;
}

bool FavelApp::canAddCelToRight()
{
    return canHoldCels(currentLayerOrRoot());
}

// Later cels of the layer move by delta frames: moving right starts at the far end
// and moving left at the near end, so that no cel lands on another's key frame.
void FavelApp::shiftLayerCels(int layer, int after, int delta)
{
    const Layer* target = getLayer(layer);
    if (!target)
        return;
    // The cels are gathered first because moveCel rebuilds the layers, which would disturb a loop
    // running over target->mCels.
    std::vector<Cel*> later;
    for (Cel* cel : target->mCels) {
        if (cel->mProperties.firstFrame > after)
            later.push_back(cel);
    }
    // Relies on the layer's list being in frame order. For keys 5 and 6 moved by 1, 6 goes to 7
    // and then 5 to 6; moved by -1, 5 goes to 4 first and then 6 to 5.
    if (delta > 0)
        std::reverse(later.begin(), later.end());
    for (Cel* cel : later)
        moveCel(cel->mIndex, layer, cel->mProperties.firstFrame + delta);
}

// One layer's property slice inserted (blank) or removed at the frame, recorded as
// "Insert Cel" or "Remove Cel" with the slice.
void FavelApp::recordLayerSlice(int layer, int frame, bool insert)
{
    Layer* target = getLayer(layer);
    if (!target)
        return;
    UndoRecordScope scope(*this, insert ? UndoField::InsertPropertySlice : UndoField::RemovePropertySlice,
                          insert ? "Insert Cel" : "Remove Cel");
    Layer::Slice slice;
    // An insertion creates the slice and then reads it back, while a removal returns the one taken
    // out, so the record gets the slice's contents in both directions.
    if (insert) {
        target->insertBlankSlice(frame);
        slice = target->getSlice(frame);
    } else {
        slice = target->removeSlice(frame);
    }
    if (UndoField* record = scope.record()) {
        record->frameData.frame = frame;
        record->layerData.layer = layer;
        record->frameData.oldSlices.push_back(slice);
    }
}

Cel* FavelApp::addCelToRight(bool blank)
{
    ScopedBlock block("addCelToRight");
    if (!canAddCelToRight())
        return nullptr;
    const int layer = mDocument.mCurrentLayer;
    const int c = mDocument.mCurrentFrame;
    // The next frame must be free for the new cel: a key cel there, or no next frame,
    // makes room by moving the layer's later cels one frame right.
    const bool shift = c == mDocument.mFrameCount - 1 || mDocument.mLayers[size_t(layer)]->getKeyCelAtFrame(c + 1);
    // Both limits are tested before anything moves. The frame limit matters only when a shift will
    // add a frame: with the current frame at 3 and the next key at 6, the new cel goes into the
    // hold at 4 and the length stays the same.
    if ((shift && refuseFrameLimit(1)) || refuseFullCelTable())
        return nullptr;
    UndoLinker linker(*this, "Add Cel", false);
    Loggin::instance()(LOG_ECHO, "Add cel to right of layer %i, frame %i", layer, c);
    if (Cel* current = getCurrentCel())
        current->endEditing();
    // With keys at 3 and 4 and the current frame at 3, a frame is added, the key at 4 moves to 5
    // and frame 4 is free for createCelAt.
    if (shift) {
        setCel(layer, mDocument.mFrameCount - 1);
        addFrame(1);
        shiftLayerCels(layer, c, 1);
    }
    // Goes back to the starting frame, which the shift may have left. If blank is false,
    // createCelAt copies whatever cel is shown at c + 1, which after the shift is the one held
    // from c.
    setCel(layer, c);
    Cel* cel = createCelAt(layer, c + 1, blank);
    // Loops move only with the cels: a cel put into a hold moves nothing.
    if (shift) {
        recordLayerSlice(layer, c + 1, true);
        adjustLayerLoops(layer, c, 1);
    }
    return cel;
}

void FavelApp::shiftCelsToRight()
{
    ScopedBlock block("shiftCelsToRight");
    // The empty layer is turned away here because back() below needs at least one cel.
    if (!canAddCelToRight() || mDocument.mLayers[size_t(mDocument.mCurrentLayer)]->mCels.empty())
        return;
    const int layer = mDocument.mCurrentLayer;
    const int c = mDocument.mCurrentFrame;
    const int lastKey = mDocument.mLayers[size_t(layer)]->mCels.back()->mProperties.firstFrame;
    const int lastFrame = mDocument.mFrameCount - 1;
    // A frame is added when the last key has no room to move, or when no key lies after the
    // current frame. In 10 frames with the last key at 7 and the current frame at 3, the key moves
    // to 8 and the length stays; with the last key at 9 a frame is added first.
    const bool grow = lastKey == lastFrame || c >= lastKey;
    if (grow && refuseFrameLimit(1))
        return;
    UndoLinker linker(*this, "Add Empty Cel", false);
    Loggin::instance()(LOG_ECHO, "Add empty cel to right of layer %i, frame %i", layer, c);
    if (grow) {
        setCel(layer, lastFrame);
        addFrame(1);
    }
    shiftLayerCels(layer, c, 1);
    adjustLayerLoops(layer, c, 1);
    setCel(layer, c);
    recordLayerSlice(layer, c + 1, true);
    setNeedsSave();
}

void FavelApp::removeCelAndShift(int index)
{
    ScopedBlock block("removeCelAndShift");
    Cel* cel = getCelAtIndex(index);
    const int layer = cel ? cel->mProperties.layer : -1;
    // The document's only remaining cel can't be removed this way.
    if (!cel || getCelCount() == 1 || layer < 0 || layer >= getLayerCount()) {
        Loggin::instance()(LOG_ECHO, "Trying to remove an invalid cel:  %i", index);
        return;
    }
    UndoLinker linker(*this, "Delete Cel", false);
    const int key = cel->mProperties.firstFrame;
    // The span: the frames until the layer's next key cel; none for its last cel.
    const std::vector<Cel*>& cels = mDocument.mLayers[size_t(layer)]->mCels;
    const auto at = std::find(cels.begin(), cels.end(), cel);
    // Must be worked out before removeCel, which takes the cel out of the list searched here. A
    // key at 4 with the next key at 7 gives a span of 3, so the next key later moves from 7 to 4.
    const int span = at == cels.end() || at + 1 == cels.end() ? 0 : std::max(0, (*(at + 1))->mProperties.firstFrame - key);
    Loggin::instance()(LOG_ECHO, "Removing cel %i and shifting layer %i over %i frames", index, layer, span);
    removeCel(index);
    if (span > 0) {
        shiftLayerCels(layer, key, -span);
        adjustLayerLoops(layer, key, -span);
    }
    // The frame stays the same in each round because a removal brings the following slice to it:
    // key 4 with span 3 takes out what were slices 4, 5 and 6.
    for (int i = 0; i < span; ++i)
        recordLayerSlice(layer, key, false);
    Util::updateGUIValues(true);
    setNeedsSave();
}

void FavelApp::removeEmptyCel(int layer, int frame)
{
    ScopedBlock block("removeEmptyCel");
    UndoLinker linker(*this, "Remove Empty Cel", false);
    if (frame < 0) {
        Loggin::instance()(LOG_ECHO, "RemoveEmptyCel:  Invalid keyframe %i", frame);
        return;
    }
    const Layer* target = getLayer(layer);
    if (!target) {
        Loggin::instance()(LOG_ECHO, "RemoveEmptyCel:  Invalid layer %i", layer);
        return;
    }
    // The shift below can bring a key from frame + 1 onto this frame, so it must not have a key of
    // its own. For frame 5, a key at 6 ends up at 5.
    for (const Cel* cel : target->mCels) {
        if (cel->mProperties.firstFrame == frame) {
            Loggin::instance()(LOG_ECHO, "Aborting RemoveEmptyCel because a key cel lives here at layer %i, frame %i",
                               layer, frame);
            return;
        }
    }
    shiftLayerCels(layer, frame, -1);
    adjustLayerLoops(layer, frame, -1);
}
