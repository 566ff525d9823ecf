// Images turned into the current cel's cells after the program's own start-up: one
// pixel to one cell, or rescaled onto a canvas sized from the image; an image that
// cannot be converted, or a document with no cells to write, changes nothing.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"
#include "support/GridSize.h"
#include "support/StartedApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Read as little-endian bytes, red is the lowest byte and alpha the highest, which matches
// color[0] to color[3] of a cell.
constexpr uint32_t kRed = 0xFF0000FFu, kBlue = 0xFFFF0000u;
// Any value but 0 would do: a conversion resets the texture to 0, so a cell still holding this one
// was not written.
constexpr uint8_t kStaleTexture = 5;

ImageData imageOf(int width, int height, const std::function<uint32_t(int x, int y)>& colour)
{
    ImageData image = ImageData::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t rgba = colour(x, y);
            std::memcpy(image.pixels + (int64_t(y) * width + x) * 4, &rgba, 4);
        }
    return image;
}

// Each pixel a colour of its own, with its position in it.
uint32_t distinct(int x, int y) { return 0xFF000000u | uint32_t(x + 1) | uint32_t(y + 1) << 8; }

class ImageImportGLTest : public testsupport::StartedApp {
protected:
    // Tests with several cases call this again inside their loops, so that each case starts from
    // the same new document. It therefore has to stand being run repeatedly within one test.
    void SetUp() override
    {
        StartedApp::SetUp();
        app().newFile();
        testsupport::setCanvas(0, 0, 4, 4);
        // A successful import sets this to 1, so starting from 0 lets the tests tell a conversion
        // from a refusal.
        app().getDocData().glowOff = 0;
        app().getDocData().sizeInPixels = 0;
        const FavelCells cells = app().getCurrentCel()->favels();
        ASSERT_TRUE(cells);
        // Painted everywhere, so that a conversion is seen to clear what it does not write.
        for (int i = 0; i < FavelApp::FAVEL_WIDTH * FavelApp::FAVEL_HEIGHT; ++i) {
            const uint32_t grey = 0xFF808080u;
            std::memcpy(cells[i].color, &grey, 4);
            cells[i].texID = kStaleTexture;
        }
        // Emptied last, so that a later count of 0 means the import itself recorded nothing.
        app().clearUndo();
    }

    static Favel cell(int column, int row)
    {
        // Cells are stored row by row over the full grid width, whatever the canvas size. The
        // current cel is used unchecked, so a test may call this only while there is one.
        return app().getCurrentCel()->favels()->cell(column + row * FavelApp::FAVEL_WIDTH);
    }
    static bool onCanvas(int column, int row)
    {
        const DocData& doc = app().getDocData();
        // The right and bottom bounds are exclusive: a canvas from 0 to 4 holds columns 0 to 3.
        return column >= doc.x0 && column < doc.x1 && row >= doc.y0 && row < doc.y1;
    }
    // Every cell off the canvas is transparent.
    static void expectClearOffCanvas()
    {
        for (int row = 0; row < FavelApp::FAVEL_HEIGHT; ++row)
            for (int column = 0; column < FavelApp::FAVEL_WIDTH; ++column) {
                if (!onCanvas(column, row)) {
                    // A fatal assertion leaves only this helper, so the first bad cell is reported
                    // once instead of thousands of times, and the calling test goes on.
                    ASSERT_EQ(cell(column, row).colorWord(), 0u) << column << ", " << row;
                }
            }
    }
};

TEST_F(ImageImportGLTest, OneToOneCopiesEachPixelIntoItsCellOnACanvasOfTheImagesSize)
{
    struct Case {
        int width, height;
        int columns, rows; // of the canvas afterwards
    };
    const int grid = FavelApp::FAVEL_WIDTH;
    // The last image is 20 pixels wider than the grid. Its canvas stops at the grid's width and
    // the surplus columns are dropped.
    const Case cases[] = {{3, 2, 3, 2}, {5, 4, 5, 4}, {grid + 20, 3, grid, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        SetUp();
        app().importImage(imageOf(c.width, c.height, distinct), FavelApp::OneToOne, 1.0f);

        const DocData& doc = app().getDocData();
        EXPECT_EQ(doc.x1 - doc.x0, c.columns);
        EXPECT_EQ(doc.y1 - doc.y0, c.rows);
        EXPECT_EQ(doc.glowOff, 1);
        for (int row = 0; row < c.rows; ++row)
            for (int column = 0; column < c.columns; ++column) {
                // The loops count from 0, so this also requires the canvas to begin at the grid's
                // origin. Column 2, row 1 must read 0xFF000203.
                EXPECT_EQ(cell(column, row).colorWord(), distinct(column, row)) << column << ", " << row;
                EXPECT_EQ(cell(column, row).texID, 0);
            }
        expectClearOffCanvas();
        EXPECT_EQ(app().getUndoCount(), 0) << "the caller records the change";
    }
}

TEST_F(ImageImportGLTest, RescalingKeepsTheImageUprightOnACanvasSizedFromItsScale)
{
    // Red over blue.
    const ImageData image = imageOf(8, 8, [](int, int y) { return y < 4 ? kRed : kBlue; });
    for (const FavelApp::ImportMode mode : {FavelApp::Scaled, FavelApp::Sampled}) {
        SCOPED_TRACE(mode == FavelApp::Scaled ? "Scaled" : "Sampled");
        SetUp();
        // The scale is a pixel's size in drawing units, not in columns, so it is built from the
        // column width: 1.5 columns a pixel makes 12 for eight pixels.
        const float columnWidth = app().getCurrentDrawer()->getColumnWidth();
        // Twelve columns for eight pixels.
        app().importImage(image, mode, 1.5f * columnWidth);

        const DocData& doc = app().getDocData();
        // The canvas is rounded to whole cells, hence the tolerance of 3 columns.
        EXPECT_NEAR(doc.x1 - doc.x0, int(8 * 1.5f), 3);
        EXPECT_EQ(doc.glowOff, 1);
        expectClearOffCanvas();
        int reds = 0, blues = 0;
        for (int column = doc.x0; column < doc.x1; ++column) {
            // Rows are numbered downwards. The blue limit starts beyond the last row, so a red
            // cell passes as long as no blue has been met above it in the column.
            int lowestRed = -1, highestBlue = FavelApp::FAVEL_HEIGHT;
            for (int row = doc.y0; row < doc.y1; ++row) {
                const Favel f = cell(column, row);
                EXPECT_EQ(f.texID, 0);
                if (f.color[3] == 0)
                    continue;
                // Neither source colour has green, but the grey painted in SetUp() does, so this
                // also catches a cell left over from before the import.
                EXPECT_EQ(f.color[1], 0) << "no green anywhere";
                // Cells along the border may mix both colours. The stronger one decides, and a tie
                // counts as blue.
                if (f.color[0] > f.color[2]) {
                    ++reds;
                    lowestRed = row;
                    EXPECT_LT(lowestRed, highestBlue) << "red above blue in column " << column;
                } else {
                    ++blues;
                    highestBlue = std::min(highestBlue, row);
                }
            }
        }
        // Without these counts an entirely transparent canvas would pass the loops above.
        EXPECT_GT(reds, 0);
        EXPECT_GT(blues, 0);
        EXPECT_EQ(app().getUndoCount(), 0);
    }
}

TEST_F(ImageImportGLTest, AScaleTooSmallForOneCellStillLeavesACanvasOfTwo)
{
    for (const FavelApp::ImportMode mode : {FavelApp::Scaled, FavelApp::Sampled}) {
        SCOPED_TRACE(int(mode));
        SetUp();
        app().importImage(imageOf(8, 8, distinct), mode, 0.01f);
        const DocData& doc = app().getDocData();
        EXPECT_EQ(doc.x1 - doc.x0, 2);
        EXPECT_EQ(doc.y1 - doc.y0, 2);
        // Sampling finds no cell at this scale, so all four cells must have been cleared of their
        // grey. The other mode may colour them, and only its canvas size is checked.
        if (mode == FavelApp::Sampled)
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < 2; ++column)
                    EXPECT_EQ(cell(column, row).colorWord(), 0u) << "no cell to sample into";
        expectClearOffCanvas();
    }
}

// A canvas given in pixels keeps its rectangle: a picture relatively wider than it
// fills its width and leaves the bottom rows transparent. Only the current cel changes.
TEST_F(ImageImportGLTest, ACanvasInPixelsKeepsItsSizeAndAWiderPictureLeavesTheBottomRowsClear)
{
    // Building the document is kept out of the undo history; only the import is of interest here.
    app().setUndoSuspended(true);
    Layer* other = app().addLayer(Layer::LayerPlain);
    ASSERT_NE(other, nullptr);
    Cel* otherCel = other->mCels.front();
    const uint32_t grey = 0xFF808080u;
    // A marker in a cel that is not current. It is read back at the end to show that the import
    // left that cel alone.
    std::memcpy(otherCel->favels()[5].color, &grey, 4);
    app().setUndoSuspended(false);
    // Goes back to the first layer, since the import writes to whichever cel is current. The
    // assertion below makes sure that it is not the marked one.
    app().setCel(0, 0);
    ASSERT_NE(app().getCurrentCel(), otherCel);
    testsupport::setCanvas(0, 0, 8, 8);
    app().canvasSizeChanged();
    // A pixel size a little above the eight cells' extent, so that it keeps them.
    DocData& settings = app().getDocData();
    // Read while the canvas is still measured in cells. Once sizeInPixels is set, the size follows
    // from the pixel fields instead.
    const QMath::Vec3 extent = app().getCanvasSize();
    settings.pixelsPerCell = 16;
    settings.pixelScale = 1;
    // Converting to int drops up to a pixel, which could cost the last column or row; the 2 extra
    // pixels make up for it.
    settings.pixelWidth = int(extent.x * 16) + 2;
    settings.pixelHeight = int(extent.y * 16) + 2;
    settings.sizeInPixels = 1;
    app().adjustCanvasSize();
    // Taken after the adjustment, because these are the bounds the import must preserve.
    const int columns = settings.x1, rows = settings.y1;
    ASSERT_GE(rows, 8);
    // Eight times as wide as it is high, so filling the width uses only the upper part of the
    // canvas.
    const ImageData wide = imageOf(16, 2, [](int, int) { return kRed; });
    app().importImage(wide, FavelApp::Scaled, 1.0f);
    app().getDocData().sizeInPixels = 0;

    const DocData& doc = app().getDocData();
    EXPECT_EQ(doc.x1, columns);
    EXPECT_EQ(doc.y1, rows);
    EXPECT_EQ(cell(3, 0).colorWord(), kRed);
    EXPECT_EQ(cell(3, rows - 1).colorWord(), 0u) << "below the picture";
    EXPECT_EQ(otherCel->favels()->cell(5).colorWord(), grey) << "another cel";
}

// Four jittered samples per canvas unit each way, each drawing two random values: a
// canvas of 4 x 4 units takes 16 x 16 samples, one of 2 x 4 units 8 x 16.
TEST_F(ImageImportGLTest, DerasterizingSamplesFourPointsPerCanvasUnitEachWay)
{
    const struct {
        // At four samples a unit, 4 units take 16 and 2 units take 8, which gives 256 samples for
        // the first case and 128 for the second.
        int unitsX, unitsY, samples;
    } cases[] = {{4, 4, 16 * 16}, {2, 4, 8 * 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unitsX << " x " << c.unitsY << " units");
        SetUp();
        // A canvas given in pixels, 16 to a unit.
        DocData& doc = app().getDocData();
        doc.sizeInPixels = 1;
        doc.pixelsPerCell = 16;
        doc.pixelScale = 1;
        // 64 pixels at 16 to a unit make 4 units, and 32 make 2. The cell bounds stay at 4 in both
        // cases, so the sample count has to follow the pixel size.
        doc.pixelWidth = 16 * c.unitsX;
        doc.pixelHeight = 16 * c.unitsY;
        ASSERT_EQ(app().getCanvasSize().x, float(c.unitsX));
        ASSERT_EQ(app().getCanvasSize().y, float(c.unitsY));
        Util::seedRandom(11);
        int next = 0;
        // Runs once more than the conversion should draw: for 256 samples that is 513 draws, and
        // the last is the value due next.
        for (int draw = 0; draw <= 2 * c.samples; ++draw)
            next = Util::randomInt();
        // The same seed replays the sequence. If the conversion drew one number more or fewer, the
        // next draw would not match.
        Util::seedRandom(11);
        app().derasterizeImage(imageOf(4, 4, distinct), FavelApp::Sampled, QMath::Matrix());
        EXPECT_EQ(Util::randomInt(), next);
        EXPECT_EQ(doc.x1, 4) << "the canvas stays";
        doc.sizeInPixels = 0;
    }
}

TEST_F(ImageImportGLTest, AnImageThatCannotBeConvertedChangesNothing)
{
    struct Case {
        const char* what;
        // A function rather than an image, so that each mode gets a newly made one; the loop below
        // alters its width.
        std::function<ImageData()> image;
    };
    const Case cases[] = {
        {"an invalid image", [] { return ImageData(); }},
        {"an image larger than images may be", [] {
             ImageData image = imageOf(2, 2, distinct);
             // The buffer still holds 2 x 2 pixels, so the size has to be refused before any pixel
             // is read by it.
             image.width = 1 << 20;
             return image;
         }}};
    for (const Case& c : cases) {
        for (const FavelApp::ImportMode mode : {FavelApp::OneToOne, FavelApp::Scaled, FavelApp::Sampled}) {
            SCOPED_TRACE(testing::Message() << c.what << ", mode " << int(mode));
            SetUp();
            ImageData image = c.image();
            // Both entry points run before the checks, so a change made by either one shows.
            app().importImage(image, mode, 1.0f);
            app().derasterizeImage(image, mode, QMath::Matrix());
            image.width = 2;

            const DocData& doc = app().getDocData();
            EXPECT_EQ(doc.glowOff, 0);
            EXPECT_EQ(doc.x1, 4);
            EXPECT_EQ(doc.y1, 4);
            // The old grey and texture also show that the cells are not cleared before the image
            // is refused.
            EXPECT_EQ(cell(0, 0).colorWord(), 0xFF808080u);
            EXPECT_EQ(cell(0, 0).texID, kStaleTexture);
        }
    }
}

TEST_F(ImageImportGLTest, WithoutCellsToWriteNothingChanges)
{
    app().setUndoSuspended(true);
    // A group layer has no cel of its own to draw in, so selecting it leaves no current cel, as
    // the assertion below confirms.
    const int group = app().addLayer(Layer::LayerGroup)->mNumber;
    app().setUndoSuspended(false);
    app().setCel(group, 0);
    ASSERT_EQ(app().getCurrentCel(), nullptr);
    // There is no SetUp() between the modes: none may change anything, so each starts from the
    // same document and a stray change would still show in later passes.
    for (const FavelApp::ImportMode mode : {FavelApp::OneToOne, FavelApp::Scaled, FavelApp::Sampled}) {
        SCOPED_TRACE(int(mode));
        app().importImage(imageOf(2, 2, distinct), mode, 1.0f);
        app().derasterizeImage(imageOf(2, 2, distinct), mode, QMath::Matrix());

        const DocData& doc = app().getDocData();
        // Only the document is checked, since cell() needs a current cel.
        EXPECT_EQ(doc.glowOff, 0);
        EXPECT_EQ(doc.x1, 4);
        EXPECT_EQ(doc.y1, 4);
    }
}

} // namespace
