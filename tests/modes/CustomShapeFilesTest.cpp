// Custom cell shapes as records and files: the hash and bounds, .fvc files written
// and read back, element names in any case, too few corners, hostile files, and
// the SVG outlines the import reads.
#include "modes/CustomFixture.h"
#include "support/LogTail.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using QMath::Vec3;

namespace {

std::string shapeFile(const std::string& body) { return "<?xml version=\"1.0\" ?>\n<shape>" + body + "</shape>\n"; }

// The z of 5 is a value no test expects back: the corners compared with these files are all
// written with z 0.
std::string pointXml(float x, float y)
{
    return "<point><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y><z>5</z></point>";
}

// Three corners are the fewest a shape file may have, so a bad element added to them is the only
// fault in its file.
const std::string kTriangle = pointXml(0, 0) + pointXml(1, 0) + pointXml(0, 1);

class CustomShapeFilesTest : public CustomTest {
protected:
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = testfiles::inHome(name);
        EXPECT_TRUE(testfiles::writeFile(path, bytes));
        return path;
    }
};

// The hash stands for the tiling, so name, flags, path and z stay out of it. Code that has to
// notice a new name must compare the name as well, as the two-corner test does.
TEST_F(CustomShapeFilesTest, HashIdentifiesTheGeometryAlone)
{
    CustomShape shape = CustomDrawer::builtInPresets()[3];
    CustomShape other = shape;
    other.name = "another";
    other.isUserShape = !shape.isUserShape;
    other.isSaved = !shape.isSaved;
    other.filePath = "/somewhere.fvc";
    for (Vec3& p : other.points)
        p.z = 7;
    EXPECT_EQ(other.hash(), shape.hash());
    const auto differs = [&](auto change) {
        CustomShape changed = shape;
        change(changed);
        return changed.hash() != shape.hash();
    };
    EXPECT_TRUE(differs([](CustomShape& s) { s.points[2].x += 0.01f; }));
    EXPECT_TRUE(differs([](CustomShape& s) { s.points.pop_back(); }));
    EXPECT_TRUE(differs([](CustomShape& s) { s.rowVFlip = 1; }));
    EXPECT_TRUE(differs([](CustomShape& s) { s.rowAngleDelta = 3; }));
    EXPECT_TRUE(differs([](CustomShape& s) { s.verticalSpacing = 2; }));

    const QMath::Vec4 box = shapeOf({{-1, 2, 0}, {3, -4, 0}, {0, 0, 0}}).bounds();
    EXPECT_EQ(box, QMath::Vec4(-1, -4, 3, 2));
    // With no corners the box stays inside out, lows at 9999 and highs at -9999, so its width
    // comes to -19998. Check that there are corners before using it as a size.
    EXPECT_EQ(CustomShape().bounds(), QMath::Vec4(9999, 9999, -9999, -9999));
}

TEST_F(CustomShapeFilesTest, SavedShapeReadsBackWithCornersLayoutAndFlips)
{
    // These fractions and the layout values below are exact in binary, so the trip through decimal
    // text can be checked with EXPECT_EQ and no tolerance.
    CustomShape shape = shapeOf({{0.25f, 0.5f, 0}, {-0.75f, 0.125f, 0}, {0.5f, -0.625f, 0}, {1, 1, 0}});
    shape.name = "kept out of the file";
    shape.rowOffset = 0.25f;
    shape.columnAspect = 1.5f;
    shape.verticalSpacing = 0.75f;
    shape.colHFlip = 1;
    shape.rowVFlip = 1;
    shape.colAngleDelta = 15;
    shape.rowAngleDelta = -30;
    custom->setShape(shape, false);
    const std::string path = testfiles::inHome("shape.fvc");
    ASSERT_TRUE(custom->saveShape(path).ok());

    const CustomShape read = CustomDrawer::readShapeFile(path);
    expectCorners(read.points, shape.points, "read back");
    EXPECT_EQ(read.name, "");
    EXPECT_EQ(read.rowOffset, 0.25f);
    EXPECT_EQ(read.columnAspect, 1.5f);
    EXPECT_EQ(read.verticalSpacing, 0.75f);
    EXPECT_EQ(read.colHFlip, 1);
    EXPECT_EQ(read.colVFlip, 0);
    EXPECT_EQ(read.rowHFlip, 0);
    EXPECT_EQ(read.rowVFlip, 1);
    EXPECT_EQ(read.colAngleDelta, 15.0f);
    EXPECT_EQ(read.rowAngleDelta, -30.0f);
    // A shape read from a file is marked as the user's and as not saved, and remembers its path;
    // an imported SVG outline gets the opposite flags.
    EXPECT_TRUE(read.isUserShape);
    EXPECT_FALSE(read.isSaved);
    EXPECT_EQ(read.filePath, path);
    EXPECT_EQ(read.hash(), custom->mShape.hash());
    // The statement listing rides along as a comment.
    EXPECT_NE(testfiles::readFile(path).find("addPoint(Vec3(0.250000, 0.500000, 0));"), std::string::npos);
}

TEST_F(CustomShapeFilesTest, SaveIntoAMissingFolderFailsAndSaysSo)
{
    const Util::Result saved = custom->saveShape(testfiles::inHome("no such folder/shape.fvc"));
    EXPECT_FALSE(saved.ok());
    EXPECT_FALSE(saved.message().empty());
}

TEST_F(CustomShapeFilesTest, ElementNamesMatchInAnyCase)
{
    // The elements and the fields have different names: offset fills rowOffset, spacing fills
    // columnAspect and vSpacing fills verticalSpacing.
    const std::string body = "<OFFSET>0.25</OFFSET><Spacing>2</Spacing><VSPACING>3</VSPACING>"
                             "<ColHFlip>1</ColHFlip><ROWANGLEDELTA>45</ROWANGLEDELTA>";
    const std::string path = write("cases.fvc", shapeFile(body + kTriangle));
    const CustomShape read = CustomDrawer::readShapeFile(path);
    ASSERT_EQ(read.points.size(), 3u);
    EXPECT_EQ(read.rowOffset, 0.25f);
    EXPECT_EQ(read.columnAspect, 2.0f);
    EXPECT_EQ(read.verticalSpacing, 3.0f);
    EXPECT_EQ(read.colHFlip, 1);
    EXPECT_EQ(read.rowAngleDelta, 45.0f);
}

TEST_F(CustomShapeFilesTest, TwoCornersAreRefusedAndThreeTakeTheDefaults)
{
    TiXmlDocument two;
    // The offset is valid and stands before the corners, so a reader that assigned fields as it
    // met them would have changed the target before finding only two corners.
    two.Parse(shapeFile("<offset>0.1</offset>" + pointXml(0, 0) + pointXml(1, 0)).c_str());
    CustomShape target = CustomDrawer::builtInPresets()[1];
    const unsigned int before = target.hash();
    LogTail log;
    EXPECT_FALSE(target.fromXML(two.FirstChildElement("shape")));
    EXPECT_TRUE(log.has("Trying to create a custom shape from invalid XML.\n"));
    EXPECT_EQ(target.hash(), before);
    EXPECT_EQ(target.name, "Circles");

    TiXmlDocument three;
    three.Parse(("<shape name=\"Tri\">" + kTriangle + "</shape>").c_str());
    // The next file has no offset. Getting 0.5 afterwards shows that a missing element resets its
    // field to the default instead of keeping what the target had.
    target.rowOffset = 0.9f;
    ASSERT_TRUE(target.fromXML(three.FirstChildElement("shape")));
    EXPECT_EQ(target.name, "Tri");
    expectCorners(target.points, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "three corners");
    EXPECT_EQ(target.rowOffset, 0.5f);
    EXPECT_EQ(target.columnAspect, 1.0f);
    EXPECT_EQ(target.verticalSpacing, 1.0f);
    EXPECT_EQ(target.colHFlip + target.colVFlip + target.rowHFlip + target.rowVFlip, 0);
    EXPECT_EQ(target.colAngleDelta, 0.0f);
    EXPECT_TRUE(target.isUserShape);
    EXPECT_FALSE(target.isSaved);
}

TEST_F(CustomShapeFilesTest, HostileShapeFilesLoadNothingAndSaySo)
{
    std::string many;
    // At 23 bytes a point this makes 2.3 million bytes of well-formed elements, so the count is
    // the fault and not the syntax.
    for (int i = 0; i < 100000; ++i)
        many += "<point><x>1</x></point>";
    // The value 1e39 is an ordinary decimal but lies beyond the largest float, about 3.4e38, so it
    // becomes infinite as a corner. Zero and negative spacings are readable numbers too and have
    // to be refused by their value.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"ten megabytes", shapeFile(kTriangle + std::string(10 << 20, ' '))},
        {"100 000 points", shapeFile(many)},
        {"nan offset", shapeFile("<offset>nan</offset>" + kTriangle)},
        {"infinite corner", shapeFile(kTriangle + "<point><x>1e39</x><y>0</y></point>")},
        {"zero spacing", shapeFile("<spacing>0</spacing>" + kTriangle)},
        {"negative row spacing", shapeFile("<vSpacing>-1</vSpacing>" + kTriangle)},
        {"no shape element", "<shapes>" + kTriangle + "</shapes>"},
        {"no xml", "\x01\x02garbage<<"},
    };
    for (const auto& c : cases) {
        const std::string path = write(std::string(c.name) + ".fvc", c.bytes);
        // readShapeFile returns a shape and no error, so fewer than three points is how a caller
        // recognises a failure.
        EXPECT_LT(CustomDrawer::readShapeFile(path).points.size(), 3u) << c.name;
        const unsigned int before = custom->mShape.hash();
        // The answerer must exist before the drop, because a modal dialog would otherwise hold up
        // the test. A new one for each file makes the count of one text stand for that file alone.
        testsupport::ModalAnswerer answerer;
        custom->droppedFile(path);
        EXPECT_EQ(custom->mShape.hash(), before) << c.name;
        ASSERT_EQ(answerer.texts().size(), 1) << c.name;
        EXPECT_TRUE(answerer.texts()[0].contains("There was a problem loading the preset file")) << c.name;
    }
}

struct SvgCase {
    const char* name;
    std::string body;
    std::string failure;
    std::vector<Vec3> corners;
};

// The corners' box is centred on the origin and y is turned over, since SVG's y runs down. Boxes
// of 3 and 10 units are scaled to 2, while one of 1 unit keeps its size. In the ten-unit triangle
// (10, 10) becomes ((10 - 5) * 0.2, (5 - 10) * 0.2) = (1, -1).
TEST_F(CustomShapeFilesTest, SvgOutlinesImportAsCentredScaledCorners)
{
    const float s = 2.0f / 3.0f;
    // Five numbers are too few for three corners; seven make three and the last is dropped. In
    // L1-1l-1-0 the small l is relative, so (1, -1) plus (-1, 0) gives (0, -1), which lands at
    // (-0.5, 0.5) after centring.
    const SvgCase cases[] = {
        {"ten-unit triangle", "<polygon points=\"0,0 10,0 10,10\"/>", "", {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}},
        {"repeated first corner", "<polygon points=\"0,0 10,0 10,10 0,0\"/>", "", {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}},
        {"path over polygon", "<polygon points=\"0,0 10,0 10,10\"/><path d=\"M0 0 L1 0 L0 1 Z\"/>", "",
         {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}}},
        {"nested polygon unseen", "<g><polygon points=\"0,0 10,0 10,10\"/></g>",
         "Didn't find any Polygon elements in the SVG file.  We can't handle curved lines (paths) at the moment", {}},
        {"a minus starts a number", "<path d=\"M0 0L1-1l-1-0\"/>", "",
         {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}},
        {"five numbers", "<polygon points=\"0,0 1,0 1\"/>", "Not enough values found in the file!", {}},
        {"seven numbers", "<polygon points=\"0 0, 3 0, 3 3, 9\"/>", "",
         {{-1.5f * s, 1.5f * s, 0}, {1.5f * s, 1.5f * s, 0}, {1.5f * s, -1.5f * s, 0}}},
        {"two corners", "<path d=\"M0 0L1-1\"/>", "Didn't find enough points in shape!", {}},
        {"no number", "<polygon points=\"0,0 nan,1 1,1 1,0\"/>", "Not enough values found in the file!", {}},
    };
    for (const SvgCase& c : cases) {
        const std::string path = write("outline.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">" + c.body + "</svg>");
        // The target starts as a filled preset, so the empty corners and name expected of the
        // failing cases show that a failed import clears it. A failed fromXML, in contrast, leaves
        // its target as it was.
        CustomShape shape = CustomDrawer::builtInPresets()[0];
        EXPECT_EQ(CustomDrawer::importSVGShape(path, shape), c.failure) << c.name;
        expectCorners(shape.points, c.corners, c.name);
        EXPECT_EQ(shape.name, "") << c.name;
        EXPECT_FALSE(shape.isUserShape) << c.name;
        EXPECT_TRUE(shape.isSaved) << c.name;
    }
    const std::string notSvg = write("drawing.svg", "<html><polygon points=\"0,0 10,0 10,10\"/></html>");
    CustomShape shape;
    EXPECT_EQ(CustomDrawer::importSVGShape(notSvg, shape), "No \"SVG\" tag found in document!");
    EXPECT_EQ(CustomDrawer::importSVGShape(testfiles::inHome("missing.svg"), shape), "Couldn't open the file");
}

TEST_F(CustomShapeFilesTest, CubicCurvesGiveSevenSamplesEach)
{
    const std::string path = write("curve.svg", "<SVG><path d=\"M0,0 C0,10 10,10 10,0\"/></SVG>");
    CustomShape shape;
    ASSERT_EQ(CustomDrawer::importSVGShape(path, shape), "");
    // The start and seven samples, the last of them the end point.
    ASSERT_EQ(shape.points.size(), 8u);
    // The samples at t = 3/7 and 4/7 are the highest (7.347); the box of width 10
    // scales by 2 / 10 about its centre.
    const float top = 30.0f * 12.0f / 49.0f * 0.1f;
    // Sample k sits at t = k / 7, so points[3] is t = 3/7. There x = 30 * t * t * (1 - t) + 10 * t
    // * t * t = 1350/343, about 3.94, which lands at about -0.21. With y turned over, the curve's
    // highest y comes out as -top.
    expectCorners({shape.points[0], shape.points[3], shape.points[7]},
                  {{-1, top, 0}, {(1350.0f / 343.0f - 5.0f) * 0.2f, -top, 0}, {1, top, 0}}, "cubic samples");
}

TEST_F(CustomShapeFilesTest, LoadingChoosesTheReaderByExtensionAndMakesOneUndoStep)
{
    const std::string svg = write("upper.SVG", "<svg><polygon points=\"0,0 10,0 10,10\"/></svg>");
    ASSERT_TRUE(custom->loadCustomShape(svg));
    expectCorners(custom->mPoints, {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, "capital SVG");

    // An .fvc named with .svg inside is imported as an outline as well.
    const std::string inside = write("a.svg.fvc", "<svg><polygon points=\"0,0 4,0 0,4\"/></svg>");
    ASSERT_TRUE(custom->loadCustomShape(inside));
    expectCorners(custom->mPoints, {{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}}, ".svg inside the name");

    testsupport::ModalAnswerer answerer;
    const std::string broken = write("broken.svg", "<svg><polygon points=\"0 0 1\"/></svg>");
    EXPECT_FALSE(custom->loadCustomShape(broken));
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts()[0].contains("Not enough values found in the file!"));
    // These are still the corners of the four-unit triangle loaded before, centred on (2, 2) and
    // halved: a failed load must not touch the mode's shape.
    expectCorners(custom->mPoints, {{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}}, "kept after a failure");
}

TEST_F(CustomShapeFilesTest, OpeningAShapeFileMakesTheModeCurrentOnlyWhenItLoaded)
{
    app().setCurrentDrawer("Standard");
    // Half of kTriangle ends inside the second point, so the file has one whole corner and
    // elements left unclosed.
    const std::string broken = write("broken.fvc", shapeFile(kTriangle.substr(0, kTriangle.size() / 2)));
    {
        testsupport::ModalAnswerer answerer;
        app().loadCustomShape(broken);
        EXPECT_EQ(answerer.texts().size(), 1);
    }
    // The switch of mode has to follow a successful load; made first, a broken file would already
    // have taken the user out of Standard.
    EXPECT_EQ(app().getCurrentDrawer()->getName(), "Standard");
    app().loadCustomShape(write("good.fvc", shapeFile(kTriangle)));
    EXPECT_EQ(app().getCurrentDrawer(), custom);
    expectCorners(custom->mPoints, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "opened");
}

} // namespace
