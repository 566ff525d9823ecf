// The Squares mode: unit-square geometry, its square and circular brush footprints
// and strokes, its state block, and the conversion of a document to pixel layers.
#include "document/DocData.h"
#include "document/FavelList.h"
#include "foundation/UtilBinary.h"
#include "geometry/GeometryFixture.h"
#include "modes/PixelDrawer.h"
#include "modes/PixelDrawerWidget.h"
#include "modes/ShardDrawer.h"

#include "ui_PixelBrushes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

using QMath::IVec2;
using QMath::Vec3;

namespace {

// Exercises the app's own Pixel mode on the fixture's canvas, from a position to a cell index,
// from a brush to the cells it covers, and from settings to saved bytes and pane controls. The
// last test converts the layer to an image, which also switches the current mode and is undone
// again. Because the mode belongs to the app and outlives each test, SetUp selects it with a hard
// square brush, and TearDown restores that brush and goes back to Standard.
class PixelModeTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        app().setCurrentDrawer("Pixel");
        pixels = dynamic_cast<PixelDrawer*>(app().getCurrentDrawer());
        ASSERT_NE(pixels, nullptr);
        pixels->mPixelBrush = PixelDrawer::Square;
        pixels->mBrushHardness = 1.0f;
    }
    void TearDown() override
    {
        pixels->mPixelBrush = PixelDrawer::Square;
        pixels->mBrushHardness = 1.0f;
        app().setCurrentDrawer("Standard");
        GeometryTest::TearDown();
    }

    // Where the footprint's entries are (as recorded, unwrapped) and which cells they hold.
    std::set<IVec2> footprint(Vec3 p, int size)
    {
        FavelList list;
        pixels->getFavelgon(p, size, &list);
        std::set<IVec2> at;
        for (const WrapZiz& z : list.entries)
            at.insert(z.pos);
        // The set drops repeats and the cell pointers, so the full list is kept for tests that
        // need either.
        lastEntries = list.entries;
        return at;
    }
    // Both ends are included: box(2, 2, 4, 4) is the single cell in column 2, row 4.
    static std::set<IVec2> box(int c0, int c1, int r0, int r1)
    {
        std::set<IVec2> cells;
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r)
                cells.insert(IVec2(c, r));
        return cells;
    }
    std::vector<char> stateBlock()
    {
        Util::ByteWriter out;
        pixels->saveState(out);
        return std::vector<char>(out.data(), out.data() + out.size());
    }
    bool load(const std::vector<unsigned char>& block)
    {
        int offset = 0;
        return pixels->loadData(reinterpret_cast<const char*>(block.data()), offset, int(block.size()));
    }

    uint32_t colourAt(int index)
    {
        // Copies the four colour bytes into one number, which avoids a cast that could break
        // alignment or aliasing rules. The tests only compare such numbers for equality, so the
        // byte order does not matter.
        uint32_t rgba;
        std::memcpy(&rgba, cel->favels()[index].color, 4);
        return rgba;
    }

    PixelDrawer* pixels = nullptr;
    std::vector<WrapZiz> lastEntries;
};

TEST_F(PixelModeTest, CellsAreUnitSquares)
{
    // A cell's centre is at column + 0.5 and minus (row + 0.5), since rows count downward while y
    // points up. The lookups below take y growing downward instead, so 2.5 is in row 2.
    EXPECT_EQ(pixels->calcPosForFavel(0, 0), Vec3(0.5f, -0.5f, 0));
    EXPECT_EQ(pixels->calcPosForFavel(3, 2), Vec3(3.5f, -2.5f, 0));
    // Coordinates are rounded down, not toward zero: -0.2 is column -1. Cut toward zero it would
    // count as column 0 and hit a cell.
    EXPECT_EQ(pixels->indexAtPos(Vec3(-0.2f, 1.7f, 0)), IVec2(-1, 1));
    EXPECT_EQ(pixels->getFavelIndex(Vec3(-0.2f, 1.7f, 0)), -1);
    EXPECT_EQ(pixels->getFavelIndex(Vec3(3.5f, 2.5f, 0)), 3 + 2 * FavelApp::FAVEL_WIDTH);
    EXPECT_EQ(pixels->getFavelPoint(6, 1, 1), Vec3(-0.5f, -0.5f, 0));
    EXPECT_EQ(pixels->getNeighborForLine(0, 1, 0), 1);
    EXPECT_EQ(pixels->getNeighborForLine(0, 2, 3), 5);
    EXPECT_EQ(pixels->getSnapAngles(IVec2(), false).size(), 2u);
    EXPECT_EQ(pixels->getSnapAngles(IVec2(), true).size(), 8u);
}

TEST_F(PixelModeTest, IndicesOutsideTheCanvasRectangleOnEverySideAreNone)
{
    // Left and top are included, right and bottom are not: columns 2 to 9 and rows 3 to 11, which
    // is 8 by 9. Each point in the loop lies one cell beyond one of the sides.
    setCanvas(2, 3, 10, 12);
    for (const Vec3& p : {Vec3(1.5f, 5.5f, 0), Vec3(5.5f, 2.5f, 0), Vec3(10.5f, 5.5f, 0), Vec3(5.5f, 12.5f, 0)})
        EXPECT_EQ(pixels->getFavelIndex(p), -1) << p.x << ", " << p.y;
    // The index counts from the start of the full row, so the canvas origin does not shift it.
    EXPECT_EQ(pixels->getFavelIndex(Vec3(2.5f, 3.5f, 0)), 2 + 3 * FavelApp::FAVEL_WIDTH);
    EXPECT_EQ(pixels->_getCanvasSize(), Vec3(8, 9, 0));
}

TEST_F(PixelModeTest, SquareAndCircleFootprints)
{
    EXPECT_EQ(footprint(Vec3(2.3f, 4.9f, 0), 1), box(2, 2, 4, 4));
    // A brush of even size has no middle cell and is centred on the nearest cell corner. For (2.3,
    // 4.9) that is (2, 5), which gives columns 1 and 2 and rows 4 and 5.
    EXPECT_EQ(footprint(Vec3(2.3f, 4.9f, 0), 2), box(1, 2, 4, 5));
    pixels->mPixelBrush = PixelDrawer::Circle;
    EXPECT_EQ(footprint(Vec3(5.5f, 5.5f, 0), 3), box(4, 6, 4, 6)) << "the corners at 1.41 are inside 1.5";
    pixels->mPixelBrush = PixelDrawer::Square;
    EXPECT_EQ(footprint(Vec3(0.5f, 0.5f, 0), 3), box(0, 1, 0, 1)) << "clamped to the canvas";
}

TEST_F(PixelModeTest, AFootprintOnATilingLayerWrapsTheCellAndKeepsItsColumn)
{
    setCanvas(0, 0, 16, 16);
    setWrap(1);
    EXPECT_EQ(footprint(Vec3(-0.5f, 3.5f, 0), 1), box(-1, -1, 3, 3));
    ASSERT_EQ(lastEntries.size(), 1u);
    // Column -1 on a canvas 16 wide wraps to -1 + 16 = 15. The entry points at that cell, while
    // its position still tells where the brush was.
    EXPECT_EQ(lastEntries[0].favel, &cellAt(15, 3));
    // Without wrapping, column -1 has no cell, so the footprint is empty.
    setWrap(0);
    EXPECT_TRUE(footprint(Vec3(-0.5f, 3.5f, 0), 1).empty());
}

TEST_F(PixelModeTest, AStrokeGrowsWithThePenPressureFromItsFirstPointToItsLast)
{
    app().setTool(FavelApp::PAINT);
    app().setBrushSize(5, true);
    app().mPressureMode = FavelApp::PRESSURE_SIZE;
    app().input().setUsingTablet(true);
    // The previous pressure counts at the start of the stroke and the current one at its end, so
    // the brush grows from its smallest size to the full 5 along the way.
    app().input().setPreviousPenPressure(0.0f);
    app().input().setPenPressure(1.0f);
    // If pressure made no difference to the size, the checks of the stroke's two ends would say
    // nothing.
    ASSERT_LT(app().getModifiedBrushSize(0.0f), app().getModifiedBrushSize(1.0f));
    FavelList list;
    pixels->getFavelsBetween(Vec3(0.5f, 0.5f, 0), Vec3(3.5f, 0.5f, 0), &list);
    std::set<IVec2> cells;
    for (const WrapZiz& z : list.entries)
        cells.insert(z.pos);
    // One point takes the pressure at its end: the full 5 x 5.
    FavelList point;
    pixels->getFavelsBetween(Vec3(9.5f, 9.5f, 0), Vec3(9.5f, 9.5f, 0), &point);
    app().input().setUsingTablet(false);
    EXPECT_EQ(point.entries.size(), 25u);
    EXPECT_EQ(cells.count(IVec2(0, 0)), 1u);
    // A full brush of 5 reaches two rows from its centre row 0, so row 2 tells a full dab from a
    // small one.
    EXPECT_EQ(cells.count(IVec2(0, 2)), 0u) << "small at the start";
    EXPECT_EQ(cells.count(IVec2(4, 2)), 1u) << "full size at the end";
    EXPECT_EQ(list.entries.size(), cells.size()) << "each cell once";
}

TEST_F(PixelModeTest, TheStateBlockIsTenBytesRoundTripped)
{
    pixels->mPixelBrush = PixelDrawer::Circle;
    pixels->mBrushHardness = 0.5f;
    const std::vector<char> block = stateBlock();
    // Length 10, low byte first, then version 2 and brush 1 for the circle. The hardness is a
    // float with its high byte first: 3F 00 00 00 is 0.5.
    const std::vector<char> expected{10, 0, 0, 0, 2, 1, 0x3F, 0, 0, 0};
    EXPECT_EQ(block, expected);
    // Both settings are moved away from the saved ones, so the load has to bring them back and
    // cannot merely find them there.
    pixels->mPixelBrush = PixelDrawer::Square;
    pixels->mBrushHardness = 1.0f;
    EXPECT_TRUE(load(std::vector<unsigned char>(block.begin(), block.end())));
    EXPECT_EQ(pixels->mPixelBrush, PixelDrawer::Circle);
    EXPECT_FLOAT_EQ(pixels->mBrushHardness, 0.5f);
    auto* pane = dynamic_cast<PixelDrawerWidget*>(pixels->getUIWidget());
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->mBrushesUi->mCircleBrushButton->isChecked());
    EXPECT_FALSE(pane->mBrushesUi->mSquareBrushButton->isChecked());
    // The controls show the hardness as a percentage, 0.5 as 50.
    EXPECT_EQ(pane->mBrushesUi->mHardnessSlider->value(), 50);
    EXPECT_EQ(pane->mBrushesUi->mHardnessBox->value(), 50);
}

TEST_F(PixelModeTest, OldShortAndHostileBlocks)
{
    pixels->mPixelBrush = PixelDrawer::Circle;
    pixels->mBrushHardness = 0.25f;
    // A version 1 block has no hardness, and its last byte is not taken as a brush either.
    EXPECT_TRUE(load({6, 0, 0, 0, 1, 0}));
    EXPECT_EQ(pixels->mPixelBrush, PixelDrawer::Circle) << "version 1 keeps the brush";
    EXPECT_FLOAT_EQ(pixels->mBrushHardness, 0.25f);
    EXPECT_FALSE(load({4, 0, 0, 0}));
    struct Case {
        unsigned char brush;
        std::vector<unsigned char> hardness;
        int expectedBrush;
        float expectedHardness;
    };
    // The rows are loaded one after another into the same mode. Unknown brushes 7 and 0xFF become
    // Square, and the hardness beside the 7 is still read. NaN follows a hardness of 0.5 and gives
    // 1, so it resets the value instead of keeping the old one; -1.0 ends at 1, not at the nearer
    // end, 0.
    const Case cases[] = {
        {7, {0x3F, 0, 0, 0}, PixelDrawer::Square, 0.5f},
        {0xFF, {0x7F, 0xC0, 0, 0}, PixelDrawer::Square, 1.0f}, // NaN
        {1, {0x40, 0, 0, 0}, PixelDrawer::Circle, 1.0f},       // 2.0
        {1, {0xBF, 0x80, 0, 0}, PixelDrawer::Circle, 1.0f},    // -1.0
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> block{10, 0, 0, 0, 2, c.brush};
        block.insert(block.end(), c.hardness.begin(), c.hardness.end());
        EXPECT_TRUE(load(block));
        EXPECT_EQ(pixels->mPixelBrush, c.expectedBrush) << int(c.brush);
        EXPECT_FLOAT_EQ(pixels->mBrushHardness, c.expectedHardness) << int(c.brush);
    }
    // A number without a brush gives a text that holds the number.
    EXPECT_EQ(PixelDrawer::nameForPixelBrush(3), "Invalid brush! (3)");
}

TEST_F(PixelModeTest, ThePaneWritesTheBrushAndHardnessOneUndoPointEach)
{
    auto* pane = dynamic_cast<PixelDrawerWidget*>(pixels->getUIWidget());
    ASSERT_NE(pane, nullptr);
    app().createRenderModeUndoState(true, false);
    const int records = app().getUndoCount();
    pane->mBrushesUi->mCircleBrushButton->click();
    EXPECT_EQ(pixels->mPixelBrush, PixelDrawer::Circle);
    EXPECT_EQ(app().getUndoCount(), records + 1);
    QSlider& slider = *pane->mBrushesUi->mHardnessSlider;
    // With the slider held down, the two values belong to one drag, so they add one undo point on
    // release and not two.
    slider.setSliderDown(true);
    slider.setValue(30);
    slider.setValue(40);
    slider.setSliderDown(false);
    EXPECT_FLOAT_EQ(pixels->mBrushHardness, 0.4f);
    EXPECT_EQ(pane->mBrushesUi->mHardnessBox->value(), 40);
    EXPECT_EQ(app().getUndoCount(), records + 2);
    cel->changeType(Cel::ImageCel);
    pane->updateUI();
    // isHidden() reports that the widget itself was hidden. isVisible() would be false here in any
    // case, as the pane is not on screen.
    EXPECT_TRUE(pane->mBrushesUi->allTheThings_2->isHidden());
    cel->changeType(Cel::FavelCel);
}

TEST_F(PixelModeTest, ConversionTurnsTheCanvasIntoImagesInOneUndoStep)
{
    // Starting the canvas at column 2 makes the image 16 - 2 = 14 wide and shows whether the
    // conversion allows for the origin.
    setCanvas(2, 0, 16, 16);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            Favel& f = cellAt(x, y);
            // Red follows the column and green the row, so a shifted or transposed copy does not
            // match.
            f.color[0] = uint8_t(x * 7), f.color[1] = uint8_t(y * 5), f.color[2] = uint8_t(x + y), f.color[3] = 255;
        }
    // The colours were written straight into the cells, so the cel has to be told that its cache
    // is stale.
    cel->dirtyCache();
    // Records the document and the mode as they are now, the state that the single undo below goes
    // back to.
    app().createDocDataUndoState(true, false);
    app().createRenderModeUndoState(true, false);
    std::vector<uint32_t> before;
    // Copies whole rows of FAVEL_WIDTH cells, also those outside the canvas, so the copy can be
    // read with the same x + y * FAVEL_WIDTH index.
    for (int i = 0; i < kSide * FavelApp::FAVEL_WIDTH; ++i)
        before.push_back(colourAt(i));
    pixels->convertToPixelLayers();
    ASSERT_EQ(cel->mType, Cel::ImageCel);
    const ImageData& image = *cel->image();
    ASSERT_EQ(image.width, 14);
    ASSERT_EQ(image.height, 16);
    // Image pixel (0, 0) is cell (2, 0). Image rows are 14 pixels of four bytes, while the copied
    // cells keep rows of FAVEL_WIDTH, so the two sides step differently.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 14; ++x)
            ASSERT_EQ(std::memcmp(&image.pixels[(y * 14 + x) * 4], &before[size_t(2 + x + y * FavelApp::FAVEL_WIDTH)], 4), 0)
                << x << ", " << y;
    EXPECT_EQ(app().getCurrentDrawer()->getName(), "Shards");
    auto* shards = dynamic_cast<ShardDrawer*>(app().getCurrentDrawer());
    ASSERT_NE(shards, nullptr);
    EXPECT_FLOAT_EQ(shards->mNumerator, 1.0f);
    EXPECT_FLOAT_EQ(shards->getColumnWidth(), ShardDrawer::kDefaultWidth);
    EXPECT_EQ(app().getDocData().sizeInPixels, 1);
    EXPECT_EQ(app().getDocData().showPixelGrid, 1);
    EXPECT_EQ(app().getDocData().vectorMode, 0);
    // The conversion changed the mode, the layer's type and the document's settings, and one undo
    // has to bring back all of them.
    app().undo(false);
    EXPECT_EQ(app().getCurrentDrawer()->getName(), "Pixel");
    // Undo may replace the layer object, so it is fetched again instead of being used through the
    // old pointer.
    cel = app().getCelAtIndex(0);
    ASSERT_EQ(cel->mType, Cel::FavelCel);
    // The cel record keeps the cells of the canvas rectangle.
    for (int y = 0; y < 16; ++y)
        for (int x = 2; x < 16; ++x) {
            const int i = x + y * FavelApp::FAVEL_WIDTH;
            ASSERT_EQ(colourAt(i), before[size_t(i)]) << x << ", " << y;
        }
    EXPECT_EQ(app().getDocData().sizeInPixels, 0);
}

} // namespace
