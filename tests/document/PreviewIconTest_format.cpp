// The cached thumbnails: when they rebuild, what they refuse, and the pixels they make.
#include "document/PreviewIcon.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const QMath::IVec2 kSquare(2, 2);

// RGBA bytes, bottom row first: red, transparent (bottom); green, blue (top).
ImageData corners()
{
    const unsigned char rgba[] = {255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 255};
    ImageData image(const_cast<unsigned char*>(rgba), 2, 2, true);
    // The flag has to be set by hand: updateFromData() empties the thumbnail of a source that is
    // not valid.
    image.valid = true;
    return image;
}

ImageData opaque(int width, int height, unsigned char value)
{
    ImageData image = ImageData::blank(width, height);
    // Every byte gets the value, alpha included, so only 255 gives solid white.
    std::memset(image.pixels, value, size_t(image.byteCount()));
    image.valid = true;
    return image;
}

} // namespace

TEST(PreviewIcon, StartsEmptyWithoutBackgroundOrBorder)
{
    const PreviewIcon icon;
    EXPECT_EQ(icon.hash, 0u);
    EXPECT_TRUE(icon.image.isNull());
    EXPECT_TRUE(icon.icon.isNull());
    EXPECT_EQ(icon.background.w, 0.0f);
    EXPECT_EQ(icon.border, 0);
}

TEST(PreviewIcon, RebuildsOnlyWhenTheSourceOrTheSizeChanged)
{
    PreviewIcon icon;
    ImageData source = corners();
    EXPECT_TRUE(icon.updateFromData(source, kSquare));
    // Qt gives an image a new cache key when its contents change, so an unchanged key shows that
    // the thumbnail was not built again.
    const qint64 built = icon.image.cacheKey();
    EXPECT_FALSE(icon.updateFromData(source, kSquare)) << "same hash and size";
    EXPECT_EQ(icon.image.cacheKey(), built) << "no work done";
    EXPECT_TRUE(icon.updateFromData(source, QMath::IVec2(4, 4)));
    EXPECT_EQ(icon.image.size(), QSize(4, 4));
    ImageData changed = opaque(2, 2, 200);
    EXPECT_TRUE(icon.updateFromData(changed, QMath::IVec2(4, 4)));
    EXPECT_EQ(icon.hash, changed.getHash());
    EXPECT_EQ(icon.icon.actualSize(QSize(4, 4)), QSize(4, 4));
}

TEST(PreviewIcon, RefusesEmptySourcesAndAspectsMoreThanFiveToOneOff)
{
    PreviewIcon icon;
    ImageData square = opaque(40, 40, 90);
    ASSERT_TRUE(icon.updateFromData(square, QMath::IVec2(48, 48)));
    const qint64 kept = icon.image.cacheKey();
    ImageData empty;
    // A height of 0 leaves no aspect to work out, so such a source is refused like an empty one.
    ImageData zeroHigh = ImageData::blank(4, 0);
    EXPECT_FALSE(icon.updateFromData(empty, QMath::IVec2(48, 48)));
    EXPECT_FALSE(icon.updateFromData(zeroHigh, QMath::IVec2(48, 48)));
    ImageData strip = opaque(300, 40, 90); // 7.5:1 into a square
    EXPECT_FALSE(icon.updateFromData(strip, QMath::IVec2(48, 48)));
    EXPECT_EQ(icon.image.cacheKey(), kept) << "image and icon stay";
    // The hash is taken over even on refusal, so the same strip is not examined again on each
    // update. The thumbnail then belongs to an earlier source than the hash does.
    EXPECT_EQ(icon.hash, strip.getHash()) << "the refused source counts as seen";
    EXPECT_FALSE(icon.updateFromData(strip, QMath::IVec2(48, 48)));
    ImageData wide = opaque(200, 40, 90); // 5:1 is still accepted
    EXPECT_TRUE(icon.updateFromData(wide, QMath::IVec2(48, 48)));
}

TEST(PreviewIcon, AnInvalidSourceEmptiesTheImageButKeepsTheIcon)
{
    PreviewIcon icon;
    ImageData source = corners();
    ASSERT_TRUE(icon.updateFromData(source, kSquare));
    ImageData stale = opaque(2, 2, 10);
    stale.valid = false;
    // The call reports a change although no image results. The icon keeps the last good picture,
    // so icon and image differ from here on.
    EXPECT_TRUE(icon.updateFromData(stale, kSquare));
    EXPECT_TRUE(icon.image.isNull());
    EXPECT_FALSE(icon.icon.isNull());
}

TEST(PreviewIcon, PutsTheTopRowFirstWithTheColoursInPlace)
{
    PreviewIcon icon;
    ImageData source = corners();
    ASSERT_TRUE(icon.updateFromData(source, kSquare));
    // The source starts with its bottom row and QImage with its top row, so the rows swap: green,
    // the third pixel in memory, lands at (0, 0).
    EXPECT_EQ(icon.image.pixel(0, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(icon.image.pixel(1, 0), qRgba(0, 0, 255, 255));
    EXPECT_EQ(icon.image.pixel(0, 1), qRgba(255, 0, 0, 255));
    // Only alpha is compared, since the colour behind a fully transparent pixel does not matter.
    EXPECT_EQ(qAlpha(icon.image.pixel(1, 1)), 0);
}

TEST(PreviewIcon, PadsToTheAspectCentredAndFlattensOntoItsBackground)
{
    PreviewIcon icon;
    ImageData source = opaque(2, 2, 255); // white, padded to 4 x 2 with transparency
    ASSERT_TRUE(icon.updateFromData(source, QMath::IVec2(4, 2)));
    // The missing two columns are split evenly: columns 0 and 3 are padding, and 1 and 2 hold the
    // source.
    EXPECT_EQ(qAlpha(icon.image.pixel(0, 0)), 0);
    EXPECT_EQ(icon.image.pixel(1, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(qAlpha(icon.image.pixel(3, 1)), 0);

    PreviewIcon flat;
    // An alpha of 1 turns the background on, and the padding then shows it in solid blue. The
    // default alpha of 0 leaves the padding transparent.
    flat.background = QMath::Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    ASSERT_TRUE(flat.updateFromData(source, QMath::IVec2(4, 2)));
    EXPECT_EQ(flat.image.pixel(0, 0), qRgba(0, 0, 255, 255));
    EXPECT_EQ(flat.image.pixel(2, 1), qRgba(255, 255, 255, 255));
}

TEST(PreviewIcon, DrawsItsGreyBorderInsideTheEdge)
{
    struct Case {
        int border;
        QPoint grey, clear;
    };
    // A border of 2 covers columns 0 and 1, so (1, 2) is grey and (2, 2) still white. A border of
    // 9 is wider than the 5 x 5 image and covers even its centre. No white pixel is left to check
    // then, which (-1, -1) marks.
    const Case cases[] = {{1, {0, 3}, {1, 1}}, {2, {1, 2}, {2, 2}}, {9, {2, 2}, {-1, -1}}};
    for (const Case& c : cases) {
        PreviewIcon icon;
        icon.border = c.border;
        ImageData source = opaque(5, 5, 255);
        ASSERT_TRUE(icon.updateFromData(source, QMath::IVec2(5, 5)));
        EXPECT_EQ(icon.image.pixel(c.grey), qRgba(76, 76, 76, 255)) << "border " << c.border;
        if (c.clear.x() >= 0) {
            EXPECT_EQ(icon.image.pixel(c.clear), qRgba(255, 255, 255, 255)) << "border " << c.border;
        }
    }
}
