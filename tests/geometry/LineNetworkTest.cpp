// The cell-edge line network: numbering, the offset table of a shape, the edge
// under a point, boundary edges of cell sets, touching and connected edges, the
// outline tool's continuations and group outlines.
#include "GeometryFixture.h"
#include "TestModes.h"

#include "document/FavelList.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Allows a distance of 0.001, for the rounding that builds up when a corner is reached by way of
// different cells.
bool same(QMath::Vec3 a, QMath::Vec3 b)
{
    return (a - b).lengthSquared() < 1e-6f;
}

// Counts the edges recorded under this cell. An edge between two cells can be recorded under
// either of them, so the cell named matters.
int countEdgesOf(const std::vector<OutlineIndex>& edges, QMath::IVec2 cell)
{
    return int(std::count_if(edges.begin(), edges.end(), [cell](const OutlineIndex& e) { return e.cell == cell; }));
}

// Uses the grid width current at the time of the call, so the grid must be set up first.
std::vector<int> flat(std::initializer_list<QMath::IVec2> cells)
{
    std::vector<int> out;
    for (const QMath::IVec2& c : cells)
        out.push_back(c.x + c.y * FavelApp::FAVEL_WIDTH);
    return out;
}

} // namespace

TEST_F(GeometryTest, LineIndicesRoundTripAndWrapIntoTheCanvas)
{
    // The width is changed directly to get a worked number and put back a few lines below. The
    // checks in between are EXPECTs, which go on after a failure, so the width is restored either
    // way.
    FavelApp::FAVEL_WIDTH = 512;
    // Thirty slots per cell: (10 + 3 * 512) * 30 + 4 = 1546 * 30 + 4 = 46384.
    const int index = lineIndexFor(10, 3, 4);
    EXPECT_EQ(index, 46384);
    EXPECT_EQ(slotOfLineIndex(index), 4);
    EXPECT_EQ(cellOfLineIndex(index), QMath::IVec2(10, 3));
    FavelApp::FAVEL_WIDTH = kSide;

    setCanvas(0, 0, 64, 64);
    // Column -1 wraps by the canvas's width of 64 to column 63, in row 0.
    EXPECT_EQ(OutlineIndex(-1, 0, 2).lineIndex(), 63 * 30 + 2);
    // Slots run from 0 to 29; one outside that range gives -1 instead of spilling into the next
    // cell's numbers.
    EXPECT_EQ(OutlineIndex(3, 3, -1).lineIndex(), -1);
    EXPECT_EQ(OutlineIndex(3, 3, 30).lineIndex(), -1);
}

TEST_F(GeometryTest, TouchingCodesOfEdges)
{
    struct TouchCase {
        OutlineIndex a, b;
        int code;
    };
    // The code tells which ends meet: 1 when the first edge's end is the second's start, 2 when
    // its start is the second's end, 3 when both starts meet, 4 when both ends meet, 0 for no
    // contact. Slot k runs from corner k to corner k + 1, so slots 0 and 1 of one cell give 1, and
    // swapped they give 2. Code 5 goes before the others, since two views of one edge share both
    // corners.
    const TouchCase cases[] = {
        {{4, 4, 0}, {4, 3, 3}, 5}, // one physical edge seen from both cells
        {{5, 5, 0}, {5, 5, 1}, 1}, {{5, 5, 1}, {5, 5, 0}, 2}, {{5, 5, 0}, {6, 5, 2}, 3},
        {{5, 5, 0}, {5, 4, 4}, 4}, {{5, 5, 0}, {6, 5, 1}, 2}, {{5, 5, 0}, {5, 5, 3}, 0},
        {{5, 5, 0}, {9, 9, 0}, 0},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.cell.x << "," << c.a.cell.y << ":" << c.a.edge << " vs " << c.b.cell.x
                                        << "," << c.b.cell.y << ":" << c.b.edge);
        EXPECT_EQ(drawer().edgesAreTouching(c.a, c.b), c.code);
        // The same question asked with packed line indices must get the same answer; the last
        // argument leaves out contact across the canvas's seam.
        EXPECT_EQ(drawer().edgesAreTouching(c.a.lineIndex(), c.b.lineIndex(), false), c.code);
    }
}

TEST_F(GeometryTest, HexagonOffsetTableMitersReachTheCentreAtTheirLimit)
{
    for (int j = 0; j < 6; ++j) {
        SCOPED_TRACE(j);
        const QMath::Vec3 corner = drawer().getFavelPoint(j, 0, 0), next = drawer().getFavelPoint(j + 1, 0, 0);
        // At a corner of 120 degrees, a line one unit wide needs a miter of 1 / sin 60 = 1.1547.
        const QMath::Vec3 miter = drawer().lineOffset(1, j, 0);
        EXPECT_NEAR(miter.length(), 1.1547005f, 1e-5);
        // The corner where edge j starts is where the edge before it ends, and both entries must
        // be exactly equal or the two lines would show a gap. For j = 0 the edge before is slot 5.
        EXPECT_EQ(drawer().lineOffset(1, (j + 5) % 6, 1), miter);
        // The limit is how far the miter may be stretched before it reaches the centre: 0.6667 /
        // 1.1547 = 0.57735.
        EXPECT_NEAR(drawer().cornerLimit(j), 0.57735f, 1e-4);
        EXPECT_TRUE(same(corner + miter * drawer().cornerLimit(j), QMath::Vec3()));
        const QMath::Vec3 normal = drawer().lineOffset(0, j, 0);
        EXPECT_NEAR(normal.length(), 1.0f, 1e-6);
        EXPECT_NEAR(normal.dot(next - corner), 0.0f, 1e-6);
        // The sum of the two corners points from the centre through the edge's middle, so a
        // negative product means that the normal points into the cell.
        EXPECT_LT(normal.dot(corner + next), 0.0f);
        // The first argument picks 0 for normals or 1 for miters; another value yields a zero
        // vector instead of a read outside the table.
        EXPECT_EQ(drawer().lineOffset(2, j, 0), QMath::Vec3());
    }
}

TEST_F(GeometryTest, OffsetTableOfOtherShapesIsBounded)
{
    SquareDrawer square;
    // A right angle gives a miter of 1 / sin 45, the root of 2. Half of that is 0.707, the
    // distance from the centre of a unit square to its corner.
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(square.lineOffset(1, j, 0).length(), std::sqrt(2.0f), 1e-5);
        EXPECT_NEAR(square.cornerLimit(j), 0.5f, 1e-4);
    }

    // The table holds the corners a mode may have, beyond the line slots of outlines.
    RoundDrawer round;
    // The last valid corner; the checks below step just past it and far past it and expect zero
    // offsets.
    const int last = FavelDrawer::kMaxCorners - 1;
    EXPECT_GT(round.lineOffset(1, last, 0).length(), 0.0f);
    EXPECT_EQ(round.lineOffset(1, last + 1, 0), QMath::Vec3());
    EXPECT_EQ(round.lineOffset(0, 599, 1), QMath::Vec3());
    // Corner 30 is the first one beyond the 30 line slots. A limit below 1 shows that it was
    // computed, because 1 is the answer for a corner outside the table, as the next check has it.
    EXPECT_LT(round.cornerLimit(30), 1.0f);
    EXPECT_EQ(round.cornerLimit(last + 1), 1.0f);
    // Neighbours are limited to the number of line slots, however many corners the shape has.
    EXPECT_LE(round.getNeighborsForFavel(WrapZiz{&cellAt(5, 5), QMath::IVec2(5, 5)}).size(), 30u);
}

TEST_F(GeometryTest, EdgeNearestToAPoint)
{
    const QMath::Vec3 c = pointerCentre(5, 5);
    // Just inside the right-hand edge (slot 5) of cell (5, 5).
    const QMath::Vec3 nearRight(c.x + 0.55f, c.y, 0);
    // The edge is 0.577 from the centre, so this point is only 0.027 away from it; slot 5 runs up
    // the right-hand side from corner 5 to corner 0.
    EXPECT_EQ(drawer().lineIndexAtPos(nearRight, 9999), lineIndexFor(5, 5, 5));
    EXPECT_EQ(drawer().wrappedLineIndexAtPos(nearRight, 9999), OutlineIndex(5, 5, 5));
    // Nothing within a limit below every edge's distance.
    EXPECT_EQ(drawer().wrappedLineIndexAtPos(c, 0.1f), OutlineIndex(0, 0, -1));
    // The nearest edges are 0.577 away and the limit is 0.1. Finding nothing is reported in two
    // ways: slot -1 in the unwrapped form, plain -1 as a line index.
    EXPECT_EQ(drawer().lineIndexAtPos(c, 0.1f), -1);
    // Outside the canvas there is no line index, but the unwrapped edge is found.
    EXPECT_EQ(drawer().lineIndexAtPos(pointerCentre(-2, 3), 9999), -1);
    // The cell stays (-2, 3), so a caller that wants to store a line there has to wrap it first.
    EXPECT_EQ(drawer().wrappedLineIndexAtPos(pointerCentre(-2, 3), 9999).cell, QMath::IVec2(-2, 3));
}

TEST_F(GeometryTest, PathAtAPointOutsideTheCanvasOnlyOnATilingLayer)
{
    // Just inside the right-hand edge of column -1, which is also the left edge of the canvas's
    // first cell in row 4.
    const QMath::Vec3 outside(pointerCentre(-1, 4).x + 0.55f, 4.0f, 0);
    EXPECT_TRUE(drawer().pathAtPos(outside, Path(), 9999).segments.empty());

    setWrap(1);
    const Path path = drawer().pathAtPos(outside, Path(), 9999);
    ASSERT_EQ(path.segments.size(), 1u);
    const OutlineGeometry& g = path.segments[0];
    // The segment holds two columns: the one where the edge shows, -1, and the one where it is
    // stored, 31.
    EXPECT_EQ(g.shownX, -1);
    EXPECT_EQ(g.x, kSide - 1);
    EXPECT_EQ(g.slot, 5);
    // Whole columns, not the canvas's width, which overhangs the last column by half a cell.
    EXPECT_FLOAT_EQ(g.wrapOffset.x, -float(kSide) * kW);
    // Stored cell plus offset gives the shown place: column 31 less 32 columns is column -1.
    EXPECT_TRUE(same(g.cellPosition, centre(kSide - 1, 4) + g.wrapOffset));
}

TEST_F(GeometryTest, EdgesOfCellsOutsideAWrappingCanvasLieOnTheirOwnGridCells)
{
    setWrap(1);
    // The expected corner comes from the cell's own coordinates, with no wrapping. The remainder
    // makes corner 6, the end of slot 5, corner 0 again.
    const auto corner = [](QMath::IVec2 c, int k) {
        return drawer().getPosForFavel(c.x, c.y) + drawer().getFavelPoint(k % 6, c.x, c.y);
    };
    // Beside each side of the canvas, past a corner, and a whole tile away.
    const QMath::IVec2 cells[] = {{-1, 4}, {kSide, 7}, {3, -1}, {6, kSide}, {-1, -2}, {kSide + 1, kSide}, {2 * kSide + 3, 5}};
    // The height of 32 is even, so a row and its wrapped copy agree on the half-column shift; with
    // an odd height the copies would not fit the lattice.
    for (const QMath::IVec2 c : cells) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        for (int slot = 0; slot < 6; ++slot) {
            // The index carries the unwrapped cell, and its geometry must stay there instead of
            // moving to the stored copy inside the canvas.
            const OutlineGeometry g = drawer().getOutlineGeometry(OutlineIndex(c, slot), Outline());
            EXPECT_TRUE(same(g.start, corner(c, slot))) << slot;
            EXPECT_TRUE(same(g.end, corner(c, slot + 1))) << slot;
            EXPECT_TRUE(same(g.cellPosition, drawer().getPosForFavel(c.x, c.y))) << slot;
        }
        // Three edges meet at each corner, as inside the canvas, each seen from both its cells.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(drawer().getConnectedLinesForPoint(corner(c, k), true).size(), 6u) << k;
    }
}

TEST_F(GeometryTest, EdgesTouchAcrossTheSeamOfAWrappingCanvasAsTheirCopiesDo)
{
    setWrap(1);
    // The last column's cells and the first's meet across the left seam, where the last
    // column's copy a canvas of cells to the left lies beside the first.
    int touching = 0;
    // One even and one odd row, and within each the 36 pairs of slots that the two cells can form.
    for (const int row : {4, 5})
        for (int sa = 0; sa < 6; ++sa)
            for (int sb = 0; sb < 6; ++sb) {
                SCOPED_TRACE(testing::Message() << "row " << row << " slots " << sa << "," << sb);
                const OutlineIndex a(kSide - 1, row, sa), b(0, row, sb);
                // The reference: column -1 lies directly beside column 0, so this answer needs no
                // wrapping.
                const int copy = drawer().edgesAreTouching(OutlineIndex(-1, row, sa), b);
                EXPECT_EQ(drawer().edgesAreTouching(a.lineIndex(), b.lineIndex(), true), copy);
                // Without wrapping the cells are 31 columns apart and cannot touch.
                EXPECT_EQ(drawer().edgesAreTouching(a.lineIndex(), b.lineIndex(), false), 0);
                touching += copy != 0;
            }
    // If no pair touched, the comparisons above would hold with nothing but zeros; this makes sure
    // that real contacts were compared.
    EXPECT_GT(touching, 0);
}

TEST_F(GeometryTest, BoundaryEdgesOfTheSelection)
{
    app().setSelectionArea({ZizIndex(5 + 5 * kSide)}, false);
    EXPECT_EQ(drawer().getSelectedLineIndices().size(), 6u);
    // Two neighbours have 12 edges between them. The shared one is dropped from both sides, which
    // leaves 10.
    app().setSelectionArea({ZizIndex(5 + 5 * kSide), ZizIndex(6 + 5 * kSide)}, false);
    const std::vector<OutlineIndex> edges = drawer().getSelectedLineIndices();
    EXPECT_EQ(edges.size(), 10u);
    EXPECT_EQ(std::count(edges.begin(), edges.end(), OutlineIndex(5, 5, 5)), 0);
}

TEST_F(GeometryTest, BoundaryEdgesOfACellListIncludeTheGridBorder)
{
    FavelList list;
    // Cells (31, 2) and (0, 3) have the consecutive indices 95 and 96 but lie at opposite sides of
    // the grid. Looking for neighbours by index plus or minus one would take an edge from each.
    for (const QMath::IVec2 c : {QMath::IVec2(5, 5), QMath::IVec2(6, 5), QMath::IVec2(0, 3), QMath::IVec2(kSide - 1, 2)})
        list.uniqueAdd(WrapZiz{&cellAt(c.x, c.y), c}, 1.0f, c.x + c.y * kSide);
    // An entry without a cell has to be skipped; the total of 5 + 5 + 6 + 6 = 22 leaves no room
    // for edges of (9, 9).
    list.entries.push_back(WrapZiz{nullptr, QMath::IVec2(9, 9)});
    const std::vector<OutlineIndex> edges = drawer().getOutlinesForFavelList(&list);
    EXPECT_EQ(countEdgesOf(edges, QMath::IVec2(5, 5)), 5);
    EXPECT_EQ(countEdgesOf(edges, QMath::IVec2(6, 5)), 5);
    // The left edge of column 0 is a border, not an edge towards the previous row's last cell.
    EXPECT_EQ(countEdgesOf(edges, QMath::IVec2(0, 3)), 6);
    EXPECT_EQ(countEdgesOf(edges, QMath::IVec2(kSide - 1, 2)), 6);
    EXPECT_EQ(edges.size(), 22u);
}

TEST_F(GeometryTest, EdgesConnectedToALineAndToAPoint)
{
    const int line = lineIndexFor(5, 5, 0);
    // At each of the line's two corners two other edges meet it, and each of these is listed once
    // for either cell beside it: 2 * 2 * 2 = 8. The second argument, set below, adds the line
    // itself with its view from the neighbour, making 10.
    const std::vector<OutlineIndex> others = drawer().getConnectedLinesForLine(line, false, false);
    EXPECT_EQ(others.size(), 8u);
    const std::vector<OutlineIndex> all = drawer().getConnectedLinesForLine(line, true, false);
    EXPECT_EQ(all.size(), 10u);
    EXPECT_EQ(std::count(all.begin(), all.end(), OutlineIndex(5, 5, 0)), 1);

    // Three physical edges meet at a corner, each owned by two cells.
    const QMath::Vec3 top = centre(5, 5) + QMath::Vec3(0, 0.6666667f, 0);
    const std::vector<OutlineIndex> atCorner = drawer().getConnectedLinesForPoint(top, false);
    EXPECT_EQ(atCorner.size(), 6u);
    for (const OutlineIndex& e : atCorner) {
        const OutlineGeometry g = drawer().getOutlineGeometry(e, Outline());
        EXPECT_TRUE(same(g.start, top) || same(g.end, top));
    }
    // Slot 1 starts where the line ends, so the end point is its far corner, 2. Slot 3 does not
    // touch the line, and the answer there is the corner where it starts.
    EXPECT_TRUE(same(drawer().getEndPoint(line, lineIndexFor(5, 5, 1)), centre(5, 5) + drawer().getFavelPoint(2, 0, 0)));
    EXPECT_TRUE(same(drawer().getEndPoint(line, lineIndexFor(5, 5, 3)), centre(5, 5) + drawer().getFavelPoint(3, 0, 0)));
}

TEST_F(GeometryTest, ConnectedEdgesNeedACellCel)
{
    // The frame now refers to no cel for this layer, so a valid line index has nothing to connect
    // to and the list is empty.
    app().getKeyFrame(0).celInLayer[0] = -1;
    EXPECT_TRUE(drawer().getConnectedLinesForLine(lineIndexFor(5, 5, 0), true, false).empty());
}

TEST_F(GeometryTest, ContinuationsOfAnOutlinePath)
{
    const QMath::Vec3 c = pointerCentre(5, 5);
    const QMath::Vec3 nearRight(c.x + 0.55f, c.y, 0);
    // With an empty path there is nothing to continue, and the nearest edge is the single
    // candidate.
    const std::vector<Path> first = drawer().getPotentialLines(nearRight, Path(), false);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].segments[0].lineIndex(), lineIndexFor(5, 5, 5));

    Path path = first[0];
    const OutlineGeometry edge = path.segments[0];
    const std::vector<Path> next = drawer().getPotentialLines(nearRight, path, false);
    ASSERT_FALSE(next.empty());
    // Each candidate holds only the new segment, not the path so far. It may join at either end of
    // the path's edge, because a single edge has no direction yet.
    for (const Path& p : next) {
        ASSERT_EQ(p.segments.size(), 1u);
        const OutlineGeometry& g = p.segments[0];
        // Code 5 would be the path's own edge seen from the neighbouring cell, which would lead
        // the outline back over itself.
        EXPECT_NE(drawer().edgesAreTouching(OutlineIndex(g.shownX, g.shownY, g.slot), OutlineIndex(5, 5, 5)), 5);
        EXPECT_TRUE(same(g.start, edge.end) || same(g.end, edge.end) || same(g.start, edge.start) ||
                    same(g.end, edge.start));
    }
    EXPECT_LT(drawer().getPotentialLines(nearRight, path, true).size(), next.size());

    // Edges the stroke has painted are not offered again.
    for (int i = 0; i < kSide * kSide * OutlineData::kSlots; ++i)
        app().getStrokeMask().setLine(i, 1.0f);
    // The mask was filled for the lines of the whole grid, 32 * 32 * 30 of them, so no candidate
    // is left, whichever edges would have been offered.
    EXPECT_TRUE(drawer().getPotentialLines(nearRight, path, false).empty());
    app().clearStrokeMask(true);
    EXPECT_EQ(drawer().getPotentialLines(nearRight, path, false).size(), next.size());
}

TEST_F(GeometryTest, GroupOutlineOfOneCellABlobAndARing)
{
    const std::vector<QMath::Vec3> one = drawer().getLinesForFavelGroup(flat({{5, 5}}));
    // The polyline is closed by repeating its first point: six corners and one more.
    ASSERT_EQ(one.size(), 7u);
    EXPECT_TRUE(same(one.front(), one.back()));

    const std::vector<QMath::Vec3> blob =
        drawer().getLinesForFavelGroup(flat({{5, 5}, {6, 4}, {5, 4}, {4, 5}, {5, 6}, {6, 6}, {6, 5}}));
    // Seven cells have 42 edges. Twelve joints, six around the middle and six between ring
    // neighbours, hide two each, which leaves 18 edges and so 19 points.
    ASSERT_EQ(blob.size(), 19u);
    EXPECT_TRUE(same(blob.front(), blob.back()));
    // Steps of exactly one edge length show that the outline walks from corner to corner without a
    // jump.
    for (size_t i = 0; i + 1 < blob.size(); ++i)
        EXPECT_NEAR((blob[i + 1] - blob[i]).length(), 0.6666667f, 1e-4) << i;

    // A ring has an outer and an inner border, which a single closed polyline cannot follow, so
    // the result is empty rather than one of the two.
    EXPECT_TRUE(drawer().getLinesForFavelGroup(flat({{6, 4}, {5, 4}, {4, 5}, {5, 6}, {6, 6}, {6, 5}})).empty());
    EXPECT_TRUE(drawer().getLinesForFavelGroup({}).empty());
}
