// The palette-from-image dialog offscreen: its controls, the two count controls in
// step under key presses, and the preview drawn from the palette it would import.
#include "color/ImageToPaletteDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A picture of 64 colours in rows of eight pixels each.
ImageData ramp(int width, int height)
{
    ImageData image = ImageData::blank(width, height);
    for (int64_t i = 0; i < image.pixelCount(); ++i) {
        // Pixels 0 to 7 get colour 0, pixels 8 to 15 colour 1, and after 64 colours the sequence
        // repeats. In a 64 x 64 picture each colour therefore covers 64 pixels.
        const int c = int(i / 8 % 64);
        const uint8_t pixel[4] = {uint8_t(c * 4), uint8_t(255 - c * 4), uint8_t(c * 37 % 256), 255};
        std::memcpy(image.pixels + i * 4, pixel, 4);
    }
    return image;
}

// sendEvent delivers synchronously, so the widget has handled the key when this returns and no
// event loop is needed.
void press(QWidget* widget, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
}

// The label's picture as RGBA bytes.
QImage shown(const QLabel* label)
{
    const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
    // A label without a picture gives a null image, which compares equal to QImage(). Otherwise
    // the fixed format lets the result be compared with asQImage().
    return pixmap.isNull() ? QImage() : pixmap.toImage().convertToFormat(QImage::Format_RGBA8888);
}

QImage asQImage(const ImageData& image)
{
    // The QImage constructor only borrows the pixel buffer; copy() gives the result its own, so it
    // may outlive the ImageData.
    return QImage(image.pixels, image.width, image.height, image.width * 4, QImage::Format_RGBA8888).copy();
}

} // namespace

TEST(ImageToPaletteDialog, HasItsControlsAndStartsAt24Colours)
{
    ImageToPaletteDialog dialog(nullptr, ramp(64, 64));
    EXPECT_EQ(dialog.objectName(), "ImageToPaletteDialog");
    EXPECT_EQ(dialog.windowTitle(), "Image To Palette");
    EXPECT_EQ(dialog.minimumSize(), QSize(600, 400));
    EXPECT_EQ(dialog.maximumSize(), QSize(600, 400));
    auto* slider = dialog.findChild<QSlider*>("mColorCountSlider");
    auto* box = dialog.findChild<QSpinBox*>("mColorCountBox");
    ASSERT_TRUE(slider && box);
    EXPECT_EQ(slider->statusTip(), "Max Colors");
    EXPECT_EQ(slider->minimum(), 4);
    EXPECT_EQ(box->maximum(), 100);
    EXPECT_EQ(slider->value(), 24);
    EXPECT_EQ(box->value(), 24);
    // The picture has 64 colours, so reaching 24 takes merging and is not just the number
    // available.
    EXPECT_EQ(dialog.paletteData().entries.size(), 24u);
    ASSERT_TRUE(dialog.findChild<QDialogButtonBox*>("buttonBox"));
    // The source, 64 pixels square, is shown as it is; a wide one is fitted to the label.
    EXPECT_EQ(shown(dialog.findChild<QLabel*>("mImage")).size(), QSize(64, 64));
    ImageToPaletteDialog wide(nullptr, ramp(520, 100));
    // 520 x 100 is halved to 260 x 50, which keeps the proportions.
    EXPECT_EQ(shown(wide.findChild<QLabel*>("mImage")).size(), QSize(260, 50));
}

TEST(ImageToPaletteDialog, TheControlsStayInStepAndThePreviewFollows)
{
    ImageToPaletteDialog dialog(nullptr, ramp(64, 64));
    auto* slider = dialog.findChild<QSlider*>("mColorCountSlider");
    auto* box = dialog.findChild<QSpinBox*>("mColorCountBox");
    auto* preview = dialog.findChild<QLabel*>("mPreviewImage");
    // Home moves the slider to its minimum of 4, and the spin box and the palette must follow.
    press(slider, Qt::Key_Home);
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(box->value(), 4);
    EXPECT_EQ(dialog.paletteData().entries.size(), 4u);
    EXPECT_EQ(shown(preview), asQImage(dialog.paletteData().generatePreview(22)));
    // Now the other direction: the spin box steps from 4 to 5 and the slider has to follow.
    press(box, Qt::Key_Up);
    EXPECT_EQ(box->value(), 5);
    EXPECT_EQ(slider->value(), 5);
    EXPECT_EQ(dialog.paletteData().entries.size(), 5u);
    // The preview is ten columns wide even for five colours: 10 * (22 + 1) + 1 = 231, and one row
    // gives 23 + 1 = 24.
    EXPECT_EQ(shown(preview).size(), QSize(231, 24));
}

TEST(ImageToPaletteDialog, AClearPictureMakesNoPalette)
{
    ImageToPaletteDialog dialog(nullptr, ImageData::blank(16, 16));
    EXPECT_TRUE(dialog.paletteData().entries.empty());
    // With no palette the preview label holds no picture at all, not a blank one.
    EXPECT_EQ(shown(dialog.findChild<QLabel*>("mPreviewImage")), QImage());
}
