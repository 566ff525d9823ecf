// The dialog's own undo: a stack of the layer's records that Ctrl+Z and Ctrl+Shift+Z
// walk; OK turns the edits into one step of the history, Cancel takes them back.
#include "layers/LayerPropertiesDialog.h"

#include "color/ColorPicker.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "foundation/UtilGUIHooks.h"
#include "ui_LayerPropertiesDialog.h"

#include <QKeyEvent>

#include <cstdio>
#include <cstring>

namespace {

FavelApp& app() { return FavelApp::instance(); }

Layer& currentLayer() { return *app().document().currentLayerOrRoot(); }

// Puts a record of the layer back, keeping its place in the table.
void putBack(Layer& layer, const BinaryData& data)
{
    const int number = layer.mNumber;
    layer.fromData(reinterpret_cast<const char*>(data.data), unsigned(data.size));
    layer.mNumber = number;
    app().rebuildFramesAndLayers();
    app().clearCache();
}

// Equal hashes alone may hide a change.
bool sameBytes(const BinaryData& a, const BinaryData& b)
{
    // Two empty records are equal whatever their pointers; a record with a size but no data equals
    // nothing, and memcmp never gets a null pointer.
    return a.size == b.size && (a.size == 0 || (a.data && b.data && std::memcmp(a.data, b.data, size_t(a.size)) == 0));
}

uint64_t newestSerial()
{
    // An empty history gives 0, the same value mSerialAtOpen holds for it, so the comparison also
    // works when nothing had been recorded at opening.
    const UndoField* newest = app().getCurrentUndoField();
    return newest ? newest->serial : 0;
}

} // namespace

int LayerPropertiesDialog::shownPage() const
{
    const int page = ui->mTopList->currentRow();
    // The top list wins while it has a current row; otherwise the effect rows count on from
    // FirstEffectPage, so effect row 1 is page 4. showPage reverses this.
    return page >= 0 ? page : ui->mPostEffectList->currentRow() + FirstEffectPage;
}

void LayerPropertiesDialog::showPage(int page)
{
    if (page >= FirstEffectPage)
        ui->mPostEffectList->setCurrentRow(page - FirstEffectPage);
    else
        ui->mTopList->setCurrentRow(page);
}

void LayerPropertiesDialog::addUndoState()
{
    std::printf("***************************Add Layer properties dialog undo state************************\n");
    const int page = shownPage();
    Util::forceOccasionalRedraw("Layer Properties Dialog Changed");
    // mSnapshotIndex counts the snapshots in force, and 0 stands for the state at opening. Cutting
    // the stack there drops what could be redone: after two undos from 3, one snapshot stays and
    // the new one becomes the second. The cut happens even when the new snapshot is then tossed.
    mSnapshots.resize(size_t(std::max(0, mSnapshotIndex)));
    const BinaryData data = currentLayer().toData();
    // Only the newest snapshot is compared, and the page counts too, so the same bytes on another
    // page make a new entry. On an empty stack the first snapshot always goes in.
    if (!mSnapshots.empty() && mSnapshots.back().page == page && sameBytes(mSnapshots.back().data, data)) {
        std::printf("no change.  Tossing.\n");
        return;
    }
    mSnapshots.push_back({page, data});
    mSnapshotIndex = int(mSnapshots.size());
    std::printf("We now have %i states\n", mSnapshotIndex);
}

void LayerPropertiesDialog::restore(const LPDUndo& snapshot)
{
    putBack(currentLayer(), snapshot.data);
    showPage(snapshot.page);
    // The restored record may hold other effects than the list shows, so the list is rebuilt
    // before the controls are refreshed.
    redoShaderList();
    updateUI();
    app().postCelUpdate();
    app().postRedraw("LayerPropertiesDialog Undo", true);
}

void LayerPropertiesDialog::undo()
{
    std::printf("Layer Properties Dialog Undo!  Current spot is %i of %i\n", mSnapshotIndex, int(mSnapshots.size()));
    if (mSnapshotIndex <= 0)
        return;
    // The state to return to is the one below the current: from index 3 it is entry 1, and from
    // index 1 the record taken at opening, shown on the general page.
    const LPDUndo before =
        mSnapshotIndex == 1 ? LPDUndo{GeneralPage, mInitialSnapshot} : mSnapshots[size_t(mSnapshotIndex - 2)];
    --mSnapshotIndex;
    restore(before);
}

void LayerPropertiesDialog::redo()
{
    std::printf("Layer Properties Dialog REDO!\n");
    if (mSnapshotIndex < 0 || mSnapshotIndex >= int(mSnapshots.size()))
        return;
    ++mSnapshotIndex;
    // The index has already moved on, so going from 2 to 3 restores entry 2.
    restore(mSnapshots[size_t(mSnapshotIndex - 1)]);
}

void LayerPropertiesDialog::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers held = event->modifiers();
    if (held & Qt::ControlModifier) {
        const bool shift = held & Qt::ShiftModifier;
        if (shift && event->key() == Qt::Key_R)
            app().reloadShaders();
        else if (event->key() == Qt::Key_Z)
            shift ? redo() : undo();
    }
    // With the picker shown, Return answers the picker, not the dialog.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && mColorPicker->isVisible() && held == Qt::NoModifier) {
        // accept sees the same visible picker and passes the answer to it, so the dialog stays
        // open.
        accept();
        return;
    }
    ZwSlottedDialog::keyPressEvent(event);
}

void LayerPropertiesDialog::endUndoLinker() { mUndoLinker.reset(); }

bool LayerPropertiesDialog::takeBackRecords()
{
    app().finishUndoState();
    // Leaving here also spares the records that could be redone before the dialog opened, as
    // nothing has displaced them.
    if (newestSerial() == mSerialAtOpen)
        return false;
    while (newestSerial() != mSerialAtOpen) {
        const int index = app().getUndoIndex();
        app().undo(true);
        // An undo that doesn't move the index can't get any closer to the serial at opening;
        // without this exit the loop would never end.
        if (app().getUndoIndex() == index)
            break;
    }
    app().blowAwayRedo();
    return true;
}

// The records the edits made on their way are replaced by one of the whole layer,
// which is filed only when the layer's bytes differ from those at opening.
void LayerPropertiesDialog::accept()
{
    if (mColorPicker->isVisible()) {
        mColorPicker->accept();
        return;
    }
    Layer& layer = currentLayer();
    // Taken before takeBackRecords, which rolls the layer back; putBack then returns the edited
    // state from this copy.
    const BinaryData result = layer.toData();
    if (takeBackRecords())
        putBack(layer, result);
    if (!sameBytes(result, mInitialSnapshot)) {
        if (UndoField* record = app().addUndoState(UndoField::ModifyLayer, "Change Layer Data")) {
            record->layerData.layer = layer.mNumber;
            record->layerData.oldLayer = mInitialSnapshot;
            record->layerData.newLayer = result;
        }
        app().finishUndoState();
    }
    setOverlayShaderName("");
    app().setNeedsSave();
    ZwSlottedDialog::accept();
    mAccepted = true;
    const std::string name = ui->mNameBox->text().toStdString();
    // The name is compared with the one at opening and applied by a call of its own after the
    // layer's record is filed; the root is never renamed here.
    if (name != mNameAtOpen && layer.mType != Layer::LayerRoot) {
        Layer::StaticProps props = layer.mStatic;
        props.name = name;
        app().setStaticLayerProperties(layer.mNumber, props, true);
    }
    endUndoLinker();
    mSnapshots.clear();
}

void LayerPropertiesDialog::reject()
{
    if (mColorPicker->isVisible()) {
        mColorPicker->reject();
        return;
    }
    setOverlayShaderName("");
    takeBackRecords();
    endUndoLinker();
    Layer& layer = currentLayer();
    // Undoing the records may not be enough: itemChanged, for one, writes straight to the layer.
    // Whatever still differs is replaced by the record from opening.
    if (!sameBytes(layer.toData(), mInitialSnapshot))
        putBack(layer, mInitialSnapshot);
    Util::redrawMainViewport("Layer Properties Dialog Rejected", true, false);
    ZwSlottedDialog::reject();
    mAccepted = false;
    mSnapshots.clear();
}
