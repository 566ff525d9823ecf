// The floating cells: lifting the selected cells out of the current cel, keeping
// the records parallel to the selection, installing a buffer and dropping it back.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

int tilingModeOf(const Layer* layer) { return layer ? layer->mStatic.tilingMode : 0; }

// The cel's outline entry of a lifted cell goes with it when it holds a line.
void takeOutline(OutlineMap& from, QMath::IVec2 cell, bool pickUp, MoveBuffer& buffer)
{
    const auto line = from.cells.find(cell);
    if (line == from.cells.end())
        return;
    const OutlineData copy = line->second;
    if (pickUp)
        from.cells.erase(line);
    if (copy.key == QMath::IVec2(-1, -1))
        std::printf("Selected favel has no index!\n");
    if (copy.hasLine())
        buffer.outlines.cells[cell] = copy;
}

} // namespace

MoveBuffer FavelApp::generateMoveBuffer(bool pickUp)
{
    ScopedBlock block("generateMoveBuffer");
    if (pickUp && mMoveBuffer.hasContent())
        Util::debuggerBreak("Movebuffer should be empty! (%s)", "generateMoveBuffer");
    MoveBuffer buffer;
    Cel* cel = getCurrentCel();
    if (mDocument.mSelection.empty() || !cel || !cel->favels())
        return buffer;
    UndoRecordScope scope(*this, UndoField::PickUp, "Pickup Movebuffer", pickUp);
    const int wrap = tilingModeOf(currentLayerOrRoot());
    if (pickUp && wrap != 1) {
        for (size_t i = 0; i < mDocument.mSelection.size();) {
            if (unwrapIndex(QMath::IVec2(mDocument.mSelection[i].x, mDocument.mSelection[i].y), wrap) < 0) {
                mDocument.mSelection[i] = mDocument.mSelection.back();
                mDocument.mSelection.pop_back();
            } else {
                ++i;
            }
        }
        updateSLUT();
    }
    Cel* shown = cel->resolve();
    buffer.favels.reserve(mDocument.mSelection.size());
    for (const ZizIndex& entry : mDocument.mSelection) {
        const int index = unwrapIndex(QMath::IVec2(entry.x, entry.y), wrap);
        Favel* cell = index >= 0 ? getPaintFavelAt(index % FAVEL_WIDTH, index / FAVEL_WIDTH, -1) : nullptr;
        if (!cell) {
            if (pickUp)
                Util::debuggerBreak("Off-canvas selection found when generating movebuffer");
            continue;
        }
        buffer.favels.push_back(*cell);
        if (pickUp) {
            std::memset(cell->color, 0, sizeof cell->color);
            cell->texID = 0;
            cell->shardShape = 0;
        }
        if (shown)
            takeOutline(shown->outlines, QMath::IVec2(cell->x, cell->y), pickUp, buffer);
    }
    buffer.outlines.updateOrderedList(false);
    buffer.updateBounds();
    cel->recalcBounds();
    if (!pickUp)
        return buffer;
    mMoveBuffer = buffer;
    updateCombinedCel(mDocument.mCurrentFrame, true);
    if (scope.recording()) {
        // Redo floats the lifted cells again from here.
        if (UndoField* pickup = newestUndoState())
            pickup->newMoveBuffer = mMoveBuffer;
        scope.finish();
    }
    if (shown) {
        shown->outlines.updateOrderedList(false);
        shown->dirtyCache();
    }
    return buffer;
}

bool FavelApp::floatingRecordsMatchSelection() const
{
    if (mMoveBuffer.favels.size() == mDocument.mSelection.size())
        return true;
    Util::debuggerBreak("You broke it!  movebuffer size (%i) and selection size (%i) are different!",
                        int(mMoveBuffer.favels.size()), int(mDocument.mSelection.size()));
    return false;
}

void FavelApp::remapMoveBufferToSelection()
{
    if (!floatingRecordsMatchSelection())
        return;
    // The caller has just listed the selection in the lookup table, so it is not checked again here.
    const bool tiles = tilingModeOf(currentLayerOrRoot()) == 1;
    const ZizIndex* entries = mDocument.mSelection.data();
    const DocData& canvas = mDocument.mDocData;
    const int width = FAVEL_WIDTH;
    MoveBuffer::Placement records(mMoveBuffer);
    records.placeEach([entries, &canvas, tiles, width](size_t i) {
        const ZizIndex& entry = entries[i];
        return DocData::ShownCell{canvas.shownCell(QMath::IVec2(entry.x, entry.y), tiles, width).at, entry.index};
    });
}

void FavelApp::setMoveBuffer(MoveBuffer buffer)
{
    ScopedBlock block("setMoveBuffer");
    mMoveBuffer = std::move(buffer);
    // The entries the list holds are overwritten where they lie, and only those past
    // them made first. Each entry written in place: one put together aside and then
    // copied in whole is read wide just after its narrow parts were stored, which
    // stalls. Records that all lie at their index's cell on the canvas, as re-sampled
    // ones do, let the outline read the selection from the lookup table's rows
    // instead of the entries.
    const Favel* records = mMoveBuffer.favels.data();
    const DocData& canvas = mDocument.mDocData;
    // Held apart from the document, which an entry written might change. A coordinate
    // lies on the canvas when its distance from the canvas's first one, taken unsigned,
    // is below the canvas's span: one comparison where two would be made.
    const int width = FAVEL_WIDTH;
    const int64_t x0 = canvas.x0, y0 = canvas.y0;
    const uint64_t columns = uint64_t(std::max<int64_t>(canvas.x1 - x0, 0));
    const uint64_t rows = uint64_t(std::max<int64_t>(canvas.y1 - y0, 0));
    bool listed = true;
    mDocument.rewriteSelectionEntries(mMoveBuffer.favels.size(), [&](ZizIndex& entry, size_t i) {
        const Favel& record = records[i];
        entry.index = record.index;
        entry.x = record.x;
        entry.y = record.y;
        entry.weight = 1.0f;
        listed &= (record.index == record.x + record.y * width) & (uint64_t(record.x - x0) < columns) &
                  (uint64_t(record.y - y0) < rows);
    });
    floatingChanged(listed);
}

void FavelApp::setListedMoveBuffer(MoveBuffer buffer)
{
    // Named as setMoveBuffer's block: a step's stack in the log reads as it always has.
    ScopedBlock block("setMoveBuffer");
    mMoveBuffer = std::move(buffer);
    floatingChanged(true);
}

void FavelApp::floatingChanged(bool atListedCells)
{
    selectionChanged(atListedCells);
    updateCombinedCel(mDocument.mCurrentFrame, true);
}

Favel* FavelApp::getMoveBufferFavelAt(int column, int row)
{
    if (column < 0 || row < 0 || column >= FAVEL_WIDTH || row >= FAVEL_HEIGHT)
        return nullptr;
    return mMoveBuffer.favelAt(QMath::IVec2(column, row));
}

void FavelApp::dropMoveBuffer()
{
    ScopedBlock block("dropMoveBuffer");
    PixelBrush::dropMoveBuffer(false);
    if (!mMoveBuffer.hasContent())
        return;
    UndoRecordScope scope(*this, UndoField::DropMoveBuffer, "Drop Movebuffer");
    if (scope.recording()) {
        if (UndoField* drop = scope.record())
            drop->oldMoveBuffer = mMoveBuffer;
        linkNextUndo();
    }
    Cel* cel = getCurrentCel();
    Cel* shown = cel ? cel->resolve() : nullptr;
    if (shown && shown->favels())
        mMoveBuffer.blendInto(*shown, mDocument.mDocData);
    mMoveBuffer.clear();
    if (mMoveBuffer.hasContent())
        Util::debuggerBreak("Clearing movebuffer clearly failed");
    mOutlinesNeedRecalc = true;
    postCelUpdate();
    if (cel) {
        cel->recalcBounds();
        if (shown)
            shown->outlines.updateOrderedList(false);
    }
}

OutlineMap* FavelApp::getCurrentOutlineData()
{
    if (mMoveBuffer.hasContent())
        return &mMoveBuffer.outlines;
    Cel* cel = getCurrentCel();
    Cel* shown = cel ? cel->resolve() : nullptr;
    return shown && shown->favels() ? &shown->outlines : nullptr;
}
