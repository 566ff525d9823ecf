// The retired Bevel mode: its shading against a reference of the lighting rule, the
// texture layout over the bevel, the cell quads, its state block, XML and SVG, and
// its pane.
#include "color/ColorPicker.h"
#include "color/ColorPickerHost.h"
#include "foundation/Settings.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilStrings.h"
#include "geometry/GeometryFixture.h"
#include "modes/EmbossDrawer.h"
#include "modes/EmbossDrawerWidget.h"
#include "modes/ShardDrawer.h"
#include "support/TempHome.h"

#include "ui_EmbossWidget.h"

#include <QDoubleSpinBox>
#include <QSlider>
#include <QToolButton>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// Checks the Bevel mode from its shading numbers out to its pane, with one EmbossDrawer made
// afresh for each test. The helpers push its state through saveState and loadData as raw bytes,
// and referenceDiffuse works out the lighting a second way, so the expected shades do not come
// from the drawer itself.
class BevelModeTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        // The mode reads the shipped defaults as it is made.
        ASSERT_TRUE(Settings::load(FAVELS_SOURCE_DIR "/Resources/defaults.txt"));
        bevel = std::make_unique<EmbossDrawer>();
    }
    void TearDown() override
    {
        // The drawer goes before the base fixture is taken down. If the defaults failed to load,
        // SetUp stopped early and the pointer is still empty, which reset accepts.
        bevel.reset();
        GeometryTest::TearDown();
    }

    // The bytes are copied out because the writer and its buffer end with this call.
    std::vector<unsigned char> block()
    {
        Util::ByteWriter out;
        bevel->saveState(out);
        return std::vector<unsigned char>(out.data(), out.data() + out.size());
    }
    // Reads from offset 0 with the vector's size as the limit. The offset reached is dropped, so a
    // test that needs it calls loadData itself.
    bool load(const std::vector<unsigned char>& bytes)
    {
        int offset = 0;
        return bevel->loadData(reinterpret_cast<const char*>(bytes.data()), offset, int(bytes.size()));
    }
    // The diffuse factor of a face by the lighting rule, straight from the angles.
    static float referenceDiffuse(int face, float theta, float phi)
    {
        // The light's angles are divided by 57.3, not by 180/π, and the difference shows: 200
        // degrees becomes 3.49040 radians instead of 3.49066, enough to move a side face's factor
        // by more than the 1e-5 the tests allow.
        const double t = theta / 57.3, p = phi / 57.3;
        const double l[3] = {std::cos(t) * std::cos(p), std::sin(t) * std::cos(p), std::sin(p)};
        double n[3] = {0, 0, 1};
        // Side face k leans outward at 60 + 60k degrees with the normal (cos a, sin a, 2) / √5, so
        // face 0 looks to 60° and face 5 to 360°. Face 6 is the flat top and keeps (0, 0, 1).
        if (face < 6) {
            const double a = (60.0 + 60.0 * face) * M_PI / 180.0;
            const double len = std::sqrt(1.0 + 4.0);
            n[0] = std::cos(a) / len, n[1] = std::sin(a) / len, n[2] = 2 / len;
        }
        // A face turned away from the light has a negative product and is held at 0. The ambient
        // 0.3 comes after the clamp, so the factor runs from 0.3 to 1.3.
        const double d = l[0] * n[0] + l[1] * n[1] + l[2] * n[2];
        return float(std::clamp(d, 0.0, 1.0) + 0.3);
    }
    void expectState(float amount, float theta, float phi, Vec4 colour)
    {
        EXPECT_FLOAT_EQ(bevel->getAmount(), amount);
        EXPECT_FLOAT_EQ(bevel->getTheta(), theta);
        EXPECT_FLOAT_EQ(bevel->getPhi(), phi);
        EXPECT_EQ(bevel->getLightColor(), colour);
    }

    std::unique_ptr<EmbossDrawer> bevel;
};

TEST_F(BevelModeTest, IsARetiredHexagonModeThatStartsFromItsForm)
{
    EXPECT_EQ(bevel->getName(), "Bevel");
    EXPECT_TRUE(bevel->isDeprecated());
    expectState(0.3f, 45, 45, Vec4(1, 1, 1, 1));
    EXPECT_EQ(bevel->getExtraMappingModes(),
              (std::vector<std::string>{"Wrapped Edges--Local", "Wrapped Edges--Global", "Refracted Edges--Local",
                                        "Refracted Edges--Global"}));
    // The fixture can still make the mode directly, but the application's own list must not
    // contain it.
    for (FavelDrawer* mode : app().getDrawers())
        EXPECT_NE(mode->getName(), "Bevel") << "never offered";
}

TEST_F(BevelModeTest, ShadingFollowsTheLightingRule)
{
    struct Case {
        float theta, phi;
    };
    // The cases take the light from level with the canvas (phi 0) to overhead (phi 90), so both
    // faces held at the ambient floor and fully lit ones are compared. The diffuse factor travels
    // in the highlight's w.
    for (const Case c : {Case{0, 0}, Case{90, 0}, Case{45, 45}, Case{200, 30}, Case{0, 90}}) {
        bevel->setTheta(c.theta);
        bevel->setPhi(c.phi);
        for (int face = 0; face < 7; ++face)
            EXPECT_NEAR(bevel->highlight(face).w, referenceDiffuse(face, c.theta, c.phi), 1e-5)
                << "face " << face << " at " << c.theta << ", " << c.phi;
    }
    bevel->setTheta(0);
    bevel->setPhi(0);
    // With both angles 0 the light is (1, 0, 0). Face 5 looks straight along it and gets 1/√5 +
    // 0.3 = 0.747. Faces 0 and 4 stand 60° to either side and get half of the 0.447, so 0.224 +
    // 0.3 = 0.524.
    EXPECT_NEAR(bevel->highlight(5).w, 0.747f, 5e-4);
    EXPECT_NEAR(bevel->highlight(0).w, 0.524f, 5e-4);
    EXPECT_NEAR(bevel->highlight(4).w, 0.524f, 5e-4);
    // Faces 1, 2 and 3 look away from the light and the top is edge-on to it, so only the ambient
    // 0.3 is left.
    for (int face : {1, 2, 3, 6})
        EXPECT_FLOAT_EQ(bevel->highlight(face).w, 0.3f);
    // The light is still white here, so a value under one 8-bit step means the specular part
    // itself has died away.
    for (int face = 0; face < 7; ++face)
        EXPECT_LT(bevel->highlight(face).x, 1.0f / 255) << "no visible highlight";
}

TEST_F(BevelModeTest, ALightOverheadLightsTheTopWithTheFullHighlight)
{
    bevel->setLightColor(Vec4(1, 0.5f, 0, 1));
    bevel->setPhi(90);
    for (int face = 0; face < 6; ++face) {
        // A light from above meets each side normal at its z part, 2/√5 = 0.894, which gives
        // 1.194. The tolerance is wide because 90 / 57.3 falls just short of a right angle.
        EXPECT_NEAR(bevel->highlight(face).w, 2 / std::sqrt(5.0f) + 0.3f, 1e-3);
        EXPECT_LT(bevel->highlight(face).x, 1e-3);
    }
    EXPECT_NEAR(bevel->highlight(6).w, 1.3f, 1e-4);
    EXPECT_GT(bevel->highlight(6).x, 0.95f);
    // The green of the light is 0.5 and its red 1, so the highlight must carry the light's colour
    // in that ratio.
    EXPECT_NEAR(bevel->highlight(6).y, bevel->highlight(6).x * 0.5f, 1e-6);
    // A w of 0 marks a direction, not a point in space.
    EXPECT_EQ(bevel->getLightVector().w, 0.0f);
}

TEST_F(BevelModeTest, TheInnerHexagonFollowsTheAmountHeldToZeroToOne)
{
    struct Case {
        float set, held;
    };
    // The inner corners are the outer ones times 1 - amount: 0.5 puts them halfway in and 1
    // gathers them in the centre. Values of 1.7 and -0.4 are held at 1 and 0 before they reach the
    // corners.
    for (const Case c : {Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}, Case{1.7f, 1}, Case{-0.4f, 0}}) {
        bevel->setAmount(c.set);
        EXPECT_FLOAT_EQ(bevel->getAmount(), c.held);
        for (int k = 0; k < 6; ++k) {
            EXPECT_NEAR(bevel->innerPoint(k).x, Favel::zizPoints[k].x * (1 - c.held), 1e-6);
            EXPECT_NEAR(bevel->innerPoint(k).y, Favel::zizPoints[k].y * (1 - c.held), 1e-6);
        }
    }
    // The last case of the loop left the amount at 0, so 0 is the value that has to survive.
    bevel->setAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(bevel->getAmount(), 0.0f) << "a NaN keeps the amount";
}

TEST_F(BevelModeTest, TextureLayoutsPerTileMode)
{
    struct Case {
        int tileMode;
        float outer, inner, innerRefracted, top;
        bool refracted, global;
    };
    // With a = 0.36, u is 0.82. Modes 129 and 130 then expect outer 0.864 + 0.82 = 1.684, inner
    // 0.82 and refracted inner 0.46; the others expect 1, 0.64 and 0.28.
    const float a = 0.36f, u = 1 - a / 2;
    bevel->setAmount(a);
    // The flags of 129 to 132 follow the order of the four names in getExtraMappingModes: wrapped
    // local, wrapped global, refracted local, refracted global. Changing one order without the
    // other would pair a name with the wrong layout.
    const Case cases[] = {
        {129, 1.44f * 0.6f + u, u, u - a, u, false, false},
        {130, 1.44f * 0.6f + u, u, u - a, u, false, true},
        {131, 1, 1 - a, 1 - 2 * a, 1 - a, true, false},
        {132, 1, 1 - a, 1 - 2 * a, 1 - a, true, true},
        {1, 1, 1 - a, 1 - 2 * a, 1 - a, false, true},
        {0, 1, 1 - a, 1 - 2 * a, 1 - a, false, false},
        {-1, 1, 1 - a, 1 - 2 * a, 1 - a, false, false},
    };
    for (const Case& c : cases) {
        const EmbossDrawer::TextureLayout l = bevel->textureLayout(c.tileMode, 40);
        EXPECT_NEAR(l.outer, c.outer, 1e-5) << c.tileMode;
        EXPECT_NEAR(l.inner, c.inner, 1e-5) << c.tileMode;
        EXPECT_NEAR(l.top, c.top, 1e-5) << c.tileMode;
        EXPECT_EQ(l.refracted, c.refracted) << c.tileMode;
        EXPECT_EQ(l.global, c.global) << c.tileMode;
        EXPECT_NEAR(l.innerRefracted, c.innerRefracted, 1e-5) << c.tileMode;
    }
    // At the full amount 1 - a would be 0 and the inner texture hexagon would shrink to a point.
    // The floor keeps it at 0.005 × 0.5 = 0.0025, while the outer edge stays at 1.
    bevel->setAmount(1);
    EXPECT_NEAR(bevel->textureLayout(0, 40).inner, 0.0025f, 1e-7) << "held at 0.005 of u = 0.5";
    EXPECT_FLOAT_EQ(bevel->textureLayout(0, 40).outer, 1.0f);
}

TEST_F(BevelModeTest, StripsPerFaceGrowWithZoomOnlyForBentMappings)
{
    // Wrapped and refracted mappings get more strips per side once the cell is large on screen: 3
    // at zoom 40, but 1 at zoom 10. A plain mapping stays at one strip at each zoom tried.
    EXPECT_EQ(bevel->textureLayout(130, 40).strips, 3);
    EXPECT_EQ(bevel->textureLayout(131, 40).strips, 3);
    EXPECT_EQ(bevel->textureLayout(129, 10).strips, 1);
    for (float zoom : {1.0f, 40.0f, 400.0f})
        EXPECT_EQ(bevel->textureLayout(0, zoom).strips, 1) << zoom;
    const uint8_t rgba[4] = {255, 0, 0, 255};
    // Each of the six sides gives its strips plus one more quad, at four vertices a quad: 6 × 4 ×
    // 4 = 96 for three strips and 6 × 2 × 4 = 48 for one.
    EXPECT_EQ(bevel->cellQuads(rgba, bevel->textureLayout(130, 40), false).size(), size_t(6 * (3 + 1) * 4));
    EXPECT_EQ(bevel->cellQuads(rgba, bevel->textureLayout(0, 40), false).size(), size_t(6 * 2 * 4));
}

TEST_F(BevelModeTest, AlphaAsSizeDrawsAHalfAlphaCellOpaqueAtHalfSize)
{
    const uint8_t rgba[4] = {200, 100, 50, 128};
    const float half = 128 / 255.0f;
    const auto plain = bevel->cellQuads(rgba, bevel->textureLayout(-1, 32), false);
    const auto sized = bevel->cellQuads(rgba, bevel->textureLayout(-1, 32), true);
    // The loop indexes both lists by the same i, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(plain.size(), sized.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NEAR(sized[i].position.x, plain[i].position.x * half, 1e-6);
        EXPECT_NEAR(sized[i].position.y, plain[i].position.y * half, 1e-6);
        EXPECT_FLOAT_EQ(sized[i].color.w, 1.0f);
        EXPECT_FLOAT_EQ(plain[i].color.w, half);
        EXPECT_EQ(sized[i].texturePoint, plain[i].texturePoint) << "the texture stays put";
    }
    // The first quad is face 0's outer strip, coloured by its shade.
    const Vec4 c(200 / 255.0f, 100 / 255.0f, 50 / 255.0f, half);
    EXPECT_EQ(plain[0].color, bevel->faceColor(0, c));
}

TEST_F(BevelModeTest, StateBlockIsByteExactBothWays)
{
    // The first four bytes are the length 33, low byte first, and count themselves. Version 1
    // follows, then seven floats with the high byte first: 0.3, 45, 45 and the four colour parts.
    // That is 4 + 1 + 28 bytes.
    const std::vector<unsigned char> expected = {33, 0, 0, 0, 1, 0x3E, 0x99, 0x99, 0x9A, 0x42, 0x34, 0, 0, 0x42, 0x34, 0, 0,
                                                 0x3F, 0x80, 0, 0, 0x3F, 0x80, 0, 0, 0x3F, 0x80, 0, 0, 0x3F, 0x80, 0, 0};
    EXPECT_EQ(block(), expected);
    bevel->setAmount(0.8f);
    bevel->setTheta(200);
    bevel->setPhi(12.5f);
    bevel->setLightColor(Vec4(0.25f, 0.5f, 0.75f, 1));
    const std::vector<unsigned char> saved = block();
    // A second drawer starts from the defaults, so matching values can only have come from the
    // block.
    EmbossDrawer other;
    int offset = 0;
    ASSERT_TRUE(other.loadData(reinterpret_cast<const char*>(saved.data()), offset, int(saved.size())));
    EXPECT_EQ(offset, 33);
    EXPECT_FLOAT_EQ(other.getAmount(), 0.8f);
    EXPECT_FLOAT_EQ(other.getTheta(), 200);
    EXPECT_FLOAT_EQ(other.getPhi(), 12.5f);
    EXPECT_EQ(other.getLightColor(), Vec4(0.25f, 0.5f, 0.75f, 1));
    // The block holds no shading, so loading has to work it out again from the angles.
    EXPECT_NEAR(other.highlight(3).w, bevel->highlight(3).w, 1e-7) << "derived again";
    ASSERT_TRUE(load(expected));
    expectState(0.3f, 45, 45, Vec4(1, 1, 1, 1));
}

TEST_F(BevelModeTest, OlderShorterAndHostileBlocks)
{
    bevel->setLightColor(Vec4(0, 1, 0, 1));
    EXPECT_FALSE(load({5, 0, 0, 0})) << "shorter than its framing";
    // Five bytes are just the length and the version, which is enough to succeed. The green light
    // set above shows that the state was left alone.
    EXPECT_TRUE(load({5, 0, 0, 0, 0}));
    expectState(0.3f, 45, 45, Vec4(0, 1, 0, 1));
    EXPECT_TRUE(load({33, 0, 0, 0, 0, 0x3F, 0, 0, 0})) << "version 0 reads nothing";
    EXPECT_FLOAT_EQ(bevel->getAmount(), 0.3f);
    // Version 1 of 21 bytes: the three numbers, and the light colour kept.
    EXPECT_TRUE(load({21, 0, 0, 0, 1, 0x3F, 0, 0, 0, 0x42, 0xB4, 0, 0, 0x41, 0xA0, 0, 0, 0x3F, 0x80, 0, 0}));
    // After the framing and three floats, 21 - 5 - 12 = 4 bytes are left. A colour needs 16, so
    // the light stays green.
    expectState(0.5f, 90, 20, Vec4(0, 1, 0, 1));
    // Not-a-number fields keep their values; an amount past 1 is held there.
    EXPECT_TRUE(load({33, 0, 0, 0, 1, 0x7F, 0xC0, 0, 0, 0x7F, 0x80, 0, 0, 0x42, 0x34, 0, 0, 0x7F, 0xC0, 0, 0,
                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The amount is a NaN and theta an infinity, so both stay, while phi takes its 45. One NaN in
    // the colour rejects all four parts; otherwise the zeros after it would have replaced the
    // green.
    expectState(0.5f, 90, 45, Vec4(0, 1, 0, 1));
    // The amount bytes spell 2.5, which loading holds to 1 just as the setter does.
    EXPECT_TRUE(load({13, 0, 0, 0, 1, 0x40, 0x20, 0, 0, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(bevel->getAmount(), 1.0f);
    EXPECT_FLOAT_EQ(bevel->getTheta(), 0.0f);
}

TEST_F(BevelModeTest, DefaultsFileValuesThatAreNotNumbersKeepTheSettings)
{
    const std::string path = testsupport::tempHome().toStdString() + "/defaults.txt";
    // The unnamed stream closes at the end of this statement, so the whole file is on disk before
    // it is loaded.
    std::ofstream(path) << "bevelColor = ff800000\nbevelAmount = nan\nbevelLightAngle = 30\nbevelLightHeight = inf\n";
    Settings settings;
    ASSERT_TRUE(settings.loadFile(path));
    bevel->applyDefaultSettings(settings);
    // Each key is judged by itself: the nan amount and the inf height keep 0.3 and 45, while the
    // angle and the colour are taken.
    expectState(0.3f, 30, 45, Util::colorFromZiz("ff800000"));
}

TEST_F(BevelModeTest, XmlHoldsTheColourAndTheNumbers)
{
    // The caller owns the element that toXML returns.
    std::unique_ptr<TiXmlElement> xml(bevel->toXML());
    TiXmlPrinter printer;
    // Without indents and line breaks the output can be compared as one string.
    printer.SetIndent("");
    printer.SetLineBreak("");
    xml->Accept(&printer);
    EXPECT_EQ(std::string(printer.CStr()), "<Bevel version=\"1\"><lightColor>ffffffff</lightColor><amount>0.3</amount>"
                                           "<theta>45</theta><phi>45</phi></Bevel>");
}

TEST_F(BevelModeTest, OneCellAsSvgIsEightPolygons)
{
    setCanvas(0, 0, 4, 4);
    bevel->setAmount(0.5f);
    bevel->setTheta(0);
    bevel->setPhi(0);
    Favel& cell = cellAt(1, 1);
    cell.color[0] = 255, cell.color[1] = 0, cell.color[2] = 0, cell.color[3] = 255;
    RenderData rd;
    rd.zoom = 10;
    const std::string svg = bevel->getFavelBodySVG(&cell, rd, ExportSettings());
    size_t polygons = 0;
    for (size_t at = svg.find("<polygon points=\""); at != std::string::npos; at = svg.find("<polygon", at + 1))
        ++polygons;
    // Six sides, the top and one unfilled outline.
    EXPECT_EQ(polygons, 8u);
    // Face 0 of the cell centred at (1.5 w, -1): its outer corners, then the inner ones halfway in.
    const std::string face0 = "<polygon points=\"23.0940, 6.6667 17.3205, 3.3333 17.3205, 6.6667 20.2073, 8.3333 \" "
                              "style=\"fill:#850000;fill-opacity:1.00\" />\n";
    // At zoom 10 the centre lies at (17.3205, 10), with y turned downward. The fill 85 is 133 in
    // decimal: the face's factor 0.5236 × 255 = 133.5, cut to a whole number.
    EXPECT_EQ(svg.substr(0, face0.size()), face0);
    // In the same way 0.7472 × 255 = 190.5 is cut to 190, which is be.
    EXPECT_NE(svg.find("style=\"fill:#be0000;fill-opacity:1.00\" />"), std::string::npos) << "face 5, lit";
    EXPECT_NE(svg.find("fill:none;fill-opacity:0;stroke:#"), std::string::npos);
    EXPECT_NE(svg.find(";stroke-width:0.40;"), std::string::npos);
}

// ---- The pane

class BevelPaneTest : public BevelModeTest {
protected:
    void SetUp() override
    {
        BevelModeTest::SetUp();
        pane = dynamic_cast<EmbossDrawerWidget*>(bevel->getUIWidget());
        ASSERT_NE(pane, nullptr);
        ui = pane->mUi;
        // The Bevel mode is not in the application's list, so another mode has to be current for
        // undo points to record.
        app().setCurrentDrawer("Shards");
        shards = dynamic_cast<ShardDrawer*>(app().getCurrentDrawer());
        ASSERT_NE(shards, nullptr);
        // Records a starting point first and counts afterwards, so newUndoPoints sees only what
        // the test itself adds.
        app().createRenderModeUndoState(true, false);
        undoCount = app().getUndoCount();
    }
    void TearDown() override
    {
        // The Shards mode belongs to the application and outlives the test, so the numerator a
        // test may have changed is put back.
        shards->resetToNew();
        app().setCurrentDrawer("Standard");
        BevelModeTest::TearDown();
    }
    int newUndoPoints() const { return app().getUndoCount() - undoCount; }

    EmbossDrawerWidget* pane = nullptr;
    Ui_EmbossWidget* ui = nullptr;
    ShardDrawer* shards = nullptr;
    int undoCount = 0;
};

TEST_F(BevelPaneTest, FormHoldsItsControls)
{
    EXPECT_EQ(pane->objectName(), "EmbossWidget");
    EXPECT_EQ(pane->windowTitle(), "Emboss");
    EXPECT_EQ(ui->label->text(), "Amount:");
    EXPECT_EQ(ui->label_4->text(), "Specular Color:");
    EXPECT_EQ(ui->mColorPickButton->text(), "Color");
    EXPECT_EQ(ui->mThetaSlider->maximum(), 360);
    EXPECT_EQ(ui->mPhiBox->maximum(), 90.0);
    EXPECT_EQ(ui->mAmountBox->decimals(), 2);
    // The slider counts in hundredths, so 0.3 shows as 30.
    EXPECT_EQ(ui->mAmountSlider->value(), 30);
}

TEST_F(BevelPaneTest, TheAmountSliderSetsTheModeAndTheBoxWithOneUndoPoint)
{
    // Holding the slider down imitates a drag: each value reaches the mode and the box at once,
    // but the undo point waits for the release.
    ui->mAmountSlider->setSliderDown(true);
    ui->mAmountSlider->setValue(55);
    EXPECT_FLOAT_EQ(bevel->getAmount(), 0.55f);
    EXPECT_DOUBLE_EQ(ui->mAmountBox->value(), 0.55);
    EXPECT_EQ(newUndoPoints(), 0);
    // The release records the current mode's settings; the Bevel mode is never
    // current, so the current one's are changed to show the point is made.
    shards->mNumerator += 1;
    ui->mAmountSlider->setSliderDown(false);
    EXPECT_EQ(newUndoPoints(), 1);
    ui->mAmountBox->setValue(0.5);
    EXPECT_FLOAT_EQ(bevel->getAmount(), 0.5f);
    EXPECT_EQ(ui->mAmountSlider->value(), 50);
    ui->mPhiBox->setValue(120);
    EXPECT_FLOAT_EQ(bevel->getPhi(), 90.0f) << "the box holds the height to 90";
}

TEST_F(BevelPaneTest, SlidersShowRoundedValuesAndEditsLeaveTheOthersAlone)
{
    // Set on the mode directly, so the controls know nothing of the values until updateUI. Cutting
    // 44.6 instead of rounding it would show 44.
    bevel->setAmount(0.29f);
    bevel->setTheta(44.6f);
    pane->updateUI();
    EXPECT_EQ(ui->mAmountSlider->value(), 29);
    EXPECT_EQ(ui->mThetaSlider->value(), 45);
    // Moving one slider must write only its own value. If the pane wrote every slider back, theta
    // would turn from 44.6 into the shown 45.
    ui->mPhiSlider->setValue(30);
    EXPECT_FLOAT_EQ(bevel->getAmount(), 0.29f);
    EXPECT_FLOAT_EQ(bevel->getTheta(), 44.6f);
    // Repeated moves would bring out a drift too small to see after one.
    for (int i = 0; i < 20; ++i)
        ui->mPhiSlider->setValue(i % 2 ? 30 : 31);
    ui->mPhiSlider->setValue(30);
    EXPECT_FLOAT_EQ(bevel->getAmount(), 0.29f);
    EXPECT_FLOAT_EQ(bevel->getTheta(), 44.6f);
    EXPECT_FLOAT_EQ(bevel->getPhi(), 30.0f);
}

TEST_F(BevelPaneTest, TheColourButtonOpensThePickerOnTheLightColour)
{
    ColorPickerHost pickers(nullptr);
    pane->attachColorPickers(&pickers);
    bevel->setLightColor(Vec4(1, 0.5f, 0, 1));
    ui->mColorPickButton->click();
    EXPECT_EQ(pickers.mColorPickerClient, pane);
    const Vec4 shown = pickers.getColorPicker()->mInitialColor;
    EXPECT_NEAR(shown.x * 255, 255, 1e-3);
    // The picker gets colours cut to whole 255ths: 0.5 × 255 = 127.5 becomes 127.
    EXPECT_NEAR(shown.y * 255, 127, 1e-3);
    EXPECT_NEAR(shown.z * 255, 0, 1e-3);
    EXPECT_EQ(newUndoPoints(), 0);
    // Emitting the signal stands in for a user picking blue.
    emit pickers.getColorPicker()->currentColorChanged(QColor(0, 0, 255));
    EXPECT_EQ(bevel->getLightColor(), Vec4(0, 0, 1, 1));
    // The host is local to this test and the pane outlives it, so the pane must let go of it
    // first.
    pane->attachColorPickers(nullptr);
}

} // namespace
