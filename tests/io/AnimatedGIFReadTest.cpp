// Animated GIFs from other programs: frames composed as a viewer plays them, and
// damaged or oversized files refused before anything large is decoded.
#include "io/MagickBridge.h"
#include "io/MultiImageReaders.h"
#include "support/LoadLimit.h"
#include "support/MagickImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u;

Magick::Image solid(int w, int h, int x, int y, uint32_t word)
{
    std::vector<uint32_t> rgba(size_t(w) * h, word);
    Magick::Image image = MagickBridge::fromRGBA(reinterpret_cast<const unsigned char*>(rgba.data()), w, h);
    image.page(Magick::Geometry(size_t(w), size_t(h), x, y));
    return image;
}

// The composed frame as rows of R, G, B or '.' (transparent) over the 4 x 4 screen.
std::string rows(const ImageData& frame)
{
    std::string s;
    for (int y = 0; y < 4; ++y) {
        s += y ? "|" : "";
        for (int x = 0; x < 4; ++x) {
            const int fx = x - frame.offsetX, fy = y - frame.offsetY;
            uint32_t w = 0;
            if (fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height)
                std::memcpy(&w, frame.pixels + (size_t(fy) * frame.width + fx) * 4, 4);
            s += w == kRed ? 'R' : w == kGreen ? 'G' : w == kBlue ? 'B' : w == 0 ? '.' : '?';
        }
    }
    return s;
}

// Red over the screen, blue in its lower right quarter, then a green corner pixel,
// with the disposals of the first two frames.
std::string threeFrames(int first, int second)
{
    std::vector<Magick::Image> frames = {solid(4, 4, 0, 0, kRed), solid(2, 2, 2, 2, kBlue), solid(1, 1, 0, 0, kGreen)};
    frames[0].gifDisposeMethod(size_t(first));
    frames[1].gifDisposeMethod(size_t(second));
    return testfiles::writeWithMagick(frames, "GIF", "d" + std::to_string(first) + std::to_string(second) + ".gif");
}

TEST(AnimatedGIFRead, FramesComposeAsTheyPlay)
{
    struct Case {
        int first, second;
        const char* shown[3];
    } cases[] = {
        // left in place twice: everything piles up
        {1, 1, {"RRRR|RRRR|RRRR|RRRR", "RRRR|RRRR|RRBB|RRBB", "GRRR|RRRR|RRBB|RRBB"}},
        // blue restored to the background: its quarter becomes transparent
        {1, 2, {"RRRR|RRRR|RRRR|RRRR", "RRRR|RRRR|RRBB|RRBB", "GRRR|RRRR|RR..|RR.."}},
        // blue restored to the picture before it: the red screen comes back
        {1, 3, {"RRRR|RRRR|RRRR|RRRR", "RRRR|RRRR|RRBB|RRBB", "GRRR|RRRR|RRRR|RRRR"}},
        // an unspecified disposal stays on screen, as viewers show it
        {0, 3, {"RRRR|RRRR|RRRR|RRRR", "RRRR|RRRR|RRBB|RRBB", "GRRR|RRRR|RRRR|RRRR"}},
        // red cleared: blue alone, then green beside it
        {2, 1, {"RRRR|RRRR|RRRR|RRRR", "....|....|..BB|..BB", "G...|....|..BB|..BB"}},
        // red restored to what was before it (nothing), blue restored to that too
        {3, 3, {"RRRR|RRRR|RRRR|RRRR", "....|....|..BB|..BB", "G...|....|....|...."}},
    };
    for (const Case& c : cases) {
        const std::string path = threeFrames(c.first, c.second);
        const std::vector<ImageData> frames = Util::readAnimatedGIF(path);
        ASSERT_EQ(frames.size(), 3u) << c.first << c.second;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(rows(frames[i]), c.shown[i]) << "disposals " << c.first << c.second << " frame " << i;
            EXPECT_EQ(frames[i].name, path);
        }
    }
    // A frame with nothing under it keeps its own rectangle.
    const std::vector<ImageData> alone = Util::readAnimatedGIF(threeFrames(2, 2));
    ASSERT_EQ(alone.size(), 3u);
    EXPECT_EQ(alone[1].offsetX, 2);
    EXPECT_EQ(alone[1].width, 2);
    EXPECT_EQ(alone[2].width, 1);
}

// A GIF of the given screen and frames of one pixel each, written byte by byte.
std::string handMadeGIF(int screenW, int screenH, int frames, int frameW = 1, int frameH = 1)
{
    std::string b = "GIF89a";
    auto u16 = [&b](int v) {
        b.push_back(char(v & 0xFF));
        b.push_back(char(v >> 8));
    };
    u16(screenW);
    u16(screenH);
    b += std::string("\x80\0\0", 3);         // a global table of two colours
    b += std::string("\0\0\0\xff\xff\xff", 6);
    for (int i = 0; i < frames; ++i) {
        b.push_back('\x2c');
        u16(0);
        u16(0);
        u16(frameW);
        u16(frameH);
        b.push_back('\0');
        b += std::string("\x02\x02\x44\x01\0", 5); // code size 2, one sub-block
    }
    b.push_back('\x3b');
    return b;
}

TEST(AnimatedGIFRead, DamagedAndOversizedFilesAreRefused)
{
    const std::string whole = testfiles::readFile(testfiles::writeWithMagick(testfiles::shades(5), "GIF", "w.gif"));
    ASSERT_EQ(Util::readAnimatedGIF(testfiles::inHome("pictures/w.gif")).size(), 5u);
    const testsupport::LoadLimit limit(uint64_t(64) << 20);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", whole.substr(0, 13)},
        {"cut in a frame", whole.substr(0, whole.size() / 2)},
        {"without its trailer", whole.substr(0, whole.size() - 1)},
        {"not a GIF", "PNG" + whole.substr(3)},
        {"a block no GIF has", whole.substr(0, whole.size() - 1) + "\x99"},
        {"more frames than a document", handMadeGIF(1, 1, 2049)},
        {"a screen beyond the budget", handMadeGIF(65535, 65535, 4)},
        {"a frame beyond the budget", handMadeGIF(1, 1, 2, 65535, 65535)},
    };
    ASSERT_EQ(Util::readAnimatedGIF((testfiles::writeFile(testfiles::inHome("ok.gif"), handMadeGIF(1, 1, 3)),
                                     testfiles::inHome("ok.gif")))
                  .size(),
              3u)
        << "the hand-made file itself is sound";
    for (const Case& c : cases) {
        const std::string path = testfiles::inHome("hostile.gif");
        ASSERT_TRUE(testfiles::writeFile(path, c.bytes));
        EXPECT_TRUE(Util::readAnimatedGIF(path).empty()) << c.what;
    }
    EXPECT_TRUE(Util::readAnimatedGIF(testfiles::inHome("missing.gif")).empty());
}

} // namespace
