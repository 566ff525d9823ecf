// The maps of the limited redraw: a box on the canvas into a frame's pixels (the
// padded scene buffers lie the padding further in than the view), into a buffer
// that holds the frame at another size, and into the oversampling tiles, each
// rounded outward and clamped so that the box's pixels are always held.
#include "render/RedrawRegion.h"

#include <gtest/gtest.h>

namespace {

RenderData view()
{
    RenderData r(200, 100, 4.0f, 10.0f, -5.0f);
    r.paddingX = r.paddingY = 16;
    return r;
}

CanvasBox box(float x0, float y0, float x1, float y1)
{
    CanvasBox b;
    b.add(QMath::Vec3(x0, y0, 0));
    b.add(QMath::Vec3(x1, y1, 0));
    return b;
}

TEST(RedrawRegionTest, ACanvasBoxLandsWhereTheViewShowsItPaddedOrNot)
{
    // The view's centre is the canvas point (-panX, -panY).
    const CanvasBox centre = box(-10.5f, 4.5f, -9.5f, 5.5f);
    EXPECT_TRUE(RedrawRegion::inFrame(centre, view(), false, 0) == (PixelBox{98, 48, 102, 52}));
    EXPECT_TRUE(RedrawRegion::inFrame(centre, view(), true, 0) == (PixelBox{114, 64, 118, 68}));
    EXPECT_TRUE(RedrawRegion::inFrame(centre, view(), false, 3) == (PixelBox{95, 45, 105, 55}));
    // Part of it beyond the frame is cut off; a box wholly beyond it holds nothing.
    EXPECT_TRUE(RedrawRegion::inFrame(box(-40, 0, -30, 1), view(), false, 0) == (PixelBox{0, 30, 20, 34}));
    EXPECT_TRUE(RedrawRegion::inFrame(box(100, 0, 110, 1), view(), false, 0).empty());
    EXPECT_TRUE(RedrawRegion::inFrame(CanvasBox(), view(), false, 4).empty());
}

TEST(RedrawRegionTest, ScaledAndTiledBoxesHoldEveryPixelTheyCover)
{
    const QMath::IVec2 frame(200, 100);
    // The glow buffer at a quarter of the frame.
    EXPECT_TRUE(RedrawRegion::scaled(PixelBox{40, 20, 42, 30}, frame, QMath::IVec2(50, 25)) ==
                (PixelBox{9, 4, 12, 9}));
    // Two tiles each way: the box in the upper right quarter is drawn only by tile
    // (1, 1), at twice the size, with k pixels to spare.
    const PixelBox upperRight{150, 60, 160, 70};
    EXPECT_TRUE(RedrawRegion::inTile(upperRight, frame, 2, 1, 1) == (PixelBox{98, 18, 122, 42}));
    EXPECT_TRUE(RedrawRegion::inTile(upperRight, frame, 2, 0, 0).empty());
    EXPECT_TRUE(RedrawRegion::inTile(upperRight, frame, 2, 0, 1).empty());
    // On the tiles' border it reaches into both.
    const PixelBox border{99, 10, 101, 12};
    EXPECT_FALSE(RedrawRegion::inTile(border, frame, 2, 0, 0).empty());
    EXPECT_FALSE(RedrawRegion::inTile(border, frame, 2, 1, 0).empty());
}

} // namespace
