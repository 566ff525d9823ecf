// Texts drawn with a given painter (into an image here), measured, captured, and
// refused when there is nothing to draw with.
#include "foundation/UtilCanvasText.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>

namespace {

QImage blankImage()
{
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

TEST(CanvasText, FormattedTextIsDrawnAsItStands)
{
    QImage ours = blankImage();
    QPainter painter(&ours);
    painter.setPen(Qt::white);
    // The formatted text holds "%d" and "%s": drawn as such, never formatted again.
    ASSERT_TRUE(Util::drawText(&painter, 4, 24, "%s %i", "100%d%s", 7));
    painter.end();

    QImage expected = blankImage();
    QPainter plain(&expected);
    plain.setPen(Qt::white);
    plain.drawText(4, 24, "100%d%s 7");
    plain.end();
    EXPECT_EQ(ours, expected);
    EXPECT_NE(ours, blankImage());
}

TEST(CanvasText, NothingToDrawWithIsAFailure)
{
    EXPECT_FALSE(Util::drawText(nullptr, 0, 0, "%s", "x"));
    // Outside the canvas's paint there is no painter to fall back on.
    EXPECT_FALSE(Util::drawText(QMath::Vec4(1, 1, 1, 1), 0, 0, "%s", "x"));
    EXPECT_FALSE(Util::drawPrettyText(0, 0, "%s", "x"));
    EXPECT_FALSE(Util::drawGUIText(0, 0, QMath::Vec4(1, 1, 1, 1), "x", 20.0f));
    QImage image = blankImage();
    QPainter painter(&image);
    EXPECT_FALSE(Util::drawText(&painter, 0, 0, std::string(3001, 'x').c_str()));
}

TEST(CanvasText, LinesAreCentredSizePixelsApart)
{
    QImage image = blankImage();
    QPainter painter(&image);
    const QMath::Vec4 white(1, 1, 1, 1);
    QMath::Vec3 wide, last, all;
    Util::drawGUIText(50, 20, white, "wwwwww", 20.0f, &painter, &wide);
    Util::drawGUIText(50, 20, white, "c", 20.0f, &painter, &last);
    ASSERT_TRUE(Util::drawGUIText(50, 20, white, "a\nwwwwww\nc\n", 20.0f, &painter, &all));
    painter.end();
    // The last of three lines sits 20 pixels below the middle one.
    EXPECT_FLOAT_EQ(all.y, 20.0f + last.y);
    EXPECT_FLOAT_EQ(all.x, wide.x);
    EXPECT_GT(wide.x, last.x);
    // Measuring draws nothing.
    EXPECT_EQ(image, blankImage());
}

TEST(CanvasText, CapturedTextIsCroppedToItsPixels)
{
    const ImageData text = Util::captureGUIText(QMath::Vec4(1, 0.5f, 0, 1), "%s", "Layer 12");
    ASSERT_TRUE(text.pixels);
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QMath::Vec3 extent;
    Util::drawGUIText(0, 0, QMath::Vec4(1, 1, 1, 1), "Layer 12", 20.0f, &painter, &extent);
    painter.end();
    EXPECT_NEAR(text.width, extent.x, 4.0f);
    EXPECT_GT(text.height, 8);
    // Cropped: the first row and the first column hold visible pixels.
    bool topRow = false, leftColumn = false;
    for (int x = 0; x < text.width; ++x)
        topRow |= text.pixels[x * 4 + 3] != 0;
    for (int y = 0; y < text.height; ++y)
        leftColumn |= text.pixels[int64_t(y) * text.width * 4 + 3] != 0;
    EXPECT_TRUE(topRow);
    EXPECT_TRUE(leftColumn);

    EXPECT_FALSE(Util::captureGUIText(QMath::Vec4(1, 1, 1, 1), "%s", "").pixels);
    EXPECT_FALSE(Util::captureGUIText(QMath::Vec4(1, 1, 1, 1), std::string(3001, 'x').c_str()).pixels);
}

} // namespace
