// The defaults file: its line rules, the typed getters with the caller's
// fallback, the report of missing keys, and the shared text splitting.
#include "foundation/Settings.h"

#include "foundation/Loggin.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each line exercises one rule of the parser or one conversion of a typed getter. The tests look
// the keys up by name, so a changed line here changes what they expect.
const char* const kDefaultsText =
    "  canvasWidth=512\n"
    "# commented = 1\n"
    "/slashed = 2\n"
    "1digit = 3\n"
    "Name = a = b\n"
    "Empty =\n"
    "NoEquals\n"
    "Twice = first\n"
    "TWICE = second\n"
    "\tSpaced Key  =  Keeps Case Value \r\n"
    "quoted = \"a b\"\n"
    "hex = 0xff\n"
    "octal = 010\n"
    "bare hex = ff\n"
    "negative = -3\n"
    "yes = yes\n"
    "true = True\n"
    "one = 1\n"
    "no = no\n"
    "false = FALSE\n"
    "zero = 0\n"
    "word = maybe\n"
    "half = 2.5px\n"
    "letters = xyz\n"
    "long = 0000000000000000000000000000000000000000000000000000000000000000001\n";

// Writes the defaults afresh and loads them before each test; if loading fails, the fatal
// assertion in SetUp keeps the test body from running.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = testfiles::inHome("defaults.txt");
        testfiles::writeFile(path, kDefaultsText);
        ASSERT_TRUE(settings.loadFile(path));
    }
    Settings settings;
};

} // namespace

// Keys match in any case, and of two equal keys the first line wins. Lines that start with '#',
// '/' or a digit are skipped, and so are those without a value. A value ends at a second '=', so
// "a = b" yields "a", and it loses its outer blanks and line ending but keeps its case and quotes.
TEST_F(SettingsFile, AppliesTheLineRules)
{
    struct Case {
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"CanvasWidth", true, "512"},
        {"CANVASWIDTH", true, "512"},
        {"# commented", false, ""},
        {"/slashed", false, ""},
        {"1digit", false, ""},
        {"name", true, "a"},
        {"Empty", false, ""},
        {"NoEquals", false, ""},
        {"twice", true, "first"},
        {"spaced key", true, "Keeps Case Value"},
        {"quoted", true, "\"a b\""},
    };
    for (const Case& c : cases) {
        // The variable goes in holding the fallback, which must come back untouched when the key
        // is not found.
        std::string value = "fallback";
        EXPECT_EQ(settings.getValue(c.key, value), c.found) << c.key;
        EXPECT_EQ(value, c.found ? c.value : "fallback") << c.key;
    }
}

TEST_F(SettingsFile, TypedGettersParseOrKeepTheFallback)
{
    // The type of the variable selects the getter. An int follows the prefix of the text, so 0xff
    // is 255 and 010 is 8, while an unsigned is read as hexadecimal with or without a prefix. The
    // starting values -99 and 99 occur in no line, so they show that nothing was written.
    const auto asInt = [this](const char* key) {
        int v = -99;
        settings.getValue(key, v);
        return v;
    };
    const auto asHex = [this](const char* key) {
        unsigned v = 99;
        settings.getValue(key, v);
        return v;
    };
    const auto asBool = [this](const char* key, bool fallback) {
        bool v = fallback;
        settings.getValue(key, v);
        return v;
    };
    EXPECT_EQ(asInt("hex"), 255);
    EXPECT_EQ(asInt("octal"), 8);
    EXPECT_EQ(asInt("negative"), -3);
    EXPECT_EQ(asInt("word"), -99);
    EXPECT_EQ(asInt("long"), 0); // only the first 55 characters count
    EXPECT_EQ(asHex("bare hex"), 255u);
    EXPECT_EQ(asHex("hex"), 255u);
    // A number counts as true when it is not zero, so -3 is true. Each key starts from the
    // opposite fallback, so a getter that wrote nothing would fail.
    for (const char* key : {"yes", "true", "one", "negative"})
        EXPECT_TRUE(asBool(key, false)) << key;
    for (const char* key : {"no", "false", "zero"})
        EXPECT_FALSE(asBool(key, true)) << key;
    EXPECT_TRUE(asBool("word", true));
    bool unreadable = false;
    // The key exists, yet an unreadable value returns false just as a missing key does.
    EXPECT_FALSE(settings.getValue("word", unreadable));

    float half = 0.0f;
    // The leading number is enough, so "2.5px" reads as 2.5, but text with no number at its start
    // is refused and leaves the fallback.
    EXPECT_TRUE(settings.getValue("half", half));
    EXPECT_FLOAT_EQ(half, 2.5f);
    float notANumber = 7.0f;
    EXPECT_FALSE(settings.getValue("word", notANumber));
    EXPECT_FLOAT_EQ(notANumber, 7.0f);
    char letter = '?';
    EXPECT_TRUE(settings.getValue("letters", letter));
    EXPECT_EQ(letter, 'x');
}

// A failed lookup is noted with its key and the type asked for, and reload clears the notes. The
// file itself was loaded, so the report must not say that it wasn't found.
TEST_F(SettingsFile, ReportsMissingKeysUntilTheNextReload)
{
    int width = 36;
    EXPECT_FALSE(settings.getValue("glowRadius", width));
    EXPECT_EQ(width, 36);
    const std::string report = settings.missingReport();
    EXPECT_NE(report.find("|glowRadius"), std::string::npos) << report;
    EXPECT_NE(report.find("Integer Value"), std::string::npos) << report;
    EXPECT_EQ(report.find("wasn't found"), std::string::npos) << report;

    ASSERT_TRUE(settings.reload());
    EXPECT_EQ(settings.missingReport(), "");
}

// A failed load leaves the object usable: lookups return false and keep the caller's values, and
// the report mentions the file as well.
TEST(Settings, MissingFileLeavesEveryFallback)
{
    Settings settings;
    EXPECT_FALSE(settings.loadFile(testfiles::inHome("no-such-defaults.txt")));
    std::string value = "mine";
    EXPECT_FALSE(settings.getValue("canvasColor", value));
    EXPECT_EQ(value, "mine");
    EXPECT_NE(settings.missingReport().find("wasn't found"), std::string::npos);
}

TEST(Settings, AByteOrderMarkIsNoPartOfTheFirstKey)
{
    const std::string path = testfiles::inHome("defaults.txt");
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
    // and the "ca" of canvasWidth would become part of it.
    ASSERT_TRUE(testfiles::writeFile(path, "\xEF\xBB\xBF" "canvasWidth = 64\nglowRadius = 3\n"));
    Settings settings;
    ASSERT_TRUE(settings.loadFile(path));
    int width = 0, radius = 0;
    EXPECT_TRUE(settings.getValue("canvasWidth", width));
    EXPECT_EQ(width, 64);
    EXPECT_TRUE(settings.getValue("glowRadius", radius));
    EXPECT_EQ(radius, 3);
}

TEST(Settings, AFileLargerThanAnyDefaultsIsNotReadAndLeavesEveryFallback)
{
    const std::string path = testfiles::inHome("defaults.txt");
    const std::string line = "canvasWidth = 64\n";
    // The limit itself is still read; one byte more is refused.
    for (const int64_t size : {Settings::kMaxBytes, Settings::kMaxBytes + 1}) {
        // The valid line comes first and is padded to the exact size with x's. The padding has no
        // '=', so it adds no key, and only the size decides whether canvasWidth is found.
        ASSERT_TRUE(testfiles::writeFile(path, line + std::string(size_t(size) - line.size(), 'x')));
        // The log is shared and keeps earlier entries, so the search for the message starts at the
        // length it had before this load.
        const size_t logged = Loggin::instance().fullLog().size();
        Settings settings;
        const bool refused = size > Settings::kMaxBytes;
        EXPECT_EQ(settings.loadFile(path), !refused) << size;
        int width = 36;
        EXPECT_EQ(settings.getValue("canvasWidth", width), !refused) << size;
        EXPECT_EQ(width, refused ? 36 : 64) << size;
        EXPECT_EQ(Loggin::instance().fullLog().find("Not reading the settings file " + path, logged) !=
                      std::string::npos,
                  refused)
            << size;
    }
}

TEST(SettingsText, TokenizeDropsEmptyPieces)
{
    using Tokens = std::vector<std::string>;
    // Each character of the second argument separates on its own, and neighbouring, leading or
    // trailing separators yield no empty strings.
    EXPECT_EQ(tokenize("a,,b,", ","), (Tokens{"a", "b"}));
    EXPECT_EQ(tokenize(",,,", ","), Tokens{});
    EXPECT_EQ(tokenize("", ","), Tokens{});
    EXPECT_EQ(tokenize(" x\ty ", " \t"), (Tokens{"x", "y"}));
}

TEST(SettingsText, QuoteTokenizeKeepsQuotedRunsTogether)
{
    using Tokens = std::vector<std::string>;
    // Blanks and tabs separate outside quotes only. The marks themselves stay only when keepQuotes
    // is set, a backslash followed by n inside quotes becomes a real line break, and an empty pair
    // of quotes gives no token.
    struct Case {
        const char* text;
        bool keepQuotes;
        Tokens tokens;
    } cases[] = {
        {"say \"hello world\" now", false, {"say", "hello world", "now"}},
        {"say \"hello world\" now", true, {"say", "\"hello world\"", "now"}},
        {"\"first\" second", false, {"first", "second"}},
        {"plain  words\there", false, {"plain", "words", "here"}},
        {"say \"two\\nlines\"", false, {"say", "two\nlines"}},
        {"\"\"", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quoteTokenize(c.text, c.keepQuotes), c.tokens) << c.text;
}

TEST(SettingsText, CleanUpAndNumbers)
{
    // Blanks, tabs and newlines go from both ends, carriage returns only from the back.
    EXPECT_EQ(cleanUp(" \t\nvalue x \r\n"), "value x");
    EXPECT_EQ(cleanUp("line\n"), "line");
    EXPECT_EQ(cleanUp("\r lead"), "\r lead"); // a leading return stays
    EXPECT_EQ(cleanUp(" \t "), "");
    EXPECT_FLOAT_EQ(stringToFloat(""), 0.0f);
    EXPECT_FLOAT_EQ(stringToFloat("2.5px"), 2.5f);
    // Unlike the float getter, which reports failure, stringToFloat gives 0 for text without a
    // number, so its result cannot tell "px" from "0".
    EXPECT_FLOAT_EQ(stringToFloat("px"), 0.0f);
    std::string mixed = "abc-XYZ_1";
    // Converts in place and leaves digits and punctuation as they are.
    toUpper(mixed);
    EXPECT_EQ(mixed, "ABC-XYZ_1");
}
