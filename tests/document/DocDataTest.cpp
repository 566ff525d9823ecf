// The document settings: comparison, wrapping, the 1024-byte block with its
// fixed offsets, and values from a file brought into range.
#include "document/DocData.h"
#include "document/Favels.h"
#include "foundation/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Block = std::vector<unsigned char>;

// The block is filled with 0xAA beforehand, so a byte that writeBlock left alone would show up in
// the tests that expect zeros.
Block blockOf(const DocData& doc)
{
    Block block(DocData::kBlockBytes, 0xAA);
    doc.writeBlock(block.data());
    return block;
}

float floatAt(const Block& b, int offset)
{
    // Putting the bits together from the lowest byte up reads the little-endian value without
    // depending on the machine's byte order or on alignment.
    uint32_t bits = uint32_t(b[size_t(offset)]) | uint32_t(b[size_t(offset) + 1]) << 8 |
                    uint32_t(b[size_t(offset) + 2]) << 16 | uint32_t(b[size_t(offset) + 3]) << 24;
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

int32_t intAt(const Block& b, int offset)
{
    int32_t v;
    std::memcpy(&v, b.data() + offset, 4); // the block is little-endian, as this machine is
    return v;
}

TEST(DocDataRecord, TheViewTheGridSwitchesAndRuntimeBuffersAreNotCompared)
{
    DocData a, b;
    unsigned char pattern[4] = {};
    b.zoom = 7;
    b.viewPanX = 3;
    b.gridDisabled = 1;
    b.pointGrid = 1;
    b.GPBuffer = pattern;
    b.glowPatternWidth = 256;
    b.CIBufferCompressedSize = 9;
    b.newDocument = 0;
    EXPECT_EQ(a, b);
    b.fps = 12;
    EXPECT_NE(a, b);
    // updateTo copies what the comparison covers and nothing else. The records are therefore equal
    // afterwards, although zoom, grid switch and buffer pointer still differ.
    a.updateTo(b);
    EXPECT_EQ(a.fps, 12);
    EXPECT_EQ(a.zoom, 1.0f) << "updateTo leaves what it does not compare";
    EXPECT_EQ(a.gridDisabled, 0);
    EXPECT_EQ(a.GPBuffer, nullptr);
    EXPECT_EQ(a, b);
    // NaN differs from itself, so two records that both hold it compare as changed even when their
    // bytes are the same.
    a.glowAmount = b.glowAmount = std::nanf("");
    EXPECT_NE(a, b) << "a NaN is never equal";
    // Both go back to the same number, so that the reserved field alone makes the difference
    // below.
    b.glowAmount = 0.1f;
    a.glowAmount = 0.1f;
    a.reservedFloat136 = 1;
    EXPECT_NE(a, b) << "the compared reserved fields count";
}

TEST(DocDataRecord, WrapIndexStaysInTheCanvas)
{
    DocData doc;
    struct Case {
        // On the default 36 by 36 canvas, -1 wraps to 35 and 37 to 1. For -73, adding 36 three
        // times gives 35, so more than one turn has to be handled.
        QMath::IVec2 in, out;
    } cases[] = {{{-1, 37}, {35, 1}}, {{36, 0}, {0, 0}}, {{5, 5}, {5, 5}}, {{-73, -1}, {35, 35}}};
    for (const Case& c : cases)
        EXPECT_EQ(doc.wrapIndex(c.in), c.out) << c.in.x << "," << c.in.y;
    doc.x0 = 10;
    doc.x1 = 10; // no width: wrapped as 2 columns, never a division by zero
    // The offset from the left edge is 13 - 10 = 3, and 3 modulo 2 is 1, which gives column 10 + 1
    // = 11.
    EXPECT_EQ(doc.wrapIndex({13, 0}).x, 11);
    EXPECT_EQ(doc.canvasWidth(), 2);
    // The true difference is 2^32 - 1, which does not fit in an int, so the width stops at
    // INT32_MAX instead of wrapping to a negative number.
    doc.x0 = INT32_MIN;
    doc.x1 = INT32_MAX;
    EXPECT_EQ(doc.canvasWidth(), INT32_MAX);
}

TEST(DocDataRecord, ANewDocumentsBlock)
{
    const Block b = blockOf(DocData());
    // The rectangle is stored as x0, x1, y0, y1 in four bytes each, so the bottom edge is at
    // offset 12.
    EXPECT_EQ(intAt(b, 0), 0);
    EXPECT_EQ(intAt(b, 4), 36);
    EXPECT_EQ(intAt(b, 12), 36);
    EXPECT_EQ(std::vector<unsigned char>(b.begin() + 16, b.begin() + 20), (std::vector<unsigned char>{58, 58, 58, 255}));
    EXPECT_EQ(std::vector<unsigned char>(b.begin() + 36, b.begin() + 40), (std::vector<unsigned char>{63, 63, 63, 255}));
    EXPECT_FLOAT_EQ(floatAt(b, 24), 0.1f);
    EXPECT_FLOAT_EQ(floatAt(b, 28), 6.0f);
    EXPECT_FLOAT_EQ(floatAt(b, 116), -25.0f);
    EXPECT_FLOAT_EQ(floatAt(b, 120), 14.0f);
    EXPECT_EQ(b[127], 1);
    EXPECT_FLOAT_EQ(floatAt(b, 128), 8.0f);
    EXPECT_EQ(b[183], 16);
    EXPECT_EQ(b[185], 1);
    // After offset 185 a new document stores nothing but zeros, up to the end of the block.
    for (size_t i = 186; i < b.size(); ++i)
        ASSERT_EQ(b[i], 0) << i;
}

TEST(DocDataRecord, RuntimeBuffersAreWrittenAsZeroAndNeverReadBack)
{
    unsigned char pixels[16] = {};
    DocData doc;
    doc.GPBuffer = pixels;
    doc.glowPatternWidth = doc.glowPatternHeight = 256;
    doc.hasCustomGlow = 1;
    doc.CIBuffer = pixels;
    doc.CIBufferWidth = doc.CIBufferHeight = 40;
    doc.CIBufferCompressed = pixels;
    doc.CIBufferCompressedSize = 77;
    Block b = blockOf(doc);
    // The two ranges hold pointers and sizes that mean something only in the running program. The
    // custom glow flag at 64 lies between them but is a setting, so it is written.
    for (int i = 48; i < 64; ++i)
        EXPECT_EQ(b[size_t(i)], 0) << i;
    for (int i = 72; i < 108; ++i)
        EXPECT_EQ(b[size_t(i)], 0) << i;
    EXPECT_EQ(b[64], 1);

    // Garbage in both places must not turn into pointers or sizes: reading gives null and 0
    // whatever the block holds there.
    std::fill(b.begin() + 48, b.begin() + 64, 0xEE);
    std::fill(b.begin() + 72, b.begin() + 108, 0xEE);
    DocData read;
    read.readBlock(b.data());
    EXPECT_EQ(read.GPBuffer, nullptr);
    EXPECT_EQ(read.glowPatternWidth, 0);
    EXPECT_EQ(read.CIBuffer, nullptr);
    EXPECT_EQ(read.CIBufferCompressedSize, 0);
}

TEST(DocDataRecord, EveryStoredFieldAndUnnamedByteSurvivesTheBlock)
{
    DocData doc;
    doc.setCanvasRect(2, 3, 40, 30);
    doc.gridColor = 0x11223344u;
    doc.glowInvert = 1;
    doc.canvasMode = 3;
    doc.exportBorders = 1;
    doc.zoom = 4;
    doc.reservedByte125 = 9;
    doc.fps = 24;
    doc.reservedFloat140 = -2.5f;
    doc.focusFrame = {1, 5, 2, 8};
    doc.tweening = 3;
    doc.propertyLooping = 1;
    doc.pixelsPerCell = -4;
    doc.pixelWidth = 640;
    doc.noSquaresOffer = 1;
    doc.reservedBytes[20] = 0x5A;
    doc.reservedBytes[1023] = 0x77;
    Block b = blockOf(doc);
    DocData read;
    read.readBlock(b.data());
    EXPECT_EQ(read, doc);
    // Equality leaves out the zoom, so it needs a check of its own.
    EXPECT_EQ(read.zoom, 4.0f);
    EXPECT_EQ(read.noSquaresOffer, 1);
    EXPECT_EQ(read.focusFrame.y1, 8.0f);
    EXPECT_EQ(read.x0, 2);
    EXPECT_EQ(read.y1, 30);
    // Writing the record again also covers the bytes that have no field, which equality of the
    // named fields alone would not show.
    EXPECT_EQ(blockOf(read), b) << "unnamed bytes come back as they were";
    EXPECT_FALSE(read.trimCanvasBorder());
}

TEST(DocDataRecord, ValuesThatCannotBeRightAreBroughtIntoRange)
{
    struct Case {
        const char* what;
        int x0, x1;
        float fps;
        int tweening;
        int wantX0, wantX1;
        float wantFps;
        int wantTweening;
    } cases[] = {
        {"sound values", 0, 36, 24.0f, 2, 0, 36, 24.0f, 2},
        {"empty canvas", 5, 5, 8.0f, 0, 5, 7, 8.0f, 0},
        {"reversed canvas", 9, 1, 8.0f, 0, 9, 11, 8.0f, 0},
        {"wider than the grid", -20, 100000, 8.0f, 0, 0, FavelApp::FAVEL_WIDTH, 8.0f, 0},
        {"no frame rate", 0, 36, 0.0f, 0, 0, 36, 8.0f, 0},
        {"NaN frame rate", 0, 36, std::nanf(""), 0, 0, 36, 8.0f, 0},
        {"huge frame rate", 0, 36, 5000.0f, 0, 0, 36, 8.0f, 0},
        {"negative tweening", 0, 36, 8.0f, -3, 0, 36, 8.0f, 0},
    };
    for (const Case& c : cases) {
        DocData doc;
        Block b = blockOf(doc);
        // The values are patched straight into the block, since the range checks under test belong
        // to reading. Tweening is one signed byte, so -3 is stored as 0xFD.
        std::memcpy(b.data() + 0, &c.x0, 4);
        std::memcpy(b.data() + 4, &c.x1, 4);
        std::memcpy(b.data() + 128, &c.fps, 4);
        b[179] = uint8_t(int8_t(c.tweening));
        DocData read;
        read.readBlock(b.data());
        EXPECT_EQ(read.x0, c.wantX0) << c.what;
        EXPECT_EQ(read.x1, c.wantX1) << c.what;
        EXPECT_EQ(read.fps, c.wantFps) << c.what;
        EXPECT_EQ(read.tweening, c.wantTweening) << c.what;
        EXPECT_GE(read.canvasWidth(), 2) << c.what;
    }
}

TEST(DocDataRecord, ANewDocumentTakesTheDefaultSettingsThatAreGiven)
{
    const QString path = QDir::home().filePath("defaults.txt");
    struct Case {
        const char* text;
        int x1, y1;
        uint32_t gridColor;
        int canvasMode;
    } cases[] = {
        {"", 36, 36, 0xFF3A3A3Au, 0},
        {"canvasWidth=1\ncanvasHeight=100000\n", 2, FavelApp::FAVEL_HEIGHT, 0xFF3A3A3Au, 0},
        {"canvasWidth=64\ngridColor=FF000000\ntransparentcanvas=true\n", 64, 36, 0x000000FFu, 1},
    };
    for (const Case& c : cases) {
        QFile file(path);
        // The file is truncated and a new Settings object is made for each case, so no key carries
        // over from the case before.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        Settings settings;
        ASSERT_TRUE(settings.loadFile(path.toStdString()));
        DocData doc;
        doc.applyDefaultSettings(settings);
        EXPECT_EQ(doc.x1, c.x1) << c.text;
        EXPECT_EQ(doc.y1, c.y1) << c.text;
        EXPECT_EQ(doc.gridColor, c.gridColor) << c.text;
        EXPECT_EQ(doc.canvasMode, c.canvasMode) << c.text;
    }
}

} // namespace
