// Text helpers, file types and version strings, as tables of inputs and results.
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilVersion.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(UtilStrings, CaseInsensitiveHelpers)
{
    EXPECT_TRUE(Util::CICompare("abc", "ABC"));
    EXPECT_FALSE(Util::CICompare("abc", "abcd"));
    // The result is a zero-based position, or -1 when the text is absent.
    EXPECT_EQ(Util::CIFind("Hello World", "WORLD"), 6);
    EXPECT_EQ(Util::CIFind("Hello", "xyz"), -1);
    std::string text = "MiXeD 42";
    Util::toLower(text);
    EXPECT_EQ(text, "mixed 42");
    EXPECT_EQ(Util::getMonth("Dec"), 12);
    EXPECT_EQ(Util::getMonth("JAN"), 1);
    // Only the three-letter forms are months, in any case; anything else gives 0, which no month
    // uses.
    EXPECT_EQ(Util::getMonth("june"), 0);
    EXPECT_EQ(Util::convertShortcut("Ctrl+S, Ctrl+Shift+S"), "Command+S, Command+Shift+S");
}

TEST(UtilStrings, ExtensionIsTakenFromTheFileNameOnly)
{
    // The extension follows the last dot of the last path component, with both slash and backslash
    // as separators. Its case is kept, so callers have to fold it themselves.
    struct Case {
        const char* path;
        const char* extension;
    } cases[] = {
        {"pic.png", "png"},       {"/a/b/archive.tar.gz", "gz"}, {"dir.v2/file", ""},
        {"my.proj\\notes", ""},   {"noext", ""},                 {"trailing.", ""},
        {"my.proj/pic.PSD", "PSD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::getFileExtension(c.path), c.extension) << c.path;
}

TEST(UtilStrings, Formatting)
{
    EXPECT_EQ(Util::swf("%s-%03i", "a", 7), "a-007");
    // The result may be far longer than a typical fixed buffer and must come back whole.
    EXPECT_EQ(Util::stringWithFormat("%s", std::string(10000, 'x').c_str()).size(), 10000u);
    // The limit is on the format text, not on what it expands to: 10,000 characters through %s
    // pass, while a format of 7,001 gives an empty string.
    EXPECT_EQ(Util::stringWithFormat(std::string(7001, 'y').c_str()), "");
    // Grouping starts at five digits, so 9999 has no comma. LONG_MIN has no positive counterpart
    // in a long, so it can't be formatted by negating it first; its text here is that of a 64-bit
    // long.
    struct Case {
        long value;
        const char* text;
    } cases[] = {
        {9999, "9999"},          {-42, "-42"},           {10000, "10,000"},
        {1000000, "1,000,000"},  {1234567, "1,234,567"}, {-20500, "-20,500"},
        {LONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::formatInt(c.value), c.text) << c.value;
}

TEST(UtilStrings, ReplaceAndQuotes)
{
    // The replacement contains the search text, so the search must go on behind what it inserted,
    // or it would never end.
    std::string grown = "aaa";
    EXPECT_TRUE(Util::replaceInString(grown, "a", "aa", true));
    EXPECT_EQ(grown, "aaaaaa");
    std::string once = "x.x.x";
    EXPECT_TRUE(Util::replaceInString(once, ".", "-", false));
    EXPECT_EQ(once, "x-x.x");
    std::string untouched = "abc";
    EXPECT_FALSE(Util::replaceInString(untouched, "z", "y", true));
    // An empty search text matches everywhere, so it is refused and reported as no change.
    EXPECT_FALSE(Util::replaceInString(untouched, "", "y", true));
    EXPECT_EQ(untouched, "abc");

    // Each end is stripped on its own, so an unpaired quote goes too, and a lone quote is not
    // removed twice.
    EXPECT_EQ(Util::removeSurroundingQuotes("\"quoted\""), "quoted");
    EXPECT_EQ(Util::removeSurroundingQuotes("\"left"), "left");
    EXPECT_EQ(Util::removeSurroundingQuotes("\""), "");
    EXPECT_EQ(Util::removeSurroundingQuotes(""), "");
}

TEST(UtilStrings, CopyNames)
{
    // A name that already has the copy suffix gets the next number, and text behind the number is
    // dropped: "Layer copy 4 (old)" becomes "Layer copy 5". Where no usable number follows, as
    // after a trailing space or with digits too large for an integer, the suffix is simply added
    // again.
    struct Case {
        const char* name;
        const char* copy;
    } cases[] = {
        {"Layer", "Layer copy"},
        {"Layer copy", "Layer copy 2"},
        {"Layer copy 2", "Layer copy 3"},
        {"Layer copy 9", "Layer copy 10"},
        {"Layer copy 4 (old)", "Layer copy 5"},
        {"Layer copy ", "Layer copy  copy"},
        {"copycat", "copycat copy"},
        {"copy 99999999999999999999", "copy 99999999999999999999 copy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::addCopyToString(c.name), c.copy) << c.name;
}

TEST(UtilStrings, ColoursFromHexadecimalText)
{
    // Six digits mean opaque and eight carry alpha, so 80 gives 128 / 255. Other lengths give the
    // marker -1, -1, 0, 0, which no valid colour can equal.
    struct Case {
        const char* digits;
        QMath::Vec4 rgba;
    } cases[] = {
        {"FF0000", {1, 0, 0, 1}},
        {"ff000080", {1, 0, 0, 128 / 255.0f}},
        {"00ff0035", {0, 1, 0, 0x35 / 255.0f}},
        {"0000fF", {0, 0, 1, 1}},
        {"12345", {-1, -1, 0, 0}},
        {"", {-1, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        const QMath::Vec4 got = Util::colorFromZiz(c.digits);
        EXPECT_FLOAT_EQ(got.x, c.rgba.x) << c.digits;
        EXPECT_FLOAT_EQ(got.y, c.rgba.y) << c.digits;
        EXPECT_FLOAT_EQ(got.z, c.rgba.z) << c.digits;
        EXPECT_FLOAT_EQ(got.w, c.rgba.w) << c.digits;
    }
}

TEST(UtilStrings, Nicknames)
{
    EXPECT_EQ(Util::SillyName(0), "<null>");
    const std::string name = Util::SillyName(0x1234);
    // Six characters, a dash at index 6 and six more make 13.
    EXPECT_EQ(name.size(), 13u);
    EXPECT_EQ(name[6], '-');
    // The name depends on the number alone, so it can be compared between calls.
    EXPECT_EQ(name, Util::SillyName(0x1234));
    EXPECT_NE(name, Util::SillyName(0x1235));
}

TEST(UtilFileTypes, ClassifiesByExtension)
{
    // Shader, XML and brush files have a type of their own but no display name, so the name can't
    // be used to tell whether a file was recognised.
    struct Case {
        const char* path;
        Util::FileType type;
        const char* name;
    } cases[] = {
        {"a.PSD", Util::FILE_TYPE_IMAGE, "Image File"},
        {"a.jpeg", Util::FILE_TYPE_IMAGE, "Image File"},
        {"a.fvd", Util::FILE_TYPE_DOCUMENT, "Favels File"},
        {"shape.FVC", Util::FILE_TYPE_CUSTOM_SHAPE, "Custom Shape File"},
        {"run.fvs", Util::FILE_TYPE_SCRIPT, "Script File"},
        {"v.svg", Util::FILE_TYPE_SVG, "SVG File"},
        {"s.frag", Util::FILE_TYPE_SHADER, "Unknown File"},
        {"k.xml", Util::FILE_TYPE_XML, "Unknown File"},
        {"b.fvb", Util::FILE_TYPE_BRUSH, "Unknown File"},
        {"noext", Util::FILE_TYPE_UNKNOWN, "Unknown File"},
        // Pieces of the filter text are not image extensions.
        {"a.files", Util::FILE_TYPE_UNKNOWN, "Unknown File"},
        {"a.ng", Util::FILE_TYPE_UNKNOWN, "Unknown File"},
        {"my.png/notes", Util::FILE_TYPE_UNKNOWN, "Unknown File"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::whatTypeIs(c.path), c.type) << c.path;
        EXPECT_EQ(Util::nameForFileType(Util::whatTypeIs(c.path)), c.name) << c.path;
        EXPECT_EQ(Util::isImageFile(c.path), c.type == Util::FILE_TYPE_IMAGE) << c.path;
    }
}

TEST(UtilFileTypes, UsableFilesExistAndHaveAnAcceptedExtension)
{
    // The text file and the one under my.png.d exist, so they can be refused only for their
    // extension, while missing.fvd has a good extension and no file.
    for (const char* name : {"doc.FVD", "pic.png", "old.ted", "rec.fvr", "shader.frag", "notes.txt", "my.png.d/x"})
        testfiles::writeFile(testfiles::inHome(name), "x");
    EXPECT_TRUE(Util::weCanUseFile(testfiles::inHome("doc.FVD")));
    EXPECT_TRUE(Util::weCanUseFile(testfiles::inHome("pic.png")));
    EXPECT_TRUE(Util::weCanUseFile(testfiles::inHome("old.ted")));
    EXPECT_TRUE(Util::weCanUseFile(testfiles::inHome("rec.fvr")));
    EXPECT_TRUE(Util::weCanUseFile(testfiles::inHome("shader.frag")));
    EXPECT_FALSE(Util::weCanUseFile(testfiles::inHome("notes.txt")));
    EXPECT_FALSE(Util::weCanUseFile(testfiles::inHome("my.png.d/x")));
    EXPECT_FALSE(Util::weCanUseFile(testfiles::inHome("missing.fvd")));
}

TEST(UtilVersion, NumbersAndStrings)
{
    // The parts of 3.1.5 take two decimal digits each below the major number: 3 * 10000 + 1 * 100
    // + 5.
    EXPECT_EQ(Util::getVersionCombined(), 30105);
    // Both dates fit months counted from the start of 2012, times 100, plus the day: 84 * 100 + 19
    // = 8419 and 13 * 100 + 2 = 1302. The second has two spaces because __DATE__ pads a one-digit
    // day.
    EXPECT_EQ(Util::buildNumberForDate("Dec 19 2018"), 8419);
    EXPECT_EQ(Util::buildNumberForDate("Jan  2 2013"), 1302);
    EXPECT_EQ(Util::buildNumberForDate("garbage"), 0);
    EXPECT_EQ(Util::getBuildNumber(), Util::buildNumberForDate(__DATE__));
    EXPECT_EQ(Util::getShortVersionString(), "Version 3.1.5");
    // The trailing space belongs to the string.
    EXPECT_EQ(Util::getVersionString(), Util::swf("Favels Version 3.1.5 Build %i ", Util::getBuildNumber()));
}
