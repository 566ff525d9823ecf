// The on-canvas warning drawn onto an image: nothing while it has faded out, and
// otherwise one soft line per line of text, 26 pixels apart, ending near the right edge.
#include "render/GLWidgetWarning.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400, kHeight = 140;

QImage drawn(const std::string& text, float alpha)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    drawCanvasWarning(painter, kWidth, text, alpha);
    return image;
}

// The text's pixels: brighter than the grey box it stands on.
bool isText(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) > 160; }

// The first row of each band of rows holding text.
std::vector<int> lineTops(const QImage& image)
{
    std::vector<int> tops;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        bool text = false;
        for (int x = 0; x < image.width() && !text; ++x)
            text = isText(image, x, y);
        if (text && !inLine)
            tops.push_back(y);
        inLine = text;
    }
    return tops;
}

int rightmostText(const QImage& image)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (isText(image, x, y))
                return x;
    return -1;
}

TEST(CanvasWarning, AFadedWarningDrawsNothing)
{
    QImage blank(kWidth, kHeight, QImage::Format_ARGB32);
    blank.fill(Qt::black);
    EXPECT_EQ(drawn("HHHH", 0.05f), blank);
    EXPECT_NE(drawn("HHHH", 0.06f), blank);
}

TEST(CanvasWarning, EachLineIs26PixelsBelowTheLastAndTheBlockEndsNearTheRightEdge)
{
    const QImage image = drawn("HHHH\nHHHH", 1.0f);
    const std::vector<int> tops = lineTops(image);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_NEAR(tops[1] - tops[0], 26, 1);
    EXPECT_NEAR(rightmostText(image), kWidth - 37, 4);
    // Empty lines take no room.
    EXPECT_EQ(drawn("HHHH\n\nHHHH\n", 1.0f), image);
}

} // namespace
