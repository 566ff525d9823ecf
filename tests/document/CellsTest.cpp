/*
 * Checks the cell record and the containers built on it, from single bytes up to whole lists. The
 * first tests fix the record's layout, its paint and visibility rules, and the state of a newly
 * allocated grid. The list tests then add cells of an allocated cel to a FavelList and follow its
 * weights and index bounds, including what its own verification prints when they are spoiled by
 * hand. The last test prunes outline cells through a store that counts how often it is told to
 * invalidate its cache.
 */
#include "DocumentFixture.h"

#include "document/FavelList.h"
#include "document/FavelStore.h"

#include <gtest/gtest.h>

namespace {

using CellRecordTest = DocumentFixture;
using PruneOutlinesTest = DocumentFixture;

TEST_F(CellRecordTest, BytesLieAsStoredAndContentIsTheFirstTwelve)
{
    Cel cel(Cel::FavelCel);
    cel.allocate(false);
    Favel* cell = cel.favelAt(QMath::IVec2(3, 2));
    ASSERT_NE(cell, nullptr);
    const unsigned char content[12] = {0x11, 0x22, 0x33, 0x44, 5, 6, 7, 8, 9, 10, 11, 12};
    Favel::HData h;
    std::memcpy(&h, content, 12);
    // Only the twelve content bytes are set here; the position after them comes from allocate and
    // has to survive the write.
    cell->setHData(h);

    unsigned char bytes[20];
    std::memcpy(bytes, cell, 20);
    const unsigned char position[8] = {3, 0, 2, 0, 35, 0, 0, 0}; // x 3, y 2, index 2 * 16 + 3
    EXPECT_EQ(0, std::memcmp(bytes, content, 12));
    EXPECT_EQ(0, std::memcmp(bytes + 12, position, 8));
    EXPECT_EQ(0x44332211u, cell->colorWord());
}

TEST_F(CellRecordTest, PaintedMeansAnyColourByteVisibleMeansAlpha)
{
    Favel cell{};
    EXPECT_FALSE(cell.isPainted());
    // White with zero alpha is the case that separates the two questions: the cell is painted, yet
    // nothing of it shows.
    cell.color[0] = cell.color[1] = cell.color[2] = 255;
    EXPECT_TRUE(cell.isPainted());
    EXPECT_FALSE(cell.isVisible());
    cell.color[3] = 1;
    EXPECT_TRUE(cell.isVisible());
}

TEST_F(CellRecordTest, NewGridsArePositionedAndZeroOrOpaqueWhite)
{
    for (const bool filled : {false, true}) {
        Cel cel(Cel::FavelCel);
        EXPECT_EQ(cel.favelAt(QMath::IVec2(0, 0)), nullptr) << "no grid before allocate";
        cel.allocate(filled);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const Favel* cell = cel.favelAt(QMath::IVec2(x, y));
                ASSERT_EQ(cell->x, x);
                ASSERT_EQ(cell->y, y);
                ASSERT_EQ(cell->index, x + y * kSide);
                ASSERT_EQ(cell->colorWord(), filled ? 0xFFFFFFFFu : 0u);
                // The fields are joined with OR, so one nonzero bit in any of them fails the
                // check, for the white grid as well as for the zero one.
                ASSERT_EQ(cell->texID | cell->shardShape | cell->reserved[0] | cell->reserved[5], 0);
            }
        }
    }
}

TEST_F(CellRecordTest, ZizIndexDerivesPositionExceptForNoCell)
{
    // The index counts row by row, so 2 * kSide + 5 splits into column 5 and row 2.
    const ZizIndex cell(2 * kSide + 5);
    EXPECT_EQ(cell.x, 5);
    EXPECT_EQ(cell.y, 2);
    EXPECT_FLOAT_EQ(cell.weight, 1.0f);
    // An index of -1 stands for no cell. It is kept as it is, and the weight still defaults to 1.
    const ZizIndex none(-1);
    EXPECT_EQ(none.index, -1);
    EXPECT_FLOAT_EQ(none.weight, 1.0f);
}

class ListFixture : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Without this the cel has no grid, favelAt returns null, and the list would refuse every
        // cell that at() hands it.
        cel.allocate(false);
    }
    WrapZiz at(int index) { return {cel.favelAt(QMath::IVec2(index % kSide, index / kSide)), {}}; }

    Cel cel{Cel::FavelCel};
};

using FavelListAddTest = ListFixture;

TEST_F(FavelListAddTest, ListsEachCellOnceKeepingTheLargerWeight)
{
    FavelList list;
    // An empty list starts its minimum one past the last index and its maximum at 0, so the first
    // cell added can set the minimum.
    EXPECT_EQ(list.minIndex, kSide * kSide);
    // The result is the position of the new entry. A cell that is already listed gives -1, even
    // when its weight is raised, as with 0.9 over 0.5 below.
    EXPECT_EQ(list.uniqueAdd(at(40), 0.5f, 40), 0);
    EXPECT_EQ(list.uniqueAdd(at(7), 0.25f, 7), 1);
    EXPECT_EQ(list.uniqueAdd(at(40), 0.1f, 40), -1);
    EXPECT_FLOAT_EQ(list.weightAt(40), 0.5f);
    EXPECT_EQ(list.uniqueAdd(at(40), 0.9f, 40), -1);
    EXPECT_FLOAT_EQ(list.weightAt(40), 0.9f);
    EXPECT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.minIndex, 7);
    EXPECT_EQ(list.maxIndex, 40);
}

TEST_F(FavelListAddTest, RefusesNullCellsZeroWeightsAndIndicesOffTheGrid)
{
    FavelList list;
    EXPECT_EQ(list.uniqueAdd(WrapZiz{}, 1.0f, 3), -1);
    EXPECT_EQ(list.uniqueAdd(at(3), 0.0f, 3), -1);
    EXPECT_EQ(list.uniqueAdd(at(3), 1.0f, -1), -1);
    // Valid indices end at kSide * kSide - 1, so this is the first one past the grid.
    EXPECT_EQ(list.uniqueAdd(at(3), 1.0f, kSide * kSide), -1);
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(list.maxIndex, 0);
    EXPECT_EQ(list.minIndex, kSide * kSide);
}

TEST_F(FavelListAddTest, FullClearEmptiesAndVerifyFindsNothingThen)
{
    FavelList list;
    for (int i : {3, 99, 200})
        list.uniqueAdd(at(i), 1.0f, i);
    list.fullClear();
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(list.maxIndex, 0);
    EXPECT_EQ(list.minIndex, kSide * kSide);
    // Emptying the entries is not enough: the weight kept per index has to be reset too, or a cell
    // from before would still seem listed.
    EXPECT_FLOAT_EQ(list.weightAt(99), 0.0f);
    testing::internal::CaptureStdout();
    list.verifyList();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(FavelListAddTest, VerifyReportsBrokenBookkeeping)
{
    FavelList list;
    list.uniqueAdd(at(10), 1.0f, 10);
    list.uniqueAdd(at(20), 1.0f, 20);
    // Two faults are planted: a maximum below the listed 20, and an entry list that has lost its
    // last cell.
    list.maxIndex = 15;
    list.entries.pop_back();
    testing::internal::CaptureStdout();
    list.verifyList();
    const std::string out = testing::internal::GetCapturedStdout();
    // The 20 is expected although its entry was just removed, so the true maximum is taken from
    // the per-index marks and not from entries.
    EXPECT_NE(out.find("Bad maxindex in favellist.  15, should be 20\n"), std::string::npos) << out;
    EXPECT_NE(out.find("favellist haz reports 2 members, but we only have 1\n"), std::string::npos) << out;
}

// Counts the invalidations the store asks for.
class CountingStore : public FavelStore {
public:
    Favel* favelAt(QMath::IVec2) override { return nullptr; }
    void dirtyCache() override { ++dirtied; }
    int dirtied = 0;
};

TEST_F(PruneOutlinesTest, ErasesOnlyCellsWithoutLinesAndInvalidatesOnlyThen)
{
    CountingStore store;
    // Asking for a line by index creates its cell if needed, so these two lines put two cells into
    // the map.
    store.outlines.byIndex(lineIndexFor(1, 1, 4)).width = 10;
    store.outlines.byIndex(lineIndexFor(2, 1, 0)).width = 3;
    store.pruneOutlines();
    EXPECT_EQ(store.outlines.cells.size(), 2u);
    EXPECT_EQ(store.dirtied, 0);

    // Cell (2, 1) loses its only line, and cell (5, 5) gets a colour but no width. Both go in one
    // prune, which still invalidates only once.
    store.outlines.byIndex(lineIndexFor(2, 1, 0)).width = 0;
    store.outlines.byIndex(lineIndexFor(5, 5, 9)).color[3] = 255; // colour but no width
    store.pruneOutlines();
    ASSERT_EQ(store.outlines.cells.size(), 1u);
    EXPECT_EQ(store.outlines.cells.begin()->first, QMath::IVec2(1, 1));
    EXPECT_EQ(store.dirtied, 1);
}

} // namespace
