// Records for what the cell comparison does not see: the display mode's settings,
// the document settings and the cell textures, each compared with a snapshot; and
// the property slices of one frame across all layers.
#include "document/Favels.h"

#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "geometry/FavelDrawer.h"
#include "textures/Texturer.h"
#include "tools/ToolBase.h"

namespace {

// The preview pass waits this long after a live change before it rebuilds cel previews.
constexpr float kLivePreviewDelay = 0.2f;
// A settings change is replayed from the leading bytes of the settings block.
constexpr int kDocDataEventBytes = 200;

std::vector<char> drawerState(FavelDrawer& drawer)
{
    Util::ByteWriter out;
    drawer.saveState(out);
    return out.take();
}

} // namespace

void FavelApp::createRenderModeUndoState(bool rebaseline, bool live)
{
    FavelDrawer* drawer = getCurrentDrawer();
    if (!drawer)
        return;
    interruptActiveTool(ToolBase::InterruptDocumentChanged);
    std::vector<char> state = drawerState(*drawer);
    const bool changed = !rebaseline && mUndo.previousDrawerState() && *mUndo.previousDrawerState() != state;
    if (changed && !undoSuspended()) {
        if (!live)
            recordDrawerState(state);
        std::string event = "SetRenderModeData ";
        for (char byte : state)
            event += Util::stringWithFormat("%i ", int(static_cast<signed char>(byte)));
        mScripting.pushLogEvent(event);
    }
    if (live) {
        mPreviewRefreshDelay = kLivePreviewDelay;
        return;
    }
    mUndo.keepDrawerState(std::move(state));
    if (changed)
        Util::updateCelPreview("Shape settings changed", -1);
}

void FavelApp::recordDrawerState(const std::vector<char>& state)
{
    setNeedsSave();
    Loggin::instance()(LOG_ECHO, "Create undo point for renderer, %i bytes total\n",
                       int(mUndo.previousDrawerState()->size() + state.size()));
    UndoRecordScope scope(*this, UndoField::ModifyRenderMode, "Change Shape Settings");
    if (UndoField* record = scope.record()) {
        record->oldDrawerState = *mUndo.previousDrawerState();
        record->newDrawerState = state;
    }
}

void FavelApp::createDocDataUndoState(bool rebaseline, bool live)
{
    const bool changed = !rebaseline && mUndo.previousDrawerState() && mDocument.mDocData != mUndo.previousDocData();
    if (changed && !undoSuspended()) {
        interruptActiveTool(ToolBase::InterruptDocumentChanged);
        if (!live)
            recordDocData();
    }
    if (!live)
        mUndo.keepDocData(mDocument.mDocData);
    if (changed) {
        Util::updateCelPreview("Docdata changed", -1);
        clearCache();
    }
}

void FavelApp::recordDocData()
{
    setNeedsSave();
    Loggin::instance()(LOG_ECHO, "Create undo point for DocData\n");
    if (mDocument.mDocData.glowOff != mUndo.previousDocData().glowOff)
        postCelUpdate();
    // Opening the first record takes a new snapshot, which would hide the old settings.
    const DocData old = mUndo.previousDocData();
    UndoRecordScope scope(*this, UndoField::ModifyDocData, "Change Document Settings");
    if (UndoField* record = scope.record()) {
        record->oldDocData = old;
        record->newDocData = UndoField::plainDocData(mDocument.mDocData);
    }
    scope.finish();
    unsigned char block[DocData::kBlockBytes] = {};
    mDocument.mDocData.writeBlock(block);
    std::string event = "SetDocData ";
    for (int i = 0; i < kDocDataEventBytes; ++i)
        event += Util::stringWithFormat("%i ", int(block[i]));
    mScripting.pushLogEvent(event);
}

void FavelApp::createTextureUndoState()
{
    interruptActiveTool(ToolBase::InterruptDocumentChanged);
    Texturer::TextureState state = getTexturer().copyState();
    if (state == mUndo.previousTextures())
        return;
    Loggin::instance()(LOG_ECHO, "Texture state changed!  Adding undo!\n");
    UndoRecordScope scope(*this, UndoField::ModifyTextures, "Modify Textures");
    if (UndoField* record = scope.record()) {
        record->oldTextures = mUndo.previousTextures();
        record->newTextures = state;
    }
    scope.finish();
    mUndo.keepTextures(std::move(state));
}

void FavelApp::createInsertSliceUndo(int frame)
{
    recordSlices(UndoField::InsertPropertySlice, "Insert Property Slice", frame, [] {});
}

void FavelApp::createRemoveSliceUndo(int frame)
{
    recordSlices(UndoField::RemovePropertySlice, "Remove Property Slice", frame, [] {});
}

// Finishing the record takes the slices after the edit.
void FavelApp::editPropertySlice(int frame, const std::function<void()>& edit)
{
    recordSlices(UndoField::ModifyPropertySlice, "Modify Property Slice", frame, edit);
}

void FavelApp::recordSlices(int action, const std::string& name, int frame, const std::function<void()>& edit)
{
    if (frame < 0 || frame >= mDocument.mFrameCount) {
        Util::debuggerBreak("Invalid frame for undo slice:  %i\n", frame);
        edit();
        return;
    }
    UndoRecordScope scope(*this, action, name);
    if (UndoField* record = scope.record()) {
        record->frameData.frame = frame;
        // No one layer's flat copy of the frame is kept: it names no layer.
        record->layerData.from.x = -2;
        for (int layer = -1; layer < getLayerCount(); ++layer)
            record->frameData.oldSlices.push_back(getLayer(layer)->getSlice(frame));
    }
    edit();
}
