// The layered Photoshop file with its patched layer records, the sprite sheet, the
// Windows icon and the byte search.
#include "io/MagickBridge.h"
#include "io/MultiImageReaders.h"
#include "io/MultiImageWriters.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes files with the Util writers into the test home and checks them from their raw bytes or by
// reading them back. layer() makes the 4 x 3 one-colour pictures that the Photoshop and sprite
// sheet tests pass in. For Photoshop files, layerRecords() walks the sections with be32() and
// be16(), and magickBytes() gives the bytes to compare with. The first picture in a Photoshop list
// is the merged image and gets no layer record, so four pictures give three records.
ImageLayer layer(const std::string& name, uint32_t rgba, int blendMode = 0, float opacity = 1.0f, bool hidden = false)
{
    ImageLayer l;
    l.image = ImageData::blank(4, 3);
    for (int i = 0; i < 12; ++i)
        std::memcpy(l.image.pixels + i * 4, &rgba, 4);
    l.name = name;
    l.blendMode = blendMode;
    l.opacity = opacity;
    l.hidden = hidden;
    return l;
}

// Each byte goes through uint8_t first, because char may be signed and a byte of 0x80 or more
// would then fill the higher bits with ones. The bytes 0, 0, 1, 2 give 258. All four bytes must
// lie inside the string.
uint32_t be32(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
}

uint16_t be16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1])); }

// What a layer record says of its layer, read by walking the file's sections.
struct Record {
    std::string key;
    int opacity;
    bool hidden;
};

// Returns the records in file order. It relies on 32-bit section lengths and on at standing
// exactly on each field, so a wrong skip shows up as a failed 8BIM check.
std::vector<Record> layerRecords(const std::string& b)
{
    // The fixed file header takes 26 bytes. Each section after it starts with a 4-byte length that
    // does not count itself, hence the 4 + be32() steps.
    size_t at = 26;
    at += 4 + be32(b, at); // colour mode data
    at += 4 + be32(b, at); // image resources
    at += 4 + 4;           // the layer and mask section's length, the layer info's length
    // The count is signed: a negative one marks the first alpha channel as the merged image's
    // transparency. 0xFFFD is -3 and means 3 layers.
    const int count = std::abs(int16_t(be16(b, at)));
    at += 2;
    std::vector<Record> records;
    for (int i = 0; i < count; ++i) {
        // The layer's rectangle, four 32-bit coordinates.
        at += 16;
        // A 2-byte channel count, then 6 bytes per channel for its id and data length; 4 channels
        // take 26 bytes.
        at += 2 + 6 * size_t(be16(b, at));
        EXPECT_EQ(b.substr(at, 4), "8BIM");
        // Counted from the signature, the blend key is at 4, the opacity at 8 and the flags at 10,
        // where the bit of value 2 means hidden.
        records.push_back({b.substr(at + 4, 4), uint8_t(b[at + 8]), (uint8_t(b[at + 10]) & 2) != 0});
        at += 12;
        // Skips the record's extra data, mask and name included, to land on the next record.
        at += 4 + be32(b, at);
    }
    return records;
}

// The bytes Magick++ writes for the images as the writer builds them, unpatched.
std::string magickBytes(const std::vector<ImageLayer>& layers)
{
    MagickBridge::init();
    std::vector<Magick::Image> images;
    for (const ImageLayer& l : layers)
        images.push_back(Util::photoshopLayerImage(l));
    images.front().magick("PSD");
    Magick::Blob blob;
    Magick::writeImages(images.begin(), images.end(), &blob, true);
    // The length is passed because the data holds zero bytes, at which a string made from the
    // pointer alone would end.
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

TEST(PhotoshopFile, EachLayerKeepsItsBlendModeOpacityAndVisibility)
{
    const std::string path = testfiles::inHome("layers.psd");
    const std::vector<ImageLayer> layers = {layer("Full Render", 0xFF336699u), layer("Sky", 0xFF808080u),
                                            layer("Shade", 0xFF204060u, 2, 0.5f),
                                            layer("Glow", 0xFF10A0F0u, 1, 1.0f, true)};
    ASSERT_TRUE(Util::writePhotoshopFile(layers, path));
    const std::vector<Record> records = layerRecords(testfiles::readFile(path));
    ASSERT_EQ(records.size(), 3u);
    // Opacity 0.5 is 127.5 of 255 and is cut to 127. The hidden layer keeps its full 255, since
    // visibility is a flag of its own.
    const Record expected[] = {{"norm", 255, false}, {"mul ", 127, false}, {"lddg", 255, true}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].key, expected[i].key) << i;
        EXPECT_EQ(records[i].opacity, expected[i].opacity) << i;
        EXPECT_EQ(records[i].hidden, expected[i].hidden) << i;
    }
    const std::vector<ImageData> read = Util::readPSD(path);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].name, "Sky");
    // A picture with equal channels could be stored as a single grey channel; reading the whole
    // pixel back shows that red, green and blue all survive.
    uint32_t grey = 0;
    std::memcpy(&grey, read[0].pixels, 4);
    EXPECT_EQ(grey, 0xFF808080u) << "a grey layer keeps its three channels";
    EXPECT_EQ(read[2].name, "Glow");
}

TEST(PhotoshopFile, AllNormalLayersAreMagicksOwnBytes)
{
    // With blend mode 0, full opacity and nothing hidden, the records need no patch, so the files
    // must match byte for byte. B is half transparent, which covers alpha inside the pixels as
    // distinct from layer opacity.
    const std::vector<ImageLayer> layers = {layer("Full Render", 0xFF336699u), layer("A", 0xFF112233u),
                                            layer("B", 0x80445566u)};
    const std::string path = testfiles::inHome("plain.psd");
    ASSERT_TRUE(Util::writePhotoshopFile(layers, path));
    EXPECT_EQ(testfiles::readFile(path), magickBytes(layers));
}

TEST(PhotoshopFile, SubtractiveIsTheSubtractKeyAndAFileThatCannotBeWrittenFails)
{
    const std::string path = testfiles::inHome("sub.psd");
    ASSERT_TRUE(Util::writePhotoshopFile({layer("Full Render", 0xFF000000u), layer("Cut", 0xFF0000FFu, 3)}, path));
    EXPECT_EQ(layerRecords(testfiles::readFile(path)).front().key, "fsub");
    EXPECT_FALSE(Util::writePhotoshopFile({layer("Full Render", 0xFF000000u)}, testfiles::inHome("none/a/b.psd/")));
    EXPECT_FALSE(Util::writePhotoshopFile({}, testfiles::inHome("empty.psd")));
}

TEST(FindInBinary, FindsThePatternFromStart)
{
    // The pattern lies at 1 and at 6. The doubled 8 makes a search that fails at 0 try again from
    // the very next byte. 6 is also the last place where 4 bytes fit in 10, so a start of 7 finds
    // nothing.
    const unsigned char data[] = {'8', '8', 'B', 'I', 'M', 'x', '8', 'B', 'I', 'M'};
    const unsigned char pattern[] = {'8', 'B', 'I', 'M'};
    struct Case {
        const unsigned char* data;
        int length;
        const unsigned char* pattern;
        int start;
        int found;
    } cases[] = {
        {data, 10, pattern, 0, 1}, {data, 10, pattern, 2, 6},  {data, 10, pattern, 6, 6},
        {data, 10, pattern, 7, -1}, {data, 3, pattern, 0, -1}, {nullptr, 10, pattern, 0, -1},
        {data, 10, nullptr, 0, -1}, {data, 0, pattern, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::findInBinary(c.data, c.length, c.pattern, 4, c.start), c.found) << c.start << " " << c.length;
}

TEST(SpriteSheet, FillsRowsLeftToRightOverTheBackground)
{
    std::vector<ImageLayer> frames;
    // The red byte is the lowest of the word, so the frames carry red 10, 20, 30, 40 and 50 and
    // can be told apart on the sheet.
    for (int i = 0; i < 5; ++i)
        frames.push_back(layer("frame", 0xFF000000u | uint32_t(10 * (i + 1))));
    const std::string path = testfiles::inHome("sheet.png");
    ASSERT_TRUE(Util::writeSpriteSheet(frames, path, 2, nullptr, 0x00FF8040u));
    const QImage sheet = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(sheet.size(), QSize(12, 6)) << "3 columns of 4, 2 rows of 3";
    EXPECT_EQ(qRed(sheet.pixel(0, 0)), 10);
    EXPECT_EQ(qRed(sheet.pixel(8, 0)), 30);
    // Column 1 of row 1 is frame 3 + 1 = 4 counted from 0, the fifth, with red 50.
    EXPECT_EQ(qRed(sheet.pixel(4, 3)), 50);
    EXPECT_EQ(sheet.pixelColor(8, 3), QColor(0x40, 0x80, 0xFF, 0)) << "the sixth cell shows the background";

    // Asking for 10 rows with 3 frames gives only the 3 rows that are filled, so no empty rows are
    // added.
    ASSERT_TRUE(Util::writeSpriteSheet({frames[0], frames[1], frames[2]}, path, 10, nullptr, 0));
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(4, 9)) << "3 rows of one column";
}

TEST(SpriteSheet, AFrameOfAnotherSizeIsRefusedAndNothingIsWritten)
{
    ImageLayer wide = layer("wide", 0xFF0000FFu);
    wide.image = ImageData::blank(5, 3);
    const std::string path = testfiles::inHome("refused.png");
    testsupport::ModalAnswerer answerer;
    EXPECT_FALSE(Util::writeSpriteSheet({layer("a", 0xFF0000FFu), wide}, path, 1, nullptr, 0));
    EXPECT_EQ(answerer.texts().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    EXPECT_FALSE(Util::writeSpriteSheet({}, path, 1, nullptr, 0));
    EXPECT_FALSE(Util::writeSpriteSheet({layer("a", 0)}, path, 0, nullptr, 0));
}

TEST(IconFile, IsOnePNGPictureOf256Pixels)
{
    // Not square on purpose: the icon must come out as 256 x 256 all the same.
    ImageData image = ImageData::blank(100, 50);
    const std::string path = testfiles::inHome("icon.ico");
    ASSERT_TRUE(Util::writeICOFile(image, path));
    const std::string bytes = testfiles::readFile(path);
    ASSERT_GT(bytes.size(), 22u);
    // The 6-byte file header, then the start of the single directory entry. A width and height
    // byte of 0 stand for 256, and octal 40 is 32 bits per pixel. The length is given because the
    // literal contains zeros.
    const std::string header("\0\0\1\0\1\0\0\0\0\0\1\0\40\0", 14);
    EXPECT_EQ(bytes.substr(0, 14), header);
    // The picture's size, lowest byte first. It is all that follows the 22 bytes of header and
    // entry.
    EXPECT_EQ(uint32_t(uint8_t(bytes[14])) | uint32_t(uint8_t(bytes[15])) << 8 | uint32_t(uint8_t(bytes[16])) << 16,
              bytes.size() - 22);
    // Octal 26 is 22, the offset at which the picture starts.
    EXPECT_EQ(bytes.substr(18, 4), std::string("\26\0\0\0", 4));
    const QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()) + 22, int(bytes.size() - 22),
                                            "PNG");
    EXPECT_EQ(picture.size(), QSize(256, 256));
    EXPECT_FALSE(Util::writeICOFile(ImageData(), path));
}

} // namespace
