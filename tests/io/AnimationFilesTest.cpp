// The animated GIF and PNG writers, read back by giflib and libpng, and the frame
// reduction they share.
#include "io/AnimationFiles.h"
#include "io/ImageCodec.h"
#include "support/AnimationReaders.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testanim::pixelAt;

// The words are copied into pixels byte for byte. On a little-endian machine the lowest byte is
// red and the highest alpha, so 0xFF0000FF is stored as FF 00 00 FF, opaque red.
constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;

ImageData solid(int w, int h, uint32_t word, int x = 0, int y = 0)
{
    ImageData image = ImageData::blank(w, h);
    for (int64_t i = 0; i < image.pixelCount(); ++i)
        std::memcpy(image.pixels + i * 4, &word, 4);
    image.offsetX = x;
    image.offsetY = y;
    return image;
}

// Coordinates count from the image's own corner, not from its offset, and must lie inside it,
// since nothing checks them.
void put(ImageData& image, int x, int y, uint32_t word)
{
    std::memcpy(image.pixels + (size_t(y) * image.width + x) * 4, &word, 4);
}

ImageLayer frame(const ImageData& image)
{
    ImageLayer layer;
    layer.image = image;
    return layer;
}

// Four 8 x 6 frames: white, a red square moving right, then the same again.
std::vector<ImageLayer> walkingSquare()
{
    std::vector<ImageLayer> frames;
    for (int i = 0; i < 4; ++i) {
        ImageData image = solid(8, 6, kWhite);
        // The square starts at columns 0, 1, 2 and 2, so the last pair of frames has no difference
        // at all and exercises the empty delta.
        const int at = i == 3 ? 2 : i;
        for (int y = 1; y < 3; ++y)
            for (int x = at; x < at + 2; ++x)
                put(image, x, y, kRed);
        frames.push_back(frame(image));
    }
    return frames;
}

// Offsets are not compared, so tests that care about position check them separately. The sizes
// come first because the byte count of a is used to read b as well.
bool samePixels(const ImageData& a, const ImageData& b)
{
    return a.width == b.width && a.height == b.height && std::memcmp(a.pixels, b.pixels, size_t(a.byteCount())) == 0;
}

// The animation's chunks in file order, with their first number; the still header's
// own chunks left out.
std::string chunkSequence(const std::vector<testanim::PNGChunk>& chunks)
{
    std::string s;
    for (const testanim::PNGChunk& c : chunks) {
        if (c.type != "acTL" && c.type != "fcTL" && c.type != "IDAT" && c.type != "fdAT" && c.type != "IEND")
            continue;
        s += s.empty() ? "" : " ";
        s += c.type;
        // IDAT carries no number of its own and is listed by type alone. For acTL the first number
        // is the frame count, for the other two it is the sequence number.
        if (c.type == "fcTL" || c.type == "fdAT" || c.type == "acTL")
            s += " " + std::to_string(testanim::be32(c.data, 0));
    }
    return s;
}

// The data of the file's animation control chunk.
std::string animationControl(const std::string& file)
{
    for (const testanim::PNGChunk& c : testanim::pngChunks(file))
        if (c.type == "acTL")
            return c.data;
    // Callers read four bytes at offset 0 or 4, so the fallback has eight. They read as
    // 0x3F3F3F3F, which no test expects, so an absent chunk fails the comparison instead of
    // reading out of range.
    return std::string(8, '?');
}

// A frame of noise, which no compressor shrinks below libpng's IDAT size.
ImageData noise(int side)
{
    ImageData image = ImageData::blank(side, side);
    uint32_t state = 12345;
    for (int64_t i = 0; i < image.byteCount(); ++i) {
        // The unsigned product wraps modulo 2^32, and the fixed seed gives the same bytes on every
        // run. The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        state = state * 1103515245u + 12345u;
        image.pixels[i] = i % 4 == 3 ? 255 : uint8_t(state >> 24);
    }
    return image;
}

TEST(AnimationDelays, RatesBecomeDelaysTheFilesCanHold)
{
    // GIF counts in hundredths of a second, the PNG delays here in thousandths. At 60 fps 16.67 ms
    // becomes 16. At 100 fps one hundredth is raised to 2, the least a GIF gets here, while the
    // PNG minimum is 1. At 0.001 fps both exceed 16 bits and stop at 65535, the value zero and
    // negative rates get too.
    struct Case {
        float fps;
        int gif, apng;
    } cases[] = {
        {30.0f, 3, 33}, {60.0f, 2, 16}, {100.0f, 2, 10}, {1.0f, 100, 1000}, {2000.0f, 2, 1},
        {0.0f, 65535, 65535}, {-4.0f, 65535, 65535}, {0.001f, 65535, 65535},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::gifDelayFor(c.fps), c.gif) << c.fps;
        EXPECT_EQ(Util::apngDelayFor(c.fps), c.apng) << c.fps;
    }
}

TEST(FrameDeltas, EachFrameKeepsOnlyWhatChanged)
{
    ImageData first = solid(6, 4, kWhite);
    ImageData recoloured = first.clone();
    put(recoloured, 2, 1, kRed);
    put(recoloured, 4, 2, kRed);
    ImageData faded = first.clone();
    // Only the alpha differs from the white around it, 0x80 instead of 0xFF.
    put(faded, 1, 1, 0x80FFFFFFu);

    std::vector<ImageLayer> equal = {frame(first), frame(first.clone())};
    Util::createDeltas(equal);
    EXPECT_EQ(equal[1].image.width, 1);
    EXPECT_EQ(equal[1].image.height, 1);
    EXPECT_EQ(pixelAt(equal[1].image, 0, 0), 0u);
    EXPECT_TRUE(equal[0].keepUnderNext);

    // The changes at (2,1) and (4,2) span columns 2 to 4 and rows 1 to 2, hence a 3 x 2 box at
    // offset (2,1). Its last pixel, (2,1) within the box, is (4,2) of the frame.
    std::vector<ImageLayer> colour = {frame(first), frame(recoloured)};
    Util::createDeltas(colour);
    const ImageData& changed = colour[1].image;
    EXPECT_EQ(changed.offsetX, 2);
    EXPECT_EQ(changed.offsetY, 1);
    EXPECT_EQ(changed.width, 3);
    EXPECT_EQ(changed.height, 2);
    EXPECT_EQ(pixelAt(changed, 0, 0), kRed);
    EXPECT_EQ(pixelAt(changed, 2, 1), kRed);
    EXPECT_EQ(pixelAt(changed, 1, 0), 0u) << "an unchanged pixel is transparent";
    EXPECT_TRUE(colour[0].keepUnderNext);
    EXPECT_TRUE(samePixels(colour[0].image, first)) << "the first frame is never changed";

    std::vector<ImageLayer> alpha = {frame(first), frame(faded)};
    // Set beforehand so that the false expected below proves createDeltas cleared it. Drawing over
    // a kept opaque pixel cannot make it see-through, so the faded frame stays whole and the one
    // before it must go.
    alpha[0].keepUnderNext = true;
    Util::createDeltas(alpha);
    EXPECT_TRUE(samePixels(alpha[1].image, faded));
    EXPECT_FALSE(alpha[0].keepUnderNext);
}

// A frame of varied pixels, some of them see-through, so that a pixel left out of a
// delta shows.
ImageData varied(int w, int h, int x, int y)
{
    ImageData image = ImageData::blank(w, h);
    // 37 and 251 share no factor, so the bytes run through 0 to 250 before repeating. The 4 added
    // to each alpha keeps it between 4 and 254, so no pixel is fully transparent and could pass
    // for an unchanged one.
    for (int64_t i = 0; i < image.byteCount(); ++i)
        image.pixels[i] = uint8_t(i * 37 % 251 + (i % 4 == 3 ? 4 : 0));
    image.offsetX = x;
    image.offsetY = y;
    return image;
}

// What a delta of cur over previous (on the same rectangle) must be, pixel by pixel:
// nothing when they are equal, cur whole when an alpha changed, otherwise the box of
// the changed pixels holding them, the rest transparent.
struct ExpectedDelta {
    ImageData image;
    bool keepPrevious;
};

ExpectedDelta expectedDelta(const ImageData& cur, const ImageData& previous)
{
    // The box is half open: right and bottom lie one past the last change. Left and top start at
    // the far edges so that the first difference always replaces them.
    int left = cur.width, top = cur.height, right = 0, bottom = 0;
    bool alpha = false;
    for (int y = 0; y < cur.height; ++y)
        for (int x = 0; x < cur.width; ++x)
            if (pixelAt(cur, x, y) != pixelAt(previous, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
                alpha = alpha || (pixelAt(cur, x, y) >> 24) != (pixelAt(previous, x, y) >> 24);
            }
    // Any difference sets right to at least 1, so zero here means the frames are equal.
    if (right == 0)
        return {ImageData::blank(1, 1), true};
    if (alpha)
        return {cur, false};
    ImageData box = ImageData::blank(right - left, bottom - top);
    // The box position is relative to cur, so cur's own offset is added. For changes at columns 4
    // and 5 of row 1 and columns 1 and 7 of row 3, with cur at (3,-2), the box is 7 x 3 at (4,-1).
    box.offsetX = cur.offsetX + left;
    box.offsetY = cur.offsetY + top;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (pixelAt(cur, x, y) != pixelAt(previous, x, y))
                put(box, x - left, y - top, pixelAt(cur, x, y));
    return {box, true};
}

TEST(FrameDeltas, AChangeOnTheSameRectangleIsCutToExactlyItsPixels)
{
    struct Change {
        int x, y, byte;
    };
    // Bytes 0 to 2 of a pixel are colour and 3 is alpha. The frames are five rows high, so (8, 4,
    // 3) at width 9 is byte 179 of 180, the very last. Widths 7, 8 and 9 cover rows of odd and
    // even length.
    struct Case {
        const char* name;
        int width;
        std::vector<Change> changes;
    } cases[] = {
        {"nothing", 9, {}},
        {"the first byte", 8, {{0, 0, 0}}},
        {"the last colour byte", 9, {{8, 4, 2}}},
        {"only the last byte, an alpha", 9, {{8, 4, 3}}},
        {"only the first column", 7, {{0, 1, 1}, {0, 2, 0}, {0, 4, 2}}},
        {"only the last column", 8, {{7, 0, 0}, {7, 3, 1}}},
        {"an odd pixel beside its pair", 9, {{3, 2, 0}}},
        {"a later row widens the box both ways", 9, {{4, 1, 0}, {5, 1, 1}, {1, 3, 2}, {7, 3, 0}}},
        {"opposite corners", 8, {{0, 0, 1}, {7, 4, 2}}},
        {"only alpha inside the box found so far", 9, {{2, 1, 0}, {6, 1, 0}, {4, 2, 3}}},
        {"a colour change then an alpha change", 7, {{1, 0, 0}, {5, 3, 3}}},
    };
    for (const Case& c : cases) {
        const ImageData previous = varied(c.width, 5, 3, -2);
        ImageData cur = previous.clone();
        // XOR with a nonzero value always alters the byte, so every listed change is a real one.
        for (const Change& change : c.changes)
            cur.pixels[(size_t(change.y) * size_t(c.width) + size_t(change.x)) * 4 + size_t(change.byte)] ^= 0x5A;
        const ExpectedDelta want = expectedDelta(cur, previous);

        std::vector<ImageLayer> frames = {frame(previous), frame(cur)};
        // The flag starts as the opposite of what is wanted, so the check passes only if
        // createDeltas sets it in either direction.
        frames[0].keepUnderNext = !want.keepPrevious;
        Util::createDeltas(frames);
        const ImageData& got = frames[1].image;
        EXPECT_EQ(frames[0].keepUnderNext, want.keepPrevious) << c.name;
        EXPECT_EQ(got.offsetX, want.image.offsetX) << c.name;
        EXPECT_EQ(got.offsetY, want.image.offsetY) << c.name;
        EXPECT_TRUE(samePixels(got, want.image)) << c.name;
    }
}

// Forty frames of 160 x 160, enough pixels that the pairs are compared side by side:
// in turn a frame equal to the one before, a colour change, an alpha change, changes
// in opposite corners, and a frame on another rectangle.
std::vector<ImageLayer> manyChanges()
{
    std::vector<ImageLayer> frames = {frame(varied(160, 160, 3, -2))};
    for (int f = 1; f < 40; ++f) {
        // Starting from the frame before leaves just the bytes touched below as differences. A
        // rectangle from case 4 therefore carries on through the following frames until the next
        // case 4.
        ImageData image = frames.back().image.clone();
        const size_t last = size_t(image.byteCount()) - 4;
        switch (f % 5) {
        // The remainder is rounded down to the start of a pixel, then 0, 1 or 2 picks a colour
        // byte, so alpha is never touched. Frame 1 changes byte 4096 + 1.
        case 1: image.pixels[(size_t(f) * 4097 % last & ~size_t(3)) + size_t(f % 3)] ^= 0x5A; break;
        // Setting the two low bits lands on an alpha byte: frame 2 gives 4106, which becomes 4107.
        case 2: image.pixels[size_t(f) * 2053 % last | 3] ^= 0x5A; break;
        case 3:
            // Red of the pixel f places after the first, and blue of the one f places before the
            // last, so the box spans nearly the whole frame.
            image.pixels[size_t(f) * 4] ^= 0x5A;
            image.pixels[last - size_t(f) * 4 + 2] ^= 0x5A;
            break;
        case 4: image = varied(160 - f, 160, f, 0); break;
        default: break;
        }
        frames.push_back(frame(image));
        frames.back().keepUnderNext = f % 2 == 0;
    }
    return frames;
}

TEST(FrameDeltas, ManyFramesReduceAsEachPairDoesAlone)
{
    // The untouched input serves as the reference. Each frame has to be compared with its
    // predecessor as given, not with one already cut down, whatever order the pairs are worked
    // through in.
    const std::vector<ImageLayer> given = manyChanges();
    std::vector<ImageLayer> all = given;
    Util::createDeltas(all);
    EXPECT_TRUE(samePixels(all.front().image, given.front().image)) << "the first frame is never changed";
    // Nothing follows the last frame, so its flag must stay as it was given.
    EXPECT_EQ(all.back().keepUnderNext, given.back().keepUnderNext);
    for (size_t k = 1; k < given.size(); ++k) {
        std::vector<ImageLayer> pair = {given[k - 1], given[k]};
        Util::createDeltas(pair);
        const ImageData &got = all[k].image, &want = pair[1].image;
        EXPECT_EQ(all[k - 1].keepUnderNext, pair[0].keepUnderNext) << k;
        EXPECT_EQ(got.offsetX, want.offsetX) << k;
        EXPECT_EQ(got.offsetY, want.offsetY) << k;
        EXPECT_TRUE(samePixels(got, want)) << k;
    }
}

TEST(AnimatedPNG, ChunksFollowInOrderWithValidCRCs)
{
    const std::string path = testfiles::inHome("three.png");
    std::vector<ImageLayer> frames = {frame(solid(4, 4, kRed)), frame(solid(4, 4, kGreen)), frame(solid(4, 4, kBlue))};
    ASSERT_TRUE(Util::writeAnimatedPNG(frames, path, 30.0f, true, false));
    const std::vector<testanim::PNGChunk> chunks = testanim::pngChunks(testfiles::readFile(path));
    ASSERT_FALSE(chunks.empty());
    // Frame control and frame data chunks share one counter, which runs 0 to 4 here. The first
    // frame's pixels are in IDAT, which takes no number, and the 3 after acTL counts frames.
    EXPECT_EQ(chunkSequence(chunks), "acTL 3 fcTL 0 IDAT fcTL 1 fdAT 2 fcTL 3 fdAT 4 IEND");
    for (const testanim::PNGChunk& c : chunks)
        EXPECT_TRUE(c.crcOk) << c.type;
    EXPECT_EQ(testanim::be32(animationControl(testfiles::readFile(path)), 4), 0u) << "endless";

    const testanim::Animation read = testanim::readAPNG(testfiles::readFile(path));
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.frames.size(), 3u);
    EXPECT_EQ(read.frames[0].delay, 33);
    EXPECT_EQ(read.frames[0].delayDen, 1000);
    const std::vector<ImageData> shown = testanim::compose(read);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(samePixels(shown[i], frames[i].image)) << i;
}

TEST(AnimatedPNG, AFrameOfSeveralImageDataChunksGivesAsManyFrameDataChunks)
{
    const std::string path = testfiles::inHome("noise.png");
    // The noise goes second, because the first frame is stored as IDAT and would give no fdAT.
    // Compressing it alone first tells how many chunks to expect.
    const ImageData big = noise(96);
    unsigned int length = 0;
    std::unique_ptr<unsigned char[]> alone(Util::compressImage(big.pixels, 96, 96, "png", length));
    size_t idats = 0;
    for (const testanim::PNGChunk& c :
         testanim::pngChunks(std::string(reinterpret_cast<const char*>(alone.get()), length)))
        idats += c.type == "IDAT";
    ASSERT_GT(idats, 1u) << "the fixture must span several IDAT chunks";

    ASSERT_TRUE(Util::writeAnimatedPNG({frame(solid(96, 96, kRed)), frame(big)}, path, 10.0f, false, false));
    const std::vector<testanim::PNGChunk> chunks = testanim::pngChunks(testfiles::readFile(path));
    std::vector<uint32_t> sequence;
    for (const testanim::PNGChunk& c : chunks)
        if (c.type == "fdAT")
            sequence.push_back(testanim::be32(c.data, 0));
    ASSERT_EQ(sequence.size(), idats);
    // The two frame control chunks take 0 and 1, so the data of the second frame starts at 2 and
    // each further chunk adds one.
    for (size_t i = 0; i < sequence.size(); ++i)
        EXPECT_EQ(sequence[i], uint32_t(2 + i));
    EXPECT_EQ(testanim::be32(animationControl(testfiles::readFile(path)), 4), 1u) << "played once";
    const std::vector<ImageData> shown = testanim::compose(testanim::readAPNG(testfiles::readFile(path)));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(samePixels(shown[1], big));
}

// With deltas the frames shrink, and a viewer still shows every frame whole.
TEST(AnimationFiles, BothFormatsPlayBackTheFramesWithDeltas)
{
    struct Case {
        const char* name;
        std::function<testanim::Animation(const std::string&)> read;
    } cases[] = {
        {"walk.gif", [](const std::string& p) { return testanim::readGIF(p); }},
        {"walk.PNG", [](const std::string& p) { return testanim::readAPNG(testfiles::readFile(p)); }},
    };
    for (const Case& c : cases) {
        const std::string path = testfiles::inHome(c.name);
        const std::vector<ImageLayer> frames = walkingSquare();
        // The same call writes both formats, chosen by the file's extension; the capitals in
        // walk.PNG check that case does not matter.
        ASSERT_TRUE(Util::writeAnimatedGIF(frames, path, 30.0f, true, true)) << c.name;
        const testanim::Animation read = c.read(path);
        ASSERT_TRUE(read.ok) << c.name;
        ASSERT_EQ(read.frames.size(), 4u) << c.name;
        EXPECT_EQ(read.width, 8);
        EXPECT_EQ(read.frames[0].delay, std::string(c.name) == "walk.gif" ? 3 : 33) << c.name;
        // The whole frame has 8 x 6 = 48 pixels. Moving the square from columns 0-1 to 1-2 changes
        // columns 0 and 2 on two rows, a box of six pixels.
        EXPECT_LT(read.frames[1].image.pixelCount(), 48) << c.name << ": a changed rectangle only";
        const std::vector<ImageData> shown = testanim::compose(read);
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_TRUE(samePixels(shown[i], frames[i].image)) << c.name << " frame " << i;
    }
}

TEST(AnimationFiles, EmptyFramesAreLeftOutAndRegionsCutToTheFirstFrame)
{
    ImageLayer none;
    // It spans columns -3 to 6 and rows -2 to 7, so it covers the 4 x 4 first frame entirely and
    // is cut to exactly that rectangle.
    ImageData wide = solid(10, 10, kGreen, -3, -2);
    const std::vector<ImageLayer> frames = {frame(solid(4, 4, kRed)), none, frame(wide)};
    for (const char* name : {"cut.png", "cut.gif"}) {
        const std::string path = testfiles::inHome(name);
        ASSERT_TRUE(Util::writeAnimatedGIF(frames, path, 12.0f, true, false)) << name;
        const bool png = std::string(name) == "cut.png";
        const testanim::Animation read =
            png ? testanim::readAPNG(testfiles::readFile(path)) : testanim::readGIF(path);
        ASSERT_EQ(read.frames.size(), 2u) << name;
        const ImageData& second = read.frames[1].image;
        EXPECT_EQ(second.offsetX, 0) << name;
        EXPECT_EQ(second.offsetY, 0) << name;
        EXPECT_EQ(second.width, 4) << name;
        EXPECT_EQ(second.height, 4) << name;
        EXPECT_EQ(pixelAt(testanim::compose(read)[1], 3, 3), kGreen) << name;
        if (png) {
            // The count in the header must match the frames written, so the empty layer is not
            // included.
            EXPECT_EQ(testanim::be32(animationControl(testfiles::readFile(path)), 0), 2u) << "frames counted";
        }
    }
}

TEST(AnimationFiles, AFailedWriteLeavesThePreviousFile)
{
    for (const char* name : {"kept.png", "kept.gif"}) {
        const std::string path = testfiles::inHome(name);
        // Existing content makes a destructive failure visible: neither layers without images nor
        // an empty list may truncate or replace the file.
        ASSERT_TRUE(testfiles::writeFile(path, "previous"));
        EXPECT_FALSE(Util::writeAnimatedGIF({ImageLayer(), ImageLayer()}, path, 10.0f, true, true)) << name;
        EXPECT_FALSE(Util::writeAnimatedGIF({}, path, 10.0f, true, true)) << name;
        EXPECT_EQ(testfiles::readFile(path), "previous") << name;
        EXPECT_FALSE(Util::writeAnimatedGIF({frame(solid(2, 2, kRed))}, testfiles::inHome(std::string("no/such/") + name),
                                            10.0f, true, true))
            << name;
    }
}

TEST(AnimatedPNG, TheFrameControlChunkIsLaidOutByteForByte)
{
    // 300 is 0x012C, 65536 is 0x00010000 and 1000 is 0x03E8, so a swapped byte order or a field of
    // the wrong width shows. The 34 bytes are type, 26 of data and CRC, without the length field
    // that precedes a chunk in a file.
    const BinaryData fctl = Util::getPNGFCTL(7, 300, 2, 1, 65536, 33, 1000, 1, 0);
    ASSERT_EQ(fctl.size, 34);
    const std::string b(reinterpret_cast<const char*>(fctl.data), 34);
    EXPECT_EQ(b.substr(0, 4), "fcTL");
    EXPECT_EQ(b.substr(4, 26), std::string("\0\0\0\x07\0\0\x01\x2c\0\0\0\x02\0\0\0\x01\0\x01\0\0\0\x21\x03\xe8\x01\0", 26));
    // The CRC covers type and data, the first 30 bytes, and is stored big-endian after them.
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(fctl.data), 30));
    EXPECT_EQ(testanim::be32(b, 30), crc);
}

} // namespace
