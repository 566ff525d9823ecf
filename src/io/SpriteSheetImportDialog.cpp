/*
 * Cuts one picture into a grid of equal sprites and previews the grid. setImage keeps its own copy
 * of the picture and guesses a grid if none is set, while valueChanged takes the counts from the
 * two boxes. updatePreview and getSprites both rest on cellSize, so the grid drawn and the pieces
 * cut use the same cell, and both do nothing while the picture or the counts are unusable.
 */
#include "io/SpriteSheetImportDialog.h"

#include "color/ColorMath.h"
#include "io/ImageProcessing.h"
#include "ui_SpriteSheetImportDialog.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>

namespace {

bool usable(const ImageData& image) { return image.valid && image.hasPixels() && image.width > 0 && image.height > 0; }

QMath::Vec4 toColour(const uint8_t* p) { return QMath::Vec4(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f); }

// Clamped first, as a value outside 0 to 1 would not fit the byte; the product is then truncated.
void store(uint8_t* p, const QMath::Vec4& c)
{
    const float channels[4] = {c.x, c.y, c.z, c.w};
    for (int k = 0; k < 4; ++k)
        p[k] = uint8_t(std::min(std::max(channels[k], 0.0f), 1.0f) * 255.0f);
}

} // namespace

SpriteSheetImportDialog::SpriteSheetImportDialog(QWidget* parent)
    : ZwSlottedDialog(parent), ui(new Ui::TileMapImportDialog)
{
    ui->setupUi(this);
    setObjectName("TileMapImportDialog");
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &SpriteSheetImportDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &SpriteSheetImportDialog::reject);
    if (mCols != 0 && mRows != 0) {
        ui->mColsBox->setValue(mCols);
        ui->mRowsBox->setValue(mRows);
    }
    ui->mInfoLabel->setText("");
    hookup(ui->mColsBox);
    hookup(ui->mRowsBox);
}

SpriteSheetImportDialog::~SpriteSheetImportDialog() = default;

void SpriteSheetImportDialog::setImage(const ImageData& image)
{
    mImage = image.clone();
    if (!usable(mImage))
        return;
    if (mCols == 0 || mRows == 0) {
        // Guesses square cells along the longer side: 400 x 100 gives 4 columns and 1 row. The
        // 0.01 keeps a ratio that comes out just under a whole number from losing a cell.
        const float aspect = float(mImage.width) / float(mImage.height);
        mCols = aspect >= 1.0f ? int(aspect + 0.01f) : 1;
        mRows = aspect >= 1.0f ? 1 : int(1.0f / aspect + 0.01f);
    }
    updatePreview();
}

void SpriteSheetImportDialog::valueChanged(const int&)
{
    mCols = ui->mColsBox->value();
    mRows = ui->mRowsBox->value();
    updatePreview();
}

void SpriteSheetImportDialog::resizeEvent(QResizeEvent* event)
{
    updatePreview();
    ZwSlottedDialog::resizeEvent(event);
}

void SpriteSheetImportDialog::showEvent(QShowEvent* event)
{
    ZwSlottedDialog::showEvent(event);
    updatePreview();
}

QMath::IVec2 SpriteSheetImportDialog::cellSize() const
{
    if (!usable(mImage) || mCols <= 0 || mRows <= 0)
        return QMath::IVec2(0, 0);
    // No more cells than pixels, so a cell is at least 1 x 1. The division drops the remainder:
    // 100 pixels in 3 columns give cells of 33, and the last pixel column belongs to no sprite.
    const int columns = std::min(mCols, mImage.width), rows = std::min(mRows, mImage.height);
    return QMath::IVec2(mImage.width / columns, mImage.height / rows);
}

void SpriteSheetImportDialog::updatePreview()
{
    const QMath::IVec2 cell = cellSize();
    if (cell.x <= 0 || cell.y <= 0)
        return;
    const QSize area = ui->mPreviewBox->size();
    // Cropped, not scaled, so the preview shows the picture pixel for pixel from its first corner.
    ImageData view = Util::cropImage(mImage, QMath::IVec2(0, 0), QMath::IVec2(area.width(), area.height()), false, false);
    if (!view.hasPixels())
        return;
    const QMath::Vec4 line(0.0f, 0.0f, 0.0f, 1.0f), shade(0.5f, 0.0f, 0.0f, 0.5f);
    // Pixels of the view that lie beyond the picture are left unmarked.
    const int height = std::min(view.height, mImage.height), width = std::min(view.width, mImage.width);
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            // The first cell stays clear as a sample of one sprite; the rest is shaded, with a
            // black line along the first row and column of each cell.
            if (i < cell.y && j < cell.x)
                continue;
            uint8_t* p = view.pixels + (int64_t(i) * view.width + j) * 4;
            const bool cut = i % cell.y == 0 || j % cell.x == 0;
            store(p, blendProperly(toColour(p), cut ? line : shade));
        }
    }
    const QImage shown(view.pixels, view.width, view.height, view.width * 4, QImage::Format_RGBA8888);
    // shown only refers to view's pixels, so it is copied before view goes out of scope.
    ui->mPreviewBox->setPixmap(QPixmap::fromImage(shown.copy()));
    repaint();
}

std::vector<ImageData> SpriteSheetImportDialog::getSprites() const
{
    std::vector<ImageData> pieces;
    const QMath::IVec2 cell = cellSize();
    if (cell.x <= 0 || cell.y <= 0)
        return pieces;
    // The same caps as in cellSize; with the raw counts, a grid finer than the pixels would ask
    // for cells outside the picture.
    const int columns = std::min(mCols, mImage.width), rows = std::min(mRows, mImage.height);
    // Row by row, so the sprites come out in reading order: with 4 columns, sprite 5 is column 1
    // of row 1.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pieces.push_back(Util::cropImage(mImage, QMath::IVec2(c * cell.x, r * cell.y), cell, false, false));
    return pieces;
}
