// The Custom mode's tiling: cell centres, the flips and turns of odd columns and
// rows, the neighbours across edges, the cell under a point with the canvas's wrap,
// and shapes with more corners than outlines keep.
#include "document/DocData.h"
#include "modes/CustomFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using QMath::IVec2;
using QMath::Vec3;

namespace {

class CustomTilingTest : public CustomTest {
protected:
    // Changes a copy and hands it to setShape, so that what the mode derives from flips and angles
    // is made again; corners and spacing stay those of the current shape. All six values are set
    // on each call, so one case leaves nothing to the next.
    void layout(uint8_t colH, uint8_t colV, uint8_t rowH, uint8_t rowV, float colAngle, float rowAngle)
    {
        CustomShape shape = custom->mShape;
        shape.colHFlip = colH;
        shape.colVFlip = colV;
        shape.rowHFlip = rowH;
        shape.rowVFlip = rowV;
        shape.colAngleDelta = colAngle;
        shape.rowAngleDelta = rowAngle;
        custom->setShape(shape, false);
    }
    // Cell positions have y up while the lookups take points with y down: the default shape's cell
    // (1, 1) lies at (1.5 kW, -1) and its pointer at (1.5 kW, 1).
    Vec3 pointer(int x, int y)
    {
        const Vec3 p = custom->getPosForFavel(x, y);
        return Vec3(p.x, -p.y, 0);
    }
};

TEST_F(CustomTilingTest, TheDefaultShapeSitsWhereTheHexagonsDo)
{
    EXPECT_EQ(custom->getNumPoints(), 6);
    for (int k = 0; k < 6; ++k)
        expectNear(custom->getFavelPoint(k, 3, 4), Favel::zizPoints[k], "corner");
    expectNear(custom->getPosForFavel(1, 1), Vec3(1.5f * kW, -1, 0), "cell (1, 1)");
    for (const IVec2 cell : {IVec2(0, 0), IVec2(5, 2), IVec2(4, 7), IVec2(31, 31), IVec2(-3, 0), IVec2(-2, -2)})
        expectNear(custom->getPosForFavel(cell.x, cell.y), centre(cell.x, cell.y),
                   "cell " + std::to_string(cell.x) + ", " + std::to_string(cell.y));
    // An odd row above the grid shifts the other way: a column's width apart, the same tiling.
    expectNear(custom->getPosForFavel(-1, -1), Vec3(-1.5f * kW, 1, 0), "cell -1, -1");
    EXPECT_NEAR(custom->getColumnWidth(), kW, kEps);
    EXPECT_EQ(custom->getLayoutType(), 0);
    // getLayoutType follows mShape at once, without a setShape. An offset of 0.25 is still type 2,
    // and 0.26 is type 0 again.
    custom->mShape.rowOffset = 0.25f;
    EXPECT_EQ(custom->getLayoutType(), 2);
    custom->mShape.rowOffset = 0.26f;
    EXPECT_EQ(custom->getLayoutType(), 0);
}

TEST_F(CustomTilingTest, OddColumnsAndRowsMirrorAndTurn)
{
    const Vec3 c0 = Favel::zizPoints[0];
    const Vec3 mirrored(-c0.x, c0.y, 0), upsideDown(c0.x, -c0.y, 0);
    const int last = GridLimits::width - 1;
    // Flips act on odd columns and rows, and a column mirror and a row mirror cancel at (1, 1).
    // Angles are multiplied by the column or row number: 90 a column turns column 2 by 180, and 90
    // a row turns row 1 by 90, which takes (x, y) to (-y, x).
    const struct {
        const char* name;
        uint8_t colH, colV, rowH, rowV;
        float colAngle, rowAngle;
        IVec2 cell;
        Vec3 corner0;
    } cases[] = {
        {"column 1 mirrored", 1, 0, 0, 0, 0, 0, {1, 0}, mirrored},
        {"column 0 not", 1, 0, 0, 0, 0, 0, {0, 0}, c0},
        {"column 2 not", 1, 0, 0, 0, 0, 0, {2, 3}, c0},
        {"column 3 upside down", 0, 1, 0, 0, 0, 0, {3, 2}, upsideDown},
        {"odd row mirrored", 0, 0, 1, 0, 0, 0, {2, 1}, mirrored},
        {"odd column and row unmirrored", 1, 0, 1, 0, 0, 0, {1, 1}, c0},
        {"odd column, even row", 1, 0, 1, 0, 0, 0, {1, 2}, mirrored},
        {"(1, 0) turned 90", 0, 0, 0, 0, 90, 0, {1, 0}, {-c0.y, c0.x, 0}},
        {"(2, 5) turned 180", 0, 0, 0, 0, 90, 0, {2, 5}, {-c0.x, -c0.y, 0}},
        {"row steps turn", 0, 0, 0, 0, 0, 90, {7, 1}, {-c0.y, c0.x, 0}},
        // The last grid column keeps its own matrix, not the next row's column -1.
        {"last column of an even row", 0, 0, 1, 0, 0, 0, {last, 0}, c0},
        {"last column of an odd row", 0, 0, 1, 0, 0, 0, {last, 1}, mirrored},
        {"last column turned by its column", 0, 0, 0, 0, 0, 90, {last, 2}, {-c0.x, -c0.y, 0}},
    };
    for (const auto& c : cases) {
        layout(c.colH, c.colV, c.rowH, c.rowV, c.colAngle, c.rowAngle);
        expectNear(custom->getFavelPoint(0, c.cell.x, c.cell.y), c.corner0, c.name);
        // Cell (0, 0) has an even column and row and zero steps of either angle, so no layout may
        // move its corner.
        expectNear(custom->getFavelPoint(0, 0, 0), c0, std::string(c.name) + ": cell (0, 0)");
    }
}

TEST_F(CustomTilingTest, TheHexagonsProbedNeighboursAreTheStandardOnes)
{
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            // Adding 4 and 6 keeps x and y odd or even as they were, so the loops cover the four
            // pairings.
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(custom->getNeighborForLine(x + 4, y + 6, i), i) << x << ", " << y << " edge " << i;
            EXPECT_EQ(custom->getNeighborForLine(x, y, 6), -1);
        }
}

TEST_F(CustomTilingTest, SquaresFindTheirFourNeighbours)
{
    custom->setShape(CustomDrawer::builtInPresets()[10], false);
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            for (int i = 0; i < 4; ++i) {
                const int k = custom->getNeighborForLine(x, y, i);
                // This has to stop the test, because k indexes the neighbour table next and -1
                // would read before its start.
                ASSERT_GE(k, 0) << "edge " << i;
                const int* d = Favel::standardNeighbors[y % 2][k];
                Vec3 s, e, ms, me;
                // The ends s and e are relative to the cell's centre, so their sum is twice the
                // edge's middle: a right edge from (0.5, -0.5) to (0.5, 0.5) gives (1, 0), the
                // step to the right neighbour.
                custom->getFavelLine(x, y, i, s, e, ms, me, 1, 1);
                // The neighbour's centre lies one unit beyond the edge's middle, through the cell's centre.
                const Vec3 across = custom->getPosForFavel(x + d[0], y + d[1]) - custom->getPosForFavel(x, y);
                expectNear(across, s + e, "edge " + std::to_string(i));
            }
}

TEST_F(CustomTilingTest, TheCellUnderAPointRoundTripsAndWraps)
{
    for (int preset : {0, 7, 10}) {
        custom->setShape(CustomDrawer::builtInPresets()[size_t(preset)], false);
        for (const IVec2 cell : {IVec2(0, 0), IVec2(5, 3), IVec2(31, 31), IVec2(12, 20)}) {
            EXPECT_EQ(custom->indexAtPos(pointer(cell.x, cell.y)), cell) << preset;
            EXPECT_EQ(custom->getFavelIndex(pointer(cell.x, cell.y)), cell.x + cell.y * GridLimits::width);
        }
        // Left of the canvas: found in the canvas's copy, answered outside it.
        EXPECT_EQ(custom->indexAtPos(pointer(-3, 4)), IVec2(-3, 4)) << preset;
        // The index must be -1 here: -3 + 4 * width would be a valid index, that of the cell three
        // from the end of row 3.
        EXPECT_EQ(custom->getFavelIndex(pointer(-3, 4)), -1);
        EXPECT_EQ(custom->indexAtPos(pointer(34, 40)), IVec2(34, 40)) << preset;
    }
    // The corners are still those of preset 10, the last in the loop. Column 3 is turned by 3 * 60
    // = 180 degrees and mirrored, yet each cell must still be found at its own centre.
    layout(1, 0, 1, 1, 60, 0);
    for (const IVec2 cell : {IVec2(1, 0), IVec2(2, 1), IVec2(3, 3)})
        EXPECT_EQ(custom->indexAtPos(pointer(cell.x, cell.y)), cell);
    // Unlike indexAtPos, which answers cells beyond the canvas, this test refuses column 32 even
    // at that cell's own centre.
    EXPECT_FALSE(custom->pointIntersectsFavel(pointer(32, 2), 32, 2));
    EXPECT_TRUE(custom->pointIntersectsFavel(pointer(31, 2), 31, 2));
}

TEST_F(CustomTilingTest, ShapesWithManyCornersKeepThirtyLineSlots)
{
    for (int corners : {40, CustomDrawer::kMaxPoints}) {
        std::vector<Vec3> star;
        for (int k = 0; k < corners; ++k) {
            const double a = k * 6.283185307 / corners;
            // The radius alternates, so the outline has inward corners and its inside needs the
            // triangles checked through mTessPoints.
            const float r = k % 2 ? 0.45f : 0.6f;
            star.push_back(Vec3(float(std::cos(a)) * r, float(std::sin(a)) * r, 0));
        }
        CustomShape shape = shapeOf(star);
        shape.colAngleDelta = 10;
        custom->setShape(shape, false);
        ASSERT_EQ(custom->numLines(), corners);
        EXPECT_FALSE(custom->mTessPoints.empty());
        Vec3 s, e, ms, me;
        custom->getFavelLine(3, 3, corners - 1, s, e, ms, me, 1, 1);
        EXPECT_GT(ms.length(), 0.0f) << "the last corner has its miter";
        // Neighbours are kept for edges 0 to 29 alone, so edge 30 answers -1 although numLines
        // counts it and getFavelLine serves the edges after it.
        EXPECT_EQ(custom->getNeighborForLine(3, 3, 30), -1) << corners;
        EXPECT_TRUE(custom->pointIntersectsFavel(pointer(6, 7), 6, 7)) << corners;
    }
}

} // namespace
