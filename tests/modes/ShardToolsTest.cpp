// Tools on whole super-shapes: brush footprints, rectangle selection, visible
// line slots, and the steps and bounds that keep moved content on the lattice.
#include "ShardFixture.h"

#include "document/FavelList.h"

#include <vector>

namespace {

using QMath::IVec2;
using QMath::Vec3;

std::set<IVec2> footprint(ShardDrawer& shards, Vec3 p, int size)
{
    FavelList list;
    shards.getFavelgon(p, size, &list);
    std::set<IVec2> cells;
    for (const WrapZiz& z : list.entries)
        EXPECT_TRUE(cells.insert(z.pos).second) << "listed twice: " << z.pos.x << ", " << z.pos.y;
    return cells;
}

} // namespace

TEST_F(ShardTest, FootprintsGrowByWholeSuperShapes)
{
    shards->mShardMode = 6;
    const Vec3 p = pointerAt(14, 13);
    const std::set<IVec2> one = footprint(*shards, p, 1);
    int count = 0;
    const WrapZiz* members = shards->getShardShape(IVec2(14, 13), cel->favels(), false, false, count, nullptr);
    EXPECT_EQ(one, cellsOf(members, count));
    EXPECT_EQ(one.size(), 12u);
    EXPECT_EQ(footprint(*shards, p, 0), one);
    // The second ring adds the six hexagons around it.
    EXPECT_EQ(footprint(*shards, p, 2).size(), 7u * 12u);
    EXPECT_EQ(footprint(*shards, p, 20), footprint(*shards, p, 12));
    // Outside the canvas nothing is added.
    setCanvas(16, 0, kSide, kSide);
    EXPECT_TRUE(footprint(*shards, p, 3).empty());
}

TEST_F(ShardTest, PreserveSuperGridStopsAtOtherModesShapes)
{
    shards->mPreserveSuperGrid = true;
    shards->mShardMode = 1;
    // A mode-0 cell beside a painted Zuravos triangle: the footprint from it spreads
    // over unpainted cells but not into the triangle painted in another mode.
    for (int x = 0; x < 3; ++x)
        for (int y = 12; y < 14; ++y)
            paint(x + 3, y, 0x00ff00, 1);
    paint(2, 13, 0xff0000, 0);
    const std::set<IVec2> cells = footprint(*shards, pointerAt(2, 13), 3);
    for (int x = 3; x < 6; ++x)
        for (int y = 12; y < 14; ++y)
            EXPECT_EQ(cells.count(IVec2(x, y)), 0u) << x << ", " << y;
    EXPECT_GT(cells.size(), 1u);
}

TEST_F(ShardTest, FootprintsInACanvasCornerForgetTheCellsMarkedBefore)
{
    shards->mShardMode = 0;
    // The first footprint marks one cell; the next, beside it, must list it again.
    EXPECT_EQ(footprint(*shards, pointerAt(0, 0), 1), (std::set<IVec2>{{0, 0}}));
    const std::set<IVec2> second = footprint(*shards, pointerAt(1, 0), 2);
    EXPECT_EQ(second.count(IVec2(0, 0)), 1u);
    EXPECT_EQ(footprint(*shards, pointerAt(0, 0), 2), (std::set<IVec2>{{0, 0}, {1, 1}, {1, 0}}));
}

TEST_F(ShardTest, RectangleSelectionTakesWholeShapesOnce)
{
    for (const int mode : {0, 1, 6, 7}) {
        shards->mShardMode = mode;
        const std::vector<ZizIndex> cells = shards->getFavelsInRect(pointerAt(8, 8), pointerAt(14, 12));
        std::set<int> seen;
        for (const ZizIndex& z : cells) {
            EXPECT_TRUE(seen.insert(z.index).second) << "mode " << mode << " twice: " << z.x << ", " << z.y;
            // Every listed cell's whole super-shape is listed.
            int count = 0;
            const WrapZiz* shape = shards->getShardShape(IVec2(z.x, z.y), cel->favels(), false, false, count, nullptr);
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(std::count_if(cells.begin(), cells.end(),
                                        [&](const ZizIndex& c) { return IVec2(c.x, c.y) == shape[i].pos; }),
                          1)
                    << "mode " << mode;
        }
        EXPECT_EQ(seen.count(10 + 10 * kSide), 1u) << "mode " << mode;
        // A second query finds the same: the marks of the first were cleared.
        EXPECT_EQ(shards->getFavelsInRect(pointerAt(8, 8), pointerAt(14, 12)).size(), cells.size());
    }
}

TEST_F(ShardTest, OnlyOutlineEdgesAreVisibleLines)
{
    shards->mShardMode = 1;
    int visible = 0;
    for (int slot = 0; slot < FavelDrawer::kLineSlots; ++slot) {
        const bool shown = shards->lineIsVisible((3 + 12 * kSide) * FavelDrawer::kLineSlots + slot);
        visible += shown;
        if (slot > 2) {
            EXPECT_FALSE(shown);
        }
    }
    EXPECT_GE(visible, 1);
    EXPECT_EQ(shards->getLinesForShard(IVec2(13, 13)).size(), 6u);
    shards->mShardMode = 0;
    EXPECT_EQ(shards->getLinesForShard(IVec2(13, 13)).size(), 3u);
}

TEST_F(ShardTest, MovesAndFlipsKeepTheLattice)
{
    const std::pair<IVec2, IVec2> drags[] = {{{3, 2}, {3, 2}}, {{6, 0}, {6, 0}}, {{3, 0}, {0, 0}},
                                             {{4, 1}, {0, 0}}, {{1, 3}, {0, 0}}, {{-3, -2}, {-3, -2}}};
    for (const auto& [d, want] : drags)
        EXPECT_EQ(shards->fixDragInterval(d), want) << d.x << ", " << d.y;
    int x0 = 5, y0 = 3, x1 = 9, y1 = 6;
    shards->adjustBoundsForFlipping(x0, y0, x1, y1);
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({3, 2, 14, 9}));
    for (const float angle : {-95.0f, 0.0f, 29.0f, 31.0f, 200.0f}) {
        Vec3 position(1.3f, 2.6f, 0), scale(0.3f, -2.7f, 1);
        float a = angle;
        shards->snapLayerTransformToGrid(position, a, scale);
        EXPECT_EQ(std::fmod(std::fabs(a), 60.0f), 0.0f) << angle;
        EXPECT_EQ(scale.x, 1.0f);
        EXPECT_EQ(scale.y, -3.0f);
        // The position lands on a lattice point: whole steps of 3 columns and rows of even sum.
        const float ex = position.x / (3 * shards->mColumnWidth);
        EXPECT_NEAR(ex, std::round(ex), 1e-5f);
        EXPECT_EQ((int(std::round(ex)) + int(std::round(position.y))) % 2, 0);
    }
    EXPECT_TRUE(shards->getSnapAngles(IVec2(), false).empty() == (shards->mShardMode == 0));
    shards->mShardMode = 0;
    EXPECT_EQ(shards->getSnapAngles(IVec2(), true).size(), 2u);
}
