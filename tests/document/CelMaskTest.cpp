// Masks baked into cels: a mask wider than the canvas is laid over the canvas's
// middle band; its left half and right half carry different coverages.
#include "DocumentFixture.h"

#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kMaskWidth = 64, kMaskHeight = 32;
constexpr float kPixelsPerCell = 6.0f;
constexpr uint8_t kAlpha = 200;

uint32_t rgba(int r, int g, int b, int a) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24; }

// A mask whose left and right halves hold one pixel value each.
ImageData halves(uint32_t left, uint32_t right)
{
    ImageData mask = ImageData::blank(kMaskWidth, kMaskHeight);
    mask.valid = true;
    for (int y = 0; y < kMaskHeight; ++y)
        for (int x = 0; x < kMaskWidth; ++x)
            std::memcpy(mask.pixels + (y * kMaskWidth + x) * 4, x < kMaskWidth / 2 ? &left : &right, 4);
    return mask;
}

class CelMask : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        area = app().getCanvasArea();
        band = Util::fitImageInRect(area, float(kMaskWidth) / kMaskHeight);
        ASSERT_NEAR(band.z, area.z, 1e-4) << "the mask spans the canvas's width";
        ASSERT_GT(area.y - band.y, 1.5f) << "and leaves a band above it";
    }

    // Canvas points (y up) above the mask, in its left half and in its right half.
    QMath::Vec3 above() const { return QMath::Vec3(area.x + area.z / 2, area.y - 0.5f, 0); }
    QMath::Vec3 left() const { return QMath::Vec3(band.x + band.z / 4, band.y - band.w / 2, 0); }
    QMath::Vec3 right() const { return QMath::Vec3(band.x + band.z * 3 / 4, band.y - band.w / 2, 0); }

    // An image cel covering the canvas from its corner, every pixel red at kAlpha.
    Cel* canvasImage()
    {
        layer->mStatic.imageSizeMode = 1;
        layer->mStatic.pixelsPerCell = kPixelsPerCell;
        Cel* cel = addCel(Cel::ImageCel);
        ImageData image = ImageData::blank(int(area.z * kPixelsPerCell) + 1, int(area.w * kPixelsPerCell) + 1);
        image.valid = true;
        const uint32_t red = rgba(255, 0, 0, kAlpha);
        for (int64_t i = 0; i < image.pixelCount(); ++i)
            std::memcpy(image.pixels + i * 4, &red, 4);
        cel->setImage(image);
        return cel;
    }

    int imageAlphaAt(Cel* cel, QMath::Vec3 p) const
    {
        const ImageData& image = *cel->image();
        const int x = int((p.x - area.x) * kPixelsPerCell), y = int((area.y - p.y) * kPixelsPerCell);
        return image.pixels[(int64_t(y) * image.width + x) * 4 + 3];
    }

    // The cell under a canvas point.
    static QMath::IVec2 cellAt(QMath::Vec3 p)
    {
        const int index = app().getCurrentDrawer()->getFavelIndex(QMath::Vec3(p.x, -p.y, 0));
        return QMath::IVec2(index % FavelApp::FAVEL_WIDTH, index / FavelApp::FAVEL_WIDTH);
    }

    static void moveLayer(Layer& l, float dx)
    {
        Layer::DynamicProps moved;
        moved.transformKey = true;
        moved.x = dx;
        l.setTimeData(moved, 0, false, false);
    }

    QMath::Vec4 area;
    QMath::Vec4 band; // the mask on the canvas: x, top, width, height
};

// Alphas after baking, from kAlpha: a plain mask covers by its alpha, a raster mask
// by its darkness times its alpha.
struct Case {
    const char* name;
    uint32_t left, right;
    bool raster;
    int leftAlpha, rightAlpha;
};
const Case kCases[] = {
    {"opaque and clear", rgba(0, 0, 0, 255), rgba(0, 0, 0, 0), false, kAlpha, 0},
    {"half alpha", rgba(9, 9, 9, 255), rgba(9, 9, 9, 128), false, kAlpha, 100}, // 128 / 255 of 200
    {"raster white and black", rgba(255, 255, 255, 255), rgba(0, 0, 0, 255), true, kAlpha, 0},
    {"raster half-covering black", rgba(255, 0, 0, 128), rgba(0, 0, 0, 128), true, kAlpha, 99}, // 127 / 255
};

TEST_F(CelMask, ImagePixelsKeepTheCoverageOfTheMaskOverThemAndPixelsBesideItAreKept)
{
    for (const Case& c : kCases) {
        Cel* cel = canvasImage();
        unsigned char* packed = new unsigned char[8]();
        cel->image()->setCompressed(packed, 8);
        cel->bakeMask(halves(c.left, c.right), c.raster);
        EXPECT_EQ(imageAlphaAt(cel, left()), c.leftAlpha) << c.name;
        EXPECT_EQ(imageAlphaAt(cel, right()), c.rightAlpha) << c.name;
        EXPECT_EQ(imageAlphaAt(cel, above()), kAlpha) << c.name << ": beside the mask";
        EXPECT_EQ(cel->image()->pixels[0], 255) << c.name << ": the colour stays";
        EXPECT_EQ(cel->image()->compressed, nullptr) << c.name << ": the old compressed copy goes";
    }
}

TEST_F(CelMask, CellsTakeTheMeanCoverageOfTheMaskOverThemAndCellsBesideItBecomeClear)
{
    for (const Case& c : kCases) {
        Cel* cel = addCel(Cel::FavelCel);
        for (const QMath::Vec3 p : {above(), left(), right()}) {
            const QMath::IVec2 cell = cellAt(p);
            paint(cel, cell.x, cell.y, rgba(0, 255, 0, kAlpha));
        }
        cel->bakeMask(halves(c.left, c.right), c.raster);
        EXPECT_EQ(cel->cellAt(cellAt(left())).color[3], c.leftAlpha) << c.name;
        EXPECT_EQ(cel->cellAt(cellAt(right())).color[3], c.rightAlpha) << c.name;
        EXPECT_EQ(cel->cellAt(cellAt(above())).color[3], 0) << c.name << ": beside the mask";
        EXPECT_EQ(cel->cellAt(cellAt(left())).color[1], 255) << c.name << ": the colour stays";
    }
}

TEST_F(CelMask, OutlinesTakeTheMaskAlphaOverTheirWidth)
{
    Cel* cel = addCel(Cel::FavelCel);
    const QMath::IVec2 inLeft = cellAt(left()), inRight = cellAt(right());
    for (const QMath::IVec2 cell : {inLeft, inRight}) {
        paint(cel, cell.x, cell.y, rgba(0, 255, 0, 255));
        Outline& line = cel->outlines.byIndex((cell.x + cell.y * FavelApp::FAVEL_WIDTH) * OutlineData::kSlots);
        line.width = 60;
        const uint32_t blue = rgba(0, 0, 255, kAlpha);
        std::memcpy(line.color, &blue, 4);
    }
    cel->calculateOutlineMiters();
    cel->bakeMask(halves(rgba(0, 0, 0, 255), rgba(0, 0, 0, 128)), false);
    EXPECT_EQ(cel->getOutline(inLeft, 0).color[3], kAlpha);
    EXPECT_EQ(cel->getOutline(inRight, 0).color[3], 100);
    EXPECT_EQ(cel->getOutline(inRight, 0).color[2], 255) << "the colour stays";
}

// A plain mask lies on the canvas, so it meets the content where the layer's
// transform shows it; a raster mask is already in the layer's own space.
TEST_F(CelMask, APlainMaskFollowsTheLayerTransformAndARasterMaskDoesNot)
{
    moveLayer(*layer, band.z / 2);
    for (const bool raster : {false, true}) {
        const ImageData mask = halves(rgba(255, 0, 0, 255), rgba(0, 0, 0, raster ? 255 : 0));
        const int expected = raster ? kAlpha : 0;
        Cel* image = canvasImage();
        image->bakeMask(mask, raster);
        EXPECT_EQ(imageAlphaAt(image, left()), expected) << "image, raster " << raster;

        Cel* cells = addCel(Cel::FavelCel);
        const QMath::IVec2 cell = cellAt(left());
        paint(cells, cell.x, cell.y, rgba(0, 255, 0, kAlpha));
        cells->bakeMask(mask, raster);
        EXPECT_EQ(cells->cellAt(cell).color[3], expected) << "cells, raster " << raster;
    }
}

TEST_F(CelMask, AMaskWithoutPixelsChangesNothing)
{
    Cel* image = canvasImage();
    Cel* cells = addCel(Cel::FavelCel);
    const QMath::IVec2 cell = cellAt(left());
    paint(cells, cell.x, cell.y, rgba(0, 255, 0, kAlpha));
    for (const bool raster : {false, true}) {
        image->bakeMask(ImageData(), raster);
        cells->bakeMask(ImageData(), raster);
        EXPECT_EQ(imageAlphaAt(image, left()), kAlpha);
        EXPECT_EQ(cells->cellAt(cell).color[3], kAlpha);
    }
}

} // namespace
