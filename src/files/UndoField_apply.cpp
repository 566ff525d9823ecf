// Undoing and redoing one record: the check and the restore of its kind, then what
// every record restores (frame tables, palette, outlines), all with recording suspended.
#include "files/UndoApplier.h"

#include "color/Palette.h"
#include "document/Favels.h"
#include "files/UndoKinds.h"
#include "files/UndoScopes.h"
#include "files/UndoTables.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"

namespace {

// Palette data shorter than this is no palette.
constexpr int kMinPaletteBytes = 8;

} // namespace

namespace UndoApply {

std::unique_ptr<Cel> readCel(const BinaryData& data, bool compressed)
{
    if (!data.valid || data.size <= 0)
        return nullptr;
    auto cel = std::make_unique<Cel>(Cel::FavelCel);
    const bool read = compressed ? cel->fromCompressedData(data) : cel->fromData(data.data, unsigned(data.size));
    return read ? std::move(cel) : nullptr;
}

std::unique_ptr<Layer> readLayer(const BinaryData& data)
{
    auto layer = std::make_unique<Layer>(Layer::LayerPlain);
    if (data.valid && data.size > 0 && layer->fromData(reinterpret_cast<const char*>(data.data), unsigned(data.size)))
        return layer;
    return nullptr;
}

std::string where(int layer, int frame)
{
    return "layer " + std::to_string(layer) + ", frame " + std::to_string(frame);
}

} // namespace UndoApply

UndoApplier::UndoApplier(UndoField& record, bool undo, UndoTables& tables)
    : r(record), app(FavelApp::instance()), tables(tables), kind(undoKind(record.action)), undo(undo),
      mCel(record.recordCel(app.document()))
{
}

bool UndoApplier::run()
{
    if (!app.verifyCels())
        Util::debuggerBreak("Cels broken before %s", undo ? "undo" : "redo");
    UndoSuspension suspension(app);
    Loggin::instance().line(LOG_ECHO, undo ? "Undo" : "Redo", " a state of type (", kind.name, ") to layer ",
                            r.layerData.layer, ":", r.frameData.frame, " (", r.name.c_str(), ", ",
                            int(r.pieces.size()), " pieces)\n");
    r.applyProblem = check();
    if (!r.applyProblem.empty()) {
        Loggin::instance()(LOG_ERROR, "Can't %s \"%s\": %s\n", undo ? "undo" : "redo", r.name.c_str(),
                           r.applyProblem.c_str());
        return false;
    }
    if (kind.restore)
        (this->*kind.restore)();
    restoreFrames();
    restorePalette();
    restoreOutlines();
    if (mBoundsFound && keepsBounds())
        tables.boundsFound(*mBoundsFound);
    // Left out when it would find nothing the check before the record did not: the
    // selection as it is now is checked by the next record's check or the step's own.
    if (tables.tablesNeedCheckingAgain() && !app.verifyCels())
        Util::debuggerBreak("Cels broken after %s of %s", undo ? "undo" : "redo", r.name.c_str());
    if (Cel* current = app.getCurrentCel(); current && undo)
        current->mPreviewNote = "Undo completed";
    return true;
}

std::string UndoApplier::check() const
{
    std::string problem = (this->*kind.check)();
    if (problem.empty() && hasOutlines() && !outlineTarget())
        problem = "its outlines have no cel";
    return problem;
}

// Kinds whose edits belong to the pixel brush and the texture store.
std::string UndoApplier::unsupported() const
{
    return "this kind of step can't be undone or redone yet";
}

// ---- lookups ----

bool UndoApplier::celExists() const
{
    return mCel >= 0 && mCel < app.getCelCount();
}

bool UndoApplier::layerExists(int n) const
{
    return n >= -1 && n < app.getLayerCount();
}

bool UndoApplier::placeExists(int layer, int frame) const
{
    return layer >= 0 && layer < app.getLayerCount() && layer < KeyFrame::kLayerSlots && frame >= 0 &&
           frame < app.getNumAnimationFrames();
}

Cel* UndoApplier::keyCel(int layer, int frame) const
{
    bool isKey = false;
    Cel* cel = placeExists(layer, frame) ? app.getCel(layer, frame, isKey) : nullptr;
    return isKey ? cel : nullptr;
}

std::string UndoApplier::needKeyCel(int layer, int frame) const
{
    return keyCel(layer, frame) ? "" : "no cel starts at " + UndoApply::where(layer, frame);
}

std::string UndoApplier::needFreePlace(int layer, int frame) const
{
    if (!placeExists(layer, frame))
        return UndoApply::where(layer, frame) + " is missing";
    if (keyCel(layer, frame))
        return "a cel already starts at " + UndoApply::where(layer, frame);
    return app.getCelCount() < FavelApp::kMaxCels ? "" : "the document has all the cels it can hold";
}

// ---- what every record restores ----

bool UndoApplier::hasOutlines() const
{
    return !r.oldOutlines.cells.empty() || !r.newOutlines.cells.empty();
}

// The record's cel when it has one, else the current cel; instances show their target.
Cel* UndoApplier::outlineTarget() const
{
    Cel* cel = celExists() ? app.getCelAtIndex(mCel) : app.getCurrentCel();
    return cel ? cel->resolve() : nullptr;
}

// Outlines widen a cel's bounds; a record that also puts frame tables back is left
// to the refresh's own look.
bool UndoApplier::keepsBounds() const
{
    return !hasOutlines() && !(undo ? r.frameData.oldKeyFrames : r.frameData.newKeyFrames);
}

void UndoApplier::restoreOutlines()
{
    if (!hasOutlines())
        return;
    // The check found the cel, but the record's frames, put back before, may have
    // taken it away: then the outlines have nowhere to go.
    Cel* cel = outlineTarget();
    if (!cel) {
        Loggin::instance()(LOG_ERROR, "Can't %s the outlines of \"%s\": their cel is gone\n", undo ? "undo" : "redo",
                           r.name.c_str());
        return;
    }
    cel->outlines = undo ? r.oldOutlines : r.newOutlines;
    cel->dirtyCache();
}

// A record whose edit left the palette as it was puts nothing back: the palette
// already holds those bytes, and reading them again is most of a small undo.
void UndoApplier::restorePalette()
{
    if (!r.paletteChanged())
        return;
    const BinaryData& palette = undo ? r.oldPalette : r.newPalette;
    if (palette.valid && palette.size >= kMinPaletteBytes)
        app.getPalette().fromData(palette.data, unsigned(palette.size));
}

bool UndoField::apply(UndoTables& tables)
{
    return UndoApplier(*this, true, tables).run();
}

bool UndoField::unapply(UndoTables& tables)
{
    return UndoApplier(*this, false, tables).run();
}

int UndoField::recordCel(const Document& document) const
{
    const int layer = layerData.layer;
    const int frame = frameData.frame;
    if (layer < 0 || layer >= document.getLayerCount() || layer >= KeyFrame::kLayerSlots || frame < 0 ||
        frame >= document.getNumAnimationFrames())
        return -1;
    return document.getKeyFrame(frame).celInLayer[layer];
}
