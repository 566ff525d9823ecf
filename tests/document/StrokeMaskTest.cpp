// The stroke mask: each part made at its first write and sized for the grid and the
// display mode's line slots, lines found by their outline index, and the parts
// zeroed apart.
#include "document/Outline.h"
#include "document/StrokeMask.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 8, kHeight = 6, kSlots = 6;

int lineOf(int x, int y, int slot) { return (y * kWidth + x) * OutlineData::kSlots + slot; }

StrokeMask shaped()
{
    StrokeMask mask;
    mask.setShape(kWidth, kHeight, kSlots);
    return mask;
}

TEST(StrokeMask, NothingIsMadeUntilTheFirstWriteAndThenOnlyThatPart)
{
    StrokeMask mask = shaped();
    EXPECT_EQ(mask.cell(5), 0.0f);
    EXPECT_EQ(mask.line(lineOf(1, 1, 2)), 0.0f);
    mask.clear(true);
    mask.clear(false);
    EXPECT_EQ(mask.floatsMade(), 0u);

    // A view taken before the write holds nothing; one taken after reads what was written,
    // and zero past either end of the grid.
    const StrokeMask::View before = mask.cellView();
    mask.setCell(5, 0.5f);
    EXPECT_EQ(mask.floatsMade(), size_t(kWidth * kHeight));
    EXPECT_EQ(mask.cell(5), 0.5f);
    EXPECT_EQ(mask.cell(4), 0.0f);
    EXPECT_EQ(before.count, 0);
    const StrokeMask::View after = mask.cellView();
    EXPECT_EQ(after.at(5), 0.5f);
    EXPECT_EQ(after.at(4), 0.0f);
    EXPECT_EQ(after.at(-1), 0.0f);
    EXPECT_EQ(after.at(kWidth * kHeight), 0.0f);

    // The line part holds the mode's slots for the grid and one column and row past it.
    mask.setLine(lineOf(1, 1, 2), 1.0f);
    EXPECT_EQ(mask.floatsMade(), size_t(kWidth * kHeight + (kWidth + 1) * (kHeight + 1) * kSlots));
}

TEST(StrokeMask, LinesAreKeptByCellAndSlotWithinTheModesSlots)
{
    struct Case {
        const char* name;
        int line;
        bool kept;
    };
    const Case cases[] = {
        {"first slot of the first cell", lineOf(0, 0, 0), true},
        {"last slot of the mode", lineOf(3, 2, kSlots - 1), true},
        {"a slot the mode lacks", lineOf(3, 2, kSlots), false},
        {"last slot of all", lineOf(3, 2, OutlineData::kSlots - 1), false},
        {"the corner past the grid", ((kWidth + 1) * (kHeight + 1) - 1) * OutlineData::kSlots, true},
        {"past the line part", (kWidth + 1) * (kHeight + 1) * OutlineData::kSlots, false},
        {"negative", -1, false},
    };
    for (const Case& c : cases) {
        StrokeMask mask = shaped();
        mask.setLine(c.line, 0.75f);
        EXPECT_EQ(mask.line(c.line), c.kept ? 0.75f : 0.0f) << c.name;
        // No other line shares its float.
        for (int other : {lineOf(0, 0, 0), lineOf(0, 0, 1), lineOf(1, 0, 0), lineOf(3, 2, kSlots - 1), lineOf(4, 2, 0)}) {
            if (other != c.line) {
                EXPECT_EQ(mask.line(other), 0.0f) << c.name << " " << other;
            }
        }
    }
}

TEST(StrokeMask, CellsOutsideTheGridAreNotKept)
{
    StrokeMask mask = shaped();
    for (int64_t index : {int64_t(-1), int64_t(kWidth * kHeight)}) {
        mask.setCell(index, 1.0f);
        EXPECT_EQ(mask.cell(index), 0.0f) << index;
    }
    EXPECT_EQ(mask.floatsMade(), 0u);
}

TEST(StrokeMask, ClearingZeroesOnePartAndANewShapeDropsBoth)
{
    StrokeMask mask = shaped();
    mask.setCell(3, 1.0f);
    mask.setLine(lineOf(2, 2, 1), 1.0f);
    const size_t made = mask.floatsMade();

    mask.clear(true);
    EXPECT_EQ(mask.line(lineOf(2, 2, 1)), 0.0f);
    EXPECT_EQ(mask.cell(3), 1.0f);
    mask.clear(false);
    EXPECT_EQ(mask.cell(3), 0.0f);
    EXPECT_EQ(mask.floatsMade(), made);

    mask.setCell(3, 1.0f);
    mask.setShape(kWidth, kHeight, kSlots); // the same shape keeps the parts
    EXPECT_EQ(mask.cell(3), 1.0f);
    mask.setShape(kWidth, kHeight, 3);
    EXPECT_EQ(mask.floatsMade(), 0u);
    EXPECT_EQ(mask.cell(3), 0.0f);
}

} // namespace
