/*
 * Keeps the list of edit records with a position in it, and a copy of the document content that
 * the next record is filled from. The history owns its records through raw pointers, so whatever
 * takes one off the list deletes it or hands it to a Records value, whose destructor does. Between
 * calls mStates and mCounted have the same length. Undoing and redoing happen elsewhere; stepBack
 * and stepForward only move the position afterwards.
 */
#include "files/UndoHistory.h"

#include "document/GridLimits.h"

#include "document/Cel.h"
#include "files/UndoField.h"
#include "files/UndoKinds.h"
#include "foundation/Loggin.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// Colour, texture number and shard shape: the bytes an edit can change.
constexpr size_t kComparedBytes = 6;

// Only the first kComparedBytes are compared, so this relies on Favel keeping its editable fields
// in front. A difference further back makes no piece.
bool cellChanged(const Favel& before, const Favel& after)
{
    return std::memcmp(&before, &after, kComparedBytes) != 0;
}

} // namespace

uint64_t UndoHistory::newMoveBufferSerial()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

UndoHistory::~UndoHistory()
{
    clear();
}

UndoField* UndoHistory::state(int i) const
{
    return i >= 0 && i < count() ? mStates[size_t(i)] : nullptr;
}

UndoField* UndoHistory::current() const
{
    return mIndex > 0 && mIndex <= count() ? mStates[size_t(mIndex - 1)] : nullptr;
}

UndoField* UndoHistory::currentRedo() const
{
    return mIndex >= 0 && mIndex < count() ? mStates[size_t(mIndex)] : nullptr;
}

UndoField* UndoHistory::newest() const
{
    return mStates.empty() ? nullptr : mStates.back();
}

std::string UndoHistory::undoName() const
{
    const UndoField* record = current();
    return record ? record->getMenuName() : "";
}

// Linked records redo together, so the name comes from the last record of the group. With A and B
// linked, C not, and the position before A, the walk stops at C, which is also what current()
// returns once the group is redone.
std::string UndoHistory::redoName() const
{
    if (mIndex < 0 || mIndex >= count())
        return "";
    int i = mIndex;
    while (i < count() - 1 && mStates[size_t(i)]->linked)
        ++i;
    return mStates[size_t(i)]->getMenuName();
}

size_t UndoHistory::memory() const
{
    return mCountedBytes + (mStates.empty() ? 0 : mStates.back()->memorySize());
}

void UndoHistory::setCounted(size_t i, size_t bytes)
{
    mCountedBytes = mCountedBytes - mCounted[i] + bytes;
    mCounted[i] = bytes;
}

void UndoHistory::recount(size_t i)
{
    // The newest record stays at 0, because memory() adds its live size and would otherwise count
    // it twice.
    if (i + 1 < mStates.size())
        setCounted(i, mStates[i]->memorySize());
}

void UndoHistory::recountAll()
{
    mCounted.assign(mStates.size(), 0);
    mCountedBytes = 0;
    for (size_t i = 0; i + 1 < mStates.size(); ++i)
        recount(i);
}

// The position goes to the end of the list, so a redo record still there would turn into an
// applied one; dropRedo has to come first.
void UndoHistory::push(UndoField* record)
{
    // The newest record becomes an older one, counted from now on.
    if (!mStates.empty())
        setCounted(mStates.size() - 1, mStates.back()->memorySize());
    mStates.push_back(record);
    mCounted.push_back(0);
    mIndex = count();
}

void UndoHistory::pop()
{
    if (mStates.empty())
        return;
    // As the newest record is counted at 0, its entry can go without touching the sum.
    delete mStates.back();
    mStates.pop_back();
    mCounted.pop_back();
    // The record before is the newest again, counted live.
    if (!mStates.empty())
        setCounted(mStates.size() - 1, 0);
    mIndex = std::min(mIndex, count());
}

void UndoHistory::dropRedo()
{
    while (mIndex < count())
        pop();
}

void UndoHistory::clear()
{
    for (UndoField* record : mStates)
        delete record;
    mStates.clear();
    recountAll();
    mIndex = 0;
}

void UndoHistory::stepBack()
{
    // Needs mIndex above 0. Moving first makes mIndex the place of the record just undone, whose
    // size may have changed; stepForward counts before moving for the same reason.
    --mIndex;
    recount(size_t(mIndex));
}

void UndoHistory::stepForward()
{
    recount(size_t(mIndex));
    ++mIndex;
}

UndoHistory::Records::~Records()
{
    for (UndoField* record : states)
        delete record;
}

UndoHistory::Records UndoHistory::takeRecords()
{
    Records taken;
    taken.states.swap(mStates);
    taken.index = mIndex;
    recountAll();
    mIndex = 0;
    return taken;
}

void UndoHistory::putBack(Records records)
{
    // The records held so far are deleted before the swap, so the parameter ends up with an empty
    // list and its destructor deletes nothing.
    clear();
    mStates.swap(records.states);
    recountAll();
    mIndex = records.index;
}

void UndoHistory::trim()
{
    // A linked record belongs with the next newer one, so removal runs through the first unlinked
    // record. With 551 applied and the oldest three forming a group, all three go and 548 stay.
    // The last record left is kept even if its group goes on.
    while (mIndex > kMaxStates && count() > 1) {
        std::printf("Undo limit hit.  Knocking off a state\n");
        bool groupGoesOn = true;
        while (groupGoesOn && count() > 1) {
            UndoField* oldest = mStates.front();
            groupGoesOn = oldest->linked;
            mStates.pop_front();
            // Takes the oldest record's bytes out of the sum while its entry still exists.
            setCounted(0, 0);
            mCounted.pop_front();
            delete oldest;
            --mIndex;
        }
    }
}

bool UndoHistory::snapshotFollows(const Cel& current, const FavelGrid& cells, size_t cellCount) const
{
    return mPreviousFavels && current.mUID == mPreviousCelUID && cells.serial() == mPreviousGridSerial &&
           mPreviousFavelCount == cellCount && mPreviousFavels->width() == cells.width() &&
           mPreviousFavels->height() == cells.height();
}

void UndoHistory::takeSnapshot(Cel* current, size_t cellCount, const std::vector<ZizIndex>& selection,
                               const DocData& settings, const MoveBuffer& floating)
{
    mPreviousSelection = selection;
    // Without cells only the selection is renewed. The older grid, outlines and settings stay, and
    // the stored cel id keeps a different cel from being compared with them.
    const FavelCells cells = current ? current->favels() : nullptr;
    if (!cells)
        return;
    // The same grid as last time: only the rows written since differ from the copy.
    if (snapshotFollows(*current, *cells, cellCount))
        mPreviousFavels->copyTouched(*cells);
    else if (mPreviousFavels)
        *mPreviousFavels = *cells;
    else
        mPreviousFavels = std::make_unique<FavelGrid>(*cells);
    // Must follow the copy, which reads the touched list; from here on the list means rows written
    // since this snapshot.
    cells->clearTouched();
    mPreviousFavelCount = cellCount;
    mPreviousCelUID = current->mUID;
    mPreviousGridSerial = cells->serial();
    if (Cel* shown = current->resolve())
        mPreviousOutlines = shown->outlines;
    keepDocData(settings);
    mPreviousMoveBuffer = floating;
    mPreviousMoveBufferSerial = newMoveBufferSerial();
}

void UndoHistory::compareCells(UndoField& record, const FavelGrid& cells, bool touchedOnly) const
{
    const int width = GridLimits::width;
    std::vector<UndoPiece> changed;
    const auto compare = [&](int x, int y, const Favel& cell) {
        const Favel before = mPreviousFavels->cell(x + int64_t(y) * mPreviousFavels->width());
        if (cellChanged(before, cell))
            changed.push_back(UndoPiece{x + y * width, before.hdata(), cell.hdata()});
    };
    if (!touchedOnly) {
        cells.forEach(0, width, 0, GridLimits::height, compare);
    } else {
        for (size_t number : cells.touchedTiles()) {
            const QMath::IVec4 r = cells.tileRect(number);
            // Each set bit is a touched row of the tile, and the loop step clears the lowest one:
            // 6 (binary 110) visits row 1, becomes 4, visits row 2, becomes 0. The ranges are
            // clipped because a tile may reach past the grid limits.
            for (uint16_t rows = cells.touchedRows(number); rows != 0; rows &= uint16_t(rows - 1)) {
                const int y = r.y + __builtin_ctz(rows);
                cells.forEach(r.x, std::min(r.z, width), y, std::min(y + 1, GridLimits::height), compare);
            }
        }
        // Row order, as a walk of the whole grid gives it.
        std::sort(changed.begin(), changed.end(),
                  [](const UndoPiece& a, const UndoPiece& b) { return a.index < b.index; });
    }
    record.pieces.reserve(record.pieces.size() + changed.size());
    for (const UndoPiece& piece : changed)
        record.add(piece.index, piece.before, piece.after);
}

void UndoHistory::compareWithSnapshot(UndoField& record, Cel* current, size_t cellCount) const
{
    // A different cel is treated as no cel, so the record gets neither cells nor outlines from it.
    if (current && current->mUID != mPreviousCelUID)
        current = nullptr;
    const FavelCells cells = current ? current->favels() : nullptr;
    const bool comparesCells = !undoKind(record.action).has(UndoKind::SkipsCells);
    if (comparesCells && cells && mPreviousFavels && mPreviousFavelCount == cellCount &&
        mPreviousFavels->width() == cells->width() && mPreviousFavels->height() == cells->height())
        compareCells(record, *cells, snapshotFollows(*current, *cells, cellCount));
    Cel* shown = current ? current->resolve() : nullptr;
    if (shown && !sameOutlines(shown->outlines, mPreviousOutlines)) {
        record.oldOutlines = mPreviousOutlines;
        record.newOutlines = shown->outlines;
    }
    Loggin::instance()(LOG_ECHO, "Undo state (%s) has %i color changes in it\n", record.name.c_str(),
                       int(record.pieces.size()));
}

void UndoHistory::keepDocData(const DocData& settings)
{
    mPreviousDocData = settings;
    UndoField::dropRunTimeBuffers(mPreviousDocData);
}
