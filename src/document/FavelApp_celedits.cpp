// The cel table's low-level edits: create, duplicate and remove a cel, renumber and
// re-sort the table, change a cel's place and name, and set cels from the frames.
// Callers add the user-facing undo group, previews and the current-cel switch.
#include "document/Favels.h"

#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Keeps several views of the cels in step: the table mCels, each cel's own mIndex, the per-layer
// lists and the frame tables. An edit checks its arguments first, then changes the table or a
// cel's properties, and then rebuilds the layers and frames that depend on them. Undo records name
// a cel by its uid, because its index changes when cels are removed or sorted. Adding and
// duplicating share the same full-table check and content factory, and return null when refused.
constexpr int kNewImageSide = 2;

} // namespace

// True means refused, with the user already told, so callers simply return.
bool FavelApp::refuseFullCelTable()
{
    if (getCelCount() < kMaxCels)
        return false;
    Loggin::instance()(LOG_WARN, "Trying to create more than maximum cels");
    Util::showAlert("Cannot add any more animation cels.  Try merging layers to reduce the number of active cels");
    return true;
}

// The new cel's content; null, with the user told, when its grid cannot be had.
Cel* FavelApp::makeCel(Cel::CelType type, bool filled)
{
    Cel* cel = new Cel(type);
    if (type == Cel::ImageCel)
        cel->setImage(ImageData::blank(kNewImageSide, kNewImageSide));
    if (type != Cel::FavelCel)
        return cel;
    // A failed allocation shows as a cel without cells, so the result is tested before the cel is
    // handed out.
    cel->allocate(filled);
    if (cel->favels())
        return cel;
    Loggin::instance()(LOG_ERROR, "Had a problem allocating a cel!");
    Util::showAlert("Favels ran out of memory.  Too many cels!");
    delete cel;
    return nullptr;
}

bool FavelApp::keyCelAt(int layer, int frame) const
{
    bool isKey = false;
    // A cel found at the place is not enough: getCel must also report it as key there, so a place
    // showing a non-key cel is free for a new one.
    return getCel(layer, frame, isKey) && isKey;
}

Cel* FavelApp::justAddCel(int layer, int frame, Cel::CelType type)
{
    ScopedBlock block("justAddCel");
    // Editing of the current cel ends before any check, so this happens even when the add is then
    // refused.
    if (Cel* current = getCurrentCel())
        current->endEditing();
    if (layer < 0 || layer >= getLayerCount()) {
        Loggin::instance()(LOG_ECHO, "Invalid layer %i in justAddCel()", layer);
        Util::debuggerBreak("Bad layer at justAddCel");
        return nullptr;
    }
    if (refuseFullCelTable())
        return nullptr;
    if (frame < 0 || frame >= mDocument.mFrameCount) {
        Loggin::instance()(LOG_ECHO, "Invalid frame %i in justAddCel()", frame);
        Util::debuggerBreak("Bad frame at justAddCel");
        return nullptr;
    }
    if (keyCelAt(layer, frame)) {
        Loggin::instance()(LOG_ECHO, "Key cel already exists at layer %i, frame %i", layer, frame);
        Util::debuggerBreak("Trying to add cel where there already is one!");
        return nullptr;
    }
    // On a mask layer the new cel's cells start filled; on others they start unfilled.
    Cel* cel = makeCel(type, mDocument.mLayers[size_t(layer)]->mType == Layer::LayerMask);
    if (!cel)
        return nullptr;
    // All refusals lie above this point, so a failed add leaves the cel table and the undo list
    // without a half-made entry.
    adoptCel(cel);
    std::printf("Created new cel with uid %u\n", cel->mUID);
    // The name follows the cel count, so names can repeat after a removal; only the uid identifies
    // the cel.
    cel->mProperties.name = "Cel " + std::to_string(getCelCount());

    UndoRecordScope scope(*this, UndoField::AddCel, "Add Cel");
    // The record closes as it stands: a new cel's cells are no change to compare.
    scope.release();
    mDocument.placeCel(*cel, layer, frame);
    rebuildLayerFrames(layer);
    // There may be no record to fill, so the edit itself must not depend on one.
    if (UndoField* record = scope.record()) {
        record->celsData.celType = type;
        record->celsData.celUid = cel->mUID;
        record->layerData.to.x = layer;
        record->frameData.toFrame = frame;
        record->finish(mDocument);
    }
    setNeedsSave();
    return cel;
}

Cel* FavelApp::justDuplicateCel(int index, int layer, int frame)
{
    ScopedBlock block("justDuplicateCel");
    Cel* source = getCelAtIndex(index);
    if (!source || refuseFullCelTable())
        return nullptr;
    // A copy on a layer or frame the document does not have would break its tables.
    if (layer < 0 || layer >= getLayerCount() || frame < 0 || frame >= mDocument.mFrameCount) {
        Util::debuggerBreak("Bad place %i:%i at justDuplicateCel", layer, frame);
        return nullptr;
    }
    if (keyCelAt(layer, frame)) {
        Loggin::instance()(LOG_WARN, "Key cel already exists at %i:%i", layer, frame);
        Util::debuggerBreak("key cel exists here");
        return nullptr;
    }
    // Comes after the place checks, so a duplicate refused by them leaves the floating cells
    // alone.
    dropMoveBuffer();
    Cel* copy = makeCel(source->mType, false);
    if (!copy)
        return nullptr;
    // The properties are copied whole, including the source's name and place, so both have to be
    // set again below: the name at once, the place by placeCel.
    copy->mProperties = source->mProperties;
    copy->mProperties.name = Util::addCopyToString(source->mProperties.name);
    adoptCel(copy);
    copy->mInstanceHint = source->mInstanceHint;
    copyCelContent(*source, *copy);
    mDocument.placeCel(*copy, layer, frame);
    copy->recalcBounds();
    rebuildFrames();
    rebuildLayerFromCels(layer, false);
    if (!verifyCels())
        Util::debuggerBreak("Cels broke");
    UndoRecordScope scope(*this, UndoField::DuplicateCel, "Duplicate Cel");
    if (UndoField* record = scope.record()) {
        record->layerData.from.x = source->mProperties.layer;
        record->frameData.fromFrame = source->mProperties.firstFrame;
        record->layerData.to.x = layer;
        record->frameData.toFrame = frame;
        // The uid is stored, not the index, so the record still finds the copy after the table is
        // renumbered.
        record->celsData.celUid = copy->mUID;
    }
    scope.finish();
    if (!verifyCels())
        Util::debuggerBreak("Cels broke");
    return copy;
}

// An instance copies nothing: it shows the same target.
void FavelApp::copyCelContent(Cel& source, Cel& copy)
{
    // An image source without pixels is skipped, and the copy keeps the small blank image that
    // makeCel gave it.
    if (source.mType == Cel::ImageCel && source.image()->hasPixels()) {
        copy.setImage(*source.image());
    } else if (source.mType == Cel::FavelCel) {
        *copy.favels() = *source.favels();
        copy.outlines = source.outlines;
        copy.dirtyCache();
    }
}

void FavelApp::justRemoveCel(int index)
{
    ScopedBlock block("justRemoveCel");
    Cel* cel = getCelAtIndex(index);
    if (!cel) {
        Loggin::instance()(LOG_ECHO, "Can't remove a cel.  Current:  %i.  Count:  %i", index, getCelCount());
        return;
    }
    UndoLinker linker(*this, "Remove Cel", false);
    dropMoveBuffer();
    // Layer and frame are noted now, since the undo record and the rebuild after the removal both
    // need them.
    const int layer = cel->mProperties.layer;
    const int frame = cel->mProperties.firstFrame;
    // A cel that is not current is first made current, so that the switch can be undone together
    // with the removal. While undo is suspended there is nothing to link and the switch is
    // skipped.
    if (cel != getCurrentCel() && !undoSuspended()) {
        setCel(layer, frame);
        // Only a switch that happened is tied to the removal.
        if (mDocument.mCurrentLayer == layer && mDocument.mCurrentFrame == frame)
            linkNextUndo();
    }
    UndoRecordScope scope(*this, UndoField::DeleteCel, "Delete Cel");
    if (UndoField* record = scope.record()) {
        record->oldSelection = getSelectedFavels();
        // The saved cel is taken while the cel is still in the table; undoing the removal depends
        // on this data.
        record->celsData.oldCel = cel->createSaveData(false, false);
        record->layerData.from.x = layer;
        record->frameData.fromFrame = frame;
    }
    scope.finish();
    // The object is not deleted here but handed to mDeletedCels, so the pointer stays usable for
    // the rest of this method.
    mDocument.mDeletedCels.push_back(cel);
    Loggin::instance()(LOG_INFO, "delete cel %i of %i (%p)", index, getCelCount(), static_cast<void*>(cel));
    mDocument.mCelsByLayer.remove(cel);
    mDocument.mCels.erase(mDocument.mCels.begin() + index);
    // Must follow the erase at once, because the rebuilds below expect each index to match its
    // position. Removing index 2 of 5 cels turns 3 and 4 into 2 and 3.
    fixCelNumbers();
    // The layer number came from the cel's own properties, so it is checked before it is used for
    // a rebuild.
    if (layer >= -1 && layer < getLayerCount())
        rebuildLayerFromCels(layer, false);
    rebuildFrames();
    copyToPrevoiusState();
    Loggin::instance()(LOG_INFO, "Cel delete finished");
}

void FavelApp::fixCelNumbers()
{
    for (int i = 0; i < getCelCount(); ++i) {
        Cel* cel = mDocument.mCels[size_t(i)];
        // Only a cel whose number really changes loses its cache.
        if (cel->mIndex != i) {
            cel->mIndex = i;
            cel->dirtyCache();
        }
    }
    for (int f = 0; f < mDocument.mFrameCount; ++f)
        mDocument.mFrames[size_t(f)].number = f;
}

void FavelApp::reSortCels()
{
    ScopedBlock block("reSortCels");
    Loggin::instance()(LOG_INFO, "Re-sorting Cels");
    if (!undoSuspended())
        Util::debuggerBreak("We're re-sorting cels.  Don't need undo state for this anymore, do we?");
    for (Cel* cel : mDocument.mCels)
        cel->closeEditing();
    const auto byIndex = [](const Cel* a, const Cel* b) { return a->mIndex < b->mIndex; };
    // The wanted order is already in each mIndex, set by the caller; this asks whether the table
    // differs from it. If not, the rebuilds are skipped.
    const bool moved = !std::is_sorted(mDocument.mCels.begin(), mDocument.mCels.end(), byIndex);
    std::stable_sort(mDocument.mCels.begin(), mDocument.mCels.end(), byIndex);
    if (moved) {
        // The per-layer lists were built for the old order, so they are dropped before the frames
        // are rebuilt.
        mDocument.mCelsByLayer.forget();
        rebuildFrames();
    }
    // Placed ahead of the early return, so the newest record is finished even when no cel moved.
    if (UndoField* newest = newestUndoState(); newest && !undoSuspended())
        newest->finish(mDocument);
    if (!moved)
        return;
    postCelUpdate();
    if (!undoSuspended())
        Util::updateGUIValues(true);
}

void FavelApp::moveCel(int from, int to, bool)
{
    const int count = getCelCount();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) {
        Loggin::instance()(LOG_ECHO, "Invalid cel move:  %i to %i", from, to);
        return;
    }
    Loggin::instance()(LOG_INFO, "Swapping Cel from %i to %i", from, to);
    if (Cel* current = getCurrentCel())
        current->endEditing();
    // Only the new indexes are written here; reSortCels then moves the pointers. For five cels,
    // moving 1 to 3 gives the old positions 0 to 4 the indexes 0, 3, 1, 2, 4, and moving 3 to 1
    // gives 0, 2, 3, 1, 4.
    for (int i = 0; i < count; ++i) {
        int index = i;
        if (i == from)
            index = to;
        else {
            index -= i > from ? 1 : 0;
            // The cel at the target steps aside only when the move goes towards the front; in the
            // other direction the gap left behind has already shifted it.
            index += i > to || (i == to && to < from) ? 1 : 0;
        }
        mDocument.mCels[size_t(i)]->mIndex = index;
    }
    // Has to run before the sort, while the position still refers to the moved cel.
    postUpdatesForFramesWithCel(from);
    reSortCels();
    if (!undoSuspended())
        Util::updateGUIValues(true);
}

void FavelApp::setBasicCelProperties(int index, const Cel::Properties& props, bool final)
{
    Cel* cel = getCelAtIndex(index);
    if (!cel) {
        Loggin::instance()(LOG_WARN, "Invalid cel %i for setCelProperties (%i cels)", index, getCelCount());
        return;
    }
    if (!celPlaceAllowed(*cel, props.layer, props.firstFrame))
        return;
    // The script log counts cels from 1, hence the added one.
    if (!undoSuspended() && final)
        mScripting.pushLogEvent(Util::stringWithFormat("SetCelProps %i %i %i %i ", index + 1, props.layer,
                                                       props.firstFrame, props.legacyFlag4));
    const Cel::Properties old = cel->mProperties;
    // A final call goes on even without a change, because it must close the record that the
    // earlier steps of a drag left open.
    if (props == old && !final)
        return;
    cel->dirtyCache();
    cel->mProperties = props;
    // The cel already carries its new layer, so the old one is passed separately to find the list
    // it must leave.
    mDocument.mCelsByLayer.move(cel, old.layer);
    cel->dirtyCache();
    cel->endEditing();
    // An open record of the same cel is reused, so that a drag makes one record.
    SharedRecordScope scope(
        *this, UndoField::SetCelProperties, "Set Cel Data",
        [&](const UndoField& open) { return open.celsData.celUid == cel->mUID; }, final);
    // The old properties are written only when the record is opened, the new ones on every call. A
    // drag from frame 2 through 3 to 5 therefore leaves one record from 2 to 5.
    if (scope.opened()) {
        Loggin::instance()(LOG_INFO, "Added Cel Properties Undo State for cel %i", cel->mIndex);
        scope.record()->celsData.oldProperties = old;
        scope.record()->celsData.celUid = cel->mUID;
    }
    if (UndoField* record = scope.record())
        record->celsData.newProperties = props;
    // Name or flag changes leave the layer and frame tables valid; only a new place needs the
    // rebuild, for the layer entered and the one left.
    if (props.layer != old.layer || props.firstFrame != old.firstFrame) {
        Loggin::instance()(LOG_INFO, "Set cel %i Layer to %i and frame to %i", index, props.layer, props.firstFrame);
        rebuildLayerFromCels(props.layer, false);
        rebuildLayerFromCels(old.layer, false);
        rebuildFrames();
        if (props.layer != old.layer)
            rebuildLayerFromCels(old.layer, false);
    }
    scope.finish();
    postRedraw("cel properties set", !final);
    if (final)
        Util::updateGUIValues(true);
}

// A cel's place must be a layer and frame of the document where no other key cel
// is: two key cels at one place would leave one of them shown nowhere.
bool FavelApp::celPlaceAllowed(const Cel& cel, int layer, int frame) const
{
    // Layer -1 is refused here, although justRemoveCel accepts it for its rebuild.
    if (layer < 0 || layer >= getLayerCount() || frame < 0 || frame >= mDocument.mFrameCount) {
        Util::debuggerBreak("Cel %i can't move to layer %i, frame %i", cel.mIndex, layer, frame);
        return false;
    }
    bool isKey = false;
    Cel* there = getCel(layer, frame, isKey);
    // The cel's own place passes, so its other properties can change without a move. A non-key cel
    // shown there does not block it either.
    if (there && isKey && there != &cel) {
        Util::debuggerBreak("Cel %i can't move onto key cel %i", cel.mIndex, there->mIndex);
        return false;
    }
    return true;
}
