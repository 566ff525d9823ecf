// The cell selection: Select All's order, record and quick repeat on a stepped clock,
// inversion, single-cell select and deselect keeping the lookup table true, the
// wholesale replacement's filtering, image cels selecting pixels instead, and the rectangle and
// lasso queries' degenerate shapes.
#include "PaintingFixture.h"

#include "brush/PixelBrush.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "geometry/FavelDrawer.h"
#include "support/SteppingClock.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Selection state lives in two places, an ordered list and a lookup table queried by position. The
// helpers here read both back, so a test that edits the selection can finish by checking that they
// still agree.
class CellSelectionTest : public PaintingFixture {
protected:
    // Cell count of the square grid. The expectations below, such as 36 cells left after
    // contracting 64, rest on a side of 8.
    static constexpr int kCells = kSide * kSide;

    // Hands out a reference, not a snapshot, so take selectedIndices() when a selection has to be
    // compared after a later edit.
    static const std::vector<ZizIndex>& selection() { return app().getSelectedFavels(); }

    // Copies the indices into a set, which drops order, weights and repeats. Tests that care about
    // any of those read selection() directly.
    static std::set<int> selectedIndices()
    {
        std::set<int> out;
        for (const ZizIndex& cell : selection())
            out.insert(cell.index);
        return out;
    }

    // Every cell's membership agrees with the list, and the table with positions.
    static void expectTableMatchesList()
    {
        // The app's own consistency check runs first; the loop below then compares the table with
        // the list without relying on it.
        EXPECT_TRUE(app().verifySLUT());
        const std::set<int> listed = selectedIndices();
        // A set swallows repeats, so a cell listed twice makes the set smaller than the list.
        EXPECT_EQ(listed.size(), selection().size()) << "no cell twice";
        // Walks the whole grid, so a stale table entry for an unlisted cell fails as well as a
        // missing one. Indices run row by row: with a side of 8, cell (2, 5) is 2 + 5 * 8 = 42.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                EXPECT_EQ(app().favelIsSelected(x, y), listed.count(x + y * kSide) == 1) << x << ", " << y;
    }

    // A cell's centre where the display mode's area queries look (y up).
    static QMath::Vec3 world(int x, int y) { return app().getPosForFavel(x, y); }

    // Adds to whatever is already selected, one cell at a time in the order given. The deselect
    // cases depend on that order.
    static void select(const std::vector<int>& indices)
    {
        for (int index : indices)
            app().selectFavel(ZizIndex(index));
    }

    // Each test gets its own clock starting at 100 and moves it by hand, so the half-second repeat
    // window is tested without sleeping.
    testsupport::SteppingClock clock{100.0};
};

TEST_F(CellSelectionTest, SelectAllTakesTheCanvasColumnByColumnInOneUndoableRecord)
{
    app().selectAll(false, false);
    ASSERT_EQ(selection().size(), size_t(kCells));
    // List order is by column although indices run by row. With a side of 8, entry 10 is column 10
    // / 8 = 1 and row 10 % 8 = 2, which is cell index 17.
    for (size_t i = 0; i < selection().size(); ++i) {
        EXPECT_EQ(selection()[i].x, int(i) / kSide) << i;
        EXPECT_EQ(selection()[i].y, int(i) % kSide) << i;
        EXPECT_EQ(selection()[i].weight, 1.0f);
    }
    expectTableMatchesList();
    ASSERT_EQ(app().getUndoCount(), 1);
    EXPECT_EQ(app().getUndoState(0)->action, UndoField::Select);
    EXPECT_EQ(app().getUndoState(0)->name, "Select All");

    app().undo(false);
    EXPECT_TRUE(selection().empty());
    expectTableMatchesList();
}

TEST_F(CellSelectionTest, SelectAllOnTheWholeCanvasAddsNoRecord)
{
    app().selectAll(false, false);
    // One second is past the repeat window, so the second call is a plain Select All that changes
    // nothing. A shorter step would turn it into the painted-cells repeat.
    clock.advance(1.0);
    app().selectAll(false, false);
    EXPECT_EQ(app().getUndoCount(), 1);
    EXPECT_EQ(selection().size(), size_t(kCells));
}

TEST_F(CellSelectionTest, ARepeatWithinHalfASecondWhileCellsAreSelectedTakesThePaintedCells)
{
    struct Case {
        double gap;
        bool selectedFirst;
        size_t expected;
    };
    // The gaps sit on both sides of half a second. Three is the number of painted cells with
    // non-zero alpha: (1, 1), (4, 2) and (7, 7). The last case has a short gap but an empty
    // selection, so the repeat takes the whole canvas again.
    const Case cases[] = {
        {0.3, true, 3},
        {0.49, true, 3},
        {0.6, true, size_t(kCells)},
        {0.3, false, size_t(kCells)}, // nothing selected at the repeat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        app().setSelectionArea({}, true);
        fill(kBlank);
        paint(cel, 1, 1, kRed);
        paint(cel, 4, 2, kRed);
        paint(cel, 7, 7, 0x01000000u); // only its alpha is set
        paint(cel, 3, 3, 0x00FFFFFFu); // colour without alpha is not painted
        // Puts five seconds between this case and the last Select All of the previous one, so the
        // first call here cannot count as a repeat.
        clock.advance(5.0);
        app().selectAll(false, false);
        if (!c.selectedFirst)
            app().setSelectionArea({}, true);
        clock.advance(c.gap);
        app().selectAll(false, false);
        EXPECT_EQ(selection().size(), c.expected);
        expectTableMatchesList();
    }
}

TEST_F(CellSelectionTest, QuietSelectAllLeavesNoRecordAndWrappedTakesPaintedCellsOnly)
{
    paint(cel, 2, 5, kRed);
    app().selectAllFavels(true, false);
    EXPECT_EQ(selection().size(), size_t(kCells));
    EXPECT_EQ(app().getUndoCount(), 0);

    // Starts from a full selection, so the single index left shows that the painted cells replace
    // the selection and are not added to it.
    app().selectAllFavels(false, true);
    EXPECT_EQ(selectedIndices(), (std::set<int>{2 + 5 * kSide}));
}

TEST_F(CellSelectionTest, InvertTakesTheComplementAndTwiceGivesTheSelectionBack)
{
    app().invertSelection();
    EXPECT_EQ(selection().size(), size_t(kCells)) << "nothing selected inverts to everything";
    app().setSelectionArea({}, true);
    // Drops the records made so far, so the two undos at the end step back through the two later
    // inverts only.
    app().clearUndo();

    const std::set<int> chosen{0, 9, 18, 63};
    select({0, 9, 18, 63});
    app().invertSelection();
    const std::set<int> inverted = selectedIndices();
    EXPECT_EQ(inverted.size(), size_t(kCells) - chosen.size());
    for (int index : chosen)
        EXPECT_EQ(inverted.count(index), 0u) << index;
    expectTableMatchesList();

    app().invertSelection();
    EXPECT_EQ(selectedIndices(), chosen);
    expectTableMatchesList();

    app().undo(false);
    EXPECT_EQ(selectedIndices(), inverted) << "one invert is one step";
    app().undo(false);
    EXPECT_EQ(selectedIndices(), chosen);
}

TEST_F(CellSelectionTest, InvertOfTheWholeCanvasLeavesNothing)
{
    app().selectAll(false, false);
    app().invertSelection();
    EXPECT_TRUE(selection().empty());
    expectTableMatchesList();
}

TEST_F(CellSelectionTest, DeselectSwapsTheLastEntryIntoTheGapAndKeepsTheTableTrue)
{
    struct Case {
        const char* what;
        int x, y;
        std::vector<int> expected;
    };
    // Expected lists are in exact order. From {1, 2, 5, 3}, removing 2 moves the last entry, 3,
    // into its slot and gives {1, 3, 5}; removing 3 itself just shortens the list. Positions that
    // are not selected or lie off the grid leave the list alone.
    const Case cases[] = {
        {"the middle entry", 2, 0, {1, 3, 5}},
        {"the last entry", 3, 0, {1, 2, 5}},
        {"the first entry", 1, 0, {3, 2, 5}},
        {"an unselected cell", 6, 6, {1, 2, 5, 3}},
        {"outside the grid", kSide, 0, {1, 2, 5, 3}},
        {"a negative column", -1, 0, {1, 2, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app().setSelectionArea({}, true);
        select({1, 2, 5, 3});
        app().deselectFavel(c.x, c.y);
        std::vector<int> order;
        for (const ZizIndex& cell : selection())
            order.push_back(cell.index);
        EXPECT_EQ(order, c.expected);
        expectTableMatchesList();
    }
}

TEST_F(CellSelectionTest, DeselectKeepsTheTableWhenAListTakenAsItIsEndsOutsideTheGrid)
{
    // The true flag stores the list unfiltered, so the default ZizIndex with index -1 stays as the
    // last entry. Deselecting cell 1 then moves that entry into slot 0, and the table has to cope
    // with a moved entry that has no cell on the grid.
    app().setSelectionArea({ZizIndex(1), ZizIndex(2), ZizIndex()}, true);
    app().deselectFavel(1, 0);
    ASSERT_EQ(selection().size(), 2u);
    EXPECT_EQ(selection()[0].index, -1);
    EXPECT_FALSE(app().favelIsSelected(1, 0));
    EXPECT_TRUE(app().favelIsSelected(2, 0));
}

TEST_F(CellSelectionTest, SelectingASelectedCellKeepsTheLargerWeight)
{
    struct Case {
        float first, second, kept;
    };
    // Covers both directions: 0.3 then 0.8 raises the weight to 0.8, while 0.3 then 0.2 leaves it
    // at 0.3. The cell stays listed once either way.
    for (const Case& c : {Case{0.3f, 0.8f, 0.8f}, Case{0.3f, 0.2f, 0.3f}}) {
        app().setSelectionArea({}, true);
        app().selectFavel(cellAt(2, 3, c.first));
        app().selectFavel(cellAt(2, 3, c.second));
        ASSERT_EQ(selection().size(), 1u);
        EXPECT_FLOAT_EQ(selection()[0].weight, c.kept);
    }
}

TEST_F(CellSelectionTest, IndicesOutsideTheGridAreIgnored)
{
    ZizIndex none;
    // kCells is the first index past the end, since valid ones run from 0 to kCells - 1.
    ZizIndex beyond(kCells);
    app().selectFavel(none);
    app().selectFavel(beyond);
    Favel outside{};
    outside.index = kCells + 3;
    app().selectFavel(&outside, true);
    outside.index = -7;
    app().selectFavel(&outside, false);
    EXPECT_TRUE(selection().empty());
    expectTableMatchesList();
}

TEST_F(CellSelectionTest, SingleCellSelectAddsNothingOnceTheWholeCanvasIsSelected)
{
    DocData& doc = app().getDocData();
    doc.setCanvasRect(0, 0, 2, 2);
    ASSERT_EQ((doc.x1 - doc.x0) * (doc.y1 - doc.y0), 4);
    // These four cells fill the 2 by 2 canvas. Index 5 below is still inside the grid, so a plain
    // grid range check would not turn it away.
    select({0, 1, kSide, kSide + 1});
    Favel beyondCanvas{};
    beyondCanvas.index = 5;
    app().selectFavel(&beyondCanvas, false);
    EXPECT_EQ(selection().size(), 4u);
}

TEST_F(CellSelectionTest, ReplacingTheSelectionDropsRepeatsAndIndicesOutsideTheGrid)
{
    // With false the list is filtered: kCells and -1 are off the grid, and the second entry for
    // cell 4, with weight 0.5, is a repeat. That leaves 4 and 7 in their original order.
    app().setSelectionArea({ZizIndex(4), ZizIndex(kCells), cellAt(4, 0, 0.5f), ZizIndex(7), ZizIndex(-1)}, false);
    ASSERT_EQ(selection().size(), 2u);
    EXPECT_EQ(selection()[0].index, 4);
    EXPECT_EQ(selection()[0].weight, 1.0f) << "the first occurrence is kept";
    EXPECT_EQ(selection()[1].index, 7);
    expectTableMatchesList();

    // With true the repeat stays, so the table check is not run here; its no-cell-twice test would
    // fail.
    app().setSelectionArea({ZizIndex(9), ZizIndex(9)}, true);
    EXPECT_EQ(selection().size(), 2u) << "as it is";
}

TEST_F(CellSelectionTest, OnAnImageCelSelectAllAndInvertWorkOnThePixelsNotTheCells)
{
    cel->changeType(Cel::ImageCel);
    ASSERT_TRUE(app().imageCelSelected());
    app().selectAll(false, false);
    // The pixel selection is static state in PixelBrush, so results are copied into locals and
    // reset() runs before the expectations, keeping the selection from reaching later tests.
    const bool pixelsSelected = PixelBrush::hasPixelSelection();
    const int afterSelectAll = app().getUndoCount();
    app().invertSelection();
    const bool pixelsLeft = PixelBrush::hasPixelSelection();
    PixelBrush::reset();
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(pixelsSelected);
    EXPECT_FALSE(pixelsLeft) << "inverting everything selects nothing";
    EXPECT_EQ(afterSelectAll, 1);
    EXPECT_EQ(app().getUndoCount(), 2);
}

TEST_F(CellSelectionTest, DegenerateRectanglesAndLassosSelectNothing)
{
    const QMath::Vec3 a = world(2, 2);
    EXPECT_TRUE(app().getFavelsInRect(a, a).empty());
    // A rectangle with real area must find cells, otherwise the empty result above would prove
    // nothing.
    EXPECT_FALSE(app().getFavelsInRect(world(1, 1), world(3, 3)).empty());

    const QMath::Vec3 b = world(5, 2);
    const QMath::Vec3 c = world(4, 5);
    // Only 0.05 from b, so the lasso has three points but is a mere sliver, and it must select
    // nothing just like the two-point one.
    const QMath::Vec3 nearB(b.x + 0.05f, b.y, b.z);
    EXPECT_TRUE(app().getFavelsInLasso({a, b}).empty());
    EXPECT_TRUE(app().getFavelsInLasso({a, b, nearB}).empty());
    EXPECT_FALSE(app().getFavelsInLasso({a, b, c}).empty());
}

TEST_F(CellSelectionTest, TheLassoLeavesOutCellsCentredOnItsLine)
{
    // A triangle through three cell centres, walked either way round.
    const std::vector<QMath::Vec3> triangle{world(1, 1), world(6, 1), world(3, 6)};
    // Reversing the points flips the winding, so a result that depended on direction would show up
    // in one of the two passes.
    std::vector<QMath::Vec3> reversed(triangle.rbegin(), triangle.rend());
    for (const std::vector<QMath::Vec3>& lasso : {triangle, reversed}) {
        std::set<int> inside;
        for (const ZizIndex& cell : app().getFavelsInLasso(lasso))
            inside.insert(cell.index);
        EXPECT_FALSE(inside.empty());
        for (QMath::IVec2 corner : {QMath::IVec2(1, 1), QMath::IVec2(6, 1), QMath::IVec2(3, 6)})
            EXPECT_EQ(inside.count(corner.x + corner.y * kSide), 0u) << corner.x << ", " << corner.y;
    }
}

} // namespace

namespace {

// Inherits the helpers and the clock. Tests registered on the base fixture are not run again for
// this class.
class SelectionRingsTest : public CellSelectionTest {
protected:
    // Far enough from every edge that two full rings around it fit on the grid.
    static constexpr int kMiddle = 3 + 3 * kSide;

    static size_t selectedCount() { return app().getSelectedFavels().size(); }
};

TEST_F(SelectionRingsTest, ContractExpandAndBorderCountCellsInOneRecordEach)
{
    struct Case {
        const char* what;
        bool wholeCanvas;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*edit)(FavelApp&);
        size_t expected;
        const char* record;
    };
    // A cell has six neighbours and the next ring has twelve, hence 1 + 6 = 7 for expanding and 6
    // + 12 = 18 for a border two wide. Contracting the 8 by 8 canvas leaves 6 * 6 = 36, and its
    // inward border is the other 64 - 36 = 28.
    const Case cases[] = {
        {"expand one cell to its flower", false, [](FavelApp& a) { a.expandSelection(); }, 7, "Expand Selection"},
        {"contract the canvas by its edge", true, [](FavelApp& a) { a.contractSelection(); }, 36,
         "Contract Selection"},
        {"expand the canvas adds nothing off the grid", true, [](FavelApp& a) { a.expandSelection(); }, 64,
         "Expand Selection"},
        {"the outward border of one cell", false, [](FavelApp& a) { a.selectBorder(1, true); }, 6, "Select Border"},
        {"the outward border two rings wide", false, [](FavelApp& a) { a.selectBorder(2, true); }, 18,
         "Select Border"},
        {"the inward border of the canvas", true, [](FavelApp& a) { a.selectBorder(1, false); }, 28,
         "Select Border"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app().setSelectionArea({}, true);
        if (c.wholeCanvas)
            app().selectAllFavels(true, false);
        else
            app().selectFavel(ZizIndex(kMiddle));
        // Clears any record left by the setup, so the undo below can only take back the edit under
        // test.
        app().clearUndo();
        c.edit(app());
        EXPECT_EQ(selectedCount(), c.expected);
        expectTableMatchesList();
        EXPECT_EQ(app().getUndoName(), c.record);
        app().undo(false);
        EXPECT_EQ(selectedCount(), c.wholeCanvas ? size_t(kCells) : 1u) << "one step";
    }
}

TEST_F(SelectionRingsTest, ContractingAFlowerLeavesItsMiddleAndTheBorderBandIsItsRing)
{
    app().selectFavel(ZizIndex(kMiddle));
    app().expandSelection();
    const std::set<int> flower = selectedIndices();
    app().contractSelection();
    EXPECT_EQ(selectedIndices(), (std::set<int>{kMiddle}));

    app().setSelectionArea({}, true);
    // Contracting left only the middle cell, so the flower is rebuilt from the saved indices
    // before its border is taken.
    for (int index : flower)
        app().selectFavel(ZizIndex(index));
    app().selectBorder(1, false);
    std::set<int> ring = flower;
    ring.erase(kMiddle);
    EXPECT_EQ(selectedIndices(), ring);
}

TEST_F(SelectionRingsTest, OnATilingLayerTheRingWrapsAcrossTheCanvasEdge)
{
    app().getLayer(0)->mStatic.tilingMode = 1;
    // Column 0, row 4, so part of its ring falls off the left edge. Wrapping brings those cells
    // back in column kSide - 1, which keeps the count at the full seven.
    app().selectFavel(ZizIndex(0 + 4 * kSide));
    app().expandSelection();
    app().getLayer(0)->mStatic.tilingMode = 0;
    EXPECT_EQ(selectedCount(), 7u);
    std::set<int> columns;
    for (const ZizIndex& cell : app().getSelectedFavels())
        columns.insert(cell.x);
    EXPECT_EQ(columns, (std::set<int>{kSide - 1, 0, 1}));
}

// An empty selection has nothing to grow, shrink or outline, so none of the three edits may leave
// an undo step that does nothing.
TEST_F(SelectionRingsTest, WithNothingSelectedTheyRecordNothing)
{
    app().contractSelection();
    app().expandSelection();
    app().selectBorder(2, true);
    EXPECT_TRUE(app().getSelectedFavels().empty());
    EXPECT_EQ(app().getUndoCount(), 0);
}

} // namespace
