/*
 * Checks brushes both as single records parsed from XML and as lists kept in a brush file. The
 * record tests pass child elements through one helper that wraps them in a root element, then
 * compare fields or hash() with a default-constructed brush. The file tests write brushes below
 * the test home folder and read them back, comparing names and categories separately because
 * hash() leaves those out. Clamping, fallbacks and failed writes are covered beside the ordinary
 * round trip.
 */
#include "brush/Brush.h"

#include "foundation/UtilFiles.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilXml.h"
#include "layers/ShaderProperties.h"

#include <tinyxml.h>

#include "support/ForgedPNG.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The brush read from the children of one Brush element.
Brush fromChildren(const std::string& children)
{
    TiXmlDocument document;
    document.Parse(("<Brush>" + children + "</Brush>").c_str());
    Brush brush;
    // EXPECT is used because gtest's ASSERT macros return without a value and so can't stand in a
    // function that returns a Brush. If parsing left no root element, fromXML would get null,
    // return false and be reported here.
    EXPECT_TRUE(brush.fromXML(document.RootElement()));
    return brush;
}

std::string tipPath()
{
    const std::string path = testfiles::inHome("tips/dot.png");
    // QImage::save doesn't create folders, so the folder has to exist before the tip is saved.
    QDir().mkpath(QString::fromStdString(testfiles::inHome("tips")));
    // The sides differ, so a test that expects a width of 4 can't be satisfied by the height of 3.
    QImage tip(4, 3, QImage::Format_RGBA8888);
    tip.fill(QColor(255, 255, 255, 200));
    EXPECT_TRUE(tip.save(QString::fromStdString(path)));
    return path;
}

// Every stored setting but the preview, which is not stored.
void expectSameSettings(const Brush& a, const Brush& b)
{
    // The hash stands for the settings not compared by name below, such as spacing. The name and
    // category have to be compared one by one because the hash ignores them.
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.category, b.category);
    EXPECT_EQ(a.effectShader, b.effectShader);
    EXPECT_EQ(a.supportsHardness, b.supportsHardness);
    EXPECT_EQ(a.subPixel, b.subPixel);
    EXPECT_EQ(a.shape, b.shape);
    EXPECT_EQ(a.tipImage(), b.tipImage());
    // A failed ASSERT returns from this helper only, so the calling test goes on. With equal sizes
    // but different names, at() below throws std::out_of_range, which also fails the test.
    ASSERT_EQ(a.shaderParameters.size(), b.shaderParameters.size());
    for (const auto& [name, value] : a.shaderParameters)
        EXPECT_EQ(b.shaderParameters.at(name).y, value.y) << name;
}

} // namespace

TEST(BrushRecord, AnElementWithoutChildrenGivesTheDefaultBrushAndANullOneChangesNothing)
{
    Brush changed;
    // Both values differ from the defaults "Paint" and 1.0, so a brush reset by the null element
    // would be noticed.
    changed.name = "Kept";
    changed.flow = 0.25f;
    EXPECT_FALSE(changed.fromXML(nullptr));
    EXPECT_EQ(changed.name, "Kept");

    const Brush read = fromChildren("");
    const Brush fresh;
    EXPECT_EQ(read.hash(), fresh.hash());
    EXPECT_EQ(read.name, "Paint");
    EXPECT_EQ(read.shape, BrushShape::Circle);
    EXPECT_TRUE(read.supportsHardness && read.subPixel && read.supportsFlow);
    EXPECT_EQ(read.flow, 1.0f);
    EXPECT_EQ(read.aspect, 1.0f);
    // A default brush already owns a texture object although it has no tip image. A non-null
    // texture is therefore no sign that a tip was loaded; tipImage() is what tells.
    ASSERT_NE(read.texture.get(), nullptr);
    EXPECT_EQ(read.tipImage(), nullptr);
}

TEST(BrushRecord, ReadsEachTextFormAndKeepsValuesInTheirRanges)
{
    struct Case {
        const char* children;
        // A predicate instead of an expected value, because the rows look at fields of different
        // types.
        std::function<bool(const Brush&)> holds;
        const char* what;
    };
    // The same bad text ends differently by field. "abc" is taken as -1, which Flow clamps to 0
    // and PenPressure turns into no bits, while an empty or nan Flow keeps its default of 1.
    // PenPressure truncates 5.9 to 5 and limits 1e30 to 63, the six lowest bits set.
    const Case cases[] = {
        {"<Shape>square</Shape>", [](const Brush& b) { return b.shape == BrushShape::Square; }, "square"},
        {"<shape>Hexagon</shape>", [](const Brush& b) { return b.shape == BrushShape::Circle; }, "Hexagon"},
        {"<Flow>abc</Flow>", [](const Brush& b) { return b.flow == 0.0f; }, "unparsed -1, clamped"},
        {"<Flow></Flow>", [](const Brush& b) { return b.flow == 1.0f; }, "empty keeps the default"},
        {"<Flow>nan</Flow>", [](const Brush& b) { return b.flow == 1.0f; }, "nan keeps the default"},
        {"<Flow>1e30</Flow>", [](const Brush& b) { return b.flow == 1.0f; }, "1e30 clamps"},
        {"<Rotation>1e30</Rotation>", [](const Brush& b) { return b.rotation == 360.0f; }, "rotation clamps"},
        {"<Spacing>-inf</Spacing>", [](const Brush& b) { return b.spacing == 0.0f; }, "infinity keeps the default"},
        {"<Aspect>0</Aspect>", [](const Brush& b) { return b.aspect == 0.05f; }, "aspect floor"},
        {"<Flow>0.5</Flow><Flow>0.25</Flow>", [](const Brush& b) { return b.flow == 0.25f; }, "the later value"},
        {"<Airbrush>yes</Airbrush>", [](const Brush& b) { return b.airbrush; }, "yes"},
        {"<Airbrush>2</Airbrush>", [](const Brush& b) { return b.airbrush; }, "2"},
        {"<Airbrush>-1</Airbrush>", [](const Brush& b) { return !b.airbrush; }, "-1"},
        {"<Airbrush>no</Airbrush>", [](const Brush& b) { return !b.airbrush; }, "no"},
        {"<SubPixel>nan</SubPixel>", [](const Brush& b) { return b.subPixel; }, "nan flag keeps the default"},
        {"<Directional>nan</Directional>", [](const Brush& b) { return !b.directional; }, "nan is not true"},
        {"<PenPressure>5.9</PenPressure>", [](const Brush& b) { return b.penPressure == 5; }, "truncated"},
        {"<PenPressure>1e30</PenPressure>", [](const Brush& b) { return b.penPressure == 63; }, "all bits"},
        {"<PenPressure>abc</PenPressure>", [](const Brush& b) { return b.penPressure == 0; }, "no bits"},
        {"<Name>Soft</Name><Category></Category>", [](const Brush& b) { return b.name == "Soft" && b.category.empty(); },
         "strings"},
        {"<ShaderParameter><r>1</r><g>2</g></ShaderParameter>",
         [](const Brush& b) { return b.shaderParameters.empty(); }, "a parameter without a name"},
        {"<ShaderParameter name=\"_Amount\"><r>1</r><g>nan</g></ShaderParameter>",
         [](const Brush& b) {
             // The missing b and a elements give 0, and so does the nan in g, while the finite r
             // is kept.
             const QMath::Vec4 v = b.shaderParameters.at("_Amount");
             return v.x == 1.0f && v.y == 0.0f && v.z == 0.0f && v.w == 0.0f;
         },
         "two values, the second not finite"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds(fromChildren(c.children))) << c.what << ": " << c.children;
}

TEST(BrushRecord, ATipTextureIsSharedAndAMissingOneTurnsTextureIntoCircle)
{
    const std::string tip = tipPath();
    // The quotes around the path are part of the element's text, and the tip is still expected to
    // load.
    const Brush textured = fromChildren("<Shape>Texture</Shape><Texture>\"" + tip + "\"</Texture>");
    EXPECT_EQ(textured.shape, BrushShape::Texture);
    ASSERT_NE(textured.tipImage(), nullptr);
    EXPECT_EQ(textured.tipImage()->width, 4);
    // Here the path is unquoted and Shape comes after Texture. Falling back to Circle must not
    // depend on which of the two elements is read first. Equal pointers show that both brushes
    // hold one texture object, not two loads of the same file.
    const Brush again = fromChildren("<Texture>" + tip + "</Texture><Shape>texture</Shape>");
    EXPECT_EQ(again.texture.get(), textured.texture.get());

    const Brush missing = fromChildren("<Shape>Texture</Shape><Texture>" + testfiles::inHome("none.png") + "</Texture>");
    EXPECT_EQ(missing.shape, BrushShape::Circle);
    EXPECT_EQ(missing.tipImage(), nullptr);

    // The tip's pixels enter the hash only for a Texture brush.
    Brush circle = textured;
    circle.shape = BrushShape::Circle;
    // The copy still holds the tip, yet it hashes like a default brush, since the shape decides
    // whether the tip counts.
    EXPECT_EQ(circle.hash(), fromChildren("").hash());
    EXPECT_NE(textured.hash(), circle.hash());
}

TEST(BrushRecord, HostileTexturePathsLoadNoTipAndRunNothing)
{
    testsupport::ModalAnswerer answer(QMessageBox::Ok);
    const std::string ran = testfiles::inHome("ran");
    const std::string fifo = testfiles::inHome("pipe.png");
    // Nothing opens the pipe's writing end, so an ordinary blocking open for reading would wait
    // without end. A regression here may show as a hanging test, not a failed one.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = testfiles::inHome("folder.png");
    QDir().mkpath(QString::fromStdString(folder));
    const std::string huge = testfiles::inHome("huge.png");
    const forged::Bytes bytes = forged::forgedPNG(1u << 20, 1u << 20);
    ASSERT_TRUE(testfiles::writeFile(huge, std::string(bytes.begin(), bytes.end())));
    // The "png:" entry puts a prefix before a tip that does exist, so a null tip image there shows
    // that the prefix was not dropped to reach the file.
    const std::string paths[] = {
        "|touch " + ran, "`touch " + ran + "`", "png:" + tipPath(), "msl:" + huge, folder, fifo, huge,
    };
    for (const std::string& path : paths) {
        const Brush brush = fromChildren("<Shape>Texture</Shape><Texture>" + path + "</Texture>");
        EXPECT_EQ(brush.tipImage(), nullptr) << path;
        EXPECT_EQ(brush.shape, BrushShape::Circle) << path;
    }
    // The file would exist only if one of the two touch commands above had been run, so it is
    // looked for after the loop has tried every path.
    EXPECT_FALSE(Util::fileExists(ran));
}

TEST(BrushRecord, TheHashIgnoresNamesAndFollowsEverySetting)
{
    const Brush base;
    Brush renamed;
    renamed.name = "Other";
    renamed.category = "Elsewhere";
    EXPECT_EQ(renamed.hash(), base.hash());
    // Each change goes onto a fresh brush, so a single setting differs from the base. A new entry
    // needs a value other than the default, or the hashes will match and the test will fail.
    const std::function<void(Brush&)> changes[] = {
        [](Brush& b) { b.spacing = 0.5f; },
        [](Brush& b) { b.directional = true; },
        [](Brush& b) { b.penPressure = 4; },
        [](Brush& b) { b.effectShader = "Blur"; },
        [](Brush& b) { b.shaderParameters["_Amount"] = QMath::Vec4(1, 0, 0, 0); },
        [](Brush& b) { b.shape = BrushShape::Square; },
    };
    for (const auto& change : changes) {
        Brush changed;
        change(changed);
        EXPECT_NE(changed.hash(), base.hash());
    }
}

TEST(BrushRecord, TypesSpacingAndShaderUniforms)
{
    Brush brush;
    brush.airbrush = true;
    brush.subPixel = false;
    // A cleared subPixel decides for Pencil even though airbrush is set.
    EXPECT_EQ(brush.getBrushType(), BrushType::Pencil);
    // Setting the type writes the three flags together, so the false subPixel left from above
    // becomes true again.
    brush.setBrushType(BrushType::Airbrush);
    EXPECT_TRUE(brush.subPixel && brush.supportsFlow && brush.airbrush);
    EXPECT_EQ(brush.getBrushType(), BrushType::Airbrush);
    brush.setBrushType(BrushType::Pencil);
    EXPECT_FALSE(brush.subPixel || brush.supportsFlow || brush.airbrush);

    // A fixed seed keeps the 200 draws below repeatable from run to run.
    Util::seedRandom(7);
    brush.spacing = 1.9f;
    brush.spacingJitter = 0.5f;
    for (int i = 0; i < 200; ++i) {
        const float s = brush.genJitteredSpacing();
        // The jitter reaches 0.5 to either side: 1.9 - 0.5 = 1.4 is the lower bound, while 1.9 +
        // 0.5 = 2.4 is expected to be cut to 2.0.
        EXPECT_TRUE(s >= 1.4f && s <= 2.0f) << s;
    }
    brush.spacing = brush.spacingJitter = 0.0f;
    EXPECT_EQ(brush.genJitteredSpacing(), 0.0f);

    ShaderProperties properties;
    properties.addFloatSlider("_Amount", 0, 1, 0.5f);
    properties.addFloatSlider("_Other", 0, 1, 0.5f);
    brush.shaderParameters["_Amount"] = QMath::Vec4(0.75f, 0, 0, 0);
    // The properties have no "_Missing", so this parameter must be passed over. "_Other" is the
    // reverse case, a property without a parameter, and keeps its 0.5.
    brush.shaderParameters["_Missing"] = QMath::Vec4(1, 1, 1, 1);
    brush.copyShaderUniforms(&properties);
    brush.copyShaderUniforms(nullptr);
    EXPECT_EQ(properties.getProperty("_Amount")->values[0].x, 0.75f);
    EXPECT_EQ(properties.getProperty("_Other")->values[0].x, 0.5f);
}

TEST(BrushFiles, AWrittenFileHasTheGoldenBytesAndReadsBackEqual)
{
    Brush soft;
    soft.name = "Soft";
    soft.category = "Base";
    soft.supportsHardness = false;
    soft.hardness = 0.5f;
    soft.spacing = 0.002f;
    soft.rotation = 360.0f;
    soft.penPressure = 5;
    soft.effectShader = "Paint";
    soft.shaderParameters["_b"] = QMath::Vec4(0.5f, 1, 0, 0.25f);
    soft.shaderParameters["_A"] = QMath::Vec4(1, 2, 3, 4);
    Brush pencil;
    pencil.name = "Pencil";
    pencil.setBrushType(BrushType::Pencil);
    pencil.shape = BrushShape::Square;
    const std::string path = testfiles::inHome("out.fvb");
    ASSERT_TRUE(Brush::writeBrushFile({soft, pencil}, path));
    // Comparing bytes pins element order, number format and line breaks. The round trip below
    // can't do that, because a change made to both writer and reader would still read back equal.
    EXPECT_EQ(testfiles::readFile(path), testfiles::readFile(FAVELS_FIXTURES_DIR "/brush/two.fvb"));

    const std::vector<Brush> read = Brush::readBrushFile(path);
    ASSERT_EQ(read.size(), 2u);
    expectSameSettings(read[0], soft);
    expectSameSettings(read[1], pencil);
}

// A user's names and paths keep their spaces: the reader takes element text as written.
// Other files' readers still condense theirs.
TEST(BrushFiles, NamesCategoriesAndPathsReadBackWithTheirSpacesAndBreaks)
{
    // Runs of spaces, leading and trailing blanks, a line break and a tab are each covered. Put
    // after "Base" and "My  Shaders/", the same texts also test leading whitespace in the middle
    // of a value.
    const std::string texts[] = {"Soft  Round", " Lead", "Trail ", "two\nlines", "tab\there", "\n    shaded"};
    std::vector<Brush> brushes;
    for (const std::string& text : texts) {
        Brush brush;
        brush.name = text;
        brush.category = "Base" + text;
        brush.effectShader = "My  Shaders/" + text;
        brushes.push_back(brush);
    }
    const std::string path = testfiles::inHome("spaces.fvb");
    ASSERT_TRUE(Brush::writeBrushFile(brushes, path));
    const std::vector<Brush> read = Brush::readBrushFile(path);
    ASSERT_EQ(read.size(), brushes.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, brushes[i].name);
        EXPECT_EQ(read[i].category, brushes[i].category);
        EXPECT_EQ(read[i].effectShader, brushes[i].effectShader);
    }
    // TinyXML keeps this switch as one static setting for the whole process, so reading a brush
    // file must leave it on for other readers.
    EXPECT_TRUE(TiXmlBase::IsWhiteSpaceCondensed());
    const std::string other = testfiles::inHome("other.xml");
    ASSERT_TRUE(testfiles::writeFile(other, "<Tip>  wrapped\n   text </Tip>"));
    const std::unique_ptr<TiXmlDocument> document = Util::loadXmlFile(other);
    ASSERT_TRUE(document && document->RootElement() && document->RootElement()->GetText());
    // Condensing drops the blanks at both ends and turns the line break with its three spaces into
    // one space.
    EXPECT_STREQ(document->RootElement()->GetText(), "wrapped text");
}

TEST(BrushFiles, OnlyTopLevelBrushElementsAreBrushes)
{
    struct Case {
        const char* text;
        size_t brushes;
    };
    // A Brush inside a wrapper element doesn't count. Element names match in either case, and
    // <Other/> is skipped without ending the list, which gives 2. The unclosed element yields no
    // brush at all, even though its name could be read.
    const Case cases[] = {
        {"<Brushes><Brush><Name>a</Name></Brush></Brushes>", 0},
        {"<brush/><Other/><BRUSH><Name>b</Name></BRUSH>", 2},
        {"<Brush><Name>unclosed</Name>", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        const std::string path = testfiles::inHome("case.fvb");
        ASSERT_TRUE(testfiles::writeFile(path, c.text));
        EXPECT_EQ(Brush::readBrushFile(path).size(), c.brushes) << c.text;
    }
    EXPECT_TRUE(Brush::readBrushFile(testfiles::inHome("missing.fvb")).empty());
}

TEST(BrushFiles, AFailedWriteSaysSoAndKeepsWhatWasThere)
{
    // A file where the folder should be, and a folder where the file should be.
    const std::string blocked = testfiles::inHome("file-not-folder");
    ASSERT_TRUE(testfiles::writeFile(blocked, "x"));
    // The parent of this path is a regular file, so the folder for the brush file can't be
    // created.
    EXPECT_FALSE(Brush::writeBrushFile({Brush()}, blocked + "/inside.fvb"));
    const std::string folder = testfiles::inHome("folder.fvb");
    // The file inside lets the last check see whether the folder and its contents survived the
    // refused write.
    ASSERT_TRUE(testfiles::writeFile(folder + "/kept", "kept"));
    EXPECT_FALSE(Brush::writeBrushFile({Brush()}, folder));
    EXPECT_EQ(testfiles::readFile(blocked), "x");
    EXPECT_EQ(testfiles::readFile(folder + "/kept"), "kept");
}
