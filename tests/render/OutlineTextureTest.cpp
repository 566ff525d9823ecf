// Packing outline slot colours into an image and back.
#include "render/OutlineTexture.h"

#include <gtest/gtest.h>

#include <cstring>

// sizeFor turns a slot count into image dimensions. A cell takes 30 slots, so 100 cells need 3000
// and get 55 x 55 = 3025. 136 cells make 4080 slots, which still fit 64 x 64 = 4096, while one
// cell more makes 4110, which takes five rows of 1024.
TEST(OutlineTexture, IsNearSquareUntil4096SlotsThen1024Wide)
{
    struct Case {
        int cells;
        int width, height;
    };
    for (const Case c : {Case{1, 6, 5}, Case{100, 55, 55}, Case{136, 64, 64}, Case{137, 1024, 5}, Case{200, 1024, 6}}) {
        const QMath::IVec2 size = OutlineTexture::sizeFor(int64_t(c.cells) * OutlineData::kSlots);
        EXPECT_EQ(size.x, c.width) << c.cells << " cells";
        EXPECT_EQ(size.y, c.height) << c.cells << " cells";
    }
    EXPECT_EQ(OutlineTexture::sizeFor(4).x, 4) << "never narrower than 4";
}

TEST(OutlineTexture, SlotsGoInKeyOrderAndComeBackOnlyWhereALineIs)
{
    OutlineMap map;
    map.cells[QMath::IVec2(5, 1)];
    map.cells[QMath::IVec2(0, 0)];
    // Held only once both cells exist: inserting a cell may move the others' entries.
    OutlineData& later = map.cells.at(QMath::IVec2(5, 1));
    OutlineData& first = map.cells.at(QMath::IVec2(0, 0));
    first.lines.edit(29) = Outline(0x11223344u, 9, 0, 0);
    later.lines.edit(2) = Outline(0x55667788u, 9, 0, 0);
    later.lines.edit(3).setColorWord(0x01020304u); // a colour without a line

    ImageData image = OutlineTexture::pack(map);
    // Two cells make 60 slots, so the side is 8 and the last four of the 64 pixels belong to no
    // slot.
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 8);
    auto word = [&](int k) {
        uint32_t w;
        std::memcpy(&w, image.pixels + k * 4, 4);
        return w;
    };
    EXPECT_EQ(word(29), 0x11223344u);
    // The cell at (0, 0) sorts before (5, 1) though it was inserted second, so the other cell's
    // slot 2 lands at 30 + 2.
    EXPECT_EQ(word(32), 0x55667788u);
    EXPECT_EQ(word(33), 0x01020304u);
    EXPECT_EQ(word(60), 0u) << "past the last slot";

    // With every byte flipped, no pixel equals its slot any more, so a write to a slot without a
    // line would show.
    for (int64_t k = 0; k < image.byteCount(); ++k)
        image.pixels[k] = uint8_t(~image.pixels[k]);
    ASSERT_TRUE(OutlineTexture::unpack(image, map));
    EXPECT_EQ(first.lines[29].colorWord(), ~0x11223344u);
    EXPECT_EQ(later.lines[2].colorWord(), ~0x55667788u);
    EXPECT_EQ(later.lines[3].colorWord(), 0x01020304u);
    EXPECT_EQ(first.lines[0].colorWord(), 0u);

    EXPECT_FALSE(OutlineTexture::unpack(ImageData::blank(4, 4), map)) << "an image of another size";
    EXPECT_EQ(later.lines[2].colorWord(), ~0x55667788u);
}
