// How a pixel tool lives between gestures: its answers to interrupts, switching to
// and away from it, and choosing the brush preset by index or name.
#include "brush/PixelBrush.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"

// Returns false where the tool has dealt with the interrupt itself, such as taking back one
// polygon corner. The order matters: cases that must keep the stroke open return before
// closeStrokeFor.
bool PixelBrush::interrupt(Interrupt reason)
{
    // generateMoveBuffer sets this flag on the active tool while it adds its record, so that the
    // half-finished lift isn't disturbed.
    if (mIgnoreInterrupts)
        return true;
    // Queued strokes belong to the document being left, so they are discarded rather than flushed.
    if (reason == InterruptNewFile) {
        mUndoQ.clear();
        gStrokeHistory.clear();
        gCurrentStroke.clear();
        mBakePending = false;
        moveBuffer.clear();
        return BasicDrawingTool::interrupt(reason);
    }
    const bool twoAxis = mScope == BDT::TwoAxisPolygon;
    if (reason == InterruptUndo && twoAxis && mTwoAxisStage >= 4) {
        undoTwoAxis();
        return false;
    }
    if (reason == InterruptOption && mDoingStroke) {
        updatePreviewablePreview();
        return false;
    }
    if (reason == InterruptLayerMerged)
        flushUndoQ();
    closeStrokeFor(reason);
    const bool polygonLasso = mScope == BDT::Lasso && lassoIsPolygon() && !mLassoPoints.empty();
    // Undo takes back the last corner and redo changes nothing. Both return before forgetSnapshot,
    // which would clear the whole lasso.
    if (polygonLasso && (reason == InterruptUndo || reason == InterruptRedo)) {
        if (reason == InterruptUndo)
            mLassoPoints.pop_back();
        return false;
    }
    if (reason == InterruptUndo || reason == InterruptRedo || reason == InterruptCelChanged)
        forgetSnapshot(reason == InterruptCelChanged);
    if (reason == InterruptEnter && twoAxis) {
        if (mTwoAxisStage < 3)
            return true;
        finishStroke();
    }
    if (polygonLasso && (reason == InterruptEnter || reason == InterruptEscape)) {
        // Fewer than three corners enclose no area, so Enter then discards them just as Escape
        // does.
        if (reason == InterruptEnter && mLassoPoints.size() >= 3)
            executeLassoTool();
        mLassoPoints.clear();
        return true;
    }
    if (reason == InterruptOption || reason == InterruptShift)
        updatePreviewablePreview();
    return true;
}

void PixelBrush::closeStrokeFor(Interrupt reason)
{
    // Shift can be pressed in the middle of a stroke to constrain it, so it must not end the
    // stroke.
    if (reason == InterruptShift)
        return;
    if (reason == InterruptEscape && mScope == BDT::TwoAxisPolygon) {
        if (mDoingStroke && mTwoAxisStage < 4) {
            // The polygon's first clicks leave nothing behind.
            mNewSnapTargets.clear();
            drawStrokeToBuffer({}, true, nullptr, currentBrush(true));
            restorePreviousState();
        }
        finishStroke();
        mTwoAxisStage = 0;
    }
    // Undo and redo act on finished, recorded strokes.
    if (mDoingStroke)
        finishStroke();
    flushUndoQ();
}

void PixelBrush::forgetSnapshot(bool celChanged)
{
    FavelApp& app = FavelApp::instance();
    // Comes before the snapshot is emptied, because the drop records its change against it.
    if (celChanged)
        dropMoveBuffer(false);
    if (!(mAction == BDT::Select && mSelectionMode == BDT::MoveSelection) && mMouseIsDown)
        finishStroke();
    // The next update takes the snapshot again from the image as it now is.
    mPreviousState = ImageData();
    if (celChanged) {
        updateSelectionLookup();
        selectionOutlineDirty = mSelectionTexDirty = true;
        if (!app.undoSuspended())
            trimImageInAnUndoableFashion();
    }
    mTwoAxisStage = 0;
    mLassoPoints.clear();
}

void PixelBrush::switchTo(bool)
{
    copyToPreviousState();
    resetStrokeMask();
}

// Clearing mMouseIsDown makes any further drag of this press count as hovering, so it can't paint.
void PixelBrush::switchAway(bool)
{
    flushUndoQ();
    if (!mDoingStroke)
        return;
    FavelApp& app = FavelApp::instance();
    Loggin::instance()(LOG_ECHO, "Aborting in-progress stroke in tool %s\n",
                       FavelApp::nameForTool(FavelApp::ClickMode(app.getCurrentToolSlot())).c_str());
    finishStroke();
    mMouseIsDown = false;
}

// Built-in and user presets share one range, built-in first: with 10 built-in and 3 user presets,
// index 12 is the last user preset. An index past both sets a default Brush, while a negative one
// changes nothing.
void PixelBrush::setBrushByIndex(int index)
{
    if (index < 0)
        return;
    const size_t i = size_t(index), n = brushPresets.size();
    Brush brush;
    if (i < n)
        brush = brushPresets[i];
    else if (i - n < userBrushPresets.size())
        brush = userBrushPresets[i - n];
    FavelApp::instance().setCurrentPixelBrushPrototype(brush);
}

// The loop doesn't stop at a match, so the last preset of that name wins. An unknown name sets a
// default Brush.
void PixelBrush::setBrushByName(const std::string& name, bool user)
{
    Brush brush;
    for (const Brush& preset : user ? userBrushPresets : brushPresets)
        if (preset.name == name)
            brush = preset;
    FavelApp::instance().setCurrentPixelBrushPrototype(brush);
}

// The reverse of setBrushByIndex, matched by hash; of equal presets the first is reported. The
// result is -1 when the current tool is no pixel brush or its brush matches no preset, and
// setBrushByIndex ignores that value.
int PixelBrush::getBrushIndex()
{
    const PixelBrush* tool = FavelApp::instance().getCurrentToolAsPixelBrush();
    if (!tool)
        return -1;
    const uint32_t h = tool->mBrush.hash();
    for (size_t i = 0; i < brushPresets.size(); ++i)
        if (brushPresets[i].hash() == h)
            return int(i);
    for (size_t i = 0; i < userBrushPresets.size(); ++i)
        if (userBrushPresets[i].hash() == h)
            return int(brushPresets.size() + i);
    return -1;
}
