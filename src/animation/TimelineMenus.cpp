// The timeline's four context menus: which one a table's request opens, and the
// texts and states of their entries, set on every request from the current layer
// and the tables' selections.
#include "animation/Timeline.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilWidgets.h"
#include "layers/LayerModel.h"
#include "layers/LayerRow.h"
#include "layers/ShaderProperties.h"
#include "layers/ZwLayerTree.h"
#include "render/TykShader.h"
#include "ui_Timeline.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

bool isPlain(const Layer& layer) { return layer.mType == Layer::LayerPlain || layer.mType == Layer::LayerMask; }

bool hasKeyCelHere(FavelApp& app, const Layer& layer)
{
    // Both tests are needed: a cel that getCel finds but does not report as a key counts as none.
    bool isKey = false;
    return app.getCel(layer.mNumber, app.getCurrentFrame(), isKey) && isKey;
}

QString mergeText(const Layer& layer)
{
    return layer.mType == Layer::LayerRoot    ? "Flatten Document"
           : layer.mType == Layer::LayerGroup ? "Merge Group"
                                              : "Merge Down";
}

// The selected rows decide first: two or more of them, then a single property row. Only after that
// does the current layer's type choose the text.
QString deleteText(const Layer& layer, const std::vector<LayerRow*>& selected)
{
    if (selected.size() >= 2)
        return "Delete Selected Items";
    if (selected.size() == 1 && selected.front()->asShaderProperties())
        return "Delete Property";
    return layer.mType == Layer::LayerMask                                          ? "Delete Mask"
           : layer.mType == Layer::LayerGroup || layer.mType == Layer::LayerRoot ? "Delete Group"
                                                                                  : "Delete Layer";
}

// With true the two calls only report whether they apply and fill in the text; runCommand passes
// false to carry them out.
void setCopyAndPaste(Timeline& line, Ui_Timeline& ui)
{
    std::string text;
    ui.actionCopy_Selection->setEnabled(line.copySelection(true, text));
    ui.actionCopy_Selection->setText(QString::fromStdString(text));
    ui.actionPaste_Selection->setEnabled(line.pasteSelection(true, text));
    ui.actionPaste_Selection->setText(QString::fromStdString(text));
}

} // namespace

void Timeline::showActionMenu(const QPoint& at)
{
    const QObject* from = sender();
    std::printf("timeline menu requested by %s\n", from ? from->objectName().toLocal8Bit().constData() : "nothing");
    if (!FavelApp::instance().document().currentLayerOrRoot()) {
        Util::debuggerBreak("There should always be a current layer");
        return;
    }
    // Comes before any exec, which blocks until its menu is closed, so the entries must be right
    // by now.
    updateActionStates();
    Ui_Timeline& ui = *mUI;
    if (from == ui.mCelTable) {
        // Qt gives the request's point in viewport coordinates for scroll areas, so it suits
        // indexAt as it is and is mapped to the screen from the viewport, not from the table.
        const QModelIndex index = ui.mCelTable->indexAt(at);
        LayerRow* row = LayerModel::rowOf(index);
        if (!row)
            return;
        // A property row opens the keys menu for the clicked frame, column 5 being frame 4; other
        // rows open the cel menu.
        if (ShaderProperties* keys = row->asShaderProperties())
            showKeysMenu(*keys, index.column() - 1, ui.mCelTable->viewport()->mapToGlobal(at));
        else
            mCelMenu->exec(ui.mCelTable->viewport()->mapToGlobal(at));
    } else if (from == ui.mLayerTable) {
        std::printf("show layer master menu\n");
        mLayerMenu->exec(ui.mLayerTable->viewport()->mapToGlobal(at));
        std::printf("Done showing layer master menu\n");
    } else if (from == ui.mFrameTable) {
        mFrameMenu->exec(ui.mFrameTable->viewport()->mapToGlobal(at));
    }
}

void Timeline::showKeysMenu(const ShaderProperties& row, int frame, QPoint at)
{
    showSelectedTweens();
    // Only a key on this very frame enables the tweens and the deletion; the menu opens either
    // way.
    const bool keyed = row.hasKeyAtFrame(frame);
    mTweenMenu->setEnabled(keyed);
    mUI->actionDelete_Key->setEnabled(keyed);
    // Limits how far right the menu opens: with a width of 1920, a click at 1800 opens it at 1440
    // and one at 900 stays.
    at.setX(std::min(at.x(), int(Util::getScreenSize(true).z) - 480));
    mKeysMenu->exec(at);
}

void Timeline::updateActionStates()
{
    FavelApp& app = FavelApp::instance();
    Ui_Timeline& ui = *mUI;
    // Not checked here: showActionMenu returns before this call when there is no layer.
    const Layer& layer = *app.document().currentLayerOrRoot();
    const bool plain = isPlain(layer), pixels = layer.mStatic.pixelLayer != 0;
    const bool mask = layer.mType == Layer::LayerMask, group = layer.mType == Layer::LayerGroup;
    const bool root = layer.mType == Layer::LayerRoot;
    ui.actionMerge_Down->setText(mergeText(layer));
    ui.actionMerge_Down->setEnabled(app.canMergeCurrentLayer());
    ui.actionBake_Clip_Layer->setEnabled(app.canBakeClip());
    ui.actionBake_Layer_Mask->setEnabled(app.canBakeMask());
    // Removing wins when both hold, as it does in createLooplet, so the text names what the entry
    // will do.
    const bool deLoopable = celSelectionIsDeLoopable(), loopable = celSelectionIsLoopable();
    ui.actionCreate_Looplet->setText(deLoopable ? "Remove Sub-Loop" : "Make Sub-Loop");
    ui.actionCreate_Looplet->setEnabled(deLoopable || loopable);
    ui.actionCreate_Bouncing_Looplet->setText("Make Bouncing Sub-Loop");
    ui.actionCreate_Bouncing_Looplet->setEnabled(loopable);
    // While pixelsPerCell is 0 the entry is grey but can still be seen. A plain layer or mask
    // shows either this entry or the two derasterize ones, depending on pixelLayer; other layers
    // show none of them.
    ui.actionRasterize_Layer->setEnabled(app.getDocData().pixelsPerCell > 0 && plain);
    ui.actionRasterize_Layer->setVisible(plain && !pixels);
    ui.actionDerasterize_Layer->setVisible(plain && pixels);
    ui.actionDerasterize_Layer_Filtered->setVisible(plain && pixels);
    setCopyAndPaste(*this, ui);
    // The same two cases that clearLayerMask handles: the current layer is a mask, or it has one.
    ui.actionClear_Layer_Mask->setEnabled(mask || layer.getMaskLayer());
    // Uses the same row query as deleteSelectedLayer, so the wording fits the rows that are handed
    // over for removal.
    ui.actionDelete_Layer->setText(deleteText(layer, ui.mLayerTable->getSelectedRows(false)));
    ui.actionDelete_Layer->setEnabled(app.getLayerCount() > 0);
    ui.actionNew_Group_With_Selection->setEnabled(layerSelectionIsAllSiblingLayers());
    ui.actionBreak_Apart_Group->setVisible(group);
    // With a single frame the entry is grey, so the menu cannot empty the animation.
    ui.actionDelete_Frame->setEnabled(app.getNumAnimationFrames() > 1);
    ui.actionDuplicate_Layer->setText(group || root ? "Duplicate Group" : "Duplicate Layer");
    ui.actionDuplicate_Layer->setEnabled(!root && !mask);
    const bool keyHere = hasKeyCelHere(app, layer);
    // Adding needs a frame without a key cel and deleting needs one with it, so the two entries
    // are not enabled together.
    ui.actionAdd_Cel->setEnabled(!keyHere && plain);
    ui.actionDelete_Cel->setEnabled(keyHere);
    ui.actionRemove_and_Shift_Cels->setEnabled(plain);
    ui.actionInsert_Empty_Cel->setEnabled(plain);
    // A layer takes one mask, and a mask takes none.
    ui.actionAdd_Layer_Mask->setEnabled(!layer.getMaskLayer() && !mask);
    ui.actionBake_Layer_Transform->setEnabled(layer.hasTransform());
    fillBlendMenu(layer.mStatic.blendMode);
}

// From the shaders loaded now: the first paint loads them after the panel was built.
void Timeline::fillBlendMenu(const std::string& current)
{
    // Clearing the menu deletes the actions it owns, so the list of pointers to them is emptied
    // along with it.
    mBlendMenu->clear();
    mBlendModeActions.clear();
    for (const auto& group : FavelApp::instance().getBlendShaderLists())
        for (const TykShader* shader : group.second) {
            // The text is more than a label: runCommand hands it to setBlendMode as the mode's
            // name.
            QAction* action = mBlendMenu->addAction(QString::fromStdString(shader->mShortName));
            action->setCheckable(true);
            // Must match the string runCommand compares with, or choosing the entry does nothing.
            action->setWhatsThis("BlendMode");
            action->setChecked(shader->mShortName == current);
            mBlendModeActions.push_back(action);
        }
}
