/*
 * Checks the geometry of the Voronoi mode's cells: the jitter hash, cell corners and areas, hit
 * testing, neighbours, canvas tracking, brush footprints and shuffling. Most tests set a lattice
 * of known width, row offset and jitter, so that the expected shapes follow from plain geometry,
 * and then read the cells back through cellAt(). Cells are recomputed lazily: a canvas change
 * takes effect when a getter such as getCanvasTopLeft() is called, which is why several tests call
 * it and drop the result.
 */
#include "modes/VoronoiFixture.h"

#include "document/DocData.h"
#include "foundation/UtilMath.h"
#include "support/GridSize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Corner distances from the seed and the edge count of a cell.
std::vector<float> cornerDistances(const VoronoiCell& cell)
{
    std::vector<float> d;
    // Corners are stored relative to the seed, so the length of each one is already its distance
    // from it.
    for (const QMath::Vec3& p : cell.points)
        d.push_back(p.length());
    return d;
}

} // namespace

TEST(VoronoiJitterHash, MatchesValuesWorkedOutByHand)
{
    struct Case {
        unsigned seed;
        int column, row, channel;
        double expected;
    };
    // The cases vary seed, cell and channel separately, and one has a negative column, which must
    // hash as well as the others.
    for (const Case& c : {Case{5, 0, 0, 0, 0.01241295715440668}, Case{5, 0, 0, 1, 0.046863884919725304},
                          Case{5, 3, 7, 0, 0.4934552735618573}, Case{5, 3, 7, 1, 0.5031953358571954},
                          Case{123456, 10, 2, 0, 0.061634496581570476}, Case{5, -1, 4, 1, 0.9415628185689277}}) {
        EXPECT_FLOAT_EQ(jitterHash(c.seed, c.column, c.row, c.channel), float(c.expected))
            << c.seed << " " << c.column << " " << c.row << " " << c.channel;
    }
}

TEST_F(VoronoiTest, TheJitterTableFollowsTheHashOfTheSeed)
{
    // The table has to exist before cellAt() is read. The expected numbers are the hashes of seed
    // 5 at column 3, row 7, so this test depends on the mode starting with that seed.
    voronoi->initAsNeeded();
    const VoronoiCell* cell = voronoi->cellAt(3, 7);
    ASSERT_NE(cell, nullptr);
    // Twice the hash's float, less one, in double precision.
    EXPECT_EQ(cell->jitter[0], float(2.0 * double(float(0.4934552735618573)) - 1.0));
    EXPECT_EQ(cell->jitter[1], float(2.0 * double(float(0.5031953358571954)) - 1.0));
}

// With rows 1 apart, a width of 2/sqrt(3) = 1.1547 and odd rows shifted by half a width, all six
// neighbours are equally far away. Half that distance is 0.577, which puts the corners at 0.577 /
// cos(30 degrees) = 2/3. The area is width times row height, 1.1547.
TEST_F(VoronoiTest, WithoutJitterTheDefaultLatticeGivesRegularHexagons)
{
    lattice(1.1547005f, 0.5f, 0.0f);
    for (const QMath::IVec2 c : {QMath::IVec2(5, 5), QMath::IVec2(6, 6), QMath::IVec2(20, 13)}) {
        const VoronoiCell& cell = *voronoi->cellAt(c.x, c.y);
        ASSERT_EQ(cell.numPoints, 6);
        for (float d : cornerDistances(cell))
            EXPECT_NEAR(d, 2.0f / 3.0f, 1e-3f);
        EXPECT_NEAR(cell.area, 1.1547005f, 1e-3f);
        WrapZiz out[64];
        int count = 0;
        voronoi->getNeighborsForFavel(WrapZiz{&cellAt(c.x, c.y), c}, out, count);
        EXPECT_EQ(count, 6);
        // The cell's seed lies where the lattice puts it.
        EXPECT_NEAR(cell.position.x, (c.x + 0.5f * (c.y % 2)) * 1.1547005f, 1e-4f);
    }
}

TEST_F(VoronoiTest, WidthOneWithoutOffsetsGivesUnitSquares)
{
    lattice(1.0f, 0.0f, 0.0f);
    const VoronoiCell& cell = *voronoi->cellAt(8, 9);
    ASSERT_EQ(cell.numPoints, 4);
    for (const QMath::Vec3& p : cell.points) {
        EXPECT_NEAR(std::fabs(p.x), 0.5f, 1e-4f);
        EXPECT_NEAR(std::fabs(p.y), 0.5f, 1e-4f);
    }
    EXPECT_NEAR(cell.area, 1.0f, 1e-4f);
    // Counter-clockwise: the signed area is positive.
    float signedArea = 0;
    // The shoelace sum is twice the signed area, about 2 for this square; a clockwise corner order
    // would make it negative.
    for (int i = 0; i < 4; ++i)
        signedArea += cell.points[size_t(i)].x * cell.points[size_t((i + 1) % 4)].y
                      - cell.points[size_t(i)].y * cell.points[size_t((i + 1) % 4)].x;
    EXPECT_GT(signedArea, 0);
}

// On a tiling layer indexAtPos() reports the unwrapped column, while getFavelIndex() accepts cells
// inside the canvas only. One tile to the right of (3, 6) therefore gives (3 + kSide, 6) from the
// first and -1 from the second.
TEST_F(VoronoiTest, ASeedHitsItsCellAndATileToTheRightHitsColumnPlusTheWidth)
{
    voronoi->generatePoints(false); // the default jitter 0.2
    setWrap(1);
    for (int y = 0; y < kSide; y += 3)
        for (int x = 0; x < kSide; x += 3) {
            EXPECT_EQ(voronoi->indexAtPos(pointerSeed(x, y)), QMath::IVec2(x, y));
            EXPECT_EQ(voronoi->getFavelIndex(pointerSeed(x, y)), x + y * FavelApp::FAVEL_WIDTH);
            const QMath::Vec3 right = pointerSeed(x, y) + QMath::Vec3(voronoi->getXWrapShift(), 0, 0);
            EXPECT_EQ(voronoi->indexAtPos(right), QMath::IVec2(x + kSide, y));
            EXPECT_EQ(voronoi->getFavelIndex(right), -1);
        }
    setWrap(0);
    EXPECT_EQ(voronoi->indexAtPos(pointerSeed(4, 9)), QMath::IVec2(4, 9));
}

// A neighbour carries two places: pos is where it appears beside the cell asked for, and favel is
// the stored cell it stands for. For (0, 5) the left one has pos (-1, 5) but favel (kSide - 1, 5).
// Without tiling it is left out, so three remain.
TEST_F(VoronoiTest, BorderNeighboursWrapOnATilingLayerOnly)
{
    lattice(1.0f, 0.0f, 0.0f);
    WrapZiz out[64];
    int count = 0;
    setWrap(1);
    voronoi->getNeighborsForFavel(WrapZiz{&cellAt(0, 5), QMath::IVec2(0, 5)}, out, count);
    ASSERT_EQ(count, 4);
    std::set<std::pair<int, int>> shown, stored;
    for (int i = 0; i < count; ++i) {
        shown.insert({out[i].pos.x, out[i].pos.y});
        stored.insert({out[i].favel->x, out[i].favel->y});
    }
    EXPECT_TRUE(shown.count({-1, 5})) << "the left neighbour keeps its place outside the canvas";
    EXPECT_TRUE(stored.count({kSide - 1, 5})) << "and is the opposite border's cell";
    setWrap(0);
    voronoi->getNeighborsForFavel(WrapZiz{&cellAt(0, 5), QMath::IVec2(0, 5)}, out, count);
    EXPECT_EQ(count, 3);
    for (int i = 0; i < count; ++i)
        EXPECT_GE(out[i].pos.x, 0);
}

// The area limit catches cells at the right and bottom ends that were built without all their
// neighbours: such a cell would spread far beyond its usual size of about one width.
TEST_F(VoronoiTest, ACanvasNotAMultipleOfTheChunkIsCoveredWhole)
{
    setCanvas(0, 0, 23, 17);
    voronoi->getCanvasTopLeft();
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) {
            const VoronoiCell& cell = *voronoi->cellAt(x, y);
            EXPECT_GE(cell.numPoints, 3) << x << ", " << y;
            EXPECT_LT(cell.area, 2.0f) << x << ", " << y;
        }
}

// The counter grows by one per recomputed cell. The canvas from (2, 3) to (22, 20) has 20 * 17 =
// 340 cells, and the getters called afterwards must not add to that.
TEST_F(VoronoiTest, ACanvasChangeRebuildsOnceAndNoChangeRebuildsNothing)
{
    voronoi->getCanvasTopLeft();
    const int before = voronoi->cellRecalculations();
    voronoi->getCanvasTopLeft();
    voronoi->_getCanvasSize();
    EXPECT_EQ(voronoi->cellRecalculations(), before);
    setCanvas(2, 3, 22, 20);
    voronoi->getCanvasTopLeft();
    voronoi->_getCanvasSize();
    voronoi->getCanvasTopLeft();
    EXPECT_EQ(voronoi->cellRecalculations(), before + 20 * 17);
}

TEST_F(VoronoiTest, TheCanvasRectangleIsCentredOnTheSeeds)
{
    lattice(1.0f, 0.0f, 0.0f);
    // Untrimmed: the seed box with a margin; trimmed: one tile of the canvas's size.
    app().getDocData().exportBorders = 1;
    // Seeds lie at x = 0 to kSide - 1, with y falling from 0. A margin of 1 on both sides gives a
    // left edge of -1 and a width of kSide + 1; trimmed, half a cell on both sides gives -0.5 and
    // kSide.
    EXPECT_NEAR(voronoi->getCanvasTopLeft().x, -1.0f, 1e-4f);
    EXPECT_NEAR(voronoi->getCanvasTopLeft().y, 1.0f, 1e-4f);
    EXPECT_NEAR(voronoi->_getCanvasSize().x, kSide + 1.0f, 1e-4f);
    app().getDocData().exportBorders = 0;
    EXPECT_NEAR(voronoi->getCanvasTopLeft().x, -0.5f, 1e-4f);
    EXPECT_NEAR(voronoi->_getCanvasSize().x, float(kSide), 1e-4f);
    EXPECT_NEAR(voronoi->_getCanvasSize().y, float(kSide), 1e-4f);
}

TEST(VoronoiRecords, ALargeGridWithASmallCanvasHoldsRecordsForTheCanvasOnly)
{
    testsupport::GridSize grid;
    grid.set(2048);
    testsupport::setCanvas(0, 0, 64, 64);
    VoronoiDrawer mode;
    mode.getCanvasTopLeft();
    // Records reach 10 cells past the canvas but not below cell 0, so 64 + 10 = 74 a side here.
    EXPECT_EQ(mode.recordCount(), size_t(74 * 74));
    EXPECT_GT(mode.cellAt(63, 63)->numPoints, 2);
    testsupport::setCanvas(100, 100, 200, 164);
    mode.getCanvasTopLeft();
    // Away from the grid's border the margin counts on both sides: 100 + 20 = 120 by 64 + 20 = 84.
    EXPECT_EQ(mode.recordCount(), size_t(120 * 84)) << "regrown around the canvas, not the grid";
    EXPECT_GT(mode.cellAt(150, 120)->numPoints, 2);
    FavelApp::instance().resetDocumentSettings();
    grid.restore();
}

TEST_F(VoronoiTest, ABrushOfSizeTwoCoversACellAndItsSixNeighbours)
{
    lattice(1.1547005f, 0.5f, 0.0f);
    std::set<std::pair<int, int>> cells;
    for (const WrapZiz& entry : app().getFavelgon(pointerSeed(9, 9), 2)->entries)
        cells.insert({entry.pos.x, entry.pos.y});
    // Row 9 is odd and shifted right by half a width, so its neighbours above and below are in
    // columns 9 and 10, not 8 and 9.
    EXPECT_EQ(cells, (std::set<std::pair<int, int>>{{9, 9}, {8, 9}, {10, 9}, {9, 8}, {10, 8}, {9, 10}, {10, 10}}));
    EXPECT_EQ(app().getFavelgon(pointerSeed(9, 9), 1)->entries.size(), 1u);
}

TEST_F(VoronoiTest, AShuffleStaysWithinTheSettingsRanges)
{
    // A fixed seed makes the twenty shuffles repeatable, so a failure can be reproduced.
    Util::seedRandom(21);
    for (int i = 0; i < 20; ++i) {
        voronoi->shuffle();
        EXPECT_GE(voronoi->mWidth.current, 0.5f);
        EXPECT_LE(voronoi->mWidth.current, 2.0f);
        EXPECT_EQ(voronoi->mWidth.target, voronoi->mWidth.current);
        EXPECT_GE(voronoi->mRowOffset.current, 0.0f);
        EXPECT_LE(voronoi->mRowOffset.current, 1.0f);
        EXPECT_LE(voronoi->mDiagonalOffset.current, 0.5f);
        EXPECT_GE(voronoi->mJitter, 0.0f);
        EXPECT_LE(voronoi->mJitter, 0.5f);
        EXPECT_FALSE(voronoi->mNeedsPoints) << "the cells follow at once";
        EXPECT_GT(voronoi->cellAt(10, 10)->numPoints, 2);
    }
}
