// On the X display: what the sliders paint over themselves, grabbed as images.
#include "panels/ZwJitterSlider.h"

#include "support/WaitUntil.h"

#include <QDir>
#include <QImage>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

bool isRed(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

// The red pixels of the image inside and outside the box.
std::pair<int, int> redPixels(const QImage& image, const QRect& box)
{
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isRed(image.pixelColor(x, y)))
                ++(box.contains(x, y) ? inside : outside);
    return {inside, outside};
}

QImage shownImage(QWidget& widget)
{
    widget.show();
    EXPECT_TRUE(testsupport::waitUntil([&] { return widget.isVisible(); }));
    return widget.grab().toImage();
}

void labelInRed(QWidget& widget, const QString& label)
{
    widget.setStatusTip(label);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Text, Qt::red);
    widget.setPalette(palette);
}

} // namespace

TEST(SliderLook, TheLabelSitsOnTheGroovesMiddleLine)
{
    ZwLabeledSlider slider;
    slider.setRange(0, 100);
    slider.resize(200, 30);
    labelInRed(slider, "Size");
    const QImage image = shownImage(slider);
    // Baseline at x 10, y height / 2 + 4.
    const auto [inside, outside] = redPixels(image, QRect(QPoint(9, 6), QPoint(60, 22)));
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
}

TEST(SliderLook, TheJitterRangeBarStartsAtTheValue)
{
    QDir::setCurrent(FAVELS_SOURCE_DIR);
    ZwJitterSlider slider;
    slider.setRange(0, 1000);
    slider.resize(224, 40);
    slider.setValue(500);
    labelInRed(slider, "Jit");
    const QImage image = shownImage(slider);

    // The label moves 12 right and 5 up.
    const auto [inside, outside] = redPixels(image, QRect(QPoint(21, 1), QPoint(60, 23)));
    EXPECT_GT(inside, 5);
    EXPECT_EQ(outside, 0);

    // The bar starts at 10 + (224 - 34) / 2 + 12 = 117 and lies under the jitter shade.
    const QColor barUnderShade(68, 146, 211);
    const auto isBar = [&](QPoint at) {
        const QColor c = image.pixelColor(at);
        return std::abs(c.red() - barUnderShade.red()) <= 4 && std::abs(c.green() - barUnderShade.green()) <= 4 &&
               std::abs(c.blue() - barUnderShade.blue()) <= 4;
    };
    EXPECT_TRUE(isBar(QPoint(119, 10)));
    EXPECT_TRUE(isBar(QPoint(125, 18)));
    EXPECT_FALSE(isBar(QPoint(114, 10))) << "no bar left of the value";
}
