/*
 * Checks an RGBA image type whose copies share one reference-counted pixel buffer, and the
 * operations built on it: hashing, sampling, reframing, deltas and colour counts. Most tests build
 * an image with blank() or patterned(), change it through setPixel(), and compare results with
 * pixelAt() and packed() or with samePixels(). Since copies share pixels, a test that needs an
 * independent image takes a clone(). Several ownership tests end without a check of their own and
 * rely on an address sanitizer to report a double free or a use after free.
 */
#include "foundation/ImageData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// RGBA bytes of one pixel, in memory order.
struct Px {
    unsigned char r, g, b, a;
};

// Red goes into the lowest byte and alpha into the highest, so opaque red {255, 0, 0, 255} becomes
// 0xFF0000FF. Alpha is widened to unsigned first, because shifting 128 or more by 24 bits does not
// fit a signed 32-bit int.
uint32_t packed(Px p)
{
    return p.r | (p.g << 8) | (p.b << 16) | (uint32_t(p.a) << 24);
}

Px pixelAt(const ImageData& image, int x, int y)
{
    // Coordinates are local to the image and ignore its offset. Nothing is range-checked, so
    // callers must stay within width and height.
    const unsigned char* p = image.pixels + (y * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void setPixel(ImageData& image, int x, int y, Px px)
{
    // Writes into the shared buffer, so every copy of the image sees the change. A hash calculated
    // earlier is not updated.
    std::memcpy(image.pixels + (y * image.width + x) * 4, &px, 4);
}

// A w x h image at (ox, oy) whose pixels depend on their canvas position and a seed.
ImageData patterned(int w, int h, int ox, int oy, int seed)
{
    // With offset (3, 5) and seed 2 the first pixel is red 3 * 7 + 2 = 23, green 5 * 13 = 65 and
    // blue 2 * 3 = 6; larger results wrap at 256. Blue varies with the local x * y. Alpha is 255
    // throughout, so these pixels differ from the zeros that fill the area outside an image.
    ImageData image = ImageData::blank(w, h);
    image.offsetX = ox;
    image.offsetY = oy;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setPixel(image, x, y,
                     {static_cast<unsigned char>((x + ox) * 7 + seed), static_cast<unsigned char>((y + oy) * 13),
                      static_cast<unsigned char>(seed * 3 + x * y), 255});
    return image;
}

bool samePixels(const ImageData& a, const ImageData& b)
{
    // Size and offset are compared first, so memcmp runs only on buffers of equal size. Both
    // images need pixels. Name, hash and compressed data are left out.
    return a.width == b.width && a.height == b.height && a.offsetX == b.offsetX && a.offsetY == b.offsetY &&
        std::memcmp(a.pixels, b.pixels, size_t(a.byteCount())) == 0;
}

} // namespace

TEST(ImageDataSharing, CopiesShareOneCountedBuffer)
{
    ImageData a = patterned(8, 8, 0, 0, 1);
    ASSERT_TRUE(a.valid);
    EXPECT_EQ(a.shared->refCount, 1);
    EXPECT_FLOAT_EQ(a.aspect, 1.0f);
    {
        // The copy b and the assignment to c each add one share, which makes three with a.
        ImageData b = a;
        ImageData c;
        c = b;
        EXPECT_EQ(a.shared->refCount, 3);
        EXPECT_EQ(c.pixels, a.pixels);
        c = a; // already in the group: no change
        c = c;
        EXPECT_EQ(a.shared->refCount, 3);
        setPixel(c, 0, 0, {1, 2, 3, 4});
        EXPECT_EQ(packed(pixelAt(a, 0, 0)), packed({1, 2, 3, 4}));
        // The first call gives up c's share, 3 to 2, and the second does nothing. The destructor
        // of c then has nothing to release either, and b's brings the count back to 1 at the end
        // of the block.
        c.minusRef();
        c.minusRef(); // a released copy releases nothing more
        EXPECT_EQ(a.shared->refCount, 2);
    }
    EXPECT_EQ(a.shared->refCount, 1);

    ImageData empty;
    EXPECT_FALSE(empty.valid);
    EXPECT_EQ(empty.shared, nullptr);
    EXPECT_FLOAT_EQ(empty.aspect, 1.0f);
    a = empty; // the last share goes: the sanitizer sees the buffer freed once
    EXPECT_EQ(a.pixels, nullptr);
}

TEST(ImageDataSharing, CloneOwnsItsBuffersAndKeepsTheHash)
{
    ImageData a = patterned(4, 2, 3, 5, 2);
    a.name = "a.png";
    // The image takes over the array, so the test does not delete it.
    a.setCompressed(new unsigned char[3]{1, 2, 3}, 3);
    // Calculated before cloning, so that there is a hash for the clone to carry over.
    a.calcHash();
    const ImageData b = a.clone();
    EXPECT_NE(b.pixels, a.pixels);
    EXPECT_NE(b.compressed, a.compressed);
    EXPECT_EQ(b.shared->refCount, 1);
    EXPECT_EQ(b.shared->hash, a.shared->hash);
    EXPECT_EQ(b.name, "a.png");
    EXPECT_TRUE(samePixels(a, b));
    EXPECT_EQ(0, std::memcmp(b.compressed, a.compressed, 3));
    // Changing the original after cloning shows that the clone does not share its pixels.
    setPixel(a, 0, 0, {9, 9, 9, 9});
    EXPECT_FALSE(samePixels(a, b));
    EXPECT_FALSE(ImageData().clone().valid);
}

TEST(ImageDataSharing, ExternalBuffersOutliveTheLastCopy)
{
    auto* buffer = new unsigned char[16]();
    {
        // 2 x 2 pixels of four bytes fill the 16-byte buffer exactly.
        ImageData image(buffer, 2, 2, false);
        // Set before the copy is made, so that neither of the two releases at the end of the block
        // frees the buffer.
        image.external = true;
        ImageData copy = image;
    }
    buffer[0] = 7; // still ours: the sanitizer would report a use after free
    delete[] buffer;
}

TEST(ImageDataSharing, ReplacingTheCompressedCopyOfASharedImageIsSafe)
{
    ImageData a = patterned(2, 2, 0, 0, 0);
    a.setCompressed(new unsigned char[4](), 4);
    ImageData b = a;
    b.setCompressed(new unsigned char[5](), 5); // a still points at the first array
    EXPECT_EQ(a.compressedSize, 4u);
    // Reads the last byte of the first array, which the sanitizer would report if b's replacement
    // had freed it.
    EXPECT_EQ(a.compressed[3], 0);
    // This time the array being replaced was set through b alone and a does not point at it.
    b.setCompressed(new unsigned char[6](), 6);
    EXPECT_EQ(b.compressedSize, 6u);
    // Releasing both frees each array once (checked by the sanitizer).
}

TEST(ImageDataSharing, ImpossibleSizesGiveNoPixels)
{
    // 100000 * 100000 pixels of four bytes are 40,000,000,000 bytes, far beyond a 32-bit count.
    EXPECT_FALSE(ImageData::blank(100000, 100000).valid);
    unsigned char px[4] = {};
    // 2^15 * 2^15 * 4 is 2^32, which wraps to 0 in 32 bits and could pass for a small size. The
    // buffer holds a single pixel, so the size has to be refused before anything is read from it.
    EXPECT_FALSE(ImageData(px, 1 << 15, 1 << 15, true).valid);
}

TEST(ImageDataHash, EveryMoveChangesTheHash)
{
    ImageData a = patterned(8, 8, 0, 0, 4);
    a.calcHash();
    const unsigned int base = a.shared->hash;
    // Zero is the value of an image with no hash calculated, as the delta test below expects, so a
    // real hash must differ from it.
    EXPECT_NE(base, 0u);
    ImageData copy = a;
    EXPECT_EQ(copy.getHash(), base);

    for (auto [dx, dy] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {2, 3}}) {
        // A clone, so that the move and the new hash leave a and its base value untouched.
        ImageData moved = a.clone();
        moved.offsetX += dx;
        moved.offsetY += dy;
        moved.calcHash();
        EXPECT_NE(moved.shared->hash, base) << dx << "," << dy;
    }
    setPixel(a, 1, 1, {0, 0, 0, 0});
    // Needed after writing pixels directly: getHash() can return a stored value, and clearing it
    // makes the next call calculate a new one.
    a.clearHash();
    EXPECT_NE(a.getHash(), base);
}

TEST(ImageDataSampling, NearestBilinearAndBicubic)
{
    ImageData image = ImageData::blank(2, 1);
    setPixel(image, 0, 0, {255, 0, 0, 255});
    setPixel(image, 1, 0, {0, 0, 0, 0});

    // Pixel centres lie on whole coordinates, so pixel 0 reaches from -0.5 up to 0.5 and the lower
    // edge still belongs to it. A little further out, at -0.51, the sample is clear.
    EXPECT_EQ(image.samplePixel(-0.5f, -0.5f, ImageData::SAMPLE_NEAREST), packed({255, 0, 0, 255}));
    EXPECT_EQ(image.samplePixel(1.0f, 0.0f, ImageData::SAMPLE_NEAREST), 0u);
    EXPECT_EQ(image.samplePixel(1.5f, 0.0f, ImageData::SAMPLE_NEAREST), 0u); // width - 0.5
    EXPECT_EQ(image.samplePixel(0.0f, -0.51f, ImageData::SAMPLE_BILINEAR), 0u);

    // Halfway between opaque red and clear: red stays red, only alpha halves.
    EXPECT_EQ(image.samplePixel(0.5f, 0.0f, ImageData::SAMPLE_BILINEAR), packed({255, 0, 0, 127}));

    ImageData flat = ImageData::blank(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            setPixel(flat, x, y, {40, 80, 120, 200});
    // In an image of one colour the bicubic weights have to add up to one wherever the sample
    // lies. 2.5 and 3.4 are close to the edge, where some of the neighbours fall outside the four
    // pixels.
    for (float t : {0.0f, 1.25f, 2.5f, 3.4f}) {
        const QMath::Vec4 c = flat.bicubicSample(t, t);
        EXPECT_NEAR(c.x * 255, 40, 0.5) << t;
        EXPECT_NEAR(c.z * 255, 120, 0.5) << t;
        EXPECT_NEAR(c.w * 255, 200, 0.5) << t;
        const uint32_t s = flat.samplePixel(t, t, ImageData::SAMPLE_BICUBIC);
        EXPECT_NEAR(double(s & 0xFF), 40, 1) << t;
        EXPECT_NEAR(double(s >> 24), 200, 1) << t;
    }
    EXPECT_EQ(ImageData().samplePixel(0, 0, ImageData::SAMPLE_BILINEAR), 0u);
}

TEST(ImageDataFraming, RemapFlipAndBounds)
{
    ImageData image = patterned(4, 3, 10, 20, 5);
    image.name = "source";

    // The new frame starts one pixel up and left of the image at (10, 20) and is two larger each
    // way. Source pixel (0, 0) therefore lands on (1, 1), (3, 2) lands on (4, 3), and the border
    // is clear.
    ImageData grown = image.remap(QMath::IVec2(9, 19), 6, 5);
    EXPECT_EQ(grown.name, "source");
    EXPECT_EQ(packed(pixelAt(grown, 0, 0)), 0u);
    EXPECT_EQ(packed(pixelAt(grown, 1, 1)), packed(pixelAt(image, 0, 0)));
    EXPECT_EQ(packed(pixelAt(grown, 4, 3)), packed(pixelAt(image, 3, 2)));
    EXPECT_EQ(packed(pixelAt(grown, 5, 4)), 0u);

    // The image covers columns 10 to 13 and rows 20 to 22, and both corners passed in are
    // inclusive. This range lies inside, so nothing changes.
    ImageData same = image.remapToContainCanvasPixels(QMath::IVec2(11, 21), QMath::IVec2(13, 22));
    EXPECT_TRUE(samePixels(same, image));
    // The result is the union of both areas: columns 8 to 13 and rows 20 to 25, which makes 6 x 6
    // at (8, 20).
    ImageData wider = image.remapToContainCanvasPixels(QMath::IVec2(8, 21), QMath::IVec2(12, 25));
    EXPECT_EQ(wider.offsetX, 8);
    EXPECT_EQ(wider.offsetY, 20);
    EXPECT_EQ(wider.width, 6);
    EXPECT_EQ(wider.height, 6);

    ImageData flipped = image.yFlipped();
    EXPECT_EQ(flipped.offsetY, 20);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(packed(pixelAt(flipped, 1, y)), packed(pixelAt(image, 1, 2 - y)));

    EXPECT_FALSE(ImageData().remap(QMath::IVec2(0, 0), 2, 2).valid);
    EXPECT_FALSE(ImageData().yFlipped().valid);

    // The pixels in set are local, while position is on the canvas: with the offset (10, 20),
    // pixel (2, 1) is expected at (12, 21).
    struct Case {
        std::vector<std::pair<int, int>> set;
        QMath::IVec2 position, size;
    } cases[] = {
        {{}, {0, 0}, {0, 0}},
        {{{2, 1}}, {12, 21}, {1, 1}},
        {{{0, 2}, {3, 0}}, {10, 20}, {4, 3}},
        {{{1, 1}, {2, 1}, {1, 2}}, {11, 21}, {2, 2}},
    };
    for (const Case& c : cases) {
        ImageData sparse = ImageData::blank(4, 3);
        sparse.offsetX = 10;
        sparse.offsetY = 20;
        for (auto [x, y] : c.set)
            setPixel(sparse, x, y, {0, 0, 0, 1});
        QMath::IVec2 position, size;
        sparse.calcBounds(position, size);
        EXPECT_EQ(size.x, c.size.x) << c.set.size();
        EXPECT_EQ(size.y, c.size.y) << c.set.size();
        // Without any set pixel just the zero size is checked; the position has no meaning then.
        if (size.x > 0) {
            EXPECT_EQ(position.x, c.position.x);
            EXPECT_EQ(position.y, c.position.y);
        }
    }
}

TEST(ImageDataDelta, AppliedToEitherImageGivesTheOtherAndTwiceGivesTheOriginal)
{
    struct Case {
        const char* what;
        int aw, ah, ax, ay, bw, bh, bx, by;
    } cases[] = {
        {"same rectangle", 8, 8, 0, 0, 8, 8, 0, 0},
        {"b inside a", 16, 12, 2, 3, 5, 4, 6, 7},
        {"a inside b", 5, 4, 6, 7, 16, 12, 2, 3},
        {"overlapping", 10, 10, 0, 0, 10, 10, 4, 6},
        {"touching edges", 8, 8, 0, 0, 8, 8, 8, 0},
        {"apart", 4, 4, -10, -10, 4, 4, 20, 30},
    };
    for (const Case& c : cases) {
        // The seeds differ, so red differs by one at each canvas position the two images share and
        // no overlapping pixel is equal by chance.
        const ImageData a = patterned(c.aw, c.ah, c.ax, c.ay, 1);
        const ImageData b = patterned(c.bw, c.bh, c.bx, c.by, 2);
        const ImageData delta = a.makeDelta(b);
        ASSERT_TRUE(delta.valid) << c.what;
        EXPECT_EQ(delta.shared->hash, 0u);

        // Both placed on the union of their rectangles, outside pixels zero.
        const int left = std::min(c.ax, c.bx), top = std::min(c.ay, c.by);
        // For the overlapping case the corner is (0, 0), the width max(10, 14) = 14 and the height
        // max(10, 16) = 16. Neither image covers that alone, so both are remapped before the delta
        // is applied.
        const int w = std::max(c.ax + c.aw, c.bx + c.bw) - left, h = std::max(c.ay + c.ah, c.by + c.bh) - top;
        ImageData onA = a.remap(QMath::IVec2(left, top), w, h);
        const ImageData onB = b.remap(QMath::IVec2(left, top), w, h);
        // A plain copy would share the buffer that applyDelta writes to and would change along
        // with onA.
        const ImageData original = onA.clone();
        onA.applyDelta(delta);
        EXPECT_TRUE(samePixels(onA, onB)) << c.what;
        onA.applyDelta(delta);
        EXPECT_TRUE(samePixels(onA, original)) << c.what;
    }
}

TEST(ImageDataDelta, TheDeltaCoversOnlyWhatChanged)
{
    const ImageData a = patterned(32, 32, 5, 5, 3);
    // Equal images still give a valid delta, a single zero pixel, so "no change" can be told apart
    // from the invalid result for an image without pixels.
    EXPECT_EQ(a.makeDelta(a.clone()).width, 1);
    EXPECT_EQ(a.makeDelta(a.clone()).height, 1);
    EXPECT_EQ(packed(pixelAt(a.makeDelta(a.clone()), 0, 0)), 0u);

    ImageData b = a.clone();
    setPixel(b, 10, 4, {1, 1, 1, 1});
    setPixel(b, 12, 7, {1, 1, 1, 1});
    // The changed pixels (10, 4) and (12, 7) lie at (15, 9) and (17, 12) on the canvas. The box
    // around them, both ends included, is 3 wide and 4 high.
    const ImageData delta = a.makeDelta(b);
    EXPECT_EQ(delta.offsetX, 15);
    EXPECT_EQ(delta.offsetY, 9);
    EXPECT_EQ(delta.width, 3);
    EXPECT_EQ(delta.height, 4);

    ImageData compressedOnly;
    EXPECT_FALSE(a.makeDelta(compressedOnly).valid);
    ImageData target = a.clone();
    target.applyDelta(compressedOnly); // reported, nothing changes
    EXPECT_TRUE(samePixels(target, a));
}

TEST(ImageDataColors, CountsIgnoreAlphaAndSkipClearPixels)
{
    ImageData image = ImageData::blank(4, 2);
    setPixel(image, 0, 0, {255, 0, 0, 255});
    setPixel(image, 1, 0, {255, 0, 0, 10});
    setPixel(image, 2, 0, {0, 255, 0, 0}); // invisible
    setPixel(image, 3, 0, {0, 0, 255, 128});
    setPixel(image, 0, 1, {0, 0, 255, 128});
    setPixel(image, 1, 1, {0, 0, 0, 255});

    // Red, blue and black: the second red differs in alpha alone, and the green pixel is clear.
    EXPECT_EQ(image.getColorCount(), 3);

    // Starts with an entry that belongs to no pixel, to check that the list is emptied before it
    // is filled.
    std::map<unsigned int, int> list{{42, 42}};
    image.getColorList(list);
    // Red is in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue. The value is 1 even for
    // colours that occur twice: this list records presence, not frequency.
    const std::map<unsigned int, int> expectedList{{0x000000, 1}, {0x0000FF, 1}, {0xFF0000, 1}};
    EXPECT_EQ(list, expectedList);

    // Here the values are real counts. The keys carry a full alpha byte whatever the pixel's own
    // alpha is, so the reds with alpha 255 and 10 fall under one key.
    const std::map<unsigned int, int> expectedDetail{
        {0xFF000000, 1}, {0xFF0000FF, 2}, {0xFFFF0000, 2}};
    EXPECT_EQ(image.getDetailedColorCount(), expectedDetail);

    const ImageData none;
    EXPECT_EQ(none.getColorCount(), 0);
    // The list still holds the colours from above, and an image without pixels must clear them
    // too.
    none.getColorList(list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(none.getDetailedColorCount().empty());
}
