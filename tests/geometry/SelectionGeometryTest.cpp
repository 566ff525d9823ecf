// The hexagon mode's side of the cell selection: the outline around the selected
// cells (and across a tiling seam), its box, the ants' dash pattern, the tint of
// selected cells, and mirroring the floating cells with their outlines and links.
#include "GeometryFixture.h"

#include "document/OutlineMap.h"
#include "tools/MoveBuffer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

constexpr float kEps = 1e-4f;

// The move buffer belongs to the app singleton, so cells held by one test would still be there in
// the next. It is emptied after the base set-up and again before the base tear-down.
class SelectionGeometryTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        buffer().clear();
    }
    void TearDown() override
    {
        buffer().clear();
        GeometryTest::TearDown();
    }

    static MoveBuffer& buffer() { return *app().getMoveBuffer(); }

    // Replaces the selection with these cells, so tests call it repeatedly without clearing first.
    // A cell's index is x + y * FAVEL_WIDTH, whatever the canvas width. An empty list leaves
    // nothing selected.
    static void select(const std::vector<IVec2>& cells)
    {
        std::vector<ZizIndex> list;
        for (IVec2 c : cells)
            list.emplace_back(c.x + c.y * FavelApp::FAVEL_WIDTH);
        app().setSelectionArea(list, false);
    }

    // Appends to the buffer without clearing it. The red byte x * 16 + y records where a cell
    // started: (3, 1) gives 49. It is unique while x and y both stay in 0..15.
    static void hold(const std::vector<IVec2>& cells)
    {
        for (IVec2 c : cells) {
            Favel cell{};
            cell.color[0] = uint8_t(c.x * 16 + c.y);
            cell.color[3] = 255;
            cell.x = int16_t(c.x);
            cell.y = int16_t(c.y);
            // The index repeats what x and y say, so a flip has to rewrite all three together.
            cell.index = c.x + c.y * FavelApp::FAVEL_WIDTH;
            buffer().favels.push_back(cell);
        }
    }

    // A flip changes position and index but keeps the colour, so the colour is what finds a cell
    // again. The pointer goes into the vector and is stale once cells are added or cleared; null
    // means no cell has that red.
    static const Favel* heldWithColor(uint8_t red)
    {
        for (const Favel& cell : buffer().favels)
            if (cell.color[0] == red)
                return &cell;
        return nullptr;
    }

    // The middle of an edge of any cell, world space.
    static Vec3 edgeMiddle(IVec2 cell, int slot)
    {
        Vec3 start, end, a, b;
        // The edge's ends come back relative to the cell's centre, hence the centre added below.
        // The last two outputs are not needed here.
        drawer().getFavelLine(cell.x, cell.y, slot, start, end, a, b, 0, 0);
        return drawer().getPosForFavel(cell.x, cell.y) + 0.5f * (start + end);
    }

    // Mirrors about the origin, so callers first subtract the centre they want to mirror around.
    static Vec3 mirrored(Vec3 v, bool horizontal, bool vertical)
    {
        return Vec3(horizontal ? -v.x : v.x, vertical ? -v.y : v.y, v.z);
    }

    // Compares x and y; z is left out.
    static void expectNear(Vec3 a, Vec3 b)
    {
        EXPECT_NEAR(a.x, b.x, kEps);
        EXPECT_NEAR(a.y, b.y, kEps);
    }
};

// ---- The outline

TEST_F(SelectionGeometryTest, TheOutlineRunsAlongTheEdgesNoOtherSelectedNeighbourShares)
{
    struct Case {
        const char* name;
        int wrap;
        int canvasWidth;
        std::vector<IVec2> cells;
        // Two points for each outlined edge. A lone hexagon has 6 edges, so 12 points; two
        // neighbours lose the shared edge on both sides, 12 - 2 = 10 edges, so 20 points; two
        // separate cells keep all 12 edges, so 24.
        size_t points;
    };
    const Case cases[] = {
        {"one cell", 0, kSide, {{10, 10}}, 12},
        {"two neighbours", 0, kSide, {{10, 10}, {11, 10}}, 20},
        {"two apart", 0, kSide, {{10, 10}, {12, 10}}, 24},
        // Across the seam of a tiling canvas 4 columns wide, the cells are 3 apart: neighbours.
        {"near across the seam", 1, 4, {{0, 5}, {3, 5}}, 20},
        {"no seam without tiling", 0, 4, {{0, 5}, {3, 5}}, 24},
        // 31 columns apart the cells meet only across the seam, which keeps both edges.
        {"far across the seam", 1, kSide, {{0, 5}, {31, 5}}, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWrap(c.wrap);
        setCanvas(0, 0, c.canvasWidth, kSide);
        select(c.cells);
        EXPECT_EQ(drawer().selectionOutline().size(), c.points);
    }

    // A lone cell's segments join its corners.
    setWrap(0);
    // The last case left tiling on, so both settings are put back before the lone cell is checked.
    setCanvas(0, 0, kSide, kSide);
    select({{10, 10}});
    const Vec3 centre = drawer().getPosForFavel(10, 10);
    for (const Vec3& p : drawer().selectionOutline()) {
        // The order of the points is not fixed here: a point passes if it lies within kEps of one
        // of the hexagon's corners.
        bool corner = false;
        for (int k = 0; k < drawer().getNumPoints(); ++k)
            corner = corner || (p - (centre + drawer().getFavelPoint(k, 10, 10))).length() < kEps;
        EXPECT_TRUE(corner) << p.x << ", " << p.y;
    }
    select({});
    EXPECT_TRUE(drawer().selectionOutline().empty());
}

TEST_F(SelectionGeometryTest, TheOutlineIsHeldToTheCanvasBoxUnlessATransformedLayerTiles)
{
    // Cell (9, 3) lies past the right edge of an 8-column canvas.
    setCanvas(0, 0, 8, 8);
    const float canvasRight = drawer().getCanvasTopLeft().x + app().getCanvasSize().x;
    // A hexagon is one column wide, so its right side lies half a column from its centre.
    const float cellRight = drawer().getPosForFavel(9, 3).x + 0.5f * kW;
    struct Case {
        int wrap;
        bool transform;
        float right;
    };
    // Tiling alone and a transform alone both still clip at the canvas edge; the cell's own right
    // side shows when both are set.
    for (const Case& c : {Case{0, false, canvasRight}, Case{1, false, canvasRight}, Case{0, true, canvasRight},
                          Case{1, true, cellRight}}) {
        SCOPED_TRACE(testing::Message() << "wrap " << c.wrap << " transform " << c.transform);
        setWrap(c.wrap);
        // A non-zero offset is what makes the layer count as transformed. The assert below
        // confirms it, since otherwise the expected edge would belong to a different case.
        layer->mDynamic[0].x = c.transform ? 0.5f : 0.0f;
        ASSERT_EQ(layer->hasTransform(), c.transform);
        select({{9, 3}});
        // With false the box stays in layer space, so the 0.5 offset does not enter the
        // comparison.
        const auto [corner, size] = drawer().getSelectionBounds(false);
        EXPECT_NEAR(corner.x + size.x, c.right, kEps);
    }
}

// ---- Bounds

TEST_F(SelectionGeometryTest, TheBoundsAreTheOutlinesBoxMappedThroughTheLayerWhenAsked)
{
    // With nothing selected both results are zero vectors, even when mapping through the layer is
    // requested.
    const auto [none, noSize] = drawer().getSelectionBounds(true);
    EXPECT_EQ(none, Vec3());
    EXPECT_EQ(noSize, Vec3());

    select({{10, 10}, {11, 10}, {10, 11}});
    // The box is rebuilt from the corners of all three cells rather than from the outline. Corners
    // inside the selection do no harm, as the extremes lie on its border.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (IVec2 cell : {IVec2(10, 10), IVec2(11, 10), IVec2(10, 11)})
        for (int k = 0; k < 6; ++k) {
            const Vec3 p = drawer().getPosForFavel(cell.x, cell.y) + drawer().getFavelPoint(k, cell.x, cell.y);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    const auto [corner, size] = drawer().getSelectionBounds(false);
    // The corner is the left side with the largest y, because y points up; the size is positive
    // and extends right and down from there.
    expectNear(corner, Vec3(minX, maxY, 0));
    expectNear(size, Vec3(maxX - minX, maxY - minY, 0));

    // A quarter turn: x' = -y, y' = x.
    const QMath::Matrix saved = app().mCurrentLayerTransform;
    // The transform is app state, so it is put back right after the call, before anything is
    // compared.
    app().mCurrentLayerTransform = QMath::Matrix(90.0f, Vec3(0, 0, 1));
    const auto [turned, turnedSize] = drawer().getSelectionBounds(true);
    app().mCurrentLayerTransform = saved;
    // After the turn x' runs from -maxY to -minY and y' from minX to maxX. The top left is
    // therefore (-maxY, maxX), and width and height swap.
    expectNear(turned, Vec3(-maxY, maxX, 0));
    expectNear(turnedSize, Vec3(size.y, size.x, 0));
}

// ---- Ants and tint

TEST_F(SelectionGeometryTest, TheAntsPatternRotatesLeftOneBitAStep)
{
    struct Case {
        int phase;
        uint16_t pattern;
    };
    // Bits leaving the top come back at the bottom: 0x1F1F turned by 4 gives 0xF1F1. Both bytes
    // are equal, so the pattern repeats every 8 steps and 17 acts like 1. A phase of -1 turns
    // right, and the low bit moves to the top: 0x8F8F.
    for (const Case& c : {Case{0, 0x1F1F}, Case{1, 0x3E3E}, Case{3, 0xF8F8}, Case{4, 0xF1F1}, Case{8, 0x1F1F},
                          Case{17, 0x3E3E}, Case{-1, 0x8F8F}}) {
        EXPECT_EQ(FavelDrawer::marchingAntsPattern(c.phase), c.pattern) << c.phase;
    }
}

TEST_F(SelectionGeometryTest, TheTintPulsesSaturationAndValueInsideTheirClampedRange)
{
    // The expected pulse is computed from this same time, so it holds as long as the clock does
    // not tick during the test.
    const float t = app().tickState().selectionAnimationTime;
    struct Case {
        Vec4 color;
        float s, v; // clamped
    };
    // Saturation and value are held to 0.05..0.95 before the swing of 0.05 is added, which keeps
    // the sum within 0..1. For (0.2, 0.4, 0.6) the saturation is 0.4 / 0.6 = 2/3 and the value
    // 0.6, so neither is clamped. Alpha passes through.
    for (const Case& c : {Case{Vec4(1, 0, 0, 1), 0.95f, 0.95f}, Case{Vec4(0.02f, 0, 0, 0.5f), 0.95f, 0.05f},
                          Case{Vec4(0.99f, 0.99f, 0.98f, 1), 0.05f, 0.95f},
                          Case{Vec4(0.2f, 0.4f, 0.6f, 0.25f), 2.0f / 3.0f, 0.6f}}) {
        const Vec4 hsv = Vec4::RGBToHSV(drawer().modColorToSelected(c.color));
        EXPECT_NEAR(hsv.y, c.s + 0.05f * std::sin(9.0f * t), 1e-3f);
        EXPECT_NEAR(hsv.z, c.v + 0.05f * std::sin(10.0f * t), 1e-3f);
        EXPECT_FLOAT_EQ(hsv.w, c.color.w);
    }
}

// ---- Flipping

TEST_F(SelectionGeometryTest, FlippingWidensAnEvenRowSpanToAnOddSum)
{
    struct Case {
        int y0, y1, wantY0, wantY1;
    };
    // If y0 + y1 is even, an even y0 moves y1 up by one (2..4 becomes 2..5) and an odd y0 moves
    // down by one (3..5 becomes 2..5). An odd sum stays as it is. Mirroring a row as y0 + y1 - y
    // then swaps even and odd rows: in 2..5, row 3 goes to 4. Negative rows follow the same rule.
    for (const Case& c : {Case{2, 4, 2, 5}, Case{3, 5, 2, 5}, Case{2, 5, 2, 5}, Case{-3, -1, -4, -1}, Case{-2, 0, -2, 1},
                          Case{4, 4, 4, 5}}) {
        int x0 = 7, y0 = c.y0, x1 = 9, y1 = c.y1;
        drawer().adjustBoundsForFlipping(x0, y0, x1, y1);
        EXPECT_EQ(y0, c.wantY0) << c.y0 << ".." << c.y1;
        EXPECT_EQ(y1, c.wantY1) << c.y0 << ".." << c.y1;
        EXPECT_EQ(x0, 7);
        EXPECT_EQ(x1, 9);
    }
}

TEST_F(SelectionGeometryTest, FlippingMirrorsTheHeldCellsWithinTheirBounds)
{
    struct Case {
        bool horizontal, vertical;
        IVec2 from, to;
    };
    // The held block covers columns 3..5 and rows 0..1. Odd rows sit half a column further right,
    // so a horizontal flip takes x to 8 - x in row 1 but to 9 - x in row 0: (3, 1) goes to (5, 1),
    // (3, 0) to (6, 0). A vertical flip swaps the rows, and (3, 1) lands on (4, 0).
    const Case cases[] = {
        {true, false, {3, 1}, {5, 1}}, {true, false, {3, 0}, {6, 0}}, {true, false, {5, 0}, {4, 0}},
        {false, true, {3, 0}, {3, 1}}, {false, true, {3, 1}, {4, 0}}, {true, true, {3, 0}, {6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << c.vertical << " " << c.from.x << "," << c.from.y);
        // The flip changes the buffer in place, so each case starts from a fresh block.
        buffer().clear();
        hold({{3, 0}, {4, 0}, {5, 0}, {3, 1}, {4, 1}, {5, 1}});
        drawer().flipSelection(c.horizontal, c.vertical);
        const Favel* moved = heldWithColor(uint8_t(c.from.x * 16 + c.from.y));
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(IVec2(moved->x, moved->y), c.to);
        EXPECT_EQ(moved->index, c.to.x + c.to.y * FavelApp::FAVEL_WIDTH);
    }

    // Flipping an empty buffer must neither add cells nor create outline entries.
    buffer().clear();
    drawer().flipSelection(true, true);
    EXPECT_TRUE(buffer().favels.empty());
    EXPECT_TRUE(buffer().outlines.cells.empty());
}

TEST_F(SelectionGeometryTest, FlippedOutlinesAndTheirLinksLieOnTheMirroredEdges)
{
    const IVec2 from(3, 0);
    for (const auto& [horizontal, vertical] : {std::pair(true, false), std::pair(false, true), std::pair(true, true)}) {
        SCOPED_TRACE(testing::Message() << horizontal << vertical);
        buffer().clear();
        hold({{3, 0}, {4, 0}, {5, 0}, {3, 1}, {4, 1}, {5, 1}});
        // Every edge of (3, 0) outlined in its own colour, each linked on to the next
        // edge round the cell and back to an edge of the cell to the right.
        OutlineData& data = buffer().outlines.cells[from];
        data.key = from;
        // The colour's low byte holds the slot plus one, so a line can be traced to its old edge
        // after the flip. The link offsets not set here count as zero, meaning the same cell.
        for (int s = 0; s < 6; ++s) {
            Outline& line = data.lines.edit(s);
            line = Outline(0xFF000000u | uint32_t(s + 1), 100, 0, 0);
            line.nextSlot = uint8_t((s + 1) % 6);
            line.prevDX = 1;
            line.prevSlot = uint8_t(s);
        }
        const Vec3 c = drawer().getPosForFavel(from.x, from.y);
        drawer().flipSelection(horizontal, vertical);

        const Favel* moved = heldWithColor(uint8_t(from.x * 16 + from.y));
        ASSERT_NE(moved, nullptr);
        const IVec2 to(moved->x, moved->y);
        const Vec3 c2 = drawer().getPosForFavel(to.x, to.y);
        // One entry, filed under the new position: the old key must not survive the flip.
        ASSERT_EQ(buffer().outlines.cells.size(), 1u);
        ASSERT_EQ(buffer().outlines.cells.count(to), 1u);
        const OutlineData& flipped = buffer().outlines.cells.at(to);
        int lines = 0;
        for (int t = 0; t < OutlineData::kSlots; ++t) {
            const Outline& line = flipped.lines[t];
            if (!line.hasLine())
                continue;
            ++lines;
            // A mirrored line may sit in another slot, so its origin is read from the colour: a
            // low byte of 3 means it came from slot 2.
            const int s = int(line.colorWord() & 0xFF) - 1;
            ASSERT_GE(s, 0);
            EXPECT_EQ(line.width, 100);
            // Both middles are taken relative to their own cell's centre, which cancels the shift
            // of the whole block. For the link to the right-hand neighbour, a horizontal flip must
            // put the edge on the left of the new cell. Middles also don't depend on which end an
            // edge starts from.
            const auto expectMirror = [&](IVec2 oldCell, int oldSlot, IVec2 newCell, int newSlot) {
                expectNear(edgeMiddle(newCell, newSlot) - c2,
                           mirrored(edgeMiddle(oldCell, oldSlot) - c, horizontal, vertical));
            };
            expectMirror(from, s, to, t);
            // A link that lost its slot stops the test here, before kNoSlot is used as an edge
            // number.
            ASSERT_NE(line.nextSlot, Outline::kNoSlot);
            expectMirror(from, (s + 1) % 6, to + IVec2(line.nextDX, line.nextDY), line.nextSlot);
            ASSERT_NE(line.prevSlot, Outline::kNoSlot);
            expectMirror(from + IVec2(1, 0), s, to + IVec2(line.prevDX, line.prevDY), line.prevSlot);
        }
        EXPECT_EQ(lines, 6);
    }
}

TEST_F(SelectionGeometryTest, AnOutlineMirroredOffTheCanvasIsDropped)
{
    // Columns 0..5: (3, 0) mirrors to (6, 0), off the canvas; (4, 0) to (5, 0), on it.
    setCanvas(0, 0, 6, kSide);
    hold({{3, 0}, {4, 0}, {5, 0}, {3, 1}, {4, 1}, {5, 1}});
    for (IVec2 cell : {IVec2(3, 0), IVec2(4, 0)}) {
        OutlineData& data = buffer().outlines.cells[cell];
        data.key = cell;
        data.lines.edit(2) = Outline(0xFF0000FFu, 80, 0, 0);
    }
    drawer().flipSelection(true, false);

    // Gives 0 both for a missing entry and for one without lines, so either way of dropping an
    // outline passes.
    const auto lineCount = [](IVec2 cell) {
        const auto it = buffer().outlines.cells.find(cell);
        if (it == buffer().outlines.cells.end())
            return 0;
        return int(std::count_if(std::begin(it->second.lines), std::end(it->second.lines),
                                 [](const Outline& line) { return line.hasLine(); }));
    };
    EXPECT_EQ(lineCount(IVec2(6, 0)), 0);
    EXPECT_EQ(lineCount(IVec2(5, 0)), 1);
}

} // namespace
