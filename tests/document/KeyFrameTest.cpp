/*
 * Tests the saved record of a KeyFrame and the slot table behind its celInLayer. The record tests
 * write through saved and load through read, comparing with bytes spelled out by hand, so a layout
 * change shows up even if writer and reader change together. Refused input must leave the target
 * equal to a copy taken beforehand. The remaining tests cover cel use, previews and CelSlots
 * itself, where growing storage must not affect what is read.
 */
#include "DocumentFixture.h"

#include "document/KeyFrame.h"

#include <gtest/gtest.h>

namespace {

using KeyFrameRecordTest = DocumentFixture;
using KeyFrameUseTest = DocumentFixture;

std::vector<unsigned char> saved(const KeyFrame& frame)
{
    const std::vector<char> bytes = frame.createSaveData();
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// The size is passed apart from the vector so that a test can offer just a prefix; it must not
// exceed bytes.size().
bool read(KeyFrame& frame, const std::vector<unsigned char>& bytes, size_t size)
{
    return frame.fromData(bytes.data(), unsigned(size));
}

TEST_F(KeyFrameRecordTest, GoldenBytesUpToTheLastUsedSlot)
{
    KeyFrame frame;
    frame.number = 3;
    frame.celInLayer[0] = 7;
    frame.celInLayer[2] = 4095;
    // The slot count is the highest used slot plus one: slot 2 gives 3, and the unused slot 1 is
    // written as 0xFFFFFFFF, which is -1. That makes 1 + 4 + 4 + 3 * 4 = 21 bytes.
    EXPECT_EQ(saved(frame), Bytes().u8(1).u32(3).u32(3).u32(7).u32(0xFFFFFFFFu).u32(4095).v);

    KeyFrame back;
    const std::vector<unsigned char> bytes = saved(frame);
    ASSERT_TRUE(read(back, bytes, bytes.size()));
    EXPECT_EQ(back, frame);
    EXPECT_EQ(back.celInLayer[1], -1);
    EXPECT_EQ(back.celInLayer[3], -1);

    KeyFrame empty;
    EXPECT_EQ(saved(empty), Bytes().u8(1).u32(0xFFFFFFFFu).u32(0).v) << "nine bytes when no layer shows a cel";
}

TEST_F(KeyFrameRecordTest, ReadingResetsTheFrameFirst)
{
    KeyFrame frame;
    // Slot 900 lies far past the single entry of the record read below, so it becomes -1 only if
    // the old table is dropped first.
    frame.celInLayer[900] = 12;
    frame.setPreviewData(ImageData::blank(2, 2));
    ASSERT_TRUE(read(frame, Bytes().u8(1).u32(5).u32(1).u32(2).v, 13));
    EXPECT_EQ(frame.number, 5);
    EXPECT_EQ(frame.celInLayer[0], 2);
    EXPECT_EQ(frame.celInLayer[900], -1);
    EXPECT_FALSE(frame.preview.hasPixels());
    EXPECT_EQ(frame.previewStatus, "New keyframe");
    EXPECT_FALSE(frame.fromData(nullptr, 13));
}

TEST_F(KeyFrameRecordTest, EntriesBeyondTheTableAreReadPast)
{
    // The count of 1030 goes past the last slot, yet the bytes are all present, so the read
    // succeeds and slot 1023 still gets its own entry.
    Bytes record = Bytes().u8(1).u32(0).u32(1030);
    for (int i = 0; i < 1030; ++i)
        record.u32(uint32_t(i % 4096));
    KeyFrame frame;
    ASSERT_TRUE(read(frame, record.v, record.v.size()));
    EXPECT_EQ(frame.celInLayer[1023], 1023);
}

TEST_F(KeyFrameRecordTest, EveryPrefixAndEveryLieIsRefusedLeavingTheFrameAlone)
{
    KeyFrame source;
    source.number = 2;
    source.celInLayer[0] = 1;
    source.celInLayer[1] = 9;
    const std::vector<unsigned char> full = saved(source);
    // Each record is wrong in one field. 0xFFFFFFFE reads as -2, and 4096 is one more than the
    // 4095 that the golden record stores.
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } lies[] = {
        {"a count past the bytes", Bytes().u8(1).u32(0).u32(0xFFFFFFFFu).u32(1).v},
        {"an entry below -1", Bytes().u8(1).u32(0).u32(1).u32(0xFFFFFFFEu).v},
        {"an entry past the cel table", Bytes().u8(1).u32(0).u32(1).u32(4096).v},
        {"a frame past the timeline", Bytes().u8(1).u32(2048).u32(0).v},
    };
    KeyFrame frame;
    frame.number = 11;
    frame.celInLayer[5] = 5;
    // Equality ignores previews, so this comparison does not cover them.
    const KeyFrame before = frame;
    // Two slots make 17 bytes, so lengths 0 to 16 are tried.
    for (size_t n = 0; n < full.size(); ++n) {
        EXPECT_FALSE(read(frame, full, n)) << n;
        EXPECT_EQ(frame, before) << n;
    }
    for (const auto& lie : lies) {
        EXPECT_FALSE(read(frame, lie.bytes, lie.bytes.size())) << lie.what;
        EXPECT_EQ(frame, before) << lie.what;
    }
}

TEST_F(KeyFrameUseTest, OnlyLayersOfTheDocumentCountAndPreviewsDoNotCompare)
{
    KeyFrame frame;
    frame.celInLayer[0] = 3;
    frame.celInLayer[1] = 8;
    EXPECT_TRUE(frame.usesCel(3, app().getLayerCount()));
    // Slot 1 holds cel 8, but usesCel looks only at as many slots as the layer count it is given,
    // here one.
    EXPECT_FALSE(frame.usesCel(8, app().getLayerCount())) << "layer 1 is not in the document";
    app().adoptLayer(new Layer(Layer::LayerPlain));
    EXPECT_TRUE(frame.usesCel(8, app().getLayerCount()));
    app().clearLayers();
    EXPECT_FALSE(frame.usesCel(3, app().getLayerCount()));

    KeyFrame same = frame;
    same.setPreviewData(ImageData::blank(4, 4));
    EXPECT_EQ(same.previewStatus, "");
    EXPECT_TRUE(same == frame);
    same.setPreviewData(ImageData());
    EXPECT_EQ(same.previewStatus, "No preview data");
}

// A table stores only up to its highest written slot; what it stores never shows
// in what it reads, compares or copies.
TEST_F(KeyFrameUseTest, SlotsReadTheSameHoweverMuchIsStored)
{
    // Const matters here: indexing a const table reads without storing, while indexing a mutable
    // one may grow it.
    const CelSlots empty;
    EXPECT_EQ(empty[KeyFrame::kLayerSlots - 1], -1);
    EXPECT_EQ(empty.memorySize(), 0u) << "a read of a const table grows nothing";

    CelSlots wide;
    wide[700] = 4;
    wide[700] = -1; // stored, but reads as the empty table
    EXPECT_EQ(wide.used(), 0u);
    EXPECT_TRUE(wide == empty);
    wide[2] = 9;
    EXPECT_TRUE(wide != empty);
    EXPECT_EQ(wide.used(), 3u);

    // With count 3, slots 0 and 1 take 5 and 6, slot 2 is past the source's stored slots and
    // becomes -1, and slot 3 is outside the count and keeps its 1.
    const struct {
        size_t count;
        std::vector<int32_t> expected; // slots 0 .. 3 after copying the count from {5, 6}
    } copies[] = {{0, {1, 1, 1, 1}}, {1, {5, 1, 1, 1}}, {3, {5, 6, -1, 1}}, {KeyFrame::kLayerSlots, {5, 6, -1, -1}}};
    CelSlots source;
    source[0] = 5;
    source[1] = 6;
    for (const auto& copy : copies) {
        CelSlots target;
        for (size_t i = 0; i < 4; ++i)
            target[i] = 1;
        target.copyFrom(source, copy.count);
        const std::vector<int32_t> got = {target[0], target[1], target[2], target[3]};
        EXPECT_EQ(got, copy.expected) << copy.count;
        EXPECT_LE(target.memorySize(), 8 * sizeof(int32_t)) << "copying reads no further than the stored slots";
    }

    // Unlike writing -1 into a slot, clear also gives up the storage.
    wide.clear();
    EXPECT_EQ(wide.memorySize(), 0u);
    EXPECT_TRUE(wide == empty);
    EXPECT_TRUE(source.contains(6, 2));
    EXPECT_FALSE(source.contains(6, 1));
    EXPECT_TRUE(source.contains(-1, 3)) << "a slot past the stored ones shows no cel";
}

} // namespace
