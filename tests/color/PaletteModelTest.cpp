// The palette model: colour words, free cells, lookups, gradients, the Game of Life
// step, the recent colours and the save data with its refusals.
#include "color/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using QMath::IVec2;
using QMath::Vec4;

namespace {

// Takes the length from the size field rather than from a terminator, because the records are full
// of zero bytes and a string built from the pointer alone would stop at the first one.
std::string bytesOf(const BinaryData& data)
{
    return std::string(reinterpret_cast<const char*>(data.data), size_t(data.size));
}

std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The loop variable is unsigned so that the shift gives an index from 0 to 15. With a signed
    // char, a byte such as FF would turn negative and index before the digit table.
    for (unsigned char c : bytes) {
        out += out.empty() ? "" : " ";
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Turns pairs of hex digits into bytes. Spaces and bars are skipped one character at a time, so
// they may stand between pairs but not inside one. A single digit left at the end is dropped, and
// std::stoi throws on a pair that does not start with a hex digit.
std::string unhex(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ' || text[i] == '|') {
            ++i;
            continue;
        }
        out += char(std::stoi(text.substr(i, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

bool readInto(Palette& palette, const std::string& bytes)
{
    return palette.fromData(reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size()));
}

// Each swatch as "x,y:rrggbbaa" in list order.
std::string layout(const Palette& palette)
{
    std::string out;
    for (const auto& e : palette.entries()) {
        char word[16];
        // The packed word keeps red in its lowest byte, so printing it directly would give
        // aabbggrr. Swapping the bytes first turns 0x4C7F00FF into ff007f4c.
        std::snprintf(word, sizeof word, "%08x", __builtin_bswap32(packRGBA8(e->color)));
        out += (out.empty() ? "" : " ") + std::to_string(e->gridX) + "," + std::to_string(e->gridY) + ":" + word;
    }
    return out;
}

// Adds through addColor, so the colour is quantised and made opaque, then overwrites the cell that
// addColor chose. Nothing checks the new cell: tests use this to put two swatches on one cell or
// one outside the usual columns. The returned entry still belongs to the palette.
PaletteEntry* put(Palette& palette, Vec4 color, int x, int y)
{
    PaletteEntry* e = palette.addColor(color);
    e->gridX = x;
    e->gridY = y;
    return e;
}

} // namespace

TEST(PaletteWords, PackClampsAndTruncatesAndUnpackUsesTheNearestFloatToA255th)
{
    EXPECT_EQ(packRGBA8(Vec4(1.0f, 0.0f, 0.0f, 1.0f)), 0xFF0000FFu);
    // Red 1.2 clamps to FF and green -0.5 to 00. Blue is 0.5 * 255 = 127.5, cut to 127 = 7F, and
    // alpha is 0.3 * 255 = 76.5, cut to 76 = 4C. Alpha sits in the top byte and red in the lowest.
    EXPECT_EQ(packRGBA8(Vec4(1.2f, -0.5f, 0.5f, 0.3f)), 0x4C7F00FFu);
    EXPECT_EQ(packRGBA8(Vec4(std::nanf(""), 0.0f, 0.0f, 0.0f)), 0u);
    // The comparison is exact, so the expected value has to be built with the same multiplication
    // by 1/255. Dividing 127 by 255 may round differently in the last bit.
    EXPECT_EQ(unpackRGBA8(0x7F000000u).w, 127.0f * (1.0f / 255.0f));
}

TEST(PaletteModel, SavesTheBytesOfANewPaletteAndOfOneRedSwatch)
{
    Palette palette;
    // One version byte, three option bytes (auto fill, background, HSV), then two four-byte
    // counts, for swatches and for recent colours: 12 bytes. The 01 shows that auto fill is on in
    // a new palette.
    EXPECT_EQ(hex(bytesOf(palette.createSaveData())), "04 01 00 00 00 00 00 00 00 00 00 00");
    palette.addColor(Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // The counts are big-endian, so one swatch is 00 00 00 01. Each swatch takes 16 bytes, four
    // each for colour, column, row and value, which makes 8 + 16 + 4 = 28 bytes here.
    EXPECT_EQ(hex(bytesOf(palette.createSaveData())),
              "04 01 00 00 00 00 00 01 FF 00 00 FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(PaletteModel, ReadsEveryVersionKeepingWhatAnOlderOneLacks)
{
    // One swatch in column 2, row 3, whose value 3F 80 00 00 is the big-endian float 1.0. Opaque
    // red reads the same in both byte orders, so this entry says nothing about the order of the
    // colour bytes.
    const std::string entry = "FF 00 00 FF 00 00 00 02 00 00 00 03 3F 80 00 00";
    // The header grows with the version: version 1 has only the auto fill byte, version 2 adds the
    // background, version 3 the HSV option and version 4 the recent colours after the swatches.
    // The expected values are those after reading into a palette that had background and HSV
    // switched on.
    struct Case {
        const char* name;
        std::string bytes;
        bool autoFill, background, hsv;
        std::vector<uint32_t> recent;
    } cases[] = {
        {"version 1", unhex("01 00 | 00 00 00 01 |" + entry), false, true, true, {}},
        {"version 2", unhex("02 00 00 | 00 00 00 01 |" + entry), false, false, true, {}},
        {"version 3", unhex("03 00 00 00 | 00 00 00 01 |" + entry), false, false, false, {}},
        {"version 4", unhex("04 00 00 00 | 00 00 00 01 |" + entry + "| 00 00 00 01 | FF 00 FF 00"), false, false,
         false, {0xFF00FF00u}},
        {"version 4 without recents", unhex("04 00 01 00 | 00 00 00 01 |" + entry), false, true, false, {}},
    };
    for (const Case& c : cases) {
        Palette palette;
        palette.mShowBackgroundColor = true;
        palette.mUseHSVGradients = true;
        // Unlike the options, the recent colours are not kept when a record has none: this blue
        // must be gone after each case. The recents of version 4 are big-endian words, so FF 00 FF
        // 00 becomes 0xFF00FF00, opaque green.
        palette.addRecentColor(Vec4(0.0f, 0.0f, 1.0f, 1.0f));
        ASSERT_TRUE(readInto(palette, c.bytes)) << c.name;
        EXPECT_EQ(layout(palette), "2,3:ff0000ff") << c.name;
        EXPECT_EQ(palette.entries()[0]->value, 1.0f) << c.name;
        EXPECT_EQ(palette.mAutoFill, c.autoFill) << c.name;
        EXPECT_EQ(palette.mShowBackgroundColor, c.background) << c.name;
        EXPECT_EQ(palette.mUseHSVGradients, c.hsv) << c.name;
        EXPECT_EQ(palette.recentColors(), c.recent) << c.name;
    }
}

TEST(PaletteModel, RefusesDamagedOrLyingRecordsAndStaysAsItWas)
{
    const std::string entry = "FF 00 00 FF 00 00 00 00 00 00 00 00 00 00 00 00";
    // Each record breaks one rule. Three swatches need 48 bytes where 32 follow, and 0xFFFFFFFF *
    // 16 does not fit in 32 bits, so a size check done in that width would wrap. 0x2801 is 10,241
    // and its bytes are all present, so only the limit on the count can refuse it. Row 0x400 =
    // 1024 and column 0x10 = 16 are each one past the last accepted cell.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"shorter than 8 bytes", unhex("01 01 00 00 00 00")},
        {"version 0", unhex("00 01 00 00 00 00 00 00")},
        {"version 5", unhex("05 01 00 00 00 00 00 00 00 00 00 00")},
        {"a negative version", unhex("FF 01 00 00 00 00 00 00 00 00 00 00")},
        {"3 entries, bytes for 2", unhex("04 01 00 00 00 00 00 03" + entry + entry)},
        {"a count near 2^32", unhex("04 01 00 00 FF FF FF FF" + entry)},
        {"more than 10,240 entries", unhex("04 01 00 00 00 00 28 01") + std::string(16 * 10241, '\0')},
        {"row 1024", unhex("04 01 00 00 00 00 00 01 FF 00 00 FF 00 00 00 00 00 00 04 00 00 00 00 00")},
        {"column 16", unhex("04 01 00 00 00 00 00 01 FF 00 00 FF 00 00 00 10 00 00 00 00 00 00 00 00")},
        {"a negative column", unhex("04 01 00 00 00 00 00 01 FF 00 00 FF FF FF FF FF 00 00 00 00 00 00 00 00")},
        {"recents past the end", unhex("04 01 00 00 00 00 00 00 00 00 00 02 FF 00 00 FF")},
    };
    for (const auto& c : cases) {
        Palette palette;
        palette.mAutoFill = false;
        put(palette, Vec4(0.0f, 1.0f, 0.0f, 1.0f), 4, 4);
        palette.addRecentColor(Vec4(0.0f, 1.0f, 0.0f, 1.0f));
        // The save data covers swatches, options and recent colours, and the palette holds
        // something other than the defaults. A refused record that had already changed a part of
        // it would therefore show up in the comparison.
        const std::string before = bytesOf(palette.createSaveData());
        EXPECT_FALSE(readInto(palette, c.bytes)) << c.name;
        EXPECT_EQ(bytesOf(palette.createSaveData()), before) << c.name;
    }
    Palette palette;
    // Twelve bytes is the length of a complete empty version 4 record, so the size alone gives no
    // reason to refuse; the null pointer must.
    EXPECT_FALSE(palette.fromData(nullptr, 12));
}

TEST(PaletteModel, ThePaddedVersionOneRecordReadsAsAnEmptyPalette)
{
    Palette palette;
    palette.mShowBackgroundColor = true;
    put(palette, Vec4(1.0f, 1.0f, 1.0f, 1.0f), 0, 0);
    // Version 1 needs only 2 + 4 = 6 bytes for an empty palette, but records below 8 bytes are
    // refused, so two zero bytes pad it. They must be ignored and not taken for the later options:
    // the background stays on.
    ASSERT_TRUE(readInto(palette, unhex("01 01 00 00 00 00 00 00")));
    EXPECT_TRUE(palette.entries().empty());
    EXPECT_TRUE(palette.mAutoFill);
    EXPECT_TRUE(palette.mShowBackgroundColor);
}

TEST(PaletteModel, SaveDataRoundTripsEntriesOptionsAndRecents)
{
    Palette palette;
    palette.mAutoFill = false;
    palette.mUseHSVGradients = true;
    // Column 15 and row 1023 are the last that a record may name. The next swatch shares this
    // cell, so the round trip also shows that duplicates survive and keep their order.
    put(palette, Vec4(0.25f, 0.5f, 0.75f, 0.5f), 15, 1023)->value = 2.5f;
    put(palette, Vec4(1.0f, 1.0f, 1.0f, 1.0f), 15, 1023);
    for (int i = 0; i < 3; ++i)
        palette.addRecentColor(Vec4(0.1f * float(i), 0.0f, 0.0f, 1.0f));
    const std::string bytes = bytesOf(palette.createSaveData());
    // The header and the two counts take 12 bytes, two swatches 32 and three recent colours 12, so
    // 56 in all. The three reds still differ after truncation, so none is dropped as a repeat.
    EXPECT_EQ(bytes.size(), size_t(12 + 16 * 2 + 4 * 3));
    Palette back;
    ASSERT_TRUE(readInto(back, bytes));
    EXPECT_EQ(bytesOf(back.createSaveData()), bytes);
    EXPECT_EQ(back.entries()[0]->value, 2.5f);
}

TEST(PaletteModel, AddsColoursQuantisedAtTheFirstFreeCellRowByRow)
{
    Palette palette;
    // New colours go into ten columns only, although records may name columns up to 15. The tenth
    // colour gets (9,0) and the eleventh (0,1).
    for (int i = 0; i < 11; ++i)
        palette.addColor(Vec4(0.0f, 0.0f, float(i) / 10.0f, 0.2f));
    EXPECT_EQ(palette.entries()[9]->gridX, 9);
    EXPECT_EQ(palette.entries()[10]->gridX, 0);
    EXPECT_EQ(palette.entries()[10]->gridY, 1);
    // Opens a hole before the last swatch. The next colour must fill it, which shows that the
    // search starts again at the origin rather than after the newest swatch.
    palette.removeEntry(palette.atGridPos(IVec2(3, 0)));
    const PaletteEntry* refilled = palette.addColor(Vec4(1.2f, -0.5f, 0.5f, 0.3f));
    EXPECT_EQ(refilled->gridX, 3);
    EXPECT_EQ(refilled->gridY, 0);
    EXPECT_EQ(refilled->color, Vec4(1.0f, 0.0f, 127.0f * (1.0f / 255.0f), 1.0f));
    EXPECT_EQ(refilled->value, 0.0f);
}

TEST(PaletteModel, AFullGridPutsTheNextColourAtTheOrigin)
{
    Palette palette;
    PaletteData full;
    // Ten cells to a row, so entry 37 lands in column 7, row 3. Loading the value copy fills the
    // grid directly, without a search for a free cell for each swatch.
    for (int i = 0; i < PaletteLimits::kMaxColors; ++i)
        full.entries.push_back({Vec4(0, 0, 0, 1), i % 10, i / 10, 0.0f});
    palette.fromData(full);
    // With no free cell left the colour is still added, and shares (0,0) with the swatch already
    // there.
    const PaletteEntry* extra = palette.addColor(Vec4(1, 1, 1, 1));
    EXPECT_EQ(extra->gridX, 0);
    EXPECT_EQ(extra->gridY, 0);
}

TEST(PaletteModel, LooksUpByCellFirstInListOrderAndByQuantisedColour)
{
    Palette palette;
    PaletteEntry* first = put(palette, Vec4(1, 0, 0, 1), 2, 2);
    put(palette, Vec4(0, 1, 0, 1), 2, 2);
    EXPECT_EQ(palette.atGridPos(IVec2(2, 2)), first);
    EXPECT_EQ(palette.atGridPos(IVec2(3, 2)), nullptr);

    PaletteEntry* exact = put(palette, Vec4(0.5f, 0.5f, 0.5f, 1.0f), 0, 5);
    // The lookup quantises the colour it is asked for, 0.5 to 127/255, but compares it with the
    // stored colour as it is. The raw 0.5 therefore never matches, while the swatch added next,
    // quantised by addColor, does, whatever alpha is asked for.
    exact->color = Vec4(0.5f, 0.5f, 0.5f, 1.0f); // never quantised
    EXPECT_EQ(palette.getEntryForColor(Vec4(0.5f, 0.5f, 0.5f, 1.0f), false), nullptr);
    PaletteEntry* grey = put(palette, Vec4(0.5f, 0.5f, 0.5f, 1.0f), 1, 5);
    EXPECT_EQ(palette.getEntryForColor(Vec4(0.5f, 0.5f, 0.5f, 0.25f), false), grey);
    const size_t count = palette.entries().size();
    // With the flag set, a missing colour is added as an opaque swatch. Asking again must return
    // that same entry and not add a second one.
    PaletteEntry* added = palette.getEntryForColor(Vec4(0.1f, 0.2f, 0.3f, 0.5f), true);
    EXPECT_EQ(palette.entries().size(), count + 1);
    EXPECT_EQ(added->color.w, 1.0f);
    EXPECT_EQ(palette.getEntryForColor(Vec4(0.1f, 0.2f, 0.3f, 1.0f), true), added);
}

TEST(PaletteModel, RemovingAnEntryNotInTheListChangesNothing)
{
    Palette palette;
    palette.addColor(Vec4(1, 0, 0, 1));
    // This entry lives on the stack and is not owned by the palette, so the removal has to find a
    // pointer in its own list before it erases anything.
    PaletteEntry stranger;
    palette.removeEntry(&stranger);
    palette.removeEntry(nullptr);
    EXPECT_EQ(palette.entries().size(), 1u);
}

TEST(PaletteGradients, FillRunsBetweenSwatchesOfOneRowOrColumn)
{
    struct Case {
        const char* name;
        std::vector<std::pair<IVec2, Vec4>> swatches; // the first is from, the last to
        bool overwrite;
        // The swatches that were placed come first, in their order, and the filled cells follow as
        // they are created, because the layout is in list order and new swatches go to its end.
        std::string expected;
    };
    const Vec4 black(0, 0, 0, 1), white(1, 1, 1, 1), red(1, 0, 0, 1);
    // From column 0 to 4 the steps are quarters: 63.75, 127.5 and 191.25 are cut to 3f, 7f and bf.
    // With red as a stop at column 3, each half runs in thirds, 85 = 55 and 170 = aa. When
    // overwriting, the red is ignored as a stop and takes the halfway grey.
    const Case cases[] = {
        {"black to white over an empty row", {{{0, 0}, black}, {{4, 0}, white}}, false,
         "0,0:000000ff 4,0:ffffffff 1,0:3f3f3fff 2,0:7f7f7fff 3,0:bfbfbfff"},
        {"down a column", {{{2, 1}, white}, {{2, 3}, black}}, false, "2,1:ffffffff 2,3:000000ff 2,2:7f7f7fff"},
        {"an existing swatch becomes a stop", {{{0, 0}, black}, {{3, 0}, red}, {{6, 0}, white}}, false,
         "0,0:000000ff 3,0:ff0000ff 6,0:ffffffff 1,0:550000ff 2,0:aa0000ff 4,0:ff5555ff 5,0:ffaaaaff"},
        {"overwriting recolours it", {{{0, 0}, black}, {{1, 0}, red}, {{2, 0}, white}}, true,
         "0,0:000000ff 1,0:7f7f7fff 2,0:ffffffff"},
        {"a diagonal does nothing", {{{0, 0}, black}, {{2, 3}, white}}, false, "0,0:000000ff 2,3:ffffffff"},
        {"touching cells do nothing", {{{0, 0}, black}, {{1, 0}, white}}, false, "0,0:000000ff 1,0:ffffffff"},
    };
    for (const Case& c : cases) {
        Palette palette;
        // The gradient takes entries, not cells, so these pointers must stay valid while further
        // swatches are added to the palette.
        std::vector<PaletteEntry*> placed;
        for (const auto& [cell, color] : c.swatches)
            placed.push_back(put(palette, color, cell.x, cell.y));
        palette.generateGradient(placed.front(), placed.back(), c.overwrite);
        EXPECT_EQ(layout(palette), c.expected) << c.name;
    }
    Palette palette;
    palette.generateGradient(nullptr, palette.addColor(Vec4(1, 1, 1, 1)), false);
    EXPECT_EQ(palette.entries().size(), 1u);
}

TEST(PaletteGradients, TheHSVOptionAveragesTheRGBAndTheHSVBlend)
{
    Palette palette;
    palette.mUseHSVGradients = true;
    PaletteEntry* from = put(palette, Vec4(1, 0, 0, 1), 0, 0);
    PaletteEntry* to = put(palette, Vec4(0, 0, 1, 1), 2, 0);
    palette.generateGradient(from, to, false);
    // The one cell between columns 0 and 2 is halfway, so both blends use 0.5. The RGB blend of
    // red and blue is (0.5, 0, 0.5); half of it and half of the HSV blend are added before
    // quantising.
    const Vec4 expected =
        quantizeColor(Vec4(0.5f, 0.0f, 0.5f, 1.0f) * 0.5f + Vec4::HSVLerp(from->color, to->color, 0.5f) * 0.5f);
    EXPECT_EQ(palette.atGridPos(IVec2(1, 0))->color, expected);
}

TEST(PaletteLife, ABlinkerTurnsWithinTheAreaAndStrayCellsDie)
{
    Palette palette;
    put(palette, Vec4(1, 0, 0, 1), 1, 0);
    put(palette, Vec4(0, 1, 0, 1), 2, 0);
    put(palette, Vec4(0, 0, 1, 1), 3, 0);
    put(palette, Vec4(1, 1, 1, 1), 12, 200);
    palette.GOL();
    // The centre (2,0) has two neighbours and keeps its green. The ends have one each and die. The
    // cell (2,1) has three and is born with their mean colour, a third of each channel: 85 = 55.
    // The upper arm of the blinker would be in row -1 and does not appear.
    EXPECT_EQ(layout(palette), "2,0:00ff00ff 2,1:555555ff");
}

TEST(PaletteLife, NeighboursJustOutsideTheAreaCount)
{
    Palette palette;
    put(palette, Vec4(1, 1, 1, 1), 16, 0);
    put(palette, Vec4(1, 1, 1, 1), 16, 1);
    put(palette, Vec4(1, 1, 1, 1), 16, 2);
    palette.GOL();
    // The cell (15,1) has three neighbours in column 16 and is born. By the same count (17,1)
    // would be born and (16,1) would survive, but both are outside the area, so neither remains.
    EXPECT_EQ(layout(palette), "15,1:ffffffff");
}

TEST(PaletteRecents, NewestFirstWithoutRepeatsAtMostSixteenOpaque)
{
    Palette palette;
    for (int i = 0; i < 20; ++i)
        palette.addRecentColor(Vec4(float(i) / 255.0f, 0, 0, 0.5f));
    ASSERT_EQ(palette.recentColors().size(), 16u);
    // Twenty colours leave the last sixteen, reds 19 down to 4. The newest is 19 = 0x13, and its
    // alpha of 0.5 has become FF.
    EXPECT_EQ(palette.recentColors()[0], 0xFF000013u);
    // Red 18 = 0x12 is already second in the list. It must move to the front without a copy
    // staying behind and without pushing out the oldest colour.
    palette.addRecentColor(Vec4(18.0f / 255.0f, 0, 0, 1));
    EXPECT_EQ(palette.recentColors()[0], 0xFF000012u);
    EXPECT_EQ(palette.recentColors()[1], 0xFF000013u);
    EXPECT_EQ(palette.recentColors().size(), 16u);
}

TEST(PaletteModel, CopiesToAndFromItsValueCopyUnchanged)
{
    Palette palette;
    palette.mShowBackgroundColor = true;
    palette.addRecentColor(Vec4(1, 0, 0, 1));
    PaletteData data;
    data.name = "kept out";
    data.entries = {{Vec4(0.5f, 0.5f, 0.5f, 0.5f), 12, 40, 3.0f}, {Vec4(1, 1, 1, 1), 12, 40, 0.0f}};
    palette.fromData(data);
    // Loading a value copy does not quantise or force opacity as addColor does: 0.5 stays 0.5 in
    // each channel. The options and recent colours are not part of the copy, so they stay as they
    // were, and its name is not kept.
    EXPECT_EQ(palette.entries()[0]->color, Vec4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(palette.mShowBackgroundColor);
    EXPECT_EQ(palette.recentColors().size(), 1u);
    const PaletteData back = palette.toPaletteData();
    EXPECT_EQ(back.name, "");
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[0].value, 3.0f);
    EXPECT_EQ(back.entries[1].gridY, 40);
    // Only the swatches are cleared; the recent colours outlive them.
    palette.clear();
    EXPECT_TRUE(palette.entries().empty());
    EXPECT_EQ(palette.recentColors().size(), 1u);
}

TEST(PaletteModel, TheBackgroundIsTheCanvasColourOnlyWhenShown)
{
    Palette palette;
    // While the background is hidden the argument is ignored and a fixed light grey comes back.
    // The argument is a packed word, here opaque red.
    EXPECT_EQ(palette.getBackgroundColor(0xFF0000FFu), Vec4(0.75f, 0.75f, 0.75f, 1.0f));
    palette.mShowBackgroundColor = true;
    EXPECT_EQ(palette.getBackgroundColor(0xFF0000FFu), Vec4(1, 0, 0, 1));
}
