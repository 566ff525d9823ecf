// The visual debugging overlay records what tools draw, one text line per element.
#include "render/VisualDebug.h"

#include "document/Favels.h"
#include "foundation/Prefs.h"

#include <gtest/gtest.h>

namespace {

// The recorded elements and the layer transform belong to the whole process, so each test starts
// from an empty overlay and puts the default matrix back when it ends.
class VisualDebugTest : public ::testing::Test {
protected:
    void SetUp() override { VDB::clear(); }
    void TearDown() override
    {
        // A Muter declared in the test body is already destroyed here; while one lives, clear()
        // leaves the elements in place.
        VDB::clear();
        FavelApp::instance().mCurrentLayerTransform = QMath::Matrix();
    }
};

std::vector<std::string> texts()
{
    std::vector<std::string> lines;
    for (const VDB::Element& e : VDB::elements()) {
        if (e.kind == VDB::Element::Text)
            lines.push_back(e.text);
    }
    return lines;
}

TEST_F(VisualDebugTest, TextContinuesUntilALineEnds)
{
    const QMath::Vec4 red(1, 0, 0, 1), blue(0, 0, 1, 1);
    // "a" opens a line that "b\n" ends, giving "ab\n". "c" opens the next, the empty text adds
    // nothing, and "d\ne\n" both ends "cd\n" and makes a third element.
    VDB::drawText("a", red);
    VDB::drawText("b\n", blue);
    VDB::drawText("c", blue);
    VDB::drawText("", blue);
    VDB::drawText("d\ne\n", red);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ab\n", "cd\n", "e\n"}));
    EXPECT_EQ(VDB::elements()[0].colour.x, 1.0f) << "a continued line keeps its first colour";
    VDB::drawFormat("%i%%", 50);
    // The last line ended with "e\n", so this text opens an element of its own and stays unended.
    EXPECT_EQ(texts().back(), "50%");
    EXPECT_FLOAT_EQ(VDB::elements().back().colour.x, 0.7f);
    VDB::drawText(10, 20); // draws "50%" as it stands
}

TEST_F(VisualDebugTest, MutersNest)
{
    {
        VDB::Muter outer;
        {
            VDB::Muter inner;
            VDB::drawPoint(QMath::Vec3(1, 2, 0), QMath::Vec4(1, 1, 1, 1));
        }
        // The inner muter is gone, yet the outer one still has to keep this line out.
        VDB::drawLine(QMath::Vec3(), QMath::Vec3(1, 1, 0), QMath::Vec4(1, 1, 1, 1));
        EXPECT_TRUE(VDB::isMuted());
        VDB::clear();
    }
    EXPECT_TRUE(VDB::elements().empty());
    VDB::drawPoint(QMath::Vec3(1, 2, 0), QMath::Vec4(1, 1, 1, 1));
    VDB::Muter muter;
    VDB::clear(); // muted: the point stays
    EXPECT_EQ(VDB::elements().size(), 1u);
}

TEST_F(VisualDebugTest, LayerAndPixelPositionsAreMapped)
{
    QMath::Matrix shift;
    // Index 12 holds the x translation, so the ends at x = 1 and x = 3 are recorded at 11 and 13.
    shift[12] = 10.0f;
    FavelApp::instance().mCurrentLayerTransform = shift;
    VDB::drawLineX(QMath::Vec3(1, 2, 0), QMath::Vec3(3, 4, 0), QMath::Vec3(0.5f, 0.5f, 0.5f));
    ASSERT_EQ(VDB::elements().size(), 1u);
    const VDB::Element& line = VDB::elements()[0];
    EXPECT_EQ(line.kind, VDB::Element::Line);
    EXPECT_FLOAT_EQ(line.from.x, 11.0f);
    EXPECT_FLOAT_EQ(line.to.x, 13.0f);
    // A colour given without alpha is recorded as opaque.
    EXPECT_FLOAT_EQ(line.colour.w, 1.0f);

    VDB::drawLinePX(QMath::Vec3(0, 0, 0), QMath::Vec3(4, 4, 0), QMath::Vec3(1, 1, 1));
    VDB::drawPointPX(QMath::Vec3(0, 0, 0), QMath::Vec4(1, 1, 1, 1));
    EXPECT_EQ(VDB::elements().size(), 1u) << "without a current image nothing is recorded";
}

} // namespace

namespace {

TEST(GridLightup, StartsOnlyWhenThePreferenceIsOn)
{
    FavelApp& app = FavelApp::instance();
    Prefs::instance().LightUpGrid = false;
    app.setLightupGrid();
    EXPECT_FALSE(app.mGridLitUp);
    Prefs::instance().LightUpGrid = true;
    app.setLightupGrid();
    EXPECT_TRUE(app.mGridLitUp);
    EXPECT_FLOAT_EQ(app.mLightupCountdown, FavelApp::kLightupDuration);
    // No fixture cleans up after this test, so it switches the shared preference and the lit state
    // off itself.
    Prefs::instance().LightUpGrid = false;
    app.mGridLitUp = false;
    app.mLightupCountdown = 0.0f;
}

} // namespace
