// The pixel selection's commands on a small image: inversion, select all, growth and
// shrinkage, borders, feathering, bounds and lasso pixels.
#include "PixelSelectionFixture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

using PixelSelection = PixelSelectionFixture;

// The set drops weights, list order and repeats, so two selections compare equal when they cover
// the same pixels.
std::set<std::pair<int, int>> positions(const std::vector<SelectionPixel>& s)
{
    std::set<std::pair<int, int>> out;
    for (const SelectionPixel& p : s)
        out.insert({p.x, p.y});
    return out;
}

} // namespace

TEST_F(PixelSelection, InvertingSelectsAllEmptiesAllAndTurnsWeightsAround)
{
    // An area of zero width would make the checks below pass on an empty list, since all_of holds
    // for an empty range.
    ASSERT_GT(area.width, 0);
    PixelBrush::invertSelection();
    ASSERT_EQ(PixelBrush::pixelSelection.size(), size_t(area.width) * size_t(area.height));
    EXPECT_TRUE(std::all_of(PixelBrush::pixelSelection.begin(), PixelBrush::pixelSelection.end(),
                            [](const SelectionPixel& p) { return p.weight == 1.0f; }));
    PixelBrush::invertSelection();
    EXPECT_TRUE(PixelBrush::pixelSelection.empty());

    select({{3, 4, 0.25f}});
    PixelBrush::invertSelection();
    // Inversion takes each weight from one: 1 - 0.25 = 0.75 here, and an unselected pixel's 0
    // becomes 1.
    EXPECT_FLOAT_EQ(weight(3, 4), 0.75f);
    EXPECT_FLOAT_EQ(weight(0, 0), 1.0f);
    // The list follows the lookup.
    EXPECT_EQ(PixelBrush::pixelSelection.size(), size_t(area.width) * size_t(area.height));
}

TEST_F(PixelSelection, SelectAllOfOpaquePixelsTakesOnlyThem)
{
    ImageData clear = ImageData::blank(kWidth, kHeight);
    clear.valid = true;
    cel->setImage(clear);
    // The area is gathered again because the replaced image may have moved its corner, which the
    // positions below count from.
    area = PixelBrush::gatherSharedData();
    PixelBrush::selectAll(true);
    EXPECT_TRUE(PixelBrush::pixelSelection.empty());

    // The fourth byte is the alpha: a value of 4 out of 255 is already enough to be taken.
    setPixel(-area.minX + 6, -area.minY + 9, {1, 2, 3, 4});
    PixelBrush::selectAll(true);
    ASSERT_EQ(PixelBrush::pixelSelection.size(), 1u);
    EXPECT_EQ(PixelBrush::pixelSelection[0].x, -area.minX + 6);
    EXPECT_EQ(PixelBrush::pixelSelection[0].y, -area.minY + 9);
    ASSERT_GE(app().getUndoCount(), 1);
    EXPECT_EQ(app().newestUndoState()->getMenuName(), "Select All");
}

TEST_F(PixelSelection, OneStepOfGrowthGivesAPlusAndOfShrinkageTheCentre)
{
    select({{10, 10, 1.0f}});
    // Growth spreads to the four direct neighbours and not to the diagonals, so (9, 9) stays out.
    PixelBrush::expandSelection();
    EXPECT_EQ(positions(PixelBrush::pixelSelection),
              (std::set<std::pair<int, int>>{{10, 10}, {9, 10}, {11, 10}, {10, 9}, {10, 11}}));

    select(block(4, 4, 3, 3));
    // A pixel survives when its four direct neighbours are selected. In the block from 4 to 6 that
    // holds for (5, 5) alone; (4, 5), for one, lacks (3, 5).
    PixelBrush::contractSelection();
    EXPECT_EQ(positions(PixelBrush::pixelSelection), (std::set<std::pair<int, int>>{{5, 5}}));

    // On the area's edge nothing survives.
    select(block(0, 0, 3, 3));
    // Positions outside the area count as unselected. (0, 1) has its three neighbours inside the
    // area selected and still goes, because (-1, 1) does not exist.
    PixelBrush::contractSelection();
    EXPECT_EQ(positions(PixelBrush::pixelSelection), (std::set<std::pair<int, int>>{{1, 1}}));
}

TEST_F(PixelSelection, BordersLieOutsideOrInsideTheSelection)
{
    select({{10, 10, 1.0f}});
    // Two steps of growth make a diamond of 1 + 4 + 8 = 13 pixels, and taking out the pixel it
    // grew from leaves 12.
    PixelBrush::selectBorder(2, true);
    const auto ring = positions(PixelBrush::pixelSelection);
    EXPECT_EQ(ring.size(), 12u);
    EXPECT_EQ(ring.count({10, 10}), 0u);
    for (const auto& p : ring)
        EXPECT_LE(std::abs(p.first - 10) + std::abs(p.second - 10), 2);

    select(block(4, 4, 3, 3));
    // With false the border lies inside: the block's 9 pixels less the 1 that survives a
    // contraction by one step leave 8.
    PixelBrush::selectBorder(1, false);
    const auto outer = positions(PixelBrush::pixelSelection);
    EXPECT_EQ(outer.size(), 8u);
    EXPECT_EQ(outer.count({5, 5}), 0u);
}

TEST_F(PixelSelection, FeatheringAveragesOverWindowsShortenedAtTheEdges)
{
    select({{10, 10, 1.0f}});
    // Radius 1 averages over a 3 by 3 window, so the single full weight is shared out as 1/9 to
    // the nine pixels whose windows reach it.
    PixelBrush::featherSelection(1);
    for (int y = 9; y <= 11; ++y)
        for (int x = 9; x <= 11; ++x)
            EXPECT_NEAR(weight(x, y), 1.0f / 9.0f, 1e-6) << x << ", " << y;
    EXPECT_EQ(weight(12, 10), 0.0f);
    EXPECT_EQ(PixelBrush::pixelSelection.size(), 9u);

    select({{0, 0, 1.0f}});
    // A window is divided by the pixels it has inside the area: 2 by 2 = 4 at the corner, 3 by 2 =
    // 6 beside it, and the full 9 at (1, 1).
    PixelBrush::featherSelection(1);
    EXPECT_NEAR(weight(0, 0), 1.0f / 4.0f, 1e-6);
    EXPECT_NEAR(weight(1, 0), 1.0f / 6.0f, 1e-6);
    EXPECT_NEAR(weight(0, 1), 1.0f / 6.0f, 1e-6);
    EXPECT_NEAR(weight(1, 1), 1.0f / 9.0f, 1e-6);
}

// Dialogs and scripts pass these unchecked.
TEST_F(PixelSelection, RadiiAndWidthsBelowOneChangeNothingAndHugeOnesAreTheArea)
{
    // Both commands run on the same selection before the comparison, so a change made by either of
    // them shows.
    for (int n : {0, -3}) {
        select({{10, 10, 1.0f}});
        PixelBrush::featherSelection(n);
        PixelBrush::selectBorder(n, true);
        EXPECT_EQ(positions(PixelBrush::pixelSelection), (std::set<std::pair<int, int>>{{10, 10}})) << n;
    }
    select({{10, 10, 1.0f}});
    // The window covers the area from wherever it is centred, so the lone pixel's weight reaches
    // the whole area, and even that tiny share is listed. Twice this radius no longer fits a
    // 32-bit int.
    PixelBrush::featherSelection(1 << 30);
    EXPECT_EQ(PixelBrush::pixelSelection.size(), size_t(area.width) * size_t(area.height));
    select({{10, 10, 1.0f}});
    // The widest useful border is compared with the huge one and not with the area's pixel count,
    // because growth goes by direct neighbours and this width need not reach the far corners.
    PixelBrush::selectBorder(std::max(area.width, area.height), true);
    const auto widest = positions(PixelBrush::pixelSelection);
    select({{10, 10, 1.0f}});
    PixelBrush::selectBorder(1 << 30, true);
    EXPECT_EQ(positions(PixelBrush::pixelSelection), widest);
}

TEST_F(PixelSelection, BoundsOfOnePixelInImagePixels)
{
    // Selection positions count from the area's corner: image pixel 5 is stored as 5 - minX, and
    // the bounds add the corner back. The casts are needed because braces refuse to narrow an int.
    select({{int16_t(5 - area.minX), int16_t(7 - area.minY), 1.0f}});
    const QMath::Vec4 b = PixelBrush::getSelectionBounds(true);
    EXPECT_EQ(b.x, 5.0f);
    EXPECT_EQ(b.y, 7.0f);
    EXPECT_EQ(b.z, 1.0f);
    EXPECT_EQ(b.w, 1.0f);
    // On the canvas the box is one pixel's size, y downwards.
    const QMath::Vec4 c = PixelBrush::getSelectionBounds(false);
    EXPECT_GT(c.z, 0.0f);
    EXPECT_NEAR(c.z, c.w, 1e-4);
}

TEST_F(PixelSelection, LassoPixelsFillThePolygonAndKeepToTheSelectionAndTheArea)
{
    using QMath::Vec3;
    // Lasso points and the pixels they yield are in image pixels, while select() and weight()
    // count from the area's corner. Adding or subtracting this corner converts between the two.
    const int ox = area.minX, oy = area.minY;
    // Three points on one row: the Bresenham pixels between them.
    const auto row = PixelBrush::getPixelsInLasso({Vec3(ox + 2, oy + 5, 0), Vec3(ox + 6, oy + 5, 0), Vec3(ox + 9, oy + 5, 0)}, false);
    EXPECT_EQ(row.size(), 8u);
    for (const SelectionPixel& p : row)
        EXPECT_EQ(p.y, oy + 5);

    const std::vector<Vec3> square = {Vec3(ox + 2, oy + 2, 0), Vec3(ox + 8, oy + 2, 0), Vec3(ox + 8, oy + 8, 0),
                                      Vec3(ox + 2, oy + 8, 0)};
    // The polygon's edges belong to it: columns 2 to 8 are seven, and so are the rows, which gives
    // 49.
    EXPECT_EQ(PixelBrush::getPixelsInLasso(square, false).size(), 49u);
    select(block(4, 4, 2, 2));
    // With true the result is cut down to selected pixels, here the 2 by 2 block inside the
    // square.
    const auto kept = PixelBrush::getPixelsInLasso(square, true);
    EXPECT_EQ(kept.size(), 4u);
    for (const SelectionPixel& p : kept)
        EXPECT_GT(weight(p.x - ox, p.y - oy), 0.0f);

    // Dragged far off the canvas, the mask is the area's at most.
    PixelBrush::reset();
    PixelBrush::updateSelectionLookup();
    // Filled as drawn, this square would hold about 4e14 pixels at positions far beyond the 16-bit
    // ones a selection pixel can store.
    const auto huge = PixelBrush::getPixelsInLasso(
        {Vec3(-1e7f, -1e7f, 0), Vec3(1e7f, -1e7f, 0), Vec3(1e7f, 1e7f, 0), Vec3(-1e7f, 1e7f, 0)}, false);
    EXPECT_EQ(huge.size(), size_t(area.width) * size_t(area.height));
}
