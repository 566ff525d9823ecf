// The shard mode's copy of a cel's cells: its box and entries, merged supershapes,
// the counts of transparent entries, and the cache kept while the record is unchanged.
#include "DocumentFixture.h"

#include "modes/ShardDrawer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Paints a few cells, asks the cel for its shard geometry and checks the packed entries byte by
// byte. An entry has eight bytes: four of colour, two that mark a merged shape, a count of the
// transparent entries that follow, and a zero. Entries run row by row over a box that is larger
// than the painted area. Merging depends on the shapes and slots of the shard display mode, so the
// fixture makes that mode current first and empties its shapes afterwards.
constexpr uint32_t kRed = 0xFF0000FFu; // bytes R, G, B, A in memory order
constexpr uint32_t kGreen = 0xFF00FF00u;

class ShardGeometry : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        app().getCurrentDrawer(); // makes the display modes
        app().setCurrentDrawer("Shards");
        shards = dynamic_cast<ShardDrawer*>(app().getCurrentDrawer());
        ASSERT_NE(shards, nullptr);
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at its assertion, and then the pointer is null.
        if (shards) {
            shards->mSlots = {};
            shards->mShapes.clear();
        }
        app().setCurrentDrawer(0);
        DocumentFixture::TearDown();
    }

    Cel* cells(std::initializer_list<std::pair<QMath::IVec2, uint32_t>> painted)
    {
        Cel* cel = addCel(Cel::FavelCel);
        for (const auto& [at, color] : painted)
            paint(cel, at.x, at.y, color);
        // The box is derived from the cel's bounds, so they must be brought up to date after
        // painting.
        cel->recalcBounds();
        return cel;
    }

    static const unsigned char* entry(const Cel::ShardGeometry& g, int x, int y)
    {
        // Both ends of the box are inclusive, so a row has x1 - x0 + 1 entries. In a box from (3,
        // 2) to (9, 6), cell (5, 4) is entry 2 * 7 + 2 = 16 and starts at byte 128.
        return g.cells.data + (int64_t(y - g.y0) * (g.x1 - g.x0 + 1) + (x - g.x0)) * Cel::ShardGeometry::kEntryBytes;
    }
    static uint32_t color(const Cel::ShardGeometry& g, int x, int y)
    {
        uint32_t word;
        // Copied instead of cast, because the bytes need not be aligned for a 32-bit read.
        std::memcpy(&word, entry(g, x, y), 4);
        return word;
    }

    ShardDrawer* shards = nullptr;
};

TEST_F(ShardGeometry, TheBoxReachesPastThePaintedCellsWithinTheGrid)
{
    const struct {
        QMath::IVec2 a, b;
        int x0, y0, x1, y1;
    } cases[] = {
        {{3, 2}, {5, 4}, 3, 2, 9, 6},     // four columns and two rows beyond
        {{10, 3}, {14, 15}, 10, 3, 15, 15}, // held to the grid
    };
    for (const auto& c : cases) {
        Cel* cel = cells({{c.a, kRed}, {c.b, kGreen}});
        const Cel::ShardGeometry g = cel->getCompressedGeometry();
        EXPECT_EQ(g.x0, c.x0);
        EXPECT_EQ(g.y0, c.y0);
        EXPECT_EQ(g.x1, c.x1);
        EXPECT_EQ(g.y1, c.y1);
        // The first box has 7 x 5 entries and 280 bytes, the second 6 x 13 entries and 624 bytes.
        ASSERT_EQ(g.cells.size, (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) * 8);
        EXPECT_EQ(color(g, c.a.x, c.a.y), kRed);
        EXPECT_EQ(color(g, c.b.x, c.b.y), kGreen);
        // Only in the second case does the painted cell lie in the last row; in the first that row
        // is margin and has to read as clear.
        EXPECT_EQ(color(g, c.b.x, c.y1), c.b.y == c.y1 ? kGreen : 0u) << "the last row is filled as well";
    }
}

TEST_F(ShardGeometry, EachEntryCountsTheTransparentEntriesAfterIt)
{
    Cel* cel = cells({{{3, 2}, kRed}, {{5, 4}, kGreen}});
    const Cel::ShardGeometry g = cel->getCompressedGeometry();
    // 7 entries a row: (5, 4) is entry 16 of 35.
    EXPECT_EQ(entry(g, 3, 2)[6], 15);
    // The count stops before entry 16: from entry 0 there are 15 clear ones, from entry 1 there
    // are 14. After entry 16 the remaining 18 are clear.
    EXPECT_EQ(entry(g, 4, 2)[6], 14);
    EXPECT_EQ(entry(g, 5, 4)[6], 18);
    EXPECT_EQ(entry(g, 9, 6)[6], 0) << "the last entry";
    for (int y = g.y0; y <= g.y1; ++y)
        for (int x = g.x0; x <= g.x1; ++x)
            EXPECT_EQ(entry(g, x, y)[7], 0);
}

TEST_F(ShardGeometry, AVisibleEntryEndsTheRunBeforeIt)
{
    const Cel::ShardGeometry far = cells({{{0, 0}, kRed}, {{15, 15}, kRed}})->getCompressedGeometry();
    ASSERT_EQ(far.cells.size, 16 * 16 * 8);
    // The box has 256 entries and two are painted, which leaves 254, a count that still fits into
    // one byte.
    EXPECT_EQ(entry(far, 0, 0)[6], 254) << "all between the corners are clear";
    EXPECT_EQ(entry(far, 14, 15)[6], 0);
    const Cel::ShardGeometry faint =
        cells({{{0, 0}, kRed}, {{1, 0}, 0x01000000u}, {{15, 15}, kRed}})->getCompressedGeometry();
    // The faint neighbour ends the run at once, and its own run covers entries 2 to 254, which
    // makes 253.
    EXPECT_EQ(entry(faint, 0, 0)[6], 0) << "alpha 1 is visible";
    EXPECT_EQ(entry(faint, 1, 0)[6], 253);
}

// A shape of two cells anchored at (3, 2): the slot of (3, 2) names it.
TEST_F(ShardGeometry, ShapesWhoseCellsShareAColourAndLieInTheBoxMerge)
{
    const struct {
        const char* name;
        std::vector<QMath::IVec2> members;
        uint32_t neighbour;
        bool disabled;
        bool merges;
    } cases[] = {
        {"same colour", {{0, 0}, {1, 0}}, kRed, false, true},
        {"other colour", {{0, 0}, {1, 0}}, kGreen, false, false},
        {"turned off", {{0, 0}, {1, 0}}, kRed, true, false},
        {"a member left of the box", {{0, 0}, {1, 0}, {-1, 0}}, kRed, false, false},
    };
    for (const auto& c : cases) {
        // Shape 0 is left empty and the tested one is shape 1, the number the slot refers to.
        shards->mShapes = {{}, c.members};
        shards->mSlots = {};
        // Slots are stored row by row over the pattern, so row 2, column 3 is the slot of cell (3,
        // 2).
        ShardDrawer::ShapeSlot& slot = shards->mSlots[2 * ShardDrawer::kPatternSide + 3];
        slot.shape = 1;
        // Indexed by member, so this turns off the second cell of the shape and not its anchor.
        // The merge must then fail although the colours match.
        slot.disabled[1] = c.disabled;
        Cel* cel = cells({{{3, 2}, kRed}, {{4, 2}, c.neighbour}});
        const Cel::ShardGeometry g = cel->getCompressedGeometry();
        EXPECT_EQ(color(g, 3, 2), kRed) << c.name;
        // Byte 4 is set at the anchor alone, byte 5 at both cells. The other cell also gives up
        // its colour, as the anchor now stands for the whole shape.
        EXPECT_EQ(entry(g, 3, 2)[4], c.merges ? 1 : 0) << c.name;
        EXPECT_EQ(entry(g, 3, 2)[5], c.merges ? 1 : 0) << c.name;
        EXPECT_EQ(color(g, 4, 2), c.merges ? 0u : c.neighbour) << c.name;
        EXPECT_EQ(entry(g, 4, 2)[4], 0) << c.name;
        EXPECT_EQ(entry(g, 4, 2)[5], c.merges ? 1 : 0) << c.name;
        // 6 x 3 entries: after a merge all but the anchor are clear.
        EXPECT_EQ(entry(g, 3, 2)[6], c.merges ? 17 : 0) << c.name;
    }
}

TEST_F(ShardGeometry, AnUnchangedRecordGivesTheCachedGeometry)
{
    Cel* cel = cells({{{3, 2}, kRed}});
    const Cel::ShardGeometry first = cel->getCompressedGeometry();
    const Cel::ShardGeometry again = cel->getCompressedGeometry();
    // The same address shows that the stored entries were handed out again; equal contents alone
    // would not prove it.
    EXPECT_EQ(again.cells.data, first.cells.data) << "not built again";
    EXPECT_EQ(again.key, first.key);

    paint(cel, 4, 3, kGreen);
    cel->recalcBounds();
    const Cel::ShardGeometry changed = cel->getCompressedGeometry();
    EXPECT_NE(changed.key, first.key);
    EXPECT_EQ(color(changed, 4, 3), kGreen);

    Cel* instance = addCel(Cel::InstanceCel, 1);
    instance->mProperties.instanceTarget = cel->mUID;
    // The address is compared again: the instance must use the target's entries and not build a
    // copy.
    EXPECT_EQ(instance->getCompressedGeometry().cells.data, changed.cells.data) << "an instance shows its target's";
}

TEST_F(ShardGeometry, OtherModesAndCelsWithoutCellsGetNoEntries)
{
    Cel* image = addCel(Cel::ImageCel);
    const Cel::ShardGeometry none = image->getCompressedGeometry();
    // A key of 0 marks a cel that has no cells to show. A cel with cells gets another key even in
    // a different mode, as checked below, though it has no entries there.
    EXPECT_EQ(none.key, 0);
    EXPECT_FALSE(none.cells.valid);
    EXPECT_FALSE(cells({})->getCompressedGeometry().cells.valid) << "nothing painted";

    Cel* cel = cells({{{3, 2}, kRed}});
    app().setCurrentDrawer(0);
    const Cel::ShardGeometry elsewhere = cel->getCompressedGeometry();
    EXPECT_NE(elsewhere.key, 0);
    EXPECT_EQ(elsewhere.x1, 0);
    EXPECT_FALSE(elsewhere.cells.valid);
    app().setCurrentDrawer("Shards");
    // The cel has not changed since the call that gave no entries, so that empty result must not
    // be served from the cache after the mode switch.
    EXPECT_EQ(color(cel->getCompressedGeometry(), 3, 2), kRed) << "made once the shard mode is current";
}

} // namespace
