// The update server's status file: what a well-formed file gives, and how the reader
// stops at the first value that fails its check, keeping what it read before.
#include "TolvarTempsies/StatusFile.h"

#include <gtest/gtest.h>

#include <string>

using tolvar::StatusFile;

namespace {

// Runs StatusFile::parse over a table of short texts and compares the five fields it fills, then
// checks its length argument and the rule for offering an update. Each row pairs a text with the
// fields expected from it. A field that the text never sets, or sets after the value that ends the
// reading, is expected at its default of 0 or the empty string. The rows share no state, so a
// further rule needs just a further row.
struct ParseCase {
    const char* name;
    std::string text;
    int news;
    std::string newsLink;
    int updateVersion;
    std::string updateHost;
    std::string updatePath;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in place
// of the struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class StatusFileParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StatusFileParse, ReadsTheFieldsUpToTheFirstBadValue)
{
    const ParseCase& c = GetParam();
    const StatusFile status = StatusFile::parse(c.text.data(), c.text.size());
    EXPECT_EQ(status.news, c.news);
    EXPECT_EQ(status.newsLink, c.newsLink);
    EXPECT_EQ(status.updateVersion, c.updateVersion);
    EXPECT_EQ(status.updateHost, c.updateHost);
    EXPECT_EQ(status.updatePath, c.updatePath);
}

// Exactly at the length limit: the table reads it whole as a link, while the same text with one
// more letter ends the reading.
const std::string kLongest(StatusFile::kMaxTokenLength, 'x');

// The number 1234567890 is refused although it would fit a 32-bit int. The zero-byte row passes
// its length of 15 because a string built from the bare literal would stop at the zero. The
// control-byte literal is split since its escape would otherwise take the b as a further hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusFileParse,
    ::testing::Values(
        ParseCase{"every key", "UpdateVersion 30200 UpdateHost h UpdatePathMac p/x.pkg News 3 NewsLink l", 3, "l",
                  30200, "h", "p/x.pkg"},
        ParseCase{"empty", "", 0, "", 0, "", ""},
        ParseCase{"unknown key skips one token", "Foo bar News 2", 2, "", 0, "", ""},
        ParseCase{"keys are case-sensitive", "news 5 News 6", 6, "", 0, "", ""},
        ParseCase{"later value wins", "News 1 News 2", 2, "", 0, "", ""},
        ParseCase{"any whitespace separates", "\tNews\r\n7\n\nNewsLink  a", 7, "a", 0, "", ""},
        ParseCase{"key without value", "News 4 NewsLink", 4, "", 0, "", ""},
        ParseCase{"number with letters ends it", "NewsLink l News 3x UpdateVersion 30200", 0, "l", 0, "", ""},
        ParseCase{"negative number ends it", "NewsLink l News -1 UpdateVersion 5", 0, "l", 0, "", ""},
        ParseCase{"signed number ends it", "News +5", 0, "", 0, "", ""},
        ParseCase{"hexadecimal ends it", "UpdateVersion 0x7fff", 0, "", 0, "", ""},
        ParseCase{"ten digits end it", "News 1234567890", 0, "", 0, "", ""},
        ParseCase{"nine digits are read", "News 123456789", 123456789, "", 0, "", ""},
        ParseCase{"version out of range ends it", "News 2 UpdateVersion 1000000 News 3", 2, "", 0, "", ""},
        ParseCase{"largest version", "UpdateVersion 999999", 0, "", 999999, "", ""},
        ParseCase{"host with a slash ends it", "UpdateHost a/b News 2", 0, "", 0, "", ""},
        ParseCase{"host with a user ends it", "UpdateHost u@h News 2", 0, "", 0, "", ""},
        ParseCase{"host starting with a dot ends it", "UpdateHost .h News 2", 0, "", 0, "", ""},
        ParseCase{"control byte ends it", "News 4 NewsLink a\x01" "b UpdateVersion 30200", 4, "", 0, "", ""},
        ParseCase{"zero byte ends it", std::string("News 4 \0 News 5", 15), 4, "", 0, "", ""},
        ParseCase{"non-ASCII byte ends it", "News 4 NewsLink h\xc3\xa9 News 5", 4, "", 0, "", ""},
        ParseCase{"longest token is read", "NewsLink " + kLongest + " News 5", 5, kLongest, 0, "", ""},
        ParseCase{"longer token ends it", "News 4 NewsLink " + kLongest + "y News 5", 4, "", 0, "", ""},
        ParseCase{"unknown key's bad value ends it", "Foo \x7f News 5", 0, "", 0, "", ""}));

TEST(StatusFile, ReadsOnlyTheGivenLength)
{
    const char text[] = "News 12 News 3";
    // Seven characters cover just "News 12"; reading on would let the later News 3 win.
    EXPECT_EQ(StatusFile::parse(text, 7).news, 12);
    // A null text gives the defaults even with a length of 10.
    EXPECT_EQ(StatusFile::parse(nullptr, 10).news, 0);
}

TEST(StatusFile, AnUpdateNeedsANewerVersionAndWhereItLies)
{
    struct Case {
        int version;
        const char* host;
        const char* path;
        bool offered;
    };
    const Case cases[] = {
        {30200, "h", "p", true}, {30105, "h", "p", false}, {30104, "h", "p", false},
        {30200, "", "p", false}, {30200, "h", "", false},
    };
    for (const Case& c : cases) {
        StatusFile status;
        status.updateVersion = c.version;
        status.updateHost = c.host;
        status.updatePath = c.path;
        // The version must be strictly greater: 30105 over 30105 is no offer, and 30200 is none
        // either when the host or the path is empty.
        EXPECT_EQ(status.offersUpdateOver(30105), c.offered) << c.version << " " << c.host << " " << c.path;
    }
}

} // namespace
