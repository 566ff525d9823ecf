// Palette files: the fixtures of tests/fixtures/palettes (written from the public
// descriptions of GIMP palettes and Photoshop swatches, and from our save data),
// the hostile ones refused with their reason, and our writers checked by small
// readers that follow those descriptions.
#include "color/Palette.h"
#include "support/TestFiles.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using QMath::Vec4;

namespace {

std::string fixture(const std::string& name)
{
    return std::string(FAVELS_FIXTURES_DIR) + "/palettes/" + name;
}

// Formats the colour as six hex digits and leaves alpha out. Red sits in the lowest byte of the
// packed word, so it is printed first: (1, 0.5, 0) gives "ff7f00".
std::string rgbHex(const Vec4& color)
{
    char text[8];
    const uint32_t w = packRGBA8(color);
    std::snprintf(text, sizeof text, "%02x%02x%02x", w & 0xFF, w >> 8 & 0xFF, w >> 16 & 0xFF);
    return text;
}

// Each entry as "rrggbb@x,y".
std::string layout(const std::vector<PaletteEntry>& entries)
{
    // Entries are kept in list order and not sorted, so a comparison checks the order as well as
    // the cells.
    std::string out;
    for (const PaletteEntry& e : entries)
        out += (out.empty() ? "" : " ") + rgbHex(e.color) + "@" + std::to_string(e.gridX) + "," +
               std::to_string(e.gridY);
    return out;
}

std::string saveBytes(const Palette& palette)
{
    const BinaryData data = palette.createSaveData();
    return std::string(reinterpret_cast<const char*>(data.data), size_t(data.size));
}

// Reads one big-endian word and moves the position past it: bytes 0x12 0x34 give 0x1234. The casts
// to uint8_t stop bytes above 0x7F from being sign-extended, and at() throws on a truncated file
// instead of reading beyond it.
uint16_t word(const std::string& bytes, size_t& at)
{
    const uint16_t w = uint16_t(uint8_t(bytes.at(at)) << 8 | uint8_t(bytes.at(at + 1)));
    at += 2;
    return w;
}

// A swatch file read as its public description gives it: a version-1 section of
// five-word records, then a version-2 section whose records add a name.
struct Swatch {
    // The order of these fields is the order of the words in a record, and readSwatchFile() fills
    // them by position.
    uint16_t space, w, x, y, z;
    // Stays empty for records of the version-1 section.
    std::u16string name;
};
struct SwatchFile {
    std::vector<Swatch> v1, v2;
    // True only if the two sections used up the file exactly, with no bytes left over.
    bool ended = false;
};
SwatchFile readSwatchFile(const std::string& bytes)
{
    SwatchFile file;
    size_t at = 0;
    for (uint16_t expected = 1; expected <= 2; ++expected) {
        EXPECT_EQ(word(bytes, at), expected);
        const uint16_t count = word(bytes, at);
        for (uint16_t i = 0; i < count; ++i) {
            // Initialisers inside braces are evaluated from left to right, so the five reads
            // follow the file's order. The same calls as function arguments would have no such
            // guarantee.
            Swatch s{word(bytes, at), word(bytes, at), word(bytes, at), word(bytes, at), word(bytes, at), {}};
            if (expected == 2) {
                const uint32_t length = uint32_t(word(bytes, at)) << 16 | word(bytes, at);
                // The stored length includes the closing zero word, so a length of 4 means three
                // characters. Writing c + 1 < length avoids the wrap-around that length - 1 would
                // have at zero.
                for (uint32_t c = 0; c + 1 < length; ++c)
                    s.name += char16_t(word(bytes, at));
                EXPECT_EQ(word(bytes, at), 0) << "the name ends in a zero word";
            }
            (expected == 1 ? file.v1 : file.v2).push_back(s);
        }
    }
    file.ended = at == bytes.size();
    return file;
}

// The entry for cell (5, 2) comes first in the list on purpose: it shows whether a writer or the
// preview goes by list order or by cell.
PaletteData threeEntries()
{
    PaletteData data;
    data.name = "Three";
    data.entries = {{Vec4(1.0f, 0.5f, 0.0f, 1.0f), 5, 2, 0.0f},
                    {Vec4(0.0f, 0.0f, 1.0f, 1.0f), 0, 0, 0.0f},
                    {Vec4(0.2f, 0.4f, 0.6f, 1.0f), 1, 0, 0.0f}};
    return data;
}

} // namespace

TEST(PaletteFiles, TheFixturesReadAsTheirFormatsDescribe)
{
    const std::string rgb = "ff0000@0,0 007fff@1,0 112233@2,0";
    const struct {
        const char* file;
        const char* name;
        std::string colors;
    } cases[] = {
        {"gimp_named.gpl", "Sky Tones", "ff0000@0,0 0080ff@1,0 0a141e@2,0"},
        {"gimp_crlf.gpl", "Sky Tones", "ff0000@0,0 0080ff@1,0 0a141e@2,0"},
        {"gimp_cr.gpl", "Sky Tones", "ff0000@0,0 0080ff@1,0 0a141e@2,0"},
        {"gimp_old.gpl", "gimp_old", "ffffff@0,0 000000@1,0"},
        {"gimp_unicode.gpl", "Gr\xc3\xbcn", "0a141e@0,0"},
        {"aco_v1.aco", "aco_v1", rgb},
        {"aco_v2.aco", "aco_v2", rgb},
        {"aco_both.aco", "aco_both", rgb},
        // RGB, HSB, CMYK with a full black plate and with no ink, Lab black, greys 0
        // and 10000; the Pantone record is skipped.
        {"aco_spaces.aco", "aco_spaces", "ff7f00@0,0 ff0000@1,0 000000@2,0 ffffff@3,0 000000@4,0 ffffff@5,0 000000@6,0"},
        {"palette_v4.fvp", "palette_v4", "ff0000@0,0 0080ff@1,0 0a141e@15,1023"},
        {"palette_v3.fvp", "palette_v3", "ff0000@0,0 0080ff@1,0 0a141e@15,1023"},
        {"palette_v2.fvp", "palette_v2", "ff0000@0,0 0080ff@1,0 0a141e@15,1023"},
        {"palette_v1.fvp", "palette_v1", "ff0000@0,0 0080ff@1,0 0a141e@15,1023"},
    };
    // Files that carry no name of their own take the file name without its extension, as
    // "gimp_old" and "aco_v1" do. The entry at (15, 1023) sits in the last cell of the grid, which
    // has 16 columns and 1024 rows.
    for (const auto& c : cases) {
        PaletteData data;
        const Util::Result read = data.loadFile(fixture(c.file));
        ASSERT_TRUE(read.ok()) << c.file << ": " << read.message();
        EXPECT_EQ(data.name, c.name) << c.file;
        EXPECT_EQ(layout(data.entries), c.colors) << c.file;
    }
}

TEST(PaletteFiles, HostileFilesAreRefusedWithTheirReasonAndChangeNothing)
{
    const std::string huge = testfiles::inHome("huge.gpl");
    // The 13 bytes of header push the file just past the limit. The rest is one long comment, so
    // size is the only ground for refusing it.
    testfiles::writeFile(huge, "GIMP Palette\n" + std::string(size_t(PaletteLimits::kMaxFileBytes), '#'));
    // One colour more than the grid holds.
    std::string manyLines = "GIMP Palette\n", manySwatches = std::string("\0\1\x28\x01", 4);
    // The bound is inclusive, which gives 10241 colours. The swatch header spells the same number
    // as 0x2801, so that header and the expected messages must change together with kMaxColors.
    // Its string is built with an explicit length because it begins with a zero byte.
    for (int i = 0; i <= PaletteLimits::kMaxColors; ++i) {
        manyLines += "1 2 3\tc\n";
        // One swatch record of five zero words, which is ten bytes.
        manySwatches += std::string(10, '\0');
    }
    const std::string manyText = testfiles::inHome("many.gpl"), manyAco = testfiles::inHome("many.aco");
    testfiles::writeFile(manyText, manyLines);
    testfiles::writeFile(manyAco, manySwatches);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {fixture("gimp_latin1.gpl"), "not UTF-8"},
        {fixture("gimp_no_header.gpl"), "no \"GIMP Palette\" header"},
        {manyText, "more than 10240 colors"},
        {fixture("aco_count_past_end.aco"), "claims 5 colors, but it ends before them"},
        {fixture("aco_name_past_end.aco"), "name runs past the end"},
        {fixture("aco_name_no_zero.aco"), "lacks its terminating zero"},
        {fixture("aco_unpaired_surrogate.aco"), "unpaired surrogate"},
        {fixture("aco_version3.aco"), "version 3"},
        {manyAco, "more than 10240 colors"},
        {fixture("aco_no_colors.aco"), "no colors"},
        {fixture("palette_lying_count.fvp"), "claims 3 colors, but its data ends"},
        {fixture("palette_huge_count.fvp"), "at most 10240"},
        {fixture("palette_version5.fvp"), "version 5"},
        {fixture("palette_bad_row.fvp"), "outside its grid (column 0, row 1024)"},
        {fixture("palette_bad_column.fvp"), "outside its grid (column 16, row 0)"},
        {fixture("palette_lying_recent.fvp"), "recent colors"},
        {fixture("palette_trailing_bytes.fvp"), "holds 3 bytes after its palette"},
        {fixture("palette_trailing_bytes_v3.fvp"), "holds 1 byte after its palette"},
        {fixture("missing.fvp"), "could not be opened"},
        {fixture("missing.gpl"), "could not be opened"},
        {huge, "larger than 4 MiB"},
    };
    for (const auto& c : cases) {
        Palette palette;
        palette.mAutoFill = false;
        palette.addColor(Vec4(0.0f, 1.0f, 0.0f, 1.0f));
        palette.addRecentColor(Vec4(0.0f, 1.0f, 0.0f, 1.0f));
        // Taken after the palette has a swatch and a recent colour, so a reader that cleared or
        // partly filled it before failing would show up.
        const std::string before = saveBytes(palette);
        const Util::Result read = palette.readFile(c.path);
        EXPECT_FALSE(read.ok()) << c.path;
        // Only a characteristic part of the message is searched for, so the path and the wording
        // around it may vary.
        EXPECT_NE(read.message().find(c.reason), std::string::npos) << c.path << ": " << read.message();
        EXPECT_EQ(saveBytes(palette), before) << c.path;

        // The same promise one level down: PaletteData must keep its earlier entries when
        // loadFile() fails.
        PaletteData data = threeEntries();
        EXPECT_FALSE(data.loadFile(c.path).ok()) << c.path;
        EXPECT_EQ(layout(data.entries), layout(threeEntries().entries)) << c.path;
    }
}

// Names come from a Name line or the file's name; neither keeps a zero byte, a line
// end or another control character, which would break the line a GIMP palette
// writes the name on.
TEST(PaletteFiles, NamesKeepNoControlCharacters)
{
    const std::string own = testfiles::inHome("Sky\rTones\x01.fvp");
    const std::string old = testfiles::inHome("Sky\rTones\x01.gpl");
    ASSERT_TRUE(testfiles::writeFile(own, testfiles::readFile(fixture("palette_v4.fvp"))));
    // This fixture has no Name line, so the name has to come from the file name, control
    // characters included.
    ASSERT_TRUE(testfiles::writeFile(old, testfiles::readFile(fixture("gimp_old.gpl"))));
    const struct {
        std::string path;
        const char* name;
    } cases[] = {
        {fixture("gimp_control_name.gpl"), "Sky Tones"},
        {own, "SkyTones"},
        {old, "SkyTones"},
    };
    for (const auto& c : cases) {
        PaletteData data;
        ASSERT_TRUE(data.loadFile(c.path).ok()) << c.path;
        EXPECT_EQ(data.name, c.name) << c.path;
        const std::string written = testfiles::inHome("written.gpl");
        ASSERT_TRUE(data.exportGimpPalette(written).ok());
        // The line ends on both sides show that the name was written whole on one line of its own.
        EXPECT_NE(testfiles::readFile(written).find("\nName: " + std::string(c.name) + "\n"), std::string::npos);
    }
}

TEST(PaletteFiles, GimpTextNamesDecimalsCommentsAndSkippedLines)
{
    PaletteData data;
    // The header is found in any case and after other text, and the name is trimmed. "300 0 0" is
    // out of range and "1 2" lacks a number, so both are skipped. "010" is decimal ten, giving 0a
    // and not the octal 8. Neither "# Name:" nor "NotName:" replaces the name.
    const std::string text = "xx gimp palette\r\nName:  Sky \nColumns: 4\n#\n\n255 0 0 Red\n  0 128 255\tBlue\n"
                             "300 0 0\n010 0 0\n1 2\n# Name: not a name\nNotName: x\n";
    ASSERT_TRUE(data.loadGimpFormat(text).ok());
    EXPECT_EQ(data.name, "Sky");
    EXPECT_EQ(layout(data.entries), "ff0000@0,0 0080ff@1,0 0a0000@2,0");
    // At this level a palette without colours is accepted and empties the entries of the previous
    // load. Palette::readFile() is stricter and refuses such a file.
    EXPECT_TRUE(data.loadGimpFormat("GIMP Palette\n").ok());
    EXPECT_TRUE(data.entries.empty());
}

TEST(PaletteFiles, TheGimpWriterFollowsGimpsLayoutAndReadsBack)
{
    const std::string path = testfiles::inHome("three.gpl");
    ASSERT_TRUE(threeEntries().exportGimpPalette(path).ok());
    const std::string text = testfiles::readFile(path);
    EXPECT_EQ(text.substr(0, text.find("#Colors")), "GIMP Palette\nName: Three\nColumns: 10\n#Made in Favels\n");
    // GIMP's reader: the magic, then Name and Columns as prefixes, '#' comments, and
    // colour lines of three numbers, whitespace and a name.
    std::vector<std::string> colors;
    size_t at = 0;
    int lines = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        // The first three lines are the magic, Name and Columns; after them only comments are
        // skipped.
        if (lines++ < 3 || line[0] == '#')
            continue;
        int r, g, b, consumed = 0;
        // %n stores how many characters were read and does not count in the return value, so three
        // is a full match. The next two checks use that position to find the tab and at least one
        // character of the name.
        ASSERT_EQ(std::sscanf(line.c_str(), "%3d %3d %3d%n", &r, &g, &b, &consumed), 3) << line;
        EXPECT_EQ(line[size_t(consumed)], '\t') << line;
        EXPECT_GT(line.size(), size_t(consumed) + 1) << "the colour has a name: " << line;
        colors.push_back(std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b));
    }
    // List order is kept here, so the entry for cell (5, 2) stays first.
    EXPECT_EQ(colors, (std::vector<std::string>{"255 127 0", "0 0 255", "51 102 153"}));
    EXPECT_NE(text.find("\n255 127   0\t"), std::string::npos) << text;
    PaletteData back;
    ASSERT_TRUE(back.loadFile(path).ok());
    EXPECT_EQ(back.name, "Three");
    // The format stores no cells, so reading places the colours from (0, 0) on and (5, 2) is lost.
    EXPECT_EQ(layout(back.entries), "ff7f00@0,0 0000ff@1,0 336699@2,0");
}

TEST(PaletteFiles, TheSwatchWriterSortsByCellNamesAndFollowsBothSections)
{
    const std::string path = testfiles::inHome("three.aco");
    ASSERT_TRUE(threeEntries().exportPhotoshopPalette(path).ok());
    const SwatchFile file = readSwatchFile(testfiles::readFile(path));
    EXPECT_TRUE(file.ended);
    ASSERT_EQ(file.v1.size(), 3u);
    ASSERT_EQ(file.v2.size(), 3u);
    // Rows are in cell order: (0, 0), (1, 0), (5, 2). Channels are scaled to 65535 and cut, so 0.2
    // gives 13107 and 0.5 gives 32767, from 32767.5.
    const uint16_t expected[3][3] = {{0, 0, 65535}, {13107, 26214, 39321}, {65535, 32767, 0}};
    for (size_t i = 0; i < 3; ++i) {
        // Both sections must describe the same colours, so each record is checked against the same
        // row.
        for (const Swatch* s : {&file.v1[i], &file.v2[i]}) {
            EXPECT_EQ(s->space, 0);
            EXPECT_EQ(s->w, expected[i][0]);
            EXPECT_EQ(s->x, expected[i][1]);
            EXPECT_EQ(s->y, expected[i][2]);
            EXPECT_EQ(s->z, 0);
        }
        // The names start with "(1 ", "(2 " and "(3 ", counted in the sorted order. Adding i to
        // the digit one works only for up to nine entries.
        const std::u16string prefix = u"(" + std::u16string(1, char16_t(u'1' + i)) + u" ";
        EXPECT_EQ(file.v2[i].name.substr(0, 3), prefix);
    }
    PaletteData back;
    ASSERT_TRUE(back.loadFile(path).ok());
    EXPECT_EQ(layout(back.entries), "0000ff@0,0 336699@1,0 ff7f00@2,0");
}

TEST(PaletteFiles, TheOwnFormatRoundTripsEverything)
{
    Palette palette;
    palette.mAutoFill = false;
    palette.mUseHSVGradients = true;
    // Column 12 lies beyond the ten columns that imports fill, and the next swatch gets half
    // alpha. The GIMP and swatch formats would lose both, so this checks that the own format
    // stores them.
    palette.addColor(Vec4(1, 0, 0, 1))->gridX = 12;
    palette.addColor(Vec4(0, 0, 1, 1))->color.w = 0.5f;
    palette.addRecentColor(Vec4(0, 1, 0, 1));
    const std::string path = testfiles::inHome("mine.fvp");
    ASSERT_TRUE(palette.writeFile(path).ok());
    // The file is exactly the save data, with nothing added around it.
    EXPECT_EQ(testfiles::readFile(path), saveBytes(palette));
    Palette back;
    ASSERT_TRUE(back.readFile(path).ok());
    EXPECT_EQ(saveBytes(back), saveBytes(palette));
}

TEST(PaletteFiles, ImportsReplaceOnlyTheSwatchesAndNeedAColour)
{
    Palette palette;
    palette.mShowBackgroundColor = true;
    palette.addRecentColor(Vec4(0, 1, 0, 1));
    palette.addColor(Vec4(1, 1, 1, 1));
    // The three swatches of the file replace the white one. A format without settings or recent
    // colours must leave those of the palette alone.
    ASSERT_TRUE(palette.readFile(fixture("aco_v1.aco")).ok());
    EXPECT_EQ(palette.entries().size(), 3u);
    EXPECT_TRUE(palette.mShowBackgroundColor);
    EXPECT_EQ(palette.recentColors().size(), 1u);
    const std::string empty = testfiles::inHome("empty.gpl");
    testfiles::writeFile(empty, "GIMP Palette\nName: Empty\n");
    // The file is well formed but has no colours. Accepting it would wipe the user's swatches, so
    // the read fails and the three from before remain.
    EXPECT_FALSE(palette.readFile(empty).ok());
    EXPECT_EQ(palette.entries().size(), 3u);
}

TEST(PaletteFiles, APictureGivesTheColoursCoveringAThousandthOfIt)
{
    QImage image(100, 100, QImage::Format_RGBA8888);
    image.fill(QColor(0, 0, 255));
    // Ten of 10,000 pixels is exactly a thousandth, so red just qualifies, while green with nine
    // falls short.
    for (int i = 0; i < 10; ++i)
        image.setPixelColor(i, 0, QColor(255, 0, 0));
    for (int i = 0; i < 9; ++i)
        image.setPixelColor(i, 1, QColor(0, 255, 0));
    image.setPixelColor(50, 50, QColor(0, 0, 0, 0));
    // PNG is lossless, so the colours come back exactly; a lossy format would blur the counts.
    const std::string path = testfiles::inHome("swatches.png");
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
    PaletteData data;
    ASSERT_TRUE(data.loadFile(path).ok());
    EXPECT_EQ(data.name, "swatches");
    // Ascending colour words: red before blue; green, on 9 of 10,000 pixels, is left out.
    EXPECT_EQ(layout(data.entries), "ff0000@0,0 0000ff@1,0");
    EXPECT_FALSE(data.loadFile(testfiles::inHome("missing.png")).ok());
}

TEST(PaletteFiles, ColourWordsFillTenPerRow)
{
    // The words carry alpha 0x80, which the constructor drops: the colour below is expected with
    // alpha 1.
    std::vector<unsigned int> words(12, 0x800000FFu);
    const PaletteData data(words);
    EXPECT_EQ(data.name, "");
    // Index 11 falls in column 11 % 10 = 1 of row 11 / 10 = 1.
    EXPECT_EQ(data.entries[11].gridX, 1);
    EXPECT_EQ(data.entries[11].gridY, 1);
    EXPECT_EQ(data.entries[11].color, Vec4(1, 0, 0, 1));
}

TEST(PaletteFiles, ThePreviewDrawsSquaresInAFrameByPositionOrListOrder)
{
    PaletteData data = threeEntries();
    data.entries[0].color.w = 0.5f;
    const ImageData preview = data.generatePreview(22);
    // Each square takes 22 pixels plus one for the gap, and one more closes the frame: 10 * 23 + 1
    // = 231. The lowest entry is in row 2, so the height is that of three rows, 70.
    ASSERT_EQ(preview.width, 231);
    ASSERT_EQ(preview.height, 3 * 23 + 1);
    EXPECT_EQ(preview.name, "Three");
    // Copies the pixel's four bytes into a word instead of casting the pointer, which avoids
    // alignment trouble.
    const auto at = [&](const ImageData& image, int x, int y) {
        uint32_t w;
        std::memcpy(&w, image.pixels + (int64_t(y) * image.width + x) * 4, 4);
        return w;
    };
    EXPECT_EQ(at(preview, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(at(preview, 230, 69), 0xFFFFFFFFu);
    EXPECT_EQ(at(preview, 1, 1), 0xFFFF0000u);                  // blue at (0, 0)
    EXPECT_EQ(at(preview, 23, 1), 0u);                           // the gap between squares
    // The square of cell (5, 2) spans x 116 to 137 and y 47 to 68, so this reads its last pixel,
    // (137, 68).
    EXPECT_EQ(at(preview, 5 * 23 + 1 + 21, 2 * 23 + 22), 0x7F007FFFu); // orange, half alpha, at (5, 2)

    // Far apart rows with few colours: list order, ten per row.
    data.entries[0].gridY = 500;
    const ImageData sparse = data.generatePreview(4);
    // Three colours fit in one row of ten, and squares of 4 pixels plus the gap give 5 + 1 = 6.
    // Drawing by position would need 501 rows.
    EXPECT_EQ(sparse.height, 1 * 5 + 1);
    // Orange is first in the list, so it takes the top left square that blue had when cells
    // decided.
    EXPECT_EQ(at(sparse, 1, 1), 0x7F007FFFu);
}
