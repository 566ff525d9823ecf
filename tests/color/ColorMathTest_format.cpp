// HSV conversions, the text form, compositing and blend modes, colour names,
// the inverse-square-root table and cubic Bezier curves.
#include "color/ColorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// The default tolerance suits a single conversion; round trips pass a wider one, since hue runs to
// 360.
void expectNear(const Vec4& actual, const Vec4& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// makeHSVColor fills the vector in place and sets the opacity to 1, so this wrapper lets a table
// row be one expression.
Vec4 hsv(float hue, float saturation, float value)
{
    Vec4 c;
    c.makeHSVColor(hue, saturation, value);
    return c;
}

} // namespace

TEST(ColorMathHSV, HueToRgbTable)
{
    struct Case {
        float h, s, v;
        Vec4 rgb;
    };
    // Hue is in degrees and wraps both ways: -120 is 240 and 780 is 60. With saturation 0 the hue
    // has no effect, and a value above 1 is kept, so value 2 gives red 2. For hue 90 at saturation
    // 0.5 the lowest channel is 1 - 0.5 = 0.5 and red lies halfway between that and 1, at 0.75.
    const Case cases[] = {
        {0, 1, 1, {1, 0, 0, 1}},       {360, 1, 1, {1, 0, 0, 1}},      {-120, 1, 1, {0, 0, 1, 1}},
        {60, 1, 1, {1, 1, 0, 1}},      {120, 1, 1, {0, 1, 0, 1}},      {180, 1, 1, {0, 1, 1, 1}},
        {240, 1, 1, {0, 0, 1, 1}},     {300, 1, 1, {1, 0, 1, 1}},      {30, 1, 1, {1, 0.5f, 0, 1}},
        {200, 0, 0.4f, {0.4f, 0.4f, 0.4f, 1}}, {90, 0.5f, 1, {0.75f, 1, 0.5f, 1}}, {0, 1, 2, {2, 0, 0, 1}},
        {720 + 60, 1, 1, {1, 1, 0, 1}},
    };
    for (const Case& c : cases)
        expectNear(hsv(c.h, c.s, c.v), c.rgb);
    // A hue far beyond one turn still ends (and lands in range).
    const Vec4 huge = hsv(1e30f, 1, 1);
    // Neighbouring floats near 1e30 are far more than 360 apart, so taking off one turn at a time
    // would never change the number. Only the range is checked, not which hue comes out.
    EXPECT_LE(std::max({huge.x, huge.y, huge.z}), 1.0f);
}

TEST(ColorMathHSV, RgbToHsvTable)
{
    struct Case {
        Vec4 rgb, hsv;
    };
    // A negative component, opacity included, turns the whole result into zeros. Black and greys
    // get hue 0 and saturation 0 rather than a division by zero. Values above 1 pass through: (2,
    // 1, 1) has saturation (2 - 1) / 2. A hue that comes out negative is moved up a turn: (1, 0,
    // 0.5) gives -30, so 330.
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 0.3f}, {0, 0, 0.5f, 0.3f}}, {{1, 1, 0, 1}, {60, 1, 1, 1}},
        {{1, 0, 1, 1}, {300, 1, 1, 1}},                 {{0, 1, 1, 1}, {180, 1, 1, 1}},
        {{2, 1, 1, 1}, {0, 0.5f, 2, 1}},                {{0.2f, 0.5f, 0.1f, -0.1f}, {0, 0, 0, 0}},
        {{-0.1f, 0.5f, 0.1f, 1}, {0, 0, 0, 0}},         {{1, 0.5f, 0, 0.5f}, {30, 1, 1, 0.5f}},
        {{0, 0, 1, 1}, {240, 1, 1, 1}},                 {{1, 0, 0.5f, 1}, {330, 1, 1, 1}},
        {{0, 0, 0, 1}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        expectNear(Vec4::RGBToHSV(c.rgb), c.hsv);
        // Two implementations of the same conversion, held to one table so that they cannot drift
        // apart.
        expectNear(Util::kRGBToHSV(c.rgb), c.hsv);
    }
    // Back and forth for a spread of colours.
    for (float h = 0; h < 360; h += 17)
        for (float s : {0.1f, 0.6f, 1.0f}) {
            // Saturation starts at 0.1 because a grey would lose its hue on the way back.
            const Vec4 back = Vec4::RGBToHSV(hsv(h, s, 0.8f));
            expectNear(back, Vec4(h, s, 0.8f, 1), 1e-3f);
        }
}

TEST(ColorMathHSV, ReplacingOneComponent)
{
    Vec4 c(1, 0, 0, 0.5f);
    // Saturation, value and opacity survive a change of hue.
    c.setHue(120);
    expectNear(c, Vec4(0, 1, 0, 0.5f));
    Vec4 grey(0.3f, 0.3f, 0.3f, 1);
    // A grey has saturation 0, so a new hue leaves it as it was.
    grey.setHue(200);
    expectNear(grey, Vec4(0.3f, 0.3f, 0.3f, 1));
    Vec4 bad(-1, 0, 0, 1);
    // The negative channel converts to all zeros first, so the result is transparent black, not a
    // green or a red.
    bad.setHue(10);
    expectNear(bad, Vec4(0, 0, 0, 0));
    Vec4 s(1, 0, 0, 0.25f);
    // With value 1 and saturation 0.5 the lower channels rise to 1 - 0.5.
    s.setSaturation(0.5f);
    expectNear(s, Vec4(1, 0.5f, 0.5f, 0.25f));
    Vec4 v(1, 0.5f, 0, 1);
    v.setValue(0.5f);
    expectNear(v, Vec4(0.5f, 0.25f, 0, 1));

    // Unlike the members above, the Util functions return a new colour and leave their argument
    // alone.
    expectNear(Util::setHue(Vec4(1, 0, 0, 1), -120), Vec4(0, 0, 1, 1));
    const Vec3 green = Util::setHue(Vec3(1, 0, 0), 120);
    EXPECT_NEAR(green.y, 1, 1e-6f);
    EXPECT_NEAR(green.x, 0, 1e-6f);
    // getHue answers with a vector whose x holds the hue in degrees.
    EXPECT_NEAR(Util::getHue(Vec3(0, 1, 1)).x, 180, 1e-4f);
    EXPECT_NEAR(Util::getHue(Vec4(1, 1, 0, 1)).x, 60, 1e-4f);
}

TEST(ColorMathHSV, InterpolatesAlongTheShorterArc)
{
    // From 0 to 240 the long way is 240 degrees and the short way is -120, so halfway is -60, that
    // is 300: magenta. Going the long way would give 120, green.
    expectNear(Vec4::HSVLerp(Vec4(1, 0, 0, 1), Vec4(0, 0, 1, 1), 0.5f), Vec4(1, 0, 1, 1));
    // Hue 60 is halfway from red to green, and the opacity is interpolated along with it, from 1
    // to 0.
    expectNear(Vec4::HSVLerp(Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 0), 0.5f), Vec4(1, 1, 0, 0.5f));
    expectNear(Vec4::HSVLerp(Vec4(1, 0, 0, 1), Vec4(0, 0, 1, 1), 0.0f), Vec4(1, 0, 0, 1));
    // Value is clamped to 0..1.
    expectNear(Vec4::HSVLerp(Vec4(2, 0, 0, 1), Vec4(2, 0, 0, 1), 0.5f), Vec4(1, 0, 0, 1));
}

TEST(ColorMathText, HexadecimalForm)
{
    // Channels are cut, not rounded: 0.5 * 255 = 127.5 becomes 7f.
    EXPECT_EQ(Vec4(1, 0.5f, 0, 1).toZiz(), "ff7f00ff");
    // Channels are clamped to 0..1 first, so -1 gives 00 and 2 gives ff.
    EXPECT_EQ(Vec4(-1, 2, 0.2f, 0).toZiz(), "00ff3300");
    // Converting a NaN to an integer is undefined in C++, so it has to be caught before the
    // conversion; it is written as 00.
    EXPECT_EQ(Vec4(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1).toZiz(), "000000ff");
}

TEST(ColorMathCompositing, LightenDarkenAndOver)
{
    const Vec4 c(0.4f, 0.6f, 0.8f, 0.7f);
    expectNear(Util::lightenOrDarkenColor(c, 0), Vec4(0, 0, 0, 0.7f));
    expectNear(Util::lightenOrDarkenColor(c, 1), Vec4(1, 1, 1, 0.7f));
    // Below 0.5 the colour is scaled by twice the amount, here by 0.5. Above it the colour moves
    // towards white by twice the excess: at 0.75 half of the way, so 0.4 becomes 0.7. The opacity
    // is never touched.
    expectNear(Util::lightenOrDarkenColor(c, 0.25f), Vec4(0.2f, 0.3f, 0.4f, 0.7f));
    expectNear(Util::lightenOrDarkenColor(c, 0.5f), c);
    expectNear(Util::lightenOrDarkenColor(c, 0.75f), Vec4(0.7f, 0.8f, 0.9f, 0.7f));

    expectNear(blendProperly(Vec4(1, 0, 0, 1), Vec4(0, 0, 1, 0.5f)), Vec4(0.5f, 0, 0.5f, 1));
    // The lower colour comes first. These two ends are compared exactly: a transparent lower
    // colour or an opaque upper one yields the upper colour unchanged.
    EXPECT_EQ(blendProperly(Vec4(1, 0, 0, 0), Vec4(0, 0, 1, 0.5f)), Vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(blendProperly(Vec4(1, 0, 0, 0.5f), Vec4(0, 1, 0, 1)), Vec4(0, 1, 0, 1));
    // Half over half: alpha 0.75, colours weighted 1:2 towards the top.
    expectNear(blendProperly(Vec4(1, 0, 0, 0.5f), Vec4(0, 1, 0, 0.5f)), Vec4(1.0f / 3, 2.0f / 3, 0, 0.75f));
}

TEST(ColorMathCompositing, PaintBlendModesTable)
{
    const Vec4 d(0.5f, 0.4f, 0.2f, 0.5f);
    struct Case {
        Vec4 source;
        int mode;
        Vec4 result;
    };
    // Multiply keeps the target's opacity and uses the source's as strength: at 0.5, red is
    // halfway between 0.5 and 0.25, so 0.375. Additive adds the source times its opacity without
    // clamping the colour, and the opacities combine as a + b - a * b: 0.5 and 0.5 give 0.75. A
    // mode outside the enumeration leaves the target as it was.
    const Case cases[] = {
        {{1, 1, 1, 1}, PaintBlendNormal, {1, 1, 1, 1}},
        {{0, 0, 1, 0.5f}, PaintBlendReplace, {0, 0, 1, 0.5f}},
        {{0.5f, 0, 1, 1}, PaintBlendMultiply, {0.25f, 0, 0.2f, 0.5f}},
        {{0.5f, 0, 1, 0}, PaintBlendMultiply, d},
        {{0.5f, 0, 1, 0.5f}, PaintBlendMultiply, {0.375f, 0.2f, 0.2f, 0.5f}},
        {{1, 1, 1, 1}, PaintBlendAdditive, {1.5f, 1.4f, 1.2f, 1}},
        {{1, 0, 0, 0.5f}, PaintBlendAdditive, {1, 0.4f, 0.2f, 0.75f}},
        {{1, 1, 1, 1}, 4, d},
        {{1, 1, 1, 1}, -1, d},
    };
    for (const Case& c : cases) {
        // blend writes into its first argument, so each row starts from a new copy.
        Vec4 target = d;
        Util::blend(target, c.source, PaintBlendMode(c.mode));
        expectNear(target, c.result);
    }
}

TEST(ColorMathNames, NearestNameTable)
{
    // A loose match gets "-ish" after the nearest name, and a colour far from all entries is
    // "None-ish". A negative channel is answered with Black.
    const std::pair<Vec4, const char*> cases[] = {
        {{1, 0, 0, 1}, "Red"},
        {{0.5f, 0.5f, 0.5f, 1}, "Grey"},
        {{1, 0.5f, 0, 1}, "Orange"},
        {{0.8f, 0.6f, 1, 1}, "Lilac"},
        {{0.1f, 0.1f, 0.1f, 1}, "Black"},
        {{-1, 0.5f, 0.5f, 1}, "Black"},
        {{0, 0, 1, 1}, "Blue"},
        {{0.5f, 0, 0, 1}, "Red-ish"},
        {{0, 1, 1, 1}, "Cyan"},
        {{0, 0.5f, 0.5f, 1}, "Cyan-ish"},
        {{0.25f, 0.25f, 0.25f, 1}, "Black-ish"},
        {{20, 20, 20, 1}, "None-ish"},
    };
    for (const auto& [color, name] : cases)
        EXPECT_EQ(Util::nameForColor(color), name) << color.x << "," << color.y << "," << color.z;
}

TEST(ColorMathNames, TableHoldsItsEntriesInOrder)
{
    const char* names[] = {"Red",   "Green", "Blue",     "Black",    "White", "Orange",   "Yeller", "Purple",
                           "Brown", "Grey",  "Lavender", "Lavender", "Lilac", "Lavender", "Cyan"};
    // Adding a table entry without extending this list stops the build. The order matters too,
    // since the checks below use fixed indices.
    static_assert(std::size(names) == Util::kNamedColorCount);
    for (int i = 0; i < Util::kNamedColorCount; ++i)
        EXPECT_EQ(Util::__namedColors[i].name, names[i]);
    // Hue of 0xFF8800: 60 * 0x88 / 0xFF = 60 * 136 / 255 = 32.
    EXPECT_NEAR(Util::__namedColors[5].hue, 32, 0.01f); // Orange, 0xFF8800
    EXPECT_NEAR(Util::__namedColors[9].value, 0x88 / 255.0f, 1e-6f);
}

// The table is built before main in every program that links it: quietly.
TEST(ColorMathNames, AnEntryIsBuiltWithoutOutput)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The static table was built before capturing could begin, so another entry is built here.
    // 0x008080 has equal green and blue and no red, which makes hue 180.
    const Util::ColorAndName teal("Teal", 0x008080);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_NEAR(teal.hue, 180, 0.01f);
}

TEST(ColorMathTables, InverseSquareRoot)
{
    // The lookups read the table, so it has to be filled first.
    Util::genLookupTables();
    EXPECT_EQ(Util::invSqrtLUT(1), 1);
    EXPECT_EQ(Util::invSqrtLUT(0.25f), 2);
    EXPECT_TRUE(std::isinf(Util::invSqrtLUT(0)));
    EXPECT_NEAR(Util::invSqrtLUT(2), 1 / std::sqrt(2.0f), 1e-6f);
    // Outside 0..4 the nearest end of the table answers instead of memory beyond it.
    EXPECT_EQ(Util::invSqrtLUT(100), Util::invSqrtLUTable[Util::kInvSqrtTableSize - 1]);
    // These fall on the entry for 0, which is infinite. A NaN fails each comparison, so it too
    // must be steered to an end before it becomes an index.
    EXPECT_TRUE(std::isinf(Util::invSqrtLUT(-3)));
    EXPECT_TRUE(std::isinf(Util::invSqrtLUT(std::numeric_limits<float>::quiet_NaN())));
}

TEST(ColorMathCurves, BezierPointsAndParameters)
{
    const Vec3 p0(0, 0, 0), p3(3, 3, 0);
    // The two middle arguments are offsets, not points. Taken as points, (1, 1) twice would put x
    // at t = 0.5 at 1.125; as offsets they place the controls at thirds, so x grows evenly and the
    // middle is 1.5.
    const Vec3 straight = (p3 - p0) / 3;
    EXPECT_EQ(Util::bezier2D(0, p0, straight, straight, p3), p0);
    EXPECT_EQ(Util::bezier2D(1, p0, straight, straight, p3), p3);
    const Vec3 mid = Util::bezier2D(0.5f, p0, straight, straight, p3);
    EXPECT_FLOAT_EQ(mid.x, 1.5f);
    EXPECT_FLOAT_EQ(mid.y, 1.5f);
    const Vec3 slope = Util::bezierDerivative(0.3f, p0, straight, straight, p3);
    EXPECT_FLOAT_EQ(slope.x, 3);

    // A straight curve answers its linear guess at once; a count of 0 always does.
    EXPECT_FLOAT_EQ(Util::getTForX(1.2f, p0, straight, straight, p3, 10), 0.4f);
    const Vec3 h1(2, 0, 0), h2(0, -1, 0);
    // With no steps allowed the answer is the linear guess, 1.2 / 3, although this curve is not
    // even in x.
    EXPECT_FLOAT_EQ(Util::getTForX(1.2f, p0, h1, h2, p3, 0), 0.4f);
    // On this curve x at t = 0.4 is already well past 1.2, so the search has to move t. The check
    // puts the answer back into the curve and does not expect a certain t.
    const float t = Util::getTForX(1.2f, p0, h1, h2, p3, 50);
    EXPECT_NEAR(Util::bezier2D(t, p0, h1, h2, p3).x, 1.2f, 0.005f);

    EXPECT_FLOAT_EQ(Util::bezier1D(0, 0.7f, 0.3f), 0);
    EXPECT_FLOAT_EQ(Util::bezier1D(1, 0.7f, 0.3f), 1);
    // The ends are fixed at 0 and 1 and the arguments are the inner control values: 0.375 * 0.7 +
    // 0.375 * 0.3 + 0.125 = 0.5.
    EXPECT_FLOAT_EQ(Util::bezier1D(0.5f, 0.7f, 0.3f), 0.5f);

    // Evaluated in the frame normalised in x, the curve from the origin is the same curve.
    for (float t : {0.2f, 0.5f, 0.9f}) {
        const Vec3 viaTest = Util::bezier2DTest(t, p0, h1, h2, p3);
        const Vec3 direct = Util::bezier2D(t, p0, h1, h2, p3);
        EXPECT_NEAR(viaTest.x, direct.x, 1e-5f);
        EXPECT_NEAR(viaTest.y, direct.y, 1e-5f);
    }
}

TEST(ColorMathCurves, CatmullRomOnColours)
{
    const Vec4 p0(0, 0, 0, 1), p1(0.2f, 0.4f, 0.6f, 1), p2(1, 0.5f, 0, 1), p3(1, 1, 1, 1);
    Vec4 out;
    // Reads and writes four floats from each address, so it relies on x, y, z and w lying next to
    // each other. The curve passes exactly through the two inner colours; the outer ones only
    // shape it between them.
    Util::cubicInterpolate(&p0.x, &p1.x, &p2.x, &p3.x, 0.0f, &out.x);
    EXPECT_EQ(out, p1);
    Util::cubicInterpolate(&p0.x, &p1.x, &p2.x, &p3.x, 1.0f, &out.x);
    EXPECT_EQ(out, p2);
}
