// The clipboard: round trips of the program's cell and pixel selections and of
// images, and refusal of whatever else another program may have put there.
#include "../document/AllocationProbe.h"
#include "foundation/Loggin.h"
#include "foundation/UtilClipboard.h"
#include "io/ImageCodec.h"
#include "support/LoadLimit.h"
#include "support/ModalAnswerer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <zlib.h>

#include <new>
#include <string>
#include <vector>

namespace {

using testsupport::ModalAnswerer;

// The size is passed along because the bytes may hold zeros, at which a plain C string would end.
std::string bytesOf(const BinaryData& data) { return std::string(reinterpret_cast<const char*>(data.data), data.size); }

// The clipboard takes ownership of the mime data, so no caller deletes it; each call replaces the
// whole content, not just one format.
void putOnClipboard(const QString& format, const QByteArray& bytes)
{
    auto* mime = new QMimeData;
    mime->setData(format, bytes);
    QApplication::clipboard()->setMimeData(mime);
}

// A 2 x 2 picture: red, green / blue, half-transparent white; R, G, B, A rows from the top.
const std::vector<unsigned char> kPicture = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

// PNG is lossless and keeps alpha, so tests can compare the decoded pixels with these bytes
// exactly.
QByteArray pngOf(const std::vector<unsigned char>& rgba, int width, int height)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ImageCodec::wrapRGBA(rgba.data(), width, height).save(&buffer, "PNG");
    return png;
}

// The PNG with the size in its header replaced (and the header's checksum fixed),
// so that only the size lies.
QByteArray pngClaiming(int width, int height)
{
    QByteArray png = pngOf(kPicture, 2, 2);
    // PNG numbers are big-endian, so the highest byte goes first: 16385, or 0x4001, is stored as
    // 00 00 40 01.
    auto put32 = [&](int at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(value >> (24 - 8 * i));
    };
    // After the 8-byte signature and the 4-byte chunk length, the header chunk's type stands at
    // 12, the width at 16 and the height at 20. Its checksum at 29 covers the type and the 13 data
    // bytes, 17 in all; left stale, it would get the picture refused as damaged before its size
    // mattered.
    put32(16, uint32_t(width));
    put32(20, uint32_t(height));
    put32(29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17)));
    return png;
}

// A one-bit picture of side x side pixels with a white diagonal, as another
// program may offer it: a few bytes that decode to four bytes a pixel.
QByteArray oneBitPNG(int side)
{
    QImage image(side, side, QImage::Format_Mono);
    image.fill(0);
    for (int i = 0; i < side; ++i)
        image.setPixel(i, i, 1);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search resumes one character after the last match, so overlapping matches would count
    // too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A clipboard whose picture cannot be had for lack of memory.
class ExhaustedMimeData : public QMimeData {
public:
    QStringList formats() const override { return {Util::kImageMimeType}; }
    // The format is announced as present, so a reader goes on to ask for the data, and the
    // exception is thrown there.
    bool hasFormat(const QString& format) const override { return format == Util::kImageMimeType; }

protected:
    QVariant retrieveData(const QString&, QVariant::Type) const override { throw std::bad_alloc(); }
};

class ClipboardTest : public ::testing::Test {
protected:
    // The clipboard is shared by the whole process, so a test would otherwise start with what the
    // one before it left.
    void SetUp() override { QApplication::clipboard()->clear(); }
};

TEST_F(ClipboardTest, SelectionsComeBackAsPutAndTypedByTheirFirstBytes)
{
    struct Case {
        std::string bytes;
        const char* name;
    };
    // The lengths are given because both payloads hold zero bytes; built from the bare literal,
    // the first string would stop after "fv".
    const std::vector<Case> cases = {
        {std::string("fv\0\x01\x02\xff", 6), "FAVELS"},
        {std::string("px\0\0\0\x10pixels", 12), "PIXELS"},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
        ASSERT_TRUE(Util::copyToClipboard(bytes, int(c.bytes.size()), ImageData()));
        const BinaryData back = Util::getGenericDataFromClipboard();
        ASSERT_TRUE(back.valid) << c.name;
        EXPECT_EQ(back.name, c.name);
        EXPECT_EQ(bytesOf(back), c.bytes);
        EXPECT_EQ(back.hash, Util::hashData(back.data, back.size));
    }
}

TEST_F(ClipboardTest, SelectionWithPictureOffersThePictureToOthersAndPastesTheSelection)
{
    // The const_cast is needed because ImageData takes a mutable pointer; kPicture is shared by
    // other tests and must stay as it is.
    ImageData picture(const_cast<unsigned char*>(kPicture.data()), 2, 2, true);
    const std::string selection = "fv-cells";
    ASSERT_TRUE(
        Util::copyToClipboard(reinterpret_cast<const unsigned char*>(selection.data()), int(selection.size()), picture));
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(mime->hasFormat(Util::kCellsMimeType));
    // Decoded by Qt from the offered bytes, as another program would do it, rather than through
    // the clipboard functions under test.
    const QImage offered = QImage::fromData(mime->data(Util::kImageMimeType), "PNG");
    ASSERT_EQ(offered.size(), QSize(2, 2));
    EXPECT_EQ(offered.pixelColor(1, 0), QColor(0, 255, 0));

    // Both kinds are on the clipboard now: the generic read prefers the selection, while the image
    // read still finds the picture.
    EXPECT_EQ(bytesOf(Util::getGenericDataFromClipboard()), selection);
    const ImageData image = Util::getImageFromClipboard();
    ASSERT_TRUE(image.pixels);
    EXPECT_EQ(std::vector<unsigned char>(image.pixels, image.pixels + 16), kPicture);
}

TEST_F(ClipboardTest, RawImageComesBackUprightInBothByteOrders)
{
    // Bottom row first, as read back from the graphics card.
    std::vector<unsigned char> bottomUp(kPicture.begin() + 8, kPicture.end());
    // A row is 2 pixels of 4 bytes, so the second row's 8 bytes come first and the top row's 8
    // follow.
    bottomUp.insert(bottomUp.end(), kPicture.begin(), kPicture.begin() + 8);
    ASSERT_TRUE(Util::copyToClipboard(bottomUp.data(), 2, 2));

    const BinaryData raw = Util::getGenericDataFromClipboard();
    EXPECT_EQ(raw.name, "IMAGE_RAW 2 2");
    ASSERT_EQ(raw.size, 16);
    // The raw form has the top row first and blue before red: the red pixel 255, 0, 0, 255 reads
    // 0, 0, 255, 255. The image read below gives the same picture in R, G, B, A order.
    const std::vector<unsigned char> bgra = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 128};
    EXPECT_EQ(std::vector<unsigned char>(raw.data, raw.data + raw.size), bgra);

    const ImageData image = Util::getImageFromClipboard();
    ASSERT_EQ(image.width, 2);
    EXPECT_EQ(std::vector<unsigned char>(image.pixels, image.pixels + 16), kPicture);
}

// Malformed selections count as nothing there; a picture that can't be pasted is
// refused, and the user told why, so that a paste does not put in something else.
TEST_F(ClipboardTest, MalformedPayloadsAreRefused)
{
    struct Case {
        const char* what;
        QString format;
        QByteArray bytes;
        const char* why; // null: nothing on the clipboard to refuse
    };
    // The two false sizes meet different limits: 100000 exceeds the 65536 pixels allowed a side,
    // while 16385 is within it but gives 268468225 pixels in all, just over 2^28.
    const std::vector<Case> cases = {
        {"truncated cells", Util::kCellsMimeType, QByteArray("f"), nullptr},
        {"empty pixels", Util::kPixelsMimeType, QByteArray(), nullptr},
        {"pixels that are cells", Util::kPixelsMimeType, QByteArray("fv-cells"), nullptr},
        {"cells that are text", Util::kCellsMimeType, QByteArray("hello"), nullptr},
        {"text only", "text/plain", QByteArray("fv"), nullptr},
        {"truncated picture", Util::kImageMimeType, pngOf(kPicture, 2, 2).left(40), "Favels could not read it"},
        {"picture claiming 100000 x 100000", Util::kImageMimeType, pngClaiming(100000, 100000),
         "it is 100000 x 100000 pixels, and Favels pastes pictures of at most 65536 pixels a side"},
        {"picture claiming 2^28 + 1 pixels", Util::kImageMimeType, pngClaiming(16385, 16385),
         "it is 16385 x 16385 pixels"},
        {"picture in no format we read", "image/x-unknown", QByteArray("\x01\x02\x03\x04 not an image"),
         "Favels could not read it"},
    };
    for (const Case& c : cases) {
        putOnClipboard(c.format, c.bytes);
        // Created anew for every case, so that its list of texts starts empty and the count below
        // belongs to this case.
        ModalAnswerer answer(QMessageBox::Ok);
        const BinaryData back = Util::getGenericDataFromClipboard();
        EXPECT_FALSE(back.valid) << c.what;
        // The name tells the two failures apart: a refused picture is marked as such, while an
        // empty name means there was nothing to paste.
        EXPECT_EQ(back.name, c.why ? Util::kRefusedPicture : "") << c.what;
        EXPECT_FALSE(Util::getImageFromClipboard().pixels) << c.what;
        // Two messages, since the generic read and the image read each refuse the picture and say
        // so. Where why is null the count must be 0, which also keeps the loop below from
        // appending a null pointer.
        ASSERT_EQ(answer.texts().size(), c.why ? 2 : 0) << c.what;
        for (const QString& text : answer.texts())
            EXPECT_TRUE(text.contains(QString("could not be pasted: ") + c.why)) << c.what << ": " << text.toStdString();
    }
}

// A paste asks for the clipboard's content and then for its picture.
TEST_F(ClipboardTest, APastedPictureIsDecodedOnce)
{
    constexpr int kSide = 512;
    putOnClipboard(Util::kImageMimeType, oneBitPNG(kSide));
    // The log already holds earlier entries, so only the part written from here on is searched.
    const size_t logStart = Loggin::instance().fullLog().size();
    ASSERT_EQ(Util::getGenericDataFromClipboard().name, "IMAGE_RAW 512 512");
    // Started after the first read, so it measures the second alone. The picture takes 512 x 512 x
    // 4 = 1048576 bytes; a largest allocation below that shows that the second read made no new
    // pixel buffer.
    AllocationProbe probe;
    const ImageData image = Util::getImageFromClipboard();
    const size_t largest = probe.largest();
    ASSERT_EQ(image.width, kSide);
    ASSERT_EQ(image.height, kSide);
    // Pixel (7, 7) lies on the white diagonal and its right-hand neighbour does not; times 4 gives
    // the offset of the red byte.
    EXPECT_EQ(image.pixels[(7 * kSide + 7) * 4], 255);
    EXPECT_EQ(image.pixels[(7 * kSide + 8) * 4], 0);
    EXPECT_EQ(occurrences(Loggin::instance().fullLog().substr(logStart), "Uncompressed image to size 512 x 512"), 1u);
    if (AllocationProbe::available()) {
        EXPECT_LT(largest, size_t(image.byteCount()));
    }
}

TEST_F(ClipboardTest, APictureNeedingMoreThanALoadMayHaveIsRefusedWithAMessage)
{
    // At one bit a pixel this is 32 MiB, but at four bytes a pixel 1 GiB, well over the 256 MiB
    // limit set below.
    putOnClipboard(Util::kImageMimeType, oneBitPNG(16384));
    const testsupport::LoadLimit limit(uint64_t(256) << 20);
    AllocationProbe probe;
    for (const bool raw : {true, false}) {
        ModalAnswerer answer(QMessageBox::Ok);
        EXPECT_FALSE(raw ? Util::getGenericDataFromClipboard().valid : Util::getImageFromClipboard().pixels != nullptr);
        ASSERT_EQ(answer.texts().size(), 1) << raw;
        EXPECT_TRUE(answer.texts()[0].contains("more than this editor can give a paste")) << raw;
    }
    // The refusal has to come before the pixels are decoded: allocating them first and checking
    // afterwards would show up here.
    EXPECT_LT(probe.largest(), size_t(64) << 20);
}

TEST_F(ClipboardTest, RunningOutOfMemoryRefusesThePasteWithAMessage)
{
    QApplication::clipboard()->setMimeData(new ExhaustedMimeData);
    // Both ways to read the clipboard must catch the exception themselves and show one message; if
    // it escaped, the test would fail.
    for (const bool raw : {true, false}) {
        ModalAnswerer answer(QMessageBox::Ok);
        EXPECT_FALSE(raw ? Util::getGenericDataFromClipboard().valid : Util::getImageFromClipboard().pixels != nullptr);
        ASSERT_EQ(answer.texts().size(), 1) << raw;
        EXPECT_TRUE(answer.texts()[0].contains("ran out of memory")) << raw;
    }
}

TEST_F(ClipboardTest, BadSelectionBesideAGoodPicturePastesThePicture)
{
    auto* mime = new QMimeData;
    // "zz" is not the "fv" that cells begin with, so the selection counts as absent and the read
    // falls through to the picture.
    mime->setData(Util::kCellsMimeType, QByteArray("zz"));
    mime->setData(Util::kImageMimeType, pngOf(kPicture, 2, 2));
    QApplication::clipboard()->setMimeData(mime);
    EXPECT_EQ(Util::getGenericDataFromClipboard().name, "IMAGE_RAW 2 2");
}

TEST_F(ClipboardTest, NothingToCopyLeavesTheClipboardAlone)
{
    putOnClipboard(Util::kCellsMimeType, QByteArray("fv-before"));
    // The three calls are a null selection, a selection of no bytes and, through the other
    // overload, a null 2 x 2 image. Each must fail before it touches the clipboard, or the earlier
    // cells would be gone.
    EXPECT_FALSE(Util::copyToClipboard(nullptr, 4, ImageData()));
    EXPECT_FALSE(Util::copyToClipboard(reinterpret_cast<const unsigned char*>("fv"), 0, ImageData()));
    EXPECT_FALSE(Util::copyToClipboard(nullptr, 2, 2));
    EXPECT_EQ(bytesOf(Util::getGenericDataFromClipboard()), "fv-before");
}

TEST_F(ClipboardTest, EmptyClipboardGivesNothing)
{
    const BinaryData back = Util::getGenericDataFromClipboard();
    EXPECT_FALSE(back.valid);
    // An empty name, not the refused-picture one, so a caller can tell an empty clipboard from a
    // bad picture.
    EXPECT_EQ(back.name, "");
    EXPECT_FALSE(Util::getImageFromClipboard().pixels);
}

} // namespace
