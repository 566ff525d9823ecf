// The undo history's recording side: opening and closing records, the snapshot the
// next record is compared with, linking, trimming and the history's memory.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "color/Palette.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "tools/ToolBase.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// The cell comparison does not look at these kinds: they change no cell of the current cel.
bool skipsCellComparison(int action)
{
    switch (action) {
    case UndoField::AddCel:
    case UndoField::ChangeCel:
    case UndoField::SetLayerStaticProperties:
    case UndoField::ModifyFrames:
    case UndoField::ChangeFrame:
    case UndoField::InsertPropertySlice:
    case UndoField::RemovePropertySlice:
    case UndoField::PixelPaintSelect:
        return true;
    default:
        return false;
    }
}

// Colour, texture number and shard shape: the bytes an edit can change.
constexpr size_t kComparedBytes = 6;

bool cellChanged(const Favel& before, const Favel& after)
{
    return std::memcmp(&before, &after, kComparedBytes) != 0;
}

} // namespace

UndoField* FavelApp::getUndoState(int i) const
{
    return i >= 0 && i < getUndoCount() ? mUndoStates[size_t(i)] : nullptr;
}

UndoField* FavelApp::getCurrentUndoField() const
{
    return mUndoIndex > 0 && mUndoIndex <= getUndoCount() ? mUndoStates[size_t(mUndoIndex - 1)] : nullptr;
}

UndoField* FavelApp::newestUndoState() const
{
    return mUndoStates.empty() ? nullptr : mUndoStates.back();
}

void FavelApp::interruptActiveTool(int reason)
{
    if (ToolBase* tool = getActiveTool())
        tool->interrupt(ToolBase::Interrupt(reason));
}

Layer* FavelApp::currentLayerOrRoot() const
{
    return mCurrentLayer >= 0 && mCurrentLayer < getLayerCount() ? mLayers[size_t(mCurrentLayer)] : mRootLayer;
}

UndoField* FavelApp::addUndoState(int action, std::string name)
{
    ScopedBlock block("addUndoState");
    try {
        interruptActiveTool(ToolBase::DocumentChange);
        Loggin::instance()(LOG_ECHO, "adding undo state (%s)\n", name.c_str());
        blowAwayRedo();
        setNeedsSave();
        if (mUndoStates.empty())
            copyToPrevoiusState();
        else
            finishUndoState();
        openRecord(action, name);
        trimUndoHistory();
    } catch (const std::exception& e) {
        Loggin::instance()(LOG_ERROR, "Exception occured while creating an undo state:  %s\n", e.what());
    }
    return newestUndoState();
}

void FavelApp::openRecord(int action, const std::string& name)
{
    UndoField* record = new UndoField(UndoField::UndoAction(action));
    record->celsData.oldLayerSelection = Util::getLayerSelection(true);
    mUndoStates.push_back(record);
    std::printf("We have %i undo states now\n", getUndoCount());
    if (action == UndoField::ModifyMovebuffer)
        record->oldMoveBuffer = *getMoveBuffer();
    record->oldPalette = getPalette().createSaveData();
    record->layerData.layer = mCurrentLayer;
    record->frameData.frame = mCurrentFrame;
    record->name = name;
    mUndoIndex = getUndoCount();
    if (record->keepsSelections())
        record->oldSelection = getSelectedFavels();
    if (record->affectsFrames())
        record->grabKeyframes(true);
    if (const ImageData* image = PixelBrush::currentImage()) {
        record->oldImageSize = record->newImageSize = QMath::IVec2(image->width, image->height);
        record->oldImageOffset = record->newImageOffset = QMath::IVec2(image->offsetX, image->offsetY);
    }
    // The removed frame is not known yet; the slices are kept only for frame 0.
    if (action == UndoField::RemovePropertySlice && mFrameCount > 1) {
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
    std::vector<BinaryData>& shaderData = before ? data.oldShaderData : data.newShaderData;
    switch (record.action) {
    case UndoField::SetLayerDynamicProperties:
        (before ? data.oldDynamic : data.newDynamic) = layer->dynamicData(mCurrentFrame, true);
        break;
    case UndoField::ModifyAllDynamicProperties:
        shaderData = layer->getDynamicPropertyData();
        break;
    case UndoField::ModifyPostProcessSettings:
        shaderData = layer->getPostShaderData();
        break;
    case UndoField::ModifyBlendSettings:
        shaderData = layer->getBlendShaderData();
        break;
    default:
        break;
    }
}

// Whole groups leave the old end, so that no step is left half undoable.
void FavelApp::trimUndoHistory()
{
    while (mUndoIndex > mMaxUndoStates && getUndoCount() > 1) {
        std::printf("Undo limit hit.  Knocking off a state\n");
        bool groupGoesOn = true;
        while (groupGoesOn && getUndoCount() > 1) {
            UndoField* oldest = mUndoStates.front();
            groupGoesOn = oldest->linked;
            mUndoStates.pop_front();
            delete oldest;
            --mUndoIndex;
        }
    }
}

void FavelApp::finishUndoState()
{
    ScopedBlock block("finishUndoState");
    if (doingStroke())
        finishStroke();
    UndoField* record = newestUndoState();
    if (!record || record->finished)
        return;
    const bool layerStillCurrent = record->layerData.layer == mCurrentLayer && mCurrentLayer >= -1 &&
                                   mCurrentLayer < getLayerCount();
    if (layerStillCurrent)
        takeLayerData(*record, false);
    if (record->action == UndoField::ModifyPropertySlice)
        takeSlicesAfter(*record);
    if (record->frameData.frame != 0)
        record->frameData.nextSlices.clear();
    record->encodePixelDelta();
    if (record->action == UndoField::ModifyMovebuffer)
        record->newMoveBuffer = *getMoveBuffer();
    if (record->frameData.oldKeyFrames)
        record->grabKeyframes(false);
    const bool comparedCells = record->pieces.empty();
    if (comparedCells)
        compareWithPreviousState(*record);
    record->newPalette = getPalette().createSaveData();
    if (record->action == UndoField::ModifyPalette)
        postRedraw("Color Palette Changed", true);
    record->finish();
    if (comparedCells && record->pieces.empty() && record->isEmpty()) {
        Loggin::instance()(LOG_ECHO, "Throwing away empty undo state (%s)\n", record->name.c_str());
        mUndoStates.pop_back();
        delete record;
        --mUndoIndex;
    }
    Loggin::instance()(LOG_INFO, "finished undo state.  Undo memory estimate:  %.3f MB\n",
                       double(getUndoMemory()) / 1024.0 / 1024.0);
    copyToPrevoiusState();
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

void FavelApp::compareWithPreviousState(UndoField& record)
{
    Cel* current = getCurrentCel();
    if (current && current->mUID != mPreviousCelUID)
        current = nullptr;
    const FavelCells cells = current ? current->favels() : nullptr;
    const int64_t count = int64_t(FAVEL_WIDTH) * FAVEL_HEIGHT;
    if (!skipsCellComparison(record.action) && cells && mPreviousFavels && mPreviousFavelCount == size_t(count)) {
        cells->forEach(0, FAVEL_WIDTH, 0, FAVEL_HEIGHT, [&](int x, int y, const Favel& cell) {
            const Favel& before = mPreviousFavels[size_t(x) + size_t(y) * size_t(FAVEL_WIDTH)];
            if (cellChanged(before, cell))
                record.add(x + y * FAVEL_WIDTH, before.hdata(), cell.hdata());
        });
    }
    if (Cel* shown = current ? current->resolve() : nullptr; shown && !sameOutlines(shown->outlines, mPreviousOutlines)) {
        record.oldOutlines = mPreviousOutlines;
        record.newOutlines = shown->outlines;
    }
    Loggin::instance()(LOG_ECHO, "Undo state (%s) has %i color changes in it\n", record.name.c_str(),
                       int(record.pieces.size()));
}

void FavelApp::copyToPrevoiusState()
{
    markDocumentColorsStale();
    updateLayerTransform();
    mPreviousSelection = getSelectedFavels();
    Cel* current = getCurrentCel();
    const FavelCells cells = current ? current->favels() : nullptr;
    if (!cells)
        return;
    const size_t count = size_t(FAVEL_WIDTH) * size_t(FAVEL_HEIGHT);
    if (!mPreviousFavels || mPreviousFavelCount != count) {
        mPreviousFavels = std::make_unique<Favel[]>(count);
        mPreviousFavelCount = count;
    }
    cells->forEach(0, FAVEL_WIDTH, 0, FAVEL_HEIGHT, [&](int x, int y, const Favel& cell) {
        mPreviousFavels[size_t(x) + size_t(y) * size_t(FAVEL_WIDTH)] = cell;
    });
    mPreviousCelUID = current->mUID;
    if (Cel* shown = current->resolve())
        mPreviousOutlines = shown->outlines;
    mPreviousDocData = UndoField::plainDocData(mDocData);
    mPreviousMoveBuffer = *getMoveBuffer();
}

void FavelApp::popUndoState()
{
    if (mUndoStates.empty())
        return;
    delete mUndoStates.back();
    mUndoStates.pop_back();
    mUndoIndex = std::min(mUndoIndex, getUndoCount());
}

void FavelApp::linkNextUndo()
{
    if (mUndoSuspended) {
        std::printf("Can't link undoes while undo is suspended!\n");
        return;
    }
    if (UndoField* record = getCurrentUndoField())
        record->linked = true;
}

void FavelApp::blowAwayRedo()
{
    while (mUndoIndex < getUndoCount())
        popUndoState();
}

void FavelApp::clearUndo()
{
    for (UndoField* record : mUndoStates)
        delete record;
    mUndoStates.clear();
    mUndoIndex = 0;
}

void FavelApp::setNeedsSave()
{
    if (mNeedsSave && mAutosavePending)
        return;
    mNeedsSave = true;
    mAutosavePending = true;
    markDocumentColorsStale();
}

size_t FavelApp::getUndoMemory() const
{
    size_t bytes = 0;
    for (const UndoField* record : mUndoStates)
        bytes += record->memorySize();
    return bytes;
}
