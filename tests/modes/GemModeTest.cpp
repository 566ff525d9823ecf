// The retired Starburst mode: its rings from band and width, its state block and
// XML, its defaults, its shuffle and its pane.
#include "color/ColorPicker.h"
#include "color/ColorPickerHost.h"
#include "foundation/Settings.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilStrings.h"
#include "geometry/GeometryFixture.h"
#include "modes/GemDrawer.h"
#include "modes/GemDrawerWidget.h"
#include "modes/ShardDrawer.h"
#include "modes/StateBlockBytes.h"
#include "support/TempHome.h"

#include "ui_GemWidget.h"

#include <QDoubleSpinBox>
#include <QSlider>
#include <QToolButton>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <vector>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// Tests a GemDrawer that the fixture makes itself, because the app's list of modes does not offer
// it. Helpers save the mode to bytes, load bytes into it and compare its two colours, band and
// width. The pane tests build on the same fixture and follow an edit from a control of the form to
// the mode, or from the mode back to the control. Settings and the app are shared between tests,
// so what a test changes there is put back at its end.
class GemModeTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        // The mode reads the shipped defaults as it is made.
        ASSERT_TRUE(Settings::load(FAVELS_SOURCE_DIR "/Resources/defaults.txt"));
        gem = std::make_unique<GemDrawer>();
    }
    void TearDown() override
    {
        gem.reset();
        // A test may have loaded its own file over the shared settings, so the shipped ones are
        // read again before the next test.
        ASSERT_TRUE(Settings::load(FAVELS_SOURCE_DIR "/Resources/defaults.txt"));
        GeometryTest::TearDown();
    }
    // Copies the bytes out, since the writer and its buffer end with the call.
    Bytes block()
    {
        Util::ByteWriter out;
        gem->saveState(out);
        return Bytes(out.data(), out.data() + out.size());
    }
    bool load(const Bytes& bytes)
    {
        int offset = 0;
        return gem->loadData(reinterpret_cast<const char*>(bytes.data()), offset, int(bytes.size()));
    }
    void expectState(Vec4 inner, float band, float width, Vec4 outer)
    {
        // Colours must match exactly; band and width may differ by float rounding.
        EXPECT_EQ(gem->getInnerColor(), inner);
        EXPECT_FLOAT_EQ(gem->getBand(), band);
        EXPECT_FLOAT_EQ(gem->getWidth(), width);
        EXPECT_EQ(gem->getOuterColor(), outer);
    }

    std::unique_ptr<GemDrawer> gem;
};

TEST_F(GemModeTest, IsARetiredHexagonModeStartingFromTheDefaults)
{
    EXPECT_EQ(gem->getName(), "Starburst");
    EXPECT_TRUE(gem->isDeprecated());
    EXPECT_FALSE(gem->supportsSVG());
    EXPECT_TRUE(gem->cellsAlike());
    for (FavelDrawer* mode : app().getDrawers())
        EXPECT_NE(mode->getName(), "Starburst") << "never offered";
    expectState(Vec4(1, 1, 1, 1), 0.35f, 0.1f, Vec4(0, 0, 0, 1));
}

TEST_F(GemModeTest, DefaultsWithoutBandAndWidthStartAtTheFormsValues)
{
    const std::string path = testsupport::tempHome().toStdString() + "/defaults.txt";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path) << "gemsColor = ff8000ff\n";
    ASSERT_TRUE(Settings::load(path));
    GemDrawer fresh;
    EXPECT_FLOAT_EQ(fresh.getBand(), 0.35f);
    EXPECT_FLOAT_EQ(fresh.getWidth(), 0.1f);
    EXPECT_EQ(fresh.getInnerColor(), Util::colorFromZiz("ff8000ff"));
    // Opening the path again empties the file, so the colour line is gone and only the two odd
    // values remain.
    std::ofstream(path) << "gemsBandValue = nan\ngemsWidthValue = 4\n";
    Settings settings;
    ASSERT_TRUE(settings.loadFile(path));
    // The two values are treated differently: nan is dropped and the band stays at 0.35, while 4
    // is a number and is cut to 1.
    fresh.applyDefaultSettings(settings);
    EXPECT_FLOAT_EQ(fresh.getBand(), 0.35f) << "not a number";
    EXPECT_FLOAT_EQ(fresh.getWidth(), 1) << "held to 0..1";
}

TEST_F(GemModeTest, RingsSpanTheBandBetweenEdgeAndCentre)
{
    // m and d are where the band starts and ends, with 0 at the hexagon's edge and 1 at its
    // centre. The band is centred on its value and keeps its full width: 0.35 with 0.1 gives 0.3
    // to 0.4, while 1 with 0.2 would give 0.9 to 1.1 and is pushed back to 0.8 to 1.
    struct Case {
        float band, width, m, d;
    };
    for (const Case c : {Case{0.35f, 0.1f, 0.3f, 0.4f}, Case{1, 0.2f, 0.8f, 1}, Case{0, 0.2f, 0, 0.2f},
                         Case{0.5f, 0.5f, 0.25f, 0.75f}}) {
        gem->setBand(c.band);
        gem->setWidth(c.width);
        const std::string what = std::to_string(c.band) + " " + std::to_string(c.width);
        EXPECT_FLOAT_EQ(gem->getBand(), c.band) << "the band keeps its value";
        // Three rings share four edges, so each ring begins where the one before it ends. For band
        // 0 the first ring runs from 0 to 0 and has no thickness.
        const float spans[4] = {0, c.m, c.d, 1};
        for (int ring = 0; ring < 3; ++ring) {
            EXPECT_NEAR(gem->ringStart(ring), spans[ring], 1e-6) << what << " ring " << ring;
            EXPECT_NEAR(gem->ringEnd(ring), spans[ring + 1], 1e-6) << what << " ring " << ring;
            for (int j = 0; j < 6; ++j) {
                // Sector j lies between corners j and j + 1; the modulo joins the last sector to
                // corner 0.
                const Vec3 a = Favel::zizPoints[j], b = Favel::zizPoints[(j + 1) % 6];
                // The four points run along the outer edge from a to b and back along the inner
                // edge from b to a. Scaling a corner by 1 - t slides it toward the centre, so in
                // the last ring, where t1 is 1, the two inner points meet at the centre.
                const Vec3* q = gem->mGemPoints[ring][j];
                const float t0 = spans[ring], t1 = spans[ring + 1];
                for (const auto& [got, want] : {std::pair{q[0], a * (1 - t0)}, std::pair{q[1], b * (1 - t0)},
                                                std::pair{q[2], b * (1 - t1)}, std::pair{q[3], a * (1 - t1)}})
                    ASSERT_LT((got - want).length(), 1e-6) << what << " ring " << ring << " sector " << j;
            }
        }
    }
    // 0.35, 0.1: the band lies between 0.7 and 0.6 of the corner distance from the centre.
    gem->setBand(0.35f);
    gem->setWidth(0.1f);
    EXPECT_NEAR(gem->mGemPoints[1][0][0].length(), Favel::zizPoints[0].length() * 0.7f, 1e-6);
    EXPECT_NEAR(gem->mGemPoints[1][0][3].length(), Favel::zizPoints[0].length() * 0.6f, 1e-6);
}

TEST_F(GemModeTest, StateBlockBothWaysAndOlderBlocks)
{
    const Vec4 inner(0.25f, 0.5f, 0.75f, 1), outer(1, 0, 0.5f, 1);
    // mPickingOuterColor decides which colour colorChanged sets, so the inner colour is sent
    // before the flag is raised.
    gem->colorChanged(inner);
    gem->mPickingOuterColor = true;
    gem->colorChanged(outer);
    gem->setBand(0.6f);
    gem->setWidth(0.2f);
    // The length comes first, low byte first, and counts itself: 4 + 1 for the version + 16 inner
    // + 4 band + 4 width + 16 outer = 45.
    const Bytes expected = Bytes{45, 0, 0, 0, 2} + be(inner) + be(0.6f) + be(0.2f) + be(outer);
    EXPECT_EQ(block(), expected);
    GemDrawer other;
    int offset = 0;
    ASSERT_TRUE(other.loadData(reinterpret_cast<const char*>(expected.data()), offset, int(expected.size())));
    EXPECT_EQ(offset, 45);
    EXPECT_EQ(other.getInnerColor(), inner);
    EXPECT_EQ(other.getOuterColor(), outer);
    // Band 0.6 less half the width of 0.2 gives 0.5, so loading must also recompute the rings.
    EXPECT_NEAR(other.ringStart(1), 0.5f, 1e-6) << "the rings follow the block";

    const Vec4 green(0, 1, 0, 1);
    // A version 1 block ends after the width, 4 + 1 + 16 + 4 + 4 = 29 bytes, and the outer colour
    // stays as it was.
    EXPECT_TRUE(load(Bytes{29, 0, 0, 0, 1} + be(green) + be(0.35f) + be(0.1f)));
    expectState(green, 0.35f, 0.1f, outer);
    // Version 0 is accepted but nothing is taken from it: the colour and band that follow are
    // ignored.
    EXPECT_TRUE(load(Bytes{45, 0, 0, 0, 0} + be(inner) + be(0.6f)));
    expectState(green, 0.35f, 0.1f, outer);
    // The bytes end before the version, so the load fails and the state is left alone.
    EXPECT_FALSE(load({45, 0, 0, 0}));
    expectState(green, 0.35f, 0.1f, outer);
    // A version past 2 reads the outer colour too; values that are not finite keep
    // theirs, band and width are held to 0..1.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each colour part is judged by itself: the nan leaves the red of the earlier green, 0, and
    // the other three parts are taken, giving 0, 0, 0, 1. Band 3 becomes 1 and the nan width
    // leaves 0.1.
    EXPECT_TRUE(load(Bytes{45, 0, 0, 0, 200} + be(Vec4(nan, 0, 0, 1)) + be(3) + be(nan) + be(Vec4(0, 0, 1, 1))));
    expectState(Vec4(0, 0, 0, 1), 1, 0.1f, Vec4(0, 0, 1, 1));
}

TEST_F(GemModeTest, XmlHoldsInnerColourBandAndWidth)
{
    std::unique_ptr<TiXmlElement> xml(gem->toXML());
    TiXmlPrinter printer;
    // With no indent or line breaks the whole element can be compared as one string.
    printer.SetIndent("");
    printer.SetLineBreak("");
    xml->Accept(&printer);
    EXPECT_EQ(std::string(printer.CStr()), "<Starburst version=\"1\"><innerColor>ffffffff</innerColor><band>0.35</band>"
                                           "<width>0.1</width></Starburst>");
}

TEST_F(GemModeTest, ShuffleDrawsColoursThenBandThenWidthFromTheSeededSource)
{
    Util::seedRandom(99);
    // Declarators are evaluated from left to right, so inner is drawn before outer. The second
    // seeding below makes shuffle() meet the same sequence, and drawing in another order would
    // give other values.
    const Vec4 inner = Util::randomColor(), outer = Util::randomColor();
    const int band = Util::randomInt(), width = Util::randomInt();
    Util::seedRandom(99);
    gem->shuffle();
    const double max = 2147483647.0;
    // The width is the square of its draw, which favours narrow bands: a draw of 0.5 gives 0.25.
    const float s = float(width / max);
    expectState(inner, float(band / max), s * s, outer);
    // The band keeps its full width wherever it lands, also when it is pushed in from either end.
    EXPECT_NEAR(gem->ringEnd(1) - gem->ringStart(1), gem->getWidth(), 1e-6);
}

// ---- The pane

class GemPaneTest : public GemModeTest {
protected:
    void SetUp() override
    {
        GemModeTest::SetUp();
        pane = dynamic_cast<GemDrawerWidget*>(gem->getUIWidget());
        ASSERT_NE(pane, nullptr);
        ui = pane->mUi;
    }

    GemDrawerWidget* pane = nullptr;
    Ui_GemWidget* ui = nullptr;
};

TEST_F(GemPaneTest, FormHoldsItsControls)
{
    EXPECT_EQ(pane->objectName(), "GemWidget");
    EXPECT_EQ(pane->windowTitle(), "Gem");
    EXPECT_EQ(pane->minimumSize(), QSize(295, 220));
    EXPECT_EQ(ui->label->text(), "Band:");
    EXPECT_EQ(ui->label_2->text(), "Width:");
    EXPECT_EQ(ui->mColorPickButton->text(), "Inner Color");
    EXPECT_EQ(ui->mOuterColorButton->text(), "Outer Color");
    EXPECT_EQ(ui->mOuterColorButton->minimumSize(), QSize(80, 80));
    EXPECT_EQ(ui->mBandSlider->maximum(), 100);
    EXPECT_EQ(ui->mWidthBox->maximum(), 1.0);
    EXPECT_EQ(ui->mWidthBox->decimals(), 2);
    // The sliders count in hundredths, so the default band 0.35 reads 35 and the width 0.1 reads
    // 10.
    EXPECT_EQ(ui->mBandSlider->value(), 35);
    EXPECT_EQ(ui->mWidthSlider->value(), 10);
}

TEST_F(GemPaneTest, SlidersShowRoundedValuesAndAnEditAppliesOnlyItsOwnValue)
{
    ui->mWidthSlider->setValue(35);
    EXPECT_FLOAT_EQ(gem->getWidth(), 0.35f);
    // The float nearest 0.35 is slightly below it, so a hundred times that value, cut to an int
    // instead of rounded, could come out as 34.
    EXPECT_EQ(ui->mWidthSlider->value(), 35) << "0.35 shows as 35, not 34";
    EXPECT_DOUBLE_EQ(ui->mWidthBox->value(), 0.35);
    ui->mBandSlider->setValue(50);
    EXPECT_FLOAT_EQ(gem->getBand(), 0.5f);
    EXPECT_FLOAT_EQ(gem->getWidth(), 0.35f) << "the band's edit leaves the width";
    // 0.355 falls between the steps of the slider and of the two-decimal box. If an edit of the
    // band also wrote the width back from its control, the width would lose its third decimal.
    gem->setWidth(0.355f);
    pane->updateUI();
    // Going back and forth between 60 and 50 makes every call a real change, as Qt emits nothing
    // for an equal value. The last pass, i = 19, leaves 50.
    for (int i = 0; i < 20; ++i)
        ui->mBandSlider->setValue(i % 2 ? 50 : 60);
    ui->mBandBox->setValue(0.5);
    EXPECT_FLOAT_EQ(gem->getWidth(), 0.355f) << "twenty edits of the band";
    EXPECT_FLOAT_EQ(gem->getBand(), 0.5f);
    ui->mWidthBox->setValue(0.8);
    EXPECT_FLOAT_EQ(gem->getWidth(), 0.8f);
    EXPECT_EQ(ui->mWidthSlider->value(), 80);
}

TEST_F(GemPaneTest, TheColourButtonsPickTheirOwnColour)
{
    app().setCurrentDrawer("Shards");
    auto* shards = dynamic_cast<ShardDrawer*>(app().getCurrentDrawer());
    ASSERT_NE(shards, nullptr);
    app().createRenderModeUndoState(true, false);
    const int undoCount = app().getUndoCount();
    // The current mode now differs from the state just recorded, so an undo point made by a colour
    // pick would have a change to store.
    shards->mNumerator += 1;
    ColorPickerHost pickers(nullptr);
    pane->attachColorPickers(&pickers);
    ui->mOuterColorButton->click();
    EXPECT_TRUE(gem->mPickingOuterColor);
    EXPECT_EQ(pickers.mColorPickerClient, pane);
    emit pickers.getColorPicker()->currentColorChanged(QColor(0, 0, 255));
    EXPECT_EQ(gem->getOuterColor(), Vec4(0, 0, 1, 1));
    EXPECT_EQ(gem->getInnerColor(), Vec4(1, 1, 1, 1));
    ui->mColorPickButton->click();
    EXPECT_FALSE(gem->mPickingOuterColor);
    const Vec4 shown = pickers.getColorPicker()->mInitialColor;
    // White has a red of 255 and the blue just picked for the outer colour has 0, so this tells
    // whether the picker was opened with the inner colour.
    EXPECT_NEAR(shown.x * 255, 255, 1e-3);
    emit pickers.getColorPicker()->currentColorChanged(QColor(255, 0, 0));
    EXPECT_EQ(gem->getInnerColor(), Vec4(1, 0, 0, 1));
    EXPECT_EQ(gem->getOuterColor(), Vec4(0, 0, 1, 1));
    EXPECT_EQ(app().getUndoCount(), undoCount) << "colours make no undo point";
    // The picker host is local to this test and the pane outlives it, so the pane is detached
    // first.
    pane->attachColorPickers(nullptr);
    shards->resetToNew();
    app().setCurrentDrawer("Standard");
}

} // namespace
