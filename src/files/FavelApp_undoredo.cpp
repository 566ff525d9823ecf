// Undo and redo: stepping the history back and forth by one record or one linked
// group, refusing a step whole when one of its records does not fit the document,
// and refreshing the views afterwards.
#include "document/Favels.h"

#include "files/UndoField.h"
#include "files/UndoKinds.h"
#include "files/UndoTables.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "tools/ToolBase.h"

namespace {

void checkSelection(FavelApp& app, const char* when)
{
    if (!app.verifySelectionConsistency())
        Util::debuggerBreak("Inconsistent selection %s", when);
}

} // namespace

// The access to the document that a record is handed while it is applied or unapplied. Each step
// makes its own, so the bounds noted here do not outlive the step.
class FavelApp::DocumentTables final : public UndoTables {
public:
    explicit DocumentTables(FavelApp& app) : app(app) {}

    void reinsertLayer(int number, Layer* layer) override
    {
        // The shift comes before the insert because it visits every layer in the table, and would
        // otherwise move the new one up as well. Inserting at 2 among layers 0 to 3 turns 2 and 3
        // into 3 and 4.
        makeRoomForLayer(number);
        app.mDocument.mLayers.insert(app.mDocument.mLayers.begin() + number, layer);
        app.mDocument.mLayerTypes.add(layer->mType);
    }

    void replaceCel(int index, Cel* cel) override
    {
        // The replaced cel is kept in mDeletedCels, not destroyed. The id is added only once the
        // new cel is in the table, since add is handed that table.
        app.mDocument.mDeletedCels.push_back(app.mDocument.mCels[size_t(index)]);
        app.mDocument.mCels[size_t(index)] = cel;
        app.mDocument.mCelIds.add(cel->mUID, app.mDocument.mCels);
        app.mDocument.mCelsByLayer.forget();
    }

    void invalidateLayerCaches() override { app.invalidateLayerCaches(); }

    void boundsFound(Cel& cel) override { mBoundsFound = &cel; }
    // What verifyCels checks besides the selection: the whole document, or the layers
    // rebuilt since it last ran.
    bool tablesNeedCheckingAgain() const override
    {
        return FavelApp::sCheckWholeDocument || app.mDocument.mAllLayersUnchecked ||
               !app.mDocument.mUncheckedLayers.empty();
    }
    // Before each record: only the last record's restore is the cels' final state.
    void forgetBounds() { mBoundsFound = nullptr; }
    // Whether the current cel's bounds need finding after the step.
    bool currentCelNeedsBounds() const { return !mBoundsFound || mBoundsFound != app.getCurrentCel(); }

private:
    // Every reference to a layer numbered from number up moves up by one.
    void makeRoomForLayer(int number)
    {
        const auto shift = [number](int& n) {
            if (n >= number)
                ++n;
        };
        for (int n = -1; n < app.getLayerCount(); ++n) {
            Layer* layer = app.getLayer(n);
            // Layer -1 keeps its own number, but its children and mask layer are shifted like
            // those of the others.
            if (n >= 0) {
                shift(layer->mNumber);
                shift(layer->mParent);
            }
            shift(layer->mStatic.maskLayer);
            for (int& child : layer->mChildren)
                shift(child);
        }
        for (Cel* cel : app.mDocument.mCels) {
            if (cel->mProperties.layer >= number) {
                cel->mProperties.layer = int16_t(cel->mProperties.layer + 1);
                cel->dirtyCache();
            }
        }
        app.mDocument.mCelsByLayer.forget();
        // Keeps the same layer current: with layer 2 current, an insert at 2 or below makes it 3.
        if (app.mDocument.mCurrentLayer >= number)
            ++app.mDocument.mCurrentLayer;
    }

    FavelApp& app;
    Cel* mBoundsFound = nullptr;
};

// The position counts the records in effect, so undo takes the record at the position minus one
// and redo the one at the position. A record's apply takes its edit back, and unapply brings it
// forward again.
void FavelApp::undo(bool singleStep)
{
    ScopedBlock block("undo");
    checkSelection(*this, "before undo");
    if (ToolBase* tool = getActiveTool(); tool && !tool->interrupt(ToolBase::InterruptUndo))
        return;
    if (getUndoIndex() < 1) {
        Loggin::instance()(LOG_ECHO, "Can't undo.  No states left\n");
        return;
    }
    if (Cel* current = getCurrentCel())
        current->endEditing();
    mScripting.pushLogEvent("Undo");
    // At the end of the history the newest record may still be open, without the new side that a
    // redo needs. Finishing it can throw it away as empty, so the position is checked a second
    // time.
    if (getUndoIndex() == getUndoCount()) {
        Loggin::instance().line(LOG_ECHO, "Finishing up undo state before undo\n");
        finishUndoState();
        if (getUndoIndex() < 1) {
            Loggin::instance()(LOG_ECHO, "Can't undo.  No states left\n");
            return;
        }
    }
    const int start = getUndoIndex();
    UndoField* record = nullptr;
    bool celUpdate = false;
    bool layersKept = true;
    DocumentTables tables(*this);
    do {
        record = getUndoState(getUndoIndex() - 1);
        // One record in the group without KeepsLayers is enough to make the refresh update the
        // layer transforms as well.
        layersKept = layersKept && undoKind(record->action).has(UndoKind::KeepsLayers);
        Loggin::instance().line(LOG_ECHO, "undo on cel ", record->recordCel(mDocument), "... to state ",
                                getUndoIndex() - 1, "\n");
        tables.forgetBounds();
        // The position moves only after a record was applied, so a refused record lies outside the
        // range that refuseStep puts back.
        if (!record->apply(tables)) {
            refuseStep(*record, start, true);
            return;
        }
        // Applying the record checked the cels after it.
        mUndo.stepBack();
        if (record->requiresCelUpdate()) {
            celUpdate = true;
            if (Cel* cel = getCelAtIndex(record->recordCel(mDocument)))
                cel->mPreviewNote.assign("Requested by UndoState: ").append(record->name);
        }
    } while (!singleStep && getUndoIndex() > 0 && getUndoState(getUndoIndex() - 1)->linked);
    refreshAfterStep(*record, true, celUpdate, layersKept, tables.currentCelNeedsBounds());
}

void FavelApp::redo(bool singleStep)
{
    ScopedBlock block("redo");
    if (getUndoIndex() >= getUndoCount()) {
        Loggin::instance()(LOG_ECHO, "Can't redo.  Current state = %i, number states = %i\n", getUndoIndex(),
                           getUndoCount());
        return;
    }
    if (ToolBase* tool = getActiveTool(); tool && !tool->interrupt(ToolBase::InterruptRedo))
        return;
    mScripting.pushLogEvent("Redo");
    const int start = getUndoIndex();
    UndoField* record = nullptr;
    bool celUpdate = false;
    bool layersKept = true;
    DocumentTables tables(*this);
    do {
        record = getUndoState(getUndoIndex());
        layersKept = layersKept && undoKind(record->action).has(UndoKind::KeepsLayers);
        Loggin::instance().line(LOG_ECHO, "redo to state ", getUndoIndex(), "... of ", getUndoCount(), "\n");
        tables.forgetBounds();
        if (!record->unapply(tables)) {
            refuseStep(*record, start, false);
            return;
        }
        if (record->requiresCelUpdate()) {
            celUpdate = true;
            Util::updateCelPreview("Requested by redo: " + record->name, record->recordCel(mDocument));
            // Redo does this for each record, so refreshAfterStep leaves it out when redoing. Undo
            // does it once, after its last record.
            currentCelWasModified(tables.currentCelNeedsBounds());
        }
        mUndo.stepForward();
    } while (!singleStep && getUndoIndex() < getUndoCount() && record->linked);
    refreshAfterStep(*record, false, celUpdate, layersKept);
}

// The records of the step that were already taken are put back, so that the document
// and the position are as they were before the step.
void FavelApp::refuseStep(UndoField& refused, int start, bool undoing)
{
    bool restored = true;
    DocumentTables tables(*this);
    if (undoing) {
        // Records go back in the reverse of the order they were taken. If an undo from position 5
        // took records 4 and 3 and record 2 refused, the position is 3: records 3 and 4 are
        // unapplied, which ends at 5. A refused redo walks down to its start in the same way.
        for (; getUndoIndex() < start && restored; mUndo.stepForward())
            restored = getUndoState(getUndoIndex())->unapply(tables);
    } else {
        for (; getUndoIndex() > start && restored; mUndo.stepBack())
            restored = getUndoState(getUndoIndex() - 1)->apply(tables);
    }
    if (!restored)
        Util::debuggerBreak("A step that was refused couldn't be put back");
    Util::showAlert(std::string(undoing ? "Can't undo " : "Can't redo ") + "\"" + refused.getMenuName() +
                    "\": " + refused.applyProblem + ".");
    refreshAfterStep(refused, undoing, true);
}

void FavelApp::refreshAfterStep(const UndoField& record, bool undoing, bool celUpdate, bool layersKept,
                                bool boundsStale)
{
    // A step changes the document as an edit does: the autosave must follow it.
    setNeedsSave();
    // Later edits are compared with the document as the step left it. The layer transforms are
    // brought up to date first unless every record kept the layers.
    if (layersKept)
        takeUndoSnapshot();
    else
        copyToPrevoiusState();
    checkSelection(*this, undoing ? "after undo" : "after redo");
    selectionChanged();
    if (celUpdate || !undoing) {
        postCelUpdate();
        if (undoing)
            currentCelWasModified(boundsStale);
    }
    Util::updateGUIValues(true);
    const std::string& before = record.celsData.oldLayerSelection;
    const std::string& after = record.celsData.newLayerSelection;
    // The layer selection is touched only when the record holds both sides and they differ. For a
    // linked group this is the last record taken.
    if (!before.empty() && !after.empty() && before != after)
        Util::setLayerSelection(undoing ? before : after, true);
    checkSelection(*this, undoing ? "after undo" : "after redo");
}

void FavelApp::setLayerAndFrameDirectly(int layer, int frame)
{
    if (layer < -1 || layer >= getLayerCount() || frame < 0 || frame >= mDocument.mFrameCount) {
        Util::debuggerBreak("Bad place %i:%i for the current cel", layer, frame);
        return;
    }
    // Editing has to end before the numbers change, because getCurrentCel finds another cel
    // afterwards.
    if (Cel* current = getCurrentCel())
        current->endEditing();
    mDocument.mCurrentLayer = layer;
    mDocument.mCurrentFrame = frame;
    // Without a new snapshot, the next record would compare the new current cel with the cells of
    // the one just left.
    copyToPrevoiusState();
}
