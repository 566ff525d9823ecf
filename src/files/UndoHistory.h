#pragma once
// The undo history: the records, oldest first, and the position that parts the
// applied ones from those that can be redone; whether recording is suspended; and
// the snapshot of the document that the next record is compared with. FavelApp
// holds one and opens and closes the records, which need the document.
#include "document/DocData.h"
#include "document/Favel.h"
#include "document/FavelGrid.h"
#include "document/OutlineMap.h"
#include "textures/Texturer.h"
#include "tools/MoveBuffer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Cel;
class UndoField;

class UndoHistory {
public:
    static constexpr int kMaxStates = 550;

    UndoHistory() = default;
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Records 0 .. index() - 1 are applied, the rest can be redone.
    int count() const { return int(mStates.size()); }
    int index() const { return mIndex; }
    // Null outside 0 .. count() - 1.
    UndoField* state(int i) const;
    // The newest applied record and the next one to redo; null when there is none.
    UndoField* current() const;
    UndoField* currentRedo() const;
    UndoField* newest() const;
    // The menu names of the next undo and redo step; "" when there is none.
    std::string undoName() const;
    std::string redoName() const;
    // The summed memory estimate of every record. Older records are counted when a
    // newer one is pushed and again when a step applies them, so that an edit costs
    // the size of its own record, not a walk over the history.
    size_t memory() const;

    // Appends a record, which the history then owns, as the newest applied one.
    void push(UndoField* record);
    void pop();
    void dropRedo();
    void clear();
    // The records and the position, handed over whole: taking leaves the history
    // empty; putting back replaces what it holds.
    struct Records {
        std::deque<UndoField*> states;
        int index = 0;
        Records() = default;
        Records(Records&& other) noexcept { *this = std::move(other); }
        // Swaps, so the records this held go with the other's end.
        Records& operator=(Records&& other) noexcept
        {
            states.swap(other.states);
            std::swap(index, other.index);
            return *this;
        }
        ~Records();
    };
    Records takeRecords();
    void putBack(Records records);
    // While more than kMaxStates are applied, whole groups leave the old end, so
    // that no step is left half undoable.
    void trim();
    // The position moves over one record, which was just undone or redone.
    void stepBack();
    void stepForward();

    bool suspended() const { return mSuspended; }
    void setSuspended(bool on) { mSuspended = on; }

    // The snapshot of the selection and, when the cel has cells (cellCount of them),
    // of its cells, its outlines, the settings and the floating cells. Of the grid
    // snapshotted last, only the tiles written since are copied again.
    void takeSnapshot(Cel* current, size_t cellCount, const std::vector<ZizIndex>& selection,
                      const DocData& settings, const MoveBuffer& floating);
    // The record receives the cells (unless its kind skips them) and the outlines in
    // which the current cel differs from the snapshot; only the cel the snapshot was
    // taken of is compared, in the tiles written since when it still has that grid.
    void compareWithSnapshot(UndoField& record, Cel* current, size_t cellCount) const;

    // A cell and the outline lines as the snapshot holds them; none outside the grid
    // or before the first snapshot of a cel with cells.
    std::optional<Favel> previousFavel(int64_t index) const
    {
        if (!mPreviousFavels || index < 0 || size_t(index) >= mPreviousFavelCount ||
            index >= mPreviousFavels->cellCount())
            return std::nullopt;
        return mPreviousFavels->cell(index);
    }
    // The heap bytes of the cells the snapshot keeps.
    size_t snapshotBytes() const { return mPreviousFavels ? mPreviousFavels->storedBytes() : 0; }
    const OutlineMap& previousOutlines() const { return mPreviousOutlines; }
    const std::vector<ZizIndex>& previousSelection() const { return mPreviousSelection; }
    const MoveBuffer& previousMoveBuffer() const { return mPreviousMoveBuffer; }
    // New with every write of the floating cells kept, unique in the process, so that
    // what is worked out from them can be kept beside this serial.
    uint64_t previousMoveBufferSerial() const { return mPreviousMoveBufferSerial; }
    // The settings as the last record or snapshot left them, without run-time buffers.
    const DocData& previousDocData() const { return mPreviousDocData; }
    void keepDocData(const DocData& settings);
    // Absent until first taken; its presence says the settings snapshots exist.
    const std::optional<std::vector<char>>& previousDrawerState() const { return mPreviousDrawerState; }
    void keepDrawerState(std::vector<char> state) { mPreviousDrawerState = std::move(state); }
    const Texturer::TextureState& previousTextures() const { return mPreviousTextures; }
    void keepTextures(Texturer::TextureState state) { mPreviousTextures = std::move(state); }

private:
    static uint64_t newMoveBufferSerial();
    // Whether the snapshot was taken of this grid of this cel, so that the tiles the
    // grid was written in since are all that can differ.
    bool snapshotFollows(const Cel& current, const FavelGrid& cells, size_t cellCount) const;
    // Adds to the record the cells that differ from the snapshot, in row order: those
    // of the touched tiles, or of the whole grid.
    void compareCells(UndoField& record, const FavelGrid& cells, bool touchedOnly) const;
    // Record i counted at bytes in the total.
    void setCounted(size_t i, size_t bytes);
    // Counts record i again after something changed it; the newest is counted live.
    void recount(size_t i);
    // Counts every record afresh, for a history put back whole.
    void recountAll();

    std::deque<UndoField*> mStates;
    // Beside each record, the bytes it was counted at (0 for the newest, which is
    // counted live), and their sum.
    std::deque<size_t> mCounted;
    size_t mCountedBytes = 0;
    int mIndex = 0;
    bool mSuspended = false;
    // A copy of the cel's grid: only its painted tiles take memory.
    std::unique_ptr<FavelGrid> mPreviousFavels;
    size_t mPreviousFavelCount = 0;
    // The id of the cel the cell and outline snapshots were taken from: a record
    // compares only that cel, so an edit that changes the current cel leaves no cells.
    uint32_t mPreviousCelUID = 0;
    // The serial of the grid copied: while the cel keeps it, a snapshot copies the
    // tiles written since (the grid's touched list, cleared at each snapshot).
    uint64_t mPreviousGridSerial = 0;
    std::vector<ZizIndex> mPreviousSelection;
    OutlineMap mPreviousOutlines;
    DocData mPreviousDocData;
    MoveBuffer mPreviousMoveBuffer;
    uint64_t mPreviousMoveBufferSerial = newMoveBufferSerial();
    std::optional<std::vector<char>> mPreviousDrawerState;
    Texturer::TextureState mPreviousTextures;
};
