/*
 * Fills and closes an undo record, and answers what it changed and how much memory it takes. Cells
 * gather in pieces through add until finish takes the closing selections and marks the record
 * finished. Answers that depend on the kind come from the entry undoKind returns for the action,
 * while outlines, palette and pixels are judged by the data held. A pixel difference is raw at
 * first and encoded later, so readers should go through hasPixelDelta and decodedPixelDelta rather
 * than either field.
 */
#include "files/UndoField.h"

#include "document/Document.h"
#include "files/UndoKinds.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "io/ImageCodec.h"

#include <cstring>

namespace {

size_t keyFrameBytes(const std::optional<KeyFrameSnapshot>& frames)
{
    return frames ? frames->memorySize() : 0;
}

// A map node is about its value plus three pointers and a colour.
size_t sliceBytes(const std::vector<Layer::Slice>& slices)
{
    // Capacity is counted rather than size, since a vector holds on to all the storage it has
    // reserved.
    size_t bytes = slices.capacity() * sizeof(Layer::Slice);
    for (const Layer::Slice& slice : slices) {
        bytes += slice.rows.capacity() * sizeof(ShaderProperties::Slice);
        for (const ShaderProperties::Slice& row : slice.rows) {
            bytes += row.name.capacity();
            for (const auto& value : row.values)
                bytes += sizeof(value) + value.first.capacity() + 4 * sizeof(void*);
        }
    }
    return bytes;
}

size_t blobBytes(const BinaryData& data)
{
    return data.valid ? size_t(data.size) : 0;
}

} // namespace

bool sameOutlines(const OutlineMap& a, const OutlineMap& b)
{
    // Sizes are compared first because the loop watches just a's end; with fewer cells in b, ib
    // would run past its end.
    if (a.cells.size() != b.cells.size())
        return false;
    for (auto ia = a.cells.begin(), ib = b.cells.begin(); ia != a.cells.end(); ++ia, ++ib) {
        if (ia->first != ib->first || !(ia->second == ib->second))
            return false;
    }
    return true;
}

std::string UndoField::actionToString(int action)
{
    return undoKind(action).name;
}

DocData UndoField::plainDocData(const DocData& settings)
{
    DocData plain = settings;
    // Clears the pointers in the copy alone; the buffers aren't freed, and the caller's settings
    // keep theirs.
    dropRunTimeBuffers(plain);
    return plain;
}

void UndoField::dropRunTimeBuffers(DocData& settings)
{
    settings.GPBuffer = nullptr;
    settings.CIBuffer = nullptr;
    settings.CIBufferCompressed = nullptr;
}

void UndoField::add(int index, const Favel::HData& before, const Favel::HData& after)
{
    // Pieces are kept in the order they come and aren't merged, so a cell added twice has two
    // entries.
    pieces.push_back(UndoPiece{index, before, after});
}

void UndoField::finish(const Document& document)
{
    // For other kinds newSelection is left untouched, while the layers panel's selection is taken
    // for each record.
    if (keepsSelections())
        newSelection = document.getSelectedFavels();
    celsData.newLayerSelection = Util::getLayerSelection(true);
    finished = true;
}

void UndoField::grabKeyframes(const Document& document, bool before)
{
    (before ? frameData.oldKeyFrames : frameData.newKeyFrames) =
        KeyFrameSnapshot::ofDocument(document, "Grabbed as keyframe for undo");
}

bool UndoField::keepsSelections() const
{
    return undoKind(action).has(UndoKind::KeepsSelection);
}

bool UndoField::affectsFrames() const
{
    return undoKind(action).has(UndoKind::AffectsFrames);
}

bool UndoField::requiresCelUpdate() const
{
    switch (undoKind(action).celUpdate) {
    case UndoKind::Never:
        return false;
    case UndoKind::WithSelection:
        // Judged by the opening selection alone: a record that opened with nothing selected needs
        // no update.
        return !oldSelection.empty();
    case UndoKind::WithPixelDelta:
        return hasPixelDelta();
    default:
        return true;
    }
}

bool UndoField::outlinesChanged() const
{
    return (!oldOutlines.cells.empty() || !newOutlines.cells.empty()) && !sameOutlines(oldOutlines, newOutlines);
}

bool UndoField::paletteChanged() const
{
    // The bytes are compared just when the sizes agree, so memcmp stays within both. Two palettes
    // of size 0 count as unchanged.
    return oldPalette.size != newPalette.size ||
           (oldPalette.size > 0 && std::memcmp(oldPalette.data, newPalette.data, size_t(oldPalette.size)) != 0);
}

bool UndoField::isEmpty() const
{
    // Changed outlines or palette make a record worth keeping whatever its kind: a stroke without
    // pieces but with a new palette isn't empty.
    if (outlinesChanged() || paletteChanged())
        return false;
    if (action == SetCelProperties)
        return celsData.oldProperties == celsData.newProperties;
    // Kinds other than these two and SetCelProperties are taken to hold something, even when they
    // have no pieces.
    return (action == Stroke || action == ModifyPalette) && pieces.empty();
}

// TIFF is tried first; once it gives nothing, PNG for the rest of the run.
void UndoField::encodePixelDelta()
{
    // Static, so one failed TIFF attempt switches the later records to PNG as well.
    static bool dontUseTiff = false;
    if (!pixelDelta.hasPixels())
        return;
    unsigned int length = 0;
    unsigned char* bytes = Util::compressImage(pixelDelta.pixels, pixelDelta.width, pixelDelta.height,
                                               dontUseTiff ? "png" : "tiff", length);
    if (!bytes && !dontUseTiff) {
        Loggin::instance()(LOG_WARN, "TIFF Compression failed.  Switching to PNG\n");
        dontUseTiff = true;
        bytes = Util::compressImage(pixelDelta.pixels, pixelDelta.width, pixelDelta.height, "png", length);
    }
    if (!bytes)
        return; // the raw delta stays
    encodedDelta = BinaryData(bytes, int(length));
    // The origin has to be saved before pixelDelta is reset on the next line, because the codec
    // was given just the pixels and their size.
    deltaOrigin = QMath::IVec2(pixelDelta.offsetX, pixelDelta.offsetY);
    pixelDelta = ImageData();
}

ImageData UndoField::decodedPixelDelta() const
{
    // Raw pixels win while they are there. With neither form present, this returns the empty
    // pixelDelta.
    if (pixelDelta.hasPixels() || !encodedDelta.valid)
        return pixelDelta;
    ImageData delta = Util::uncompressImage(encodedDelta.data, unsigned(encodedDelta.size));
    delta.offsetX = deltaOrigin.x;
    delta.offsetY = deltaOrigin.y;
    return delta;
}

size_t UndoField::LayerData::dataSize() const
{
    size_t bytes = sizeof(LayerData) + blobBytes(oldLayer) + blobBytes(newLayer);
    for (const BinaryData& blob : oldShaderData)
        bytes += blobBytes(blob);
    for (const BinaryData& blob : newShaderData)
        bytes += blobBytes(blob);
    return bytes;
}

size_t UndoField::FrameData::dataSize() const
{
    return keyFrameBytes(oldKeyFrames) + keyFrameBytes(newKeyFrames) + sliceBytes(oldSlices) + sliceBytes(newSlices) +
           sliceBytes(nextSlices);
}

size_t UndoField::memorySize() const
{
    // A rough sum: pieces and selections count by their size, not their capacity, and a pixel
    // difference counts in the form it is held in.
    return sizeof(UndoField) + pieces.size() * sizeof(UndoPiece) + oldMoveBuffer.dataSize() +
           newMoveBuffer.dataSize() + oldPixelMoveBuffer.dataSize() + newPixelMoveBuffer.dataSize() +
           (oldPixelSelection.size() + newPixelSelection.size()) * sizeof(SelectionPixel) + blobBytes(celsData.oldCel) + blobBytes(celsData.newCel) +
           (oldSelection.size() + newSelection.size()) * sizeof(ZizIndex) + blobBytes(oldPalette) +
           blobBytes(newPalette) + frameData.dataSize() +
           layerData.dataSize() + blobBytes(encodedDelta) + size_t(pixelDelta.hasPixels() ? pixelDelta.byteCount() : 0);
}
