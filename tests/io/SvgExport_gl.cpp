// The SVG export read back with TinyXML: cells as polygons or as one bled path per
// colour group, layers as groups, embedded images, snapping, names that need escaping,
// numbers under a decimal-comma locale, the outline tracer, and a file that cannot be
// written.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"
#include "support/GridSize.h"
#include "support/ModalAnswerer.h"
#include "support/StartedApp.h"
#include "support/TestFiles.h"

#include <QByteArray>
#include <QImage>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Loop = std::vector<QMath::Vec3>;

// Canvas units to output units for both the exports and toOutput(), so a test that compares the
// two has to leave the zoom of settings() alone. The snapping and locale tests set their own zoom
// and compare no traced points.
constexpr float kZoom = 10.0f;

// A test paints cells straight into a cel, exports with exportParsed() and looks at the elements
// through all() and subpaths(). Those elements belong to mDoc, so another exportParsed() in the
// same test makes the earlier pointers invalid.
class SvgExportTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        app().newFile();
        // With mode 1 the export writes no background rect, with mode 0 it writes one, so elements
        // can be counted without it.
        app().getDocData().canvasMode = 1;
        // Three columns of three rows, away from the grid's corner.
        testsupport::setCanvas(1, 2, 4, 5);
    }
    void TearDown() override { app().newFile(); }

    static void paint(int x, int y, uint32_t rgba, Cel* cel = nullptr)
    {
        // The value is copied byte by byte, so on a little-endian machine its lowest byte is red:
        // 0xFF0080FF becomes FF 80 00 FF, an opaque #ff8000. Without a cel the current one is
        // painted. The position is not checked against the grid.
        cel = cel ? cel : app().getCurrentCel();
        std::memcpy(cel->favels()[x + y * FavelApp::FAVEL_WIDTH].color, &rgba, 4);
    }
    static int flat(int x, int y) { return x + y * FavelApp::FAVEL_WIDTH; }

    static ExportSettings settings(bool grouping)
    {
        // Bleed and snapping keep the defaults of ExportSettings; a test that depends on their
        // value sets it itself.
        ExportSettings s;
        s.zoom = kZoom;
        s.svgGroupColors = grouping;
        s.svgCombine = true;
        return s;
    }

    // Exports to a file and parses it; the text stays in mText.
    TiXmlElement* exportParsed(const ExportSettings& s)
    {
        // The name is the same each time, so a second export in a test replaces the first.
        const std::string path = testfiles::inHome("drawing.svg");
        EXPECT_TRUE(app().exportSVG(path, s));
        mText = testfiles::readFile(path);
        // Parse() appends to what the document already holds. Without the Clear() a second export
        // would land behind the first, and RootElement() would still give the first one's root.
        mDoc.Clear();
        mDoc.Parse(mText.c_str());
        EXPECT_FALSE(mDoc.Error()) << mDoc.ErrorDesc() << "\n" << mText;
        return mDoc.RootElement();
    }

    static void collect(TiXmlElement* e, const char* name, std::vector<TiXmlElement*>& out)
    {
        // Depth first, so the matches come in document order, which the tests that index polygons
        // rely on. The element passed in is not matched itself, and a null one gives an empty
        // result.
        for (TiXmlElement* c = e ? e->FirstChildElement() : nullptr; c; c = c->NextSiblingElement()) {
            if (c->ValueStr() == name)
                out.push_back(c);
            collect(c, name, out);
        }
    }
    static std::vector<TiXmlElement*> all(TiXmlElement* root, const char* name)
    {
        std::vector<TiXmlElement*> out;
        collect(root, name, out);
        return out;
    }

    // The subpaths of a path's d, points in output units.
    static std::vector<Loop> subpaths(const char* d)
    {
        std::vector<Loop> loops;
        std::istringstream in(d ? d : "");
        std::string token;
        // Tokens are split at white space: "M 0.00,0.00 L 10.00,0.00 z" gives one loop of two
        // points. The z adds no point, so a closing repeat is in the loop only if the path spells
        // it out.
        while (in >> token) {
            if (token == "M")
                loops.emplace_back();
            else if (token != "L" && token != "z" && !loops.empty()) {
                float x = 0, y = 0;
                // Both numbers must be read, so a command letter other than M, L and z fails here
                // instead of being skipped. sscanf follows the numeric locale, so this needs one
                // with a decimal point.
                EXPECT_EQ(std::sscanf(token.c_str(), "%f,%f", &x, &y), 2) << token;
                loops.back().push_back(QMath::Vec3(x, y, 0));
            }
        }
        return loops;
    }

    // A traced loop in output units, as the export writes its points.
    static Loop toOutput(const Loop& canvas)
    {
        // The canvas has y running up and SVG has it running down, hence the changed sign.
        Loop out;
        for (const QMath::Vec3& p : canvas)
            out.push_back(QMath::Vec3(p.x * kZoom, -(p.y * kZoom), 0));
        return out;
    }

    // The tracer that supplies the expected outlines. The export tests only compare against it;
    // its own point counts are checked in the last test.
    static FavelDrawer& drawer() { return *app().getCurrentDrawer(); }

    std::string mText;
    TiXmlDocument mDoc;
    testsupport::ModalAnswerer mAnswerer;
};

// The six cells around (2, 3), whose row is odd.
std::vector<QMath::IVec2> ringAround23()
{
    // The neighbour offsets depend on the parity of the row, so a centre in an even row would need
    // table 0. The centre is not in the list, which is what leaves a hole when the ring is
    // painted.
    std::vector<QMath::IVec2> ring;
    for (int e = 0; e < 6; ++e)
        ring.push_back(QMath::IVec2(2 + Favel::standardNeighbors[1][e][0], 3 + Favel::standardNeighbors[1][e][1]));
    return ring;
}

TEST_F(SvgExportTest, WithoutGroupingEachVisibleCellIsOnePolygonAndTheJobRecordsTheExport)
{
    paint(1, 2, 0xFF0080FFu);
    // The bytes are 10 20 30 80, so the fill is #102030 and the opacity 128 / 255, written as
    // 0.50.
    paint(3, 4, 0x80302010u);
    TiXmlElement* root = exportParsed(settings(false));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ValueStr(), "svg");
    EXPECT_TRUE(all(root, "rect").empty()) << "a transparent canvas has no background";
    const std::vector<TiXmlElement*> polygons = all(root, "polygon");
    ASSERT_EQ(polygons.size(), 2u) << mText;
    EXPECT_NE(std::string(polygons[0]->Attribute("style")).find("fill:#ff8000;"), std::string::npos);
    EXPECT_NE(std::string(polygons[1]->Attribute("style")).find("fill:#102030;fill-opacity:0.50"), std::string::npos);
    // A successful export leaves its settings in the job, path included. The test with the
    // unwritable file checks the opposite case.
    const ExportSettings& job = app().mExport.settings;
    EXPECT_EQ(job.type, 1);
    EXPECT_EQ(job.path, testfiles::inHome("drawing.svg"));
    EXPECT_FALSE(job.unconfirmed);

    // The next export clears mDoc, so root and polygons must not be used from here on.
    app().getDocData().canvasMode = 0;
    EXPECT_EQ(all(exportParsed(settings(false)), "rect").size(), 1u) << "a coloured canvas has its background";
}

TEST_F(SvgExportTest, AHiddenLayerIsWrittenHiddenOrLeftOut)
{
    Layer* hidden = app().addLayer(Layer::LayerPlain);
    hidden->mStatic.name = "Hidden";
    // Painted into the hidden layer's own cel, so its group holds exactly one polygon and the
    // other layer stays empty.
    paint(2, 3, 0xFF00FF00u, hidden->getCelAtFrame(0));
    hidden->mStatic.visible = false;
    for (const bool include : {true, false}) {
        ExportSettings s = settings(false);
        s.includeHiddenLayers = include;
        TiXmlElement* group = nullptr;
        for (TiXmlElement* g : all(exportParsed(s), "g"))
            if (g->Attribute("id") && std::string(g->Attribute("id")) == "Hidden")
                group = g;
        // The group must be there exactly when hidden layers are included; left out means no group
        // at all, not an empty one.
        ASSERT_EQ(group != nullptr, include) << mText;
        if (group) {
            ASSERT_NE(group->Attribute("display"), nullptr);
            EXPECT_STREQ(group->Attribute("display"), "none");
            EXPECT_EQ(all(group, "polygon").size(), 1u);
        }
    }
}

TEST_F(SvgExportTest, AnEmptyGroupIsWrittenClosed)
{
    Layer* group = app().addLayer(Layer::LayerGroup);
    ASSERT_NE(group, nullptr);
    group->mStatic.name = "Empty Group";
    TiXmlElement* found = nullptr;
    for (TiXmlElement* g : all(exportParsed(settings(false)), "g"))
        if (g->Attribute("id") && std::string(g->Attribute("id")) == "Empty Group")
            found = g;
    ASSERT_NE(found, nullptr) << mText;
    EXPECT_EQ(found->FirstChild(), nullptr);
    // The parsed tree cannot tell <g/> from <g></g>, so the raw text is searched for a separate
    // closing tag. The newline between the tags does not count as a child above, as TinyXML drops
    // text that is only white space.
    EXPECT_TRUE(std::regex_search(mText, std::regex("id=\"Empty Group\" transform=\"matrix\\([^)]*\\)\">\n</g>")))
        << mText;
}

TEST_F(SvgExportTest, EachLayerWritesTheCelItShowsAtTheRenderFrame)
{
    app().setNumAnimationFrames(2);
    const int layer = app().getCurrentLayer();
    paint(2, 3, 0xFF0000FFu);
    Cel* second = app().addCel(layer, 1, Cel::FavelCel);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->favels(), nullptr);
    // The same cell is red in frame 0 and blue in frame 1. A single blue polygon then shows both
    // that frame 1 was taken and that frame 0 was not written beneath it.
    paint(2, 3, 0xFFFF0000u, second);
    app().setFrame(1);
    const std::vector<TiXmlElement*> polygons = all(exportParsed(settings(false)), "polygon");
    ASSERT_EQ(polygons.size(), 1u) << mText;
    EXPECT_NE(std::string(polygons[0]->Attribute("style")).find("fill:#0000ff"), std::string::npos) << mText;
}

TEST_F(SvgExportTest, CombiningWritesALoneCellBareABlockAsOneSubpathAndARingAsTwo)
{
    paint(1, 4, 0xFF00FF00u); // alone: no neighbour of its colour
    for (const QMath::IVec2 c : {QMath::IVec2(2, 2), QMath::IVec2(3, 2), QMath::IVec2(2, 3)})
        paint(c.x, c.y, 0xFFFF0000u);
    TiXmlElement* root = exportParsed(settings(true));
    const std::vector<TiXmlElement*> paths = all(root, "path");
    ASSERT_EQ(paths.size(), 1u) << mText;
    EXPECT_EQ(subpaths(paths[0]->Attribute("d")).size(), 1u);
    const std::vector<TiXmlElement*> polygons = all(root, "polygon");
    ASSERT_EQ(polygons.size(), 1u) << mText;
    EXPECT_NE(polygons[0]->Parent()->ToElement()->Attribute("transform"), nullptr)
        << "the lone cell sits in its layer's group";

    // A new document drops the first painting, so the canvas is set up again as in SetUp(). The
    // elements found so far end with the next export.
    app().newFile();
    app().getDocData().canvasMode = 1;
    testsupport::setCanvas(1, 2, 4, 5);
    std::vector<int> group;
    for (const QMath::IVec2 c : ringAround23()) {
        paint(c.x, c.y, 0xFFFF0000u);
        group.push_back(flat(c.x, c.y));
    }
    ExportSettings s = settings(true);
    s.svgBleed = 0.1f;
    const std::vector<TiXmlElement*> ring = all(exportParsed(s), "path");
    ASSERT_EQ(ring.size(), 1u) << mText;
    const std::vector<Loop> bled = subpaths(ring[0]->Attribute("d"));
    // The same cells traced without bleed are the reference. The loop below first makes sure that
    // the outer loop comes first and the hole second, since the bled loops are compared by that
    // index.
    const std::vector<Loop> traced = drawer().getMultipleLinesForFavelGroup(group);
    ASSERT_EQ(bled.size(), 2u);
    ASSERT_EQ(traced.size(), 2u);
    const Loop outer = toOutput(traced[0]), hole = toOutput(traced[1]);
    for (const QMath::Vec3& p : hole)
        ASSERT_TRUE(Util::pointInsidePolygon(p, outer.data(), int(outer.size()))) << "the second loop is the hole";
    // Bleed pushes the edge away from the filled cells: outwards on the outer loop, into the
    // opening on the hole. A shift with the wrong sign would fail both loops, and one that treats
    // the two loops alike would fail one of them.
    for (const QMath::Vec3& p : bled[0])
        EXPECT_FALSE(Util::pointInsidePolygon(p, outer.data(), int(outer.size()))) << "the outside grows";
    for (const QMath::Vec3& p : bled[1])
        EXPECT_TRUE(Util::pointInsidePolygon(p, hole.data(), int(hole.size()))) << "the hole shrinks";
}

TEST_F(SvgExportTest, BleedZeroWritesTheTracedCornersTimesTheZoom)
{
    std::vector<int> group;
    for (const QMath::IVec2 c : {QMath::IVec2(2, 2), QMath::IVec2(3, 2), QMath::IVec2(2, 3)}) {
        paint(c.x, c.y, 0xFFFF0000u);
        group.push_back(flat(c.x, c.y));
    }
    ExportSettings s = settings(true);
    s.svgBleed = 0.0f;
    const std::vector<TiXmlElement*> paths = all(exportParsed(s), "path");
    ASSERT_EQ(paths.size(), 1u) << mText;
    const std::vector<Loop> written = subpaths(paths[0]->Attribute("d"));
    const std::vector<Loop> traced = drawer().getMultipleLinesForFavelGroup(group);
    ASSERT_EQ(written.size(), 1u);
    ASSERT_EQ(traced.size(), 1u);
    const Loop expected = toOutput(traced[0]);
    // A traced loop repeats its first point at the end, and the path must write that repeat too.
    // The points are then compared by index, so start and direction have to agree as well.
    ASSERT_EQ(written[0].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Numbers are written with two decimals, which rounds by up to 0.005; the rest of the
        // tolerance is for float error.
        EXPECT_NEAR(written[0][i].x, expected[i].x, 0.006f) << i;
        EXPECT_NEAR(written[0][i].y, expected[i].y, 0.006f) << i;
    }
}

TEST_F(SvgExportTest, SnappingWritesWholeNumbers)
{
    paint(1, 2, 0xFF0080FFu);
    for (const QMath::IVec2 c : {QMath::IVec2(2, 2), QMath::IVec2(3, 2), QMath::IVec2(2, 3)})
        paint(c.x, c.y, 0xFFFF0000u);
    for (const bool grouping : {false, true}) {
        ExportSettings s = settings(grouping);
        // An uneven zoom keeps the corners from landing on whole numbers by themselves, which
        // would hide missing snapping.
        s.zoom = 7.3f;
        s.svgSnap = true;
        TiXmlElement* root = exportParsed(s);
        std::string numbers;
        // Without grouping the cells are all polygons; with it the lone cell is a polygon and the
        // block a path, so both ways of writing numbers are covered.
        for (TiXmlElement* e : all(root, "polygon"))
            numbers += std::string(e->Attribute("points")) + " ";
        for (TiXmlElement* e : all(root, "path"))
            numbers += std::string(e->Attribute("d")) + " ";
        const std::regex number("-?[0-9]+\\.[0-9]+");
        int count = 0;
        for (auto it = std::sregex_iterator(numbers.begin(), numbers.end(), number); it != std::sregex_iterator();
             ++it, ++count) {
            const std::string n = it->str();
            EXPECT_EQ(n.substr(n.size() - 3), ".00") << n;
        }
        // Without any match the loop above would check nothing and pass.
        EXPECT_GT(count, 0) << numbers;
    }
}

TEST_F(SvgExportTest, LayerNamesStayOneAttributeAndIdsStayUnique)
{
    // Each of these characters would end the attribute or break the XML if written raw. TinyXML
    // turns the entities back, so the ids are compared with the plain name, and the second layer
    // of that name gets "-2" appended.
    const std::string name = "a\"<b>&";
    app().getLayer(app().getCurrentLayer())->mStatic.name = name;
    app().addLayer(Layer::LayerPlain)->mStatic.name = name;
    std::vector<std::string> ids;
    for (TiXmlElement* g : all(exportParsed(settings(false)), "g"))
        if (g->Attribute("id"))
            ids.push_back(g->Attribute("id"));
    EXPECT_NE(std::find(ids.begin(), ids.end(), name), ids.end()) << mText;
    EXPECT_NE(std::find(ids.begin(), ids.end(), name + "-2"), ids.end()) << mText;
}

TEST_F(SvgExportTest, AnEmbeddedImageDecodesToItsPixels)
{
    ImageData image = ImageData::blank(2, 2);
    // Row by row from the top: red, green, then blue and a half-transparent white, so swapped
    // channels, rows or columns and a lost alpha all show.
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::memcpy(image.pixels, pixels, sizeof pixels);
    ASSERT_NE(app().addImageAsLayer(image, false, QMath::IVec2(9999, 9999)), nullptr);
    const std::vector<TiXmlElement*> images = all(exportParsed(settings(false)), "image");
    ASSERT_EQ(images.size(), 1u) << mText;
    const std::string href = images[0]->Attribute("xlink:href");
    const std::string prefix = "data:image/png;base64,";
    ASSERT_EQ(href.substr(0, prefix.size()), prefix);
    const QByteArray base64 = QByteArray::fromStdString(href.substr(prefix.size()));
    // Checked on its own because Qt decodes base64 without its padding too, so the pixels would
    // not reveal it.
    EXPECT_EQ(base64.size() % 4, 0) << "padded";
    const QImage decoded = QImage::fromData(QByteArray::fromBase64(base64), "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(decoded.size(), QSize(2, 2));
    EXPECT_EQ(decoded.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(decoded.pixel(1, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(decoded.pixel(0, 1), qRgba(0, 0, 255, 255));
    EXPECT_EQ(decoded.pixel(1, 1), qRgba(255, 255, 255, 128));
}

TEST_F(SvgExportTest, UnderADecimalCommaLocaleNumbersKeepTheirPointsAndTheLocaleStays)
{
    // Copied into a string, since a later setlocale() may overwrite the text it returned.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale (LOCPATH may name a folder holding one)";
    paint(2, 3, 0x80302010u);
    ExportSettings s = settings(false);
    s.zoom = 12.5f;
    TiXmlElement* root = exportParsed(s);
    // Read before the test restores the locale, as it is the export that must leave it as it was.
    // The restoring comes before the first ASSERT, which could otherwise return early and pass the
    // German locale on to later tests.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
    std::setlocale(LC_NUMERIC, before.c_str());
    const std::vector<TiXmlElement*> polygons = all(root, "polygon");
    ASSERT_EQ(polygons.size(), 1u) << mText;
    EXPECT_NE(std::string(polygons[0]->Attribute("style")).find("fill-opacity:0.50"), std::string::npos) << mText;
    // Each point is "x,y " with two decimals. With decimal commas a point would look like
    // "12,50,7,25" and not match.
    EXPECT_TRUE(std::regex_match(std::string(polygons[0]->Attribute("points")),
                                 std::regex("(-?[0-9]+\\.[0-9]{2},-?[0-9]+\\.[0-9]{2} )+")))
        << polygons[0]->Attribute("points");
}

TEST_F(SvgExportTest, AFileThatCannotBeWrittenIsNamedInAnAlertAndNotRecorded)
{
    // A marker: if the failed export recorded itself, this path would be replaced.
    app().mExport.settings.path = "earlier.svg";
    const std::string path = testfiles::inHome("missing/drawing.svg");
    EXPECT_FALSE(app().exportSVG(path, settings(false)));
    ASSERT_FALSE(mAnswerer.texts().isEmpty());
    EXPECT_TRUE(mAnswerer.texts().back().contains("drawing.svg")) << mAnswerer.texts().back().toStdString();
    EXPECT_EQ(app().mExport.settings.path, "earlier.svg");
}

// Square cells of side 1 in plain rows and columns, for the tracer's merging of straight runs.
class SquareGrid : public FavelDrawer {
public:
    // Called here and not left to the base constructor, where virtual calls would not yet reach
    // the overrides below.
    SquareGrid() { recalcLines(); }
    int numLines() override { return 4; }
    int getNumPoints() override { return 4; }
    QMath::Vec3 getPosForFavel(int x, int y) override { return QMath::Vec3(float(x), float(-y), 0); }
    QMath::Vec3 getFavelPoint(int k, int, int) override
    {
        // Offsets from the cell's centre, counter-clockwise from the top right with y up. Edge k
        // runs from corner k to corner k + 1, so edge 0 is the top, 1 the left, 2 the bottom and 3
        // the right, the order getNeighborForLine() must keep.
        static const QMath::Vec3 corners[4] = {{0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}};
        // Wraps negative numbers too: -1 gives 3, and 4 gives 0.
        return corners[((k % 4) + 4) % 4];
    }
    // Up, left, down, right, as entries of the neighbour table of the row's parity.
    int getNeighborForLine(int, int y, int slot) override
    {
        // The table belongs to a grid with shifted rows, so the entry straight above is 0 in an
        // even row and 1 in an odd one, and below it is 4 or 3. Left and right do not change.
        static const int directions[2][4] = {{0, 2, 4, 5}, {1, 2, 3, 5}};
        return slot >= 0 && slot < 4 ? directions[std::abs(y % 2)][slot] : -1;
    }
};

TEST_F(SvgExportTest, TheTracerMergesStraightRunsOfSquareEdgesAndNoHexagonEdges)
{
    SquareGrid squares;
    struct Case {
        const char* shape;
        std::vector<int> cells;
        size_t points; // corners plus the closing repeat
    };
    // Each shape has eight unit edges, so without merging each loop would have nine points.
    // Merged, the rectangles keep four corners and the L six, plus the repeat.
    const Case cases[] = {
        {"a row of three", {flat(1, 2), flat(2, 2), flat(3, 2)}, 5},
        {"a 2 x 2 block", {flat(1, 2), flat(2, 2), flat(1, 3), flat(2, 3)}, 5},
        {"an L of three", {flat(1, 2), flat(1, 3), flat(2, 3)}, 7},
    };
    for (const Case& c : cases) {
        const std::vector<Loop> loops = squares.getMultipleLinesForFavelGroup(c.cells);
        ASSERT_EQ(loops.size(), 1u) << c.shape;
        EXPECT_EQ(loops[0].size(), c.points) << c.shape;
        EXPECT_LT((loops[0].front() - loops[0].back()).length(), 0.01f) << c.shape;
    }
    // Twelve edges less the shared one on either side leave ten, and the repeat makes eleven.
    // Neighbouring hexagon edges always meet at an angle, so nothing may be merged.
    const std::vector<Loop> pair = drawer().getMultipleLinesForFavelGroup({flat(2, 2), flat(3, 2)});
    ASSERT_EQ(pair.size(), 1u);
    EXPECT_EQ(pair[0].size(), 11u) << "two hexagons have ten outer edges";
    EXPECT_TRUE(drawer().getMultipleLinesForFavelGroup({flat(2, 2)}).size() == 1u);
}

} // namespace
