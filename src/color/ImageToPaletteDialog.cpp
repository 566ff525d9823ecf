/*
 * Reduces a picture to a chosen number of colours and shows the result with the picture. A change
 * in either control reaches valueChanged, which sets both controls and calls updatePaletteImage;
 * that reads the count from the spin box, rebuilds mPaletteData and redraws its preview.
 * paletteData then hands out the latest result.
 */
#include "color/ImageToPaletteDialog.h"

#include "color/ImageToPalette.h"
#include "io/ImageCodec.h"
#include "ui_ImageToPaletteDialog.h"

#include <QPixmap>

namespace {

constexpr int kStartingCount = 24;
constexpr int kPreviewCell = 22;
// Pictures of more colours take the smaller sample that keeps rare colours.
constexpr int kManyColors = 10000;

// The image as a pixmap; empty for an image without pixels.
QPixmap pixmapOf(const ImageData& image)
{
    if (!image.hasPixels())
        return QPixmap();
    return QPixmap::fromImage(ImageCodec::wrapRGBA(image.pixels, image.width, image.height));
}

} // namespace

ImageToPaletteDialog::ImageToPaletteDialog(QWidget* parent, ImageData image)
    : ZwSlottedDialog(parent), mUi(std::make_unique<Ui::ImageToPaletteDialog>()), mSourceImage(std::move(image))
{
    mUi->setupUi(this);
    // Scaled to the label when larger, never enlarged.
    QPixmap source = pixmapOf(mSourceImage);
    const QSize label = mUi->mImage->maximumSize();
    if (!source.isNull()) {
        const double aspect = double(source.width()) / double(source.height());
        // Against a label of 200 by 100, a picture of 400 by 100 is wider in proportion and
        // becomes 200 by 50; one of 100 by 400 is limited by its height and becomes 25 by 100.
        if (aspect > double(label.width()) / double(label.height()) && source.width() > label.width())
            source = source.scaledToWidth(label.width(), Qt::FastTransformation);
        else if (source.height() > label.height())
            source = source.scaledToHeight(label.height(), Qt::FastTransformation);
    }
    mUi->mImage->setPixmap(source);
    mUpdating = false;
    mUi->mColorCountBox->setValue(kStartingCount);
    mUi->mColorCountSlider->setValue(kStartingCount);
    // The starting counts are set before the hookup, and the palette is made once by the call
    // below, after mSourceColorCount is known; while that is 0, updatePaletteImage returns at
    // once.
    hookup(mUi->mColorCountBox);
    hookup(mUi->mColorCountSlider);
    mSourceColorCount = mSourceImage.getColorCount();
    updatePaletteImage();
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the complete
// type to delete it.
ImageToPaletteDialog::~ImageToPaletteDialog() = default;

void ImageToPaletteDialog::updatePaletteImage()
{
    if (mSourceColorCount == 0)
        return;
    std::vector<unsigned int> words;
    for (const QMath::Vec4& color :
         Util::imageToPalette(mSourceImage, mUi->mColorCountBox->value(), mSourceColorCount > kManyColors))
        words.push_back(packRGBA8(color));
    mPaletteData = PaletteData(words);
    const ImageData preview = mPaletteData.generatePreview(kPreviewCell);
    mUi->mPreviewImage->setPixmap(pixmapOf(preview));
}

void ImageToPaletteDialog::valueChanged(const int& value)
{
    if (mUpdating)
        return;
    // Setting the other control sends its own change back into this slot; the flag stops that
    // second round. The box must hold the new value before updatePaletteImage reads it.
    mUpdating = true;
    mUi->mColorCountSlider->setValue(value);
    mUi->mColorCountBox->setValue(value);
    updatePaletteImage();
    mUpdating = false;
}
