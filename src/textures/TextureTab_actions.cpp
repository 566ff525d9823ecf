// The Texture panel's commands: its buttons, the Options menu with the mode
// submenus, the Mapping and Blending menus, loading files and the library's
// add-or-replace question.
#include "textures/TextureTab.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilGUIHooks.h"
#include "io/SpriteSheetImportDialog.h"
#include "mainwindow/MainWindow.h"
#include "panels/FloaterContainer.h"
#include "panels/ZwFloatingWindow.h"
#include "textures/TextureCropDialog.h"

#include "ui_AddReplaceDialog.h"
#include "ui_TextureWidget.h"

#include <QFileInfo>
#include <QMenu>

#include <fstream>

namespace {

// Keeps the extension and drops the folders, so "walls/brick.png" gives "brick.png". An empty path
// gives an empty name, which exportCurrent replaces with a default.
std::string fileNameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

// Checks the entry whose position equals the mode and unchecks the others.
void checkOnly(QMenu* menu, int mode)
{
    const QList<QAction*> actions = menu->actions();
    // Entries are matched by position, so a submenu has to be filled in the order of the mode's
    // values. A mode beyond the last entry leaves everything unchecked.
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(i == mode);
}

// Docked panels' dialogs would sit under the floating windows; they go while it runs.
bool inDockArea(const FFGItem& page)
{
    // Each link may be null, and a page without a floating window or container counts as not
    // docked.
    return page.mFloatingWindow && page.mFloatingWindow->mContainer && page.mFloatingWindow->mContainer->mDockArea;
}

} // namespace

bool TextureTab::roomForAnotherSlot() const
{
    // The count is compared before anything is added: with kMaxSlots - 1 slots one more fits, with
    // kMaxSlots none does.
    if (store().slotCount() < Texturer::kMaxSlots)
        return true;
    Util::showAlert(Util::stringWithFormat("The texture list is full: it holds at most %i textures.",
                                           Texturer::kMaxSlots));
    return false;
}

// Shared handler of the panel's buttons, told apart by sender(). After the chosen branch it falls
// through to one undo state, a canvas redraw and a new preview; mTykButton leaves before any of
// that.
void TextureTab::hitButton()
{
    Ui_TextureWidget& ui = *mUi;
    QObject* from = sender();
    if (from == ui.mTykButton)
        return;
    if (from == ui.mLoadTextureButton) {
        loadTexture(true);
    } else if (from == ui.mAddButton) {
        ui.mTextureEnabledBox->setChecked(true);
        loadTexture(false);
    } else if (from == ui.mRemoveButton) {
        store().removeTexture(store().getCurrentIndex());
        updateTextures();
    } else if (from == ui.mResetPanButton) {
        // A freshly constructed slot supplies the default pan, so the defaults are kept in one
        // place. The transforms are derived from the pan and have to be recalculated after it
        // changes.
        const Texturer::Favture defaults;
        current().panX = defaults.panX;
        current().panY = defaults.panY;
        store().calcXforms();
    }
    addUndoState();
    Util::redrawMainViewport("TextureTab button hit", true, false);
    paintToBuffer();
}

// Replacing keeps the current slot and needs no free place, so only adding asks for room, and it
// does so before the user has to pick a file. Cancelling the dialog leaves the store as it was.
void TextureTab::loadTexture(bool toSelected)
{
    if (!toSelected && !roomForAnotherSlot())
        return;
    const std::string folder = FavelApp::instance().getDocumentDirectory();
    Loggin::instance()(LOG_ECHO, "Load texture dialog starting in %s\n", folder.c_str());
    const std::string path = Util::getOpenFileName("Load Texture", folder, Util::imageFiles());
    if (path.empty())
        return;
    Texturer& textures = store();
    if (toSelected) {
        textures.replaceImage(textures.getCurrentIndex(), path);
        updateTextures();
        return;
    }
    // Read before the image is added and the current index moves, so that the new slot takes over
    // the sampling mode of the slot the user was working with.
    const uint8_t sampling = current().samplingMode;
    if (!textures.addImage(path))
        return;
    mNeedsRefresh = true;
    // The new image is expected at the end of the list: with four slots after the addition, index
    // 3 becomes current. The lower bound keeps the index from going negative if the list is empty.
    textures.setCurrentIndex(std::max(0, textures.slotCount() - 1));
    current().samplingMode = sampling;
    updateTextures();
    updateUI();
}

// The menu is brought up to date on each opening, because its checks and enabled entries depend on
// the current slot. The position arrives in the coordinates of the table's viewport, not of the
// panel, and exec needs it in screen coordinates.
void TextureTab::showActionMenu(const QPoint& pos)
{
    setupActionMenu();
    mActionMenu->exec(mUi->mTextureTableWidget->viewport()->mapToGlobal(pos));
}

// Builds on the first call and refreshes on later ones. The emptiness tests keep actions from
// being added, and their signals connected, a second time, which would run each command twice.
void TextureTab::setupActionMenu()
{
    Ui_TextureWidget& ui = *mUi;
    if (mActionMenu->actions().isEmpty()) {
        for (QAction* action : {ui.actionReplace, ui.actionDelete, ui.actionCrop, ui.actionMake_White,
                                ui.actionFlip_Horizontal, ui.actionFlip_Vertical, ui.actionSplit_into_Tiles,
                                ui.actionReload_from_Disk, ui.actionExport}) {
            mActionMenu->addAction(action);
            connect(action, &QAction::triggered, this, &TextureTab::menuAction);
        }
    }
    const Texturer::Favture& slot = current();
    const std::string folder = FavelApp::instance().getDocumentDirectory();
    // Slot 0 can't be deleted from this menu.
    ui.actionDelete->setEnabled(store().getCurrentIndex() != 0);
    // setChecked emits toggled but not triggered, so bringing the check marks in line with the
    // slot doesn't run menuAction and flip the image.
    ui.actionFlip_Horizontal->setChecked(slot.flipX != 0);
    ui.actionFlip_Vertical->setChecked(slot.flipY != 0);
    // The image may be found by its stored name or by its path relative to the document's folder;
    // either one is enough to offer a reload.
    ui.actionReload_from_Disk->setEnabled(Util::fileExists(slot.image.name) ||
                                          Util::fileExists(folder + "/" + slot.relativePath));
    // exportCurrent writes the slot's compressed bytes as they are, so the entry is offered only
    // when there are some.
    ui.actionExport->setEnabled(slot.image.compressed && slot.image.compressedSize > 0);

    if (!mBlendSubmenu) {
        // The submenus are children of the action menu and are deleted with it.
        mBlendSubmenu = new QMenu(mActionMenu);
        mWrapSubmenu = new QMenu(mActionMenu);
        mSamplingSubmenu = new QMenu(mActionMenu);
        for (QMenu* submenu : {mBlendSubmenu, mWrapSubmenu, mSamplingSubmenu})
            mActionMenu->addMenu(submenu);
    }
    mBlendSubmenu->setTitle(blendingModeText());
    mSamplingSubmenu->setTitle(samplingModeText());
    mWrapSubmenu->setTitle(wrapModeText());
    // The three submenus are filled together, so the sampling one stands for all of them in this
    // test.
    if (mSamplingSubmenu->actions().isEmpty()) {
        // Adds one checkable entry per mode value, counting from 0. The handlers later find the
        // mode by comparing the entry's text with these same names, so names within one submenu
        // must differ. The lambdas capture nothing, which lets them be passed as plain function
        // pointers.
        const auto fill = [this](QMenu* menu, int count, const char* (*name)(int), void (TextureTab::*slot)()) {
            for (int i = 0; i < count; ++i) {
                QAction* action = menu->addAction(name(i));
                action->setCheckable(true);
                connect(action, &QAction::triggered, this, slot);
            }
        };
        fill(mBlendSubmenu, 4, [](int i) { return Texturer::nameForBlendMode(Texturer::BlendMode(i)); },
             &TextureTab::menuActionBlendMode);
        fill(mSamplingSubmenu, 2, [](int i) { return Texturer::nameForSamplingMode(Texturer::SampleMode(i)); },
             &TextureTab::menuActionSamplingMode);
        fill(mWrapSubmenu, 4, [](int i) { return Texturer::nameForWrapMode(Texturer::WrapMode(i)); },
             &TextureTab::menuActionWrapMode);
    }
    checkOnly(mBlendSubmenu, slot.blendMode);
    checkOnly(mSamplingSubmenu, slot.samplingMode);
    checkOnly(mWrapSubmenu, slot.wrapMode);
    const QList<QAction*> blends = mBlendSubmenu->actions();
    // Availability is asked again on each opening and affects only the entry; a slot already using
    // the mode keeps it and its check mark.
    for (int i = 0; i < blends.size(); ++i)
        blends[i]->setEnabled(Texturer::canUseBlendMode(Texturer::BlendMode(i)));
    // Wrapping can't be chosen for the two modes that lay the texture over the cells as one quad.
    mWrapSubmenu->setEnabled(slot.mappingMode != Texturer::TILE_ON_TOP &&
                             slot.mappingMode != Texturer::TILE_ON_TOP_HIDE_FAVEL);
}

// Runs the command behind an entry of the Options menu, then refreshes the thumbnails, records an
// undo state and redraws preview and canvas. It relies on sender(), so it does nothing when called
// directly.
void TextureTab::menuAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    Loggin::instance()(LOG_ECHO, "TextureTab Menu action:  %s\n", action->text().toLocal8Bit().constData());
    Ui_TextureWidget& ui = *mUi;
    Texturer& textures = store();
    const int index = textures.getCurrentIndex();
    if (action == ui.actionReplace) {
        loadTexture(true);
    } else if (action == ui.actionDelete) {
        textures.removeTexture(index);
    } else if (action == ui.actionReload_from_Disk) {
        textures.reloadFavture(index, true);
    } else if (action == ui.actionMake_White) {
        textures.replaceImage(index, "");
    } else if (action == ui.actionCrop) {
        cropCurrent();
    } else if (action == ui.actionFlip_Horizontal || action == ui.actionFlip_Vertical) {
        // A reference to the one flag concerned lets both directions share the toggle: 0 becomes
        // 1, and anything else becomes 0. Only the transforms change, not the pixels.
        uint8_t& flip = action == ui.actionFlip_Horizontal ? current().flipX : current().flipY;
        flip = flip ? 0 : 1;
        textures.calcXforms();
    } else if (action == ui.actionSplit_into_Tiles) {
        // A cancelled split changed nothing, so no undo state is recorded for it.
        if (!splitCurrent())
            return;
    } else if (action == ui.actionExport) {
        exportCurrent();
    }
    updateTextures();
    addUndoState();
    // Set before paintToBuffer, which otherwise would draw with the texture uploaded earlier as
    // long as the slot index stays the same.
    mNeedsRefresh = true;
    paintToBuffer();
    Util::redrawMainViewport("Texturetab menu action", true, false);
}

void TextureTab::cropCurrent()
{
    Loggin::instance()(LOG_ECHO, "Opening cropping dialog...\n");
    TextureCropDialog dialog(this);
    dialog.mTab = this;
    // The dialog receives a pointer to the store's own slot, not a copy. The dialog object lives
    // on the stack and is gone when this method returns.
    dialog.setData(&current());
    Util::runModal(dialog);
}

bool TextureTab::splitCurrent()
{
    Loggin::instance()(LOG_ECHO, "Opening TileSplitting dialog...\n");
    SpriteSheetImportDialog dialog(this);
    dialog.setImage(current().image);
    // The column and row counts are static members of the dialog class and are read after it
    // closes. Accepting with a count of zero or less is treated like cancelling.
    if (Util::runModal(dialog) != QDialog::Accepted || SpriteSheetImportDialog::mCols <= 0 ||
        SpriteSheetImportDialog::mRows <= 0)
        return false;
    // The last argument tells the split whether the slot is sampled by nearest pixel.
    store().splitSelectionIntoTiles(SpriteSheetImportDialog::mCols, SpriteSheetImportDialog::mRows, current().samplingMode == Texturer::SAMPLE_NEAREST);
    return true;
}

void TextureTab::exportCurrent()
{
    const Texturer::Favture& slot = current();
    std::string base = fileNameOf(slot.image.name);
    if (base.empty())
        base = "Favture.png";
    Loggin& log = Loggin::instance();
    log(LOG_INFO, "Exporting Favture with base name %s\n", base.c_str());
    // The last dot counts: "wall.old.png" gives "png".
    const size_t dot = base.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : base.substr(dot + 1);
    // The filter is also the preselected one, so that the dialog proposes the file, not its folder.
    const std::string filter = Util::stringWithFormat("Image files (*.%s)", extension.c_str());
    const std::string proposed = FavelApp::instance().getDocumentDirectory() + "/" + base;
    const std::string path = Util::getSaveFileName("Export Texture", proposed, filter, filter);
    if (path.empty())
        return;
    log(LOG_ECHO, "Exporting as %s\n", path.c_str());
    // Binary mode keeps the bytes from being altered as line ends on Windows, and an existing file
    // is emptied first. The image isn't encoded again, so the contents have the format the slot
    // already holds.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Util::showAlert("There was an error saving the texture.  The file couldn't be opened.");
        return;
    }
    out.write(reinterpret_cast<const char*>(slot.image.compressed), std::streamsize(slot.image.compressedSize));
}

// The mode whose name is the action's text; -1 when none is.
template <typename Mode> static int modeNamed(const QAction* action, int count, const char* (*name)(Mode))
{
    for (int i = 0; i < count; ++i)
        if (action && action->text() == name(Mode(i)))
            return i;
    return -1;
}

// An action whose text matches no mode name leaves the slot's mode alone, but the refresh and the
// undo state follow anyway.
void TextureTab::menuActionBlendMode()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    Loggin::instance()(LOG_ECHO, "TextureTab Blend Mode Menu action:  %s\n", action->text().toLocal8Bit().constData());
    const int mode = modeNamed(action, 4, &Texturer::nameForBlendMode);
    if (mode >= 0)
        current().blendMode = uint8_t(mode);
    // The preview uploads from the cropped buffer, so that is brought up to date before
    // paintToBuffer runs below.
    store().updateCroppedBuffer(store().getCurrentIndex());
    repopulateMappingBox();
    mNeedsRefresh = true;
    paintToBuffer();
    addUndoState();
    Util::redrawMainViewport("TextureTab blendmode", true, false);
}

void TextureTab::menuActionSamplingMode()
{
    ScopedBlock block("TextureTab::menuActionSamplingMode");
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    Loggin::instance()(LOG_ECHO, "TextureTab Sampling Mode Menu action:  %s\n",
                       action->text().toLocal8Bit().constData());
    const int mode = modeNamed(action, 2, &Texturer::nameForSamplingMode);
    if (mode >= 0) {
        current().samplingMode = uint8_t(mode);
        FavelApp::instance().refreshFavture();
    }
    // The sampling mode decides whether uploadPreviewTexture sends one image or a chain of
    // mipmaps, so a change needs a new upload and not just another drawing.
    mNeedsRefresh = true;
    paintToBuffer();
    repopulateMappingBox();
    addUndoState();
    Util::redrawMainViewport("Texturetab menyu samplemode", true, false);
}

void TextureTab::menuActionWrapMode()
{
    ScopedBlock block("TextureTab::menuActionWrapMode");
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    Loggin::instance()(LOG_ECHO, "TextureTab Wrap Mode Menu action:  %s\n", action->text().toLocal8Bit().constData());
    const int mode = modeNamed(action, 4, &Texturer::nameForWrapMode);
    if (mode >= 0) {
        // The mode is stored first, so that the refresh of the application's texture already sees
        // the new value.
        current().wrapMode = uint8_t(mode);
        FavelApp::instance().refreshFavture();
    }
    mNeedsRefresh = true;
    paintToBuffer();
    Util::redrawMainViewport("TextureTab wrapmode changed", true, false);
    repopulateMappingBox();
    addUndoState();
}

void TextureTab::menuActionMappingMode()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    Loggin::instance()(LOG_ECHO, "TextureTab Mapping Mode Menu action:  %s\n",
                       action->text().toLocal8Bit().constData());
    const int position = std::max(0, int(mMappingMenu->actions().indexOf(action)));
    // The first four entries are stored as their position, later ones 124 higher: position 3 gives
    // 3, position 4 gives 128 and position 5 gives 129. Reordering the Mapping menu therefore
    // changes what its entries store. An action not found in the menu counts as position 0.
    current().mappingMode = uint8_t(position < 4 ? position : position + 124);
    updateTextures();
    mNeedsRefresh = true;
    paintToBuffer();
    addUndoState();
    Util::redrawMainViewport("TextureTab mappingMode changed", true, false);
}

void TextureTab::chooseLibraryEntry()
{
    ZwGridComboBox* box = mUi->mLibraryBox;
    const int choice = box->getGridSelection();
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Texture Library box:  %i\n", choice);
    // The sign is tested first, because a negative choice converted to size_t would become a huge
    // number.
    if (choice < 0 || size_t(choice) >= mLibraryPaths.size())
        return;
    // Putting the box back on its first entry can emit a change signal; the flag is up meanwhile
    // to mark the change as the panel's own.
    mUpdating = true;
    box->setCurrentIndex(0);
    mUpdating = false;
    // Copied, so the path stays valid while the modal dialog runs, even if the library list is
    // rebuilt.
    const std::string path = mLibraryPaths[size_t(choice)];
    log(LOG_ECHO, "Selected library texture %s\n", path.c_str());
    if (path.empty())
        return;

    // Customised hints with only a title leave out the close button, so the dialog is left through
    // its own controls.
    QDialog dialog(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    Ui_AddReplaceDialog form;
    form.setupUi(&dialog);
    MainWindow* window = MainWindow::getMW();
    if (window && inDockArea(*this))
        window->temporarilyHideFloatingWindows();
    Util::runModal(dialog);
    if (window)
        window->restoreHiddenFloatingWindows();

    Texturer& textures = store();
    if (form.mAddBox->isChecked()) {
        // The order matters: room is checked first, and a full list gets its message without the
        // image being loaded. The defaults are then applied to the last slot, the one just added.
        if (roomForAnotherSlot() && textures.addImage(path)) {
            textures.loadDefaultsForTexture(textures.slotCount() - 1);
            updatePreview(textures.getCurrentIndex());
            mNeedsRefresh = true;
            updateTextures();
            textures.calcXforms();
        }
    } else if (form.mReplaceBox->isChecked()) {
        textures.replaceImage(textures.getCurrentIndex(), path);
        updateTextures();
    }
    Util::redrawMainViewport("TextureTab library selection", true, false);
    mUpdating = false;
    addUndoState();
}
