// The floating cells: nudges lift the selected cells and merge into one undo step,
// undo and redo bring back the exact cells, entries can leave the canvas and come
// back, a flip mirrors them in one undo step, and a drop composites. The clipboard
// form: its golden bytes, a round trip through the system clipboard, cuts, a copy on
// an image cel refused, and a table of payloads that are refused and leave the
// document as it was.
#include "PaintingFixture.h"

#include "brush/PixelBrush.h"
#include "files/UndoField.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilClipboard.h"

#include "support/ModalAnswerer.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Fixture for cells that are lifted off a cel, float over it and are dropped back, and for their
// clipboard form. The tests work on whole-state comparisons: state() is taken before an action and
// compared after an undo, a redo or a refused paste. The canvas is 8 by 8 cells, so columns and
// rows run from 0 to 7 and a cell's index is x + 8 * y.
class MoveBufferTest : public PaintingFixture {
protected:
    void SetUp() override
    {
        PaintingFixture::SetUp();
        // Several tests assert that nothing floats or that the clipboard is empty, so leftovers in
        // the two buffers or on the system clipboard would change their outcome.
        app().getMoveBuffer()->clear();
        app().getCopyBuffer()->clear();
        QApplication::clipboard()->clear();
    }

    void TearDown() override
    {
        // Emptied before the base class tears down, so that no floating cells outlive the test
        // that lifted them.
        app().getMoveBuffer()->clear();
        PaintingFixture::TearDown();
    }

    static MoveBuffer& floating() { return *app().getMoveBuffer(); }

    // Takes the raw records row by row, blank cells included, so a comparison also catches a
    // changed texture, coordinate or index and not just a changed colour.
    std::string celBytes() const
    {
        std::string out;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const Favel f = cel->cellAt(QMath::IVec2(x, y));
                out.append(reinterpret_cast<const char*>(&f), sizeof f);
            }
        }
        return out;
    }

    // The cel's cell records, the floating records and the selection, as bytes.
    std::string state() const
    {
        // Selection entries are written in their order, so the same cells selected in another
        // order compare as different. Weights and outlines are not part of the string; tests that
        // care about them check them on their own.
        std::string out = celBytes();
        for (const Favel& f : floating().favels)
            out.append(reinterpret_cast<const char*>(&f), sizeof f);
        for (const ZizIndex& z : app().getSelectedFavels())
            out += std::to_string(z.index) + "@" + std::to_string(z.x) + "," + std::to_string(z.y) + ";";
        return out;
    }

    // Red at (2, 2) and white at (3, 2), both selected.
    void paintAndSelectPair()
    {
        paint(cel, 2, 2, kRed);
        paint(cel, 3, 2, kWhite);
        app().selectFavel(cellAt(2, 2, 1.0f));
        app().selectFavel(cellAt(3, 2, 1.0f));
        // The painting and selecting above must not count: the tests expect the undo list to start
        // empty and check records by position.
        app().clearUndo();
        // The stored state has to hold the painted pair, because it is what restorePreviousState()
        // goes back to.
        app().copyToPrevoiusState();
    }

    // Looks a floating cell up by its canvas position. Where nothing floats it gives a marker
    // value, so a comparison fails with a readable number instead of reading through a null
    // pointer.
    static uint32_t floatingColour(int x, int y)
    {
        const Favel* f = app().getMoveBufferFavelAt(x, y);
        return f ? f->colorWord() : 0xDEADBEEFu;
    }

    // Builds a record whose index agrees with its position: (4, 1) gets 4 + 1 * 8 = 12. The colour
    // word is copied byte for byte, so on a little-endian machine its lowest byte is red:
    // 0x800000FF becomes 255, 0, 0, 128. Tests that need a disagreeing index change it afterwards.
    static Favel record(int x, int y, uint32_t rgba, uint8_t texture = 0)
    {
        Favel f{};
        std::memcpy(f.color, &rgba, 4);
        f.texID = texture;
        f.x = int16_t(x);
        f.y = int16_t(y);
        f.index = x + y * FavelApp::FAVEL_WIDTH;
        return f;
    }
};

// The first nudge lifts the pair and the later ones move what already floats. The offsets 1, 2 and
// -1 add up to 2, so the pair ends at columns 4 and 5 with one pick-up record and one move record,
// not three moves.
TEST_F(MoveBufferTest, NudgesLiftTheCellsOnceAndMergeIntoOneMoveWithTheSummedOffset)
{
    paintAndSelectPair();
    for (int dx : {1, 2, -1})
        app().moveSelection(dx, 0, true, false);

    const std::vector<Record> got = records();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].action, UndoField::PickUp);
    EXPECT_TRUE(got[0].linked) << "the pick-up undoes with the move";
    EXPECT_EQ(got[1].action, UndoField::MoveFavels);
    EXPECT_EQ(got[1].name, "Move Favels");
    EXPECT_EQ(app().getUndoState(1)->pixelMoveOffset, QMath::IVec2(2, 0));
    EXPECT_EQ(colour(2, 2), kBlank);
    EXPECT_EQ(colour(3, 2), kBlank);
    EXPECT_EQ(floatingColour(4, 2), kRed);
    EXPECT_EQ(floatingColour(5, 2), kWhite);
    EXPECT_EQ(app().getMoveBufferFavelAt(2, 2), nullptr);
    EXPECT_TRUE(app().favelIsSelected(4, 2));
}

// A nudge may merge into the last move only while that move is still applied. Here the move by 1
// is undone first, so the new record must hold an offset of 2, not 3.
TEST_F(MoveBufferTest, ANudgeAfterAnUndoGetsItsOwnRecordAndUndoAndRedoReturnTheExactCells)
{
    paintAndSelectPair();
    const std::string start = state();
    app().moveSelection(1, 0, true, false);
    // With true the undo stops after one record, although the pick-up is linked to the move. The
    // calls with false further down take both records in one go, which is why they get back to the
    // start.
    app().undo(true);
    ASSERT_EQ(app().getUndoIndex(), 1) << "the move undone, the pick-up still applied";
    EXPECT_EQ(floatingColour(2, 2), kRed) << "the floating cells follow the restored selection";

    app().moveSelection(2, 0, true, false);
    ASSERT_EQ(app().getUndoCount(), 2) << "the undone move is gone, not merged into";
    EXPECT_EQ(app().getUndoState(1)->pixelMoveOffset, QMath::IVec2(2, 0));
    const std::string moved = state();
    EXPECT_EQ(floatingColour(4, 2), kRed);

    app().undo(false);
    EXPECT_EQ(state(), start);
    EXPECT_FALSE(floating().hasContent());
    app().redo(false);
    EXPECT_EQ(state(), moved);
    app().undo(false);
    EXPECT_EQ(state(), start);
}

// Columns 6 and 7 moved by 2 become 8 and 9, past the last column. Such an entry gets the index -1
// but keeps its x and y, and those are what let the move by -2 bring it back to the right cell.
TEST_F(MoveBufferTest, CellsMovedOffTheCanvasKeepTheirPlaceAndComeBack)
{
    paint(cel, 6, 2, kRed);
    paint(cel, 7, 2, kWhite);
    app().selectFavel(cellAt(6, 2, 1.0f));
    app().selectFavel(cellAt(7, 2, 1.0f));
    app().moveSelection(2, 0, true, false);
    const std::vector<ZizIndex>& sel = app().getSelectedFavels();
    ASSERT_EQ(sel.size(), 2u);
    for (const ZizIndex& z : sel)
        EXPECT_EQ(z.index, -1) << z.x;
    EXPECT_EQ(sel[0].x, 8);
    EXPECT_EQ(sel[1].x, 9);
    EXPECT_TRUE(app().verifySelectionConsistency()) << "entries off the canvas are no fault";

    app().moveSelection(-2, 0, true, false);
    EXPECT_EQ(floatingColour(6, 2), kRed);
    EXPECT_EQ(floatingColour(7, 2), kWhite);
    app().dropMoveBuffer();
    EXPECT_EQ(colour(6, 2), kRed);
    EXPECT_EQ(colour(7, 2), kWhite);
    EXPECT_FALSE(floating().hasContent());
}

// On a tiling layer the entries move past the edge while the records and their
// outline entry show at the cells the canvas repeats there, measured in the bounds.
TEST_F(MoveBufferTest, OnATilingLayerFloatingCellsAndTheirOutlineShowWhereTheCanvasRepeatsThem)
{
    app().getLayer(0)->mStatic.tilingMode = 1;
    paint(cel, 6, 2, kRed);
    paint(cel, 7, 2, kWhite);
    outlineCell(6, 2);
    app().selectFavel(cellAt(6, 2, 1.0f));
    app().selectFavel(cellAt(7, 2, 1.0f));
    app().moveSelection(3, 0, true, false);

    // The entry keeps its true column while its index names the repeated cell: 6 + 3 = 9, which
    // wraps to column 1, so the index is 1 + 2 * 8 = 17. Code that reads a tiled entry must not
    // expect x and index to name the same cell.
    const std::vector<ZizIndex>& sel = app().getSelectedFavels();
    ASSERT_EQ(sel.size(), 2u);
    EXPECT_EQ(sel[0].x, 9);
    EXPECT_EQ(sel[0].index, 1 + 2 * FavelApp::FAVEL_WIDTH);
    EXPECT_EQ(sel[1].index, 2 + 2 * FavelApp::FAVEL_WIDTH);
    EXPECT_EQ(floatingColour(1, 2), kRed);
    EXPECT_EQ(floatingColour(2, 2), kWhite);
    ASSERT_EQ(floating().outlines.cells.size(), 1u);
    // An outline entry holds its cell twice, as the key of the map and inside the entry, and a
    // move has to change both.
    EXPECT_EQ(floating().outlines.cells.begin()->first, QMath::IVec2(1, 2));
    EXPECT_EQ(floating().outlines.cells.begin()->second.key, QMath::IVec2(1, 2));
    EXPECT_EQ(floating().mMin, QMath::IVec2(1, 2));
    EXPECT_EQ(floating().mMax, QMath::IVec2(2, 2));

    // Moving back by 3 returns the entries from columns 9 and 10 to 6 and 7. The drop comes before
    // tiling is switched off, so the whole trip is made under one tiling mode.
    app().moveSelection(-3, 0, true, false);
    app().dropMoveBuffer();
    app().getLayer(0)->mStatic.tilingMode = 0;
    EXPECT_EQ(colour(6, 2), kRed);
    EXPECT_EQ(colour(7, 2), kWhite);
    EXPECT_EQ(cel->outlines.cells.count(QMath::IVec2(6, 2)), 1u);
}

// A few cells and the whole canvas (a good part of the grid) are unlisted from the
// lookup table in different ways; after nudges it lists exactly the moved entries, and
// the cel, whose cells the nudges leave alone, keeps the bounds it measures.
TEST_F(MoveBufferTest, NudgesListExactlyTheMovedEntriesAndKeepTheCelsMeasuredBounds)
{
    paint(cel, 2, 2, kRed);
    paint(cel, 5, 6, kWhite);
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "the whole canvas" : "one cell");
        app().setSelectionArea({}, true);
        if (whole)
            app().selectAllFavels(true, false);
        else
            app().selectFavel(cellAt(2, 2, 1.0f));
        app().moveSelection(1, 0, true, false);
        app().moveSelection(0, 1, true, false);

        const std::vector<ZizIndex>& sel = app().getSelectedFavels();
        // The expected table is built from the selection itself: for a cell its position in the
        // selection, or -1 where no entry lies. After the nudges of the whole canvas, the entries
        // pushed past the last column or row have a negative index and are left out.
        std::vector<int64_t> listed(size_t(kSide * kSide), -1);
        for (size_t i = 0; i < sel.size(); ++i)
            if (sel[i].index >= 0)
                listed[size_t(sel[i].index)] = int64_t(i);
        for (int i = 0; i < kSide * kSide; ++i)
            EXPECT_EQ(app().selectionPositionOf(i), listed[size_t(i)]) << "cell " << i;
        // The bounds are read before they are measured afresh, so bounds that went stale during
        // the lift or the nudges show up as a difference. For an empty cel the corners carry no
        // meaning and are not compared.
        const QMath::IVec2 min = cel->mBoundsMin, max = cel->mBoundsMax;
        const bool empty = cel->mBoundsEmpty;
        cel->recalcBounds();
        EXPECT_EQ(cel->mBoundsEmpty, empty);
        if (!empty) {
            EXPECT_EQ(cel->mBoundsMin, min);
            EXPECT_EQ(cel->mBoundsMax, max);
        }
        // Drops the cells so that the next round starts with nothing floating.
        app().dropMoveBuffer();
    }
}

// Floating records set in become the selection's entries, listed in the lookup table
// as a table made afresh lists them (a cell's last entry), whether the old selection
// was unlisted entry by entry (a few cells) or the table cleared (a good part of the grid).
TEST_F(MoveBufferTest, FloatingRecordsSetInAreTheSelectionListedAsAFreshTableListsIt)
{
    // The table goes by index, not by x and y, and a later entry wins. Cell (4, 1) has index 12
    // and comes at positions 0 and 2, so the table must say 2 there.
    const auto some = [] {
        // One cell twice, and records whose index lies off the grid or off their cell.
        MoveBuffer buffer;
        for (const QMath::IVec2 c : {QMath::IVec2(4, 1), QMath::IVec2(0, 0), QMath::IVec2(4, 1), QMath::IVec2(7, 7)})
            buffer.favels.push_back(record(c.x, c.y, kRed));
        // The index is 3 + 7 * 8 = 59, and 8 more makes 67, past the last cell, 63. The record
        // stays in the selection but must not be listed, nor written outside the table.
        Favel off = record(3, kSide - 1, kWhite);
        off.index += kSide;
        buffer.favels.push_back(off);
        // Position (5, 5) has index 45, and 2 more makes 47. The entry must be listed at 47,
        // leaving 45 empty.
        Favel shifted = record(5, 5, kWhite);
        shifted.index += 2;
        buffer.favels.push_back(shifted);
        return buffer;
    };
    // Covers 7 by 7, that is 49 of the 64 cells. The top row and the last column stay free, so
    // entries left over from a whole-canvas selection would show there.
    const auto most = [] {
        MoveBuffer buffer;
        for (int y = 1; y < kSide; ++y)
            for (int x = 0; x < kSide - 1; ++x)
                buffer.favels.push_back(record(x, y, kWhite));
        return buffer;
    };
    // Pairs a small or whole old selection with a small, large or empty new one, so both ways of
    // unlisting meet each kind of buffer.
    const struct {
        const char* name;
        bool wholeBefore;
        MoveBuffer buffer;
    } cases[] = {{"a few after a few", false, some()},   {"a few after the whole canvas", true, some()},
                 {"most after a few", false, most()},    {"most after the whole canvas", true, most()},
                 {"none after the whole canvas", true, {}}, {"none after a few", false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app().setSelectionArea({}, true);
        // The small old selection shares cell (4, 1) with the small buffer. Unlisting the old
        // entries after listing the new ones would wipe that cell's new position.
        if (c.wholeBefore)
            app().selectAllFavels(true, false);
        else
            app().setSelectionArea({cellAt(1, 1, 1.0f), cellAt(6, 2, 1.0f), cellAt(4, 1, 1.0f)}, true);
        app().setMoveBuffer(c.buffer);

        const std::vector<ZizIndex>& sel = app().getSelectedFavels();
        ASSERT_EQ(sel.size(), c.buffer.favels.size());
        std::vector<int64_t> listed(size_t(kSide * kSide), -1);
        for (size_t i = 0; i < sel.size(); ++i) {
            const Favel& f = c.buffer.favels[i];
            EXPECT_EQ(sel[i].index, f.index);
            EXPECT_EQ(sel[i].x, f.x);
            EXPECT_EQ(sel[i].y, f.y);
            EXPECT_EQ(sel[i].weight, 1.0f);
            // Writing in selection order lets the last entry of a repeated cell overwrite the
            // earlier one, and the range check keeps the record with index 67 out.
            if (f.index >= 0 && f.index < kSide * kSide)
                listed[size_t(f.index)] = int64_t(i);
        }
        // Compares the whole table, so cells of the old selection that were not unlisted are found
        // as well as wrong new positions.
        EXPECT_EQ(app().document().selectionLookup(), listed);
        app().getMoveBuffer()->clear();
    }
    app().setSelectionArea({}, true);
}

// Column 7 moved by 1 leaves the canvas. The bytes are taken after the lift, when (7, 2) is
// already blank, so equality means that the drop neither wrote the cell elsewhere nor put it back.
TEST_F(MoveBufferTest, CellsDroppedOffTheCanvasAreDiscarded)
{
    paint(cel, 7, 2, kRed);
    app().selectFavel(cellAt(7, 2, 1.0f));
    app().moveSelection(1, 0, true, false);
    const std::string before = celBytes();
    app().dropMoveBuffer();
    EXPECT_EQ(celBytes(), before);
    EXPECT_FALSE(floating().hasContent());
}

TEST_F(MoveBufferTest, DroppingCompositesAndAFullyTransparentCellLeavesItsTargetAlone)
{
    paint(cel, 1, 1, kWhite);
    MoveBuffer buffer;
    // The first cell is red with alpha 128, so about half of the white below remains: 255 * (1 -
    // 128 / 255) = 127 in green and blue. The second is fully transparent but carries texture 3,
    // which would show in the cel if the drop copied value bytes without looking at alpha.
    buffer.favels = {record(1, 1, 0x800000FFu, 2), record(2, 1, 0, 3)};
    // The records were put in directly, so the buffer's bounds have to be brought up to date by
    // hand.
    buffer.updateBounds();
    app().setMoveBuffer(buffer);
    app().dropMoveBuffer();

    const Favel over = cel->cellAt(QMath::IVec2(1, 1));
    EXPECT_EQ(over.color[0], 255);
    EXPECT_NEAR(over.color[1], 127, 1) << "half the white shows through";
    EXPECT_NEAR(over.color[2], 127, 1);
    EXPECT_EQ(over.color[3], 255);
    EXPECT_EQ(over.texID, 2) << "the floating cell's value bytes come with it";
    const Favel untouched = cel->cellAt(QMath::IVec2(2, 1));
    EXPECT_EQ(untouched.colorWord(), 0u);
    EXPECT_EQ(untouched.texID, 0);
    ASSERT_GE(app().getUndoCount(), 1);
    EXPECT_EQ(app().getUndoState(app().getUndoCount() - 1)->action, UndoField::DropMoveBuffer);
}

// The pair floats at columns 3 and 4 when it is cut, so the cut must take the floating records and
// not the cel's cells at the selected places. Undo has to bring back the floating state, not the
// cells' places before the lift.
TEST_F(MoveBufferTest, CuttingFloatingCellsPutsThemOnTheClipboardAndLetsThemGo)
{
    paintAndSelectPair();
    app().moveSelection(1, 0, true, false);
    const std::string floatingState = state();
    app().copyCellsToClipboard(true, ImageData());
    EXPECT_FALSE(floating().hasContent());
    EXPECT_EQ(colour(3, 2), kBlank) << "the cel under them is left alone";
    ASSERT_EQ(app().getCopyBuffer()->favels.size(), 2u);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(Util::kCellsMimeType));
    app().undo(false);
    EXPECT_EQ(state(), floatingState);
}

TEST_F(MoveBufferTest, ACopyOnAnImageCelPutsTheSelectedPixelsAndTheirPictureOnTheClipboard)
{
    replaceCel(Cel::ImageCel);
    ASSERT_TRUE(app().imageCelSelected());
    QApplication::clipboard()->clear();

    // Nothing selected: nothing to copy.
    PixelBrush::reset();
    // Copying pixels takes two calls: the request sets a flag, and the second call does the copy
    // and clears it. With nothing selected the clipboard must stay as it was, which is empty here.
    app().requestCopy(false);
    app().copySelectionImageToClipboard();
    const QMimeData* none = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(!none || none->formats().isEmpty());

    PixelBrush::pixelSelection = {{1, 1, 1.0f}, {2, 1, 1.0f}};
    // The selection was assigned directly, so its lookup table must be rebuilt before the pixels
    // are gathered.
    PixelBrush::updateSelectionLookup();
    const BinaryData expected = PixelBrush::generateMoveBuffer(false, true).toData();
    // A 14-byte header and 12 bytes for each of the two pixels, 38 in all.
    ASSERT_EQ(expected.size, 14 + 2 * 12);
    app().requestCopy(false);
    app().copySelectionImageToClipboard();
    EXPECT_FALSE(app().mCopyRequested);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    const QByteArray bytes = mime->data(Util::kPixelsMimeType);
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(expected.data), expected.size));
    EXPECT_FALSE(mime->data(Util::kImageMimeType).isEmpty());
    // The picture is cut to the selection's extent: columns 1 to 2 in row 1 give 2 by 1 pixels.
    EXPECT_EQ(app().mClipboardImage.width, 2);
    EXPECT_EQ(app().mClipboardImage.height, 1);
    EXPECT_EQ(app().getUndoCount(), 0);
    // The pixel selection is static and would otherwise carry over into later tests.
    PixelBrush::reset();
}

TEST_F(MoveBufferTest, AFlipLiftsTheSelectedCellsMirrorsThemAndUndoesInOneStep)
{
    paintAndSelectPair();
    const std::string start = state();
    app().flipSelection(true, false);

    const Favel* red = nullptr;
    const Favel* white = nullptr;
    // Finds the cells by colour, since the flip decides their new columns. The pointers lead into
    // the floating buffer and are used only before the undo, which changes it.
    for (const Favel& f : floating().favels) {
        red = f.colorWord() == kRed ? &f : red;
        white = f.colorWord() == kWhite ? &f : white;
    }
    ASSERT_NE(red, nullptr);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(red->y, 2);
    EXPECT_EQ(white->y, 2);
    // Red began one column left of white and must end one column right of it. Only the order is
    // checked, not the columns themselves.
    EXPECT_EQ(red->x - white->x, 1) << "mirrored left to right";
    EXPECT_EQ(colour(2, 2), kBlank) << "lifted off the cel";
    EXPECT_EQ(colour(3, 2), kBlank);
    EXPECT_TRUE(app().favelIsSelected(red->x, 2)) << "the selection follows the cells";
    EXPECT_TRUE(app().favelIsSelected(white->x, 2));
    EXPECT_EQ(app().getUndoName(), "Flip");

    app().undo(false);
    EXPECT_EQ(state(), start);
}

// With no selection the flip lifts the whole cel, mirrors it and drops it at once, so neither
// floating cells nor a selection may remain.
TEST_F(MoveBufferTest, AFlipWithNothingSelectedMirrorsTheWholeCelAndSelectsNothing)
{
    paint(cel, 1, 2, kRed);
    app().flipSelection(true, false);
    EXPECT_TRUE(app().getSelectedFavels().empty());
    EXPECT_FALSE(floating().hasContent()) << "the cells are dropped back";
    EXPECT_EQ(colour(1, 2), kBlank);
    int reds = 0, mirroredColumn = -1;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (colour(x, y) == kRed) {
                ++reds;
                // Stays -1 if red lands in any row but its own, which fails the check below. Red
                // starts at column 1 and must end beyond column 4.
                mirroredColumn = y == 2 ? x : mirroredColumn;
            }
        }
    }
    EXPECT_EQ(reds, 1);
    EXPECT_GT(mirroredColumn, kSide / 2) << "on the other side of the canvas, in its row";
}

// Two cells and one outline entry with one line.
MoveBuffer goldenBuffer()
{
    MoveBuffer buffer;
    Favel a{};
    // Four different channel values, so that a swapped byte order would show in the golden bytes.
    a.color[0] = 1;
    a.color[1] = 2;
    a.color[2] = 3;
    a.color[3] = 4;
    a.texID = 0;
    a.x = 1;
    a.y = 2;
    a.index = 1 + 2 * FavelApp::FAVEL_WIDTH;
    Favel b = a;
    b.x = 3;
    b.index = 3 + 2 * FavelApp::FAVEL_WIDTH;
    buffer.favels = {a, b};
    OutlineData line;
    line.key = QMath::IVec2(3, 2);
    line.lines.edit(4) = Outline(0x11223344u, 200, 0, 0);
    buffer.outlines.cells[QMath::IVec2(3, 2)] = line;
    buffer.updateBounds();
    return buffer;
}

// The length is a 10-byte header, two 20-byte records and 1928 bytes reserved for one outline
// entry: 10 + 40 + 1928 = 1978. The entry here fills just 27 of its bytes, so 1901 zeros follow.
TEST_F(MoveBufferTest, ClipboardBytesOfTwoCellsAndOneOutlineAreTheReservedLengthZeroPadded)
{
    const MoveBuffer buffer = goldenBuffer();
    const std::vector<char> bytes = buffer.toData();
    ASSERT_EQ(bytes.size(), 1978u);
    // The magic, then the cell count and the outline count as four bytes each, highest byte first.
    const unsigned char header[10] = {'f', 'v', 0, 0, 0, 2, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(bytes.data(), header, 10), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 10, buffer.favels.data(), 40), 0) << "records as they lie in memory";
    Util::ByteWriter block;
    buffer.outlines.cells.begin()->second.toData(QMath::IVec2(3, 2), block);
    ASSERT_EQ(block.size(), 27u) << "version, key, count and one 17-byte line";
    EXPECT_EQ(std::string(bytes.data() + 50, block.size()), std::string(block.data(), block.size()));
    for (size_t i = 50 + block.size(); i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0) << "padding at " << i;

    MoveBuffer back;
    // The last argument is the number of textures that exist. With 1, texture 0 is the one valid
    // value, and both records use it.
    ASSERT_TRUE(back.fromData(reinterpret_cast<const unsigned char*>(bytes.data()), int64_t(bytes.size()), 1));
    ASSERT_EQ(back.favels.size(), 2u);
    EXPECT_EQ(std::memcmp(back.favels.data(), buffer.favels.data(), 40), 0);
    ASSERT_EQ(back.outlines.cells.size(), 1u);
    EXPECT_TRUE(back.outlines.cells.begin()->second == buffer.outlines.cells.begin()->second);
    // The bytes hold no bounds, so reading has to work them out again from the cells.
    EXPECT_EQ(back.mMin, QMath::IVec2(1, 2));
    EXPECT_EQ(back.mMax, QMath::IVec2(3, 2));
}

TEST_F(MoveBufferTest, CopiedCellsComeBackThroughTheSystemClipboardAsFloatingCells)
{
    paintAndSelectPair();
    app().copyCellsToClipboard(false, ImageData());
    EXPECT_EQ(colour(2, 2), kRed) << "a copy lifts nothing";
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(Util::kCellsMimeType));
    // Deselects so that the floating cells and the two selected entries seen later can come from
    // the paste alone.
    app().selectNone(false);
    app().clearUndo();
    const std::string before = state();

    app().paste();
    EXPECT_EQ(floatingColour(2, 2), kRed);
    EXPECT_EQ(floatingColour(3, 2), kWhite);
    EXPECT_EQ(app().getSelectedFavels().size(), 2u);
    EXPECT_EQ(app().getUndoName(), "Paste");
    app().undo(false);
    EXPECT_FALSE(floating().hasContent());
    // Nothing floats after the undo, so this drop must leave the cel as it is; the comparison
    // below also shows that the selection is empty again.
    app().dropMoveBuffer();
    EXPECT_EQ(state(), before);
}

// Another program's picture that can't be pasted is refused with the reason; the
// cells copied last are not pasted in its place.
TEST_F(MoveBufferTest, APictureThatCantBePastedSaysWhyAndPastesNotTheLastCopy)
{
    QByteArray wide;
    QBuffer buffer(&wide);
    buffer.open(QIODevice::WriteOnly);
    // One bit per pixel keeps the picture small although its width is beyond the limit.
    QImage line(70000, 1, QImage::Format_Mono);
    line.fill(1);
    ASSERT_TRUE(line.save(&buffer, "PNG"));
    const struct {
        const char* what;
        QString format;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"a picture wider than any Favels pastes", Util::kImageMimeType, wide, "it is 70000 x 1 pixels"},
        {"a picture in no format Favels reads", "image/x-unknown", QByteArray("not a picture"), "could not read it"},
    };
    paintAndSelectPair();
    app().copyCellsToClipboard(false, ImageData());
    // The copy buffer must hold the earlier cells here, or a paste that wrongly fell back to them
    // would go unseen.
    ASSERT_TRUE(app().getCopyBuffer()->hasContent());
    app().selectNone(false);
    app().clearUndo();
    const std::string before = state();
    for (const auto& c : cases) {
        // The clipboard takes ownership of the object, so it is not deleted here.
        auto* mime = new QMimeData;
        mime->setData(c.format, c.bytes);
        QApplication::clipboard()->setMimeData(mime);
        // Has to exist before the paste, because the message opens during that call.
        testsupport::ModalAnswerer answer;
        app().paste();
        EXPECT_FALSE(floating().hasContent()) << c.what;
        EXPECT_EQ(state(), before) << c.what;
        EXPECT_EQ(app().getUndoCount(), 0) << c.what;
        ASSERT_EQ(answer.texts().size(), 1) << c.what;
        EXPECT_TRUE(answer.texts()[0].contains(c.why)) << c.what << ": " << answer.texts()[0].toStdString();
    }
}

// Clipboard payloads built from a header and raw pieces.
std::string payload(uint32_t n, uint32_t m, const std::vector<Favel>& records, const std::string& tail = "")
{
    Util::ByteWriter out;
    Util::writeByte('f', out);
    Util::writeByte('v', out);
    // The counts are written as given and not taken from the records or the tail, so a payload can
    // announce more than it holds.
    Util::writeUInt32(n, out);
    Util::writeUInt32(m, out);
    out.writeBytes(records.data(), records.size() * sizeof(Favel));
    // The tail follows the records directly, without the zero padding that toData() adds; the
    // accepted payload at the end shows that a reader does not need it.
    out.writeBytes(tail.data(), tail.size());
    return std::string(out.data(), out.size());
}

std::string outlineBlock(int x, int y)
{
    OutlineData line;
    line.lines.edit(0) = Outline(0xFF0000FFu, 255, 0, 0);
    Util::ByteWriter out;
    line.toData(QMath::IVec2(x, y), out);
    return std::string(out.data(), out.size());
}

TEST_F(MoveBufferTest, RefusedPayloadsPasteNothingAndLeaveTheDocumentAsItWas)
{
    // Takes the index separately, unlike record(), so that it can disagree with x and y.
    auto cell = [](int x, int y, int index, uint8_t texture) {
        Favel f{};
        f.color[0] = f.color[3] = 255;
        f.texID = texture;
        f.x = int16_t(x);
        f.y = int16_t(y);
        f.index = index;
        return f;
    };
    const Favel good = cell(1, 1, 9, 0);
    // Most payloads break one rule and keep the others. Nine bytes is one short of the header.
    // Position (1, 1) needs index 9, so 10 disagrees. Column 8 in row 0 has the matching index 8,
    // and column -1 in row 1 the matching index -1 + 8 = 7, so an index check alone would let both
    // through; the column itself must be tested. The huge counts must be refused before they are
    // used for sizes. The cut block has 14 of its 27 bytes.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nine bytes", std::string("fv\0\0\0\0\0\0\0", 9)},
        {"wrong magic", std::string("xy") + std::string(8, '\0') + std::string(20, '\0')},
        {"three cells announced, two there", payload(3, 0, {good, cell(2, 1, 10, 0)})},
        {"a huge cell count", payload(0x7FFFFFFFu, 0, {good})},
        {"an index that disagrees", payload(1, 0, {cell(1, 1, 10, 0)})},
        {"a cell outside the grid", payload(1, 0, {cell(kSide, 0, kSide, 0)})},
        {"a negative column", payload(1, 0, {cell(-1, 1, 7, 0)})},
        {"the same cell twice", payload(2, 0, {good, good})},
        {"a texture past the count", payload(1, 0, {cell(1, 1, 9, 250)})},
        {"a huge outline count", payload(1, 0xFFFFFFFFu, {good}, outlineBlock(1, 1))},
        {"an outline block cut short", payload(1, 1, {good}, outlineBlock(1, 1).substr(0, 14))},
        {"an outline outside the grid", payload(1, 1, {good}, outlineBlock(40, 1))},
    };
    paint(cel, 1, 1, kWhite);
    app().clearUndo();
    const std::string before = state();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with content, so a reader that clears or half fills the buffer before refusing
        // would be noticed.
        MoveBuffer buffer = goldenBuffer();
        std::string problem;
        EXPECT_FALSE(buffer.fromData(reinterpret_cast<const unsigned char*>(c.bytes.data()), int64_t(c.bytes.size()),
                                     app().getTexturer().slotCount(), &problem));
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(buffer.favels.size(), 2u) << "the buffer is as it was";

        auto* mime = new QMimeData;
        mime->setData(Util::kCellsMimeType, QByteArray(c.bytes.data(), int(c.bytes.size())));
        QApplication::clipboard()->setMimeData(mime);
        // The same bytes now go through the clipboard, to show that the paste heeds the refusal
        // and adds no undo record.
        app().paste();
        EXPECT_EQ(state(), before);
        EXPECT_EQ(app().getUndoCount(), 0);
        EXPECT_FALSE(floating().hasContent());
    }
    // The payload they are variations of is taken.
    const std::string taken = payload(1, 1, {good}, outlineBlock(1, 1));
    MoveBuffer buffer;
    EXPECT_TRUE(buffer.fromData(reinterpret_cast<const unsigned char*>(taken.data()), int64_t(taken.size()), 1));
}

} // namespace

// Restoring has two outcomes. While the canvas's edges are where they were stored, the cells
// return but the settings are kept, so the green canvas colour survives. Once an edge has moved,
// the settings return as a whole and the green goes too.
TEST_F(MoveBufferTest, ReturningToTheStrokeStartBringsBackTheCellsAndTheSettingsWithMovedCanvasEdges)
{
    paintAndSelectPair();
    app().copyToPrevoiusState();
    // A copy, not a reference, since the settings are changed in place below.
    const DocData before = app().getDocData();
    paint(app().getCurrentCel(), 2, 2, kWhite);
    app().getDocData().canvasColor = 0xff00ff00u;
    app().restorePreviousState();
    EXPECT_EQ(colour(2, 2), kRed) << "the cell as it was";
    EXPECT_EQ(app().getDocData().canvasColor, 0xff00ff00u) << "settings stay while the canvas's edges do";
    // The changed colour is still in place at this point, so the second restore shows both the
    // edge and the colour going back.
    app().getDocData().x1 += 3;
    app().restorePreviousState();
    EXPECT_EQ(app().getDocData().x1, before.x1) << "the canvas's edges come back";
    EXPECT_EQ(app().getDocData().canvasColor, before.canvasColor) << "with the rest of the settings";
}
