// The undo history's recording side: opening and closing records, taking the
// snapshot the next record is compared with, and linking.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "color/Palette.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoKinds.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "tools/ToolBase.h"

#include <cstdio>
#include <exception>

// The tool's answer is dropped here. undo and redo call interrupt themselves, because they stop
// when it returns false.
void FavelApp::interruptActiveTool(int reason)
{
    if (ToolBase* tool = getActiveTool())
        tool->interrupt(ToolBase::Interrupt(reason));
}

// The new record stays open until something runs finishUndoState. The record before it has to be
// closed first: its comparison needs the snapshot taken before its own edit, and closing it
// replaces that snapshot with the baseline for the new one.
UndoField* FavelApp::addUndoState(int action, std::string name)
{
    ScopedBlock block("addUndoState");
    try {
        interruptActiveTool(ToolBase::InterruptDocumentChanged);
        Loggin::instance()(LOG_ECHO, "adding undo state (%s)\n", name.c_str());
        blowAwayRedo();
        setNeedsSave();
        // The count is read after blowAwayRedo, so it covers what is left of the history. With no
        // record to close, the snapshot still has to be taken here, or the new record would have
        // no baseline.
        if (getUndoCount() == 0)
            copyToPrevoiusState();
        else
            finishUndoState();
        openRecord(action, name);
        mUndo.trim();
    } catch (const std::exception& e) {
        Loggin::instance()(LOG_ERROR, "Exception occured while creating an undo state:  %s\n", e.what());
    }
    return newestUndoState();
}

void FavelApp::openRecord(int action, const std::string& name)
{
    UndoField* record = new UndoField(UndoField::UndoAction(action));
    record->celsData.oldLayerSelection = Util::getLayerSelection(true);
    mUndo.push(record);
    std::printf("We have %i undo states now\n", getUndoCount());
    if (action == UndoField::ModifyMovebuffer)
        record->oldMoveBuffer = *getMoveBuffer();
    record->oldPalette = getPalette().createSaveData();
    record->layerData.layer = mDocument.mCurrentLayer;
    record->frameData.frame = mDocument.mCurrentFrame;
    record->name = name;
    if (record->keepsSelections())
        record->oldSelection = getSelectedFavels();
    if (record->affectsFrames())
        record->grabKeyframes(mDocument, true);
    if (const ImageData* image = PixelBrush::currentImage()) {
        record->oldImageSize = record->newImageSize = QMath::IVec2(image->width, image->height);
        record->oldImageOffset = record->newImageOffset = QMath::IVec2(image->offsetX, image->offsetY);
    }
    // The removed frame is not known yet; the slices are kept only for frame 0.
    if (action == UndoField::RemovePropertySlice && mDocument.mFrameCount > 1) {
        // Counting from -1 brings in the slice of the layer above all others: three layers give
        // four slices. The test for more than one frame ensures that there is a frame 1 to read.
        for (int layer = -1; layer < getLayerCount(); ++layer)
            record->frameData.nextSlices.push_back(getLayer(layer)->getSlice(1));
    }
    takeLayerData(*record, true);
}

void FavelApp::takeLayerData(UndoField& record, bool before)
{
    Layer* layer = currentLayerOrRoot();
    if (!layer)
        return;
    UndoField::LayerData& data = record.layerData;
    const UndoKind& kind = undoKind(record.action);
    if (kind.has(UndoKind::KeepsFlatFrame))
        (before ? data.oldDynamic : data.newDynamic) = layer->dynamicData(mDocument.mCurrentFrame, true);
    if (kind.rows)
        (before ? data.oldShaderData : data.newShaderData) = (layer->*kind.rows->take)();
}

void FavelApp::finishUndoState()
{
    const auto closed = [this] {
        const UndoField* newest = newestUndoState();
        return !newest || newest->finished;
    };
    // Undo and redo ask first, and most often find nothing open: that is not worth timing.
    if (!doingStroke() && closed())
        return;
    ScopedBlock block("finishUndoState");
    // Finishing the stroke can itself close the record, so closed is asked again afterwards.
    if (doingStroke())
        finishStroke();
    if (closed())
        return;
    UndoField* record = newestUndoState();
    // The new side must come from the layer the old side came from. If the record was opened on
    // layer 2 and layer 1 is current now, it gets no new layer data.
    const bool layerStillCurrent = record->layerData.layer == mDocument.mCurrentLayer && mDocument.mCurrentLayer >= -1 &&
                                   mDocument.mCurrentLayer < getLayerCount();
    if (layerStillCurrent)
        takeLayerData(*record, false);
    if (record->action == UndoField::ModifyPropertySlice)
        takeSlicesAfter(*record);
    // openRecord took these before the frame was known. Removing frame 3 drops them here, removing
    // frame 0 keeps them.
    if (record->frameData.frame != 0)
        record->frameData.nextSlices.clear();
    record->encodePixelDelta();
    if (record->action == UndoField::ModifyMovebuffer)
        record->newMoveBuffer = *getMoveBuffer();
    if (record->frameData.oldKeyFrames)
        record->grabKeyframes(mDocument, false);
    // Remembered before the comparison, which can add pieces. A record that brought its own pieces
    // is neither compared nor thrown away as empty below.
    const bool comparedCells = record->pieces.empty();
    if (comparedCells)
        mUndo.compareWithSnapshot(*record, getCurrentCel(), size_t(FAVEL_WIDTH) * size_t(FAVEL_HEIGHT));
    record->newPalette = getPalette().createSaveData();
    if (record->action == UndoField::ModifyPalette)
        postRedraw("Color Palette Changed", true);
    record->finish(mDocument);
    if (comparedCells && record->pieces.empty() && record->isEmpty()) {
        Loggin::instance()(LOG_ECHO, "Throwing away empty undo state (%s)\n", record->name.c_str());
        mUndo.pop();
    }
    Loggin::instance()(LOG_INFO, "finished undo state.  Undo memory estimate:  %.3f MB\n",
                       double(getUndoMemory()) / 1024.0 / 1024.0);
    copyToPrevoiusState();
    // The record may have been popped above, so it is not used past this point and the newest is
    // asked for again. An empty history refreshes the preview too.
    UndoField* newest = newestUndoState();
    if (!newest || newest->requiresCelUpdate()) {
        Cel* current = getCurrentCel();
        Util::updateCelPreview("Requested by undo state", current ? current->mIndex : -1);
    }
}

void FavelApp::takeSlicesAfter(UndoField& record)
{
    for (const Layer::Slice& before : record.frameData.oldSlices) {
        if (Layer* layer = getLayer(before.layer))
            record.frameData.newSlices.push_back(layer->getSlice(record.frameData.frame));
    }
}

void FavelApp::copyToPrevoiusState()
{
    updateLayerTransform();
    takeUndoSnapshot();
}

void FavelApp::takeUndoSnapshot()
{
    markDocumentColorsStale();
    mUndo.takeSnapshot(getCurrentCel(), size_t(FAVEL_WIDTH) * size_t(FAVEL_HEIGHT), getSelectedFavels(), mDocument.mDocData,
                       *getMoveBuffer());
}

void FavelApp::linkNextUndo()
{
    if (undoSuspended()) {
        std::printf("Can't link undoes while undo is suspended!\n");
        return;
    }
    // The flag ties a record to the one after it. With record 4 linked, undoing 5 goes on to undo
    // 4, and redoing 4 goes on to redo 5.
    if (UndoField* record = getCurrentUndoField())
        record->linked = true;
}

void FavelApp::setNeedsSave()
{
    // Both flags must be up to return early: saveToImage clears mNeedsSave alone, and the next
    // edit has to raise it again.
    if (mNeedsSave && mAutosavePending)
        return;
    mNeedsSave = true;
    mAutosavePending = true;
    markDocumentColorsStale();
}

