// The recording side of the undo history: what a closed record holds, which
// records are thrown away, and the 550-record limit that trims whole groups.
#include "support/SmallDocument.h"

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

// One layer and two frames with a single cel, an empty history, and a snapshot that matches the
// document, so a test's first record holds just what the test itself changes.
class UndoHistory : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 2);
        cel = app().justAddCel(0, 0, Cel::FavelCel);
        // The snapshot is taken after the cel is added; a record compares with the last snapshot,
        // and an older one wouldn't know this cel.
        app().clearUndo();
        app().copyToPrevoiusState();
    }

    // Adds closed records named from "Select 0" upwards, which the trim tests read to see what is
    // left. Select records are kept even when nothing changed, so they fill the history cheaply.
    // Opening one closes the one before, so a single finish at the end is enough.
    static void addSelectRecords(int count)
    {
        for (int i = 0; i < count; ++i)
            app().addUndoState(UndoField::Select, "Select " + std::to_string(i));
        app().finishUndoState();
    }

    Cel* cel = nullptr;
};

TEST_F(UndoHistory, AStrokeKeepsEachChangedCellWithItsContentBeforeAndAfter)
{
    app().addUndoState(UndoField::Stroke, "Paint");
    paint(cel, 3, 2, 0xFF112233u);
    // Cell 5 is written after the painted cell but comes first in the record, since pieces are
    // ordered by cell index and not by time of writing.
    cel->favels()[5].texID = 4;
    cel->favels()[6].reserved[0] = 9; // not a byte an edit changes
    app().finishUndoState();
    ASSERT_EQ(app().getUndoCount(), 1);
    const UndoField* record = app().getUndoState(0);
    EXPECT_TRUE(record->finished);
    // Three cells were written but two pieces are expected: the reserved byte of cell 6 doesn't
    // count as content.
    ASSERT_EQ(record->pieces.size(), 2u);
    EXPECT_EQ(record->pieces[0].index, 5);
    EXPECT_EQ(record->pieces[0].after.texID, 4);
    EXPECT_EQ(record->pieces[1].index, 3 + 2 * kSide);
    EXPECT_EQ(record->pieces[1].before.color[3], 0);
    // Colour bytes are stored red first, so 0xFF112233 reads as 33 22 11 FF in memory.
    EXPECT_EQ(std::memcmp(record->pieces[1].after.color, "\x33\x22\x11\xFF", 4), 0);
    // Strictly more than the two pieces, because the record's own size is counted as well.
    EXPECT_GT(app().getUndoMemory(), 2 * sizeof(UndoPiece));
}

TEST_F(UndoHistory, OutlinesThatChangedAreKeptBothWays)
{
    app().addUndoState(UndoField::Stroke, "Outline");
    // No cell changes here, so the outline alone has to keep the record from being thrown away as
    // empty.
    cel->outlines.byIndex(7) = Outline(0xFF0000FFu, 100, 0, 0);
    app().finishUndoState();
    ASSERT_EQ(app().getUndoCount(), 1);
    const UndoField* record = app().getUndoState(0);
    EXPECT_TRUE(record->pieces.empty());
    EXPECT_TRUE(record->oldOutlines.cells.empty());
    EXPECT_EQ(record->newOutlines.cells.size(), 1u);
    EXPECT_FALSE(record->isEmpty());
}

TEST_F(UndoHistory, RecordsThatWouldUndoNothingAreThrownAwayByKind)
{
    struct Case {
        UndoField::UndoAction action;
        bool kept;
    };
    // A stroke or a cel property record is dropped when nothing differs from the snapshot;
    // selection and frame records stay whatever they hold.
    for (const Case& c : {Case{UndoField::Stroke, false}, Case{UndoField::Select, true},
                          Case{UndoField::SetCelProperties, false}, Case{UndoField::ModifyFrames, true}}) {
        app().clearUndo();
        app().addUndoState(c.action, "Nothing");
        app().finishUndoState();
        EXPECT_EQ(app().getUndoCount(), c.kept ? 1 : 0) << UndoField::actionToString(c.action);
    }
}

TEST_F(UndoHistory, OpeningARecordClosesTheOpenOneAndFinishingTwiceIsSafe)
{
    app().addUndoState(UndoField::Stroke, "First");
    paint(cel, 1, 1, 0xFFFFFFFFu);
    // Opening the second record finishes the first, which is when its painted cell is found and
    // stored as a piece.
    app().addUndoState(UndoField::Select, "Second");
    EXPECT_TRUE(app().getUndoState(0)->finished);
    EXPECT_EQ(app().getUndoState(0)->pieces.size(), 1u);
    EXPECT_FALSE(app().getUndoState(1)->finished);
    app().finishUndoState();
    // The second finish has no open record and must leave both the count and the current record
    // alone.
    app().finishUndoState();
    EXPECT_EQ(app().getUndoCount(), 2);
    EXPECT_EQ(app().getCurrentUndoField(), app().getUndoState(1));
}

TEST_F(UndoHistory, FrameRecordsKeepTheKeyFramesBeforeAndAfter)
{
    app().addUndoState(UndoField::ModifyFrames, "Frames");
    // -1 means no cel in that layer slot; both frames showed cel 0 there before.
    app().getKeyFrame(1).celInLayer[0] = -1;
    app().finishUndoState();
    const UndoField* record = app().getUndoState(0);
    ASSERT_TRUE(record->frameData.oldKeyFrames && record->frameData.newKeyFrames);
    ASSERT_EQ(record->frameData.oldKeyFrames->size(), 2u);
    EXPECT_EQ((*record->frameData.oldKeyFrames)[1].celInLayer[0], 0);
    EXPECT_EQ((*record->frameData.newKeyFrames)[1].celInLayer[0], -1);
    EXPECT_EQ((*record->frameData.oldKeyFrames)[1].previewStatus, "Grabbed as keyframe for undo");
}

// A table is kept up to the last layer slot any frame uses; the slots past it
// come back as none, so a frame reads back exactly as it was.
TEST_F(UndoHistory, FrameRecordsKeepOnlyTheLayerSlotsInUse)
{
    // Set before the record opens, so it is part of both tables. It makes slot 2 the last one in
    // use, and the change to frame 0 below mustn't cut the kept tables shorter than that.
    app().getKeyFrame(1).celInLayer[2] = 0;
    app().addUndoState(UndoField::ModifyFrames, "Frames");
    app().getKeyFrame(0).celInLayer[0] = -1;
    app().finishUndoState();
    const UndoField* record = app().getUndoState(0);
    ASSERT_TRUE(record->frameData.oldKeyFrames && record->frameData.newKeyFrames);
    EXPECT_TRUE((*record->frameData.oldKeyFrames)[1] == app().getKeyFrame(1));
    EXPECT_TRUE((*record->frameData.newKeyFrames)[0] == app().getKeyFrame(0));
    EXPECT_EQ((*record->frameData.oldKeyFrames)[0].celInLayer[0], 0);
    // The last slot lies past what the record stores, so this reads the filled-in none.
    EXPECT_EQ((*record->frameData.oldKeyFrames)[1].celInLayer[KeyFrame::kLayerSlots - 1], -1);
    // Whole tables of both frames, before and after, would take four tables of every slot.
    EXPECT_LT(record->memorySize(), 2 * size_t(KeyFrame::kLayerSlots) * sizeof(int32_t));
    EXPECT_GE(app().getUndoMemory(), record->memorySize());
}

// The copy that the next record is compared with keeps the painted tiles of the
// cel only, at the default grid: nothing for a new cel, a tile for a few cells
// together; it reads every cell back as the cel held it.
TEST_F(UndoHistory, TheSnapshotKeepsOnlyThePaintedTilesOfTheCel)
{
    const struct {
        const char* what;
        std::vector<QMath::IVec2> painted;
        size_t tiles;
    } cases[] = {
        {"a new cel", {}, 0},
        {"one cell", {{3, 2}}, 1},
        {"two corners of one tile", {{0, 0}, {15, 15}}, 1},
        {"cells far apart", {{0, 0}, {511, 511}, {256, 3}}, 3},
    };
    testsupport::GridSize grid;
    grid.set(GridLimits::kDefaultSide);
    const int side = GridLimits::kDefaultSide;
    const size_t cells = size_t(side) * size_t(side);
    const size_t tileBytes = size_t(FavelGrid::kTileSide * FavelGrid::kTileSide) * sizeof(Favel);
    // The table has one pointer for each tile of the whole grid, so its size doesn't depend on how
    // much is painted.
    const size_t tableBytes = cells / size_t(FavelGrid::kTileSide * FavelGrid::kTileSide) * sizeof(void*);
    for (const auto& c : cases) {
        // A cel of its own, outside the document, so only the listed cells are painted. The
        // history below is written with :: because the fixture has the same name and would be
        // picked instead.
        Cel painted(Cel::FavelCel);
        painted.allocate(false);
        for (const QMath::IVec2 p : c.painted)
            painted.favels()[p.x + int64_t(p.y) * side].color[3] = 0xFF;
        ::UndoHistory history;
        history.takeSnapshot(&painted, cells, {}, app().getDocData(), MoveBuffer());
        // A new cel is allowed no bytes at all; any other case may use its tiles, one table and 64
        // bytes to spare.
        EXPECT_LE(history.snapshotBytes(), c.tiles * tileBytes + (c.tiles ? tableBytes + 64 : 0)) << c.what;
        for (const QMath::IVec2 p : c.painted) {
            const std::optional<Favel> before = history.previousFavel(p.x + int64_t(p.y) * side);
            ASSERT_TRUE(before) << c.what;
            EXPECT_EQ(before->color[3], 0xFF) << c.what;
        }
        // The last cell but one is painted in none of the cases. It must read back as a blank cell
        // and not as missing; only an index past the grid, checked below, gives nothing.
        const std::optional<Favel> blank = history.previousFavel(int64_t(cells) - 2);
        ASSERT_TRUE(blank) << c.what;
        EXPECT_EQ(blank->color[3], 0) << c.what;
        EXPECT_FALSE(history.previousFavel(int64_t(cells))) << c.what;
    }
    grid.restore();
}

// Between two snapshots of one cel, a record gets exactly the cells whose content
// changed, in row order, as a walk of the whole grid finds them: the snapshot of a
// grid it copied before copies again only the tiles written since, and a grid put in
// the cel's place is compared whole.
TEST_F(UndoHistory, EachRecordHoldsExactlyTheCellsChangedSinceTheSnapshotBefore)
{
    // Small enough to walk every cell after each step, yet three tiles of 16 cells wide and high,
    // so edits can touch some tiles and leave others alone.
    constexpr int side = 48;
    testsupport::GridSize grid;
    grid.set(side);
    const size_t cells = size_t(side) * size_t(side);
    // Writes through the cel's grid even when the value is the same, which is how a step can touch
    // a tile without changing it. Alpha is set too, so the cell counts as painted.
    const auto write = [](Cel& cel, int x, int y, uint8_t red) {
        Favel& cell = cel.favels()[x + int64_t(y) * side];
        cell.color[0] = red;
        cell.color[3] = 0xFF;
    };
    // The steps run in this order on one cel and build on each other: the cell painted back to
    // blank, 40 + 2 * 48 = 136, is the one the first step painted at (40, 2).
    const struct {
        const char* what;
        std::function<void(Cel&)> edit;
    } steps[] = {
        {"cells in three tiles", [&](Cel& c) { write(c, 1, 1, 10); write(c, 40, 2, 11); write(c, 17, 33, 12); }},
        {"nothing", [](Cel&) {}},
        {"a tile written with what it held", [&](Cel& c) { write(c, 1, 1, 10); }},
        {"a cell of the tile before and a fresh tile",
         [&](Cel& c) { write(c, 2, 1, 13); write(c, 47, 47, 14); }},
        {"a byte no edit changes", [](Cel& c) { c.favels()[5].reserved[0] = 7; }},
        {"a cell painted back to blank", [](Cel& c) { c.favels()->set(40 + 2 * side, Favel::HData{}); }},
        {"a band of rows", [](Cel& c) {
             // Two full rows of cells, rows 20 and 21, with the row length in bytes as the stride;
             // the end row 22 isn't written.
             std::vector<char> row(size_t(side) * 2 * Favel::kHDataBytes, 0x33);
             c.favels()->setRect(0, side, 20, 22, row.data(), size_t(side) * Favel::kHDataBytes);
         }},
        {"every stored cell", [](Cel& c) { c.favels()->forEachStored([](Favel& f) { f.color[1] ^= 1; }); }},
        {"a new grid in the cel", [&](Cel& c) { c.allocate(false); write(c, 30, 30, 15); }},
        {"the new grid again", [&](Cel& c) { write(c, 30, 31, 16); }},
    };
    Cel painted(Cel::FavelCel);
    painted.allocate(false);
    ::UndoHistory history;
    history.takeSnapshot(&painted, cells, {}, app().getDocData(), MoveBuffer());
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Copied before the edit as an independent record of the old cells, so the expected result
        // doesn't rely on the snapshot under test.
        const FavelGrid before = *painted.favels();
        step.edit(painted);
        UndoField record(UndoField::Stroke);
        history.compareWithSnapshot(record, &painted, cells);
        std::vector<int> expected;
        // Goes through every cell, row by row, so the expected indexes rise in the same order as
        // the record's pieces.
        painted.favels()->forEach(0, side, 0, side, [&](int x, int y, const Favel& cell) {
            const Favel was = before.cell(x + int64_t(y) * side);
            if (std::memcmp(&cell, &was, 6) != 0) // colour, texture and shard shape
                expected.push_back(x + y * side);
        });
        // Stops the test on a mismatch, since the loop below indexes the pieces by the expected
        // count.
        ASSERT_EQ(record.pieces.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const UndoPiece& piece = record.pieces[i];
            ASSERT_EQ(piece.index, expected[i]);
            const Favel was = before.cell(piece.index), is = painted.favels()->cell(piece.index);
            EXPECT_EQ(std::memcmp(&piece.before, &was, Favel::kHDataBytes), 0);
            EXPECT_EQ(std::memcmp(&piece.after, &is, Favel::kHDataBytes), 0);
        }
        // Brings the same history up to date for the next step; reusing it is what exercises
        // copying only the tiles written since.
        history.takeSnapshot(&painted, cells, {}, app().getDocData(), MoveBuffer());
        for (int64_t i = 0; i < int64_t(cells); ++i) {
            // Compares whole cells, reserved bytes included: a record ignores those, but the
            // snapshot must still carry them.
            const Favel kept = *history.previousFavel(i), is = painted.favels()->cell(i);
            ASSERT_EQ(std::memcmp(&kept, &is, sizeof(Favel)), 0) << i;
        }
    }
    grid.restore();
}

TEST_F(UndoHistory, LinkingNeedsAnAppliedRecordAndUndoNotSuspended)
{
    app().linkNextUndo(); // empty history: nothing to link
    addSelectRecords(1);
    // The history now has a record that could be linked, so only the suspension can stop it.
    app().setUndoSuspended(true);
    app().linkNextUndo();
    EXPECT_FALSE(app().getUndoState(0)->linked);
    app().setUndoSuspended(false);
    app().linkNextUndo();
    EXPECT_TRUE(app().getUndoState(0)->linked);
}

// The estimate is kept as a running total; it must come to the sum of every
// record's size after each way the history changes.
TEST_F(UndoHistory, TheMemoryEstimateIsTheSumOfTheRecordsAfterEveryChangeOfTheHistory)
{
    // Adds the sizes up afresh from the records, undone ones included, to hold against the running
    // total.
    const auto summed = [] {
        size_t bytes = 0;
        for (int i = 0; i < app().getUndoCount(); ++i)
            bytes += app().getUndoState(i)->memorySize();
        return bytes;
    };
    const auto stroke = [this](int cells) {
        app().addUndoState(UndoField::Stroke, "Paint");
        // The colour depends on the number of records, counting the one just opened, so a later
        // stroke over the same cells changes them and isn't thrown away. The first cell gets 97
        // with one record and 194 with two.
        for (int i = 0; i < cells; ++i)
            paint(cel, i % kSide, (i / kSide) % kSide, 0xFF000000u | uint32_t(app().getUndoCount() * 97 + i));
        app().finishUndoState();
    };
    // The order matters: two undone and one redone leave one record to redo, which the next stroke
    // then drops.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"strokes of different sizes", [&] { stroke(3); stroke(40); stroke(7); }},
        {"two undone", [] { app().undo(true); app().undo(true); }},
        {"one redone", [] { app().redo(true); }},
        {"an edit drops the redo", [&] { stroke(12); }},
        {"an empty record thrown away", [] {
             app().addUndoState(UndoField::Stroke, "Nothing");
             app().finishUndoState();
         }},
        {"records past the limit trimmed", [&] {
             // Adding a full limit of records pushes out every stroke made before, and the stroke
             // after it trims once more, so the total has to shrink by records of different sizes.
             addSelectRecords(FavelApp::kMaxUndoStates);
             stroke(5);
         }},
        {"undone far back and redone", [] {
             // Leaves 20 records undone but still in the history, and their bytes must stay in the
             // total.
             for (int i = 0; i < 30; ++i)
                 app().undo(true);
             for (int i = 0; i < 10; ++i)
                 app().redo(true);
         }},
        {"cleared", [&] { app().clearUndo(); stroke(2); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        // An empty history would make the comparison below 0 against 0 and prove nothing.
        ASSERT_GT(app().getUndoCount(), 0) << name;
        EXPECT_EQ(app().getUndoMemory(), summed()) << name;
    }
}

TEST_F(UndoHistory, The551stRecordTrimsTheOldestRecord)
{
    addSelectRecords(FavelApp::kMaxUndoStates);
    ASSERT_EQ(app().getUndoCount(), FavelApp::kMaxUndoStates);
    // The trim happens when the record is opened; it isn't finished here, and the count is already
    // back at the limit.
    app().addUndoState(UndoField::Select, "One more");
    EXPECT_EQ(app().getUndoCount(), FavelApp::kMaxUndoStates);
    // The index moves down with the trim, so it still equals the count and nothing looks undone.
    EXPECT_EQ(app().getUndoIndex(), FavelApp::kMaxUndoStates);
    EXPECT_EQ(app().getUndoState(0)->name, "Select 1");
}

TEST_F(UndoHistory, TheTrimTakesTheWholeOldestGroup)
{
    addSelectRecords(FavelApp::kMaxUndoStates);
    // The flag ties a record to the one after it, so flags on 0 and 1 join three records.
    app().getUndoState(0)->linked = true; // records 0, 1 and 2 undo as one step
    app().getUndoState(1)->linked = true;
    app().addUndoState(UndoField::Select, "One more");
    // 550 records and the new one make 551; taking out the group of three leaves 548. Removing
    // only record 0 would leave half a step to undo.
    EXPECT_EQ(app().getUndoCount(), FavelApp::kMaxUndoStates - 2);
    EXPECT_EQ(app().getUndoIndex(), app().getUndoCount());
    EXPECT_EQ(app().getUndoState(0)->name, "Select 3");
}

TEST_F(UndoHistory, ScrubbingThroughFramesNeverPushesEditsOut)
{
    addSelectRecords(FavelApp::kMaxUndoStates - 1);
    // Switches between frames 1 and 0. With 549 records already there, 100 moves add just one,
    // reaching the limit of 550 without a trim, so "Select 0" is still the oldest.
    for (int i = 0; i < 100; ++i)
        app().setFrame(i % 2 == 0 ? 1 : 0);
    EXPECT_EQ(app().getUndoCount(), FavelApp::kMaxUndoStates);
    EXPECT_EQ(app().getUndoState(0)->name, "Select 0");
}

} // namespace
