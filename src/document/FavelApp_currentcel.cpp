// Switching the current layer and frame, with its undo record and script event.
#include "document/Favels.h"

#include "files/UndoField.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "tools/ToolBase.h"

// Moves the document to another layer and frame and hands editing over from the cel and tool being
// left to the ones that become current. setCel checks the pair, interrupts the old tool and
// settles the move buffer while the old position still holds, has recordCelChange note the switch,
// and then writes the new position. The recording has to come first, because it reads the from
// side of the undo record out of the document. switchEditing and switchTools then work on what was
// current before and what is current after.
void FavelApp::setCel(int layer, int frame)
{
    ScopedBlock block("FavelApp::setCel");
    const bool frameValid = frame >= 0 && frame < mDocument.mFrameCount;
    // Layer -1, the root, is a valid target; the log line below prints -1 for it and never uses it
    // as an index into celInLayer.
    const bool layerValid = layer >= -1 && layer < getLayerCount();
    Loggin::instance()(LOG_INFO, "Set Cel to %i:%i(%i)", layer, frame,
                       frameValid && layer >= 0 && layerValid ? mDocument.mFrames[size_t(frame)].celInLayer[layer] : -1);
    if (!layerValid) {
        Loggin::instance()(LOG_ECHO, "Invalid layer %i (of %i)in setCel()", layer, getLayerCount());
        Util::debuggerBreak("Bad layer at setCel");
        return;
    }
    if (!frameValid) {
        Util::debuggerBreak("Bad frame %i at setCel", frame);
        return;
    }
    if (layer == mDocument.mCurrentLayer && frame == mDocument.mCurrentFrame)
        return;
    if (mLayerAuditionMode)
        postRedraw("Cel change in audition mode", true);

    // Cel and tool are fetched before the position changes, because the same two getters are asked
    // again afterwards and the results compared.
    Cel* oldCel = getCurrentCel();
    ToolBase* oldTool = getActiveTool();
    clearCache();
    if (gDontRebuildFrames == 0 && !verifyCels())
        Util::debuggerBreak("Setting cel while layers and frames are broke!");
    if (oldTool) {
        oldTool->interrupt(ToolBase::InterruptCelChanged);
        oldTool->interrupt(ToolBase::InterruptDocumentChanged);
    }
    mScripting.pushLogEvent(Util::stringWithFormat("SetCel %i %i", layer, frame));
    if (undoSuspended() && getMoveBuffer()->hasContent())
        Util::debuggerBreak("Movebuffer should be empty! (%s)", "setCel");
    dropMoveBuffer();
    if (!undoSuspended())
        recordCelChange(layer, frame);

    const int oldFrame = mDocument.mCurrentFrame;
    mDocument.mCurrentLayer = layer;
    mDocument.mCurrentFrame = frame;
    if (frame != oldFrame)
        markDocumentColorsStale();
    switchEditing(oldCel, getCurrentCel());
    switchTools(oldTool, getActiveTool());
    updateLayerTransform();
    if (!undoSuspended())
        Util::updateGUIValues(true);
    if (frame == oldFrame)
        Util::redrawMainViewport("Cel Changed", false, false);
    else
        postRedraw("Current frame changed", false);
    copyToPrevoiusState();
}

// A run of switches (scrubbing through frames) is one step: a switch right after an
// ungrouped "Change Cel" record moves that record's destination instead of adding
// another, so scrubbing never pushes real edits out of the history.
void FavelApp::recordCelChange(int layer, int frame)
{
    UndoField* previous = getCurrentUndoField();
    if (previous && previous->action == UndoField::ChangeCel && previous->linkName.empty() && !previous->linked) {
        // The from side is left alone: frames 3 to 4 and then 4 to 5 become one step from 3 to 5,
        // and undoing it leads back to 3.
        blowAwayRedo();
        setNeedsSave();
        previous->layerData.to.x = layer;
        previous->frameData.toFrame = frame;
        return;
    }
    // The record keeps the switch alone: it is closed without comparing cells.
    UndoRecordScope scope(*this, UndoField::ChangeCel, "Change Cel");
    scope.release();
    UndoField* record = scope.record();
    if (!record)
        return;
    record->layerData.from.x = mDocument.mCurrentLayer;
    record->frameData.fromFrame = mDocument.mCurrentFrame;
    record->layerData.to.x = layer;
    record->frameData.toFrame = frame;
    copyToPrevoiusState();
    record->finish(mDocument);
}

// Two positions can share one cel; equal pointers then keep its editing session open. Either side
// may be null, and just the other half runs.
void FavelApp::switchEditing(Cel* from, Cel* to)
{
    if (from == to)
        return;
    if (from)
        from->endEditing();
    if (to)
        to->openEditing();
}

void FavelApp::switchTools(ToolBase* from, ToolBase* to)
{
    if (from == to)
        return;
    if (from)
        from->switchAway(false);
    if (to)
        to->switchTo(false);
    if (!Util::GUIUpdatesSuspended())
        Util::toolWasChanged(mClickMode, false);
}
