// Deleting what is selected in the layer tree or the cel table, after a question
// unless told not to ask; each deletion is one undo step.
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "layers/LayerModel.h"
#include "layers/LayerSelection.h"
#include "layers/ShaderProperties.h"
#include "layers/ZwLayerTree.h"

#include <algorithm>
#include <utility>

namespace {
// Deletion starts in hitDelete, which checks the current row and hands over to the cel table's or
// the layer tree's version. Both deal with a selection of several things first and otherwise turn
// to the single selected or current one. The question comes before the first change, so a refusal
// leaves the document as it was. Cels and layers are removed through the application, property
// keys and properties through the layer that owns them.
FavelApp& app() { return FavelApp::instance(); }

// With noConfirm the alert is skipped by short circuit. Callers put this last in their conditions,
// so nobody is asked about a deletion that could not happen.
bool confirmed(bool noConfirm, const std::string& question) { return noConfirm || Util::showAlert(question, true); }

// Removing a cel may renumber the others: each is found again by its layer and frame.
void removeCelsAt(const std::vector<std::pair<int, int>>& places)
{
    for (const auto& [layerNumber, frame] : places) {
        const Layer* layer = app().getLayer(layerNumber);
        if (Cel* cel = layer ? layer->getKeyCelAtFrame(frame) : nullptr)
            app().removeCel(cel->mIndex);
    }
}

} // namespace

void ZwLayerTree::hitDelete(bool noConfirm)
{
    Loggin::instance()(LOG_ECHO, "ZwLayerTree delete.  Celtable = %i\n", mIsCelTable ? 1 : 0);
    Util::GUISuspender suspender;
    LayerRow* row = LayerModel::rowOf(currentIndex());
    // Without a current row nothing is deleted, even if cells are selected. The two functions
    // below rely on this and use the current row without a null test of their own.
    if (!row || row->asPropertyRoot())
        return;
    if (mIsCelTable)
        deleteCelTableSelection(noConfirm);
    else
        deleteLayerTreeSelection(noConfirm);
}

void ZwLayerTree::deleteCelTableSelection(bool noConfirm)
{
    LayerRow* row = LayerModel::rowOf(currentIndex());
    QModelIndexList selected = selectedIndexes();
    // Two or more cells end in this branch, whatever they hold; the code after it deals with one
    // selected cell at most.
    if (selected.size() >= 2) {
        if (!confirmed(noConfirm, "Delete the selected items?"))
            return;
        UndoLinker step(app(), "Delete Keyframes", false);
        // Later frames go first, and the stable sort keeps the selection order within a column:
        // columns 3, 5, 5 are handled as 5, 5, 3.
        std::stable_sort(selected.begin(), selected.end(),
                         [](const QModelIndex& a, const QModelIndex& b) { return a.column() > b.column(); });
        for (const QModelIndex& index : selected) {
            if (index.row() < 0 || index.column() < 0 || !index.model()) {
                Loggin::instance()(LOG_WARN, "Invalid QMI found while deleting keyframes.  Skipping.");
                continue;
            }
            LayerRow* cell = LayerModel::rowOf(index);
            // A row without the live tag is skipped before its methods are called; the other cells
            // are still deleted.
            if (!cell || cell->rowTag != LayerRow::kAliveTag) {
                Util::debuggerBreak("Insane QMI found while hitting delete???");
                continue;
            }
            // Column 0 holds the names, so column 7 is frame 6.
            const int f = index.column() - 1;
            if (!cell->hasKeyAtFrame(f))
                continue;
            if (Layer* layer = cell->asLayer())
                removeCelsAt({{layer->mNumber, f}});
            else if (ShaderProperties* props = cell->asShaderProperties())
                props->getLayer()->resetPropertyAtFrame(props, f);
        }
        return;
    }
    const std::vector<Cel*> cels = getSelectedKeyCels();
    if (!cels.empty()) {
        if (!confirmed(noConfirm, "Delete the selected cels?"))
            return;
        // Layer and first frame are copied out before the first removal; the cel pointers are not
        // used after it.
        std::vector<std::pair<int, int>> places;
        for (const Cel* cel : cels)
            places.emplace_back(cel->mProperties.layer, cel->mProperties.firstFrame);
        UndoLinker step(app(), "Delete Cels", false);
        removeCelsAt(places);
    } else if (row->asLayer()) {
        // The selected cell starts no cel, so the application's current cel and frame decide here,
        // not the cell's column.
        Cel* cel = app().getCurrentCel();
        const int frame = app().getCurrentFrame();
        Layer* layer = cel ? app().getLayer(cel->mProperties.layer) : nullptr;
        if (!layer)
            return;
        // A cel that starts at the current frame is removed itself. With a cel that starts at 4
        // and the current frame 6, frame 6 is taken out instead, and only when a later cel exists
        // to shift left.
        if (cel->mProperties.firstFrame == frame) {
            if (confirmed(noConfirm, "Clear the selected cel?"))
                app().removeCel(cel->mIndex);
        } else if (layer->nextCel(cel) && confirmed(noConfirm, "Remove this empty cel and shift other cels to the left?")) {
            app().removeEmptyCel(layer->mNumber, frame);
        }
    } else if (ShaderProperties* props = row->asShaderProperties()) {
        const int f = currentIndex().column() - 1;
        Layer* owner = props->getLayer();
        const char* question = app().getCurrentFrame() == 0 ? "Reset this key value for %s?" : "Remove this key value for %s?";
        if (owner && owner->propertyIsKeyAtFrame(props, f) && confirmed(noConfirm, Util::swf(question, props->name.c_str())))
            owner->resetPropertyAtFrame(props, f);
    }
}

// Several layers go through removeStuff, which leaves out those inside another
// selected one: a group's removal takes its children along.
void ZwLayerTree::deleteLayerTreeSelection(bool noConfirm)
{
    LayerRow* row = LayerModel::rowOf(currentIndex());
    // The check gets the property rows too, while the removal below asks for layers alone. If it
    // fails, just the current row is deleted.
    if (LayerSelection::allMoveableLayers(getSelectedRows(false)) && selectedIndexes().size() >= 2) {
        if (!confirmed(noConfirm, "Delete the selected layers?"))
            return;
        UndoLinker step(app(), "Delete Layers", false);
        app().removeStuff(getSelectedRows(true));
    } else if (Layer* layer = row->asLayer()) {
        if (app().getLayerCount() < 1)
            return;
        const Layer* current = app().getLayer(app().getCurrentLayer());
        const std::string word = current && current->mType == Layer::LayerMask ? "mask" : "layer";
        const bool group = layer->mType == Layer::LayerGroup || layer->mType == Layer::LayerRoot;
        if (confirmed(noConfirm, group ? "Delete the selected group?  This will delete all its children too."
                                       : "Delete the selected " + word + "?"))
            app().removeLayer(layer->mNumber);
    } else if (ShaderProperties* props = row->asShaderProperties()) {
        if (!confirmed(noConfirm, "Remove this layer property?"))
            return;
        // The name is logged first because props is not to be used once it has been removed.
        Loggin::instance()(LOG_ECHO, "Removing layer property %s\n", props->name.c_str());
        props->getLayer()->removeProperty(props);
        refresh(false);
        if (mTwin)
            mTwin->refresh(false);
    }
}
