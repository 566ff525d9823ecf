// The edits of selected pixels: mirroring with the selection, fills with weights,
// clearing on normal and mask layers, and colour inversion on bytes.
#include "PixelSelectionFixture.h"

#include "document/Layer.h"

namespace {

using PixelEdits = PixelSelectionFixture;

// Each test plants known bytes with setPixel, sets pixelSelection through select or leaves it
// empty, runs one PixelBrush edit, then reads the image back with pixel. Coordinates count from
// the corner of the paintable area. The brush state is static and shared, so the fixture resets it
// around each test, and calls within a test build on the selection left by earlier ones.
const PixelSelectionFixture::RGBA kInk{50, 60, 70, 200};

} // namespace

TEST_F(PixelEdits, AFlipMirrorsTheRegionAndTheSelectionWithIt)
{
    // Column 2 of a region from column 2 to column 6.
    select({{2, 4, 1.0f}, {6, 5, 1.0f}});
    setPixel(2, 4, kInk);
    PixelBrush::flipSelection(true, false, QMath::Vec3());
    // Mirroring maps x to 2 + 6 - x, so column 2 lands on 6; the row stays 4 because only the
    // horizontal flag is set.
    EXPECT_EQ(pixel(6, 4), kInk);
    EXPECT_EQ(pixel(2, 4)[3], 0);
    bool moved = false;
    for (const SelectionPixel& p : PixelBrush::pixelSelection)
        moved = moved || (p.x == 6 && p.y == 4);
    EXPECT_TRUE(moved);
    EXPECT_EQ(app().newestUndoState()->getMenuName(), "Flip");
}

TEST_F(PixelEdits, WithoutASelectionAFlipMirrorsTheWholeArea)
{
    setPixel(1, 3, kInk);
    PixelBrush::flipSelection(true, true, QMath::Vec3());
    // With zero-based coordinates x becomes width - 1 - x, so 1 gives width - 2 and row 3 gives
    // height - 4.
    EXPECT_EQ(pixel(area.width - 2, area.height - 4), kInk);
    EXPECT_EQ(pixel(1, 3)[3], 0);
    EXPECT_TRUE(PixelBrush::pixelSelection.empty());
}

TEST_F(PixelEdits, FloatingPixelsFlippedTwiceComeBackInTwoSteps)
{
    setPixel(3, 3, kInk);
    setPixel(5, 3, {1, 2, 3, 255});
    select({{3, 3, 1.0f}, {5, 3, 1.0f}});
    PixelBrush::generateMoveBuffer(true, true);
    const PixelMoveBuffer lifted = PixelBrush::moveBuffer;
    // Counted after the lift, so only the two flips add to it.
    const int count = app().getUndoCount();
    PixelBrush::flipSelection(true, false, QMath::Vec3());
    EXPECT_FALSE(PixelBrush::moveBuffer == lifted);
    EXPECT_EQ(PixelBrush::moveBuffer.pixels[0].x, 5);
    PixelBrush::flipSelection(true, false, QMath::Vec3());
    EXPECT_TRUE(PixelBrush::moveBuffer == lifted);
    EXPECT_EQ(app().getUndoCount(), count + 2);
    EXPECT_EQ(app().newestUndoState()->action, UndoField::ModifyPixelMoveBuffer);
}

TEST_F(PixelEdits, AFillBlendsByWeightAndWritesExactBytesAtFullWeight)
{
    select({{2, 2, 0.5f}, {3, 2, 1.0f}});
    setPixel(2, 2, {0, 0, 255, 255});
    const QMath::Vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    PixelBrush::fillSelection(red);
    const RGBA half = pixel(2, 2);
    // Half of 255 is 127.5; the tolerance accepts either rounding.
    EXPECT_NEAR(half[0], 127, 1);
    EXPECT_NEAR(half[2], 127, 1);
    EXPECT_EQ(half[3], 255);
    EXPECT_EQ(pixel(3, 2), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(app().newestUndoState()->getMenuName(), "Fill");
}

TEST_F(PixelEdits, ClearingKeepsTheUnselectedAlphaAndOnAMaskWritesTheBackgroundGrey)
{
    setPixel(2, 2, kInk);
    setPixel(3, 2, kInk);
    select({{2, 2, 0.25f}, {3, 2, 1.0f}});
    PixelBrush::clear();
    // Weight 0.25 leaves 200 * 0.75 = 150 alpha and the colour untouched, while full weight zeroes
    // the colour too.
    EXPECT_EQ(pixel(2, 2), (RGBA{50, 60, 70, 150}));
    EXPECT_EQ(pixel(3, 2), (RGBA{0, 0, 0, 0}));

    app().getLayer(0)->mType = Layer::LayerMask;
    app().mBackgroundGrey = 0.5f;
    setPixel(3, 2, kInk);
    PixelBrush::clear();
    // The earlier selection still applies; 0.5 * 255 = 127.5 is cut to 127, and the mask pixel
    // stays opaque.
    EXPECT_EQ(pixel(3, 2), (RGBA{127, 127, 127, 255}));
    app().getLayer(0)->mType = Layer::LayerPlain;
}

TEST_F(PixelEdits, InvertingWorksOnBytesAndTwiceGivesEveryPixelBack)
{
    setPixel(4, 4, {10, 20, 30, 128});
    select({{4, 4, 0.3f}});
    PixelBrush::invert();
    // The 0.3 weight does not scale the result: 255 - 10 = 245, and alpha is kept.
    EXPECT_EQ(pixel(4, 4), (RGBA{245, 235, 225, 128}));

    // Without a selection the whole image, twice: every byte as it was.
    PixelBrush::reset();
    const std::vector<unsigned char> before = imageBytes();
    PixelBrush::invert();
    EXPECT_NE(imageBytes(), before);
    PixelBrush::invert();
    EXPECT_EQ(imageBytes(), before);
}
