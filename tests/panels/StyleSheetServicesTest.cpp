// Reading sheets, the skins' resource placeholder, and the "#define" variables with
// the colours they name.
#include "panels/StyleSheetEditor.h"

#include "foundation/UserFolders.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Accepts each sheet and drops it; the tests below look only at returned text and stored colours.
struct NoSheets : StyleSheetTarget {
    void setPlatformStylesheet(const std::string&) override {}
    void setColorStylesheet(const std::string&) override {}
    void setMainStylesheet(const std::string&) override {}
};

std::string writeTemp(const std::string& name, const std::string& bytes)
{
    const std::string path = testsupport::tempHome().toStdString() + "/" + name;
    // Binary mode matters for the line-end test: the carriage returns must reach the disk just as
    // given, and none may be added.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

struct StyleSheetServices : ::testing::Test {
    // Must stay ahead of the editor, which is given a reference to it when it is built.
    NoSheets sheets;
    StyleSheetEditor editor{sheets};
};

void expectColor(const QMath::Vec4& c, float r, float g, float b, float a, const char* name)
{
    // The tolerance covers expected values rounded to three places, such as 0.533 for 136/255.
    EXPECT_NEAR(c.x, r, 1e-3) << name;
    EXPECT_NEAR(c.y, g, 1e-3) << name;
    EXPECT_NEAR(c.z, b, 1e-3) << name;
    EXPECT_NEAR(c.w, a, 1e-3) << name;
}

} // namespace

TEST(StyleSheetReading, DropsCarriageReturnsAndEndsEveryLine)
{
    // Starts false, so the first check proves that a good read sets it. Later reads reuse it and
    // must set it again each time.
    bool ok = false;
    // The last line has no line end in the file but gets one in the result.
    EXPECT_EQ(StyleSheetEditor::readTextFile(writeTemp("crlf.qss", "a {}\r\nb {}\r\nc {}"), ok), "a {}\nb {}\nc {}\n");
    EXPECT_TRUE(ok);
    EXPECT_EQ(StyleSheetEditor::readTextFile(writeTemp("utf8.qss", "/* \xc3\xa9 */\n"), ok), "/* \xc3\xa9 */\n");
    EXPECT_EQ(StyleSheetEditor::readTextFile(testsupport::tempHome().toStdString() + "/missing.qss", ok), "");
    EXPECT_FALSE(ok);
    // 8 << 20 is 8,388,608 bytes. One byte more gives empty text and a false flag, the same answer
    // as for a missing file.
    EXPECT_EQ(StyleSheetEditor::readTextFile(writeTemp("huge.qss", std::string((8 << 20) + 1, 'a')), ok), "");
    EXPECT_FALSE(ok) << "too large for a sheet";
}

TEST(StyleSheetReading, SkinResourcesPointIntoTheSkinsFolder)
{
    EXPECT_EQ(StyleSheetEditor::preprocessQSS("a { image: url(+Resources/x.png); }"),
              "a { image: url(" + Util::addOnsDirectory() + "UI Skins/Resources/x.png); }");
}

TEST_F(StyleSheetServices, DefinitionsAreRemovedAndTheirUsesSubstituted)
{
    struct Case {
        const char* name;
        std::string in, out;
    };
    // Definition lines leave the output even when malformed: one word or three words after
    // "#define" remove the line but define no name, so $A stays as written. In the row with BG and
    // BG2 a plain text replacement of $BG would turn $BG2 into "#1111112", so names are matched
    // whole. In the last row A leads to B and B back to A; the expansion has to end, with $A left
    // in place.
    const Case cases[] = {
        {"blanks and tabs between the pieces", "#define  Accent \t #FF8800\nQWidget { color: $Accent; }\n",
         "QWidget { color: #FF8800; }\n"},
        {"a comment mentioning #define vanishes", "/* colours use #define */\nQLabel {}\n", "QLabel {}\n"},
        {"a text value", "#define SIZE 12px\nQLabel { font-size: $SIZE; }\n", "QLabel { font-size: 12px; }\n"},
        {"no definitions: blank lines dropped, a last newline added", "a {}\n\n\nb {}", "a {}\nb {}\n"},
        {"whole names: BG2 is not cut by BG", "#define BG #111111\n#define BG2 #222222\nA { c: $BG2; } B { c: $BG; }\n",
         "A { c: #222222; } B { c: #111111; }\n"},
        {"a use of an undefined longer name stays", "#define BG red\nA { c: $BG2 $BG; }\n", "A { c: $BG2 red; }\n"},
        {"a malformed definition defines nothing", "#define LONELY\n#define A b c\nA { c: $A; }\n", "A { c: $A; }\n"},
        {"a self-referring pair ends", "#define A $B\n#define B $A\nX { c: $A; }\n", "X { c: $A; }\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor.preProcessVariables(c.in), c.out) << c.name;
}

TEST_F(StyleSheetServices, ColoursAreRememberedByNameInAnyCase)
{
    // Six digits give an opaque colour: 88 is 136, and 136/255 is 0.533. Eight digits end with the
    // alpha: 80 is 128, and 128/255 is 0.502. A name without a usable colour answers -1 in all
    // four parts.
    editor.preProcessVariables("#define Accent #FF8800\n#define Glass #00000080\n#define SIZE 12px\n#define Short #12\n");
    expectColor(editor.getStoredColor("accent"), 1.0f, 0.533f, 0.0f, 1.0f, "accent");
    expectColor(editor.getStoredColor("GLASS"), 0.0f, 0.0f, 0.0f, 0.502f, "glass");
    expectColor(editor.getStoredColor("SIZE"), -1, -1, -1, -1, "a text value is no colour");
    expectColor(editor.getStoredColor("Short"), -1, -1, -1, -1, "too few digits");
    // A sheet without definitions still empties the table, so a colour can be asked for only until
    // the next call.
    editor.preProcessVariables("a {}\n");
    expectColor(editor.getStoredColor("accent"), -1, -1, -1, -1, "each sheet starts a new table");
}

TEST_F(StyleSheetServices, SubstitutionStopsBeforeTheSheetGrowsPastItsLimit)
{
    // Each of twenty names stands for four uses of the next: 4^20 uses of the last.
    std::string sheet;
    // The names run from A to T. T stands for four uses of $U, which has no definition, so the
    // chain would end in plain text after about 1.1 trillion copies.
    for (char name = 'A'; name < 'U'; ++name) {
        const std::string next = "$" + std::string(1, char(name + 1));
        sheet += "#define " + std::string(1, name) + " " + next + next + next + next + "\n";
    }
    sheet += "X { c: $A; }\n";
    const std::string out = editor.preProcessVariables(sheet);
    // 4 << 20 is 4,194,304 bytes. Where the substitution gives up is left open; only the size and
    // the start of the rule are checked.
    EXPECT_LE(out.size(), size_t(4) << 20);
    EXPECT_EQ(out.rfind("X { c: ", 0), 0u);
}
