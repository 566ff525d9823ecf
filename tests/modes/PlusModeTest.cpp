// The retired Plus mode: the plus outline from amount and shift, the cell under a
// point, the selection outline, its state block and XML, and its pane.
#include "foundation/Settings.h"
#include "foundation/UtilBinary.h"
#include "geometry/GeometryFixture.h"
#include "modes/PlusDrawer.h"
#include "modes/PlusDrawerWidget.h"
#include "support/TempHome.h"

#include "ui_PlusDrawer.h"

#include <QDoubleSpinBox>
#include <QSlider>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

using QMath::Vec3;

namespace {

// Checks a PlusDrawer through its numbers, without drawing it. Tests set or load an amount and a
// shift, let the drawer work out its 14 outline points, and compare the points, cell lookups,
// bytes, XML or pane with known values. The helper that sets both numbers writes the fields
// directly and so has to recalculate before a point is read. The drawer is made anew for each
// test, but the selection belongs to the application and is emptied afterwards.
class PlusModeTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        // The mode reads the shipped defaults as it is made.
        ASSERT_TRUE(Settings::load(FAVELS_SOURCE_DIR "/Resources/defaults.txt"));
        plus = std::make_unique<PlusDrawer>();
    }
    void TearDown() override
    {
        app().setSelectionArea({}, true);
        plus.reset();
        GeometryTest::TearDown();
    }
    void set(float amount, float shift)
    {
        plus->mAmount = amount;
        plus->mXShift = shift;
        plus->recalc();
    }
    // The size passed on is the true number of bytes, so a test can hand over a block whose length
    // field claims more than is there: {13, 0, 0, 0} claims 13 bytes and has 4.
    bool load(const std::vector<unsigned char>& bytes)
    {
        int offset = 0;
        return plus->loadData(reinterpret_cast<const char*>(bytes.data()), offset, int(bytes.size()));
    }
    std::vector<unsigned char> block()
    {
        Util::ByteWriter out;
        plus->saveState(out);
        return std::vector<unsigned char>(out.data(), out.data() + out.size());
    }
    int at(float x, float y) { return plus->getFavelIndex(Vec3(x, y, 0)); }
    // Cells are numbered by the full grid width, not the canvas width, so (2, 3) is 2 + 3 x
    // FAVEL_WIDTH even on a 6 x 6 canvas.
    static int flat(int x, int y) { return x + y * FavelApp::FAVEL_WIDTH; }

    std::unique_ptr<PlusDrawer> plus;
};

TEST_F(PlusModeTest, OutlineAtHalfAmountAndNoShift)
{
    EXPECT_EQ(plus->getName(), "Plus");
    EXPECT_TRUE(plus->isDeprecated());
    EXPECT_EQ(plus->numLines(), 14);
    ASSERT_FLOAT_EQ(plus->mAmount, 0.5f);
    // The expected values fit d = amount / 2 and e = 1 - amount / 2: an amount of 0.5 gives about
    // 0.25 and 0.75, and an amount of 0 gives 0 and 1.
    const float d = plus->mPoints[0].y, e = plus->mPoints[1].y;
    EXPECT_NEAR(d, 0.24999f, 1e-5);
    EXPECT_NEAR(e, 0.75001f, 1e-5);
    EXPECT_NEAR(plus->mPoints[2].x, 0, 1e-7);
    EXPECT_FLOAT_EQ(plus->mPoints[2].y, e);
    EXPECT_NEAR(plus->mPoints[9].x, 0, 1e-7);
    EXPECT_FLOAT_EQ(plus->mPoints[9].y, -e);
    EXPECT_FLOAT_EQ(plus->mPoints[0].x, 0.28866792f);
    EXPECT_FLOAT_EQ(plus->mPoints[3].x, -0.28866792f);
    EXPECT_FLOAT_EQ(plus->mPoints[5].x, -0.57733583f);
    EXPECT_FLOAT_EQ(plus->mPoints[12].y, -d);
    // A point index past the end wraps round: 17 gives point 3 again.
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(plus->getFavelPoint(k + 14, 3, 7), plus->mPoints[k]) << "the same for every cell";
}

TEST_F(PlusModeTest, ShiftsMoveTheBarAndHoldItBeyondOne)
{
    struct Case {
        float shift, left, right, m;
    };
    // The bar keeps its width of 0.577 while a shift of 1 moves it from -0.289..0.289 to 0..0.577.
    // At 2 the bar stays where 1 put it, and only the x of point 2 goes on, from 0 to -0.289.
    for (const Case c : {Case{1, 0, 0.57733584f, 0}, Case{-1, -0.57733584f, 0, 0}, Case{2, 0, 0.57733584f, -0.28866792f}}) {
        set(0.5f, c.shift);
        EXPECT_NEAR(plus->mPoints[3].x, c.left, 1e-6) << c.shift;
        EXPECT_NEAR(plus->mPoints[0].x, c.right, 1e-6) << c.shift;
        EXPECT_NEAR(plus->mPoints[2].x, c.m, 1e-6) << c.shift;
    }
    set(0, 0);
    for (int k : {4, 5, 6, 7, 11, 12, 13, 0})
        EXPECT_FLOAT_EQ(plus->mPoints[k].y, 0) << "a flat crossbar, point " << k;
    EXPECT_FLOAT_EQ(plus->mPoints[1].y, 1);
    EXPECT_FLOAT_EQ(plus->mPoints[8].y, -1);
}

TEST_F(PlusModeTest, PointsFindTheSignTheyLieIn)
{
    setCanvas(0, 0, 6, 6);
    EXPECT_EQ(at(pointerCentre(2, 3).x, pointerCentre(2, 3).y), flat(2, 3));
    // High on the upper arm of (2, 3): the row estimate names row 2, the search finds row 3.
    const Vec3 c = pointerCentre(2, 3);
    EXPECT_EQ(at(c.x, c.y - 0.7f), flat(2, 3));
    EXPECT_EQ(at(-2, 2), -1);
    EXPECT_EQ(at(2, 7), -1);
    // Every point inside a sign's outline maps to that sign's cell.
    int checked = 0;
    // Only the inner cells are tried, so every sign tested has all its neighbours on the canvas
    // and the search must choose among them.
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x)
            for (float dx = -0.55f; dx <= 0.55f; dx += 0.1f)
                for (float dy = -0.95f; dy <= 0.95f; dy += 0.1f) {
                    const Vec3 p(pointerCentre(x, y).x + dx, pointerCentre(x, y).y + dy, 0);
                    if (!plus->pointIntersectsFavel(p, x, y))
                        continue;
                    ++checked;
                    ASSERT_EQ(plus->getFavelIndex(p), flat(x, y)) << x << ", " << y << " + " << dx << ", " << dy;
                }
    // Without this count the test would also pass if no sample fell inside a sign.
    EXPECT_GT(checked, 200);
}

TEST_F(PlusModeTest, APointInNoSignOfTheCanvasGivesTheClampedEstimate)
{
    setCanvas(0, 0, 6, 6);
    // Beside the upright bar of (2, 0) and above its crossbar: only the sign of a
    // row above the canvas reaches there.
    const Vec3 c = pointerCentre(2, 0);
    const Vec3 p(c.x + 0.45f, c.y - 0.4f, 0);
    // Proves the precondition first: if some sign held the point, the lookup below would say
    // nothing about the fallback.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_FALSE(plus->pointIntersectsFavel(p, x, y)) << x << ", " << y;
    EXPECT_EQ(plus->getFavelIndex(p), flat(2, 0));
}

TEST_F(PlusModeTest, TwoSelectedHorizontalNeighboursShareNoOutlineEdge)
{
    app().selectFavel(ZizIndex(flat(2, 2)));
    app().selectFavel(ZizIndex(flat(3, 2)));
    plus->calcSelectionOutline();
    const std::vector<Vec3>& outline = plus->selectionOutline();
    // Each edge is stored as two points. Two outlines of 14 edges lose one edge each where they
    // touch, which leaves 26 edges or 52 points.
    EXPECT_EQ(outline.size(), size_t(2 * (14 + 14 - 2)));
    const Vec3 left = plus->getPosForFavel(2, 2), right = plus->getPosForFavel(3, 2);
    // Looks for an edge in the stored direction only; the same edge from b to a does not count.
    const auto has = [&](Vec3 a, Vec3 b) {
        for (size_t i = 0; i + 1 < outline.size(); i += 2)
            if ((outline[i] - a).length() < 1e-5f && (outline[i + 1] - b).length() < 1e-5f)
                return true;
        return false;
    };
    EXPECT_FALSE(has(right + plus->mPoints[5], right + plus->mPoints[6])) << "edge 5 of the right one";
    EXPECT_FALSE(has(left + plus->mPoints[12], left + plus->mPoints[13])) << "edge 12 of the left one";
    EXPECT_TRUE(has(left + plus->mPoints[5], left + plus->mPoints[6]));
    EXPECT_TRUE(has(right + plus->mPoints[12], right + plus->mPoints[13]));
}

TEST_F(PlusModeTest, StateBlockBothWaysAndHostileFields)
{
    // Four bytes of length, low byte first and counting themselves, then the version byte, then
    // amount and shift as floats with the high byte first: 4 + 1 + 4 + 4 = 13, and 3F 00 00 00 is
    // 0.5.
    EXPECT_EQ(block(), (std::vector<unsigned char>{13, 0, 0, 0, 1, 0x3F, 0, 0, 0, 0, 0, 0, 0}));
    set(0.25f, -0.5f);
    const std::vector<unsigned char> saved = block();
    PlusDrawer other;
    int offset = 0;
    ASSERT_TRUE(other.loadData(reinterpret_cast<const char*>(saved.data()), offset, int(saved.size())));
    EXPECT_EQ(offset, 13);
    EXPECT_FLOAT_EQ(other.mAmount, 0.25f);
    EXPECT_FLOAT_EQ(other.mXShift, -0.5f);
    EXPECT_EQ(other.mPoints[3], plus->mPoints[3]);
    // A block that ends before its version byte is the one case here that fails; the short blocks
    // below still load and leave the fields they cannot fill alone.
    EXPECT_FALSE(load({13, 0, 0, 0}));
    EXPECT_TRUE(load({13, 0, 0, 0, 0, 0x3F, 0x80, 0, 0}));
    EXPECT_FLOAT_EQ(plus->mAmount, 0.25f) << "version 0 reads nothing";
    // 7F C0 00 00 is a NaN for the amount, and only two of the shift's four bytes follow.
    EXPECT_TRUE(load({13, 0, 0, 0, 1, 0x7F, 0xC0, 0, 0, 0x3F, 0x80}));
    EXPECT_FLOAT_EQ(plus->mAmount, 0.25f) << "a NaN keeps its value";
    EXPECT_FLOAT_EQ(plus->mXShift, -0.5f) << "a field cut short keeps its value";
}

TEST_F(PlusModeTest, DefaultsFileValuesThatAreNotNumbersKeepTheSettings)
{
    const std::string path = testsupport::tempHome().toStdString() + "/defaults.txt";
    std::ofstream(path) << "plusAmount = 0.3\nplusShift = nan\n";
    Settings settings;
    ASSERT_TRUE(settings.loadFile(path));
    set(0.5f, 0.25f);
    plus->applyDefaultSettings(settings);
    EXPECT_FLOAT_EQ(plus->mAmount, 0.3f);
    EXPECT_FLOAT_EQ(plus->mXShift, 0.25f);
}

TEST_F(PlusModeTest, XmlHoldsTheNumbersAndFourteenPoints)
{
    // The caller owns the element that toXML returns.
    std::unique_ptr<TiXmlElement> xml(plus->toXML());
    EXPECT_EQ(std::string(xml->Value()), "Plus");
    EXPECT_EQ(std::string(xml->Attribute("version")), "1");
    EXPECT_EQ(std::string(xml->FirstChildElement("xShift")->GetText()), "0");
    EXPECT_EQ(std::string(xml->FirstChildElement("width")->GetText()), "0.5");
    int points = 0;
    for (const TiXmlElement* p = xml->FirstChildElement("points")->FirstChildElement("point"); p;
         p = p->NextSiblingElement("point"))
        ++points;
    EXPECT_EQ(points, 14);
}

TEST_F(PlusModeTest, PaneShowsRoundedValuesAndHoldsTheSlider)
{
    auto* pane = dynamic_cast<PlusDrawerWidget*>(plus->getUIWidget());
    ASSERT_NE(pane, nullptr);
    Ui_PlusDrawer* ui = pane->mUi;
    EXPECT_EQ(pane->windowTitle(), "Plus");
    EXPECT_EQ(ui->label_2->text(), "X-Shift:");
    EXPECT_EQ(ui->mXShiftSlider->minimum(), -1000);
    // The box accepts more than the slider can show: the slider stops at 1000, and that held
    // position must not come back as an amount of 1.0.
    ui->mAmountBox->setValue(1.5);
    EXPECT_FLOAT_EQ(plus->mAmount, 1.5f);
    EXPECT_EQ(ui->mPlusWidthSlider->value(), 1000);
    set(0.29f, 0.1f);
    pane->updateUI();
    // As a float 0.29 lies just below 0.29, so cutting off 289.99999 would show 289; the value has
    // to be rounded.
    EXPECT_EQ(ui->mPlusWidthSlider->value(), 290);
    for (int i = 0; i < 20; ++i)
        ui->mXShiftSlider->setValue(i % 2 ? 100 : 200);
    ui->mXShiftSlider->setValue(100);
    EXPECT_FLOAT_EQ(plus->mAmount, 0.29f) << "the shift's edits leave the amount";
    EXPECT_FLOAT_EQ(plus->mXShift, 0.1f);
}

} // namespace
