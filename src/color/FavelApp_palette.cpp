// The document palette's edits made by hand and its import from files, each one
// undo step of the kind Modify Palette.
#include "document/Favels.h"

#include "files/UndoField.h"
#include "files/UndoScopes.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"

void FavelApp::editPalette(const std::string& name, const std::function<void(Palette&)>& edit)
{
    {
        UndoRecordScope scope(*this, UndoField::ModifyPalette, name);
        edit(mPalette);
    }
    Util::updateGUIValues(true);
}

void FavelApp::clearPalette()
{
    editPalette("Clear Palette", [](Palette& palette) { palette.clear(); });
}

void FavelApp::removePaletteEntry(QMath::IVec2 cell)
{
    if (PaletteEntry* entry = mPalette.atGridPos(cell))
        editPalette("Remove Color", [&](Palette& palette) { palette.removeEntry(entry); });
}

void FavelApp::changePaletteColor(QMath::IVec2 cell, QMath::Vec4 color)
{
    if (PaletteEntry* entry = mPalette.atGridPos(cell))
        editPalette("Modify Palette Color", [&](Palette&) { entry->color = quantizeColor(color); });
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
    editPalette("Import Palette", [&](Palette& palette) { palette = std::move(imported); });
}
