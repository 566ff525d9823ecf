// Moving the selection, with or without the cells under it, and flipping it: the
// moves of one drag or of consecutive nudges are one undo step.
#include "brush/PixelBrush.h"
#include "document/Favels.h"

#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"

#include <cstdio>

namespace {

// The newest record when a move of this kind goes on it: it is the last applied
// one and nothing is left to redo.
UndoField* mergeableMove(FavelApp& app, int action)
{
    const int at = app.getUndoIndex();
    if (at == 0 || at != app.getUndoCount())
        return nullptr;
    UndoField* newest = app.getUndoState(at - 1);
    return newest && newest->action == action ? newest : nullptr;
}

} // namespace

void FavelApp::moveSelection(int dx, int dy, bool moveFavels, bool noUndo)
{
    ScopedBlock block("moveSelection");
    if (showWarningIfWeCantDraw())
        return;
    Cel* cel = getCurrentCel();
    if (cel)
        cel->openEditing();
    if (mDocument.mSelection.empty())
        return;
    if (currentLayerLocked()) {
        showWarning("Selected layer is locked");
        return;
    }
    if (moveFavels && !mMoveBuffer.hasContent()) {
        generateMoveBuffer(true);
        linkNextUndo();
    } else if (!moveFavels && mMoveBuffer.hasContent()) {
        dropMoveBuffer();
        linkNextUndo();
    }
    postRedraw("Selection moved", true);
    UndoField* record = nullptr;
    if (!noUndo) {
        const int action = moveFavels ? UndoField::MoveFavels : UndoField::MoveSelection;
        record = mergeableMove(*this, action);
        if (!record) {
            Loggin::instance()(LOG_ECHO, "adding moveSelection undo state\n");
            // Left open: the next moves of the drag go on it.
            UndoRecordScope scope(*this, action, moveFavels ? "Move Favels" : "Move Selection");
            scope.release();
            record = scope.record();
        }
        if (record)
            record->pixelMoveOffset = record->pixelMoveOffset + QMath::IVec2(dx, dy);
    }
    const bool atListedCells = moveEntries(QMath::IVec2(dx, -dy), moveFavels && floatingRecordsMatchSelection());
    // A record merged into after it closed takes the moved selection itself.
    if (record && record->finished)
        record->newSelection = mDocument.mSelection;
    mScripting.pushLogEvent("DirectMoveSelection " + std::to_string(dx) + " " + std::to_string(-dy));
    selectionChanged(atListedCells);
    mMoveBuffer.outlines.updateOrderedList(false);
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->recalculateMiters(mMoveBuffer.outlines);
    // Lifting and dropping above measured the cel's bounds; moving the entries keeps its cells.
    currentCelWasModified(false);
    Util::forceOccasionalRedraw("Favel nudge");
}

// Entries that leave a canvas that does not wrap keep their place with index -1,
// so that moving back brings them back; on it every entry takes its own cell's
// index. One pass moves and lists the entries and places their records where the
// entries now show.
bool FavelApp::moveEntries(QMath::IVec2 delta, bool withRecords)
{
    const Layer* layer = currentLayerOrRoot();
    const bool tiles = layer && layer->mStatic.tilingMode == 1;
    FavelDrawer* drawer = getCurrentDrawer();
    FavelDrawer::IndexMove move;
    move.delta = delta;
    if (drawer)
        move = drawer->indexMove(delta);
    // A copy, which no entry or record written aliases.
    const DocData canvas = mDocument.mDocData;
    const int width = FAVEL_WIDTH;
    auto moveEntry = [move, &canvas, tiles, width](ZizIndex& entry) {
        const QMath::IVec2 to = move(QMath::IVec2(entry.x, entry.y));
        const DocData::ShownCell shown = canvas.shownCell(to, tiles, width);
        entry.x = to.x;
        entry.y = to.y;
        entry.index = shown.index;
        entry.weight = 1.0f;
        return shown;
    };
    // Every entry moved and place(i, shown) told where entry i now shows.
    const bool translates = !tiles && move.translates() && mDocument.translatesListing();
    auto moveEach = [this, delta, translates, &moveEntry](auto place) {
        if (translates)
            mDocument.translateSelectionEntries(delta, place);
        else
            mDocument.moveSelectionEntries([&moveEntry, &place](ZizIndex& entry, size_t i) { place(i, moveEntry(entry)); });
    };
    if (!withRecords) {
        moveEach([](size_t, DocData::ShownCell) {});
        return !tiles;
    }
    MoveBuffer::Placement records(mMoveBuffer);
    MoveBuffer::Placement::Bounds bounds;
    if (records.outlined())
        moveEach([&records, &bounds](size_t i, DocData::ShownCell shown) { records.place<true>(i, shown, bounds); });
    else
        moveEach([&records, &bounds](size_t i, DocData::ShownCell shown) { records.place<false>(i, shown, bounds); });
    records.finish(bounds);
    return !tiles;
}

void FavelApp::flipSelection(bool horizontal, bool vertical)
{
    Cel* cel = getCurrentCel();
    if (!cel)
        return;
    cel->openEditing();
    if (imageCelSelected()) {
        // A cell selection over the image mirrors as the pixels it covers.
        if (!PixelBrush::hasPixelSelection() && hasFavelSelection())
            PixelBrush::convertFavelSelectionToPixelSelection(false);
        PixelBrush::flipSelection(horizontal, vertical, QMath::Vec3());
        return;
    }
    UndoLinker group(*this, "Flip", false);
    const bool selectedAll = mDocument.mSelection.empty();
    if (selectedAll)
        selectAllFavels(false, false);
    if (!mMoveBuffer.hasContent())
        generateMoveBuffer(true);
    UndoRecordScope scope(*this, UndoField::ModifyMovebuffer, "Flip");
    if (horizontal)
        mScripting.pushLogEvent("FlipSelectionH");
    if (vertical)
        mScripting.pushLogEvent("FlipSelectionV");
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->flipSelection(horizontal, vertical);
    postCelUpdate();
    mMoveBuffer.updateBounds();
    setMoveBuffer(MoveBuffer(mMoveBuffer));
    scope.finish();
    if (selectedAll)
        selectNone(false);
}
