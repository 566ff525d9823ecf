/*
 * Checks how an image cel stores its pixels, places them on the canvas, trims them and answers
 * colour lookups. The fixture switches its layer to custom resolution before it adds the cel, and
 * the four aliases only sort the tests into suites. Pixels are written either through the cel,
 * which tracks a dirty rectangle, or straight into the image memory, which bypasses that tracking.
 * Placement tests measure from the canvas area's top-left corner with y falling downwards. Lookup
 * tests take positions from the cel, the drawer or the layer and hand them back with y negated.
 */
#include "DocumentFixture.h"

#include "geometry/FavelDrawer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint32_t kRed = 0xFF0000FFu;   // bytes R, G, B, A in memory order
// The lowest byte of the word comes first in memory on a little-endian machine, so this is stored
// as 00 FF 00 FF.
constexpr uint32_t kGreen = 0xFF00FF00u;

uint32_t pixelAt(const ImageData& image, int x, int y)
{
    // The copy avoids reading a byte buffer through a uint32_t pointer. The caller keeps x and y
    // inside the image: pixel (2, 3) of an image 8 wide starts at byte (3 * 8 + 2) * 4 = 104.
    uint32_t word;
    std::memcpy(&word, image.pixels + (int64_t(y) * image.width + x) * 4, 4);
    return word;
}

// Writes past the cel, so neither the dirty rectangle nor the compressed copy reacts as it would
// to setImagePixel.
void putPixel(ImageData& image, int x, int y, uint32_t word)
{
    std::memcpy(image.pixels + (int64_t(y) * image.width + x) * 4, &word, 4);
}

// Gives the channels as 0 to 1 in R, G, B, A order, the form in which lookups answer: kGreen
// becomes (0, 1, 0, 1).
QMath::Vec4 floats(uint32_t word)
{
    const auto* b = reinterpret_cast<const uint8_t*>(&word);
    return QMath::Vec4(b[0] / 255.0f, b[1] / 255.0f, b[2] / 255.0f, b[3] / 255.0f);
}

class ImageCelFixture : public DocumentFixture {
protected:
    // An image cel on layer 0, placed at pixelsPerCell pixels per cell.
    Cel* addImage(int width, int height, float pixelsPerCell = 6.0f)
    {
        // Size mode 1 takes the resolution from the layer itself. A test that wants another mode
        // has to set it after this call, which resets it each time.
        layer->mStatic.imageSizeMode = 1;
        layer->mStatic.pixelsPerCell = pixelsPerCell;
        Cel* cel = addCel(Cel::ImageCel);
        ImageData image = ImageData::blank(width, height);
        image.valid = true;
        cel->setImage(image);
        return cel;
    }
};

using ImageCelWrites = ImageCelFixture;
using ImageCelPlacement = ImageCelFixture;
using ImageCelTrim = ImageCelFixture;
using ImageCelLookup = ImageCelFixture;

TEST_F(ImageCelWrites, PixelsOutsideTheImageChangeNothingAndKeepTheCompressedCopy)
{
    Cel* cel = addImage(4, 3);
    // The pointer is kept so the loop can tell that the image still holds this very copy.
    unsigned char* packed = new unsigned char[8]();
    cel->image()->setCompressed(packed, 8);
    // Each point is one step past a different edge: valid columns are 0 to 3 and valid rows 0 to
    // 2.
    for (const QMath::IVec2 outside : {QMath::IVec2(-1, 0), QMath::IVec2(4, 0), QMath::IVec2(0, -1), QMath::IVec2(0, 3)}) {
        cel->setImagePixel(outside, kRed);
        cel->blendImagePixel(outside, QMath::Vec4(1, 0, 0, 1));
        EXPECT_EQ(cel->image()->compressed, packed) << outside.x << ", " << outside.y;
        EXPECT_FALSE(cel->hasDirtyPixels()) << outside.x << ", " << outside.y;
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixelAt(*cel->image(), x, y), 0u);
}

TEST_F(ImageCelWrites, WritesWidenTheDirtyRectangleAndDropTheCompressedCopy)
{
    Cel* cel = addImage(8, 6);
    // There has to be a compressed copy first, or the null check below would prove nothing.
    cel->image()->setCompressed(new unsigned char[8](), 8);
    cel->setImagePixel(QMath::IVec2(2, 3), kRed);
    cel->setImagePixel(QMath::IVec2(5, 1), kGreen);
    // The rectangle is min x, min y, max x, max y with both ends included, so writes at (2, 3) and
    // (5, 1) give (2, 1, 5, 3) whatever their order.
    EXPECT_EQ(cel->dirtyRect(), QMath::Vec4(2, 1, 5, 3));
    EXPECT_EQ(cel->image()->compressed, nullptr);
    EXPECT_EQ(pixelAt(*cel->image(), 2, 3), kRed);
    EXPECT_EQ(pixelAt(*cel->image(), 5, 1), kGreen);
}

TEST_F(ImageCelWrites, BlendingLaysTheColourOverTheExistingPixel)
{
    Cel* cel = addImage(2, 2);
    cel->setImagePixel(QMath::IVec2(1, 1), kRed);
    cel->blendImagePixel(QMath::IVec2(1, 1), QMath::Vec4(0, 0, 1, 1));
    // Both alphas are 0 here, so a blend that divides by the resulting alpha would compute 0 / 0.
    // The pixel has to stay plain 0.
    cel->blendImagePixel(QMath::IVec2(0, 0), QMath::Vec4(0, 0, 0, 0));
    EXPECT_EQ(pixelAt(*cel->image(), 1, 1), 0xFFFF0000u) << "opaque blue covers red";
    EXPECT_EQ(pixelAt(*cel->image(), 0, 0), 0u) << "nothing over nothing";
}

TEST_F(ImageCelWrites, ACelWithoutAnImageRefusesWrites)
{
    Cel* cel = addCel(Cel::ImageCel);
    cel->setImagePixel(QMath::IVec2(0, 0), kRed);
    EXPECT_FALSE(cel->hasDirtyPixels());
    // The zero vector is the answer when there is no position to give, here and for a pixel off
    // the image.
    EXPECT_EQ(cel->getPosForPixel(QMath::IVec2(0, 0)), QMath::Vec3());
}

TEST_F(ImageCelPlacement, CustomResolutionPlacesPixelsAtTheirSizeFromTheCanvasCorner)
{
    const QMath::Vec4 area = app().getCanvasArea();
    Cel* cel = addImage(12, 6);
    // Conversion 0 takes pixel indices, with whole numbers at the pixel centres.
    const QMath::Matrix pixels = cel->getImageTransform(0);
    const QMath::Vec3 first = pixels.xformPt(QMath::Vec3(0, 0, 0));
    const QMath::Vec3 last = pixels.xformPt(QMath::Vec3(11, 5, 0));
    // At 6 pixels per cell a pixel is 1/6 unit wide, so the first centre lies 1/12 in from the
    // corner. Column 11 is centred at 11.5 / 6 = 23/12 and row 5 at 5.5 / 6 = 11/12.
    EXPECT_NEAR(first.x, area.x + 1.0f / 12, 1e-5);
    EXPECT_NEAR(first.y, area.y - 1.0f / 12, 1e-5);
    EXPECT_NEAR(last.x, area.x + 23.0f / 12, 1e-5);
    EXPECT_NEAR(last.y, area.y - 11.0f / 12, 1e-5);
    // Conversion 2 maps a unit square onto the image, (0, 0) being its bottom left and (1, 1) its
    // top right.
    const QMath::Matrix square = cel->getImageTransform(2);
    EXPECT_EQ(square.xformPt(QMath::Vec3(0, 0, 0)), QMath::Vec3(area.x, area.y - 1, 0));
    EXPECT_EQ(square.xformPt(QMath::Vec3(1, 1, 0)), QMath::Vec3(area.x + 2, area.y, 0)) << "2 x 1 canvas units";
}

TEST_F(ImageCelPlacement, TheLayerSettingsChooseThePixelSizeAndShift)
{
    const QMath::Vec4 area = app().getCanvasArea();
    // Differs from the layer's 6, so mode 2 shows which resolution was used: offset (6, 3) lands
    // at (2, -1) instead of (1, -0.5).
    app().getDocData().pixelsPerCell = 3;
    const struct {
        int mode;
        float pixelsPerCell;
        float shiftX, shiftY;
        int conversion;
        QMath::Vec3 topLeft; // where the first pixel's top-left corner lands, from the canvas corner
    } cases[] = {
        {1, 6, 0, 0, 0, {1, -0.5f, 0}},        // offset (6, 3) at 6 per cell
        {1, 6, 0, 0, 1, {0, 0, 0}},            // the offset left out
        {1, 0, 0, 0, 0, {1, -0.5f, 0}},        // no resolution given: 6 per cell
        {2, 6, 0, 0, 0, {2, -1, 0}},           // the document's 3 per cell
        {1, 6, 0.5f, 0.25f, 0, {1.5f, -0.75f, 0}}, // shifted right and down
    };
    for (const auto& c : cases) {
        Cel* cel = addImage(12, 6, c.pixelsPerCell);
        cel->image()->offsetX = 6;
        cel->image()->offsetY = 3;
        // Has to follow addImage, which puts the mode back to 1.
        layer->mStatic.imageSizeMode = c.mode;
        layer->mStatic.imageShiftX = c.shiftX;
        layer->mStatic.imageShiftY = c.shiftY;
        // Half a pixel before index 0 is the pixel's outer corner. The shift is added in canvas
        // units: 6 / 6 + 0.5 = 1.5 to the right and 3 / 6 + 0.25 = 0.75 down.
        const QMath::Vec3 corner = cel->getImageTransform(c.conversion).xformPt(QMath::Vec3(-0.5f, -0.5f, 0));
        EXPECT_NEAR(corner.x - area.x, c.topLeft.x, 1e-5) << "mode " << c.mode << ", conversion " << c.conversion;
        EXPECT_NEAR(corner.y - area.y, c.topLeft.y, 1e-5) << "mode " << c.mode << ", conversion " << c.conversion;
    }
}

TEST_F(ImageCelPlacement, FitToCanvasCentresTheImageAtItsAspect)
{
    const QMath::Vec4 area = app().getCanvasArea();
    Cel* cel = addImage(8, 4);
    // In mode 0 the resolution plays no part. The 8 x 4 image spans the whole canvas width, is
    // half as tall, and the spare height is split evenly above and below.
    layer->mStatic.imageSizeMode = 0;
    const QMath::Matrix square = cel->getImageTransform(2);
    const QMath::Vec3 low = square.xformPt(QMath::Vec3(0, 0, 0));
    const QMath::Vec3 high = square.xformPt(QMath::Vec3(1, 1, 0));
    EXPECT_NEAR(low.x, area.x, 1e-4);
    EXPECT_NEAR(high.x, area.x + area.z, 1e-4);
    EXPECT_NEAR(high.y - low.y, area.z / 2, 1e-4) << "half as tall as wide";
    EXPECT_NEAR(0.5f * (high.y + low.y), area.y - area.w / 2, 1e-4) << "centred";
}

TEST_F(ImageCelPlacement, APixelPositionIsItsCornerOnTheCanvas)
{
    const QMath::Vec4 area = app().getCanvasArea();
    Cel* cel = addImage(12, 6);
    // Unlike conversion 0 this answers the corner, not the centre: 6 / 6 = 1 across and 3 / 6 =
    // 0.5 down, with no half pixel added.
    const QMath::Vec3 p = cel->getPosForPixel(QMath::IVec2(6, 3));
    EXPECT_NEAR(p.x, area.x + 1, 1e-5);
    EXPECT_NEAR(p.y, area.y - 0.5f, 1e-5);
    EXPECT_EQ(cel->getPosForPixel(QMath::IVec2(12, 0)), QMath::Vec3()) << "off the image";
}

TEST_F(ImageCelTrim, AnImageIsCutToItsPaintedPixels)
{
    Cel* cel = addImage(10, 8);
    cel->image()->offsetX = 3;
    cel->image()->offsetY = 2;
    // The offset grows by what is cut from the left and top, so the pixel stays in place on the
    // canvas: 3 + 4 = 7 and 2 + 4 = 6.
    putPixel(*cel->image(), 4, 4, kRed);
    EXPECT_TRUE(cel->trimImage(false));
    const ImageData& trimmed = *cel->image();
    EXPECT_EQ(trimmed.width, 1);
    EXPECT_EQ(trimmed.height, 1);
    EXPECT_EQ(trimmed.offsetX, 7);
    EXPECT_EQ(trimmed.offsetY, 6);
    EXPECT_EQ(pixelAt(trimmed, 0, 0), kRed);
    // The result says whether the image changed, so a second trim of the same pixels answers
    // false.
    EXPECT_FALSE(cel->trimImage(false)) << "nothing left to cut";
}

TEST_F(ImageCelTrim, ATransparentImageBecomesOnePixel)
{
    Cel* cel = addImage(5, 5);
    // With nothing painted there is no box to cut to, and the image keeps a size of 1 x 1 rather
    // than 0 x 0.
    EXPECT_TRUE(cel->trimImage(false));
    EXPECT_EQ(cel->image()->width, 1);
    EXPECT_EQ(cel->image()->height, 1);
}

TEST_F(ImageCelTrim, ImagesFittedToTheCanvasOrOffEveryLayerAreKept)
{
    // Both images are fully transparent and would shrink to 1 x 1 if they were trimmed, so an
    // unchanged width of 5 shows the refusal. The scale of a fitted image comes from its size, so
    // cutting it would move and enlarge what it shows.
    Cel* fitted = addImage(5, 5);
    layer->mStatic.imageSizeMode = 0;
    EXPECT_FALSE(fitted->trimImage(false));
    EXPECT_EQ(fitted->image()->width, 5);

    layer->mStatic.imageSizeMode = 1;
    Cel* stray = addImage(5, 5);
    stray->mProperties.layer = 7;
    EXPECT_FALSE(stray->trimImage(false));
    EXPECT_EQ(stray->image()->width, 5);
}

TEST_F(ImageCelLookup, AnImageAnswersThePixelUnderThePoint)
{
    const QMath::Vec4 area = app().getCanvasArea();
    Cel* cel = addImage(12, 6);
    putPixel(*cel->image(), 7, 2, kGreen);
    const QMath::Vec3 centre = cel->getImageTransform(0).xformPt(QMath::Vec3(7, 2, 0));
    // Lookups take y pointing down.
    EXPECT_EQ(cel->getColorAtPos(QMath::Vec3(centre.x, -centre.y, 0)), floats(kGreen));
    // One pixel to the left, 1/6 unit, is the unpainted column 6.
    EXPECT_EQ(cel->getColorAtPos(QMath::Vec3(centre.x - 1.0f / 6, -centre.y, 0)), QMath::Vec4());
    // The image is 12 / 6 = 2 units wide, so 2.5 lies beyond its right edge.
    EXPECT_EQ(cel->getColorAtPos(QMath::Vec3(area.x + 2.5f, -area.y, 0)), QMath::Vec4()) << "beside the image";
}

TEST_F(ImageCelLookup, ACellAnswersItsOutlineOnTheLineAndItsColourBeside)
{
    Cel* cel = addCel(Cel::FavelCel);
    paint(cel, 5, 6, kRed);
    const int cellIndex = 5 + 6 * FavelApp::FAVEL_WIDTH;
    // Outline slots are stored cell by cell, kSlots to each, so this is the first slot of cell (5,
    // 6). The reference edits the cel's own slot, which the end of the test relies on.
    Outline& line = cel->outlines.byIndex(cellIndex * OutlineData::kSlots);
    line.width = 51; // a fifth of a unit
    std::memcpy(line.color, &kGreen, 4);
    FavelDrawer& drawer = *app().getCurrentDrawer();
    const OutlineGeometry g = drawer.getOutlineGeometry(cellIndex * OutlineData::kSlots, line);
    // With equal ends there would be no line to measure a distance from.
    ASSERT_NE(g.start, g.end);
    const QMath::Vec3 middle = (g.start + g.end) * 0.5f;
    const QMath::Vec3 centre = drawer.getPosForFavel(5, 6);
    // A unit vector from the line towards the cell's centre, so the factors below are distances in
    // canvas units.
    const QMath::Vec3 inward = (centre - middle) / (centre - middle).length();
    // The outline geometry has y up, lookups y down.
    const auto down = [](QMath::Vec3 p) { return QMath::Vec3(p.x, -p.y, 0); };
    // Makes sure the probe lies in this cell, as a neighbour would answer with its own colours.
    ASSERT_EQ(drawer.getFavelIndex(down(middle + inward * 0.05f)), cellIndex);
    // The line is 51 / 255 = 0.2 units wide: 0.05 is on it and 0.3 is past it, where the cell's
    // fill answers.
    EXPECT_EQ(cel->getColorAtPos(down(middle + inward * 0.05f)), floats(kGreen)) << "on the line";
    EXPECT_EQ(cel->getColorAtPos(down(middle + inward * 0.3f)), floats(kRed)) << "beyond its width";
    line.width = 0;
    EXPECT_EQ(cel->getColorAtPos(down(middle + inward * 0.05f)), floats(kRed)) << "a slot without a line";
}

TEST_F(ImageCelLookup, ALayerIsSampledThroughItsTransform)
{
    Cel* cel = addImage(12, 6);
    show(cel);
    app().rebuildFramesAndLayers();
    putPixel(*cel->image(), 0, 0, kRed);
    const QMath::Vec3 centre = cel->getImageTransform(0).xformPt(QMath::Vec3(0, 0, 0));
    const QMath::Vec3 down(centre.x, -centre.y, 0);
    EXPECT_EQ(layer->getColorAtCanvasPos(down, 0), floats(kRed));
    EXPECT_EQ(layer->getColorAtCanvasPos(down, 5), QMath::Vec4()) << "no cel at that frame";

    Layer::DynamicProps moved;
    moved.transformKey = true;
    moved.x = 3;
    layer->setTimeData(moved, 0, false, false);
    // The move of 3 units exceeds the image's width of 2, so the old position is off the image and
    // not merely on another pixel.
    EXPECT_EQ(layer->getColorAtCanvasPos(down, 0), QMath::Vec4()) << "the pixel moved away";
    EXPECT_EQ(layer->getColorAtCanvasPos(down + QMath::Vec3(3, 0, 0), 0), floats(kRed)) << "and is found where it went";
}

// The layer's transform has y up like the drawn geometry, while lookups take y down:
// the cell is found where the transform shows it, and no longer where it was.
TEST_F(ImageCelLookup, ACellOfAMovedLayerIsFoundWhereTheLayerShowsIt)
{
    const struct {
        const char* name;
        float x, y, angle;
    } cases[] = {
        {"across", 3, 0, 0},
        {"up", 0, 2, 0},
        {"across and down", 3, -2, 0},
        {"turned and moved", 2, 3, 90},
    };
    Cel* cel = addCel(Cel::FavelCel);
    show(cel);
    app().rebuildFramesAndLayers();
    paint(cel, 5, 6, kRed);
    const QMath::Vec3 cell = app().getCurrentDrawer()->getPosForFavel(5, 6);
    const auto down = [](QMath::Vec3 p) { return QMath::Vec3(p.x, -p.y, 0); };
    for (const auto& c : cases) {
        // Built anew for each case and set at the same frame 0, so no value of the last case
        // carries over.
        Layer::DynamicProps moved;
        moved.transformKey = true;
        moved.x = c.x;
        moved.y = c.y;
        moved.angle = c.angle;
        layer->setTimeData(moved, 0, false, false);
        // The expected place comes from the layer's own transform, so the table needs no
        // coordinates worked out by hand, not even for the turned case.
        const QMath::Vec3 shown = layer->getTransformf(0, true).xformPt(cell);
        EXPECT_EQ(layer->getColorAtCanvasPos(down(shown), 0), floats(kRed)) << c.name;
        EXPECT_EQ(layer->getColorAtCanvasPos(down(cell), 0), QMath::Vec4()) << c.name << ": the cell moved away";
    }
}

} // namespace
