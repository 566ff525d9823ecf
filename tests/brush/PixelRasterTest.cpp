// The raster primitives on a small image cel: segment footprints and their weights,
// the selection tools' half-pixel shift, cell-selection clipping, stamps along a
// segment, rectangles, the exact polygons, the heart and ellipses, wrapping on a
// tiling layer, the size limits, and the pattern record.
#include "PixelBrushFixture.h"

#include "brush/BasicDrawingTool.h"
#include "document/Layer.h"
#include "foundation/BinaryData.h"
#include "foundation/UtilMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <utility>

using QMath::IVec2;
using QMath::Vec3;
using Pixels = std::vector<SelectionPixel>;

namespace {

// Runs the primitives on the layer that the base fixture sets up. The stroke, the snap targets,
// the selection and the move buffer are static members that outlive a test, so each test must
// leave them empty or rely on TearDown for the ones it clears.
class PixelRasterTest : public PixelBrushFixture {
protected:
    void SetUp() override
    {
        PixelBrushFixture::SetUp();
        PixelBrush::gCurrentStroke.clear();
        // Read once here. A test that changes the layer's pixelsPerCell must gather the data
        // again, because local() and appendBytes() work from this copy.
        info = PixelBrush::gatherSharedData();
        ASSERT_NE(info.image, nullptr);
        // The tests place segments and shapes at fixed positions up to about 30 pixels from the
        // corner and expect them unclipped.
        ASSERT_GE(info.width, 32);
        // The fill tool takes the paint preset and lists its pixels on the CPU: a
        // stroke-buffer tool's footprints reach one pixel around every line point.
        app().setTool(FavelApp::FILL);
        Brush square;
        square.shape = BrushShape::Square;
        setBrush(square);
    }

    void TearDown() override
    {
        PixelBrush::gCurrentStroke.clear();
        BasicDrawingTool::mNewSnapTargets.clear();
        // The tiling test leaves its last mode on the layer. It is put back while the document
        // still exists, before the base fixture tears down.
        app().document().currentLayerOrRoot()->mStatic.tilingMode = 0;
        PixelBrushFixture::TearDown();
    }

    // Only shape and hardness come from the brush in these tests; the footprint's size is an
    // argument of each call.
    void circleBrush(float hardness)
    {
        Brush circle;
        circle.shape = BrushShape::Circle;
        circle.hardness = hardness;
        setBrush(circle);
    }

    // The pixel at an area-local position, in image pixels.
    Vec3 local(float x, float y) const { return Vec3(float(info.minX) + x, float(info.minY) + y, 0.0f); }

    // A pixel listed twice keeps its last weight here, so this can't show duplicates; comparing
    // pixelSet's size with the list's does.
    static std::map<std::pair<int, int>, float> byPixel(const Pixels& pixels)
    {
        std::map<std::pair<int, int>, float> out;
        for (const SelectionPixel& p : pixels)
            out[{p.x, p.y}] = p.weight;
        return out;
    }

    static std::set<std::pair<int, int>> pixelSet(const Pixels& pixels)
    {
        std::set<std::pair<int, int>> out;
        for (const SelectionPixel& p : pixels)
            out.insert({p.x, p.y});
        return out;
    }

    // A list's x and y from the area's corner and its weights' bits, in order, little-endian.
    void appendBytes(const Pixels& pixels, std::vector<unsigned char>& bytes) const
    {
        // Twelve bytes a pixel: x, y and weight, four each. Positions are taken from the area's
        // corner, so a checksum doesn't depend on where the area lies in the image, and a position
        // left of the corner wraps to 16 bits (-1 becomes 65535). The weight's bits go in
        // unrounded, so a change in the last place changes the checksum.
        for (const SelectionPixel& p : pixels) {
            uint32_t bits;
            std::memcpy(&bits, &p.weight, 4);
            for (uint32_t v : {uint32_t(uint16_t(p.x - info.minX)), uint32_t(uint16_t(p.y - info.minY)), bits})
                for (int k = 0; k < 4; ++k)
                    bytes.push_back(uint8_t(v >> (8 * k)));
        }
    }

    // A segment of one size, unclipped, without stamps and without a pattern, for tests about the
    // footprint alone.
    static Pixels between(Vec3 a, Vec3 b, int size, float w0 = 1.0f, float w1 = 1.0f)
    {
        return PixelBrush::getPixelsBetween(a, b, size, size, w0, w1, false, false, RasterPattern());
    }

    PixelBrush::PixelSharedInfo info;
};

TEST_F(PixelRasterTest, ThePatternCountsItsLeadingStepsAndRemainderIsNonNegative)
{
    // The third step is zero, so (3, 3) after it doesn't count. The total is (2, 1) + (2, 1) = (4,
    // 2), and its direction is (4, 2) / sqrt(20), about (0.894, 0.447).
    const RasterPattern pattern(IVec2(2, 1), IVec2(2, 1), IVec2(), IVec2(3, 3), IVec2(), IVec2(), IVec2(), IVec2(),
                                IVec2(), IVec2(), IVec2(), IVec2());
    EXPECT_EQ(pattern.count, 2) << "counting stops at the first zero step";
    EXPECT_EQ(pattern.total, IVec2(4, 2));
    EXPECT_NEAR(pattern.direction.x, 0.894f, 0.001f);
    EXPECT_NEAR(pattern.direction.y, 0.447f, 0.001f);
    EXPECT_EQ(pattern.steps[12], IVec2());
    EXPECT_EQ(RasterPattern().count, 0);
    // The built-in % keeps the dividend's sign, so -1 % 5 is -1. Wrapping a position into a tile
    // needs 4, the same place counted from the left.
    EXPECT_EQ(pmod(-1, 5), 4);
    EXPECT_EQ(pmod(7, 5), 2);
    EXPECT_EQ(pmod(-10, 5), 0);
}

TEST_F(PixelRasterTest, SizeOneGivesOnePixelPerLinePointWithTheInterpolatedWeight)
{
    // Both ends are included, so columns 0 to 30 give 31 points. The weight at point i is 0.2 +
    // 0.8 * i / 30, which is 0.6 at i = 15.
    const Pixels line = between(local(0, 10), local(30, 10), 1, 0.2f, 1.0f);
    ASSERT_EQ(line.size(), 31u);
    for (size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(line[i].x, info.minX + int(i));
        EXPECT_EQ(line[i].y, info.minY + 10);
    }
    EXPECT_NEAR(line[15].weight, 0.6f, 1e-5f) << "midway between 0.2 and 1.0";
    EXPECT_NEAR(line.front().weight, 0.2f, 1e-5f);
    EXPECT_NEAR(line.back().weight, 1.0f, 1e-5f);
}

TEST_F(PixelRasterTest, SizeTwoAtOnePointCoversTheTwoByTwoBelowAndLeft)
{
    circleBrush(1.0f);
    const Pixels dab = between(local(5, 5), local(5, 5), 2);
    // An even size has no middle pixel: size 2 at pixel 5 reaches one pixel back, to 4 and 5. Each
    // sample point is half a pixel off on both axes, sqrt(0.5) = 0.707, within the disc's radius
    // of 1.
    std::set<std::pair<int, int>> expected;
    for (int y = 4; y <= 5; ++y)
        for (int x = 4; x <= 5; ++x)
            expected.insert({info.minX + x, info.minY + y});
    EXPECT_EQ(pixelSet(dab), expected);
    for (const SelectionPixel& p : dab)
        EXPECT_FLOAT_EQ(p.weight, 1.0f) << "sample points lie 0.707 from the point";
}

TEST_F(PixelRasterTest, ACircleOfSizeNineWeighsByDistanceFromTheSegment)
{
    struct Case {
        float hardness;
        float distance;
        float weight;
    };
    // Hardness 1: a hard disc of radius 4.5. Hardness 0.5: full to 2.25, then half a sine to 0 at 4.5.
    const Case cases[] = {{1.0f, 0, 1}, {1.0f, 4, 1}, {1.0f, 5, 0},      {0.5f, 0, 1},
                          {0.5f, 2, 1}, {0.5f, 3, 0.75f}, {0.5f, 4, 0.117f}, {0.5f, 5, 0}};
    for (const Case& c : cases) {
        circleBrush(c.hardness);
        const auto weights = byPixel(between(local(10, 16), local(20, 16), 9));
        // Past the footprint's square a pixel is not listed: it weighs nothing.
        const auto found = weights.find({info.minX + 15, info.minY + 16 + int(c.distance)});
        EXPECT_NEAR(found == weights.end() ? 0.0f : found->second, c.weight, 0.002f) << c.hardness << " at " << c.distance;
    }
    circleBrush(1.0f);
    for (const auto& [pixel, weight] : byPixel(between(local(10, 16), local(20, 16), 9))) {
        // The nearest point of the segment is the pixel's x clamped to 10 to 20, so the ends are
        // round. Pixel (7, 19) is 3 across and 3 down, 4.24 away, and weighs 1; pixel (6, 19) is 5
        // away and is listed with weight 0.
        const float dx = float(std::clamp(pixel.first, info.minX + 10, info.minX + 20) - pixel.first);
        const float d = std::hypot(dx, float(pixel.second - (info.minY + 16)));
        EXPECT_EQ(weight, d > 4.5f ? 0.0f : 1.0f) << pixel.first << "," << pixel.second;
    }
}

// Line points two columns apart still have 3 x 3 squares that share a column: one reaches from p -
// 1 to p + 1 and the next from p + 1 to p + 3. Without a record of visited pixels the shared ones
// would be listed twice.
TEST_F(PixelRasterTest, EveryFootprintPixelIsListedOnceEvenAlongAPatternOfLongSteps)
{
    const RasterPattern twoAcross(IVec2(2, 1), IVec2(), IVec2(), IVec2(), IVec2(), IVec2(), IVec2(), IVec2(), IVec2(),
                                  IVec2(), IVec2(), IVec2());
    const Pixels wide = PixelBrush::getPixelsBetween(local(4, 4), local(24, 14), 3, 3, 1, 1, false, false, twoAcross);
    EXPECT_EQ(pixelSet(wide).size(), wide.size()) << "first visit wins";
    // The squares of a line point two columns on leave no column out.
    const auto set = pixelSet(wide);
    // The line points come from the pattern line itself, and each one's whole square is looked up,
    // so a gap between squares would show.
    for (const IVec2& p : Util::getPatternLine(IVec2(info.minX + 4, info.minY + 4), IVec2(info.minX + 24, info.minY + 14), twoAcross))
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                EXPECT_TRUE(set.count({p.x + dx, p.y + dy})) << p.x + dx << "," << p.y + dy;
}

TEST_F(PixelRasterTest, ASegmentFarPastTheAreaListsOnlyAreaPixelsEachOnce)
{
    // The side columns of the squares past a side fall outside the area and the
    // footprint's box: none is listed, and nothing is marked outside the mask.
    const float w = float(info.width);
    // One segment leaves by the right side and one by the left, since clipping the columns at the
    // two sides are separate cases.
    for (const auto& [from, to] : {std::pair(local(10, 12), local(w + 200, 14)), std::pair(local(w - 10, 20), local(-200, 18))}) {
        const Pixels pixels = between(from, to, 3);
        EXPECT_FALSE(pixels.empty());
        for (const SelectionPixel& p : pixels) {
            EXPECT_TRUE(p.x >= info.minX && p.x <= info.maxX && p.y >= info.minY && p.y <= info.maxY) << p.x << "," << p.y;
        }
        EXPECT_EQ(pixelSet(pixels).size(), pixels.size());
    }
}

TEST_F(PixelRasterTest, ASelectionToolWithAnEvenSizeShiftsTheEndsHalfAPixel)
{
    // Position 5.6 lies in pixel 5, so size 2 covers 4 and 5. With the selection tool half a pixel
    // is added first: 6.1 lies in pixel 6, and the square covers 5 and 6.
    const Vec3 at = local(5.6f, 5.6f);
    const int x0 = info.minX, y0 = info.minY;
    EXPECT_EQ(pixelSet(between(at, at, 2)), (std::set<std::pair<int, int>>{{x0 + 4, y0 + 4}, {x0 + 5, y0 + 4}, {x0 + 4, y0 + 5}, {x0 + 5, y0 + 5}}));
    app().setTool(FavelApp::SELECT);
    ASSERT_TRUE(app().usingSelectionTool());
    EXPECT_EQ(pixelSet(between(at, at, 2)), (std::set<std::pair<int, int>>{{x0 + 5, y0 + 5}, {x0 + 6, y0 + 5}, {x0 + 5, y0 + 6}, {x0 + 6, y0 + 6}}));
    EXPECT_EQ(pixelSet(between(at, at, 3)).size(), 9u) << "odd sizes stay";
}

// The clip flag has no effect until cells are selected: the first rectangle is clipped too and
// still has every pixel of the area. With one cell selected, both the rectangle and the line lose
// pixels.
TEST_F(PixelRasterTest, PixelsOutsideTheSelectedCellsAreClippedAway)
{
    const Vec3 a = local(0, 0), b = local(float(info.width - 1), float(info.height - 1));
    const Pixels all = PixelBrush::getPixelsInRect(a, b, true);
    ASSERT_EQ(all.size(), size_t(info.width) * size_t(info.height)) << "nothing selected: nothing clipped";
    app().setSelectionArea({ZizIndex(2 + 2 * FavelApp::FAVEL_WIDTH)}, false);
    const Pixels rect = PixelBrush::getPixelsInRect(a, b, true);
    const Pixels line = PixelBrush::getPixelsBetween(local(0, 20), local(float(info.width - 1), 20), 1, 1, 1, 1, true, false, RasterPattern());
    app().setSelectionArea({}, true);
    EXPECT_FALSE(rect.empty());
    EXPECT_LT(rect.size(), all.size());
    EXPECT_LT(line.size(), size_t(info.width));
    const Pixels unclipped = PixelBrush::getPixelsInRect(a, b, false);
    // Clipping may only remove pixels, so what is kept must be a subset of the unclipped
    // rectangle.
    const auto kept = pixelSet(rect);
    for (const auto& p : kept)
        EXPECT_TRUE(pixelSet(unclipped).count(p));
}

TEST_F(PixelRasterTest, ThePixelSelectionWeighsWhatItKeepsAndMovesWithTheFloatingPixels)
{
    // Selection coordinates: two pixels of row 20, and the end of row 19 that an
    // index moved two pixels left of row 20 would wrongly read.
    PixelBrush::pixelSelection = {{3, 20, 0.25f}, {4, 20, 1.0f}, {int16_t(info.width - 2), 19, 1.0f}};
    // The lookup is made from the list, so it has to be refreshed after the list is assigned and
    // before the first clipped call.
    PixelBrush::updateSelectionLookup();
    // A size 1 line of weight 1 across the whole row, so the weights that come back are the
    // selection's own.
    const auto row20 = [&] {
        return byPixel(PixelBrush::getPixelsBetween(local(0, 20), local(float(info.width - 1), 20), 1, 1, 1, 1, true,
                                                    false, RasterPattern()));
    };
    const std::map<std::pair<int, int>, float> inPlace = row20();
    // One held pixel is enough for the selection to count as floating; only then does the buffer's
    // offset apply.
    MBPixel held{};
    held.weight = 1.0f;
    PixelBrush::moveBuffer.pixels = {held};
    PixelBrush::moveBuffer.offset = IVec2(2, 0);
    const std::map<std::pair<int, int>, float> moved = row20();
    PixelBrush::reset();

    const int x0 = info.minX, y = info.minY + 20;
    // Offset (2, 0) shows columns 3 and 4 at 5 and 6. For column 0 the flat index 20 * width - 2
    // is column width - 2 of row 19, which is selected. The column must therefore be tested before
    // the index is used, or column 0 would appear in the moved row.
    EXPECT_EQ(inPlace, (std::map<std::pair<int, int>, float>{{{x0 + 3, y}, 0.25f}, {{x0 + 4, y}, 1.0f}}));
    EXPECT_EQ(moved, (std::map<std::pair<int, int>, float>{{{x0 + 5, y}, 0.25f}, {{x0 + 6, y}, 1.0f}}))
        << "the selection shows where the pixels float; an index moved off it selects nothing";
}

// Spacing 3 doesn't divide a length of 10, so it is stretched: three gaps of 10 / 3 = 3.333 put a
// stamp exactly on each end. The stroke holds positions relative to the area's corner, which is
// why local(0, 0) comes out as 0.
TEST_F(PixelRasterTest, StampsAlongASegmentAreEvenlySpacedInAreaPixels)
{
    const Pixels stamps = PixelBrush::getSubpixelsBetween(local(0, 0), local(10, 0), 3.0f);
    ASSERT_EQ(stamps.size(), 4u);
    ASSERT_EQ(PixelBrush::gCurrentStroke.size(), 4u);
    const float xs[] = {0.0f, 3.333f, 6.667f, 10.0f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(PixelBrush::gCurrentStroke[i].pos.x, xs[i], 0.001f);
        EXPECT_EQ(PixelBrush::gCurrentStroke[i].direction, Vec3(1, 0, 0));
    }
    PixelBrush::gCurrentStroke.clear();
    EXPECT_EQ(PixelBrush::getSubpixelsBetween(local(3, 3), local(3, 3), 3.0f).size(), 1u) << "one stamp at the start";
}

TEST_F(PixelRasterTest, ARectangleListsItsPixelsRowByRowWithoutSwappingCorners)
{
    // The corners are floored and both included: x from 2.7 to 4.1 gives columns 2, 3 and 4, and y
    // from 3.2 to 3.9 gives row 3 alone.
    const Pixels rect = PixelBrush::getPixelsInRect(local(2.7f, 3.2f), local(4.1f, 3.9f), false);
    ASSERT_EQ(rect.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rect[size_t(i)].x, info.minX + 2 + i);
        EXPECT_EQ(rect[size_t(i)].y, info.minY + 3);
        EXPECT_EQ(rect[size_t(i)].weight, 1.0f);
    }
    // Equal corners are a rectangle without extent and give nothing, although corners that merely
    // share a row, as above, give that row.
    EXPECT_TRUE(PixelBrush::getPixelsInRect(local(2, 3), local(2, 3), false).empty()) << "equal corners";
    EXPECT_TRUE(PixelBrush::getPixelsInRect(local(5, 5), local(2, 2), false).empty()) << "not swapped";
    // -50 is clamped to column 0, leaving columns 0 and 1 of row 0.
    EXPECT_EQ(PixelBrush::getPixelsInRect(local(-50, 0), local(1, 0), false).size(), 2u) << "clamped into the area";
}

TEST_F(PixelRasterTest, BadInputAndAnOversizedAreaGiveNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(between(Vec3(nan, 0, 0), local(4, 4), 1).empty());
    // NaN is refused even in z, which plays no part in the pixel's position.
    EXPECT_TRUE(between(local(4, 4), Vec3(0, 0, nan), 1).empty());
    // An area past the scratch buffers' limit: nothing is read or written outside them.
    app().getLayer(0)->mStatic.pixelsPerCell = 3000.0f;
    // A fresh copy, because the fixture's info still describes the small area. The product is
    // taken in 64 bits so that it can't overflow int.
    const PixelBrush::PixelSharedInfo huge = PixelBrush::gatherSharedData();
    ASSERT_GT(int64_t(huge.width) * huge.height, PixelBrush::kMaxScratchPixels);
    EXPECT_TRUE(between(Vec3(float(huge.minX), float(huge.minY), 0), Vec3(float(huge.minX) + 5, float(huge.minY), 0), 3).empty());
    // Positions 0 to 5 give six stamps, since this form has no need of the buffers that limit the
    // area.
    EXPECT_EQ(PixelBrush::getPixelsBetween(Vec3(float(huge.minX), float(huge.minY), 0), Vec3(float(huge.minX) + 5, float(huge.minY), 0), 1, 1, 1, 1, false, true, RasterPattern()).size(), 6u)
        << "stamps need no scratch";
}

TEST_F(PixelRasterTest, PolygonVerticesFollowTheSideCount)
{
    const Vec3 c(10, 10, 0), A(4, 0, 0), B(0, 4, 0);
    // The vertices are read from the snap targets that the call leaves behind, and turned back
    // into pixels. Rounding to a thousandth removes the noise of that round trip so that == works.
    // Each call replaces the earlier targets; otherwise the square would come out with seven.
    auto vertices = [&](int sides) {
        PixelBrush::getPixelPerfectPolygon(c, A, B, sides, false);
        std::vector<Vec3> out;
        for (const Vec3& target : BasicDrawingTool::mNewSnapTargets) {
            const Vec3 p = PixelBrush::localToPixelSlow(target);
            out.push_back(Vec3(std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000, 0));
        }
        return out;
    };
    // The triangle is c - A - B, c + A - B and c + B, so it fills the same box as the square,
    // whose corners are c plus or minus both axes.
    EXPECT_EQ(vertices(3), (std::vector<Vec3>{{6, 6, 0}, {14, 6, 0}, {10, 14, 0}}));
    EXPECT_EQ(vertices(4), (std::vector<Vec3>{{6, 6, 0}, {14, 6, 0}, {14, 14, 0}, {6, 14, 0}}));
    const std::vector<Vec3> heart = vertices(14);
    ASSERT_EQ(heart.size(), 15u);
    EXPECT_EQ(heart.front(), Vec3(14, 10, 0)) << "the tip (0, -1) at c + A";
    // Six sides start at -60 degrees and step by 60, so vertex 1 is at 0, on axisA. Five sides
    // start at -54 and step by 72, so vertex 2 is at -54 + 144 = 90, on axisB.
    const std::vector<Vec3> six = BasicDrawingTool::regularPolygonVertices(Vec3(), Vec3(1, 0, 0), Vec3(0, 1, 0), 6);
    EXPECT_NEAR(std::atan2(six[0].y, six[0].x), -1.0472f, 1e-4f);
    EXPECT_NEAR(six[1].x, 1.0f, 1e-4f) << "one vertex along axisA";
    const std::vector<Vec3> five = BasicDrawingTool::regularPolygonVertices(Vec3(), Vec3(1, 0, 0), Vec3(0, 1, 0), 5);
    EXPECT_NEAR(std::atan2(five[0].y, five[0].x), -0.9425f, 1e-4f) << "-54 degrees";
    EXPECT_NEAR(five[2].y, 1.0f, 1e-4f) << "one vertex along axisB";
}

// Fifteen points make fourteen segments because the first point is repeated at the end. Point 7 is
// halfway round, where the outline dips to the notch. The widest x is exactly 1, so an axis passed
// in is the heart's half extent.
TEST_F(PixelRasterTest, TheHeartRunsFromItsTipBackToItsTip)
{
    const std::vector<Vec3> heart = BasicDrawingTool::qpid();
    ASSERT_EQ(heart.size(), 15u);
    EXPECT_NEAR(heart.front().x, 0.0f, 1e-6f);
    EXPECT_NEAR(heart.front().y, -1.0f, 1e-6f);
    EXPECT_EQ(heart.front(), heart.back());
    EXPECT_NEAR(heart[7].y, 0.5172f, 1e-4f) << "the notch";
    float widest = 0.0f;
    for (const Vec3& p : heart)
        widest = std::max(widest, std::fabs(p.x));
    EXPECT_FLOAT_EQ(widest, 1.0f);
}

TEST_F(PixelRasterTest, AnExactSquareFillsItsInsideOrRingsItsBorder)
{
    // The square spans 7 to 12 on both axes, so it covers pixels 7 to 11: 5 x 5 = 25 filled. The
    // ring leaves out the inner 3 x 3, and 25 - 9 = 16.
    const Vec3 c = local(9.5f, 9.5f), A(2.5f, 0, 0), B(0, 2.5f, 0);
    const Pixels filled = PixelBrush::getPixelPerfectPolygon(c, A, B, 4, true);
    EXPECT_EQ(filled.size(), 25u);
    EXPECT_EQ(PixelBrush::gCurrentStroke.size(), 25u) << "one stamp per pixel";
    PixelBrush::gCurrentStroke.clear();
    const Pixels ring = PixelBrush::getPixelPerfectPolygon(c, A, B, 4, false);
    EXPECT_EQ(ring.size(), 16u);
    for (const SelectionPixel& p : ring) {
        const int x = p.x - info.minX, y = p.y - info.minY;
        EXPECT_TRUE(x == 7 || x == 11 || y == 7 || y == 11) << x << "," << y;
    }
    PixelBrush::gCurrentStroke.clear();
    // The stroke is cleared just before, so the check below shows that neither form stamped
    // anything for an axis of 0.05.
    EXPECT_TRUE(PixelBrush::getPixelPerfectPolygon(c, Vec3(0.05f, 0, 0), B, 4, true).empty());
    EXPECT_TRUE(PixelBrush::getSubpixelPolygon(c, Vec3(0.05f, 0, 0), B, 4, 1.0f).empty());
    EXPECT_TRUE(PixelBrush::gCurrentStroke.empty()) << "degenerate axes stamp nothing";
}

TEST_F(PixelRasterTest, FilledShapesPastTheEdgeWrapOnATilingLayerAndOutlinesKeepThem)
{
    Layer* layer = app().document().currentLayerOrRoot();
    // A square whose last 3 columns lie past the right edge.
    const Vec3 c(float(info.maxX) + 1.5f, float(info.minY) + 10.0f, 0.0f), A(2.5f, 0, 0), B(0, 2.5f, 0);
    auto columns = [&](const Pixels& pixels) {
        std::set<int> out;
        for (const SelectionPixel& p : pixels)
            out.insert(p.x);
        return out;
    };
    struct Case {
        int tiling;
        bool filled;
        std::set<int> columns;
    };
    const int r = info.maxX, l = info.minX;
    // Mode 1 brings the three outer columns of a filled square back in at the left edge; modes 0
    // and 2 drop them. An outline lists them past the edge even in mode 1, so whoever uses the
    // list must handle positions outside the area.
    const Case cases[] = {{1, true, {r - 1, r, l, l + 1, l + 2}},
                          {0, true, {r - 1, r}},
                          {2, true, {r - 1, r}},
                          {1, false, {r - 1, r, r + 1, r + 2, r + 3}}};
    for (const Case& k : cases) {
        layer->mStatic.tilingMode = k.tiling;
        EXPECT_EQ(columns(PixelBrush::getPixelPerfectPolygon(c, A, B, 4, k.filled)), k.columns)
            << "tiling " << k.tiling << (k.filled ? " filled" : " outline");
        // The ellipse in the same box follows the same rule: column maxX + 1 is absent once
        // filled, whether wrapped or dropped, and present in the outline.
        EXPECT_EQ(columns(PixelBrush::getPixelPerfectEllipse(c, A, B, k.filled)).count(r + 1), k.filled ? 0u : 1u)
            << "ellipse, tiling " << k.tiling;
    }
}

TEST_F(PixelRasterTest, OneSideIsABrushLineOfStrokePoints)
{
    // Size 1 makes each line point one pixel, so the count is that of the line from c to c + A +
    // B: the longer extent is 3, which makes 4 points.
    app().setBrushSize(1, true);
    const Pixels line = PixelBrush::getPixelPerfectPolygon(local(2, 2), Vec3(3, 0, 0), Vec3(0, 2, 0), 1, false);
    EXPECT_EQ(line.size(), 4u) << "(2, 2) to (5, 4) in four steps";
    EXPECT_EQ(PixelBrush::gCurrentStroke.size(), line.size());
}

// The limit applies to the shape's bounding box on either axis, and lies between 4000, which is
// accepted, and 5000. The coordinate 1e30 doesn't fit an int, so it has to be refused while still
// a float. An ellipse axis of 3000 makes a box 6000 wide.
TEST_F(PixelRasterTest, OversizedShapeBoxesGiveNothing)
{
    EXPECT_TRUE(PixelBrush::getExactPixelsInPolygon({{0, 0, 0}, {5000, 0, 0}, {5000, 10, 0}}, true).empty())
        << "5000 pixels wide";
    EXPECT_FALSE(PixelBrush::getExactPixelsInPolygon({{0, 0, 0}, {4000, 0, 0}, {4000, 10, 0}}, true).empty());
    EXPECT_TRUE(PixelBrush::getExactPixelsInPolygon({{0, 0, 0}, {10, 0, 0}, {10, 5000, 0}}, true).empty());
    EXPECT_TRUE(PixelBrush::getExactPixelsInPolygon({{0, 0, 0}, {1e30f, 0, 0}, {5, 5, 0}}, true).empty());
    EXPECT_TRUE(PixelBrush::getPixelPerfectEllipse(local(10, 10), Vec3(3000, 0, 0), Vec3(0, 3, 0), true).empty());
    EXPECT_TRUE(PixelBrush::getExactPixelsInPolygon({{0, 0, 0}, {4, 0, 0}}, true).empty()) << "two vertices";
}

TEST_F(PixelRasterTest, ACircleOfRadiusTenStampsSixtyThreeTimesFromItsRightmostPoint)
{
    // The circumference is 2 * pi * 10 = 62.8, which at a spacing of 1 gives 63 stamps. The first
    // lies at the centre plus the first axis, 16 + 10 = 26.
    const Pixels stamps = PixelBrush::getSubpixelEllipse(local(16, 16), Vec3(10, 0, 0), Vec3(0, 10, 0), 1.0f);
    EXPECT_EQ(stamps.size(), 63u);
    ASSERT_EQ(PixelBrush::gCurrentStroke.size(), 63u);
    EXPECT_NEAR(PixelBrush::gCurrentStroke[0].pos.x, 26.0f, 1e-4f);
    EXPECT_NEAR(PixelBrush::gCurrentStroke[0].pos.y, 16.0f, 1e-4f);
    PixelBrush::gCurrentStroke.clear();
    // The stamped form refuses an axis of 0.9 that the exact form below still fills.
    EXPECT_TRUE(PixelBrush::getSubpixelEllipse(local(16, 16), Vec3(10, 0, 0), Vec3(0, 0.9f, 0), 1.0f).empty());
    EXPECT_FALSE(PixelBrush::getPixelPerfectEllipse(local(16, 16), Vec3(10, 0, 0), Vec3(0, 0.9f, 0), true).empty())
        << "the exact form accepts a thin axis";
}

TEST_F(PixelRasterTest, AnExactCircleHoldsThePixelsStrictlyInsideAndItsRingTheEdgeOnes)
{
    // The centre lies on a pixel's centre. The test is strict: five columns away is exactly 5.0
    // and outside, so the middle row holds four pixels on each side of the centre, nine in all.
    const Vec3 c = local(20.5f, 20.5f);
    std::set<std::pair<int, int>> inside;
    for (int y = info.minY; y <= info.maxY; ++y)
        for (int x = info.minX; x <= info.maxX; ++x)
            if (std::hypot(x + 0.5f - c.x, y + 0.5f - c.y) < 5.0f)
                inside.insert({x, y});
    // The ring is made of inside pixels with at least one of their four direct neighbours outside.
    // A pixel whose only outside neighbour is a diagonal one doesn't belong to it.
    std::set<std::pair<int, int>> ring;
    for (const auto& [x, y] : inside)
        if (!inside.count({x - 1, y}) || !inside.count({x + 1, y}) || !inside.count({x, y - 1}) || !inside.count({x, y + 1}))
            ring.insert({x, y});
    EXPECT_EQ(pixelSet(PixelBrush::getPixelPerfectEllipse(c, Vec3(5, 0, 0), Vec3(0, 5, 0), true)), inside);
    const Pixels outline = PixelBrush::getPixelPerfectEllipse(c, Vec3(5, 0, 0), Vec3(0, 5, 0), false);
    EXPECT_EQ(pixelSet(outline), ring);
    // The filled call came just before without the stroke being cleared, so equal sizes show that
    // the outline's stamps took the place of whatever was there.
    EXPECT_EQ(PixelBrush::gCurrentStroke.size(), outline.size()) << "the outline's stamps replace the stroke";
}

TEST_F(PixelRasterTest, AThinFilledEllipseHasNoPinholesAndItsOutlineIsNotThinned)
{
    // A diagonal sliver only 2 * 0.64 = 1.27 pixels across, so thin that testing pixel centres
    // alone can leave single holes.
    const Vec3 c = local(16, 16), A(8, 8, 0), B(-0.45f, 0.45f, 0);
    const auto filled = pixelSet(PixelBrush::getPixelPerfectEllipse(c, A, B, true));
    ASSERT_FALSE(filled.empty());
    // The outermost rows and columns are left out so that all four neighbours lie in the area. A
    // pinhole is a missing pixel whose four neighbours are all present.
    for (int y = info.minY + 1; y < info.maxY; ++y)
        for (int x = info.minX + 1; x < info.maxX; ++x)
            if (!filled.count({x, y}))
                EXPECT_FALSE(filled.count({x - 1, y}) && filled.count({x + 1, y}) && filled.count({x, y - 1}) &&
                             filled.count({x, y + 1}))
                    << "pinhole at " << x << "," << y;
    const auto outline = pixelSet(PixelBrush::getPixelPerfectEllipse(c, A, B, false));
    // std::includes needs sorted ranges, which sets give. The outline must be a subset for the
    // subtraction below to mean anything, since the sizes are unsigned.
    EXPECT_TRUE(std::includes(filled.begin(), filled.end(), outline.begin(), outline.end()));
    EXPECT_LE(filled.size() - outline.size(), filled.size() / 4) << "only the closed pinholes differ";
}

TEST_F(PixelRasterTest, AnEllipsesExtremePointsLieHalfAPixelInward)
{
    // The order is +A, -A, -B, +B. Each point lies half a pixel inside the axis end, 10 - 0.5 =
    // 9.5 and 5 - 0.5 = 4.5, so it falls within the last pixel and not on its far edge.
    const std::vector<Vec3> e = PixelBrush::ellipseExtremes(Vec3(), Vec3(10, 0, 0), Vec3(0, 5, 0));
    const Vec3 expected[] = {{9.5f, 0, 0}, {-9.5f, 0, 0}, {0, -4.5f, 0}, {0, 4.5f, 0}};
    ASSERT_EQ(e.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(e[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(e[i].y, expected[i].y, 1e-3f) << i;
    }
    // Drawing the shape leaves the same points as snap targets. Converted back to pixels, the
    // first lies at 16 + 9.5 = 25.5 from the area's corner.
    PixelBrush::getPixelPerfectEllipse(local(16, 16), Vec3(10, 0, 0), Vec3(0, 5, 0), false);
    ASSERT_EQ(BasicDrawingTool::mNewSnapTargets.size(), 4u) << "the shape's snap targets";
    const Vec3 right = PixelBrush::localToPixelSlow(BasicDrawingTool::mNewSnapTargets[0]);
    EXPECT_NEAR(right.x, float(info.minX) + 25.5f, 1e-3f);
}

} // namespace

TEST_F(PixelRasterTest, FootprintsKeepTheirExactPixelsWeightsAndOrder)
{
    // Each case's list (x, y and the weight's bits, in order) against its checksum as
    // first recorded: soft and hard footprints, even and odd sizes, growing and
    // shrinking sizes, zero-length and clipped segments.
    struct Case {
        const char* name;
        BrushShape shape;
        float hardness;
        Vec3 from, to;
        int sizeFrom, sizeTo;
        float weightFrom, weightTo;
        bool clip;
        unsigned checksum;
    };
    // The positions are area-local; local() adds the corner below. Nothing is selected here, so
    // the cases with clip set run the clipping path without losing pixels to a selection.
    const Case cases[] = {
        {"a hard line of size 1", BrushShape::Square, 1.0f, {2, 3, 0}, {20, 9, 0}, 1, 1, 0.2f, 1.0f, false, 4051371552u},
        {"an even square", BrushShape::Square, 1.0f, {5.5f, 5.2f, 0}, {14.7f, 20.1f, 0}, 4, 4, 0.2f, 1.0f, true, 109160053u},
        {"a hard disc", BrushShape::Circle, 1.0f, {10, 10, 0}, {20, 14, 0}, 9, 9, 1.0f, 1.0f, false, 3902585380u},
        {"a soft dab", BrushShape::Circle, 0.5f, {10.3f, 10.6f, 0}, {10.3f, 10.6f, 0}, 9, 9, 1.0f, 1.0f, false, 1155588613u},
        {"a soft diagonal", BrushShape::Circle, 0.0f, {4, 25, 0}, {27, 3, 0}, 7, 7, 1.0f, 0.5f, true, 3314063779u},
        {"a shrinking soft line", BrushShape::Circle, 0.3f, {3, 16, 0}, {28, 18, 0}, 12, 5, 0.4f, 0.9f, false, 1149669911u},
        {"a growing even line", BrushShape::Circle, 0.7f, {28, 4, 0}, {6, 27, 0}, 2, 10, 1.0f, 1.0f, false, 1840380950u},
        {"past the edge", BrushShape::Circle, 0.8f, {1, 1, 0}, {30, 2, 0}, 15, 15, 1.0f, 1.0f, true, 1027328688u},
    };
    for (const Case& c : cases) {
        Brush brush;
        brush.shape = c.shape;
        brush.hardness = c.hardness;
        setBrush(brush);
        const Pixels pixels =
            PixelBrush::getPixelsBetween(local(c.from.x, c.from.y), local(c.to.x, c.to.y), c.sizeFrom, c.sizeTo,
                                         c.weightFrom, c.weightTo, c.clip, false, RasterPattern());
        std::vector<unsigned char> bytes;
        appendBytes(pixels, bytes);
        // A separate check, so that an empty list is reported as such and not only as a wrong
        // checksum.
        EXPECT_FALSE(pixels.empty()) << c.name;
        EXPECT_EQ(Util::hashData(bytes.data(), int64_t(bytes.size())), c.checksum) << c.name << ", " << pixels.size() << " pixels";
    }
}

TEST_F(PixelRasterTest, FootprintSweepsKeepTheirExactPixelsWeightsAndOrder)
{
    // Each setting sweeps shapes, hardness, even and odd, growing and shrinking sizes,
    // one and two weights, and segments across the area, along its edge, of no length,
    // past its side, and level, upright and diagonal, whose far ends lie on whole pixels;
    // the lists of a sweep (x, y and the weight's bits, in order) hash to the checksum
    // first recorded.
    struct Setting {
        const char* name;
        FavelApp::ClickMode tool;
        float pixelsPerCell;
        int tilingMode;
        bool clip, pixelSelection, floating, cellSelection, pattern;
        std::vector<std::pair<int, int>> sizes;
        unsigned checksum;
    };
    // Sizes 0 and 1 list line points; from 65 on a square's side columns are long enough
    // to split into spans; 21 to 20 and 67 to 66 change the squares' parity along the line.
    const std::vector<std::pair<int, int>> small = {{1, 1},   {0, 1},   {1, 0},   {2, 2},   {3, 3},   {6, 6},  {13, 13},
                                                    {12, 5},  {3, 16},  {24, 24}, {21, 20}, {70, 70}, {67, 66}};
    // The tiling layer has the same checksum as the weighted pixel selection, from which it
    // differs only in tilingMode: brush footprints don't wrap, unlike filled shapes.
    const Setting settings[] = {
        {"unclipped", FavelApp::FILL, 5.0f, 0, false, false, false, false, false, small, 1317001556u},
        {"the selection tool's half-pixel shift", FavelApp::SELECT, 5.0f, 0, true, false, false, false, false, small, 3978954388u},
        {"a weighted pixel selection", FavelApp::FILL, 5.0f, 0, true, true, false, false, false, small, 2866355020u},
        {"floating pixels over the selection", FavelApp::FILL, 5.0f, 0, true, true, true, false, false, small, 3071988239u},
        {"a cell selection", FavelApp::FILL, 5.0f, 0, true, false, false, true, false, small, 3044336266u},
        {"a line of long pattern steps", FavelApp::FILL, 5.0f, 0, false, false, false, false, true, small, 2703975346u},
        {"a tiling layer", FavelApp::FILL, 5.0f, 1, true, true, false, false, false, small, 2866355020u},
        {"rows wider than a batch", FavelApp::FILL, 40.0f, 0, true, true, true, false, false, {{300, 300}, {257, 258}}, 1801598690u},
    };
    // Three leading steps with the total (3, 4). They mix a slanted, a level and an upright jump
    // of three rows, so the squares along the line overlap unevenly.
    const RasterPattern longSteps(IVec2(2, 1), IVec2(1, 0), IVec2(0, 3), IVec2(), IVec2(), IVec2(), IVec2(), IVec2(),
                                  IVec2(), IVec2(), IVec2(), IVec2());
    Layer& layer = *app().getLayer(0);
    for (const Setting& s : settings) {
        layer.mStatic.pixelsPerCell = s.pixelsPerCell;
        layer.mStatic.tilingMode = s.tilingMode;
        app().setTool(s.tool);
        // The new pixelsPerCell changes the area's size, and the selection, the segments and
        // appendBytes below all depend on it.
        info = PixelBrush::gatherSharedData();
        if (s.pixelSelection) {
            // A checkerboard of weights over the area's left part.
            PixelBrush::pixelSelection.clear();
            // Blocks of 3 x 2 pixels, two in three of them selected, with weights from 0.25 to 1.
            // Pixel (4, 2) has (1 + 1) % 3 = 2, so it is selected, with weight (1 + 6 % 4) / 4 =
            // 0.75. The right third stays unselected, so long segments also leave the selection.
            for (int y = 0; y < info.height; ++y)
                for (int x = 0; x < info.width * 2 / 3; ++x)
                    if ((x / 3 + y / 2) % 3 != 0)
                        PixelBrush::pixelSelection.push_back({int16_t(x), int16_t(y), float(1 + (x + y) % 4) / 4.0f});
            PixelBrush::updateSelectionLookup();
        }
        if (s.floating) {
            // A single default pixel marks the selection as floating, and the offset then shows it
            // three columns right and two rows up.
            PixelBrush::moveBuffer.pixels = {MBPixel{}};
            PixelBrush::moveBuffer.offset = IVec2(3, -2);
        }
        if (s.cellSelection)
            app().setSelectionArea({ZizIndex(2 + 2 * FavelApp::FAVEL_WIDTH), ZizIndex(3 + 2 * FavelApp::FAVEL_WIDTH)}, false);
        const float w = float(info.width), h = float(info.height);
        // The positions scale with the area so that the same nine segments suit both cell sizes.
        // The last moves 0.6 * h on both axes, an exact diagonal.
        const std::pair<Vec3, Vec3> segments[] = {
            {local(0.3f, 0.6f), local(w - 1.2f, h * 0.7f)}, {local(w * 0.8f, 2.5f), local(w * 0.2f, h - 2.0f)},
            {local(w * 0.5f, h * 0.5f), local(w * 0.5f, h * 0.5f)}, {local(-3.0f, h - 1.5f), local(w + 2.0f, h - 0.5f)},
            {local(w * 0.6f, h * 0.9f), local(w * 0.4f, h * 0.1f)}, {local(-3.0f, 2.0f), local(-2.0f, h - 3.0f)},
            {local(2.5f, h * 0.5f), local(w - 3.5f, h * 0.5f)}, {local(w * 0.3f, h - 2.5f), local(w * 0.3f, 1.5f)},
            {local(w * 0.7f, h * 0.2f), local(w * 0.7f - h * 0.6f, h * 0.8f)}};
        // One buffer collects all the lists of a setting. Thirteen size pairs make 2 * 3 * 13 * 9
        // * 2 = 1404 lists under one checksum, so changing a loop's order changes it as much as
        // changing a pixel.
        std::vector<unsigned char> bytes;
        size_t lists = 0;
        for (BrushShape shape : {BrushShape::Square, BrushShape::Circle})
            for (float hardness : {0.0f, 0.35f, 1.0f}) {
                Brush brush;
                brush.shape = shape;
                brush.hardness = hardness;
                setBrush(brush);
                for (const auto& [sizeFrom, sizeTo] : s.sizes)
                    for (const auto& [from, to] : segments)
                        for (const auto& [w0, w1] : {std::pair(1.0f, 1.0f), std::pair(0.3f, 0.9f)}) {
                            const Pixels pixels = PixelBrush::getPixelsBetween(
                                from, to, sizeFrom, sizeTo, w0, w1, s.clip, false, s.pattern ? longSteps : RasterPattern());
                            // A list may be empty, as for a small brush on the segment past the
                            // side, so only the whole sweep is required to list something.
                            lists += pixels.empty() ? 0 : 1;
                            appendBytes(pixels, bytes);
                        }
            }
        // The next setting turns on what it needs but clears nothing it doesn't use: the cell
        // selection follows the floating pixels and relies on this reset to be rid of them.
        PixelBrush::reset();
        app().setSelectionArea({}, true);
        EXPECT_GT(lists, 0u) << s.name;
        EXPECT_EQ(Util::hashData(bytes.data(), int64_t(bytes.size())), s.checksum)
            << s.name << ", " << bytes.size() / 12 << " pixels";
    }
}
