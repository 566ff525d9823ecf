// Per-frame tables: every edit reads back as it would from a plain array of every
// frame, and the edits that leave the later frames alike make no table.
#include "layers/FrameTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr size_t kFrames = FrameTable<int>::kFrames;

// The same edit on a table and on the array it stands for.
struct Edit {
    std::string what;
    std::function<void(FrameTable<int>&)> onTable;
    std::function<void(std::vector<int>&)> onArray;
    // Whether every frame is stored once the edit is done, not whether this edit caused it:
    // setting frame 5 to 2 and then back to 7 expects true both times, as a table once made is not
    // folded back by a matching value.
    bool makesTable;
};

Edit setFrame(size_t f, int v, bool makesTable)
{
    // The lambdas copy their values, since they run after this function has returned.
    return {"set " + std::to_string(f) + " to " + std::to_string(v), [=](FrameTable<int>& t) { t.set(f, v); },
            [=](std::vector<int>& a) { a[f] = v; }, makesTable};
}

Edit insertAt(size_t f, int v, bool makesTable)
{
    return {"insert " + std::to_string(v) + " at " + std::to_string(f), [=](FrameTable<int>& t) { t.insert(f, v); },
            [=](std::vector<int>& a) {
                // The number of frames is fixed, so an insertion pushes the last frame off the
                // end.
                a.pop_back();
                a.insert(a.begin() + std::ptrdiff_t(f), v);
            },
            makesTable};
}

Edit eraseAt(size_t f, int last, bool makesTable)
{
    return {"erase " + std::to_string(f) + ", last " + std::to_string(last),
            [=](FrameTable<int>& t) { t.erase(f, last); },
            [=](std::vector<int>& a) {
                // The later frames move down by one and the given value fills the place freed at
                // the end.
                a.erase(a.begin() + std::ptrdiff_t(f));
                a.push_back(last);
            },
            makesTable};
}

void expectSame(const FrameTable<int>& table, const std::vector<int>& array, const std::string& what)
{
    // The table is const here on purpose: reading through a writable one would store every frame
    // and spoil the check of allFramesStored that follows.
    for (size_t f = 0; f < kFrames; ++f)
        ASSERT_EQ(table[f], array[f]) << what << ", frame " << f;
}

TEST(FrameTable, EveryEditReadsLikeAnArrayOfEveryFrame)
{
    // Each case starts from frame 0 holding 1 and the later frames 7.
    const std::vector<std::vector<Edit>> cases = {
        {setFrame(0, 3, false), setFrame(5, 7, false)},
        {setFrame(5, 2, true), setFrame(5, 7, true)},
        {setFrame(kFrames - 1, 2, true)},
        {insertAt(4, 7, false), insertAt(0, 7, true)},
        {insertAt(4, 9, true), eraseAt(2, 7, true)},
        {eraseAt(3, 7, false), eraseAt(0, 7, true)},
        {eraseAt(3, 5, true)},
        {setFrame(0, 7, false), insertAt(0, 7, false), eraseAt(0, 7, false)},
    };
    // Frame 0 may differ freely, but the later frames must be alike to need no table. Inserting 7
    // at 4 leaves them all 7, while inserting 7 at 0 pushes the 1 into frame 1 and makes the
    // table; erasing frame 3 with 5 as the last value does so through the final frame.
    for (const std::vector<Edit>& edits : cases) {
        FrameTable<int> table(7);
        table.set(0, 1);
        std::vector<int> array(kFrames, 7);
        array[0] = 1;
        for (const Edit& edit : edits) {
            edit.onTable(table);
            edit.onArray(array);
            expectSame(table, array, edit.what);
            EXPECT_EQ(table.allFramesStored(), edit.makesTable) << edit.what;
        }
    }
}

TEST(FrameTable, AWritableEntryMakesTheTableAndFillForgetsIt)
{
    FrameTable<int> table(4);
    const FrameTable<int>& view = table;
    EXPECT_EQ(view[9], 4);
    EXPECT_FALSE(table.allFramesStored()) << "reading through a const table makes nothing";
    // The write goes through a reference that the table cannot watch, so every frame must be
    // stored before it is handed out.
    table[9] = 5;
    EXPECT_TRUE(table.allFramesStored());
    EXPECT_EQ(view[9], 5);
    EXPECT_EQ(view[8], 4);
    FrameTable<int> copy = table;
    EXPECT_EQ(copy, table);
    copy.set(9, 4);
    EXPECT_NE(copy, table);
    table.fill(2);
    EXPECT_FALSE(table.allFramesStored());
    EXPECT_EQ(view[0], 2);
    EXPECT_EQ(view[kFrames - 1], 2);
}

TEST(FrameTable, ANegativeZeroIsWrittenOverZero)
{
    FrameTable<float> table(0.0f);
    // 0.0f == -0.0f is true, so a comparison with == would take this for no change and lose the
    // sign.
    table.set(3, -0.0f);
    EXPECT_TRUE(table.allFramesStored()) << "values compare by their bytes, so records keep the sign";
    EXPECT_TRUE(std::signbit(std::as_const(table)[3]));
}

TEST(FrameTable, FramesWhereFindsWhatAScanOfEveryFrameFinds)
{
    // Frame 0's value, the later frames' value, and a frame written differently (or none).
    struct Case {
        int first, later;
        size_t writtenFrame;
        int written;
    };
    const Case cases[] = {
        {1, 7, 0, 1}, {9, 7, 0, 9}, {1, 9, 0, 1}, {9, 9, 0, 9}, {1, 7, 5, 9}, {9, 9, kFrames - 1, 1},
    };
    const auto big = [](int v) { return v > 8; };
    for (const Case& c : cases) {
        FrameTable<int> table(c.later);
        table.set(0, c.first);
        // Writing frame 0's own value again changes nothing, so the first four cases search
        // without a table. The fifth should find only frame 5, and the sixth every frame but the
        // last.
        table.set(c.writtenFrame, c.written);
        std::vector<size_t> scanned;
        for (size_t f = 0; f < kFrames; ++f) {
            if (big(std::as_const(table)[f]))
                scanned.push_back(f);
        }
        EXPECT_EQ(table.framesWhere(big), scanned)
            << "first " << c.first << ", later " << c.later << ", frame " << c.writtenFrame << " " << c.written;
    }
}

} // namespace
