// The document palette's edits made by hand and its import from files, each one
// undo step of the kind Modify Palette.
#include "document/Favels.h"

#include "files/UndoField.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"

namespace {

// One palette edit between an undo state's opening and closing.
template <typename Edit>
void inPaletteUndoState(FavelApp& app, const char* name, Edit edit)
{
    app.addUndoState(UndoField::ModifyPalette, name);
    edit(app.getPalette());
    app.finishUndoState();
    Util::updateGUIValues(true);
}

} // namespace

void FavelApp::clearPalette()
{
    inPaletteUndoState(*this, "Clear Palette", [](Palette& palette) { palette.clear(); });
}

void FavelApp::removePaletteEntry(QMath::IVec2 cell)
{
    if (PaletteEntry* entry = mPalette.atGridPos(cell))
        inPaletteUndoState(*this, "Remove Color", [&](Palette& palette) { palette.removeEntry(entry); });
}

void FavelApp::changePaletteColor(QMath::IVec2 cell, QMath::Vec4 color)
{
    if (PaletteEntry* entry = mPalette.atGridPos(cell))
        inPaletteUndoState(*this, "Modify Palette Color", [&](Palette&) { entry->color = quantizeColor(color); });
}

// The file is read into a copy first, so that a refused file leaves the palette and
// the history as they were.
void FavelApp::importPalette(const std::string& path)
{
    const BinaryData current = mPalette.createSaveData();
    Palette imported;
    imported.fromData(current.data, unsigned(current.size));
    const Util::Result read = imported.readFile(path);
    if (!read.ok()) {
        Util::showAlert("There was an error importing the color palette " + Util::escapeForAlert(path) + ".  " +
                        Util::escapeForAlert(read.message()));
        return;
    }
    addUndoState(UndoField::ModifyPalette, "Import Palette");
    mPalette = std::move(imported);
    Util::updateGUIValues(true);
    finishUndoState();
}
