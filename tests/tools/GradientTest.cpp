// The gradient fill over cells: a zero-length drag, the empty list and the random
// source's bracket, list positions, the clamps of the linear and radial kinds, a
// foreground-to-transparent gradient, the noise split, and repeatable runs.
#include "PaintingFixture.h"

#include "document/FavelList.h"
#include "foundation/UtilMath.h"
#include "tools/Gradient.h"

#include <string>

namespace {

using QMath::Vec3;
using QMath::Vec4;

// Colour words hold alpha in the high byte, then blue, green and red, so this is opaque blue.
constexpr uint32_t kBlue = 0xFFFF0000u;

class GradientTest : public PaintingFixture {
protected:
    // The gradient tool's strokes write each cell once, whatever wrote it before.
    void SetUp() override
    {
        PaintingFixture::SetUp();
        app().setTool(FavelApp::GRADIENT);
    }

    // Cells x0 .. x1 of a row, in order.
    FavelList row(int y, int x0, int x1)
    {
        // The cells go in by rising x, and the list-position test depends on that order. Both ends
        // are included, so 1 to 4 gives four cells, and x0 above x1 gives an empty list.
        FavelList list;
        for (int x = x0; x <= x1; ++x)
            list.uniqueAdd(WrapZiz{app().getPaintFavelAt(x, y, -1), QMath::IVec2(x, y)}, 1.0f,
                           x + y * FavelApp::FAVEL_WIDTH);
        return list;
    }
    static Vec3 pos(int x, int y) { return app().getPosForFavel(x, y); }
    static Gradient redToBlue(Gradient::Type type)
    {
        // Both ends are opaque, so a cell at t = 0 must come out exactly kRed and one at t = 1
        // exactly kBlue.
        Gradient g(type);
        g.mColorA = Vec4(1, 0, 0, 1);
        g.mColorB = Vec4(0, 0, 1, 1);
        return g;
    }
    std::string cells() const
    {
        std::string out;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                out += std::to_string(colour(x, y)) + " ";
        return out;
    }
};

TEST_F(GradientTest, AZeroLengthDragGivesColourBTheUprightVectorColourAndNoiseOne)
{
    const Vec3 s(1.5f, -2.0f, 0);
    for (const Gradient::Type type : {Gradient::Linear, Gradient::Radial, Gradient::Noise}) {
        Gradient g(type);
        g.precalculate(s, s, 16.0f);
        // The start point itself is among the samples, where both the drag and the distance from
        // its start are zero. The comparison is exact, so a NaN from dividing by the zero length
        // would fail it.
        for (const Vec3& p : {s, Vec3(0, 0, 0), Vec3(3.25f, -7.5f, 0), Vec3(-4, 9, 0)})
            EXPECT_EQ(g.getT(s, s, p, 16.0f), 1.0f) << "type " << type << " at " << p.x << ", " << p.y;
    }
    EXPECT_EQ(Gradient(Gradient::VectorColor).getVectorColor(s, s), Vec4(0.5f, 0.5f, 1.0f, 1.0f));
}

TEST_F(GradientTest, AnEmptyListChangesNothingAndTheRandomSourceIsLeftWhereItWas)
{
    fill(kWhite);
    const std::string before = cells();
    FavelList empty;
    // After the same seed, the draw that follows the empty apply must equal the first draw of a
    // fresh sequence. Had apply used up one number, got would be the second.
    Util::seedRandom(5);
    redToBlue(Gradient::Linear).apply(&empty, pos(0, 0), pos(4, 0));
    const int got = Util::randomInt();
    EXPECT_EQ(cells(), before);
    Util::seedRandom(5);
    EXPECT_EQ(got, Util::randomInt());
}

TEST_F(GradientTest, ListPositionGivesColourAFirstAndNMinusOneOverNLast)
{
    FavelList list = row(3, 1, 4);
    Gradient g = redToBlue(Gradient::ListPosition);
    g.apply(&list, pos(6, 6), pos(0, 0)); // the positions do not matter
    // With four cells t runs 0, 1/4, 2/4, 3/4, so the last cell stops short of colour B. The
    // fractions are cut, not rounded: 191.25 gives BF and 63.75 gives 3F.
    EXPECT_EQ(colour(1, 3), kRed);
    // t = 3 / 4: blue 0.75 * 255 = 191.25, red 0.25 * 255 = 63.75.
    EXPECT_EQ(colour(4, 3), 0xFFBF003Fu);
}

TEST_F(GradientTest, LinearAndRadialClampBehindTheStartAndPastTheEnd)
{
    struct Case {
        Gradient::Type type;
        int x;
        uint32_t expected;
    };
    // The drag runs from column 2 to column 4. Column 0 lies behind the start, so the linear kind
    // holds it at red, but for the radial kind it is as far from the start as the end is, hence
    // blue.
    const Case cases[] = {{Gradient::Linear, 0, kRed},  {Gradient::Linear, 2, kRed},
                          {Gradient::Linear, 4, kBlue}, {Gradient::Linear, 7, kBlue},
                          {Gradient::Radial, 0, kBlue}, {Gradient::Radial, 2, kRed},
                          {Gradient::Radial, 7, kBlue}};
    for (const Case& c : cases) {
        FavelList list = row(1, 0, 7);
        redToBlue(c.type).apply(&list, pos(2, 1), pos(4, 1));
        EXPECT_EQ(colour(c.x, 1), c.expected) << "type " << c.type << " cell " << c.x;
    }
}

TEST_F(GradientTest, AForegroundToTransparentGradientLeavesTheCellsAtTOneUntouched)
{
    fill(kWhite);
    Gradient g(Gradient::Linear);
    g.mColorA = Vec4(1, 0, 0, 1);
    // Colour B keeps a blue component under its zero alpha, so a cell written without regard to
    // alpha would no longer be white.
    g.mColorB = Vec4(0, 0, 1, 0);
    FavelList list = row(2, 0, 7);
    g.apply(&list, pos(1, 2), pos(4, 2));
    EXPECT_EQ(colour(0, 2), kRed);
    // Column 4 is the drag's end, so from there on t is 1. The blended columns between start and
    // end are not checked.
    for (int x = 4; x < kSide; ++x)
        EXPECT_EQ(colour(x, 2), kWhite) << x;
}

TEST_F(GradientTest, NoiseWithAFullFadeAndHalfBiasSplitsAboutHalfAndHalf)
{
    const float zoom = 16.0f;
    // Dividing by the zoom makes the drag 300 by 150 screen pixels, or 18.75 by 9.375 units.
    const Vec3 s(0, 0, 0), e(300.0f / zoom, 150.0f / zoom, 0);
    Gradient g(Gradient::Noise);
    g.precalculate(s, e, zoom);
    int zeros = 0, ones = 0, total = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 40; ++x, ++total) {
            const float t = g.getT(s, e, Vec3(float(x) * 0.75f, -float(y), 0), zoom);
            zeros += t == 0.0f;
            ones += t == 1.0f;
        }
    // Of the 2000 samples more than 1960 must be exactly 0 or 1, and more than 800 must fall on
    // each side.
    EXPECT_GT(zeros + ones, total * 98 / 100);
    EXPECT_GT(zeros, total * 4 / 10);
    EXPECT_GT(ones, total * 4 / 10);
}

TEST_F(GradientTest, TwoRunsWithTheSameDragGiveIdenticalCellsAlsoForNoise)
{
    for (const Gradient::Type type : {Gradient::Linear, Gradient::Noise, Gradient::VectorColor}) {
        std::string first;
        for (int run = 0; run < 2; ++run) {
            fill(kBlank);
            // The two runs get different seeds, 11 and 12, so equal cells mean the result does not
            // follow the shared random source. Blanking the canvas first gives both runs the same
            // starting cells.
            Util::seedRandom(uint32_t(run + 11));
            for (int y = 0; y < kSide; ++y) {
                FavelList list = row(y, 0, kSide - 1);
                redToBlue(type).apply(&list, pos(1, 1), pos(6, 5));
            }
            // The first run has nothing to compare with and only records its cells.
            if (run) {
                EXPECT_EQ(cells(), first) << "type " << type;
            }
            first = cells();
        }
    }
}

} // namespace
