// Undoing and redoing the cel kinds: the cel table (adding, copying, removing,
// switching, placing and replacing cels) and a cel's content (changed cells, the
// selection, the floating cells and an image cel's pixels).
#include "files/UndoApplier.h"

#include "brush/PixelBrush.h"
#include "document/Favels.h"
#include "files/UndoTables.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "io/ImageCodec.h"

#include <algorithm>

using UndoApply::readCel;
using UndoApply::where;

namespace {

std::string join(std::string a, const std::string& b)
{
    return a.empty() ? b : a;
}

} // namespace

// ---- checks ----

std::string UndoApplier::checkPieces() const
{
    if (r.pieces.empty())
        return "";
    Cel* cel = celExists() ? app.getCelAtIndex(mCel) : nullptr;
    if (!cel || !cel->favels())
        return "its cel (" + std::to_string(mCel) + " of " + std::to_string(app.getCelCount()) + ") is missing";
    const uint64_t cells = uint64_t(FavelApp::FAVEL_WIDTH) * uint64_t(FavelApp::FAVEL_HEIGHT);
    // Each index against the grid (a negative one turns huge), up to the first outside:
    // the loop stays scalar, a branch a piece that all but a damaged record never take.
    // The least and greatest index it replaced was vectorised by packing the pieces'
    // indices through the stack, and every load of them waited on those stores.
    const auto outside = [cells](const UndoPiece& piece) { return uint64_t(int64_t(piece.index)) >= cells; };
    return std::none_of(r.pieces.begin(), r.pieces.end(), outside) ? "" : "a changed cell lies outside the grid";
}

std::string UndoApplier::checkAddedCel() const
{
    const int layer = r.layerData.to.x;
    const int frame = r.frameData.toFrame;
    return undo ? needKeyCel(layer, frame) : needFreePlace(layer, frame);
}

std::string UndoApplier::checkCelCopy() const
{
    if (undo)
        return needKeyCel(r.layerData.to.x, r.frameData.toFrame);
    return join(needKeyCel(r.layerData.from.x, r.frameData.fromFrame),
                needFreePlace(r.layerData.to.x, r.frameData.toFrame));
}

std::string UndoApplier::checkCelRemoval() const
{
    return undo ? checkDeletedCel() : needKeyCel(r.layerData.from.x, r.frameData.fromFrame);
}

std::string UndoApplier::checkCelChange() const
{
    return join(needPosition(r.layerData.from.x, r.frameData.fromFrame),
                needPosition(r.layerData.to.x, r.frameData.toFrame));
}

std::string UndoApplier::needPosition(int layer, int frame) const
{
    return layerExists(layer) && frame >= 0 && frame < app.getNumAnimationFrames() ? "" : where(layer, frame) +
                                                                                              " is missing";
}

std::string UndoApplier::checkDeletedCel() const
{
    const int layer = r.layerData.from.x;
    const int frame = r.frameData.fromFrame;
    std::string problem = needFreePlace(layer, frame);
    if (!problem.empty())
        return problem;
    mStoredCel = readCel(r.celsData.oldCel, false);
    if (!mStoredCel)
        return "its cel data don't read";
    if (mStoredCel->mProperties.layer != layer || mStoredCel->mProperties.firstFrame != frame)
        return "its cel data name another layer or frame";
    return "";
}

std::string UndoApplier::checkCelProperties() const
{
    Cel* cel = app.getCelByUID(r.celsData.celUid, -1);
    if (!cel)
        return "its cel is missing";
    const Cel::Properties& props = undo ? r.celsData.oldProperties : r.celsData.newProperties;
    if (!placeExists(props.layer, props.firstFrame))
        return where(props.layer, props.firstFrame) + " is missing";
    Cel* there = keyCel(props.layer, props.firstFrame);
    return !there || there == cel ? "" : "a cel already starts at " + where(props.layer, props.firstFrame);
}

std::string UndoApplier::checkCelContent() const
{
    if (!celExists())
        return "its cel is missing";
    mStoredCel = readCel(undo ? r.celsData.oldCel : r.celsData.newCel, true);
    return mStoredCel ? "" : "its cel data don't read";
}

// The image cel the delta was made on; null when the record's cel is none.
Cel* UndoApplier::deltaCel() const
{
    Cel* cel = celExists() ? app.getCelAtIndex(mCel)->resolve() : nullptr;
    return cel && cel->mType == Cel::ImageCel ? cel : nullptr;
}

// The delta is XORed into the record's own cel, which must still show what the edit
// left it with (undo) or found it with (redo) in that rectangle and nothing outside:
// a trim since, which cuts only blank margins, changes its size but loses nothing.
std::string UndoApplier::checkPixelDelta() const
{
    if (!r.hasPixelDelta())
        return "";
    Cel* cel = deltaCel();
    if (!cel)
        return "its image cel is missing";
    const ImageData* image = cel->image();
    const QMath::IVec2 size = undo ? r.newImageSize : r.oldImageSize;
    const QMath::IVec2 origin = undo ? r.newImageOffset : r.oldImageOffset;
    if (image->width == size.x && image->height == size.y && image->offsetX == origin.x &&
        image->offsetY == origin.y)
        return "";
    QMath::IVec2 shownAt, shown;
    image->calcBounds(shownAt, shown);
    const bool inside = shown.x == 0 || shown.y == 0 ||
                        (shownAt.x >= origin.x && shownAt.y >= origin.y &&
                         int64_t(shownAt.x) + shown.x <= int64_t(origin.x) + size.x &&
                         int64_t(shownAt.y) + shown.y <= int64_t(origin.y) + size.y);
    return image->hasPixels() && inside ? "" : "its image cel changed size since";
}

// ---- restores ----

// Every cell the record holds, straight into the record's cel: the cells a stroke
// changed need no selection to come back.
void UndoApplier::writePieces()
{
    if (r.pieces.empty())
        return;
    Cel* cel = app.getCelAtIndex(mCel);
    FavelGrid& cells = *cel->favels();
    const UndoPiece* pieces = r.pieces.data();
    // Chosen once, not for each cell.
    const Favel::HData UndoPiece::*side = undo ? &UndoPiece::before : &UndoPiece::after;
    cells.setEach(
        r.pieces.size(), [pieces](size_t i) { return pieces[i].index; },
        [pieces, side](size_t i) -> const Favel::HData& { return pieces[i].*side; });
    cel->dirtyCache();
    cel->recalcBounds();
    mBoundsFound = cel;
}

void UndoApplier::restoreSelection()
{
    app.setSelectionArea(undo ? r.oldSelection : r.newSelection, !undo && r.action == UndoField::MoveSelection);
}

void UndoApplier::restoreAddedCel()
{
    undo ? removeKeyCel(r.layerData.to.x, r.frameData.toFrame) : addCelAgain();
}

void UndoApplier::restoreCelRemoval()
{
    undo ? restoreDeletedCel() : app.justRemoveCel(keyCel(r.layerData.from.x, r.frameData.fromFrame)->mIndex);
}

void UndoApplier::removeKeyCel(int layer, int frame)
{
    app.justRemoveCel(keyCel(layer, frame)->mIndex);
    app.setLayerAndFrameDirectly(layer, frame);
}

void UndoApplier::addCelAgain()
{
    const UndoField::LayerData& d = r.layerData;
    const UndoField::FrameData& f = r.frameData;
    Cel* cel = r.action == UndoField::AddCel
                   ? app.justAddCel(d.to.x, f.toFrame, r.celsData.celType)
                   : app.justDuplicateCel(keyCel(d.from.x, f.fromFrame)->mIndex, d.to.x, f.toFrame);
    if (!cel)
        return;
    if (r.celsData.celUid != 0)
        app.setCelUID(*cel, r.celsData.celUid);
    if (r.action == UndoField::AddCel)
        Util::updateCelPreview("Redo:  Add Cel", -1);
}

// The cel comes back with its number, id and content.
void UndoApplier::restoreDeletedCel()
{
    const int layer = r.layerData.from.x;
    const int frame = r.frameData.fromFrame;
    std::unique_ptr<Cel> cel = std::move(mStoredCel);
    const int number = cel->mIndex;
    const int slot = app.adoptCel(cel.get());
    Cel* restored = cel.release();
    if (number >= 0 && number < app.getCelCount() && number != slot)
        app.moveCel(slot, number, false);
    restored->dirtyCache();
    restored->recalcBounds();
    app.rebuildLayerFromCels(layer, false);
    app.rebuildFrames();
    app.setCel(layer, frame);
    app.setSelectionArea(r.oldSelection, false);
    app.fixCelNumbers();
    app.postRedraw("Undo: Delete Cel", false);
}

void UndoApplier::changeCel()
{
    const QMath::IVec2 from(r.layerData.from.x, r.frameData.fromFrame);
    const QMath::IVec2 to(r.layerData.to.x, r.frameData.toFrame);
    const QMath::IVec2 leave = undo ? to : from;
    const QMath::IVec2 go = undo ? from : to;
    app.setLayerAndFrameDirectly(leave.x, leave.y);
    app.setCel(go.x, go.y);
    Util::updateGUIValues(true);
}

void UndoApplier::restoreCelProperties()
{
    app.setBasicCelProperties(app.getCelByUID(r.celsData.celUid, -1)->mIndex,
                              undo ? r.celsData.oldProperties : r.celsData.newProperties, true);
}

void UndoApplier::replaceCel()
{
    std::unique_ptr<Cel> cel = std::move(mStoredCel);
    cel->mIndex = mCel;
    cel->dirtyCache();
    tables.replaceCel(mCel, cel.release());
    app.rebuildFramesAndLayers();
}

// Undo puts the cells back as they were under the floating cells and floats those
// again; redo puts them down again.
void UndoApplier::dropAgainOrPickBackUp()
{
    writePieces();
    setMoveBuffer(undo ? r.oldMoveBuffer : MoveBuffer());
}

// The paste deselected first, so undoing it leaves nothing selected.
void UndoApplier::restorePaste()
{
    app.setMoveBuffer(undo ? MoveBuffer() : r.oldMoveBuffer);
    if (!r.oldPixelMoveBuffer.empty())
        PixelBrush::setMoveBuffer(undo ? PixelMoveBuffer() : r.oldPixelMoveBuffer);
    app.postRedraw("Floating cells restored", true);
}

void UndoApplier::restoreMoveBuffer()
{
    setMoveBuffer(undo ? r.oldMoveBuffer : r.newMoveBuffer);
}

// Undo and redo of a move put the selection back as it was kept, entries off the
// canvas included, and the floating cells follow it.
void UndoApplier::restoreMovedFavels()
{
    app.setSelectionArea(undo ? r.oldSelection : r.newSelection, true);
    if (!app.getMoveBuffer()->hasContent())
        return;
    app.remapMoveBufferToSelection();
    setMoveBuffer(*app.getMoveBuffer());
}

// Undo puts the lifted cells back; redo lifts them again.
void UndoApplier::pickUpAgainOrPutBack()
{
    writePieces();
    setMoveBuffer(undo ? MoveBuffer() : r.newMoveBuffer);
}

// A buffer with cells floats and the selection follows its records; an empty one
// only ends the floating, and the selection stays, as after a drop or before a lift.
void UndoApplier::setMoveBuffer(const MoveBuffer& buffer)
{
    if (buffer.hasContent()) {
        app.setMoveBuffer(buffer);
    } else {
        app.getMoveBuffer()->clear();
        app.updateCombinedCel(app.getCurrentFrame(), true);
        app.selectionChanged();
    }
    app.postRedraw("Floating cells restored", true);
}

void UndoApplier::applyPixelDelta()
{
    writePixelDelta();
    restorePixelSelection();
}

void UndoApplier::movePixels()
{
    Loggin::instance()(LOG_ECHO, undo ? "applying undo of move selection\n" : "Redo move pixel selection\n");
    PixelBrush::moveSelection(undo ? QMath::IVec2() - r.pixelMoveOffset : r.pixelMoveOffset, true, true);
}

// Undo puts the lifted pixels back and keeps their selection; redo lifts them again.
void UndoApplier::pickUpPixelsAgainOrPutBack()
{
    if (!undo) {
        PixelBrush::generateMoveBuffer(true, true);
        return;
    }
    writePixelDelta();
    const std::vector<SelectionPixel> selection = PixelBrush::pixelSelection;
    PixelBrush::setMoveBuffer(PixelMoveBuffer());
    PixelBrush::pixelSelection = selection;
    PixelBrush::updateSelectionLookup();
}

// Undo takes the dropped pixels out of the image and floats them again; redo drops them.
void UndoApplier::dropPixelsAgainOrPickBackUp()
{
    if (!undo) {
        // Put down at the size the drop left the image.
        PixelBrush::dropMoveBuffer(true);
        if (Cel* cel = deltaCel(); cel && cel->image()->hasPixels())
            cel->setImage(cel->image()->remap(r.newImageOffset, r.newImageSize.x, r.newImageSize.y));
        return;
    }
    writePixelDelta();
    PixelBrush::setMoveBuffer(r.oldPixelMoveBuffer);
}

// Floating pixels bring their selection; without them the selection is the record's.
void UndoApplier::restorePixelMoveBuffer()
{
    const PixelMoveBuffer& floating = undo ? r.oldPixelMoveBuffer : r.newPixelMoveBuffer;
    PixelBrush::setMoveBuffer(floating);
    if (floating.empty())
        setPixelSelection(undo ? r.oldPixelSelection : r.newPixelSelection);
    app.postRedraw("Floating pixels restored", true);
}

// The record's pixel selection, when it changed the selection.
void UndoApplier::restorePixelSelection()
{
    if (!sameSelection(r.oldPixelSelection, r.newPixelSelection))
        setPixelSelection(undo ? r.oldPixelSelection : r.newPixelSelection);
}

void UndoApplier::setPixelSelection(const std::vector<SelectionPixel>& selection)
{
    PixelBrush::pixelSelection = selection;
    PixelBrush::updateSelectionLookup();
    PixelBrush::selectionOutlineDirty = PixelBrush::mSelectionTexDirty = true;
}

void UndoApplier::writePixelDelta()
{
    if (!r.hasPixelDelta())
        return;
    Cel* cel = deltaCel();
    const ImageData delta = r.decodedPixelDelta();
    const ImageData* current = cel->image();
    const ImageData pixels = current->hasPixels() ? *current : Util::uncompressAndCopyImage(*current);
    if (!delta.hasPixels() || !pixels.hasPixels()) {
        Util::debuggerBreak("The image delta of %s couldn't be read", r.name.c_str());
        return;
    }
    const QMath::IVec2 size = undo ? r.oldImageSize : r.newImageSize;
    ImageData image = pixels.remap(undo ? r.oldImageOffset : r.newImageOffset, size.x, size.y);
    image.applyDelta(delta);
    // Left at the record's size, untrimmed: the next undo or redo of this record
    // finds the image as the edit left or found it.
    cel->setImage(image);
    cel->dirtyCache();
}
