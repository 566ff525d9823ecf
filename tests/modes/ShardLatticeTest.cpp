// The shard lattice: settings and width, cell positions and indexing, the nine
// groupings' tables, neighbours across edges and the super-shape queries.
#include "ShardFixture.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

using QMath::IVec2;
using QMath::Vec3;

} // namespace

// The width is numerator / denominator * 0.6666667, so 3:2 gives 1.0. The setter either adjusts a
// term or refuses the whole pair: a zero denominator is raised to 0.01, while the pairs in the
// loop leave the earlier ratio in place.
TEST_F(ShardTest, TheWidthFollowsTheAspectRatioAndRefusesNonsense)
{
    EXPECT_EQ(shards->mShardMode, 1);
    EXPECT_EQ(shards->mColumnWidth, 0.6666667f);
    shards->setAspectRatio(3, 2);
    EXPECT_EQ(shards->mColumnWidth, 1.0f);
    shards->setAspectRatio(1, 0);
    EXPECT_EQ(shards->mDenominator, 0.01f);
    EXPECT_NEAR(shards->mColumnWidth, 66.66667f, 1e-4f);
    // The pane's boxes at their ends make the narrowest and widest columns taken.
    shards->setAspectRatio(ShardDrawer::kLeastRatioTerm, ShardDrawer::kGreatestRatioTerm);
    EXPECT_NEAR(shards->mColumnWidth, 0.6666667f / 200, 1e-7f);
    shards->setAspectRatio(ShardDrawer::kGreatestRatioTerm, ShardDrawer::kLeastRatioTerm);
    EXPECT_NEAR(shards->mColumnWidth, 0.6666667f * 200, 1e-3f);
    // Refused are terms that are not finite or not positive, and quotients outside 1/200 to 200:
    // 0.05 / 20 is 1/400 and 20 / 0.05 is 400.
    for (const auto& nd : std::vector<std::pair<float, float>>{
             {NAN, 1}, {0, 1}, {-2, 1}, {1, INFINITY}, {1e-30f, 1e30f}, {0.05f, 20}, {20, 0.05f}, {1e-37f, 1}}) {
        // Starting each pair from 1:1 gives a refusal a known result and keeps one pair's outcome
        // from reaching the next.
        shards->setAspectRatio(1, 1);
        shards->setAspectRatio(nd.first, nd.second);
        EXPECT_EQ(shards->mColumnWidth, 0.6666667f) << nd.first << " / " << nd.second;
        EXPECT_EQ(shards->mNumerator, 1.0f);
    }
}

TEST_F(ShardTest, CellsLieOnTheirTileTriangles)
{
    // Triangles are numbered in blocks of 6 columns by 4 rows, two blocks across the 12 x 12 tile
    // and three down. Column -1 wraps to column 11, which is column 5 of the second block: 24 + 5
    // = 29.
    EXPECT_EQ(shards->tileTri(0, 0), 0);
    EXPECT_EQ(shards->tileTri(11, 11), 143);
    EXPECT_EQ(shards->tileTri(12, 0), 0);
    EXPECT_EQ(shards->tileTri(-1, 0), 29);
    const Vec3 c = shards->getPosForFavel(0, 0);
    EXPECT_NEAR(c.x, 0.7777778f, 1e-6f);
    EXPECT_NEAR(c.y, -0.1666667f, 1e-6f);
    // Rows are half a unit high and y falls as the row grows, so twelve rows down is exactly 6
    // lower. Columns scale with the width instead.
    EXPECT_NEAR(shards->getPosForFavel(0, 12).y, c.y - 6, 1e-5f);
    EXPECT_NEAR(shards->getPosForFavel(12, 0).x, c.x + 12 * 0.6666667f, 1e-5f);
    EXPECT_NEAR(shards->getPosForFavel(-1, 0).x, shards->getPosForFavel(11, 0).x - 12 * 0.6666667f, 1e-5f);
    // The tile is 8 by 6 at the default width: its last triangle's corners end there.
    float right = 0, bottom = 0;
    for (int i = 0; i < 3; ++i) {
        right = std::max(right, shards->getPosForFavel(11, 11).x + shards->getFavelPoint(i, 11, 11).x);
        bottom = std::min(bottom, shards->getPosForFavel(11, 11).y + shards->getFavelPoint(i, 11, 11).y);
    }
    EXPECT_NEAR(right, 8, 1e-5f);
    EXPECT_NEAR(bottom, -6, 1e-5f);
}

TEST_F(ShardTest, EveryModeCoversTheTileOnceWithItsOutlines)
{
    // Outline edges per group: one count for every group, or the strips' and blocks' of mode 5.
    const std::vector<std::set<size_t>> outlines = {{3}, {6}, {5}, {5}, {5}, {8, 6}, {12}, {12}, {4}};
    // Groups times members must come to the tile's 144 triangles: 24 groups of 6, 48 of 3, 12 of
    // 12, 72 of 2. Changing a grouping means changing its count here and its outline edges above
    // together.
    const int groups[] = {144, 24, 48, 48, 48, 24, 12, 4, 72};
    for (int m = 0; m < ShardDrawer::kShardModes; ++m) {
        EXPECT_EQ(shards->mNumGroups[m], groups[m]) << "mode " << m;
        std::vector<int> covered(ShardDrawer::kTileTris, 0);
        for (int g = 0; g < shards->mNumGroups[m]; ++g) {
            const ShardDrawer::ShardGroup& group = shards->mGroups[size_t(m)][size_t(g)];
            const int t = group.coreTri;
            // The inverse of tileTri, turning a triangle number back into a cell. For 29, 29 % 24
            // = 5 and the odd block adds 6, giving column 11, row 0.
            const IVec2 core((t % 24) % 6 + ((t / 24) % 2) * 6, (t % 24) / 6 + (t / 48) * 4);
            for (const IVec2 d : group.tris) {
                // A group may reach past the tile's edge; tileTri wraps such a member back in, so
                // it is counted where the repeating pattern puts it.
                const int member = shards->tileTri(core.x + d.x, core.y + d.y);
                ++covered[size_t(member)];
                // mTriGroup is the reverse lookup from triangle to group and has to agree with the
                // member lists.
                EXPECT_EQ(shards->mTriGroup[m][member], g);
            }
            EXPECT_EQ(outlines[size_t(m)].count(group.outlineEdges.size()), 1u)
                << "mode " << m << " group " << g << ": " << group.outlineEdges.size();
        }
        // Exactly one visit for each triangle rules out both gaps and overlaps, which a plain
        // total of 144 would not.
        EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), ShardDrawer::kTileTris) << "mode " << m;
        EXPECT_GT(shards->mOutlineSelectionRadius[m], 0.0f);
    }
}

TEST_F(ShardTest, NeighbourDirectionsFollowTheBlockTable)
{
    struct Row {
        std::vector<int> tris;
        int dirs[3];
    };
    const Row table[] = {
        {{0, 15}, {6, 5, 0}},         {{1, 16}, {2, 6, 5}},        {{2, 3, 12, 17}, {2, 5, 0}},
        {{4, 13}, {2, 3, 5}},         {{5, 14}, {2, 3, 0}},        {{6, 11, 20, 21}, {5, 2, 3}},
        {{7, 22}, {5, 7, 2}},         {{8, 23}, {7, 2, 3}},        {{9, 18}, {5, 0, 3}},
        {{10, 19}, {5, 0, 2}},
    };
    // The ten rows name all 24 triangles of a block once, and the six blocks of the tile repeat
    // the same directions.
    for (const Row& row : table)
        for (int t : row.tris)
            for (int k = 0; k < 6; ++k)
                for (int e = 0; e < 3; ++e)
                    EXPECT_EQ(shards->mNeighborDirs[t + 24 * k][e], row.dirs[e]) << "triangle " << t + 24 * k;
    // Each edge is shared: the cell across it has an edge leading back.
    for (int y = 12; y < 24; ++y)
        for (int x = 12; x < 24; ++x)
            for (int e = 0; e < 3; ++e) {
                // The offsets depend on the row's parity, so the way back has to use the
                // neighbour's own row. Starting at cell 12 keeps neighbours at non-negative rows,
                // where % 2 is a valid index.
                const int* step = Favel::standardNeighbors[y % 2][shards->getNeighborForLine(x, y, e)];
                const IVec2 n(x + step[0], y + step[1]);
                bool back = false;
                for (int f = 0; f < 3; ++f) {
                    const int* s = Favel::standardNeighbors[n.y % 2][shards->getNeighborForLine(n.x, n.y, f)];
                    back = back || IVec2(n.x + s[0], n.y + s[1]) == IVec2(x, y);
                }
                EXPECT_TRUE(back) << x << ", " << y << " edge " << e;
            }
    // A triangle has edges 0 to 2; other numbers answer -1, which must not be used as an index
    // into standardNeighbors.
    EXPECT_EQ(shards->getNeighborForLine(0, 0, 3), -1);
    EXPECT_EQ(shards->getNeighborForLine(0, 0, -1), -1);
}

TEST_F(ShardTest, EveryCellIsFoundAtItsPositionAtSeveralWidths)
{
    // The tiled pass comes last and leaves wrapping on, which the unwrapped lookup after the loop
    // depends on.
    for (const bool tiled : {false, true}) {
        setWrap(tiled ? 1 : 0);
        for (const float n : {0.8660254f, 1.0f, 1.5f}) {
            shards->setAspectRatio(n, 1);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x)
                    ASSERT_EQ(shards->indexAtPos(pointerAt(x, y)), IVec2(x, y))
                        << "width " << shards->mColumnWidth << (tiled ? " tiled " : " ") << x << ", " << y;
        }
    }
    // A tiled layer answers in unwrapped cells, one canvas over.
    shards->setAspectRatio(1, 1);
    const Vec3 canvas = shards->_getCanvasSize();
    EXPECT_EQ(shards->indexAtPos(pointerAt(3, 5) + Vec3(canvas.x, 0, 0)), IVec2(3 + kSide, 5));
    // Positions that are not finite, or whose column would not fit in an int, give (-1, -1). At
    // 3e9 the column would be about 4.5e9, past the int limit of 2147483647.
    for (const Vec3& far : {Vec3(NAN, 0, 0), Vec3(0, INFINITY, 0), Vec3(3e9f, 0, 0)})
        EXPECT_EQ(shards->indexAtPos(far), IVec2(-1, -1));
}

TEST_F(ShardTest, SuperShapesFollowTheModeOrTheCellsOwn)
{
    int count = 0;
    shards->mShardMode = 6;
    const WrapZiz* members = shards->getShardShape(IVec2(14, 13), cel->favels(), false, false, count, nullptr);
    // Collecting positions in a set makes a repeated member show up as a size below 12.
    const std::set<IVec2> hexagon = cellsOf(members, count);
    EXPECT_EQ(hexagon.size(), 12u);
    // All twelve share one centre six triangle centres around it.
    const ZizIndex core = shards->getSupershapeIndexForZiz(IVec2(14, 13));
    for (const IVec2& c : hexagon) {
        EXPECT_EQ(shards->getSupershapeIndexForZiz(c).index, core.index);
        const Vec3 centre = shards->getSupershapePos(shards->getSupershapeIndexForZiz(c));
        EXPECT_NEAR((centre - shards->getSupershapePos(core)).length(), 0, 1e-4f);
    }
    shards->mShardMode = 0;
    // In mode 0 each triangle is its own group, so the index is simply the cell's: 5 + 7 * 32 =
    // 229.
    EXPECT_EQ(shards->getSupershapeIndexForZiz(IVec2(5, 7)).index, 5 + 7 * kSide);
    // With Preserve Super Grid a painted cell keeps its own grouping; a byte
    // outside 0..8 counts as the current one.
    shards->mShardMode = 1;
    shards->mPreserveSuperGrid = true;
    paint(14, 13, 0xff0000, 7);
    const auto shapeSize = [&](IVec2 c) {
        shards->getShardShape(c, cel->favels(), true, false, count, nullptr);
        return count;
    };
    // The expected size is measured by making mode 7 current, so the test does not depend on how
    // much of the shape fits on the canvas.
    shards->mShardMode = 7;
    shards->getShardShape(IVec2(14, 13), cel->favels(), false, false, count, nullptr);
    const int bigVud = count;
    shards->mShardMode = 1;
    EXPECT_EQ(shapeSize(IVec2(14, 13)), bigVud) << "the painted cell's own grouping";
    EXPECT_GT(bigVud, 6);
    paint(14, 13, 0xff0000, 200);
    EXPECT_EQ(shapeSize(IVec2(14, 13)), 6);
    // Clearing the cell also wipes its position and index, so they are put back at once. An empty
    // cell has no grouping of its own, and the current mode's six apply even with the grid
    // preserved.
    cellAt(14, 13) = Favel{};
    cellAt(14, 13).x = 14, cellAt(14, 13).y = 13, cellAt(14, 13).index = 14 + 13 * kSide;
    EXPECT_EQ(shapeSize(IVec2(14, 13)), 6);
    shards->mPreserveSuperGrid = false;
    // Painting stamps the current mode, unless the grid is preserved and the cell painted.
    Favel f{};
    shards->updateModeSpecificData(f);
    EXPECT_EQ(f.shardShape, 1);
    // An alpha of 9 is enough to count as painted, so the stamp of 4 survives although the current
    // mode is 1.
    f.color[3] = 9;
    f.shardShape = 4;
    shards->mPreserveSuperGrid = true;
    shards->updateModeSpecificData(f);
    EXPECT_EQ(f.shardShape, 4);
}

TEST_F(ShardTest, TiledShapesStayWholeAcrossTheSeam)
{
    setWrap(1);
    shards->mShardMode = 6;
    int count = 0;
    // Cell (0, 3) is the core of a hexagon that reaches two columns to the left.
    const WrapZiz* members = shards->getShardShape(IVec2(0, 3), cel->favels(), false, true, count, nullptr);
    ASSERT_EQ(count, 12);
    bool crossed = false;
    for (int i = 0; i < count; ++i) {
        const Favel& f = *members[i].favel;
        crossed = crossed || members[i].pos.x < 0;
        // A member keeps its unwrapped position while its favel pointer leads to the wrapped cell:
        // column -2 becomes (-2 + 32) % 32 = 30. The side is added first because % keeps a
        // negative sign in C++.
        EXPECT_EQ(IVec2(f.x, f.y), IVec2((members[i].pos.x + kSide) % kSide, members[i].pos.y));
    }
    EXPECT_TRUE(crossed);
    // Without wrapping, the members left of column 0 have no cell and are dropped.
    setWrap(0);
    shards->getShardShape(IVec2(0, 3), cel->favels(), false, false, count, nullptr);
    EXPECT_LT(count, 12);
}
