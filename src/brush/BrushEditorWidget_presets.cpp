// The Brush page's presets: the presets menu with the previews, shared with the
// brush bar, and the preset options (save, manage, export, import).
#include "brush/BrushEditorWidget.h"
#include "brush/BrushControls.h"

#include "brush/BrushPresets.h"
#include "brush/PixelBrush.h"
#include "document/Favels.h"
#include "foundation/ModalHook.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilGUIHooks.h"
#include "panels/DeleteOTron.h"
#include "ui_BrushEditorWidget.h"
#include "ui_BrushToolWidget.h"

#include <QMenu>

#include <cstdio>
#include <map>
#include <utility>

namespace {

const char kBrushFileFilters[] = "Favel Pixel Brushes (*.fvb);;All files (*.*)";

// The presets menu shows the user's presets, as "User", and then the built-in ones.
std::vector<Brush> shownPresets()
{
    // A copy, so that the category "User" is set for display only and the stored presets keep
    // their own.
    std::vector<Brush> shown = PixelBrush::userBrushPresets;
    for (Brush& brush : shown)
        brush.category = "User";
    shown.insert(shown.end(), PixelBrush::brushPresets.begin(), PixelBrush::brushPresets.end());
    return shown;
}

} // namespace

void BrushEditorWidget::reloadPresetsMenu()
{
    const bool wasUpdating = std::exchange(mUpdating, true);
    // Submenus are child widgets of the menu, and clear() removes only the actions. Without this
    // loop the old submenus would pile up with every reload.
    for (QMenu* submenu : mPresetsMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        delete submenu;
    mPresetsMenu->clear();
    // Both categories map to the top level; any other gets a submenu when its first brush comes
    // up.
    std::map<std::string, QMenu*> menus{{"Base", mPresetsMenu}, {"User", mPresetsMenu}};
    for (const Brush& brush : shownPresets()) {
        // A reference into the map, so the submenu created below is remembered: the first brush of
        // a category creates it and the second finds it there.
        QMenu*& menu = menus[brush.category];
        if (!menu) {
            menu = mPresetsMenu->addMenu(QString::fromStdString(brush.category));
            menu->setObjectName("BrushPresetSubmenu");
        }
        QAction* action = menu->addAction(QString::fromStdString(brush.name));
        std::printf("Preview for %s is %i x %i\n", brush.name.c_str(), brush.preview.width, brush.preview.height);
        if (brush.preview.hasPixels())
            action->setIcon(QIcon(BrushControls::previewPixmap(brush.preview)));
        // Tells presetChosen which list the name belongs to, as a user preset and a built-in one
        // may share a name.
        action->setObjectName(brush.category == "User" ? "User" : "BuiltIn");
    }
    mLastUserBrushCount = int(PixelBrush::userBrushPresets.size());
    if (mTopUI)
        mTopUI->mBrushPresetsButton->setMenu(mPresetsMenu);
    __addedBrushPresetIcons = false;
    // A reload from outside a refresh runs updateUI, which may render missing previews and reload
    // once more to show their icons. The guard is on during that inner reload, so it does not call
    // updateUI again and the recursion ends.
    if (!wasUpdating)
        updateUI();
    mUpdating = wasUpdating;
}

bool BrushEditorWidget::renderPresetPreviews()
{
    bool all = true;
    // The render call stands to the left of the &&, so it runs for every preset even after one has
    // failed; the other way round, the first failure would skip the rest.
    for (std::vector<Brush>* list : {&PixelBrush::brushPresets, &PixelBrush::userBrushPresets})
        for (Brush& preset : *list)
            all = PixelBrush::updateBrushPreview(preset).hasPixels() && all;
    return all;
}

void BrushEditorWidget::menuAction(QAction* action)
{
    // Both menus are connected to this slot. Checking the sender first keeps a preset from being
    // taken for a command with the same text.
    if (sender() == mPresetsMenu) {
        presetChosen(action);
        return;
    }
    // The texts must match those given in buildMenus exactly; an item that matches none of them
    // does nothing.
    const QString item = action->text();
    if (item == "Save Brush Preset...")
        savePreset();
    else if (item == "Manage Brush Presets...")
        managePresets();
    else if (item == "Export Current Brush...")
        exportBrush();
    else if (item == "Import Brush File...")
        importBrushFile();
}

void BrushEditorWidget::presetChosen(QAction* action)
{
    std::printf("Presets menu item selected!\n");
    PixelBrush::setBrushByName(action->text().toStdString(), action->objectName() == "User");
    updatePreviewIcon();
    updateUI();
    // The brush bar's icon shows the new brush too.
    Util::updateGUIValues(false);
}

void BrushEditorWidget::savePreset()
{
    std::string name;
    if (!Util::askForTextInput("Please enter a name for this brush preset...", name, true) || name.empty())
        return;
    // Only this copy gets the new name; the current prototype keeps its own.
    Brush brush = mApp.getCurrentPixelBrushPrototype();
    brush.name = name;
    BrushPresets::store(PixelBrush::userBrushPresets, brush);
    // Comes after the store, because the menu is built from the user preset list.
    reloadPresetsMenu();
    BrushPresets::saveUserPresets();
}

void BrushEditorWidget::managePresets()
{
    std::vector<Brush>& user = PixelBrush::userBrushPresets;
    std::vector<std::string> names;
    for (const Brush& brush : user)
        names.push_back(brush.name);
    DeleteOTron dialog(this);
    dialog.setList(names);
    if (Util::runModal(dialog) != QDialog::Accepted)
        return;
    // The dialog's list holds indices into the old presets, so the result is collected apart
    // before user, a reference to the shared list, is replaced. With presets A, B and C, a list of
    // 2 and 0 leaves C and then A; indices out of range are skipped.
    std::vector<Brush> kept;
    for (int i : dialog.getList())
        if (i >= 0 && i < int(user.size()))
            kept.push_back(user[size_t(i)]);
    user = kept;
    BrushPresets::saveUserPresets();
    reloadPresetsMenu();
}

void BrushEditorWidget::exportBrush()
{
    const Brush brush = mApp.getCurrentPixelBrushPrototype();
    const std::string proposal =
        mApp.getDocumentDirectory() + "/" + BrushPresets::bareFileName(brush.name) + ".fvb";
    const std::string path =
        Util::getSaveFileName("Export Current Brush...", proposal, kBrushFileFilters, "Favel Pixel Brushes (*.fvb)");
    // An empty path means that no file was chosen, and nothing is written.
    if (!path.empty())
        BrushPresets::writeOrSay({brush}, path);
}

void BrushEditorWidget::importBrushFile()
{
    const std::string path = Util::getOpenFileName("Import Pixel Brushes", mApp.getDocumentDirectory(), kBrushFileFilters);
    if (path.empty())
        return;
    // A failed import ends with the alert and leaves the menu as it was.
    if (!mApp.importBrushes(path)) {
        Util::showAlert("Favels was unable to load brushs from the selected file.");
        return;
    }
    reloadPresetsMenu();
}
