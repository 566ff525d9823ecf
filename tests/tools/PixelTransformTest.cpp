// The pixel transform's geometry and re-sampling: quarter turns that are exact
// whatever the sampling preference, the image matrix, the choice of sampling, the
// snapping to whole pixels and 15 degrees, scale drags that mirror past the anchor,
// keep a pixel at least and give whole pixels when axis-aligned, and results too
// large to float refused with the reason.
#include "PaintingFixture.h"

#include "foundation/AffineMatrix.h"
#include "foundation/Prefs.h"
#include "render/GLCaps.h"
#include "tools/PixelTransformTool.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using QMath::Matrix;
using QMath::Vec3;
using QMath::Vec4;

// Six distinct pixels, some half transparent, so that any blend of two shows.
enum : uint32_t {
    // As elsewhere in these tests, red is the lowest byte and alpha the highest: A is opaque red,
    // D is white at alpha 0x40. No two pixels match, so a swapped, repeated or blended pixel
    // changes the comparison.
    A = 0xFF0000FFu, B = 0x8000FF00u, C = 0xFFFF0000u, D = 0x40FFFFFFu, E = 0xFF808080u, F = 0x20102030u
};

// The pixels are given row by row from the top. The copy's length comes from the vector, so it
// must hold exactly width * height words.
ImageData imageOf(int width, int height, const std::vector<uint32_t>& pixels)
{
    ImageData image = ImageData::blank(width, height);
    image.valid = true;
    std::memcpy(image.pixels, pixels.data(), pixels.size() * 4);
    return image;
}

// The length comes from the image itself, so callers check its width and height first.
std::vector<uint32_t> pixelsOf(const ImageData& image)
{
    std::vector<uint32_t> out(size_t(image.width) * size_t(image.height));
    std::memcpy(out.data(), image.pixels, out.size() * 4);
    return out;
}

class PixelTransformTest : public PaintingFixture {
protected:
    // The preferences are a shared instance that outlives the test, and a failed ASSERT leaves a
    // test midway, so the sampling mode and the modifier keys are put back here and not at the end
    // of each test.
    void TearDown() override
    {
        Prefs::instance().PixelFreeTranformSampleMode = 0;
        app().input().setShiftDown(false);
        app().input().setOptionDown(false);
        PaintingFixture::TearDown();
    }

    // GoogleTest builds a new fixture, and so a new tool, for each test. Cases looped over inside
    // one test share the tool and must reset what they change.
    PixelTransformTool tool;
};

TEST_F(PixelTransformTest, QuarterTurnsOfAnAsymmetricImageAreExactWhateverTheSampling)
{
    // A B C
    // D E F
    tool.mSourceImage = imageOf(3, 2, {A, B, C, D, E, F});
    tool.mBounds = Vec4(0, 0, 3, 2);
    struct Case {
        float angle;
        // Turned 90 degrees about its centre (1.5, 1), the 3 x 2 box spans 0.5 to 2.5 across and
        // -0.5 to 2.5 down. Adding 0.5 makes that 1 to 3 and 0 to 3.
        Vec3 shift; // half a pixel puts a turned odd side on whole pixels
        int width, height;
        std::vector<uint32_t> expected;
    };
    // With y down, a positive angle turns clockwise: at 90 degrees the left column A, D becomes
    // the top row D, A. 270 and -90 degrees must give the same pixels.
    const Case cases[] = {
        {0.0f, Vec3(), 3, 2, {A, B, C, D, E, F}},
        {90.0f, Vec3(0.5f, 0.5f, 0), 2, 3, {D, A, E, B, F, C}},
        {180.0f, Vec3(), 3, 2, {F, E, D, C, B, A}},
        {270.0f, Vec3(0.5f, 0.5f, 0), 2, 3, {C, F, B, E, A, D}},
        {-90.0f, Vec3(0.5f, 0.5f, 0), 2, 3, {C, F, B, E, A, D}},
    };
    for (const int preferred : {1, 2, 0}) {
        Prefs::instance().PixelFreeTranformSampleMode = preferred;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.angle) + " degrees, preference " + std::to_string(preferred));
            // Starting from a fresh transform keeps the previous case's angle and shift out of
            // this one. The source image and bounds are set once and serve all the cases.
            tool.mConstrainedTransform = Transform();
            tool.mConstrainedTransform.angle = c.angle;
            tool.mConstrainedTransform.position = c.shift;
            std::string problem;
            const ImageData out = tool.resampled(problem);
            // These are ASSERTs so that a result of the wrong size, or none, ends the test before
            // pixelsOf copies from it.
            ASSERT_EQ(out.width, c.width);
            ASSERT_EQ(out.height, c.height);
            EXPECT_EQ(pixelsOf(out), c.expected);
            EXPECT_EQ(problem, "");
        }
    }
}

TEST_F(PixelTransformTest, NearestSamplingIsChosenForWholeQuarterTurnsWithoutScalingOnly)
{
    struct Case {
        float angle;
        float sx, sy;
        ImageData::PixelSamplingMethod expected;
    };
    // What preference 2 yields when nearest sampling is not forced. The angle counts modulo a
    // quarter turn (450 is five of them), while any scale other than 1, even the mirror -1, goes
    // to the preference.
    const auto B2 = ImageData::SAMPLE_BICUBIC;
    const Case cases[] = {{0, 1, 1, ImageData::SAMPLE_NEAREST},   {90, 1, 1, ImageData::SAMPLE_NEAREST},
                          {-180, 1, 1, ImageData::SAMPLE_NEAREST}, {450, 1, 1, ImageData::SAMPLE_NEAREST},
                          {90.5f, 1, 1, B2},                        {45, 1, 1, B2},
                          {90, 2, 1, B2},                           {180, -1, 1, B2}};
    for (const Case& c : cases) {
        Transform t;
        t.angle = c.angle;
        t.scale = Vec3(c.sx, c.sy, 1);
        EXPECT_EQ(PixelTransformTool::samplingFor(t, 2), c.expected) << c.angle << " " << c.sx;
    }
}

TEST_F(PixelTransformTest, TheImageMatrixIsRelativeToTheBoxCornerAndFreeOfRoundingNoise)
{
    const Vec4 box(10, 20, 4, 4);
    // The offsets are 0.00004 away from whole numbers, far more than EXPECT_FLOAT_EQ forgives, so
    // the check passes only if the matrix has been rounded.
    const Matrix shifted = QMath::translation(Vec3(2.99996f, -1.00004f, 0));
    const Matrix r = PixelTransformTool::imageMatrix(shifted, box);
    EXPECT_FLOAT_EQ(r[12], 3.0f);
    EXPECT_FLOAT_EQ(r[13], -1.0f);
    // A half turn about the box's centre (12, 22) moves its corner (10, 20) to (14, 24),
    // which is (4, 4) from the corner.
    Transform turned;
    // The translation above looks the same from any origin; a turn does not. Taken from the canvas
    // origin instead of the box corner, this one would send (0, 0) to (24, 44).
    turned.angle = 180.0f;
    const Matrix half = PixelTransformTool::imageMatrix(turned.toMatrix(Vec3(12, 22, 0)), box);
    const Vec3 corner = half.xformPt(Vec3(0, 0, 0));
    EXPECT_NEAR(corner.x, 4.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 4.0f, 1e-3f);
}

TEST_F(PixelTransformTest, TurnsSnapToFifteenDegreesMovesToWholePixelsAndAPixelIsTheLeastSize)
{
    tool.mBounds = Vec4(0, 0, 3, 2);
    struct Case {
        int mode;
        bool option;
        Transform raw;
        Transform expected;
    };
    const auto turned = [](float a) {
        Transform t;
        t.angle = a;
        return t;
    };
    const auto at = [](float x, float y) {
        Transform t;
        t.position = Vec3(x, y, 0);
        return t;
    };
    const auto scaled = [](float x, float y) {
        Transform t;
        t.scale = Vec3(x, y, 1);
        return t;
    };
    // Turns: 22 / 15 is 1.47 and goes to 15 degrees, 22.5 goes to 30, and -22.5 to -30, away from
    // zero. Option lifts the snapping of turns and moves but not the least size: of 3 columns, 0.1
    // is 0.3 pixel and becomes 1/3; of 2 rows, -0.2 is 0.4 pixel and becomes 1/2. A mirrored -0.5
    // of 3 columns is 1.5 pixels and stays.
    const Case cases[] = {
        {2, false, turned(22.0f), turned(15.0f)},       {2, false, turned(22.5f), turned(30.0f)},
        {2, false, turned(-22.5f), turned(-30.0f)},     {2, true, turned(22.0f), turned(22.0f)},
        {1, false, at(2.4f, -0.6f), at(2.0f, 0.0f)},     {1, false, at(2.5f, 7.51f), at(3.0f, 8.0f)},
        {1, true, at(2.4f, -0.6f), at(2.4f, -0.6f)},     {3, false, scaled(0.1f, 2.0f), scaled(1.0f / 3.0f, 2.0f)},
        {3, true, scaled(2.0f, -0.2f), scaled(2.0f, 0.5f)}, {3, false, scaled(-0.5f, 1.0f), scaled(-0.5f, 1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.option ? " with Option" : ""));
        app().input().setOptionDown(c.option);
        tool.mMoveMode = c.mode;
        const Transform r = tool.constrain(c.raw);
        // Snapped angles and positions are exact in a float, as are values passed through, so they
        // compare equal; 1/3 is not, so scales get a tolerance.
        EXPECT_EQ(r.angle, c.expected.angle);
        EXPECT_EQ(r.position, c.expected.position);
        EXPECT_NEAR(r.scale.x, c.expected.scale.x, 1e-6f);
        EXPECT_NEAR(r.scale.y, c.expected.scale.y, 1e-6f);
    }
}

TEST_F(PixelTransformTest, ScaleDragsMirrorPastTheAnchorKeepAPixelGiveWholePixelsAndShiftTakesTheLarger)
{
    struct Case {
        const char* name;
        bool option, shift;
        Vec3 to;
        // Dragging to x = -2 gives -2 / 4 = -0.5; 5.4 rounds to 5 pixels, 5 / 4 = 1.25. With
        // Option the 0.7 moved counts twice: (4 + 1.4) / 4 = 1.35. With Shift, 8 / 4 = 2 beats 3 /
        // 2 = 1.5 and applies to both axes.
        float sx, sy;
    };
    // The box is 4 x 2 pixels; the press takes its bottom-right corner (4, 2), so
    // the anchor is (0, 0).
    const Case cases[] = {
        {"past the anchor", false, false, Vec3(-2, 2, 0), -0.5f, 1.0f},
        {"thinner than a pixel", false, false, Vec3(0.2f, 2, 0), 0.25f, 1.0f},
        {"whole pixels", false, false, Vec3(5.4f, 2.3f, 0), 1.25f, 1.0f},
        {"Option: from the centre, twice, unrounded", true, false, Vec3(4.7f, 2, 0), 1.35f, 1.0f},
        {"Shift: the larger", false, true, Vec3(8, 3, 0), 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tool.mBounds = Vec4(0, 0, 4, 2);
        // Each case starts again from an unscaled box; otherwise the previous drag's scale would
        // carry over.
        tool.initTransform();
        tool.mInverseMatrix = Matrix();
        tool.mMoveMode = PixelTransformTool::ModeScale;
        app().input().setOptionDown(c.option);
        app().input().setShiftDown(c.shift);
        // This call is the press that the drag continues from, not only a check, so it has to come
        // before dragScaleTo.
        ASSERT_EQ(tool.moveModeForPixel(Vec3(4, 2, 0), false, 1.0f), PixelTransformTool::ModeScale);
        EXPECT_EQ(tool.mAnchor, Vec3(0, 0, 0));
        ASSERT_TRUE(tool.dragScaleTo(c.to));
        // The raw transform is read, before constrain has a part in it: the whole-pixel rounding
        // and the least size must already come from the drag.
        EXPECT_NEAR(tool.mRawTransform.scale.x, c.sx, 1e-5f);
        EXPECT_NEAR(tool.mRawTransform.scale.y, c.sy, 1e-5f);
    }
}

TEST_F(PixelTransformTest, AResultTooLargeToFloatIsRefusedWithTheReason)
{
    tool.mSourceImage = imageOf(3, 2, {A, B, C, D, E, F});
    tool.mBounds = Vec4(0, 0, 3, 2);
    struct Case {
        float sx, sy;
        bool refused;
    };
    // The limit is asked of the graphics context because it differs between machines. The second
    // case comes out side + 3 pixels wide, just over it; the third is 60000 x 40000, or 2.4
    // billion pixels. The first, 6 x 4, shows that ordinary scaling passes.
    const float side = float(GLCaps::maxRenderbufferSize());
    const Case cases[] = {{2.0f, 2.0f, false},
                          {(side + 3.0f) / 3.0f, 1.0f, true},   // wider than a texture
                          {20000.0f, 20000.0f, true}};          // more pixels than an image holds
    for (const Case& c : cases) {
        tool.mConstrainedTransform = Transform();
        tool.mConstrainedTransform.scale = Vec3(c.sx, c.sy, 1);
        std::string problem;
        const ImageData out = tool.resampled(problem);
        // Pixels and reason exclude each other: a refusal returns an image without pixels and
        // fills in the problem, a success leaves the problem empty.
        EXPECT_EQ(out.hasPixels(), !c.refused) << c.sx;
        EXPECT_EQ(problem.empty(), !c.refused) << problem;
    }
}

} // namespace
