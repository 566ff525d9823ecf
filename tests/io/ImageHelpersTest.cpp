// Scaling, repeating, flattening, histograms and the cutting of an image into its pictures.
#include "io/ImageProcessing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Pixel (x, y) has red x % 256, green y % 256, alpha 255.
ImageData ramp(int width, int height)
{
    ImageData image = ImageData::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = image.pixels + (int64_t(y) * width + x) * 4;
            // The cast wraps at 256, so x 300 is stored as 44. A test reading columns beyond 255
            // has to take its expected red modulo 256.
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[3] = 255;
        }
    return image;
}

// Points into the image's own buffer and checks no bounds, so x and y must lie inside the image
// and the image must outlive the pointer.
const unsigned char* pixel(const ImageData& image, int x, int y) { return image.pixels + (int64_t(y) * image.width + x) * 4; }

TEST(SmartScaleImage, CutsTheMiddleToTheAspectThenScalesToExactlyTheSize)
{
    const ImageData square = Util::smartScaleImage(ramp(400, 100), QMath::IVec2(100, 100));
    ASSERT_EQ(square.width, 100);
    ASSERT_EQ(square.height, 100);
    // A square out of 400 x 100 keeps 100 columns, starting at (400 - 100) / 2 = 150. That is
    // already the wanted size, so the red value can be compared exactly.
    EXPECT_EQ(pixel(square, 0, 0)[0], 150) << "the middle square, unscaled";

    const ImageData shrunk = Util::smartScaleImage(ramp(800, 200), QMath::IVec2(100, 100));
    EXPECT_EQ(shrunk.width, 100);
    EXPECT_EQ(shrunk.height, 100);
    // Across columns 300 to 499 the stored red runs from 44 to 243 without wrapping, so blending
    // neighbours is meaningful. The centre is near column 400, red 144, and the tolerance of 3
    // allows for the filter.
    EXPECT_NEAR(pixel(shrunk, 50, 50)[0], (300 + 500) / 2 % 256, 3) << "x 300 to 499, shrunk";

    const ImageData enlarged = Util::smartScaleImage(ramp(10, 10), QMath::IVec2(40, 40));
    ASSERT_EQ(enlarged.width, 40);
    // Each source pixel covers 40 / 10 = 4 columns: 0 to 3 repeat source column 0, and column 4 is
    // the first from source column 1.
    for (const int x : {0, 3})
        EXPECT_EQ(pixel(enlarged, x, 0)[0], 0) << "pixels repeated, not blended";
    EXPECT_EQ(pixel(enlarged, 4, 0)[0], 1);

    const ImageData same = ramp(8, 8);
    // A target with a zero side gives the input back, seen by comparing the buffer pointers rather
    // than the contents.
    EXPECT_EQ(Util::smartScaleImage(same, QMath::IVec2(0, 5)).pixels, same.pixels);
}

TEST(ScaleBuffer, FreesItsSourceOnlyWhenAskedAndItScaled)
{
    unsigned char* source = new unsigned char[4 * 4 * 4]();
    // The sixth argument asks for the source to be freed. It is false here, because the source is
    // used again by the calls below.
    unsigned char* kept = Util::scaleBuffer(source, 4, 4, 2, 2, false, true);
    ASSERT_NE(kept, nullptr);
    delete[] kept;
    EXPECT_EQ(Util::scaleBuffer(source, 4, 4, 0, 2, true, true), nullptr) << "source kept on failure";
    unsigned char* scaled = Util::scaleBuffer(source, 4, 4, 8, 8, true, false);
    ASSERT_NE(scaled, nullptr);
    // Only the result is deleted. The source went with the successful call above, and deleting it
    // here would free it twice.
    delete[] scaled;
    EXPECT_EQ(Util::scaleBuffer(nullptr, 4, 4, 8, 8, false, false), nullptr);
}

TEST(TileImage, RepeatsTheImageAndRefusesZeroCounts)
{
    const ImageData tiled = Util::tileImage(ramp(3, 2), 2, 3);
    ASSERT_EQ(tiled.width, 6);
    ASSERT_EQ(tiled.height, 6);
    // Column 4 is 4 % 3 = 1 and row 5 is 5 % 2 = 1, so the pixel repeats source pixel (1, 1).
    EXPECT_EQ(pixel(tiled, 4, 5)[0], 1);
    EXPECT_EQ(pixel(tiled, 4, 5)[1], 1);
    EXPECT_FALSE(Util::tileImage(ramp(3, 2), 0, 1).hasPixels());
    EXPECT_FALSE(Util::tileImage(ImageData(), 2, 2).hasPixels());
}

TEST(FlattenImageTransparency, LaysThePixelsOverTheColour)
{
    struct Case {
        uint32_t rgba;
        QMath::Vec3 under;
        bool premultiplied;
        int red;
    } cases[] = {
        {0x001E140Au, {0, 0, 0}, false, 0},     {0x001E140Au, {0, 0, 0}, true, 10},
        {0x808080C8u, {1, 1, 1}, false, 227}, {0x808080C8u, {1, 1, 1}, true, 255},
    };
    for (const Case& c : cases) {
        ImageData image = ImageData::blank(1, 1);
        // On a little-endian machine the lowest byte of the word lands in red: 0x808080C8 is red
        // 200 with alpha 128. Straight over white it gives 200 * 128 / 255 + 127, about 227;
        // premultiplied it gives 200 + 127 = 327, held at 255. With alpha 0 the straight red
        // vanishes, while the premultiplied 10 is still added.
        std::memcpy(image.pixels, &c.rgba, 4);
        const ImageData flat = Util::flattenImageTransparency(image, c.under, c.premultiplied);
        EXPECT_EQ(flat.pixels[0], c.red) << std::hex << c.rgba << " " << c.premultiplied;
        EXPECT_EQ(flat.pixels[3], 255);
        EXPECT_NE(flat.pixels, image.pixels) << "a copy";
    }
}

TEST(GenerateHistogram, ScalesTheCountsToTheLargest)
{
    const BinaryData alpha = Util::generateHistogram(ramp(4, 4), 'A');
    ASSERT_EQ(alpha.size, 256);
    EXPECT_EQ(alpha.data[255], 255);
    EXPECT_EQ(alpha.data[0], 0);
    // Reds 0 to 3 occur twice each, so all four share the largest count and reach 255.
    const BinaryData red = Util::generateHistogram(ramp(4, 2), 'r');
    EXPECT_EQ(red.data[0], 255);
    EXPECT_EQ(red.data[3], 255);
    EXPECT_EQ(red.data[4], 0);
    // Without pixels the largest count is zero, yet the result still has its 256 entries.
    const BinaryData none = Util::generateHistogram(ImageData(), 'v');
    ASSERT_EQ(none.size, 256);
    EXPECT_EQ(std::count(none.data, none.data + 256, 0), 256);
}

TEST(BreakImageIntoRegions, JoinsNearbySpecksAndSeparatesFarPictures)
{
    // Sets alpha alone, which is enough to make a pixel count as part of a picture. Nothing is
    // clipped, so the square must fit in the image.
    auto paint = [](ImageData& image, int x0, int y0, int side) {
        for (int y = y0; y < y0 + side; ++y)
            for (int x = x0; x < x0 + side; ++x)
                image.pixels[(int64_t(y) * image.width + x) * 4 + 3] = 255;
    };
    ImageData specks = ImageData::blank(10, 10);
    paint(specks, 2, 2, 1);
    paint(specks, 5, 2, 1);
    const std::vector<SubImage> joined = Util::breakImageIntoRegions(specks);
    // A region reaches across transparent pixels while its box is small.
    ASSERT_EQ(joined.size(), 1u);
    // The region may carry a margin, so only its reach is checked: it has to cover both specks,
    // columns 2 and 5.
    EXPECT_LE(joined[0].position.x, 2);
    EXPECT_GT(joined[0].position.x + joined[0].image.width, 5);

    ImageData squares = ImageData::blank(100, 30);
    paint(squares, 0, 5, 20);
    paint(squares, 60, 5, 20);
    const std::vector<SubImage> apart = Util::breakImageIntoRegions(squares);
    ASSERT_EQ(apart.size(), 2u);
    // Forty clear columns, 20 to 59, lie between the squares. The checks also rely on the left
    // picture coming first in the result.
    EXPECT_LT(apart[0].position.x + apart[0].image.width, 60);
    EXPECT_LE(apart[1].position.x, 60);
    EXPECT_GE(apart[1].position.x + apart[1].image.width, 80);
    EXPECT_TRUE(Util::breakImageIntoRegions(ImageData()).empty());
}

} // namespace
