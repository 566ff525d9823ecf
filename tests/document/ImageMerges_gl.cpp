// Merges that involve images, in a real context after the program's own start-up:
// image cels composite at their layers' opacities, cell layers meet pixel layers
// as pixels, masks are baked before the merge, and every merge undoes as one step
// to the document's bytes and redoes to the merged bytes.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "support/DocumentBytes.h"
#include "support/GridSize.h"
#include "support/StartedApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Drives layer merging and flattening on a small canvas and reads the merged pixels or cells back
// by column. A test builds its layers through the fixture's helpers with undo suspended, then
// calls startRecording so that the merge is the one recorded edit. Where undo is checked, the test
// takes the document's bytes after startRecording and before the merge, and expectOneStep compares
// against them. The helpers hand back layer numbers, not pointers, and the tests look the layers
// up again after a merge.
constexpr uint32_t kRed = 0xFF0000FFu;
// The words are copied into pixels byte for byte, so on a little-endian machine they read red,
// green, blue, alpha from the low byte up. Blue 0xFFFF0000 is stored as 00 00 FF FF, and shifting
// a word right by 24 gives its alpha.
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kWidth = 4;
constexpr int kHeight = 2;
// Pixels along each side of a cell, so the 4 by 2 canvas is rendered as 16 by 8 pixels.
constexpr int kPerCell = 4;

// A colour for each cell column of the canvas; 0 for a clear one.
using Columns = std::function<uint32_t(int column)>;

class ImageMergesGLTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        app().newFile();
        testsupport::setCanvas(0, 0, kWidth, kHeight);
        // Ties rasterized cells to the same 4 pixels per cell that pixelLayerWith and pixelIn use;
        // at another scale pixelIn would sample the wrong column.
        exactPixelRender(kPerCell);
        app().getDocData().canvasMode = 1;
        mBottom = app().getCurrentLayer();
        app().clearCache();
    }

    // The history starts here, with the bottom layer current.
    static void startRecording(int layer)
    {
        // The cel is chosen while the history is still off. Recording is then switched on, earlier
        // steps are cleared and the present state is copied as the one to compare with, so index 0
        // means the finished setup.
        app().setCel(layer, 0);
        app().setUndoSuspended(false);
        app().clearUndo();
        app().copyToPrevoiusState();
    }

    static void paintCells(Cel* cel, const Columns& colour)
    {
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_NE(cel, nullptr);
        ASSERT_NE(cel->favels(), nullptr);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t rgba = colour(x);
                // Rows of the cel's buffer are FAVEL_WIDTH cells apart, not kWidth: cell (1, 1) is
                // at FAVEL_WIDTH + 1.
                std::memcpy(cel->favels()[y * FavelApp::FAVEL_WIDTH + x].color, &rgba, 4);
            }
        // The cells were written directly into the buffer, so the painted bounds and the cached
        // rendering have to be brought up to date by hand.
        cel->recalcBounds();
        cel->dirtyCache();
    }

    // A pixel layer above the current one whose cel at frame 0 covers the canvas.
    static int pixelLayerWith(const Columns& colour)
    {
        Layer* layer = app().addPixelLayer(false);
        EXPECT_NE(layer, nullptr);
        ImageData image = ImageData::blank(kWidth * kPerCell, kHeight * kPerCell);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // Integer division gives every pixel its cell column: x from 4 to 7 falls in
                // column 1, and x 15 in column 3.
                const uint32_t rgba = colour(x / kPerCell);
                std::memcpy(image.pixels + (int64_t(y) * image.width + x) * 4, &rgba, 4);
            }
        layer->getCelAtFrame(0)->setImage(image);
        return layer->mNumber;
    }

    static int cellLayerWith(const Columns& colour)
    {
        const int layer = app().addLayer(Layer::LayerPlain)->mNumber;
        paintCells(app().getLayer(layer)->getCelAtFrame(0), colour);
        return layer;
    }

    static void setOpacity(int layer, float opacity)
    {
        // Starts from the layer's present values at frame 0, so that writing the props back
        // changes the opacity and its key and nothing else.
        Layer::DynamicProps props = app().getLayer(layer)->dynamicData(0, false);
        props.opacity = opacity;
        props.opacityKey = true;
        app().setDynamicLayerProperty(Layer::OpacityRow, layer, 0, props, true);
    }

    // The pixel at the middle of a cell column of the layer's image at frame 0.
    static uint32_t pixelIn(int layer, int column)
    {
        Cel* cel = app().getLayer(layer)->getCelAtFrame(0);
        // A missing image returns a value that no check here accepts: its alpha is 222 and its low
        // byte 239. The failure therefore can't pass for a clear pixel.
        if (!cel || !cel->image() || !cel->image()->hasPixels())
            return 0xDEADBEEFu;
        const ImageData& image = *cel->image();
        // An image may cover just part of the canvas, so its offset is taken off first. Column 3
        // is canvas pixel 14; in an image starting at x 12 that is its pixel 2. The row is the
        // middle of the top cell row.
        const int x = column * kPerCell + kPerCell / 2 - image.offsetX, y = kPerCell / 2 - image.offsetY;
        // Outside the image's rectangle nothing is painted, which counts as clear.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height)
            return 0;
        uint32_t rgba = 0;
        std::memcpy(&rgba, image.pixels + (int64_t(y) * image.width + x) * 4, 4);
        return rgba;
    }

    // Undo gives back the bytes from before in one step, and redo the merged ones.
    static void expectOneStep(const DocumentBytes& before, const std::string& name)
    {
        // Taken before the undo, as the state that redo must reach again. The caller's bytes must
        // date from after startRecording, or the undo would be compared with a state the history
        // doesn't hold.
        const DocumentBytes after = documentBytes();
        EXPECT_EQ(app().getUndoName(), name);
        app().undo(false);
        // One undo must land on index 0, where startRecording left the history; a merge recorded
        // as two steps would stop at 1.
        EXPECT_EQ(app().getUndoIndex(), 0) << "more than one step";
        EXPECT_EQ(firstDifference(documentBytes(), before), "");
        app().redo(false);
        EXPECT_EQ(firstDifference(documentBytes(), after), "");
        EXPECT_TRUE(app().verifyCels());
    }

    int mBottom = 0;
};

TEST_F(ImageMergesGLTest, HalfOpacityOverAnEmptyImageHalvesTheAlphaAndKeysOpacityOne)
{
    app().setUndoSuspended(true);
    // The clear target sits above the file's own first layer, so there are three layers before the
    // merge and two after it.
    const int target = pixelLayerWith([](int) { return 0u; });
    const int source = pixelLayerWith([](int column) { return column < 2 ? kRed : 0u; });
    setOpacity(source, 0.5f);
    startRecording(target);
    const DocumentBytes before = documentBytes();

    app().mergeLayerDown(source);

    ASSERT_EQ(app().getLayer(-1)->mChildren.size(), 2u) << "the source layer is gone";
    // Half of 255 is 127.5, and the merge is expected to give 127.
    EXPECT_EQ(pixelIn(target, 0) >> 24, 127u);
    // Colour is stored unmultiplied: the red byte stays 255 beside an alpha of 127, where a
    // premultiplied pixel would hold about 127 in both.
    EXPECT_EQ(pixelIn(target, 1) & 0xFFu, 255u) << "the colour stays red";
    EXPECT_EQ(pixelIn(target, 2) >> 24, 0u);
    const Layer::DynamicProps props = app().getLayer(target)->dynamicData(0, false);
    // The source's half opacity is now in the pixels. The target must show them at 1, or they
    // would be faded a second time.
    EXPECT_FLOAT_EQ(props.opacity, 1.0f);
    EXPECT_TRUE(props.opacityKey);
    expectOneStep(before, "Merge Layer");
}

TEST_F(ImageMergesGLTest, AnOpaqueImageCoversTheOneBelowWhereItIsPainted)
{
    app().setUndoSuspended(true);
    const int target = pixelLayerWith([](int) { return kBlue; });
    // Clear in columns 0 to 2, so the blue below has to survive there, while the opaque red
    // replaces it in column 3.
    const int source = pixelLayerWith([](int column) { return column == 3 ? kRed : 0u; });
    startRecording(target);

    app().mergeLayerDown(source);

    EXPECT_EQ(pixelIn(target, 0), kBlue);
    EXPECT_EQ(pixelIn(target, 3), kRed);
}

TEST_F(ImageMergesGLTest, AnImageFittedToTheCanvasKeepsItsShapeWhenLittleOfItIsPainted)
{
    app().setUndoSuspended(true);
    const int target = pixelLayerWith([](int) { return 0u; });
    Layer::StaticProps fitted = app().getLayer(target)->mStatic;
    fitted.imageSizeMode = 0;
    app().setStaticLayerProperties(target, fitted, true);
    // An image of the canvas's shape, blue on its left quarter.
    const QMath::Vec3 canvas = app().getCanvasSize();
    // Sixteen pixels wide, with the height following the canvas's proportions and never below 1. A
    // canvas twice as wide as high would give 16 by 8.
    ImageData fit = ImageData::blank(16, std::max(1, int(std::lround(16.0f * canvas.y / canvas.x))));
    for (int y = 0; y < fit.height; ++y)
        for (int x = 0; x < fit.width / 4; ++x)
            std::memcpy(fit.pixels + (int64_t(y) * fit.width + x) * 4, &kBlue, 4);
    app().getLayer(target)->getCelAtFrame(0)->setImage(fit);
    // Red lies over the same left quarter that is blue, so after the merge three quarters of the
    // image are still clear and a trim to the painted part would show.
    const int source = pixelLayerWith([](int column) { return column == 0 ? kRed : 0u; });
    startRecording(target);

    app().mergeLayerDown(source);

    const ImageData& merged = *app().getLayer(target)->getCelAtFrame(0)->image();
    ASSERT_EQ(merged.width, fit.width) << "cut to its painted part, it would change shape";
    ASSERT_EQ(merged.height, fit.height);
    // Reads the alpha byte, the fourth of a pixel, halfway down the image. The size checks come
    // first, so that both x positions mean the edges of the full-width image.
    const auto alphaAt = [&](int x) { return merged.pixels[(int64_t(merged.height / 2) * merged.width + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(0), 255);
    EXPECT_EQ(alphaAt(merged.width - 1), 0);
}

TEST_F(ImageMergesGLTest, FlatteningCellLayersUnderAPixelLayerEndsWithOnePixelLayer)
{
    app().setUndoSuspended(true);
    // Each layer paints a column of its own and column 2 stays clear, so a lost layer or a
    // misplaced column shows up as one wrong pixel.
    paintCells(app().getLayer(mBottom)->getCelAtFrame(0), [](int column) { return column == 0 ? kBlue : 0u; });
    cellLayerWith([](int column) { return column == 1 ? kWhite : 0u; });
    pixelLayerWith([](int column) { return column == 3 ? kRed : 0u; });
    startRecording(mBottom);
    const DocumentBytes before = documentBytes();

    app().flattenImage();

    ASSERT_EQ(app().getLayer(-1)->mChildren.size(), 1u);
    // The surviving layer's number is read from the child list, because flattening may leave it
    // with a different one.
    const int merged = app().getLayer(-1)->mChildren[0];
    EXPECT_EQ(app().getLayer(merged)->mStatic.pixelLayer, 1);
    EXPECT_EQ(app().getLayer(merged)->getCelAtFrame(0)->mType, Cel::ImageCel);
    EXPECT_EQ(pixelIn(merged, 0), kBlue);
    EXPECT_EQ(pixelIn(merged, 1), kWhite);
    EXPECT_EQ(pixelIn(merged, 2) >> 24, 0u);
    EXPECT_EQ(pixelIn(merged, 3), kRed);
    // Three layers are joined here, yet a single undo must bring all of them back.
    expectOneStep(before, "Merge Layer");
}

TEST_F(ImageMergesGLTest, ACellLayerMergedOntoAPixelLayerIsRasterizedFirst)
{
    app().setUndoSuspended(true);
    // Without the file's first layer, the pixel layer is the lowest and is the one the cell layer
    // is merged onto.
    app().removeLayer(mBottom);
    const int target = pixelLayerWith([](int column) { return column == 0 ? kBlue : 0u; });
    const int source = cellLayerWith([](int column) { return column == 2 ? kWhite : 0u; });
    startRecording(target);
    const DocumentBytes before = documentBytes();

    app().mergeLayerDown(source);

    ASSERT_EQ(app().getLayer(-1)->mChildren.size(), 1u);
    EXPECT_EQ(pixelIn(target, 0), kBlue);
    EXPECT_EQ(pixelIn(target, 2), kWhite);
    expectOneStep(before, "Merge Layer");
}

TEST_F(ImageMergesGLTest, TheUpperLayersMaskIsBakedBeforeTheMerge)
{
    app().setUndoSuspended(true);
    const int upper = cellLayerWith([](int) { return kRed; });
    const int mask = app().addMaskForLayer(upper)->mNumber;
    // Black hides and white shows: the red layer should lose columns 0 and 1 and keep 2 and 3.
    paintCells(app().getLayer(mask)->getCelAtFrame(0), [](int column) { return column < 2 ? kBlack : kWhite; });
    startRecording(mBottom);
    const DocumentBytes before = documentBytes();

    app().mergeLayerDown(upper);

    ASSERT_EQ(app().getLayer(-1)->mChildren.size(), 1u) << "the mask went with the upper layer";
    // Both layers hold cells, so the result is read with cellAt rather than pixelIn.
    Cel* merged = app().getLayer(mBottom)->getCelAtFrame(0);
    EXPECT_EQ(merged->cellAt(QMath::IVec2(0, 0)).colorWord() >> 24, 0u) << "masked out";
    EXPECT_EQ(merged->cellAt(QMath::IVec2(3, 1)).colorWord(), kRed);
    expectOneStep(before, "Merge Layer");
}

// Baking a mask takes its layer out, which renumbers the layers after it: a masked
// layer below the last one has its mask baked, and the last one still merges.
TEST_F(ImageMergesGLTest, FlatteningBakesAMaskBelowTheLastLayer)
{
    app().setUndoSuspended(true);
    const int red = cellLayerWith([](int) { return kRed; });
    const int mask = app().addMaskForLayer(red)->mNumber;
    paintCells(app().getLayer(mask)->getCelAtFrame(0), [](int column) { return column == 1 ? kWhite : kBlack; });
    // The last layer paints column 3, which the mask blacks out for the red layer. Blue there can
    // come from nowhere but this layer.
    cellLayerWith([](int column) { return column == 3 ? kBlue : 0u; });
    startRecording(mBottom);
    const DocumentBytes before = documentBytes();

    app().flattenImage();

    ASSERT_EQ(app().getLayer(-1)->mChildren.size(), 1u);
    Cel* merged = app().getLayer(app().getLayer(-1)->mChildren[0])->getCelAtFrame(0);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->cellAt(QMath::IVec2(0, 0)).colorWord() >> 24, 0u) << "masked out";
    EXPECT_EQ(merged->cellAt(QMath::IVec2(1, 0)).colorWord(), kRed);
    EXPECT_EQ(merged->cellAt(QMath::IVec2(3, 0)).colorWord(), kBlue);
    expectOneStep(before, "Merge Layer");
}

TEST_F(ImageMergesGLTest, WithoutAPixelResolutionOnlyPixelLayersMerge)
{
    app().setUndoSuspended(true);
    const int target = pixelLayerWith([](int) { return kBlue; });
    const int source = pixelLayerWith([](int column) { return column == 3 ? kRed : 0u; });
    const int cells = cellLayerWith([](int) { return kWhite; });
    // Changed before startRecording, so the missing resolution belongs to the starting state and
    // isn't counted as an edit.
    app().getDocData().pixelsPerCell = 0;
    startRecording(target);
    ASSERT_EQ(app().getExportPixelSize(false, true).x, 0);
    const DocumentBytes before = documentBytes();
    // Emptied so that a message left over from the setup can't satisfy the search below.
    app().mWarningText.clear();

    app().mergeLayerDown(cells);

    EXPECT_EQ(firstDifference(documentBytes(), before), "") << "a cell layer can't be rasterized";
    EXPECT_EQ(app().getUndoCount(), 0);
    EXPECT_NE(app().mWarningText.find("pixel resolution"), std::string::npos) << app().mWarningText;

    // The refused merge left both pixel layers in place. Their images already have pixels of their
    // own, so they can be joined without a resolution for cells.
    app().mergeLayerDown(source);

    EXPECT_EQ(pixelIn(target, 0), kBlue);
    EXPECT_EQ(pixelIn(target, 3), kRed);
}

} // namespace
