// Hit testing and region queries: points and segments against a cell, rectangle
// and lasso selections, brush footprints and the cells of a stroke.
#include "GeometryFixture.h"

#include "document/FavelList.h"
#include "modes/ClassicDrawer.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Columns four units wide: a short stroke measures less than one step.
class WideColumnDrawer : public ClassicDrawer {
public:
    // The stroke in StrokeOnWideColumnsTakesAtLeastOneStep is 0.2 units long, which is a twentieth
    // of a column this wide.
    float getColumnWidth() override { return 4.0f; }
};

// Keeps the positions alone. A set drops order and merges duplicates, so a comparison shows which
// cells are covered but not how often; where the count matters, a test checks the size of the list
// itself.
std::set<QMath::IVec2> positionsOf(const std::vector<ZizIndex>& cells)
{
    std::set<QMath::IVec2> out;
    for (const ZizIndex& z : cells)
        out.insert(QMath::IVec2(z.x, z.y));
    return out;
}

// Reads the entry's own position rather than its cell pointer: on a wrapping layer the position
// may lie outside the canvas while the pointer leads to the cell inside.
std::set<QMath::IVec2> positionsOf(const FavelList& list)
{
    std::set<QMath::IVec2> out;
    for (const WrapZiz& z : list.entries)
        out.insert(z.pos);
    return out;
}

} // namespace

TEST_F(GeometryTest, PointsInsideACell)
{
    struct PointCase {
        QMath::Vec3 p;
        bool inside;
    };
    // Row 1 is odd and so shifted right by half a column: the centre is at x = 3.5 columns, and y
    // = +1 because pointer space counts downwards.
    const QMath::Vec3 c = pointerCentre(3, 1);
    // The offsets straddle the hexagon's border. It reaches 0.667 up from the centre and 0.577
    // (0.667 times half the root of 3) to the side, so 0.6 is inside vertically but outside
    // horizontally.
    const PointCase cases[] = {
        {c, true},
        {c + QMath::Vec3(0, -0.6f, 0), true},
        {c + QMath::Vec3(0, -0.7f, 0), false}, // the hexagon reaches 2/3 above its centre
        {c + QMath::Vec3(0.55f, 0, 0), true},
        {c + QMath::Vec3(0.6f, 0, 0), false},
    };
    for (const PointCase& pc : cases)
        EXPECT_EQ(drawer().pointIntersectsFavel(pc.p, 3, 1), pc.inside) << pc.p.x << ", " << pc.p.y;
    // With the canvas starting at column 4, column 3 is outside it, and the centre that was hit
    // above must now miss.
    setCanvas(4, 0, kSide, kSide);
    EXPECT_FALSE(drawer().pointIntersectsFavel(c, 3, 1));
}

TEST_F(GeometryTest, SegmentsCrossingACellBorder)
{
    const QMath::Vec3 c = pointerCentre(3, 1);
    const QMath::IVec2 cell(3, 1);
    // Both ends lie inside the hexagon. What counts is crossing the border, so a segment wholly
    // within the cell is no hit.
    EXPECT_FALSE(drawer().lineIntersectsFavel(c, c + QMath::Vec3(0.2f, 0.1f, 0), cell));
    EXPECT_TRUE(drawer().lineIntersectsFavel(c, c + QMath::Vec3(5, 3, 0), cell));
    // Both ends are outside and the segment passes straight through: a test that looked only at
    // the end points would miss this.
    EXPECT_TRUE(drawer().lineIntersectsFavel(c + QMath::Vec3(-3, 0, 0), c + QMath::Vec3(3, 0, 0), cell));
    EXPECT_FALSE(drawer().lineIntersectsFavel(c + QMath::Vec3(0, 3, 0), c + QMath::Vec3(4, 3, 0), cell));
    // A segment of no length crosses nothing, even at the cell's centre.
    EXPECT_FALSE(drawer().lineIntersectsFavel(c, c, cell));
    setCanvas(4, 0, kSide, kSide);
    EXPECT_FALSE(drawer().lineIntersectsFavel(c, c + QMath::Vec3(5, 3, 0), cell));
}

TEST_F(GeometryTest, BrushFootprintsGrowRingByRing)
{
    struct FootprintCase {
        int radius;
        size_t cells;
    };
    // A radius r of at least 1 covers 1 + 3r(r - 1) cells: 7 for 2, 19 for 3, 397 for 12. Radius 0
    // counts as 1, and 50 gives no more than 12 does. Around (15, 15) even eleven rings stay on
    // the grid, so the canvas edge takes nothing away.
    const FootprintCase cases[] = {{0, 1}, {1, 1}, {2, 7}, {3, 19}, {12, 397}, {50, 397}};
    for (const FootprintCase& fc : cases) {
        const FavelList* list = app().getFavelgon(pointerCentre(15, 15), fc.radius);
        EXPECT_EQ(list->entries.size(), fc.cells) << fc.radius;
    }
    // In an odd row the neighbours above and below are in columns x and x + 1, hence 5 and 6 here;
    // in an even row they would be x - 1 and x.
    const std::set<QMath::IVec2> seven = positionsOf(*app().getFavelgon(pointerCentre(5, 5), 2));
    EXPECT_EQ(seven, (std::set<QMath::IVec2>{{5, 5}, {6, 4}, {5, 4}, {4, 5}, {5, 6}, {6, 6}, {6, 5}}));
}

TEST_F(GeometryTest, FootprintsAtTheCanvasEdgeWrapOnlyWithTheDocument)
{
    // Of the six neighbours of (0, 0) only (1, 0) and (0, 1) are on the canvas; with the cell
    // itself that makes three.
    EXPECT_EQ(app().getFavelgon(pointerCentre(0, 0), 2)->entries.size(), 3u);
    EXPECT_TRUE(app().getFavelgon(pointerCentre(-3, 2), 2)->entries.empty());
    setWrap(1);
    const FavelList* wrapped = app().getFavelgon(pointerCentre(0, 0), 2);
    EXPECT_EQ(wrapped->entries.size(), 7u);
    // A wrapped entry keeps the position where it shows, here (-1, -1), so callers must not use
    // that position as an index into the grid.
    EXPECT_EQ(positionsOf(*wrapped).count(QMath::IVec2(-1, -1)), 1u);
    // The pointer, unlike the position, is wrapped: column -3 leads to the cell in column 32 - 3 =
    // 29.
    EXPECT_EQ(app().getFavelgon(pointerCentre(-3, 2), 1)->entries.at(0).favel, &cellAt(kSide - 3, 2));
}

TEST_F(GeometryTest, FootprintOnACellWithoutAValidIndexIsEmpty)
{
    // Valid indices run from 0 to 1023, so 1024 is the first one past the end. The index stored in
    // the cell decides, although the cell is on the canvas.
    cellAt(4, 4).index = kSide * kSide;
    EXPECT_TRUE(app().getFavelgon(pointerCentre(4, 4), 2)->entries.empty());
    cellAt(4, 4).index = -1;
    EXPECT_TRUE(app().getFavelgon(pointerCentre(4, 4), 2)->entries.empty());
}

TEST_F(GeometryTest, StrokeCoversTheCellsBetweenItsEnds)
{
    FavelList list;
    // A click without movement is a stroke of no length and must still cover the cell under it.
    drawer().getFavelsBetween(pointerCentre(6, 6), pointerCentre(6, 6), &list);
    EXPECT_EQ(positionsOf(list), (std::set<QMath::IVec2>{{6, 6}}));

    // The list still holds (6, 6) from the call before. The expected row has no such cell, so each
    // call has to start by emptying the list it is given.
    drawer().getFavelsBetween(pointerCentre(2, 5), pointerCentre(9, 5), &list);
    std::set<QMath::IVec2> row;
    for (int x = 2; x <= 9; ++x)
        row.insert(QMath::IVec2(x, 5));
    EXPECT_EQ(positionsOf(list), row);
    // The application's reusable list, which each step's footprint must not empty.
    EXPECT_EQ(positionsOf(*app().getFavelsBetween(pointerCentre(2, 5), pointerCentre(9, 5))), row);

    // Size 2 stamps seven cells at each step. Along columns 2 to 9 of odd row 5 this adds columns
    // 1 and 10 at the ends, and columns 2 to 10 in rows 4 and 6, nine cells each.
    app().setBrushSize(2);
    drawer().getFavelsBetween(pointerCentre(2, 5), pointerCentre(9, 5), &list);
    // The row, its two ends, and the rows above and below.
    EXPECT_EQ(list.entries.size(), 8u + 2u + 9u + 9u);

    // A stroke that starts outside the canvas covers only the part inside.
    app().setBrushSize(1);
    // The layer does not wrap, so columns -4 to -1 are dropped instead of appearing at the
    // right-hand side.
    drawer().getFavelsBetween(pointerCentre(-4, 5), pointerCentre(1, 5), &list);
    EXPECT_EQ(positionsOf(list), (std::set<QMath::IVec2>{{0, 5}, {1, 5}}));
}

TEST_F(GeometryTest, StrokeOnWideColumnsTakesAtLeastOneStep)
{
    WideColumnDrawer mode;
    FavelList list;
    // The distance is 0.05 of a column. A step count rounded down to zero would leave the list
    // empty and a short drag would paint nothing.
    mode.getFavelsBetween(QMath::Vec3(4.2f, 5, 0), QMath::Vec3(4.4f, 5, 0), &list);
    EXPECT_FALSE(list.entries.empty());
}

TEST_F(GeometryTest, RectangleSelectsRowsAndColumnsInsideTheCanvas)
{
    // The corners lie far outside on both sides; the rectangle is cut to the canvas rather than
    // refused.
    const std::vector<ZizIndex> all = drawer().getFavelsInRect(QMath::Vec3(-5, -5, 0), QMath::Vec3(100, 100, 0));
    EXPECT_EQ(all.size(), size_t(kSide * kSide));

    // The canvas's far edges are exclusive: columns 2 to 9 and rows 3 to 8, which is 8 by 6 cells.
    setCanvas(2, 3, 10, 9);
    const std::vector<ZizIndex> clipped = drawer().getFavelsInRect(QMath::Vec3(-5, -5, 0), QMath::Vec3(100, 100, 0));
    EXPECT_EQ(clipped.size(), 8u * 6u);
    for (const ZizIndex& z : clipped) {
        EXPECT_TRUE(z.x >= 2 && z.x < 10 && z.y >= 3 && z.y < 9) << z.x << ", " << z.y;
        // Indices count along the grid's width of 32, not the canvas's width of 8: cell (2, 3) is
        // 2 + 3 * 32 = 98.
        EXPECT_EQ(z.index, z.x + z.y * kSide);
        EXPECT_EQ(z.weight, 1.0f);
    }

    setCanvas(0, 0, kSide, kSide);
    const QMath::Vec3 margin(0.2f, 0.2f, 0);
    // One cell in an odd row and one in an even row, so that a half-column shift applied to the
    // wrong rows would pick a neighbour.
    for (const QMath::IVec2 cell : {QMath::IVec2(5, 5), QMath::IVec2(4, 4)}) {
        const QMath::Vec3 c = pointerCentre(cell.x, cell.y);
        EXPECT_EQ(positionsOf(drawer().getFavelsInRect(c - margin, c + margin)), (std::set<QMath::IVec2>{cell}));
    }
}

TEST_F(GeometryTest, LassoSelectsTheCellsWhoseCentresItHolds)
{
    // Fewer than three points enclose no area, so neither an empty lasso nor a line through two
    // centres selects anything.
    EXPECT_TRUE(drawer().getFavelsInLasso({}).empty());
    EXPECT_TRUE(drawer().getFavelsInLasso({centre(5, 5), centre(6, 5)}).empty());

    // Lasso points are in world space, with y upwards, whereas the rectangle above takes pointer
    // space. The box reaches 0.3 beyond two centres; the neighbouring rows are a whole unit away
    // and stay out.
    const QMath::Vec3 a = centre(5, 5), b = centre(6, 5);
    const std::vector<QMath::Vec3> box = {{a.x - 0.3f, a.y - 0.3f, 0}, {b.x + 0.3f, b.y - 0.3f, 0},
                                          {b.x + 0.3f, b.y + 0.3f, 0}, {a.x - 0.3f, a.y + 0.3f, 0}};
    const std::vector<ZizIndex> inside = drawer().getFavelsInLasso(box);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside[0].index, 5 + 5 * kSide);
    EXPECT_EQ(inside[1].index, 6 + 5 * kSide);

    // Beside the canvas: nothing, and nothing wraps in.
    std::vector<QMath::Vec3> beside = box;
    for (QMath::Vec3& p : beside)
        p.x += 100.0f;
    EXPECT_TRUE(drawer().getFavelsInLasso(beside).empty());

    // On a wrapping layer the cells beside the canvas are its wrapped cells.
    setWrap(1);
    // The cells come back with the columns where they show, 32 or more, while their index folds
    // the column into the grid: column 92 would give 92 % 32 = 28.
    const std::vector<ZizIndex> wrapped = drawer().getFavelsInLasso(beside);
    ASSERT_FALSE(wrapped.empty());
    EXPECT_GE(wrapped[0].x, kSide);
    EXPECT_EQ(wrapped[0].index, (wrapped[0].x % kSide) + wrapped[0].y * kSide);

    // A lasso that would scan too many cells is refused.
    EXPECT_TRUE(drawer().getFavelsInLasso({{-1e5f, 1e5f, 0}, {1e5f, 1e5f, 0}, {0, -1e5f, 0}}).empty());
}
