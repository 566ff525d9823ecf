// Commands that keys and actions run on the canvas: erasing (Delete), dropping the
// selection (Escape), switching the display mode and the glow amount.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>

namespace {

uint8_t channelByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

} // namespace

void FavelApp::clear(bool clearCells, bool, bool selectedOnly)
{
    ScopedBlock block("clear");
    if (showWarningIfWeCantDraw())
        return;
    if (imageCelSelected()) {
        PixelBrush::clear();
        return;
    }
    UndoLinker group(*this, "Clear", false);
    // Nothing selected means nothing to erase, so this leaves before the script event and the
    // record are made.
    if (selectedOnly && mDocument.mSelection.empty())
        return;
    copyToPrevoiusState();
    mScripting.pushLogEvent("Clear");
    MoveBuffer& floating = *getMoveBuffer();
    // With floating cells, Delete discards them and leaves the cel alone.
    const bool whole = !selectedOnly || floating.favels.empty();
    UndoRecordScope scope(*this, whole ? UndoField::Stroke : UndoField::ModifyMovebuffer, "Clear");
    // The floating cells must be copied into the record before floating.clear() below, or undo
    // would have nothing to bring back.
    if (UndoField* record = scope.record())
        record->oldMoveBuffer = floating;
    floating.clear();
    Cel* cel = getCurrentCel();
    const FavelCells cells = cel ? cel->favels() : nullptr;
    if (whole && cells) {
        // An entry of -1 in mSLUT marks a cell outside the selection. The index is not checked
        // here, so callers must keep it within the table.
        auto selected = [&](size_t index) { return !selectedOnly || mDocument.mSLUT[index] != -1; };
        uint8_t fill[4] = {0, 0, 0, 0};
        const Layer* layer = getLayer(mDocument.mCurrentLayer);
        // On a mask layer erased cells get the background grey with the alpha of the modified
        // colour; elsewhere they become all zeros.
        if (layer && layer->mType == Layer::LayerMask) {
            const uint8_t grey = channelByte(mBackgroundGrey);
            fill[0] = fill[1] = fill[2] = grey;
            fill[3] = channelByte(getModifiedColor(1.0f).w);
        }
        const size_t count = std::min(size_t(FAVEL_WIDTH) * size_t(FAVEL_HEIGHT), mDocument.mSLUT.size());
        if (clearCells) {
            for (size_t i = 0; i < count; ++i) {
                if (!selected(i))
                    continue;
                // Starts from the cell's present data so that only the texture id and colour
                // change and its other fields survive.
                Favel::HData cleared = cells->cell(int64_t(i)).hdata();
                cleared.texID = 0;
                std::copy(fill, fill + 4, cleared.color);
                cells->set(int64_t(i), cleared);
            }
        }
        // Outlines are erased even when clearCells is false; that flag spares only the cells.
        for (auto& entry : cel->outlines.cells) {
            const QMath::IVec2 key = entry.first;
            // Outline keys can lie outside the grid, where the flat index would name a wrong cell:
            // x = -1, y = 1 comes out as the last cell of row 0. Such outlines are erased only
            // when the whole cel is.
            const bool inGrid = key.x >= 0 && key.x < FAVEL_WIDTH && key.y >= 0 && key.y < FAVEL_HEIGHT;
            if (!selectedOnly || (inGrid && selected(size_t(key.x) + size_t(key.y) * size_t(FAVEL_WIDTH))))
                for (Outline& line : entry.second.lines)
                    line = Outline();
        }
        cel->outlines.updateOrderedList(false);
        cel->pruneOutlines();
        cel->dirtyCache();
    }
    currentCelWasModified();
    postCelUpdate();
    scope.finish();
    copyToPrevoiusState();
}

void FavelApp::selectNone(bool quiet)
{
    ScopedBlock block("selectNone");
    // With nothing selected only the selection outline is recalculated here. The call still goes
    // on, since PixelBrush has its own selection to drop.
    if (mDocument.mSelection.empty()) {
        if (FavelDrawer* drawer = getCurrentDrawer())
            drawer->calcSelectionOutline();
    }
    UndoLinker group(*this, "Select None", false);
    const bool selected = !mDocument.mSelection.empty();
    // The move buffer is dropped while the selection still exists, before the clear below empties
    // it.
    if (selected)
        dropMoveBuffer();
    if (selected && !quiet)
        mScripting.pushLogEvent("SelectNone");
    UndoRecordScope scope(*this, UndoField::Select, "Select None", selected && !quiet);
    if (selected) {
        mDocument.mSelection.clear();
        // mSLUT has to follow the selection, because clear() reads it to decide which cells are
        // selected.
        updateSLUT();
    }
    PixelBrush::selectNone();
    // Asked aloud, it also ends a record left open before it (a paste, a property drag).
    if (!quiet && !scope.recording())
        finishUndoState();
    scope.finish();
    selectionChanged();
    Util::updateGUIValues(false);
}

void FavelApp::setCurrentDrawer(int index)
{
    // The index counts the modes offered to the user, which the deprecated ones are not.
    int position = index;
    int offered = 0;
    for (int i = 0; i < int(mDrawers.size()); ++i) {
        if (offered == index) {
            position = i;
            break;
        }
        if (!mDrawers[size_t(i)]->isDeprecated())
            ++offered;
    }
    if (position == mCurrentDrawerIndex)
        return;
    Loggin::instance()(LOG_ECHO, "Set current drawer to %i\n", position);
    if (position < 0 || position >= int(mDrawers.size()))
        return;
    FavelDrawer* old = mCurrentDrawerIndex >= 0 && mCurrentDrawerIndex < int(mDrawers.size())
                           ? mDrawers[size_t(mCurrentDrawerIndex)]
                           : nullptr;
    FavelDrawer* now = mDrawers[size_t(position)];
    UndoRecordScope scope(*this, UndoField::SetRenderMode, "Change Render Mode", old && !mBlocked);
    // A record exists only if old is not null, as the scope was opened with that condition, so old
    // can be dereferenced without another test.
    if (UndoField* record = scope.record()) {
        record->oldDrawerName = old->getName();
        record->newDrawerName = now->getName();
    }
    scope.finish();
    if (old)
        old->deselected();
    mCurrentDrawerIndex = position;
    mScripting.pushLogEvent("SetRenderMode " + now->getName());
    // Sizes are only ever lowered to the new limit: with a maximum of 8, a brush of 12 becomes 8
    // and one of 5 stays 5.
    const int maxSize = getMaxBrushSize();
    mBrushSize = std::min(mBrushSize, maxSize);
    mEraserSize = std::min(mEraserSize, maxSize);
    if (mDocument.mDocData.sizeInPixels == 1)
        adjustCanvasSize();
    if (!mBlocked) {
        Util::updateGUIValues(true);
        Util::rendererChanged();
    }
    createRenderModeUndoState(true, false);
    // Outlines and precise bounds worked out under the previous drawer no longer count, so they
    // are marked for recalculation, the bounds on each cel in the table and not just the current
    // one.
    mOutlinesNeedRecalc = true;
    for (Cel* cel : mDocument.mCels)
        cel->mPreciseBoundsStale = true;
}

void FavelApp::setCurrentDrawer(const std::string& name)
{
    for (int i = 0; i < int(mDrawers.size()); ++i) {
        if (mDrawers[size_t(i)]->getName() == name) {
            setCurrentDrawer(i);
            return;
        }
    }
    Loggin::instance()(LOG_ECHO, "Favels has no drawer called %s\n", name.c_str());
}

void FavelApp::setGlow(float amount) { mDocument.mDocData.glowAmount = amount; }
