// The dialog's Blending page and post effects: the blend mode and its parameters,
// the effect list, its add menu, removal, reordering and the effect editors.
#include "layers/LayerPropertiesDialog.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "layers/GenericShaderPropertiesWidget.h"
#include "layers/ShaderPropertiesWidget.h"
#include "render/RenderPipeline.h"
#include "render/TykShader.h"
#include "ui_LayerPropertiesDialog.h"

#include <QMenu>
#include <QTimer>

#include <cstdio>

namespace {

FavelApp& app() { return FavelApp::instance(); }

// A row's index in the layer's effects when the list was built.
constexpr int kEffectIndexRole = Qt::AccessibleDescriptionRole;
// Marks the blend-mode box's entry of a name no loaded shader carries.
constexpr int kMissingRole = Qt::UserRole;
const char* const kMissingMark = " (missing)";

// The loaded blend shader of exactly that name, or null.
TykShader* blendShaderNamed(const std::string& name)
{
    // The name is compared again after the lookup, so an answer carrying any other name counts as
    // not loaded.
    TykShader* shader = app().getBlendShader(name);
    return shader && shader->mShortName == name ? shader : nullptr;
}

} // namespace

void LayerPropertiesDialog::buildAddEffectMenu()
{
    mAddEffectMenu = new QMenu(this);
    // One connection serves the submenus too: Qt passes the trigger of a submenu's action up to
    // the menu it was opened from.
    connect(mAddEffectMenu, &QMenu::triggered, this, &LayerPropertiesDialog::menuAction);
    const auto groups = app().getPostShaderLists();
    for (const auto& [category, shaders] : groups) {
        // Submenus appear only when there are several categories; with a single one, or for a
        // category without a name, the actions go straight into the top menu.
        QMenu* target = groups.size() > 1 && !category.empty() ? mAddEffectMenu->addMenu(QString::fromStdString(category))
                                                              : mAddEffectMenu;
        // The action's text is the shader's short name, and menuAction finds the shader by that
        // text alone, so the two must stay identical.
        for (TykShader* shader : shaders)
            target->addAction(QString::fromStdString(shader->mShortName));
    }
    ui->mPlusButton->setMenu(mAddEffectMenu);
}

void LayerPropertiesDialog::fillBlendModeBox(const Layer& layer)
{
    QComboBox& box = *ui->mBlendModeBox;
    box.clear();
    for (TykShader* shader : app().getShaderCatalogue().mBlendShaders) {
        box.addItem(QString::fromStdString(shader->mShortName));
        // A layer whose mode no loaded shader carries matches nothing here; showBlendMode later
        // adds the entry for it.
        if (shader->mShortName == layer.mStatic.blendMode)
            box.setCurrentIndex(box.count() - 1);
    }
}

int LayerPropertiesDialog::missingBlendEntry() const
{
    const QComboBox& box = *ui->mBlendModeBox;
    // Ordinary entries have no data under this role, which reads as false, so just the marked
    // entry is found.
    for (int i = 0; i < box.count(); ++i)
        if (box.itemData(i, kMissingRole).toBool())
            return i;
    return -1;
}

// A missing name gets an entry of its own while the layer keeps it.
void LayerPropertiesDialog::showBlendMode(const std::string& name, bool missing)
{
    QComboBox& box = *ui->mBlendModeBox;
    int entry = missingBlendEntry();
    // The marked entry goes when the mode is loaded after all or when another name is missing now.
    // With "Glow (missing)" in the box, the missing name Glow keeps the entry, while the missing
    // name Burn replaces it.
    if (entry >= 0 && (!missing || box.itemText(entry) != QString::fromStdString(name + kMissingMark))) {
        box.removeItem(entry);
        entry = -1;
    }
    if (missing && entry < 0) {
        // The second argument is stored under Qt::UserRole, which is kMissingRole, so this is what
        // missingBlendEntry finds later.
        box.addItem(QString::fromStdString(name + kMissingMark), true);
        entry = box.count() - 1;
    }
    box.setCurrentIndex(missing ? entry : box.findText(QString::fromStdString(name), Qt::MatchExactly));
}

void LayerPropertiesDialog::refreshBlendPage(const Layer& layer)
{
    const std::string& name = layer.mStatic.blendMode;
    TykShader* shader = blendShaderNamed(name);
    ShaderPropertiesWidget& editor = *ui->mBlendPropertiesWidget;
    // With a null shader the editor has nothing to edit, and blendValuesChanged then returns
    // early, so the layer keeps the parameters of a mode that isn't loaded.
    editor.setShader(shader);
    showBlendMode(shader ? shader->mShortName : name, !shader);
    if (shader)
        editor.updateFromProperties(const_cast<Layer&>(layer).getPropertiesForBlendShader(shader->mShortName));
    setOverlayShaderName(shader ? shader->mShortName : "");
}

void LayerPropertiesDialog::refreshEffectPage(const Layer& layer)
{
    const int row = ui->mPostEffectList->currentRow();
    // The row comes from the list and may not match the layer's effects until redoShaderList has
    // run, so it is checked against the layer before it is used as an index.
    const bool shown = row >= 0 && row < int(layer.mPostEffects.size());
    if (!mEffectEditor)
        return;
    mEffectEditor->setVisible(shown);
    if (!shown)
        return;
    mEffectEditor->updateFromProperties(*layer.mPostEffects[size_t(row)]);
    // An editor made without a shader leaves the overlay name as it was.
    if (mEffectEditor->shader)
        setOverlayShaderName(mEffectEditor->shader->mShortName);
}

// The layer decides what the list shows: the rows are thrown away and made again, so any order or
// check mark that existed only in the list is lost.
void LayerPropertiesDialog::redoShaderList()
{
    const Layer& layer = *app().document().currentLayerOrRoot();
    QListWidget& list = *ui->mPostEffectList;
    // Setting data on an item already in the list emits itemChanged, which would write to the
    // layer and take a snapshot; the flag stops that. The old value is put back rather than false,
    // so a call made during a larger update doesn't end that update's protection.
    const bool wasUpdating = mUpdating;
    mUpdating = true;
    // Read before clear, which drops the current row.
    const int row = list.currentRow();
    list.clear();
    for (size_t i = 0; i < layer.mPostEffects.size(); ++i) {
        const ShaderProperties& effect = *layer.mPostEffects[i];
        auto* item = new QListWidgetItem(QString::fromStdString(effect.name), &list);
        // The index stays with the item when its row is dragged, so itemChanged still finds the
        // right effect and orderChanged can tell where each row came from.
        item->setData(kEffectIndexRole, int(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(effect.enabled ? Qt::Checked : Qt::Unchecked);
    }
    mUpdating = wasUpdating;
    // A row past the new end selects nothing. After the last of three effects is removed, row 2 no
    // longer exists and the list has no current row, which removeEffect checks for.
    if (row >= 0 && row < list.count())
        list.setCurrentRow(row);
}

void LayerPropertiesDialog::setShader(TykShader* shader)
{
    // Deletion waits for the event loop, so an editor that is still inside one of its own signals
    // isn't destroyed under it.
    if (mEffectEditor)
        mEffectEditor->deleteLater();
    // The area's setWidget deletes at once whatever widget it still holds; taking the old editor
    // out first leaves its end to deleteLater.
    ui->mShaderArea->takeWidget();
    GenericShaderPropertiesWidget* editor =
        GenericShaderPropertiesWidget::createWidgetForShader(shader ? shader->mShortName : "", nullptr);
    // The editor was made without a parent; from here the area owns it and mEffectEditor merely
    // points to it.
    ui->mShaderArea->setWidget(editor);
    mEffectEditor = editor;
    editor->owner = this;
    connect(editor, &GenericShaderPropertiesWidget::valuesChanged, this, &LayerPropertiesDialog::buttonHit);
    connect(editor, &GenericShaderPropertiesWidget::editingWasFinished, this, &LayerPropertiesDialog::editingFinished);
    editor->setShader(shader);
    const Layer& layer = *app().document().currentLayerOrRoot();
    const int row = ui->mPostEffectList->currentRow();
    // No row is selected when the last effect was removed, and the new editor then isn't loaded
    // from any effect.
    if (row >= 0 && row < int(layer.mPostEffects.size()))
        editor->updateFromProperties(*layer.mPostEffects[size_t(row)]);
    setOverlayShaderName(shader ? shader->mShortName : "");
    app().postRedraw("Update Shader Preview", false);
}

void LayerPropertiesDialog::blendValuesChanged()
{
    Layer& layer = *app().document().currentLayerOrRoot();
    // Without a loaded shader the editor's properties don't belong to the layer's mode and must
    // not be written to it.
    if (!ui->mBlendPropertiesWidget->shader)
        return;
    layer.setBlendShaderProperties(ui->mBlendPropertiesWidget->properties, true);
    addUndoState();
    Util::redrawMainViewport("Shader Properties Changed", true, true);
}

void LayerPropertiesDialog::effectValuesChanged()
{
    QListWidget& list = *ui->mPostEffectList;
    // Without a current item the row would be -1, which names no effect. No snapshot is taken in
    // this method itself.
    if (list.count() == 0 || !list.currentItem())
        return;
    app().document().currentLayerOrRoot()->setPostShaderProperties(list.currentRow(), mEffectEditor->properties, true);
    Util::redrawMainViewport("Shader properties changed", true, true);
    app().setNeedsSave();
}

void LayerPropertiesDialog::itemChanged(QListWidgetItem* item)
{
    if (mUpdating || !item)
        return;
    Layer& layer = *app().document().currentLayerOrRoot();
    // The index is the one stored at building, not the item's present row, which a drag may have
    // changed.
    const int index = item->data(kEffectIndexRole).toInt();
    if (index < 0 || index >= int(layer.mPostEffects.size()))
        return;
    // Qt reports any change of an item, not just its check mark; such a call writes the same value
    // again, and addUndoState tosses the equal snapshot.
    layer.mPostEffects[size_t(index)]->enabled = item->checkState() == Qt::Checked;
    app().postRedraw("Shader Enablement changed", false);
    app().updateAllFrames("Shader enablement toggled");
    addUndoState();
}

void LayerPropertiesDialog::menuAction(QAction* action)
{
    // sender() is null in a plain call, so the slot acts only on a signal that comes from the add
    // menu.
    if (sender() != mAddEffectMenu || !action)
        return;
    Loggin& log = Loggin::instance();
    log(LOG_INFO, "Add shader button clicked:  %s\n", action->text().toLocal8Bit().constData());
    TykShader* shader = app().getPostShader(action->text().toStdString());
    if (!shader) {
        log(LOG_INFO, "Couldn't find a shader to add!\n");
        return;
    }
    app().document().currentLayerOrRoot()->addPostShader(ShaderProperties(shader));
    redoShaderList();
    // redoShaderList selects the old row again, so the last row is selected explicitly. This comes
    // before addUndoState, which records the page from the lists' current rows.
    ui->mPostEffectList->setCurrentRow(ui->mPostEffectList->count() - 1);
    mEffectEditor->applyDefaults();
    addUndoState();
    Util::redrawMainViewport("Post-process shader added", true, false);
}

void LayerPropertiesDialog::orderChanged()
{
    Loggin& log = Loggin::instance();
    log(LOG_INFO, "Order changed in shader list.  new order is....\n");
    const QListWidget& list = *ui->mPostEffectList;
    std::vector<int> order;
    for (int r = 0; r < list.count(); ++r) {
        // Each entry is the effect's index before the move. When the third of three effects is
        // dragged to the top, the rows give 2, 0, 1.
        order.push_back(list.item(r)->data(kEffectIndexRole).toInt());
        log(LOG_INFO, "%s\n", list.item(r)->text().toLocal8Bit().constData());
    }
    app().document().currentLayerOrRoot()->setPostShaderOrder(order);
    // The rebuild numbers the rows 0, 1, 2 again; without it the next drag would report indexes
    // from before this one.
    redoShaderList();
    Util::redrawMainViewport("Post Shader Order Changed", true, false);
    app().setNeedsSave();
    addUndoState();
}

void LayerPropertiesDialog::removeEffect()
{
    QListWidget& list = *ui->mPostEffectList;
    const int row = list.currentRow();
    Layer& layer = *app().document().currentLayerOrRoot();
    if (row < 0 || row >= int(layer.mPostEffects.size()))
        return;
    layer.removePostShader(row);
    redoShaderList();
    addUndoState();
    // The rebuilt list keeps the row number, so the following effect moves up into the selection.
    // Only when the bottom row was removed is nothing selected, and the editor is replaced by an
    // empty one.
    if (list.currentRow() < 0)
        setShader(nullptr);
    Util::redrawMainViewport("Post Shader Removed", true, false);
    app().setNeedsSave();
    // A row dragged onto the trash can still be moved by the list's own drag after the drop.
    for (int ms : {20, 100, 200, 300, 500})
        QTimer::singleShot(ms, this, &LayerPropertiesDialog::button2);
}

// Removal calls this repeatedly through its timers. It reads the layer and never changes it, so
// running it several times does no more than put the rows back in the layer's order.
void LayerPropertiesDialog::button2() { redoShaderList(); }

// The name is state of the shared render pipeline, not of the dialog, so it outlives the dialog
// unless accept and reject reset it.
void LayerPropertiesDialog::setOverlayShaderName(const std::string& name)
{
    app().getRenderPipeline().compositing().mOverlayShaderName = name;
}
