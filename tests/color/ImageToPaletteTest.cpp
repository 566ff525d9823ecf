// A palette from a picture: the colours counted in a bounded sample, rare ones
// dropped, the closest merged until few enough remain, most used first.
#include "color/ImageToPalette.h"
#include "color/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using QMath::Vec4;

namespace {

// A picture of runs of colours (RGBA bytes) filled row by row from the top left.
ImageData picture(int width, int height, const std::vector<std::pair<uint32_t, int>>& runs)
{
    ImageData image = ImageData::blank(width, height);
    int64_t at = 0;
    for (const auto& [word, count] : runs) {
        for (int i = 0; i < count; ++i, ++at)
            std::memcpy(image.pixels + at * 4, &word, 4);
    }
    return image;
}

std::vector<uint32_t> words(const std::vector<Vec4>& colors)
{
    std::vector<uint32_t> out;
    for (const Vec4& c : colors)
        out.push_back(packRGBA8(c));
    return out;
}

uint32_t rgb(int r, int g, int b)
{
    return 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r);
}

} // namespace

TEST(ImageToPalette, FlatColoursComeMostUsedFirstAndEqualOnesByKey)
{
    const uint32_t red = rgb(255, 0, 0), green = rgb(0, 255, 0), blue = rgb(0, 0, 255);
    const ImageData image = picture(10, 10, {{blue, 30}, {green, 30}, {red, 40}});
    EXPECT_EQ(words(Util::imageToPalette(image, 24, false)), (std::vector<uint32_t>{red, green, blue}));
    const ImageData tied = picture(10, 10, {{blue, 50}, {red, 50}});
    EXPECT_EQ(words(Util::imageToPalette(tied, 24, false)), (std::vector<uint32_t>{red, blue}));
}

TEST(ImageToPalette, NearlyClearPixelsAndRareColoursAreLeftOut)
{
    const uint32_t grey = rgb(128, 128, 128);
    const uint32_t faint = 0x0E0000FFu, visible = 0x0F00FF00u; // alpha 14 and 15
    // 100 x 100 is sampled whole; 0.2% of its 9,500 opaque pixels is 19.
    const ImageData image = picture(100, 100, {{faint, 500}, {visible, 19}, {rgb(0, 0, 9), 18}, {grey, 9463}});
    EXPECT_EQ(words(Util::imageToPalette(image, 24, false)), (std::vector<uint32_t>{grey, rgb(0, 255, 0)}));
    // Pictures of many colours keep their rare colours.
    const ImageData small = picture(40, 25, {{rgb(0, 0, 9), 1}, {grey, 999}});
    EXPECT_EQ(words(Util::imageToPalette(small, 24, true)), (std::vector<uint32_t>{grey, rgb(0, 0, 9)}));
    EXPECT_EQ(words(Util::imageToPalette(small, 24, false)), (std::vector<uint32_t>{grey}));
}

TEST(ImageToPalette, APictureAboveTheBudgetIsScaledDown)
{
    // 1000 x 1000 is counted at 110 x 110: both halves keep their colour, and one on
    // ten pixels is too rare in the sample to stay.
    const ImageData image =
        picture(1000, 1000, {{rgb(255, 255, 255), 499000}, {rgb(1, 2, 3), 10}, {rgb(10, 20, 30), 500990}});
    std::vector<uint32_t> result = words(Util::imageToPalette(image, 24, false));
    std::sort(result.begin(), result.end());
    EXPECT_EQ(result, (std::vector<uint32_t>{rgb(10, 20, 30), rgb(255, 255, 255)}));
}

TEST(ImageToPalette, TheRedMeanWeightsDecideWhichPairMergesFirst)
{
    const int d = 40;
    const struct {
        const char* name;
        uint32_t merging[2], kept[2];
    } cases[] = {
        // Blue differences weigh 3 - mean red: less where red is high.
        {"blue apart, red high", {rgb(255, 0, 0), rgb(255, 0, d)}, {rgb(0, 0, 0), rgb(0, 0, d)}},
        // Red differences weigh 2 + mean red: less where red is low.
        {"red apart, red low", {rgb(0, 128, 0), rgb(d, 128, 0)}, {rgb(255 - d, 128, 0), rgb(255, 128, 0)}},
    };
    for (const auto& c : cases) {
        const ImageData image =
            picture(10, 10, {{c.merging[0], 25}, {c.merging[1], 25}, {c.kept[0], 25}, {c.kept[1], 25}});
        const std::vector<uint32_t> result = words(Util::imageToPalette(image, 3, false));
        ASSERT_EQ(result.size(), 3u) << c.name;
        EXPECT_EQ(result[0], packRGBA8((unpackRGBA8(c.merging[0]) + unpackRGBA8(c.merging[1])) * 0.5f)) << c.name;
        EXPECT_EQ(std::vector<uint32_t>(result.begin() + 1, result.end()),
                  (std::vector<uint32_t>{c.kept[0], c.kept[1]}))
            << c.name;
    }
}

TEST(ImageToPalette, MergesDownToTheCountAsked)
{
    std::vector<std::pair<uint32_t, int>> ramp;
    for (int i = 0; i < 64; ++i)
        ramp.push_back({rgb(i * 4, 255 - i * 4, (i * 37) % 256), 4});
    const ImageData image = picture(16, 16, ramp);
    for (int count : {4, 10, 24, 100}) {
        const std::vector<Vec4> colors = Util::imageToPalette(image, count, false);
        EXPECT_EQ(colors.size(), size_t(std::min(count, 64))) << count;
        for (const Vec4& c : colors)
            EXPECT_EQ(c.w, 1.0f);
    }
}

TEST(ImageToPalette, NothingComesOfAClearOrMissingPicture)
{
    EXPECT_TRUE(Util::imageToPalette(ImageData(), 24, false).empty());
    EXPECT_TRUE(Util::imageToPalette(ImageData::blank(8, 8), 24, true).empty());
}
