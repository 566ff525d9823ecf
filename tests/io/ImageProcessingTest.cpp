// Cutting a rectangle out of an image, padding an image to an aspect ratio and
// resampling an image through a transform.
#include "io/ImageProcessing.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A width x height image whose pixel (x, y) has red x + 1, green y + 1, alpha 255.
ImageData numbered(int width, int height)
{
    ImageData image = ImageData::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = image.pixels + (y * width + x) * 4;
            // Counting from 1 keeps red and green above 0 for every pixel, so a copied pixel
            // differs from an empty one in colour as well as in alpha.
            p[0] = uint8_t(x + 1);
            p[1] = uint8_t(y + 1);
            p[3] = 255;
        }
    return image;
}

// Red and green of a pixel as one number, 0 for a transparent pixel.
int at(const unsigned char* pixels, int width, int x, int y)
{
    const unsigned char* p = pixels + (y * width + x) * 4;
    // Pixel (3, 1) of a numbered image reads 4 * 100 + 2 = 402. The two parts stay apart as long
    // as the image has fewer than 100 rows.
    return p[3] ? p[0] * 100 + p[1] : 0;
}

} // namespace

TEST(CropImage, TakesTheRectangleAndPadsWhatLiesOutsideTheImage)
{
    const ImageData image = numbered(4, 3);
    struct Case {
        QMath::IVec2 origin, size;
        // What at() reads in the two opposite corners of the result, 0 where the corner lies
        // outside the source.
        int topLeft, bottomRight;
    };
    // In the first case the corners are source pixels (1, 1) and (2, 2), read as 202 and 303. In
    // the third the far corner would be (4, 3), outside a 4 x 3 image.
    const Case cases[] = {
        {{1, 1}, {2, 2}, 202, 303},   // inside
        {{-1, 0}, {2, 1}, 0, 101},    // a negative origin pads on the left
        {{3, 2}, {2, 2}, 403, 0},     // past the right and bottom edges
        {{9, 9}, {1, 1}, 0, 0},       // wholly outside
    };
    for (const Case& c : cases) {
        const ImageData part = Util::cropImage(image, c.origin, c.size, false, false);
        // The result has the requested size even when little or none of the rectangle meets the
        // image.
        ASSERT_EQ(part.width, c.size.x);
        ASSERT_EQ(part.height, c.size.y);
        EXPECT_EQ(at(part.pixels, part.width, 0, 0), c.topLeft) << c.origin.x << ", " << c.origin.y;
        EXPECT_EQ(at(part.pixels, part.width, part.width - 1, part.height - 1), c.bottomRight)
            << c.origin.x << ", " << c.origin.y;
    }
}

TEST(PadImageToAspectRatio, GrowsTheShortSideAndCentresTheImage)
{
    const ImageData wide = numbered(4, 2);
    int width = 0, height = 0;
    // The returned array belongs to the caller, hence the unique_ptr; the new size comes back
    // through the last two arguments. For ratio 1 the height grows from 2 to 4, with a margin of
    // (4 - 2) / 2 = 1 row above and below.
    std::unique_ptr<unsigned char[]> square(Util::padImageToAspectRatio(wide.pixels, 4, 2, 1.0f, width, height));
    ASSERT_TRUE(square);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(at(square.get(), 4, 0, 0), 0) << "the margin is transparent";
    EXPECT_EQ(at(square.get(), 4, 0, 1), 101) << "the image starts one row down";
    EXPECT_EQ(at(square.get(), 4, 3, 2), 402);

    const ImageData tall = numbered(1, 3);
    std::unique_ptr<unsigned char[]> grown(Util::padImageToAspectRatio(tall.pixels, 1, 3, 1.0f, width, height));
    ASSERT_TRUE(grown);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 3);
    // Here the width grows from 1 to 3, so the only source column ends up in column 1.
    EXPECT_EQ(at(grown.get(), 3, 1, 0), 101);

    // Null pixels or a ratio of zero give no image.
    EXPECT_EQ(Util::padImageToAspectRatio(nullptr, 4, 2, 1.0f, width, height), nullptr);
    EXPECT_EQ(Util::padImageToAspectRatio(wide.pixels, 4, 2, 0.0f, width, height), nullptr);
}

TEST(TransformImage, CoversTheTransformedRectangleAndSamplesThroughTheInverse)
{
    ImageData image = numbered(3, 2);
    // The offset is the image's position in the space being transformed, so it moves along: 1 + 3
    // = 4 across and 0 + 4 = 4 down.
    image.offsetX = 1;
    QMath::Matrix shift;
    // The matrix is stored by columns, which puts the translation in elements 12 and 13.
    shift[12] = 3.0f;
    shift[13] = 4.0f;
    const ImageData moved = Util::transformImage(image, shift, ImageData::SAMPLE_NEAREST);
    ASSERT_TRUE(moved.hasPixels());
    EXPECT_EQ(moved.width, 3);
    EXPECT_EQ(moved.height, 2);
    EXPECT_EQ(moved.offsetX, 4);
    EXPECT_EQ(moved.offsetY, 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(at(moved.pixels, 3, x, y), at(image.pixels, 3, x, y)) << x << ", " << y;

    // A quarter turn about the origin: (x, y) goes to (-y, x).
    QMath::Matrix turn;
    // Elements 0 and 1 are where the x axis goes, (0, 1); elements 4 and 5 are where the y axis
    // goes, (-1, 0).
    turn[0] = 0.0f;
    turn[1] = 1.0f;
    turn[4] = -1.0f;
    turn[5] = 0.0f;
    const ImageData turned = Util::transformImage(numbered(3, 2), turn, ImageData::SAMPLE_NEAREST);
    ASSERT_TRUE(turned.hasPixels());
    // The rectangle 0 to 3 by 0 to 2 turns into -2 to 0 by 0 to 3, so the sides swap and the left
    // edge lies at -2.
    EXPECT_EQ(turned.width, 2);
    EXPECT_EQ(turned.height, 3);
    EXPECT_EQ(turned.offsetX, -2);
    EXPECT_EQ(turned.offsetY, 0);
    EXPECT_EQ(at(turned.pixels, 2, 1, 0), 101) << "the first row becomes the right column";
    // This pixel's centre is (-1.5, 2.5). Turned back it is (2.5, 1.5), inside source pixel (2,
    // 1), which reads 302.
    EXPECT_EQ(at(turned.pixels, 2, 0, 2), 302);
}

TEST(TransformImage, RefusesAnEmptyResultOrNoImage)
{
    const ImageData image = numbered(2, 2);
    QMath::Matrix flat;
    // A zero here squeezes the x axis to nothing: the result would have no width, and the matrix
    // has no inverse to sample through.
    flat[0] = 0.0f;
    const ImageData same = Util::transformImage(image, flat, ImageData::SAMPLE_NEAREST);
    EXPECT_EQ(same.pixels, image.pixels) << "the input comes back";
    EXPECT_FALSE(Util::transformImage(ImageData(), QMath::Matrix(), ImageData::SAMPLE_NEAREST).hasPixels());
}
