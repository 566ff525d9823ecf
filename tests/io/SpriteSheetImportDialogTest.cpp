// The sprite-sheet dialog: the first picture guesses the cut from its aspect, the
// pieces come back in reading order, the numbers outlive the dialog (also a
// cancelled one), the preview shades all but the first piece and draws the cut, and
// a cut finer than the picture or no usable picture gives no empty pieces.
#include "io/SpriteSheetImportDialog.h"

#include "ui_SpriteSheetImportDialog.h"

#include <QImage>
#include <QPixmap>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each pixel holds its own position: red x, green y.
ImageData positions(int width, int height)
{
    ImageData image = ImageData::blank(width, height);
    image.valid = true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.pixels + (int64_t(y) * width + x) * 4;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 200;
            p[3] = 255;
        }
    return image;
}

class SpriteSheetImportDialogTest : public ::testing::Test {
protected:
    void SetUp() override { SpriteSheetImportDialog::mCols = SpriteSheetImportDialog::mRows = 0; }
    void TearDown() override { SpriteSheetImportDialog::mCols = SpriteSheetImportDialog::mRows = 0; }
};

TEST_F(SpriteSheetImportDialogTest, TheFirstPictureGuessesTheCutFromItsAspect)
{
    const struct {
        int width, height, columns, rows;
    } cases[] = {{640, 64, 10, 1}, {64, 200, 1, 3}, {50, 50, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        SpriteSheetImportDialog::mCols = SpriteSheetImportDialog::mRows = 0;
        SpriteSheetImportDialog dialog(nullptr);
        dialog.setImage(positions(c.width, c.height));
        EXPECT_EQ(SpriteSheetImportDialog::mCols, c.columns);
        EXPECT_EQ(SpriteSheetImportDialog::mRows, c.rows);
        EXPECT_EQ(dialog.getSprites().size(), size_t(c.columns * c.rows));
    }
}

TEST_F(SpriteSheetImportDialogTest, PiecesComeInReadingOrderAndTheRemainderBelongsToNone)
{
    SpriteSheetImportDialog dialog(nullptr);
    dialog.setImage(positions(100, 70));
    dialog.ui->mColsBox->setValue(3);
    dialog.ui->mRowsBox->setValue(2);
    const std::vector<ImageData> pieces = dialog.getSprites();
    ASSERT_EQ(pieces.size(), 6u);
    for (size_t k = 0; k < pieces.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(pieces[k].width, 33);
        ASSERT_EQ(pieces[k].height, 35);
        // The top-left pixel of piece k is the picture's pixel at its corner.
        EXPECT_EQ(pieces[k].pixels[0], uint8_t(int(k % 3) * 33));
        EXPECT_EQ(pieces[k].pixels[1], uint8_t(int(k / 3) * 35));
    }
}

TEST_F(SpriteSheetImportDialogTest, TheNumbersOutliveTheDialogAlsoWhenItWasCancelled)
{
    {
        SpriteSheetImportDialog first(nullptr);
        first.setImage(positions(64, 64));
        first.ui->mColsBox->setValue(4);
        first.ui->mRowsBox->setValue(2);
        first.reject();
    }
    SpriteSheetImportDialog second(nullptr);
    EXPECT_EQ(second.ui->mColsBox->value(), 4);
    EXPECT_EQ(second.ui->mRowsBox->value(), 2);
    second.setImage(positions(640, 64));
    EXPECT_EQ(SpriteSheetImportDialog::mCols, 4) << "no new guess once the numbers are known";
    EXPECT_EQ(second.getSprites().size(), 8u);
}

TEST_F(SpriteSheetImportDialogTest, ACutFinerThanThePictureOrNoPictureGivesNoEmptyPieces)
{
    SpriteSheetImportDialog dialog(nullptr);
    EXPECT_TRUE(dialog.getSprites().empty()) << "no picture yet";
    dialog.setImage(ImageData());
    EXPECT_EQ(SpriteSheetImportDialog::mCols, 0) << "an unusable picture guesses nothing";
    EXPECT_TRUE(dialog.getSprites().empty());

    dialog.setImage(positions(5, 3));
    dialog.ui->mColsBox->setValue(40);
    dialog.ui->mRowsBox->setValue(9);
    const std::vector<ImageData> pieces = dialog.getSprites();
    ASSERT_EQ(pieces.size(), 15u) << "one piece a pixel at most";
    for (const ImageData& piece : pieces) {
        EXPECT_EQ(piece.width, 1);
        EXPECT_EQ(piece.height, 1);
    }
}

TEST_F(SpriteSheetImportDialogTest, ThePreviewShadesAllButTheFirstPieceAndDrawsTheCut)
{
    SpriteSheetImportDialog dialog(nullptr);
    dialog.ui->mPreviewBox->resize(200, 200);
    dialog.setImage(positions(40, 20));
    dialog.ui->mColsBox->setValue(2);
    dialog.ui->mRowsBox->setValue(2);
    dialog.updatePreview();
    const QImage shown =
        dialog.ui->mPreviewBox->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_RGBA8888);
    // The box's top-left part of the picture; beyond the picture nothing is drawn.
    ASSERT_EQ(shown.size(), QSize(200, 200));
    EXPECT_EQ(shown.pixelColor(60, 50).alpha(), 0);
    // The first piece as it is, its own top and left edges undrawn.
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 200));
    EXPECT_EQ(shown.pixelColor(5, 3), QColor(5, 3, 200));
    // The cut lines black, the other pieces red over the picture.
    EXPECT_EQ(shown.pixelColor(20, 3), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(5, 10), QColor(0, 0, 0));
    const QColor shaded = shown.pixelColor(25, 3);
    EXPECT_GT(shaded.red(), 25);
    EXPECT_LT(shaded.blue(), 200);
}

} // namespace
