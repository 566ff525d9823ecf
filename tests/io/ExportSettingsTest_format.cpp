// The export settings record: a round trip of every field, older versions that
// keep the later defaults, newer versions read as far as this one knows, and
// records cut short that read no further than their block.
#include "io/ExportSettings.h"

#include "foundation/UtilBinary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The array that createSaveData returns is owned here and freed on return. The string is built
// with the explicit length, because a record holds zero bytes that would otherwise end it early.
std::string recordOf(const ExportSettings& settings, float fps = 8.0f)
{
    int length = 0;
    std::unique_ptr<unsigned char[]> bytes(settings.createSaveData(length, fps));
    return std::string(reinterpret_cast<const char*>(bytes.get()), size_t(length));
}

bool read(ExportSettings& settings, const std::string& record)
{
    return settings.fromData(reinterpret_cast<const unsigned char*>(record.data()), unsigned(record.size()));
}

// These values have to stand apart from the defaults for the tests to notice a reset: lastFrame 17
// against 9999, sheetRows 6 against 1, svgBleed 0.5 against 0.025. The floats 7.5 and 0.5 are
// exact in binary, so they can be compared with EXPECT_EQ.
ExportSettings unusual()
{
    ExportSettings s;
    s.type = 8;
    s.zoom = 7.5f;
    s.glowOnly = true;
    s.aaFactor = 1;
    s.path = "/tmp/out folder/anim.png";
    s.reservedFlag1 = false;
    s.reservedFlag2 = false;
    s.aaMethod = 1;
    s.firstFrame = 3;
    s.lastFrame = 17;
    s.reservedCount = 5;
    s.sheetRows = 6;
    s.includeHiddenLayers = false;
    s.perLayerGlow = true;
    s.separateOutlines = false;
    s.separateGrid = true;
    s.effectsMode = 3;
    s.svgGroupColors = false;
    s.svgCombine = true;
    s.svgBleed = 0.5f;
    s.svgSnap = true;
    s.optimize = false;
    s.outputWidth = 640;
    s.outputHeight = 480;
    s.scaleOutput = true;
    s.keepAspect = false;
    return s;
}

// Compares field by field so that a failure names the field. It leaves out unconfirmed and
// reservedValue, which reading sets by itself; the round trip checks those two separately. A new
// field needs a line here and in unusual().
void expectSame(const ExportSettings& a, const ExportSettings& b)
{
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.zoom, b.zoom);
    EXPECT_EQ(a.glowOnly, b.glowOnly);
    EXPECT_EQ(a.aaFactor, b.aaFactor);
    EXPECT_EQ(a.path, b.path);
    EXPECT_EQ(a.reservedFlag1, b.reservedFlag1);
    EXPECT_EQ(a.reservedFlag2, b.reservedFlag2);
    EXPECT_EQ(a.aaMethod, b.aaMethod);
    EXPECT_EQ(a.firstFrame, b.firstFrame);
    EXPECT_EQ(a.lastFrame, b.lastFrame);
    EXPECT_EQ(a.reservedCount, b.reservedCount);
    EXPECT_EQ(a.sheetRows, b.sheetRows);
    EXPECT_EQ(a.includeHiddenLayers, b.includeHiddenLayers);
    EXPECT_EQ(a.perLayerGlow, b.perLayerGlow);
    EXPECT_EQ(a.separateOutlines, b.separateOutlines);
    EXPECT_EQ(a.separateGrid, b.separateGrid);
    EXPECT_EQ(a.effectsMode, b.effectsMode);
    EXPECT_EQ(a.svgGroupColors, b.svgGroupColors);
    EXPECT_EQ(a.svgCombine, b.svgCombine);
    EXPECT_EQ(a.svgBleed, b.svgBleed);
    EXPECT_EQ(a.svgSnap, b.svgSnap);
    EXPECT_EQ(a.optimize, b.optimize);
    EXPECT_EQ(a.outputWidth, b.outputWidth);
    EXPECT_EQ(a.outputHeight, b.outputHeight);
    EXPECT_EQ(a.scaleOutput, b.scaleOutput);
    EXPECT_EQ(a.keepAspect, b.keepAspect);
}

TEST(ExportSettingsRecord, EveryFieldSurvivesARoundTripAndReadingMarksThemUnconfirmed)
{
    const ExportSettings written = unusual();
    const std::string record = recordOf(written, 12.0f);
    EXPECT_EQ(record[0], ExportSettings::EXPORT_SETTINGS_VERSION);
    // The terms follow the record's fields in groups; with the 24-character path they add up to 84
    // bytes. A field added to the format changes this sum.
    EXPECT_EQ(record.size(), 1 + 1 + 4 + 3 + written.path.size() + 1 + 4 + 2 + 4 + 4 + 4 + 6 + 4 + 2 + 2 + 8 + 2 + 8);
    ExportSettings back;
    // Cleared first, so that the true found after reading can have come from fromData alone.
    back.unconfirmed = false;
    ASSERT_TRUE(read(back, record));
    expectSame(back, written);
    EXPECT_EQ(back.reservedValue, 1.0f) << "the combine flag's float";
    EXPECT_TRUE(back.unconfirmed);
}

TEST(ExportSettingsRecord, AVersionOneRecordKeepsTheLaterDefaults)
{
    // Built by hand, since createSaveData writes the current version: the version byte, the type,
    // the zoom as a float, three single bytes and the path, with nothing after it.
    Util::ByteWriter out;
    Util::writeByte(1, out);
    Util::writeByte(5, out);
    Util::writeFloat32(3.0f, out);
    Util::writeByte(1, out);
    Util::writeByte(1, out);
    Util::writeByte(0, out);
    Util::writeString("old.gif", out);
    // Starting from unusual values shows that fromData resets what an old record lacks: lastFrame
    // must go from 17 to 9999 rather than stay.
    ExportSettings back = unusual();
    ASSERT_TRUE(read(back, std::string(out.data(), out.size())));
    EXPECT_EQ(back.type, 5);
    EXPECT_EQ(back.zoom, 3.0f);
    EXPECT_TRUE(back.glowOnly);
    EXPECT_EQ(back.aaFactor, 1);
    EXPECT_EQ(back.path, "old.gif");
    ExportSettings defaults;
    defaults.type = 5;
    defaults.zoom = 3.0f;
    defaults.glowOnly = true;
    defaults.aaFactor = 1;
    defaults.path = "old.gif";
    expectSame(back, defaults);
    EXPECT_EQ(back.lastFrame, 9999);
    EXPECT_EQ(back.sheetRows, 1);
    EXPECT_EQ(back.svgBleed, 0.025f);
}

TEST(ExportSettingsRecord, ANewerRecordIsReadAsFarAsThisVersionKnows)
{
    std::string record = recordOf(unusual());
    record[0] = 20;
    // The explicit 17 counts four raw bytes and thirteen characters of text. These trailing bytes
    // must neither fail the read nor leak into a known field.
    record += std::string("\x7f\x7f\x7f\x7f extra fields", 17);
    ExportSettings back;
    ASSERT_TRUE(read(back, record));
    expectSame(back, unusual());
}

TEST(ExportSettingsRecord, ARecordCutShortReadsNoFurtherAndKeepsTheRestAtTheDefaults)
{
    const std::string record = recordOf(unusual());
    // Tries each prefix from 0 to 83 of the 84 bytes. A short record is accepted, not refused, yet
    // even with one byte missing lastFrame comes back as the default 9999.
    for (size_t length = 0; length < record.size(); ++length) {
        ExportSettings back = unusual();
        ASSERT_TRUE(read(back, record.substr(0, length))) << length;
        EXPECT_EQ(back.lastFrame, 9999) << length;
    }
    ExportSettings back;
    // A null pointer with a length is an error, while an empty record is valid and gives plain
    // defaults.
    EXPECT_FALSE(back.fromData(nullptr, 10));
    EXPECT_TRUE(read(back, std::string()));
    expectSame(back, ExportSettings());
}

// The byte for -2 is 0xFE, which would come back as 254 if it were widened without its sign;
// likewise -1 would become 255.
TEST(ExportSettingsRecord, SignedBytesWidenWithTheirSign)
{
    ExportSettings negative;
    negative.type = -2;
    negative.effectsMode = -1;
    ExportSettings back;
    ASSERT_TRUE(read(back, recordOf(negative)));
    EXPECT_EQ(back.type, -2);
    EXPECT_EQ(back.effectsMode, -1);
}

} // namespace
