// Values in XML elements: the number text, the readers' defaults and truth words,
// and loading files with their errors logged.
#include "foundation/UtilXml.h"

#include "foundation/Loggin.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <fstream>
#include <memory>

using QMath::Vec4;

namespace {

// Parses one element from text; the document owns it.
struct Parsed {
    explicit Parsed(const char* xml) { document.Parse(xml); }
    // The pointer is valid only as long as this object, so a test keeps its Parsed in a named
    // variable while it uses the elements.
    TiXmlElement* root() { return document.RootElement(); }
    TiXmlDocument document;
};

// Takes over the element it is given and deletes it on return, so a maker's result can be passed
// straight in. Stream printing leaves out indentation and line breaks, which lets the result be
// compared with one line of text.
std::string printed(TiXmlElement* element)
{
    std::unique_ptr<TiXmlElement> owner(element);
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element->Accept(&printer);
    return printer.Str();
}

std::string writeFile(const std::string& name, const std::string& contents)
{
    const std::string path = testsupport::tempHome().toStdString() + "/" + name;
    // The stream is a temporary, closed at the end of this statement, so the contents are on disk
    // before the path is returned. A file of the same name is overwritten, which lets the loops
    // below reuse one name.
    std::ofstream(path) << contents;
    return path;
}

} // namespace

TEST(UtilXmlNumbers, FloatTextDropsTrailingZeros)
{
    // The value is written with six decimals and then loses its trailing zeros, and the point if
    // nothing follows it. So 0.0000001 becomes "0", while the zeros of 100 stay because they stand
    // before the point.
    const std::pair<float, const char*> cases[] = {
        {1.5f, "1.5"}, {2.0f, "2"},       {0.25f, "0.25"},         {-0.000001f, "-0.000001"}, {0.0f, "0"},
        {100.0f, "100"}, {0.1f, "0.1"},   {1234567.0f, "1234567"}, {-3.75f, "-3.75"},        {0.0000001f, "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Util::floatToString(value), text) << value;
}

TEST(UtilXmlNumbers, TextToNumbers)
{
    EXPECT_EQ(Util::stringToFloat("3"), 3.0f);
    // One leading quote is skipped, here and in stringToInt.
    EXPECT_EQ(Util::stringToFloat("\"3"), 3.0f);
    // Leading spaces and whatever follows the number are ignored: -2.5e1 is read as -25 and xyz is
    // dropped.
    EXPECT_EQ(Util::stringToFloat("  -2.5e1xyz"), -25.0f);
    // Text without a number gives -1, which can't be told from a real -1.
    EXPECT_EQ(Util::stringToFloat("abc"), -1.0f);
    EXPECT_EQ(Util::stringToFloat(""), -1.0f);
    EXPECT_EQ(Util::stringToInt("42"), 42);
    // The prefix chooses the base, so a leading zero means octal: 010 is 8, not 10.
    EXPECT_EQ(Util::stringToInt("0x10"), 16);
    EXPECT_EQ(Util::stringToInt("010"), 8);
    EXPECT_EQ(Util::stringToInt("\"7"), 7);
    EXPECT_EQ(Util::stringToInt("seven"), -1);
    // A number too large for an int stops at the limit and doesn't wrap.
    EXPECT_EQ(Util::stringToInt("99999999999"), INT_MAX);
}

TEST(UtilXmlNumbers, TheUserLocaleDoesNotChangeTheText)
{
    // setlocale returns a pointer into storage that its next call may overwrite, so the name is
    // copied at once.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // Both conversions run under the comma locale, but their results are checked only after the
    // old one is back, since the setting belongs to the whole process. A conversion that followed
    // the locale would write "1,5" and stop reading 2.25 at the point.
    const std::string text = Util::floatToString(1.5f);
    const float value = Util::stringToFloat("2.25");
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(text, "1.5");
    EXPECT_EQ(value, 2.25f);
}

TEST(UtilXmlNumbers, TruthOfATextTable)
{
    // Truth words count in any case, and a number is true when it is above zero: 0.5 must not be
    // cut to 0 first, and -1 is false. Words that are not known, and empty text, are false.
    const std::pair<const char*, bool> cases[] = {
        {"yup", true},    {"AFFIRMATIVE", true}, {"TRUE", true}, {"Yes", true}, {"si", true},  {"ja", true},
        {"yeah", true},   {"1", true},           {"0.5", true},  {"nope", false}, {"0", false}, {"-1", false},
        {"false", false}, {"no", false},         {"off", false}, {"", false},
    };
    for (const auto& [text, truth] : cases)
        EXPECT_EQ(Util::stringToBool(text), truth) << text;
}

TEST(UtilXmlElements, MakersWriteTheValueForms)
{
    EXPECT_EQ(printed(Util::makeElementWithNameAndValue("size", 2.5f)), "<size>2.5</size>");
    EXPECT_EQ(printed(Util::makeElementWithNameAndValue("name", std::string("Soft"))), "<name>Soft</name>");
    // The text is held raw and escaped when printed, so callers pass it unescaped.
    EXPECT_EQ(printed(Util::makeElementWithNameAndValue("name", "a<b")), "<name>a&lt;b</name>");
    EXPECT_EQ(printed(Util::makeElementWithNameAndValue("pos", QMath::Vec3(1, 2.5f, -3))),
              "<pos><x>1</x><y>2.5</y><z>-3</z></pos>");
    EXPECT_EQ(printed(Util::makeElementWithNameAndValue("color", Vec4(1, 0.5f, 0, 1))),
              "<color><r>1</r><g>0.5</g><b>0</b><a>1</a></color>");
    // The Quat constructor takes w first, but the element lists x, y, z and then w.
    EXPECT_EQ(printed(Util::makeElementWithNameAndValue("rot", QMath::Quat(0.5f, 1, 2, 3))),
              "<rot><x>1</x><y>2</y><z>3</z><w>0.5</w></rot>");
}

TEST(UtilXmlElements, ScalarReaders)
{
    Parsed xml("<v><f>3</f><q>\"3</q><bad>abc</bad><i>2.9</i><n>-2.9</n><b>yes</b><s>text</s><e/></v>");
    TiXmlElement* root = xml.root();
    float f = 0;
    EXPECT_TRUE(Util::readValue(root->FirstChildElement("f"), f));
    EXPECT_EQ(f, 3);
    EXPECT_TRUE(Util::readValue(root->FirstChildElement("q"), f));
    EXPECT_EQ(f, 3);
    // Success means that the element had text, not that the text was a number: "abc" returns true
    // and stores -1.
    EXPECT_TRUE(Util::readValue(root->FirstChildElement("bad"), f));
    EXPECT_EQ(f, -1);

    int i = 0;
    // Fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2.
    EXPECT_TRUE(Util::readValue(root->FirstChildElement("i"), i));
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(Util::readValue(root->FirstChildElement("n"), i));
    EXPECT_EQ(i, -2);
    char c = 0;
    unsigned char uc = 0;
    // The char readers store the number 2, not the character '2'.
    EXPECT_TRUE(Util::readValue(root->FirstChildElement("i"), c));
    EXPECT_EQ(c, 2);
    EXPECT_TRUE(Util::readValue(root->FirstChildElement("i"), uc));
    EXPECT_EQ(uc, 2);
    bool b = false;
    EXPECT_TRUE(Util::readValue(root->FirstChildElement("b"), b));
    EXPECT_TRUE(b);
    std::string s;
    EXPECT_TRUE(Util::readValue(root->FirstChildElement("s"), s));
    EXPECT_EQ(s, "text");

    // Missing elements and values leave the target as it was.
    f = 7;
    i = 7;
    b = true;
    EXPECT_FALSE(Util::readValue(root->FirstChildElement("e"), f));
    EXPECT_FALSE(Util::readValue(root->FirstChildElement("missing"), i));
    EXPECT_FALSE(Util::readValue(nullptr, b));
    EXPECT_EQ(f, 7);
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(b);
    s = "kept";
    EXPECT_FALSE(Util::readValue(nullptr, s));
    EXPECT_EQ(s, "kept");
    // Strings differ from the other types here: an element without text still returns false, but
    // it empties the target, while a null element leaves it alone.
    EXPECT_FALSE(Util::readValue(root->FirstChildElement("e"), s));
    EXPECT_EQ(s, "");
}

TEST(UtilXmlElements, ColourReader)
{
    // Components are matched by the position of the child element, not by its name, so x, y, z, w
    // reads like r, g, b, a. Text between the children is passed over.
    struct Case {
        const char* xml;
        bool result;
        Vec4 value;
    };
    const Case cases[] = {
        {"<c><r>0.5</r><g>0.25</g><b>1</b><a>0</a></c>", true, {0.5f, 0.25f, 1, 0}},
        {"<c><x>1</x><y/><z>3</z><w>4</w></c>", true, {1, 9, 3, 4}}, // an empty child keeps its component
        {"<c><r>1</r><g>2</g><b>3</b></c>", false, {1, 2, 3, 9}},     // too few children
        {"<c><r>1</r><g>2</g><b>3</b><a/></c>", false, {1, 2, 3, 9}}, // the fourth has no text
        {"<c>text<r>1</r>more<g>2</g><b>3</b><a>4</a></c>", true, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        Parsed xml(c.xml);
        // The nines show which components were written. A failed read can leave a partly changed
        // colour, as with three children, where the result is false and the value 1, 2, 3, 9.
        Vec4 value(9, 9, 9, 9);
        EXPECT_EQ(Util::readValue(xml.root(), value), c.result) << c.xml;
        EXPECT_EQ(value, c.value) << c.xml;
    }
    Vec4 untouched(9, 9, 9, 9);
    // The cast gives the null pointer a type, which selects the overload to call.
    EXPECT_FALSE(Util::readValue(static_cast<TiXmlNode*>(nullptr), untouched));
    EXPECT_EQ(untouched, Vec4(9, 9, 9, 9));
}

TEST(UtilXmlFiles, LoadsAWellFormedFile)
{
    const std::string path = writeFile("good.xml", "<brushes><brush><size>4</size></brush></brushes>");
    std::unique_ptr<TiXmlDocument> document = Util::loadXmlFile(path);
    // The next lines go through the document, so a failed load has to end the test here.
    ASSERT_TRUE(document);
    float size = 0;
    EXPECT_TRUE(Util::readValue(document->RootElement()->FirstChildElement("brush")->FirstChildElement("size"), size));
    EXPECT_EQ(size, 4);
}

TEST(UtilXmlFiles, FailuresGiveNullAndLogTheRowAndColumn)
{
    EXPECT_EQ(Util::loadXmlFile(""), nullptr);
    EXPECT_EQ(Util::loadXmlFile(testsupport::tempHome().toStdString() + "/absent.xml"), nullptr);

    // The closing tag of a arrives while b is still open, so the file can be read but not parsed.
    const std::string path = writeFile("broken.xml", "<a>\n  <b>\n</a>\n");
    EXPECT_EQ(Util::loadXmlFile(path), nullptr);
    // The log holds the messages of earlier loads too; the path in the message ties it to this
    // file.
    const std::string log = Loggin::instance().fullLog();
    EXPECT_NE(log.find("Unable to load XML file " + path), std::string::npos);
    EXPECT_NE(log.find("The error reported was:\n"), std::string::npos);
    EXPECT_NE(log.find("at row "), std::string::npos);
}

TEST(UtilXmlFiles, DeeplyNestedFileIsRefusedWithoutParsing)
{
    // The comment on the second row contains two opening tags that must not be counted, or the
    // column expected below would come out lower.
    std::string nested = "<?xml version=\"1.0\"?>\n<!-- <a><a> -->\n";
    // Each unit is 10 characters, and its quoted "/>" must not be taken for the end of an empty
    // element. The first 1,000 fill columns 1 to 10000 of row 3, so column 10001 is where the
    // 1,001st opens and goes past the limit.
    for (int i = 0; i < 200000; ++i)
        nested += "<a x=\"/>\">";
    EXPECT_EQ(Util::loadXmlFile(writeFile("deep.xml", nested)), nullptr);
    EXPECT_NE(Loggin::instance().fullLog().find("Elements are nested too deeply\nat row 3, column 10001"),
              std::string::npos);

    // Empty elements, comments and closing tags do not count as depth.
    std::string wide = "<root>";
    // There are 5,000 of these elements, but never more than three open at once, so a count that
    // missed a closing tag would refuse the file.
    for (int i = 0; i < 5000; ++i)
        wide += "<a><b/><!-- <c> --></a>";
    wide += "</root>";
    EXPECT_NE(Util::loadXmlFile(writeFile("wide.xml", wide)), nullptr);
}

namespace {

std::string repeated(const std::string& unit, int times)
{
    std::string text;
    text.reserve(unit.size() * size_t(times));
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

// A null result alone proves little, because the texts passed in leave elements open and would
// fail in the parser as well. The message must also be there, and the search starts at the log's
// earlier length so that an older refusal can't satisfy it.
bool refusedAsTooDeep(const std::string& xml)
{
    const size_t logged = Loggin::instance().fullLog().size();
    const bool refused = !Util::loadXmlFile(writeFile("nested.xml", xml));
    return refused && Loggin::instance().fullLog().find("Elements are nested too deeply", logged) != std::string::npos;
}

} // namespace

// Each text nests its unit 40,000 deep as the parser reads it, but hides the nesting
// from a reader that takes quotes, comments, declarations or characters less exactly.
TEST(UtilXmlFiles, HiddenDeepNestingIsRefusedWithoutParsing)
{
    constexpr int kLevels = 40000;
    // The head comes once, the unit is repeated behind it, and each unit leaves one element open.
    struct Case {
        const char* name;
        std::string head;
        std::string unit;
    };
    // In the comment case, a reader that let the opening dashes also serve as the closing ones
    // would end the comment at once and count the end tag inside it. In the quote cases, the
    // parser takes the quote as part of a character reference or of a three-byte UTF-8 character
    // begun by E0, so the value runs on over the end tag. With CR LF the pair counts as one
    // newline, which leaves the quote as the third byte.
    const Case cases[] = {
        {"end tags quoted in the declaration",
         "<?xml version=\"1.0\" encoding=\"" + repeated("</a>", kLevels) + "\"?>", "<a>"},
        {"an end tag in a comment that starts with -->", "", "<a><!--></a>-->"},
        {"a processing instruction ends at its first >", "<r><?pi >", "<a>"},
        {"a DOCTYPE-like declaration ends at its first >, quoted or not", "<r><!X \">", "<a>"},
        {"a character reference over a quote", "<r>", "<a v=\"&#x\"x;></a>\">"},
        {"a character reference over an end tag", "<r>", "<a>&#</a>#1;"},
        {"a UTF-8 lead byte over a quote", "<r>", "<a v=\"\xE0\"></a>\">"},
        {"a UTF-8 lead byte over an end tag", "<r>", "<a>\xE0</a>"},
        {"a UTF-8 lead byte over CR LF and a quote", "<r>", "<a v=\"\xE0\r\n\"></a>\">"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(refusedAsTooDeep(c.head + repeated(c.unit, kLevels))) << c.name;
}

// Valid documents with constructs that hold markup-like text: each loads with its
// elements nested exactly kMaxXmlDepth deep, and is refused one level deeper.
TEST(UtilXmlFiles, TrickyValidDocumentsCountOnlyTheirElements)
{
    // The prolog stands before the root, and inner is placed inside the root ahead of the nested
    // elements. It must close whatever it opens, or the depth would be off.
    struct Case {
        const char* name;
        std::string prolog;
        std::string inner;
    };
    // In the CDATA case "]] ]>" doesn't end the section; only the unbroken "]]>" does. The e in
    // the UTF-8 text is written as \x65 because a plain e after \x9F would be read as another
    // hexadecimal digit of that escape.
    const Case cases[] = {
        {"plain", "", ""},
        {"declaration with both quotes", "<?xml version='1.0' encoding=\"UTF-8\" standalone='yes'?>\n", ""},
        {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>", ""},
        {"DOCTYPE", "<!DOCTYPE r SYSTEM \"r.dtd\">\n", ""},
        {"comments with tags", "<!-- <a> -->", "<!-- </r> <b> --><!---->"},
        {"CDATA with tags", "", "<![CDATA[ </r> <a> ]] ]>]]>"},
        {"attribute values with > and quotes", "", "<b x=\"a>b\" y='\"/>' z=\"'\"/><c w='>'></c>"},
        {"processing instruction with >", "", "<?pi a>b?>"},
        {"references to markup", "", "<b>&lt;/r&gt; &#60;/r> &#x3C;a> &amp;</b>"},
        {"UTF-8 names and text", "", "<caf\xC3\xA9 n=\"\xE2\x98\x83\">Gr\xC3\xBC\xC3\x9F\x65 \xF0\x9D\x84\x9E</caf\xC3\xA9>"},
        {"CR LF line ends", "<?xml version=\"1.0\"?>\r\n", "\r\n<b\r\nx=\"1\r\n2\">\r\n</b>\r\n"},
        {"spaces in tags", "", "<b ></b ><c x = \"1\" /><d\t/>"},
    };
    for (const Case& c : cases) {
        // The root is the first level, so depth - 1 nested elements make exactly the depth asked
        // for.
        const auto document = [&](int depth) {
            return c.prolog + "<r>" + c.inner + repeated("<a>", depth - 1) + repeated("</a>", depth - 1) + "</r>";
        };
        // The pair of checks pins the count from both sides: one element too many counted refuses
        // this document, and one too few lets the deeper one through.
        EXPECT_NE(Util::loadXmlFile(writeFile("tricky.xml", document(Util::kMaxXmlDepth))), nullptr) << c.name;
        EXPECT_TRUE(refusedAsTooDeep(document(Util::kMaxXmlDepth + 1))) << c.name;
    }
}

// The program's settings files give their own limits; a file past one is refused
// before it is parsed (the parser takes seconds over an element of 80,000 attributes),
// with the reason and its place in the log. One at every limit loads.
TEST(UtilXmlFiles, AFilePastItsLimitsIsRefusedUnparsedWithTheReason)
{
    // In order: the bytes in the file, the elements in it, and the attributes on one element.
    const Util::XmlLimits small = {64, 4, 2};
    std::string manyAttributes = "<CustomKeys";
    // Numbered names keep the attributes distinct, so their count is the only thing wrong with the
    // element.
    for (int i = 0; i < 80000; ++i)
        manyAttributes += " a" + std::to_string(i) + "=\"1\"";
    manyAttributes += "/>";
    struct Case {
        const char* name;
        std::string xml;
        Util::XmlLimits limits;
        const char* reason; // null: loads
    };
    // The fixed text of the first two cases is 31 characters, so 64 - 31 = 33 spaces reach the
    // byte limit exactly and one more passes it. The root counts as an element: with three
    // children it is at the limit of 4, and the fourth child, at column 3 + 3 * 4 + 1 = 16, is
    // refused. Too many attributes are reported at the start of their element, not at the extra
    // attribute.
    const Case cases[] = {
        {"at every limit", "<r a='1' b='2'><e/><e/>" + std::string(64 - 31, ' ') + "<e/></r>", small, nullptr},
        {"a byte too many", "<r a='1' b='2'><e/><e/>" + std::string(65 - 31, ' ') + "<e/></r>", small,
         "The file can't be read: it is larger than 64 bytes"},
        {"an element too many", "<r><e/><e/><e/><e x='1'/></r>", small,
         "The file has too many elements\nat row 1, column 16"},
        {"an attribute too many", "<r>\n<e a='1' b='2' c='3'/></r>", small,
         "An element has too many attributes\nat row 2, column 1"},
        {"80,000 attributes, with the limits of any file", manyAttributes, Util::XmlLimits(),
         "An element has too many attributes\nat row 1, column 1"},
    };
    for (const Case& c : cases) {
        // All cases write to the same path, so only the log text added by this load can show its
        // reason.
        const size_t logged = Loggin::instance().fullLog().size();
        const std::string path = writeFile("limits.xml", c.xml);
        const bool loaded = Util::loadXmlFile(path, c.limits) != nullptr;
        EXPECT_EQ(loaded, c.reason == nullptr) << c.name;
        // A case without a reason has to load, and its log is not examined.
        if (c.reason) {
            const std::string log = Loggin::instance().fullLog().substr(logged);
            EXPECT_NE(log.find("Unable to load XML file " + path), std::string::npos) << c.name;
            EXPECT_NE(log.find(c.reason), std::string::npos) << c.name << "\n" << log;
        }
    }
}
