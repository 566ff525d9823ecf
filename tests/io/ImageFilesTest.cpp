/*
 * Sends small pictures through saving, loading, compressing and decoding, and checks the pixels
 * that come back, mostly byte for byte. Pictures are made in memory by testImage or solidFrame,
 * turned into file bytes by pngOf, psdFile or ImageMagick, and where a path is needed written
 * under the temporary home with writeFile. samePixels then compares whole pictures and pixel
 * single spots. Damaged or oversized input must give an invalid or empty result and leave existing
 * files alone. Tests that build Magick images directly call MagickBridge::init first.
 */
#include "io/ImageCodec.h"
#include "io/ImageFiles.h"
#include "io/MagickBridge.h"
#include "io/MultiImageReaders.h"

#include "../document/AllocationProbe.h"
#include "support/ForgedPNG.h"
#include "support/LoadLimit.h"
#include "support/ModalAnswerer.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using forged::Bytes;

using forged::putBE16;
using forged::putBE32;
using forged::putChunk;
using forged::forgedPNG;

// Pixels whose channels all vary, with opaque, half and clear alpha; clear pixels
// keep their colour, as the XOR deltas of undo records need.
ImageData testImage(int w, int h)
{
    ImageData image = ImageData::blank(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = image.pixels + (y * w + x) * 4;
            // The casts wrap at 256. In column 0 red equals the row number, so rows stay distinct
            // up to 256 of them, although green repeats after 64 rows.
            p[0] = static_cast<unsigned char>(x * 16 + y);
            p[1] = static_cast<unsigned char>(y * 20 + 3);
            p[2] = static_cast<unsigned char>((x * y) * 7);
            // Alpha runs 255, 128, 0 along the diagonals: (0,0) is opaque, (1,0) half and (2,0)
            // clear.
            p[3] = static_cast<unsigned char>((x + y) % 3 == 0 ? 255 : (x + y) % 3 == 1 ? 128 : 0);
        }
    }
    return image;
}

// A missing buffer on either side counts as different, so two failed decodes can't pass as equal.
// Sizes are compared before memcmp, which keeps the read within both buffers. Names and offsets
// are not compared.
bool samePixels(const ImageData& a, const ImageData& b)
{
    return a.pixels && b.pixels && a.width == b.width && a.height == b.height &&
        std::memcmp(a.pixels, b.pixels, size_t(a.byteCount())) == 0;
}

// An 8-bit RGB(A) Photoshop file: header, empty colour-mode, resource and layer
// sections, then the raw planar composite. With declared sizes and no pixels, only
// the header claims the size.
Bytes psdFile(const ImageData& image, int declaredWidth = 0, int declaredHeight = 0)
{
    Bytes out = {'8', 'B', 'P', 'S'};
    putBE16(out, 1);
    out.insert(out.end(), 6, 0);
    putBE16(out, 4); // channels: R, G, B, A
    // The header stores the height before the width. A declared size of 0 means the picture's own
    // size is used.
    putBE32(out, uint32_t(declaredHeight ? declaredHeight : image.height));
    putBE32(out, uint32_t(declaredWidth ? declaredWidth : image.width));
    putBE16(out, 8);
    putBE16(out, 3); // RGB
    putBE32(out, 0); // colour-mode data
    putBE32(out, 0); // image resources
    putBE32(out, 0); // layer and mask information
    putBE16(out, 0); // raw image data
    // Planar order: all the reds, then the greens, blues and alphas. An 8 x 5 picture gives 40
    // bytes of headers and 160 of pixels; without a pixel buffer the file ends after the 40.
    for (int channel = 0; channel < 4 && image.pixels; ++channel)
        for (int64_t i = 0; i < image.pixelCount(); ++i)
            out.push_back(image.pixels[i * 4 + channel]);
    return out;
}

Bytes pngOf(const ImageData& image)
{
    unsigned int length = 0;
    // compressImage hands over an array made with new[], so the bytes are copied out and then
    // released with delete[].
    unsigned char* bytes = Util::compressImage(image.pixels, image.width, image.height, "png", length);
    Bytes out(bytes, bytes + length);
    delete[] bytes;
    return out;
}

std::string tempPath(const char* name)
{
    return QDir(testsupport::tempHome()).filePath(name).toStdString();
}

// A fatal assertion leaves just this helper, not the test that called it, though the test is still
// marked as failed. An existing file is replaced, which lets a test reuse one path.
void writeFile(const std::string& path, const Bytes& bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
}

// A file that can't be opened reads as empty, so compare the result with bytes known not to be
// empty.
Bytes readFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return Bytes(all.begin(), all.end());
}

Magick::Image solidFrame(int w, int h, int x, int y, unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    Magick::Image frame = MagickBridge::fromRGBA(rgba.data(), w, h);
    // The frame sits at (x, y) on a 6 x 6 page, which is how the layer and animation tests give
    // their frames positions.
    frame.page(Magick::Geometry(6, 6, x, y));
    return frame;
}

// Takes the four bytes in memory order, so on a little-endian machine the value reads as alpha,
// blue, green, red: opaque red of 200 is 0xFF0000C8. The copy avoids an unaligned read; the
// coordinates are not checked.
uint32_t pixel(const ImageData& image, int x, int y)
{
    uint32_t v;
    std::memcpy(&v, image.pixels + (y * image.width + x) * 4, 4);
    return v;
}

} // namespace

TEST(ImageFilesPNG, SavedAndLoadedFileKeepsEveryPixel)
{
    const ImageData image = testImage(16, 12);
    const std::string path = tempPath("round.png");
    ASSERT_TRUE(Util::saveImage(image, path));

    const ImageData loaded = Util::loadImage(path, true);
    ASSERT_TRUE(loaded.valid);
    EXPECT_TRUE(samePixels(loaded, image));
    EXPECT_EQ(loaded.name, path);
    EXPECT_GT(loaded.fileTime, 0);
    const Bytes file = readFile(path);
    // The loaded image also carries the file's own bytes. The sizes must match before memcmp may
    // read that many from both.
    ASSERT_EQ(loaded.compressedSize, file.size());
    EXPECT_EQ(0, std::memcmp(loaded.compressed, file.data(), file.size()));

    // Started at -1 so that the sizes checked below must have been written by the call. The
    // returned array belongs to the caller.
    int w = -1, h = -1;
    unsigned char* raw = Util::loadImge(path, w, h);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(0, std::memcmp(raw, image.pixels, size_t(image.byteCount())));
    delete[] raw;
}

// Decoded images are converted a band of rows at a time; every band lands in its place.
TEST(ImageFilesPNG, ImagesTallerThanABandKeepEveryRow)
{
    // Red in column 0 runs from 0 to 149, so a band that landed in the wrong rows would show up.
    const ImageData image = testImage(5, 150);
    const Bytes png = pngOf(image);
    EXPECT_TRUE(samePixels(Util::uncompressImage(png.data(), unsigned(png.size())), image));

    QImage oneBit(3, 150, QImage::Format_Mono);
    oneBit.fill(0);
    // Sets one white pixel in every seventh row, at column y % 3: row 7 has it in column 1, row 14
    // in column 2, row 21 in column 0. The rest stays black, which also checks that one-bit pixels
    // are widened at the right place.
    for (int y = 0; y < oneBit.height(); y += 7)
        oneBit.setPixel(y % 3, y, 1);
    const ImageData converted = ImageCodec::fromQImage(oneBit);
    ASSERT_EQ(converted.height, 150);
    for (int y = 0; y < converted.height; ++y)
        for (int x = 0; x < converted.width; ++x)
            ASSERT_EQ(pixel(converted, x, y), y % 7 == 0 && x == y % 3 ? 0xFFFFFFFFu : 0xFF000000u) << x << ", " << y;
}

TEST(ImageFilesPNG, InMemoryRoundTripKeepsPixelsAndBytes)
{
    ImageData image = testImage(9, 7);
    image.name = "source";
    image.offsetX = 4;
    image.offsetY = -2;
    Util::compressImage(image, "png");
    ASSERT_NE(image.compressed, nullptr);

    // Decodes the compressed bytes held by the image. The name, both offsets and the compressed
    // size must come along with the pixels.
    const ImageData decoded = Util::uncompressAndCopyImage(image);
    EXPECT_TRUE(samePixels(decoded, image));
    EXPECT_EQ(decoded.name, "source");
    EXPECT_EQ(decoded.offsetX, 4);
    EXPECT_EQ(decoded.offsetY, -2);
    EXPECT_EQ(decoded.compressedSize, image.compressedSize);

    // Undo records keep their deltas as TIFF.
    ImageData tiff = image.clone();
    // Recompressing the clone must leave the source's buffer alone, as that one is used again
    // below. The comparison covers the colour under clear pixels too.
    Util::compressImage(tiff, "tiff");
    ASSERT_NE(tiff.compressed, image.compressed);
    EXPECT_TRUE(samePixels(Util::uncompressAndCopyImage(tiff), image));

    // The pointer itself is compared: an unknown format must neither free nor replace the bytes
    // already there.
    unsigned char* before = image.compressed;
    Util::compressImage(image, "no-such-format");
    EXPECT_EQ(image.compressed, before);
    EXPECT_FALSE(Util::uncompressImage(nullptr, 10).valid);
}

TEST(ImageFilesSave, ExtensionScaleAndFlip)
{
    struct Case {
        const char* name;
        bool saved;
    } cases[] = {{"a.png", true}, {"b.PNG", true}, {"c.JPG", true}, {"d.jpeg", false}, {"noextension", false},
                 {"e.gif", false}};
    const ImageData image = testImage(3, 3);
    // The extension decides, whatever its case: "b.PNG" is written, while "d.jpeg" and a name
    // without an extension are refused. A refusal must not leave a file behind.
    for (const Case& c : cases) {
        const std::string path = tempPath(c.name);
        EXPECT_EQ(Util::saveImage(image.pixels, 3, 3, path, 1.0f, false, true), c.saved) << c.name;
        EXPECT_EQ(QFile::exists(QString::fromStdString(path)), c.saved) << c.name;
    }

    const std::string scaled = tempPath("scaled.png");
    ASSERT_TRUE(Util::saveImage(image, scaled, 2.0f, false));
    const QImage big(QString::fromStdString(scaled));
    EXPECT_EQ(big.size(), QSize(6, 6));

    const std::string flipped = tempPath("flipped.png");
    ASSERT_TRUE(Util::saveImage(image, flipped, 1.0f, true));
    const ImageData back = Util::loadImage(flipped);
    ASSERT_TRUE(back.valid);
    // After the flip the first row of the file is the last of the source, which starts 2 * 3 * 4 =
    // 24 bytes in. One row of 12 bytes is compared.
    EXPECT_EQ(0, std::memcmp(back.pixels, image.pixels + 2 * 3 * 4, 3 * 4));
}

TEST(ImageFilesSave, FailuresReportFalseAndLeaveWhatWasThere)
{
    const ImageData image = testImage(4, 4);
    // Saving does not create missing parent folders.
    EXPECT_FALSE(Util::saveImage(image.pixels, 4, 4, tempPath("missing/folder/x.png"), 1.0f, false, true));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(tempPath("missing"))));

    const std::string existing = tempPath("keep.png");
    // The old picture is 2 x 2 and the refused ones 4 x 4, so any write over the file would change
    // its bytes.
    const Bytes old = pngOf(testImage(2, 2));
    writeFile(existing, old);
    EXPECT_FALSE(Util::saveImage(nullptr, 4, 4, existing, 1.0f, false, true));
    EXPECT_FALSE(Util::saveImage(image.pixels, 4, 4, existing, 0.0f, false, true)); // nothing left to save
    EXPECT_EQ(readFile(existing), old);

    // A folder where the file should go: the rename cannot replace it.
    const std::string folder = tempPath("folder.png");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    EXPECT_FALSE(Util::saveImage(image.pixels, 4, 4, folder, 1.0f, false, true));
    EXPECT_TRUE(QDir(QString::fromStdString(folder)).exists());
    // Failed saves must also clear up after themselves: no temporary or backup file, hidden ones
    // included, may remain beside the targets.
    EXPECT_TRUE(QDir(testsupport::tempHome()).entryList({"*.png.*", "*~"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST(ImageFilesPSD, HandMadeFileIsReadAsItsComposite)
{
    const ImageData image = testImage(8, 5);
    const Bytes psd = psdFile(image);

    // No format is passed in, so the PSD has to be recognised from its bytes. Its clear pixels
    // must keep their colour as well.
    const ImageData decoded = Util::uncompressImage(psd.data(), unsigned(psd.size()));
    ASSERT_TRUE(decoded.valid);
    EXPECT_TRUE(samePixels(decoded, image));

    const std::string path = tempPath("picture.psd");
    writeFile(path, psd);
    EXPECT_TRUE(samePixels(Util::loadImage(path), image));
}

TEST(ImageFilesHostile, BadBytesFailClearlyWithoutAllocating)
{
    // A good PNG to cut short: its first 8 bytes are just the signature, and half of it has a
    // valid header but incomplete pixels.
    const Bytes png = pngOf(testImage(16, 16));
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"garbage", Bytes(300, 0xA5)},
        {"empty", Bytes{}},
        {"signature only", Bytes(png.begin(), png.begin() + 8)},
        {"truncated png", Bytes(png.begin(), png.begin() + png.size() / 2)},
        {"png claiming 100000 x 100000", forgedPNG(100000, 100000)},
        {"png claiming 70000 x 1", forgedPNG(70000, 1)},
        {"psd claiming 100000 x 100000", psdFile(ImageData(), 100000, 100000)},
        {"psd with its pixels missing", psdFile(ImageData(), 8, 8)},
    };
    // Each input takes three routes: decoded from memory, handed to ImageMagick directly, and read
    // from a file by the image, PSD and GIF loaders.
    for (const Case& c : cases) {
        const ImageData decoded = Util::uncompressImage(c.bytes.data(), unsigned(c.bytes.size()));
        EXPECT_FALSE(decoded.valid) << c.what;
        EXPECT_EQ(decoded.pixels, nullptr) << c.what;
        // What no decoder understood is kept, so the caller can keep or retry it.
        ASSERT_EQ(decoded.compressedSize, c.bytes.size()) << c.what;
        // An empty vector may have a null data pointer, which memcmp must not be given even for a
        // length of zero.
        if (!c.bytes.empty()) {
            EXPECT_EQ(0, std::memcmp(decoded.compressed, c.bytes.data(), c.bytes.size())) << c.what;
        }

        EXPECT_FALSE(Util::uncompressImageWithImageMagick(c.bytes.data(), unsigned(c.bytes.size())).valid) << c.what;

        // The same name serves all the cases, so a PSD's bytes also arrive under a .png extension.
        const std::string path = tempPath("hostile.png");
        writeFile(path, c.bytes);
        const ImageData loaded = Util::loadImage(path);
        EXPECT_FALSE(loaded.valid) << c.what;
        // A file that was read but not understood keeps its path as the name, whereas a file that
        // does not exist leaves the name empty, as checked after the loop.
        EXPECT_EQ(loaded.name, path) << c.what;
        EXPECT_TRUE(Util::readPSD(path).empty()) << c.what;
        EXPECT_TRUE(Util::readAnimatedGIF(path).empty()) << c.what;
    }
    EXPECT_FALSE(Util::loadImage(tempPath("not-there.png")).valid);
    EXPECT_EQ(Util::loadImage(tempPath("not-there.png")).name, "");
    // Set to 5 so that the zeros below prove the sizes are cleared on failure.
    int w = 5, h = 5;
    EXPECT_EQ(Util::loadImge(tempPath("not-there.png"), w, h), nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// Importing an image whose header claims more than a load may have: refused from the
// header, with a message, before anything large is allocated.
TEST(ImageFilesHostile, AnImageNeedingMoreThanALoadMayHaveIsRefusedWithAMessage)
{
    const std::string path = tempPath("large.png");
    writeFile(path, forgedPNG(16384, 16384));
    // At four bytes a pixel, 16384 x 16384 needs 1 GiB, four times this limit of 256 MiB. The
    // limit and the answerer must be in place before the load, since the refusal opens a message
    // box.
    const testsupport::LoadLimit limit(uint64_t(256) << 20);
    testsupport::ModalAnswerer answer(QMessageBox::Ok);
    // Created last, after the file is written, so that it measures the load. No single allocation
    // may reach 64 MiB, far below the 1 GiB the header claims.
    AllocationProbe probe;
    const ImageData image = Util::loadImage(path);
    EXPECT_LT(probe.largest(), size_t(64) << 20);
    EXPECT_FALSE(image.valid);
    EXPECT_EQ(image.name, path);
    ASSERT_EQ(answer.texts().size(), 1);
    EXPECT_TRUE(answer.texts()[0].contains("more than this editor can give an image"));
}

TEST(ImageFilesMagick, CodersAreNamedNeverGuessed)
{
    const Bytes png = pngOf(testImage(4, 4));
    std::vector<Magick::Image> images;
    EXPECT_TRUE(MagickBridge::readImages(png.data(), png.size(), "PNG", images));
    // The same bytes that read well as PNG must fail under another coder's name instead of being
    // recognised by their content.
    EXPECT_FALSE(MagickBridge::readImages(png.data(), png.size(), "PSD", images));
    EXPECT_FALSE(MagickBridge::readImages(png.data(), png.size(), "GIF", images));

    const std::string disguised = tempPath("layers.psd");
    writeFile(disguised, png);
    EXPECT_TRUE(Util::readPSD(disguised).empty());
}

TEST(ImageFilesMagick, EightBitChannelsSurviveTheSixteenBitLibrary)
{
    const ImageData image = testImage(7, 5);
    Magick::Image magick = MagickBridge::fromRGBA(image.pixels, 7, 5);
    const Magick::PixelPacket* p = magick.getConstPixels(0, 0, 1, 1);
    // A byte is widened by 257, which takes 255 to exactly 65535 and 128 to 32896. Opacity runs
    // the other way from alpha: the opaque first pixel has opacity 0.
    EXPECT_EQ(p->red, image.pixels[0] * 257);
    EXPECT_EQ(p->opacity, 65535 - image.pixels[3] * 257);
    EXPECT_TRUE(samePixels(MagickBridge::toImageData(magick), image));
}

// Sixteen-bit pictures (a PSD's, say) hold quanta between the multiples of 257: each
// channel of every value rounds down, alpha from the opacity.
TEST(ImageFilesMagick, EverySixteenBitQuantumRoundsDownToItsByte)
{
    // A 256 x 256 picture has 65536 pixels, one for each sixteen-bit value.
    MagickBridge::init();
    Magick::Image magick{Magick::Geometry(256, 256), Magick::Color()};
    // Without the matte flag the opacity would not count as part of the picture. modifyImage then
    // makes this object the sole owner of its pixels before they are written directly.
    magick.matte(true);
    magick.modifyImage();
    Magick::PixelPacket* p = magick.getPixels(0, 0, 256, 256);
    for (unsigned i = 0; i < 65536; ++i) {
        p[i].red = Magick::Quantum(i);
        p[i].green = Magick::Quantum(65535 - i);
        // The products wrap at 65536. As 7 and 3 are odd, blue and opacity still take each of the
        // 65536 values once, in another order than red.
        p[i].blue = Magick::Quantum(i * 7);
        p[i].opacity = Magick::Quantum(i * 3);
    }
    // Pixels written through the pointer reach the image with this call, so it has to come before
    // the conversion.
    magick.syncPixels();
    const ImageData image = MagickBridge::toImageData(magick);
    ASSERT_TRUE(image.pixels);
    // Mismatches are counted, so a broken conversion gives one failure instead of up to 262144.
    int wrong = 0;
    for (unsigned i = 0; i < 65536; ++i) {
        const unsigned char* q = image.pixels + i * 4;
        // Integer division rounds down: red 256 gives 0 and 257 gives 1. For alpha, i = 1 has
        // opacity 3, and (65535 - 3) / 257 is 254, not 255. The remainder is taken before the
        // subtraction, matching the wrapped opacity.
        const unsigned want[4] = {i / 257, (65535 - i) / 257, (i * 7 % 65536) / 257, (65535 - i * 3 % 65536) / 257};
        for (int c = 0; c < 4; ++c)
            wrong += q[c] != want[c];
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ImageFilesMagick, LayersOfAPhotoshopFileArePlacedOnTheCanvas)
{
    MagickBridge::init();
    // The first picture is the merged one and the other two are layers, so readPSD is expected to
    // return two images, not three.
    std::vector<Magick::Image> list = {solidFrame(6, 6, 0, 0, 10, 20, 30), solidFrame(2, 3, 1, 2, 200, 0, 0),
                                       solidFrame(4, 1, 2, 5, 0, 0, 250)};
    list[1].label("Red");
    list[2].label("Blue");
    // The first image's format governs the whole write, and the true passed to writeImages joins
    // all the images in a single file.
    list[0].magick("PSD");
    Magick::Blob blob;
    Magick::writeImages(list.begin(), list.end(), &blob, true);
    const std::string path = tempPath("layered.psd");
    writeFile(path, Bytes(static_cast<const unsigned char*>(blob.data()),
                          static_cast<const unsigned char*>(blob.data()) + blob.length()));

    const std::vector<ImageData> layers = Util::readPSD(path);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].name, "Red");
    EXPECT_EQ(layers[1].name, "Blue");
    for (const ImageData& layer : layers) {
        // Each layer is widened to the 6 x 6 canvas, although the pictures written were 2 x 3 and
        // 4 x 1.
        EXPECT_EQ(layer.width, 6);
        EXPECT_EQ(layer.height, 6);
    }
    // The probes sit on the layers' edges. Red covers columns 1 to 2 and rows 2 to 4, so (1,2) and
    // (2,4) are its corners and (3,2) is just outside. Blue covers columns 2 to 5 of row 5, so
    // (5,5) is its end and (1,5) lies just before it. Outside a layer all four bytes are zero.
    EXPECT_EQ(pixel(layers[0], 0, 0), 0u);
    EXPECT_EQ(pixel(layers[0], 1, 2), 0xFF0000C8u);
    EXPECT_EQ(pixel(layers[0], 2, 4), 0xFF0000C8u);
    EXPECT_EQ(pixel(layers[0], 3, 2), 0u);
    EXPECT_EQ(pixel(layers[1], 5, 5), 0xFFFA0000u);
    EXPECT_EQ(pixel(layers[1], 1, 5), 0u);
}

TEST(ImageFilesMagick, AnimatedGIFFramesFollowTheirDisposal)
{
    MagickBridge::init();
    std::vector<Magick::Image> list = {solidFrame(4, 4, 0, 0, 255, 0, 0), solidFrame(2, 2, 3, 3, 0, 0, 255),
                                       solidFrame(2, 2, 1, 1, 0, 255, 0)};
    list[0].gifDisposeMethod(1); // left in place under the next frame
    // Method 2 restores the frame's rectangle to the background before the next frame is drawn,
    // which affects the third image, not this one.
    list[1].gifDisposeMethod(2);
    for (Magick::Image& frame : list)
        frame.magick("GIF");
    Magick::Blob blob;
    Magick::writeImages(list.begin(), list.end(), &blob, true);
    const std::string path = tempPath("anim.gif");
    writeFile(path, Bytes(static_cast<const unsigned char*>(blob.data()),
                          static_cast<const unsigned char*>(blob.data()) + blob.length()));

    const std::vector<ImageData> frames = Util::readAnimatedGIF(path);
    ASSERT_EQ(frames.size(), 3u);
    // The first frame keeps its own width of 4 and is not widened to the 6 x 6 page.
    EXPECT_EQ(frames[0].width, 4);
    EXPECT_EQ(frames[0].name, path);

    // Red covers 0 to 3 and blue 3 to 4 both ways, so the union is 5 x 5. They overlap at (3,3),
    // where the later blue wins; (4,0) is in neither and stays clear.
    const ImageData& merged = frames[1]; // blue over red, on the union of both
    EXPECT_EQ(merged.offsetX, 0);
    EXPECT_EQ(merged.width, 5);
    EXPECT_EQ(merged.height, 5);
    EXPECT_EQ(pixel(merged, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(pixel(merged, 3, 3), 0xFFFF0000u);
    EXPECT_EQ(pixel(merged, 4, 0), 0u);

    // Blue's rectangle was restored to the background: green goes over the red that a
    // viewer still shows, with a clear hole where blue was.
    const ImageData& after = frames[2];
    EXPECT_EQ(after.offsetX, 0);
    // The width stays 5 because blue's cleared rectangle still counts, though green itself reaches
    // only column 2. At (3,3) the red beneath blue does not come back.
    EXPECT_EQ(after.width, 5);
    EXPECT_EQ(pixel(after, 1, 1), 0xFF00FF00u);
    EXPECT_EQ(pixel(after, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(pixel(after, 3, 3), 0u);
}
