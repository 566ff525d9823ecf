// The basic drawing tool's cell gestures: the drag rectangle's Shift and Option,
// polygon cells, the polygon lasso, the two-axis polygon's stages, handle undo and
// abandonment, freehand select, move mode, every gesture undone and redone byte
// for byte; snapping modes and the snap targets.
#include "PaintingFixture.h"

#include "brush/BasicDrawingTool.h"
#include "document/Cel.h"
#include "document/FavelList.h"
#include "geometry/FavelDrawer.h"
#include "tools/ToolBase.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

using QMath::Vec3;
using QMath::Vec4;

namespace {

using Cells = std::set<std::pair<int, int>>;

class BasicDrawingToolTest : public PaintingFixture {
protected:
    void TearDown() override
    {
        // The keys belong to the application and the snap targets are static, so both would carry
        // over into the next test if they were left set.
        app().input().setShiftDown(false);
        app().input().setOptionDown(false);
        app().input().setCommandDown(false);
        BasicDrawingTool::mSnapTargets.clear();
        BasicDrawingTool::mNewSnapTargets.clear();
        PaintingFixture::TearDown();
    }

    // The cast gives null when the slot holds a tool of another kind.
    static BasicDrawingTool* tool(int slot) { return dynamic_cast<BasicDrawingTool*>(app().getTool(slot, false)); }
    static BasicDrawingTool* active() { return dynamic_cast<BasicDrawingTool*>(app().getActiveTool()); }

    // Keeps only column and row. As a set it has no order and no duplicates, so two selections are
    // equal when they cover the same cells, however they were made.
    static Cells selected()
    {
        Cells out;
        for (const ZizIndex& z : app().document().getSelectedFavels())
            out.insert({z.x, z.y});
        return out;
    }

    static Cells cellsOf(const std::vector<ZizIndex>& list)
    {
        Cells out;
        for (const ZizIndex& z : list)
            out.insert({z.x, z.y});
        return out;
    }

    // The canvas row by row, cell (x, y) at index y * kSide + x, so a single comparison covers
    // every cell.
    std::vector<uint32_t> bytes() const
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                out.push_back(colour(x, y));
        return out;
    }

    // A whole gesture: hover, press, a stop half way, the end and the release. From (1, 1) to (4,
    // 3) the stop is (2, 2), by integer division, so the tool sees more than one move while the
    // button is down.
    static void drag(std::pair<int, int> from, std::pair<int, int> to)
    {
        moveTo(from.first, from.second);
        // The overlay asks for the snapped pointer at every draw: the snap anchor follows it.
        app().getLocalMousePos();
        press();
        moveTo((from.first + to.first) / 2, (from.second + to.second) / 2);
        moveTo(to.first, to.second);
        release();
    }

    static void click(int x, int y)
    {
        moveTo(x, y);
        press();
        release();
    }

    // Sets the selection through the application, without a tool gesture, so the tests can choose
    // a starting point that does not depend on the code they check.
    static void select(const Cells& cells)
    {
        std::vector<ZizIndex> list;
        for (const auto& [x, y] : cells)
            list.push_back(cellAt(x, y, 1.0f));
        app().setSelectionArea(list, false);
    }
};

TEST_F(BasicDrawingToolTest, TheDragRectangleIsSquaredByShiftAndCentredByOption)
{
    BasicDrawingTool* marquee = tool(FavelApp::MARQUEE_SELECT);
    ASSERT_NE(marquee, nullptr);
    // The rectangle is x, y, width, height. Shift takes the longer side, so 4 x 2 becomes 4 x 4.
    // Option makes the press the centre: reaching 4 across and 2 down gives (6, 8) with size 8 x
    // 4. With both, the reach is 4 each way, giving (6, 6) and 8 x 8.
    struct Case {
        bool shift, option, shiftReleased, optionReleased;
        BDT::SelectionMode mode;
        Vec4 rect;
    };
    // From (10, 10) to (14, 12).
    const Case cases[] = {
        {false, false, false, false, BDT::Replace, {10, 10, 4, 2}},
        {true, false, false, false, BDT::Replace, {10, 10, 4, 4}},
        {true, false, false, false, BDT::Add, {10, 10, 4, 2}},   // Shift chose the mode at the press
        {true, false, true, false, BDT::Add, {10, 10, 4, 4}},    // released and pressed again
        {false, true, false, false, BDT::Replace, {6, 8, 8, 4}}, // from the centre
        {false, true, false, false, BDT::Remove, {10, 10, 4, 2}},
        {true, true, true, true, BDT::Add, {6, 6, 8, 8}},
    };
    for (const Case& c : cases) {
        app().input().setShiftDown(c.shift);
        app().input().setOptionDown(c.option);
        // The state that hover and key events would build up is written straight into the tool, so
        // each row tests the rectangle alone.
        marquee->mShiftReleased = c.shiftReleased;
        marquee->mOptionReleased = c.optionReleased;
        marquee->mSelectionMode = c.mode;
        EXPECT_EQ(marquee->getModifiedRectangle(Vec3(10, 10, 0), Vec3(14, 12, 0)), c.rect)
            << c.shift << c.option << c.shiftReleased << c.optionReleased << c.mode;
    }
    // The last row left both keys down and the mode at Add, and these would change the rectangle
    // below.
    marquee->mSelectionMode = BDT::Replace;
    app().input().setShiftDown(false);
    app().input().setOptionDown(false);
    EXPECT_EQ(marquee->getModifiedRectangle(Vec3(14, 12, 0), Vec3(10, 10, 0)), Vec4(10, 10, 4, 2)) << "sorted";
}

TEST_F(BasicDrawingToolTest, AMarqueeStartedWithShiftAddsToTheSelection)
{
    app().setTool(FavelApp::MARQUEE_SELECT);
    drag({1, 1}, {4, 3});
    const Cells replaced = selected();
    ASSERT_FALSE(replaced.empty());
    EXPECT_TRUE(replaced.count({2, 2}));
    EXPECT_FALSE(replaced.count({6, 6}));
    EXPECT_EQ(app().getUndoName(), "Select");

    // This cell lies outside the dragged rectangle, so it survives only if the drag adds. The same
    // drag as before is repeated, so any row gained by squaring would show up against the first
    // result.
    select({{6, 6}});
    app().input().setShiftDown(true);
    moveTo(0, 0); // the hover picks the mode from the keys
    drag({1, 1}, {4, 3});
    Cells expected = replaced;
    expected.insert({6, 6});
    EXPECT_EQ(selected(), expected) << "added, not squared";
}

TEST_F(BasicDrawingToolTest, PolygonCellsFollowTheSideCount)
{
    BasicDrawingTool* polygon = tool(FavelApp::SIMPLE_POLYGON);
    const Vec3 c = centre(4, 4);
    const Vec3 m(c.x, -c.y, 0); // mirrored
    const Vec3 A(3, 0, 0), B(0, 3, 0);
    // The reference for the side counts out of range: 0 and 150 must both give exactly the cells
    // of 100, while 5 must not.
    const Cells hundred = cellsOf(polygon->getFavelsInPolygon(m, A, B, 100, false));
    EXPECT_EQ(cellsOf(polygon->getFavelsInPolygon(m, A, B, 0, false)), hundred);
    EXPECT_EQ(cellsOf(polygon->getFavelsInPolygon(m, A, B, 150, false)), hundred);
    EXPECT_NE(cellsOf(polygon->getFavelsInPolygon(m, A, B, 5, false)), hundred);
    // The triangle's apex is centre + axisB.
    const std::vector<ZizIndex> triangle = polygon->getFavelsInPolygon(m, A, B, 3, false);
    // Asking for the favels between a point and itself gives the one under it. The y is negated
    // because the polygon works in mirrored coordinates and this call does not.
    FavelList* apex = app().getFavelsBetween(Vec3(m.x, -(m.y + B.y), 0), Vec3(m.x, -(m.y + B.y), 0));
    ASSERT_FALSE(apex->entries.empty());
    EXPECT_TRUE(cellsOf(triangle).count({apex->entries[0].pos.x, apex->entries[0].pos.y}));
    // With one axis only 0.05 long, the filled shape gives no cells at all.
    EXPECT_TRUE(polygon->getFavelsInPolygon(m, Vec3(0.05f, 0, 0), B, 4, true).empty());
}

TEST_F(BasicDrawingToolTest, AFilledPolygonsOutlineIsOneCellWideWhateverTheBrush)
{
    BasicDrawingTool* polygon = tool(FavelApp::SIMPLE_POLYGON);
    const Vec3 c = centre(4, 4);
    const Vec3 m(c.x, -c.y, 0), A(3, 0, 0), B(0, 2.5f, 0);
    app().setBrushSize(1, true);
    // Four sets from one shape: brush 3 must widen the plain outline, yet leave the filled shape
    // exactly as it was with brush 1.
    const Cells thinOutline = cellsOf(polygon->getFavelsInPolygon(m, A, B, 6, false));
    const Cells filledThin = cellsOf(polygon->getFavelsInPolygon(m, A, B, 6, true));
    app().setBrushSize(3, true);
    const Cells thickOutline = cellsOf(polygon->getFavelsInPolygon(m, A, B, 6, false));
    const Cells filledThick = cellsOf(polygon->getFavelsInPolygon(m, A, B, 6, true));
    EXPECT_EQ(app().getBrushSize(), 3) << "the brush comes back";
    EXPECT_GT(thickOutline.size(), thinOutline.size());
    EXPECT_EQ(filledThick, filledThin);
    // std::includes needs sorted ranges, which std::set provides.
    EXPECT_TRUE(std::includes(filledThin.begin(), filledThin.end(), thinOutline.begin(), thinOutline.end()));
}

TEST_F(BasicDrawingToolTest, APolygonLassoClosesAtItsFirstVertexAndUndoTakesBackAVertex)
{
    app().setTool(FavelApp::POLYGON_SELECT);
    BasicDrawingTool* lasso = active();
    ASSERT_NE(lasso, nullptr);
    click(1, 1);
    click(6, 1);
    click(6, 6);
    EXPECT_EQ(lasso->mLassoPoints.size(), 3u);
    click(1, 6);
    EXPECT_EQ(lasso->mLassoPoints.size(), 4u);
    // With a lasso under way, undo takes back one vertex, here from 4 to 3, and the false result
    // tells the caller not to go on to the document's own undo.
    EXPECT_FALSE(app().getActiveTool()->interrupt(ToolBase::InterruptUndo)) << "the document history is left alone";
    EXPECT_EQ(lasso->mLassoPoints.size(), 3u);
    // Puts the removed corner back, making the square (1, 1) to (6, 6). It stays open, so nothing
    // is selected until the click on the first corner.
    click(1, 6);
    EXPECT_TRUE(selected().empty());
    click(1, 1); // within 5 screen pixels of the first vertex
    EXPECT_TRUE(lasso->mLassoPoints.empty());
    EXPECT_TRUE(selected().count({3, 3}));
    EXPECT_FALSE(selected().count({7, 7}));
}

// At a high zoom a polygon lasso's vertices lie hundreds of thousands of window pixels
// apart: the next vertex is measured from the last as the far one it is.
TEST_F(BasicDrawingToolTest, APolygonLassoAtAHighZoomTakesAFarVertex)
{
    app().setTool(FavelApp::POLYGON_SELECT);
    BasicDrawingTool* lasso = active();
    ASSERT_NE(lasso, nullptr);
    click(1, 1);
    ASSERT_EQ(lasso->mLassoPoints.size(), 1u);
    // The zoom changes only after the first click, which is thus placed at the ordinary zoom. The
    // second vertex goes in directly, 6 units away; a pixel distance in the hundreds of thousands
    // has a square too large for a 32-bit integer.
    app().getDocData().zoom = 40000.0f;
    lasso->addLassoPoint(lasso->mLassoPoints.front() + Vec3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(lasso->mLassoPoints.size(), 2u);
}

TEST_F(BasicDrawingToolTest, AFreehandSelectReplacesWithItsFirstDabAndAddsWithTheRest)
{
    // The three checks below tell the rules apart. If every dab added, (6, 6) would remain; if
    // every dab replaced, (1, 1) would be lost by the time the pointer reached (3, 1).
    select({{6, 6}});
    app().setTool(FavelApp::SELECT);
    moveTo(0, 4); // off the selection: no move mode
    drag({1, 1}, {3, 1});
    const Cells after = selected();
    EXPECT_FALSE(after.count({6, 6})) << "replaced";
    EXPECT_TRUE(after.count({1, 1}));
    EXPECT_TRUE(after.count({3, 1})) << "added";
}

TEST_F(BasicDrawingToolTest, MoveModeMovesTheSelectionByGridStepsAndCommandOnlyTheOutline)
{
    for (bool command : {false, true}) {
        // The canvas is rebuilt on each round because the previous one may have moved the red
        // cell.
        fill(kBlank);
        paint(cel, 2, 2, kRed);
        select({{2, 2}});
        app().setTool(FavelApp::SELECT);
        // Hovering over a selected cell is what puts the tool in move mode, so this has to come
        // before the press.
        moveTo(2, 2);
        ASSERT_EQ(active()->mSelectionMode, BDT::MoveSelection);
        EXPECT_EQ(active()->getCursor(false), 13);
        app().input().setCommandDown(command);
        press();
        moveTo(3, 2);
        moveTo(4, 2);
        release();
        app().input().setCommandDown(false);
        EXPECT_EQ(selected(), (Cells{{4, 2}})) << command;
        // The colours are compared only once the move buffer is dropped. Without Command the red
        // cell has travelled to (4, 2); with it, the cell stays at (2, 2) and only the selection
        // has moved.
        app().dropMoveBuffer();
        EXPECT_EQ(colour(4, 2), command ? kBlank : kRed) << command;
        EXPECT_EQ(colour(2, 2), command ? kRed : kBlank) << command;
        app().setSelectionArea({}, true);
    }
}

TEST_F(BasicDrawingToolTest, EveryGestureUndoesAndRedoesToIdenticalBytesAndALockedLayerRefusesIt)
{
    struct Case {
        int slot;
        std::pair<int, int> from, to;
    };
    const Case cases[] = {{FavelApp::LINE, {1, 1}, {6, 4}},       {FavelApp::SIMPLE_POLYGON, {1, 1}, {6, 6}},
                          {FavelApp::FILL, {3, 3}, {3, 3}},       {FavelApp::GRADIENT, {1, 3}, {6, 3}},
                          {FavelApp::NOISE, {1, 6}, {6, 1}},      {FavelApp::PAINT, {1, 6}, {6, 1}}};
    for (const Case& c : cases) {
        // The four bytes of the background all differ, and one cell differs from the rest, so undo
        // has to restore every channel and every position to match.
        fill(0x80402010u);
        paint(cel, 5, 5, 0x01020304u);
        // Forgets the steps that preparing the canvas may have left, so a count of 1 means the
        // gesture alone.
        app().clearUndo();
        const std::vector<uint32_t> before = bytes();
        app().setTool(FavelApp::ClickMode(c.slot));
        drag(c.from, c.to);
        const std::vector<uint32_t> after = bytes();
        EXPECT_NE(after, before) << FavelApp::nameForTool(FavelApp::ClickMode(c.slot));
        ASSERT_EQ(app().getUndoCount(), 1) << FavelApp::nameForTool(FavelApp::ClickMode(c.slot));
        app().undo(false);
        EXPECT_EQ(bytes(), before) << FavelApp::nameForTool(FavelApp::ClickMode(c.slot));
        app().redo(false);
        EXPECT_EQ(bytes(), after) << FavelApp::nameForTool(FavelApp::ClickMode(c.slot));
        // Locked after the redo, when the canvas holds the finished gesture. Repeating the drag
        // must change nothing, and the warning is emptied first so that its text can only come
        // from this attempt.
        app().getLayer(0)->mStatic.locked = true;
        app().mWarningText.clear();
        drag(c.from, c.to);
        // Unlocked straight after the drag, so the next tool in the table starts on a layer it can
        // paint.
        app().getLayer(0)->mStatic.locked = false;
        EXPECT_EQ(bytes(), after) << "locked " << FavelApp::nameForTool(FavelApp::ClickMode(c.slot));
        EXPECT_EQ(app().mWarningText, "Can't modify a locked layer") << FavelApp::nameForTool(FavelApp::ClickMode(c.slot));
    }
}

TEST_F(BasicDrawingToolTest, ALineAndAPolygonPaintTheCellsOnTheirShape)
{
    app().setTool(FavelApp::LINE);
    drag({1, 2}, {6, 2});
    for (int x = 1; x <= 6; ++x)
        EXPECT_EQ(colour(x, 2), kRed) << x;
    EXPECT_EQ(colour(3, 5), kBlank);
    fill(kBlank);
    // The preference is shared by the whole process, so it is turned off again as soon as the drag
    // is done and before any check.
    Prefs::instance().FilledPolygons = true;
    BasicDrawingTool::mPolygonSides = 4;
    app().setTool(FavelApp::SIMPLE_POLYGON);
    drag({1, 1}, {6, 6});
    Prefs::instance().FilledPolygons = false;
    EXPECT_EQ(colour(3, 3), kRed) << "filled";
    EXPECT_EQ(colour(7, 7), kBlank);
}

TEST_F(BasicDrawingToolTest, OptionGrowsTheSimplePolygonFromThePress)
{
    // A filled square dragged from (4, 4) to (7, 7): from its corner it lies below and
    // right of the press; with Option it is centred on it, reaching above as far as below.
    Prefs::instance().FilledPolygons = true;
    BasicDrawingTool::mPolygonSides = 4;
    app().setTool(FavelApp::SIMPLE_POLYGON);
    // Paints one square on an empty canvas and counts the red cells in the rows above and below
    // row 4, where the press was. Row 4 itself belongs to neither side and is left out.
    const auto rowsAboveAndBelow = [this](bool option) {
        fill(kBlank);
        moveTo(4, 4);
        app().getLocalMousePos();
        press();
        // Option goes down only after the press, so it is the moves that follow which find it
        // held.
        app().input().setOptionDown(option);
        moveTo(6, 6);
        moveTo(7, 7);
        release();
        app().input().setOptionDown(false);
        int above = 0, below = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (y != 4 && colour(x, y) == kRed)
                    ++(y < 4 ? above : below);
        return std::make_pair(above, below);
    };
    const auto fromCorner = rowsAboveAndBelow(false), fromPress = rowsAboveAndBelow(true);
    Prefs::instance().FilledPolygons = false;
    EXPECT_EQ(fromCorner.first, 0);
    EXPECT_GT(fromCorner.second, 0);
    EXPECT_GT(fromPress.first, 0);
    // The two sides may differ by a quarter of the lower count, rounded down: with 10 cells below,
    // up to 2.
    EXPECT_NEAR(fromPress.first, fromPress.second, fromPress.second / 4) << "as far above the press as below";
}

// The two-axis polygon placed click by click: a corner, the end of the first side, the end of the second.
class TwoAxisTest : public BasicDrawingToolTest {
protected:
    void SetUp() override
    {
        BasicDrawingToolTest::SetUp();
        app().setTool(FavelApp::TWO_AXIS_POLYGON);
        polygon = active();
        ASSERT_NE(polygon, nullptr);
        BasicDrawingTool::mPolygonSides = 4;
        Prefs::instance().FilledPolygons = true;
        // Taken before the first click, as the canvas that abandoning or undoing the shape has to
        // bring back.
        before = bytes();
    }

    void TearDown() override
    {
        Prefs::instance().FilledPolygons = false;
        BasicDrawingToolTest::TearDown();
    }

    // Three clicks take the stage from 0 to 1, then 3, then 4, where the shape is complete but its
    // stroke is still open. A failed ASSERT here leaves only this helper and not the test that
    // called it.
    void build()
    {
        click(2, 2);
        ASSERT_EQ(polygon->mTwoAxisStage, 1);
        click(5, 2);
        ASSERT_EQ(polygon->mTwoAxisStage, 3);
        moveTo(5, 5);
        click(5, 5);
        ASSERT_EQ(polygon->mTwoAxisStage, 4);
    }

    BasicDrawingTool* polygon = nullptr;
    std::vector<uint32_t> before;
};

TEST_F(TwoAxisTest, StageFourIgnoresAPressAndFourteenFinishesTheShape)
{
    build();
    const std::vector<uint32_t> shaped = bytes();
    EXPECT_NE(shaped, before) << "the preview paints";
    // The stage is set by hand, so the outcome of the press does not depend on what the pointer
    // last hovered over.
    polygon->mTwoAxisStage = 4;
    polygon->setTwoPolyPoint(Vec3(0, 0, 0), true);
    EXPECT_EQ(polygon->mTwoAxisStage, 4) << "a press near the shape does nothing";
    EXPECT_TRUE(app().doingStroke());
    // Stage 14 is the one in which a press ends the shape: the stage returns to 0 and the stroke
    // closes. The cells stay as the preview painted them, and the whole shape becomes a single
    // undo step.
    polygon->mTwoAxisStage = 14;
    polygon->setTwoPolyPoint(Vec3(0, 0, 0), true);
    EXPECT_EQ(polygon->mTwoAxisStage, 0);
    EXPECT_FALSE(app().doingStroke());
    EXPECT_EQ(bytes(), shaped);
    ASSERT_EQ(app().getUndoCount(), 1);
    app().undo(false);
    EXPECT_EQ(bytes(), before);
}

// At a high zoom the snapped pointer can stand hundreds of thousands of window pixels
// off the window: the press still counts as the move it is.
TEST_F(TwoAxisTest, APressFarOffTheWindowCountsAsAMove)
{
    click(2, 2);
    ASSERT_EQ(polygon->mTwoAxisStage, 1);
    // Placed directly, since no real motion in the window reaches this far. Either offset squared
    // is beyond a 32-bit integer: 91000 alone gives about 8.3 thousand million.
    app().input().setScreenMouse(Vec3(-263284.0f, 91000.0f, 0.0f));
    polygon->setTwoPolyPoint(polygon->mTwoAxis.corner + Vec3(40.0f, 0.0f, 0.0f), true);
    // Reaching 3 shows the press was taken as the end of the first side; otherwise the stage would
    // still be 1.
    EXPECT_EQ(polygon->mTwoAxisStage, 3);
}

TEST_F(TwoAxisTest, AbandonedBeforeItIsCompleteTheDocumentIsAsAtTheFirstClick)
{
    // Stage 1 has only the corner placed, and stage 3 has the first side as well. Each round
    // starts with a click at stage 0, so it also relies on the interrupt having reset the tool.
    for (int stage : {1, 3}) {
        click(2, 2);
        if (stage == 3) {
            click(5, 2);
            moveTo(5, 6);
        }
        ASSERT_EQ(polygon->mTwoAxisStage, stage);
        app().getActiveTool()->interrupt(ToolBase::InterruptEscape);
        EXPECT_EQ(polygon->mTwoAxisStage, 0);
        EXPECT_EQ(bytes(), before) << stage;
        EXPECT_FALSE(app().doingStroke());
    }
}

TEST_F(TwoAxisTest, UndoStepsBackThroughHandleDragsThenRemovesTheShape)
{
    build();
    const std::vector<uint32_t> first = bytes();
    // A copy, because the drags below change the tool's own state; the second undo must bring the
    // corner back to this one.
    const TwoAxisState shape = polygon->mTwoAxis;
    // Drag the shape by its inside twice.
    for (int step = 0; step < 2; ++step) {
        moveTo(3 + step, 4);
        moveTo(3 + step, 3);
        // Hovering inside the finished shape gives stage 13, in which a press takes hold of the
        // whole shape. Each round then drags it one cell to the right, from column 3 to 4 and then
        // from 4 to 5.
        ASSERT_EQ(polygon->mTwoAxisStage, 13) << step;
        press();
        moveTo(4 + step, 3);
        release();
    }
    EXPECT_EQ(polygon->mTwoAxisUndo.size(), 2u);
    EXPECT_FALSE(polygon->mTwoAxis.corner == shape.corner);
    // Each undo takes one drag off the list, 2 to 1 and then 1 to 0. With the list empty, the
    // third undo removes the shape itself.
    EXPECT_FALSE(app().getActiveTool()->interrupt(ToolBase::InterruptUndo));
    EXPECT_EQ(polygon->mTwoAxisUndo.size(), 1u);
    EXPECT_FALSE(app().getActiveTool()->interrupt(ToolBase::InterruptUndo));
    EXPECT_TRUE(polygon->mTwoAxis.corner == shape.corner);
    EXPECT_EQ(bytes(), first);
    app().getActiveTool()->interrupt(ToolBase::InterruptUndo);
    EXPECT_EQ(polygon->mTwoAxisStage, 0);
    EXPECT_EQ(bytes(), before) << "the whole shape is gone";
}

TEST_F(BasicDrawingToolTest, TheSnapModeFollowsTheScopeTheKeysAndTheButton)
{
    struct Case {
        BDT::Scope scope;
        BDT::Action action;
        bool down, shiftBefore, shift;
        int mode;
    };
    const Case cases[] = {
        {BDT::TwoAxisPolygon, BDT::Paint, true, false, false, 3},
        {BDT::Freehand, BDT::Paint, false, false, false, 5},
        {BDT::Line, BDT::Paint, true, false, false, 2},
        {BDT::FillRegion, BDT::Paint, true, false, false, 2},
        {BDT::DragLine, BDT::Gradient, true, false, false, 2},
        {BDT::Freehand, BDT::Paint, true, false, true, 5}, // Shift only now: still a centre snap
        {BDT::Freehand, BDT::Paint, true, true, true, 1},
        {BDT::Freehand, BDT::Select, true, true, true, 5},
        {BDT::Rectangle, BDT::Select, true, true, true, 5},
    };
    for (const Case& c : cases) {
        BasicDrawingTool t(c.scope, c.action);
        t.mMouseIsDown = c.down;
        app().input().setShiftDown(c.shiftBefore);
        // The result is not needed here: the call lets the tool note the Shift state of the moment
        // before. That is how a freehand paint stroke tells Shift just pressed, mode 5, from Shift
        // already held, mode 1.
        t.getSnapMode();
        app().input().setShiftDown(c.shift);
        EXPECT_EQ(t.getSnapMode(), c.mode) << c.scope << " " << c.action << " " << c.down << c.shiftBefore << c.shift;
    }
    BasicDrawingTool mover(BDT::Freehand, BDT::Select);
    // Moving a selection overrides the freehand rule and gives mode 2.
    mover.mSelectionMode = BDT::MoveSelection;
    EXPECT_EQ(mover.getSnapMode(), 2);
}

// What each drag event of a freehand stroke ended on (its last position and angle
// axis), and the cells the stroke painted.
struct DragTrace {
    // Entry i of both lists belongs to the i-th motion event. An axis of -1 means none is chosen;
    // in the expected traces axis 0 is the horizontal one, with y staying at 3.
    std::vector<Vec3> lastPositions;
    std::vector<int> axes;
    Cells painted;
};

TEST_F(BasicDrawingToolTest, FreehandDragsSnapToCentresAndWithShiftToTheAxisChosenFromThePress)
{
    // Pointers off their cells' centres, the press off centre too. Without Shift each
    // event snaps to centres; the event that finds Shift newly down chooses its axis
    // from the press and ends on it as measured from the anchor, and the events after
    // it keep to that axis.
    struct Case {
        const char* name;
        int shiftFromEvent; // -1: never
        DragTrace expected;
    };
    // Centres lie 2 / sqrt(3), about 1.1547, apart along a row, and odd rows are shifted by half
    // of that: cell (5, 3) is at 5.5 * 1.1547005 = 6.350853. Once Shift acts, x leaves the centres
    // and follows the pointer while y keeps to the row of the press, so the cells painted from
    // then on are all in row 3.
    const Case cases[] = {
        {"centres",
         -1,
         {{Vec3(6.350853f, 3.0f, 0), Vec3(6.928203f, 2.0f, 0), Vec3(7.505553f, 5.0f, 0), Vec3(3.464102f, 6.0f, 0)},
          {-1, -1, -1, -1},
          {{2, 3}, {3, 3}, {3, 6}, {4, 3}, {4, 5}, {4, 6}, {5, 3}, {5, 5}, {5, 6}, {6, 2}, {6, 3}, {6, 4}, {6, 5}}}},
        {"shift on the way",
         1,
         {{Vec3(6.350853f, 3.0f, 0), Vec3(6.618802f, 3.0f, 0), Vec3(7.681302f, 3.0f, 0), Vec3(3.181302f, 3.0f, 0)},
          {-1, 0, 0, 0},
          {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}}},
        {"shift from the first event",
         0,
         {{Vec3(6.493802f, 3.0f, 0), Vec3(6.618802f, 3.0f, 0), Vec3(7.681302f, 3.0f, 0), Vec3(3.181302f, 3.0f, 0)},
          {0, 0, 0, 0},
          {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}}},
    };
    const std::pair<int, int> path[] = {{5, 3}, {6, 2}, {6, 5}, {3, 6}};
    // Points near a cell instead of at its centre. The result is rounded to whole window pixels,
    // and y is turned over because mouseMotion counts it from the opposite edge to localToScreen.
    auto moveNear = [](int x, int y, float dx, float dy) {
        const QMath::IVec2 screen = app().localToScreen(centre(x, y) + Vec3(dx, dy, 0.0f));
        app().mouseMotion(screen.x, app().getWindowHeight() - screen.y);
    };
    for (const Case& c : cases) {
        fill(kBlank);
        // The previous case may have ended with Shift down, and the press has to begin without it.
        app().input().setShiftDown(false);
        moveNear(2, 3, 0.31f, -0.22f);
        app().getLocalMousePos();
        press();
        BasicDrawingTool* t = active();
        ASSERT_NE(t, nullptr);
        DragTrace trace;
        for (size_t i = 0; i < std::size(path); ++i) {
            // The key changes before the motion is sent, so the event with the index
            // shiftFromEvent is the first to find it held.
            app().input().setShiftDown(c.shiftFromEvent >= 0 && int(i) >= c.shiftFromEvent);
            moveNear(path[i].first, path[i].second, i % 2 ? -0.27f : 0.18f, i % 2 ? 0.12f : -0.33f);
            trace.lastPositions.push_back(t->mLastPos);
            trace.axes.push_back(t->mAngleSnapIndex);
        }
        release();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (colour(x, y) == kRed)
                    trace.painted.insert({x, y});
        // Stops the test on a length mismatch, as the loop below indexes both lists by the same i.
        ASSERT_EQ(trace.lastPositions.size(), c.expected.lastPositions.size());
        for (size_t i = 0; i < trace.lastPositions.size(); ++i) {
            EXPECT_NEAR(trace.lastPositions[i].x, c.expected.lastPositions[i].x, 1e-5f) << c.name << " event " << i;
            EXPECT_NEAR(trace.lastPositions[i].y, c.expected.lastPositions[i].y, 1e-5f) << c.name << " event " << i;
        }
        EXPECT_EQ(trace.axes, c.expected.axes) << c.name;
        EXPECT_EQ(trace.painted, c.expected.painted) << c.name;
    }
}

TEST_F(BasicDrawingToolTest, ACentreOnTheCanvasRightEdgeSnapsATenthOfAPercentTowardThePointer)
{
    FavelDrawer* drawer = app().getCurrentDrawer();
    ASSERT_NE(drawer, nullptr);
    const QMath::Vec4 area = app().getCanvasArea();
    const float right = area.x + area.z;
    // The centre of the cell under a point, found without the tool, to compare with what snapMouse
    // gives. The drawer's y has the opposite sign, so it is turned back here.
    auto centreUnder = [&](Vec3 p) {
        const Vec3 c = drawer->getSupershapePos(drawer->getSupershapeIndex(p));
        return Vec3(c.x, -c.y, c.z);
    };
    BasicDrawingTool t(BDT::Freehand, BDT::Paint);
    // Sweep down just inside the right edge for a cell centred on it, and one inside.
    bool onEdge = false, inside = false;
    // Goes down the canvas in steps of 0.1, trying a point 0.05 inside the right edge and another
    // 1 unit inside. It stops early once both kinds of cell have been met.
    for (float y = 0.0f; y > -area.w && !(onEdge && inside); y -= 0.1f) {
        for (float dx : {0.05f, 1.0f}) {
            const Vec3 p(right - dx, y + 0.03f, 0.0f), c = centreUnder(p);
            const Vec3 r = t.snapMouse(p);
            if (std::fabs(c.x - right) < 0.001f && !onEdge) {
                onEdge = true;
                // The snapped point is the centre plus a thousandth of the way to the pointer: a
                // pointer 0.05 left of such a centre moves it by 0.00005.
                EXPECT_NEAR(r.x, c.x + (p.x - c.x) * 0.001f, 1e-5f);
                EXPECT_NEAR(r.y, c.y + (p.y - c.y) * 0.001f, 1e-5f);
                EXPECT_LT(r.x, right) << "moved inside the canvas";
            } else if (c.x < right - 0.5f && std::fabs(c.y - (area.w - area.y)) > 0.01f && !inside) {
                inside = true;
                EXPECT_EQ(r, c) << "an inner centre is exact";
            }
        }
    }
    // The checks in the sweep run only when a fitting cell turns up, so these two flags keep the
    // test from passing with nothing compared.
    EXPECT_TRUE(onEdge) << "no cell centred on the right edge";
    EXPECT_TRUE(inside);
}

TEST_F(BasicDrawingToolTest, SnapTargetsKeepTheNewestAndGoWithTheirCel)
{
    // With room for two, adding 1, 2 and 3 in turn drops the oldest, leaving 2 and then 3 in the
    // order they came.
    Prefs::instance().NumSnapTargets = 2;
    for (float x : {1.0f, 2.0f, 3.0f}) {
        BasicDrawingTool::mNewSnapTargets = {Vec3(x, 0, 0)};
        BasicDrawingTool::copyNewSnapPoints();
    }
    // Raised before the first ASSERT, which could end the test early. With room for 16, the later
    // drop from three targets to two cannot come from the limit.
    Prefs::instance().NumSnapTargets = 16;
    ASSERT_EQ(BasicDrawingTool::mSnapTargets.size(), 2u);
    EXPECT_EQ(BasicDrawingTool::mSnapTargets[0].pos, Vec3(2, 0, 0));
    EXPECT_EQ(BasicDrawingTool::mSnapTargets[1].pos, Vec3(3, 0, 0));
    EXPECT_EQ(BasicDrawingTool::mSnapTargets[0].celUID, int(cel->mUID));
    EXPECT_TRUE(BasicDrawingTool::mNewSnapTargets.empty());
    Vec3 p(2.1f, 0, 0);
    // Both targets are within reach of 2.1, at 0.1 and 0.9, and the point is moved in place onto
    // the nearer. From 9 the closest is 6 away, past the limit of 1, so the answer is false.
    EXPECT_TRUE(BasicDrawingTool::snapToExtraPoints(p, 1.0f));
    EXPECT_EQ(p, Vec3(2, 0, 0));
    p = Vec3(9, 0, 0);
    EXPECT_FALSE(BasicDrawingTool::snapToExtraPoints(p, 1.0f));

    SnapTarget gone;
    // An id that stands for no cel in the document, as a target keeps after its cel is deleted.
    gone.celUID = 987654;
    BasicDrawingTool::mSnapTargets.push_front(gone);
    app().setTool(FavelApp::PAINT);
    drag({1, 1}, {2, 1});
    EXPECT_EQ(BasicDrawingTool::mSnapTargets.size(), 2u) << "the deleted cel's target went at the stroke's end";
    // A new file empties the list entirely, including the two targets whose cel still exists.
    app().getActiveTool()->interrupt(ToolBase::InterruptNewFile);
    EXPECT_TRUE(BasicDrawingTool::mSnapTargets.empty());
}

} // namespace
