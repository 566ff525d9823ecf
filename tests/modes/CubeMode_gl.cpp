// The retired Cubes mode: its lights and their placement, its state block, XML and
// SVG against the shading rule, the light drag in the preview, one lit cube drawn
// through the body pass, the preview and the pane. The pane's preview is a GL
// widget, so all of it runs on the X display.
#include "geometry/CellDrawingFixture.h"

#include "color/ColorPicker.h"
#include "color/ColorPickerHost.h"
#include "foundation/Settings.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilMath.h"
#include "modes/CubeDrawer.h"
#include "modes/CubeDrawerWidget.h"
#include "modes/ShardDrawer.h"
#include "modes/StateBlockBytes.h"
#include "support/DrawShaders.h"

#include "ui_CubeDrawer.h"

#include <QGLWidget>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// The shipped dim blue of light 2.
const Vec4 kDimBlue(0x1a / 255.0f, 0x1a / 255.0f, 0x4d / 255.0f, 1);

// Runs the Cubes tests against a fresh CubeDrawer and its pane, with the canvas's GL context
// current. Helpers turn state into bytes and back, write one cell as SVG, and feed mouse events in
// preview coordinates, so a test can follow the lights through saving, drawing and dragging.
class CubeModeTest : public CellDrawingTest {
protected:
    void SetUp() override
    {
        CellDrawingTest::SetUp();
        testsupport::installDrawShaders({"Cubes"});
        // The mode reads the shipped defaults as it is made.
        ASSERT_TRUE(Settings::load(FAVELS_SOURCE_DIR "/Resources/defaults.txt"));
        cubes = std::make_unique<CubeDrawer>();
        pane = dynamic_cast<CubeDrawerWidget*>(cubes->getUIWidget());
        ASSERT_NE(pane, nullptr);
        ui = pane->mUi;
        // Making the preview may leave its own context current.
        glWidget()->makeCurrent();
    }
    void TearDown() override
    {
        // The preview has a context of its own, so once the mode is gone the canvas's context is
        // made current again before the base fixture cleans up.
        cubes.reset();
        glWidget()->makeCurrent();
        CellDrawingTest::TearDown();
    }

    Bytes block()
    {
        Util::ByteWriter out;
        cubes->saveState(out);
        return Bytes(out.data(), out.data() + out.size());
    }
    // Hands back the offset loadData reached, even after a failure, so a test can check that a
    // refused block moved nothing.
    bool load(const Bytes& bytes, int* end = nullptr)
    {
        int offset = 0;
        const bool ok = cubes->loadData(reinterpret_cast<const char*>(bytes.data()), offset, int(bytes.size()));
        if (end)
            *end = offset;
        return ok;
    }
    void expectLight(int i, float locality, float x, float y, Vec4 colour)
    {
        EXPECT_FLOAT_EQ(cubes->mLocalities[i], locality) << "light " << i;
        EXPECT_FLOAT_EQ(cubes->mLightPositions[i].x, x) << "light " << i;
        EXPECT_FLOAT_EQ(cubes->mLightPositions[i].y, y) << "light " << i;
        EXPECT_EQ(cubes->mLightColors[i], colour) << "light " << i;
    }

    // The SVG of a cell of that colour at a zoom.
    std::string svgOf(int x, int y, RGBA8 rgba, float zoom)
    {
        // The cell is built here and is not part of the canvas, so its colour and place are
        // exactly the ones passed in.
        Favel favel;
        favel.x = x, favel.y = y;
        std::copy(rgba.begin(), rgba.end(), favel.color);
        RenderData rd;
        rd.zoom = zoom;
        return cubes->getFavelBodySVG(&favel, rd, ExportSettings());
    }
    // The mouse over the preview at (u, v), -1..1 with y up, as the pane forwards it.
    Vec3 pixelAt(float u, float v) const
    {
        const QGLWidget* gl = ui->mGLWidget;
        // Maps -1..1 onto the widget's place inside the pane. The v term is turned over because
        // widget y runs downward: v = 1 lands on the top edge and v = -1 on the bottom one.
        return Vec3(float(gl->x()) + (u + 1) * 0.5f * float(gl->width()),
                    float(gl->y()) + (1 - v) * 0.5f * float(gl->height()));
    }
    void press(float u, float v, bool doubleClick = false)
    {
        const Vec3 p = pixelAt(u, v);
        cubes->mousePressEvent(p.x, p.y, false, doubleClick);
    }
    void move(float u, float v)
    {
        const Vec3 p = pixelAt(u, v);
        cubes->mouseMoveEvent(p.x, p.y);
    }
    void release(float u, float v)
    {
        const Vec3 p = pixelAt(u, v);
        cubes->mouseReleaseEvent(p.x, p.y, false);
    }

    std::unique_ptr<CubeDrawer> cubes;
    CubeDrawerWidget* pane = nullptr;
    Ui_CubeDrawer* ui = nullptr;
};

TEST_F(CubeModeTest, AFreshInstanceHasTheResetLightsAndAnEightyNineByteBlock)
{
    EXPECT_EQ(cubes->getName(), "Cubes");
    EXPECT_TRUE(cubes->isDeprecated());
    EXPECT_TRUE(cubes->cellsAlike());
    for (FavelDrawer* mode : app().getDrawers())
        EXPECT_NE(mode->getName(), "Cubes") << "never offered";
    expectLight(0, 0, 0, 1, Vec4(1, 1, 1, 1));
    expectLight(1, 0, 1, 0, Vec4(0.2f, 0, 0, 1));
    expectLight(2, 0, -1, 0, kDimBlue);
    for (int i = 0; i < 3; ++i) {
        // Only x and y can be moved or saved; z stays 1 and w stays 0 for every light.
        EXPECT_EQ(cubes->mLightPositions[i].z, 1) << i;
        EXPECT_EQ(cubes->mLightPositions[i].w, 0) << i;
    }
    EXPECT_EQ(cubes->mCurrentLight, 0);
    EXPECT_FALSE(cubes->mDraggingLight);
    EXPECT_FALSE(cubes->getUseColorPreview());
    const Bytes saved = block();
    // The length and version take 5 bytes, and each light takes seven floats: locality, x, y and
    // four colour parts. That makes 5 + 3 × 28 = 89.
    ASSERT_EQ(saved.size(), 89u);
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 5), (Bytes{89, 0, 0, 0, 1}));
}

TEST_F(CubeModeTest, StateBlockIsByteExactBothWays)
{
    const Vec4 colours[3] = {Vec4(0.25f, 0.5f, 0.75f, 1), Vec4(1, 0, 0.5f, 0.5f), Vec4(0, 0.125f, 1, 1)};
    // Every light gets its own numbers, so two lights or two fields swapped in the block would
    // show.
    const float localities[3] = {0.1f, 0.5f, 1}, xs[3] = {-0.5f, 0.25f, 1}, ys[3] = {0.75f, -1, 0};
    Bytes expected{89, 0, 0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        cubes->mLocalities[i] = localities[i];
        cubes->mLightPositions[i].x = xs[i];
        cubes->mLightPositions[i].y = ys[i];
        cubes->mLightColors[i] = colours[i];
        // The expected bytes grow light by light in the order locality, x, y, colour, which fixes
        // the layout.
        expected = expected + be(localities[i]) + be(xs[i]) + be(ys[i]) + be(colours[i]);
    }
    EXPECT_EQ(block(), expected);
    // Wipes the values just saved, the localities by hand as well, so what is checked below must
    // come from the block.
    cubes->resetToNew();
    for (float& locality : cubes->mLocalities)
        locality = 0;
    int end = 0;
    ASSERT_TRUE(load(expected, &end));
    EXPECT_EQ(end, 89);
    for (int i = 0; i < 3; ++i)
        expectLight(i, localities[i], xs[i], ys[i], colours[i]);
    // Saving once more has to give the same bytes, so loading loses nothing.
    EXPECT_EQ(block(), expected);
}

TEST_F(CubeModeTest, OlderShortAndHostileBlocks)
{
    const Bytes fresh = block();
    int end = -1;
    EXPECT_FALSE(load({89, 0, 0, 0}, &end)) << "shorter than its framing";
    // A refused block leaves the offset where it was.
    EXPECT_EQ(end, 0);
    EXPECT_TRUE(load(Bytes{89, 0, 0, 0, 0} + be(0.5f) + be(0.5f), &end)) << "version 0 reads nothing";
    EXPECT_EQ(block(), fresh);
    // Light 0's locality and x, then the block ends: the rest keeps its values.
    EXPECT_TRUE(load(Bytes{13, 0, 0, 0, 1} + be(0.75f) + be(-0.5f) + be(0.25f)));
    // The stated length of 13 covers the framing and two floats. The 0.25 behind it lies in the
    // buffer but outside the block, so y stays 1.
    expectLight(0, 0.75f, -0.5f, 1, Vec4(1, 1, 1, 1));
    expectLight(1, 0, 1, 0, Vec4(0.2f, 0, 0, 1));
    // Numbers that are not finite keep the current ones; a locality is held to 0..1.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(load(Bytes{33, 0, 0, 0, 1} + be(2.5f) + be(nan) + be(inf) + be(0) + be(nan) + be(0) + be(1)));
    // The locality 2.5 is held to 1, x keeps the -0.5 of the load before and y its 1. Colours are
    // judged part by part: the green was a NaN and stays 1, while red and blue become 0.
    expectLight(0, 1, -0.5f, 1, Vec4(0, 1, 0, 1));
    EXPECT_TRUE(load(Bytes{9, 0, 0, 0, 1} + be(-3)));
    EXPECT_FLOAT_EQ(cubes->mLocalities[0], 0);
}

TEST_F(CubeModeTest, LightsSitOverTheCanvasByLocality)
{
    // The height and spread of a local light depend on the canvas, so its size is set before any
    // position is worked out.
    testsupport::setCanvas(0, 0, 16, 8);
    cubes->mLightPositions[2] = Vec4(0.5f, -0.5f, 1, 0);
    struct Case {
        int light;
        float locality;
        Vec4 want;
    };
    // (1, 0) turns a quarter turn to the right: (sin 45°, 0, cos 45°); over the canvas of
    // centre (8, -4), 16 × 8, at height √128 × cos 45° = 8. (0, 1) points straight up.
    // (0.5, -0.5) turns 22.5° and tilts 45° down.
    const double s = std::sin(M_PI / 8) * std::cos(M_PI / 4), c = std::cos(M_PI / 8) * std::cos(M_PI / 4);
    // A y of -0.5 tilts by 45°, so y covers 90° per unit, while x covers 45° per unit.
    const double t = -std::sin(M_PI / 4);
    const Vec4 away2(float(s), float(t), float(c), 0);
    // Locality 1 puts the light at a real point: the direction is stretched by 16 across, 8 down
    // and √128 in height, then moved to the centre (8, -4).
    const Vec4 over2(float(8 + 16 * s), float(8 * t - 4), float(std::sqrt(128.0) * c), 1);
    // Locality blends the two placements part by part, w included. For light 1 at 0.5, x is
    // (0.7071 + 19.3137) / 2 = 10.0104 and w is 0.5.
    for (const Case k : {Case{1, 0, Vec4(0.70710678f, 0, 0.70710678f, 0)}, Case{1, 1, Vec4(19.3137085f, -4, 8, 1)},
                         Case{1, 0.5f, Vec4(10.0104076f, -2, 4.3535534f, 0.5f)}, Case{0, 0, Vec4(0, 1, 0, 0)},
                         Case{0, 1, Vec4(8, 4, 0, 1)}, Case{2, 0, away2}, Case{2, 1, over2},
                         Case{2, 0.5f, (away2 + over2) * 0.5f}}) {
        cubes->mLocalities[k.light] = k.locality;
        const Vec4 got = cubes->lightPosition(k.light);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], k.want[i], 2e-5) << "light " << k.light << " at " << k.locality << ", component " << i;
    }
}

TEST_F(CubeModeTest, APressNearALightSelectsItAndADragStopsAtTheCorner)
{
    ShardDrawer* shards = nullptr;
    app().setCurrentDrawer("Shards");
    shards = dynamic_cast<ShardDrawer*>(app().getCurrentDrawer());
    ASSERT_NE(shards, nullptr);
    // Makes a starting point for the Shards mode, so the count below rises only if its settings
    // change later.
    app().createRenderModeUndoState(true, false);
    const int undoCount = app().getUndoCount();

    cubes->mCurrentLight = 2;
    // The preview shows -1.2..1.2, so this press falls at (0.06, 0.96), about 0.07 from the light.
    press(0.05f, 0.8f);
    EXPECT_EQ(cubes->mCurrentLight, 0) << "within 0.2 of light 0 at (0, 1)";
    EXPECT_TRUE(cubes->mDraggingLight);
    release(0.05f, 0.8f);
    cubes->mCurrentLight = 2;
    // This is (0.6, 0.6) in light units, about 0.72 from lights 0 and 1 and farther still from
    // light 2. The selection must stay as it was.
    press(0.5f, 0.5f);
    EXPECT_EQ(cubes->mCurrentLight, 2) << "near no light";
    EXPECT_FALSE(cubes->mDraggingLight);
    move(0.4f, 0.4f);
    EXPECT_EQ(cubes->mLightPositions[2], Vec4(-1, 0, 1, 0)) << "no drag, no move";
    const int beforeDrag = app().getUndoCount();
    release(0.4f, 0.4f);
    EXPECT_EQ(app().getUndoCount(), beforeDrag) << "a release without a drag adds no undo point";

    // Dividing by 1.2 turns the light's place (1, 0) into preview coordinates, so the press lands
    // on its handle.
    press(1 / 1.2f, 0);
    EXPECT_EQ(cubes->mCurrentLight, 1);
    move(0.5f, 0.25f);
    // The widget's 0.5 is 0.6 in light units. The tolerance leaves room for a pixel, which is 2.4
    // / 140 = 0.017 on a preview 140 pixels wide.
    EXPECT_NEAR(cubes->mLightPositions[1].x, 0.6f, 0.02f);
    EXPECT_NEAR(cubes->mLightPositions[1].y, 0.3f, 0.02f);
    // This asks for (3.6, 2.4), and each coordinate is held at 1 separately.
    move(3, 2);
    EXPECT_EQ(cubes->mLightPositions[1], Vec4(1, 1, 1, 0)) << "past the upper right corner";
    // The release records the current mode's settings; the Cubes mode is never
    // current, so the current one's are changed to show the point is made.
    shards->mNumerator += 1;
    release(3, 2);
    EXPECT_FALSE(cubes->mDraggingLight);
    // Three releases happened, yet only one point was added: the first drag ended with the Shards
    // settings unchanged, and the second release had no drag to end.
    EXPECT_EQ(app().getUndoCount(), undoCount + 1);
    // The Shards mode is shared through the application, so its changed numerator must not reach
    // later tests.
    shards->resetToNew();
    app().setCurrentDrawer("Standard");
}

TEST_F(CubeModeTest, ADoubleClickOnALightOpensThePickerOnItWithoutADrag)
{
    ColorPickerHost pickers(nullptr);
    pane->attachColorPickers(&pickers);
    // The press falls on light 2 at (-1, 0). A double click selects the light but must not start a
    // drag, or the move below would pull it along while the picker is open.
    press(-1 / 1.2f, 0, true);
    EXPECT_EQ(cubes->mCurrentLight, 2);
    EXPECT_FALSE(cubes->mDraggingLight);
    EXPECT_EQ(pickers.mColorPickerClient, pane);
    const Vec4 shown = pickers.getColorPicker()->mInitialColor;
    EXPECT_NEAR(shown.x * 255, 0x1a, 1e-3);
    EXPECT_NEAR(shown.z * 255, 0x4d, 1e-3);
    move(0.5f, 0.5f);
    EXPECT_EQ(cubes->mLightPositions[2], Vec4(-1, 0, 1, 0));
    // Done before the local host goes out of scope, since the pane lives on until TearDown.
    pane->attachColorPickers(nullptr);
}

// The shade of a face by the shading rule, from the lights' GL positions.
Vec3 referenceShade(CubeDrawer& cubes, Vec3 normal, Vec4 cell, Vec3 at)
{
    // The ambient 0.2 is added as it is, not multiplied by the cell's colour, so even a black cell
    // shows dark grey.
    double shade[3] = {0.2, 0.2, 0.2};
    for (int i = 0; i < 3; ++i) {
        const Vec4 l = cubes.lightPosition(i);
        // One formula serves both kinds of light. With w = 0 the division by 0.001 pushes the
        // direction a thousand times out, so (0, 1, 0, 0) becomes (0, 1000, 0); with w = 1 the
        // point barely moves.
        double d[3] = {l.x / (l.w + 0.001) - at.x, l.y / (l.w + 0.001) - at.y, l.z / (l.w + 0.001) - at.z};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double k = (d[0] * normal.x + d[1] * normal.y + d[2] * normal.z) / length;
        // A light behind the face adds nothing; it must not darken what the other lights gave.
        if (k > 0)
            for (int c = 0; c < 3; ++c)
                shade[c] += cubes.mLightColors[i][c] * cell[c] * k;
    }
    // The sum is not held to 1 here, so callers clamp it or convert it themselves.
    return Vec3(float(shade[0]), float(shade[1]), float(shade[2]));
}

std::vector<std::string> fills(const std::string& svg)
{
    std::vector<std::string> found;
    // The search text is six characters long, so the colour starts at at + 6. A fill of none has
    // no # and is passed over.
    for (size_t at = svg.find("fill:#"); at != std::string::npos; at = svg.find("fill:#", at + 1))
        found.push_back(svg.substr(at + 6, 6));
    return found;
}

TEST_F(CubeModeTest, SvgFacesCarryTheShadeOfTheLights)
{
    testsupport::setCanvas(0, 0, 8, 8);
    // Light 0 stays a pure direction, light 1 is halfway and light 2 sits over the canvas, so all
    // three placements go into one shade.
    cubes->mLocalities[1] = 0.5f;
    cubes->mLocalities[2] = 1;
    cubes->mLightColors[2] = Vec4(0.5f, 0.5f, 1, 1);
    const std::string svg = svgOf(2, 3, {200, 100, 50, 255}, 10);
    const Vec4 cell(200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1);
    // Local lights shade each cell differently, so the reference needs this cell's own position.
    const Vec3 at = cubes->getPosForFavel(2, 3);
    const Vec3 normals[3] = {Vec3(0, 1, 0), Vec3(-0.70710678f, 0, 0.70710678f), Vec3(0.70710678f, 0, 0.70710678f)};
    const std::vector<std::string> found = fills(svg);
    // The faces are looked up by index next, so exactly three must be there.
    ASSERT_EQ(found.size(), 3u) << svg;
    // The polygons come in the order top, left, right, the same as the normals above. Only six
    // digits are compared because the last two of toZiz are the alpha.
    for (int face = 0; face < 3; ++face)
        EXPECT_EQ(found[size_t(face)], Vec4(referenceShade(*cubes, normals[face], cell, at), 1).toZiz().substr(0, 6))
            << "face " << face;
    // The top face: the centre, then corners 0, 1 and 2 of the cell at (2.5 w, -3).
    const std::string top = "<polygon points=\"28.87, 30.00 34.64, 26.67 28.87, 23.33 23.09, 26.67 \" style=\"fill:#";
    EXPECT_EQ(svg.compare(0, top.size(), top), 0) << svg;
    EXPECT_NE(svg.find("fill-opacity:1.00;stroke:#3a3a3a;stroke-width:0.20;stroke-opacity:1.00\" />\n"),
              std::string::npos);

    EXPECT_EQ(svgOf(2, 3, {200, 100, 50, 0}, 10), "") << "a transparent cell";
    // At zoom 0 the faces are written without a stroke.
    EXPECT_EQ(svgOf(2, 3, {200, 100, 50, 255}, 0).find("stroke"), std::string::npos);
}

TEST_F(CubeModeTest, AlphaAsSizeWritesAHalfAlphaCubeAtHalfSizeAndOpaque)
{
    // Turns on alpha as size: an alpha of 128 now scales the cube by 128 / 255 = 0.502, and its
    // faces are written opaque.
    app().getDocData().halftone = 1;
    const std::string svg = svgOf(2, 2, {255, 255, 255, 128}, 100);
    EXPECT_EQ(svg.find("fill-opacity:0.50"), std::string::npos);
    EXPECT_NE(svg.find("fill-opacity:1.00"), std::string::npos);
    // The top face's second point, corner 0, halfway in toward the cell's position.
    const Vec3 p = cubes->getPosForFavel(2, 2), corner = p + Favel::zizPoints[0] * (128 / 255.0f);
    char want[64];
    // The y values change sign because SVG counts downward.
    std::snprintf(want, sizeof want, "%.2f, %.2f %.2f, %.2f ", double(p.x * 100), double(-p.y * 100),
                  double(corner.x * 100), double(-corner.y * 100));
    // The opening text up to and including the quote is 17 characters, so the comparison starts at
    // the first coordinate.
    EXPECT_EQ(svg.substr(17, std::strlen(want)), want);
    EXPECT_NE(svg.find("stroke-width:0.50;"), std::string::npos) << "the stroke halves and shrinks with the cube";
}

TEST_F(CubeModeTest, XmlHoldsThreeLights)
{
    std::unique_ptr<TiXmlElement> xml(cubes->toXML());
    EXPECT_EQ(std::string(xml->Value()), "Cubes");
    EXPECT_EQ(std::string(xml->Attribute("version")), "1");
    int lights = 0;
    const TiXmlElement* first = xml->FirstChildElement("light");
    for (const TiXmlElement* light = first; light; light = light->NextSiblingElement("light")) {
        ++lights;
        EXPECT_EQ(std::string(light->FirstChildElement("locality")->GetText()), "0");
        const TiXmlElement* pos = light->FirstChildElement("pos");
        ASSERT_NE(pos, nullptr);
        std::string names;
        for (const TiXmlElement* c = pos->FirstChildElement(); c; c = c->NextSiblingElement())
            names += c->Value();
        // A position is written with the same four child names as a colour, so its z is found
        // under b.
        EXPECT_EQ(names, "rgba");
        EXPECT_EQ(std::string(pos->FirstChildElement("b")->GetText()), "1") << "z carried through";
    }
    EXPECT_EQ(lights, 3);
    // The second light's red of 0.2 × 255 = 51 is 33 in hex.
    EXPECT_EQ(std::string(first->NextSiblingElement("light")->FirstChildElement("color")->GetText()), "330000ff");
}

TEST_F(CubeModeTest, ShuffleDrawsEachLightInOrderFromTheSeededSource)
{
    // The source is seeded twice with the same number: first to note the 18 draws, six for each
    // light, then to let shuffle use the same ones. An extra draw or a changed order in shuffle
    // would shift everything after it.
    Util::seedRandom(1234);
    std::vector<int> draws(18);
    for (int& d : draws)
        d = Util::randomInt();
    Util::seedRandom(1234);
    cubes->shuffle();
    const double max = 2147483647.0;
    for (int i = 0; i < 3; ++i) {
        const int* r = &draws[size_t(i * 6)];
        // Maps a draw from 0..2147483647 onto -1..1: 0 gives -1 and the largest gives 1.
        EXPECT_FLOAT_EQ(cubes->mLightPositions[i].x, float(r[0] * 2.0 / max - 1)) << i;
        EXPECT_FLOAT_EQ(cubes->mLightPositions[i].y, float(r[1] * 2.0 / max - 1)) << i;
        const float s = float(r[2] / max);
        Vec4 colour;
        // The brightness is 1 - s², which leans toward bright lights: a draw halfway up its range
        // still gives 0.75.
        colour.makeHSVColor(float(r[3] % 360), float(r[4] / max), 1 - s * s);
        EXPECT_EQ(cubes->mLightColors[i], colour) << i;
        EXPECT_FLOAT_EQ(cubes->mLocalities[i], float(r[5] / max)) << i;
    }
}

// ---- Drawing through the body pass and the preview

class CubeDrawingTest : public CubeModeTest {
protected:
    // The middle of a face of cell (3, 3), where the shade is flat.
    static Vec3 faceMiddle(int face)
    {
        Vec3 sum;
        for (int k : CubeDrawer::kFaceCorners[face])
            sum += Favel::zizPoints[k];
        // A face has four points, one of them the cell's centre. That one adds nothing to the sum,
        // so a quarter of the sum is the middle.
        return centre(3, 3) + sum * 0.25f;
    }
    void expectShade(const std::vector<float>& pixels, const RenderData& rd, int face, Vec3 want,
                     const std::string& what)
    {
        const RGBA got = at(pixels, rd, faceMiddle(face));
        // Lights can add up to more than 1, while the drawn pixel stops there, so the wanted shade
        // is held as well.
        const auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        EXPECT_NEAR(got.r, unit(want.x), 2.0f / 255) << what << ", face " << face;
        EXPECT_NEAR(got.g, unit(want.y), 2.0f / 255) << what << ", face " << face;
        EXPECT_NEAR(got.b, unit(want.z), 2.0f / 255) << what << ", face " << face;
        EXPECT_NEAR(got.a, 1.0f, 2.0f / 255) << what << ", face " << face;
    }
};

TEST_F(CubeDrawingTest, EachResetLightReachesOnlyItsFace)
{
    const RGBA8 colour = {200, 180, 160, 255};
    paint(3, 3, colour);
    const Vec4 cell(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1);
    const RenderData rd = view(24, 1);
    // Light 2's shipped blue is very dim, so a brighter one takes its place and makes its face
    // stand out clearly from the ambient.
    const Vec4 reset[3] = {cubes->mLightColors[0], cubes->mLightColors[1], Vec4(0.6f, 0.7f, 1, 1)};
    // Light 0 points up, light 1 to the right and toward the viewer, light 2 to the left.
    const int lit[3] = {CubeDrawer::Top, CubeDrawer::Right, CubeDrawer::Left};
    for (int light = 0; light < 3; ++light) {
        // The other two lights turn black instead of being moved, so they add nothing and their
        // placement does not matter.
        for (int i = 0; i < 3; ++i)
            cubes->mLightColors[i] = i == light ? reset[i] : Vec4(0, 0, 0, 1);
        const std::vector<float> pixels = render(rd, cubes.get());
        for (int face = 0; face < 3; ++face) {
            const Vec4 c = reset[light];
            // Each light meets its own face head-on and is edge-on to the other two, so those show
            // just the ambient. For the white light 0 the top's red is 0.2 + 200 / 255 = 0.984.
            const Vec3 want = face == lit[light] ? Vec3(0.2f + c.x * cell.x, 0.2f + c.y * cell.y, 0.2f + c.z * cell.z)
                                                 : Vec3(0.2f, 0.2f, 0.2f);
            expectShade(pixels, rd, face, want, "light " + std::to_string(light));
        }
    }
}

TEST_F(CubeDrawingTest, EveryFaceMatchesTheShadeOfTheSvg)
{
    // Set before painting and before the localities take effect, since a local light's place
    // follows the canvas's size.
    testsupport::setCanvas(0, 0, 8, 8);
    const RGBA8 colour = {90, 200, 140, 255};
    paint(3, 3, colour);
    cubes->mLightPositions[0] = Vec4(0.3f, 0.6f, 1, 0);
    cubes->mLightPositions[1] = Vec4(-0.4f, -0.2f, 1, 0);
    cubes->mLightColors[2] = Vec4(0.3f, 0.4f, 0.9f, 1);
    cubes->mLocalities[1] = 0.5f;
    cubes->mLocalities[2] = 1;
    const RenderData rd = view(24, 1);
    const std::vector<float> pixels = render(rd, cubes.get());
    const Vec4 cell(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1);
    // The drawn pixels are held against faceShade for the same cell position, so the shader and
    // the C++ rule have to change together.
    for (const CubeDrawer::Face face : {CubeDrawer::Top, CubeDrawer::Left, CubeDrawer::Right})
        expectShade(pixels, rd, face, cubes->faceShade(face, cell, cubes->getPosForFavel(3, 3)), "lit");
}

TEST_F(CubeDrawingTest, CellLinesAddTheThreeInnerEdgesAsLinesAndAsBands)
{
    paint(3, 3, {40, 40, 200, 255});
    layer->getProperty(Layer::GridRow)->enabled = true;
    const Vec3 c = centre(3, 3);
    // The grid is drawn in two ways, chosen by fullRender, and both must put the edges in the same
    // places.
    for (const bool bands : {false, true}) {
        RenderData rd = view(24, 0x80);
        rd.props.gridColor = Vec4(1, 0, 0, 1);
        rd.props.gridWidth = 0.1f;
        rd.fullRender = bands;
        const std::vector<float> pixels = render(rd, cubes.get());
        const std::string what = bands ? "bands" : "lines";
        for (int k = 0; k < 6; ++k) {
            // Halfway from the centre to corner k: an inner edge for corners 0, 2 and 4 only.
            const bool inner = k % 2 == 0;
            EXPECT_EQ(at(pixels, rd, c + Favel::zizPoints[k] * 0.5f).r > 0.3f, inner) << what << ", corner " << k;
        }
        // The middle of the side between corners 0 and 1 lies on the hexagon itself, which the
        // inner edges must not replace.
        const Vec3 edge = (Favel::zizPoints[0] + Favel::zizPoints[1]) * 0.5f;
        EXPECT_GT(at(pixels, rd, c + edge).r, 0.3f) << what << ": the hexagon's outline stays";
    }
}

TEST_F(CubeDrawingTest, ThePreviewShowsTheCubeAndThreeHandles)
{
    // The preview has to be shown before it has a valid context to draw in.
    pane->show();
    QGLWidget* preview = ui->mGLWidget;
    ASSERT_TRUE(preview->isValid());
    ASSERT_TRUE(preview->isSharing()) << "the preview draws with the canvas's shaders";
    pane->drawGL();
    preview->makeCurrent();
    const int w = preview->width(), h = preview->height();
    ASSERT_EQ(w, 140);
    ASSERT_EQ(h, 140);
    // Draws the interface once more directly, so the back buffer read next holds this very frame.
    cubes->setGLViewportSize(w, h);
    cubes->drawInterfaceGL();
    // Four bytes a pixel keep each row a multiple of four, GL's default packing, so rows follow
    // each other without gaps.
    std::vector<uint8_t> pixels(size_t(w * h * 4));
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Preview units -1.2..1.2 across, y up, to the pixel read back.
    const auto rgb = [&](float u, float v) {
        // GL gives the bottom row first, so y up needs no turning over. On 140 pixels u = 0 is
        // column 70 and u = 1.1 is column 134.
        const int x = int((u / 1.2f + 1) * 0.5f * float(w)), y = int((v / 1.2f + 1) * 0.5f * float(h));
        const uint8_t* p = &pixels[size_t((y * w + x) * 4)];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[size_t(c)] - want[size_t(c)]) > 2)
                return false;
        return true;
    };
    const auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    const Vec4 white(1, 1, 1, 1);
    for (const CubeDrawer::Face face : {CubeDrawer::Top, CubeDrawer::Left, CubeDrawer::Right}) {
        Vec3 middle;
        for (int k : CubeDrawer::kFaceCorners[face])
            middle += Favel::zizPoints[k] * 0.25f;
        // The preview's cube has a white cell at the origin, so its faces follow the same rule as
        // the canvas's cells.
        const Vec3 s = cubes->faceShade(face, white, Vec3());
        EXPECT_TRUE(near(rgb(middle.x, middle.y), {byte(s.x), byte(s.y), byte(s.z)})) << "face " << face;
    }
    EXPECT_TRUE(near(rgb(1.1f, -1.1f), {0, 0, 0})) << "the cleared corner";
    // Each handle: the light's colour inside, a ring in white for the selected light, else grey.
    for (int i = 0; i < 3; ++i) {
        const Vec4 at = cubes->mLightPositions[i], c = cubes->mLightColors[i];
        EXPECT_TRUE(near(rgb(at.x, at.y), {byte(c.x), byte(c.y), byte(c.z)})) << "light " << i;
        // Light 0 is the one selected in a fresh mode.
        const int ring = i == 0 ? 255 : 128;
        EXPECT_TRUE(near(rgb(at.x, at.y - 0.13f), {ring, ring, ring})) << "light " << i;
    }
    pane->hide();
    // Reading the preview left its context current, and what follows needs the canvas's.
    glWidget()->makeCurrent();
}

// ---- The pane

class CubePaneTest : public CubeModeTest {
protected:
    void SetUp() override
    {
        CubeModeTest::SetUp();
        app().setCurrentDrawer("Shards");
        shards = dynamic_cast<ShardDrawer*>(app().getCurrentDrawer());
        ASSERT_NE(shards, nullptr);
        app().createRenderModeUndoState(true, false);
        undoCount = app().getUndoCount();
        pane->attachColorPickers(&pickers);
    }
    void TearDown() override
    {
        // The pane lets go of the pickers before the base fixture destroys the mode.
        pane->attachColorPickers(nullptr);
        shards->resetToNew();
        app().setCurrentDrawer("Standard");
        CubeModeTest::TearDown();
    }
    int newUndoPoints() const { return app().getUndoCount() - undoCount; }

    ColorPickerHost pickers{nullptr};
    ShardDrawer* shards = nullptr;
    int undoCount = 0;
};

TEST_F(CubePaneTest, FormHoldsItsControls)
{
    EXPECT_EQ(pane->objectName(), "CubeDrawer");
    EXPECT_EQ(pane->windowTitle(), "CubeDrawer");
    EXPECT_EQ(ui->label->text(), "Local");
    EXPECT_EQ(ui->label_3->text(), "Global");
    EXPECT_EQ(ui->label_2->text(), "Light Type:");
    EXPECT_EQ(ui->label_4->text(), "Click and drag light sources to move them");
    EXPECT_EQ(ui->label_5->text(), "Cube Preview Color:");
    EXPECT_EQ(ui->label_6->text(), "Light Color");
    EXPECT_EQ(ui->mColorPickButton->text(), "Color");
    EXPECT_EQ(ui->mLocalitySlider->maximum(), 100);
    // The maximum of 100, a fully local light, sits at the end where a slider normally has its
    // minimum. The keys and the wheel are turned round as well.
    EXPECT_TRUE(ui->mLocalitySlider->invertedAppearance());
    EXPECT_TRUE(ui->mLocalitySlider->invertedControls());
    EXPECT_TRUE(ui->mWhiteBox->isChecked());
    EXPECT_EQ(pane->getGLWidget(), ui->mGLWidget);
    EXPECT_EQ(ui->mGLWidget->minimumSize(), QSize(140, 140));
    EXPECT_TRUE(pane->hasMouseTracking());
    // Setting the mode does not touch the pane by itself; updateUI brings the buttons in line.
    cubes->setUseColorPreview(true);
    pane->updateUI();
    EXPECT_TRUE(ui->mColorBox->isChecked());
    EXPECT_FALSE(ui->mWhiteBox->isChecked());
    // A pane handed a drawer of another kind keeps no cube drawer.
    CubeDrawerWidget other;
    other.setDrawer(shards);
    EXPECT_EQ(other.mCubeDrawer, nullptr);
}

TEST_F(CubePaneTest, TheLocalitySliderSetsTheLightLiveWithOneUndoPointOnRelease)
{
    cubes->mCurrentLight = 1;
    ui->mLocalitySlider->setSliderDown(true);
    ui->mLocalitySlider->setValue(37);
    // The slider counts in hundredths, and each step reaches the selected light while it is still
    // held down.
    EXPECT_FLOAT_EQ(cubes->mLocalities[1], 0.37f);
    ui->mLocalitySlider->setValue(42);
    EXPECT_FLOAT_EQ(cubes->mLocalities[1], 0.42f);
    EXPECT_FLOAT_EQ(cubes->mLocalities[0], 0) << "only the selected light";
    EXPECT_EQ(newUndoPoints(), 0);
    // Gives the release a change in the current mode to record; without one no point would be
    // added.
    shards->mNumerator += 1;
    ui->mLocalitySlider->setSliderDown(false);
    EXPECT_EQ(newUndoPoints(), 1);
}

TEST_F(CubePaneTest, TheRadioButtonsSwitchThePreviewColourWithoutAnUndoPoint)
{
    // With a change waiting in the current mode, a request for an undo point would be recorded. A
    // count of 0 therefore shows that the buttons make none.
    shards->mNumerator += 1;
    ui->mColorBox->click();
    EXPECT_TRUE(cubes->getUseColorPreview());
    ui->mWhiteBox->click();
    EXPECT_FALSE(cubes->getUseColorPreview());
    EXPECT_EQ(newUndoPoints(), 0);
}

TEST_F(CubePaneTest, PickedColoursReachTheSelectedLightAndACancelGivesItsColourBack)
{
    cubes->mCurrentLight = 1;
    cubes->setCurrentColor(Vec4(0.5f, 0.25f, 0.1f, 1));
    // The picker is shared, so the pane must ignore colours sent while it is not the picker's
    // client.
    pickers.mColorPickerClient = nullptr;
    emit pickers.getColorPicker()->currentColorChanged(QColor(0, 0, 255));
    EXPECT_EQ(cubes->getCurrentColor(), Vec4(0.5f, 0.25f, 0.1f, 1)) << "another client's colour";
    // The click makes the pane the client and opens the picker on the light's present colour, the
    // one a cancel returns to.
    ui->mColorPickButton->click();
    EXPECT_EQ(pickers.mColorPickerClient, pane);
    emit pickers.getColorPicker()->currentColorChanged(QColor(0, 0, 255));
    EXPECT_EQ(cubes->mLightColors[1], Vec4(0, 0, 1, 1));
    EXPECT_EQ(cubes->mLightColors[0], Vec4(1, 1, 1, 1));
    // A cancel gives back the colour as the picker held it, in whole 255ths: 0.5 comes back as
    // 127, 0.25 (63.75) as 63 and 0.1 (25.5) as 25.
    emit pickers.getColorPicker()->rejected();
    const Vec4 back = cubes->mLightColors[1];
    EXPECT_FLOAT_EQ(back.x, 127 / 255.0f) << "truncated to 1/255";
    EXPECT_FLOAT_EQ(back.y, 63 / 255.0f);
    EXPECT_FLOAT_EQ(back.z, 25 / 255.0f);
    EXPECT_FLOAT_EQ(back.w, 1);
    EXPECT_EQ(newUndoPoints(), 0);
}

} // namespace
