// Animation files, each beside the least work that gives the same answer, in the same
// run:
// - an animated PNG of 60 frames of 512 x 512 written to a file, beside the PNG codec
//   encoding the same frames, their bytes written as durably as the program writes
//   (floor: within 1.15 times);
// - the frame reduction of those frames (a square moving over a still picture of
//   flat cells), beside
//   memcmp of each pair of neighbouring frames (floor: within 3 times);
// - an animated GIF of 100 frames read and composed as it plays, beside Magick++'s
//   readImages of the same file (floor: within 1.3 times).
// The files go to a temporary home, removed at exit.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "DurableWrite.h"
#include "QuietStdout.h"
#include "io/AnimationFiles.h"
#include "io/ImageCodec.h"
#include "io/MagickBridge.h"
#include "io/MultiImageReaders.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 512;
constexpr int kFrames = 60;
constexpr int kSquare = 48;
constexpr int kGIFFrames = 100;
constexpr int kGIFSide = 160;

// A still picture of flat 16-pixel cells in shades of a gradient, as a rendered
// cell document is, and an opaque square that moves a little in each frame.
std::vector<ImageLayer> movingSquare(int side, int count)
{
    std::vector<ImageLayer> frames(static_cast<size_t>(count));
    ImageData still = ImageData::blank(side, side);
    for (int64_t i = 0; i < still.pixelCount(); ++i) {
        const int x = int(i % side) / 16, y = int(i / side) / 16;
        unsigned char* p = still.pixels + i * 4;
        p[0] = uint8_t(x * 8);
        p[1] = uint8_t(y * 8);
        p[2] = uint8_t((x * 7 + y * 13) % 32 * 8);
        p[3] = 255;
    }
    still.valid = true;
    for (int f = 0; f < count; ++f) {
        ImageData image = still.clone();
        const int left = (f * 7) % (side - kSquare), top = (f * 5) % (side - kSquare);
        for (int y = top; y < top + kSquare; ++y)
            for (int x = left; x < left + kSquare; ++x) {
                unsigned char* p = image.pixels + (int64_t(y) * side + x) * 4;
                p[0] = 250;
                p[1] = uint8_t(40 + f);
                p[2] = 30;
            }
        frames[size_t(f)].image = image;
    }
    return frames;
}

const std::vector<ImageLayer>& pngFrames()
{
    static const std::vector<ImageLayer> frames = movingSquare(kSide, kFrames);
    return frames;
}

std::string inHome(const std::string& name) { return bench::tempHomeFolder() + "/" + name; }

void AnimatedPNGOf60FramesBesideEncodingThemAsPNG(benchmark::State& state)
{
    bench::QuietStdout quiet;
    const std::vector<ImageLayer>& frames = pngFrames();
    const std::string path = inHome("frames.png"), floorPath = inHome("encoded frames");
    bool written = true;
    bench::timeBesideFloor(
        state, kFrames,
        [&] { written = Util::writeAnimatedPNG(frames, path, 30.0f, true, false) && written; },
        [&] {
            std::string encoded;
            for (const ImageLayer& frame : frames) {
                unsigned int length = 0;
                std::unique_ptr<unsigned char[]> bytes(
                    Util::compressImage(frame.image.pixels, kSide, kSide, "png", length));
                encoded.append(reinterpret_cast<const char*>(bytes.get()), length);
            }
            written = bench::writeDurably(floorPath, encoded) && written;
        });
    if (!written)
        state.SkipWithError("the animated PNG was not written");
    state.counters["floor_ratio"] = 1.15;
}
BENCHMARK(AnimatedPNGOf60FramesBesideEncodingThemAsPNG)->UseManualTime()->Unit(benchmark::kMillisecond);

void FrameDeltasOf60FramesBesideComparingThePairs(benchmark::State& state)
{
    const std::vector<ImageLayer>& frames = pngFrames();
    std::vector<ImageLayer> reduced;
    const size_t bytes = size_t(kSide) * kSide * 4;
    bench::timeBesideFloor(
        state, kFrames - 1,
        [&] {
            reduced = frames;
            Util::createDeltas(reduced);
            benchmark::DoNotOptimize(reduced.back().image.width);
        },
        [&] {
            int differing = 0;
            for (size_t k = 1; k < frames.size(); ++k)
                differing += std::memcmp(frames[k].image.pixels, frames[k - 1].image.pixels, bytes) != 0;
            benchmark::DoNotOptimize(differing);
        });
    if (reduced.back().image.width >= kSide)
        state.SkipWithError("the frames were not reduced to what changed");
    state.counters["floor_ratio"] = 3;
}
BENCHMARK(FrameDeltasOf60FramesBesideComparingThePairs)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 100-frame GIF written by ImageMagick, as another program would write it.
const std::string& gifPath()
{
    static const std::string path = [] {
        MagickBridge::init();
        std::vector<Magick::Image> images;
        for (const ImageLayer& frame : movingSquare(kGIFSide, kGIFFrames)) {
            Magick::Image image = MagickBridge::fromRGBA(frame.image.pixels, kGIFSide, kGIFSide);
            image.magick("GIF");
            image.animationDelay(4);
            images.push_back(image);
        }
        Magick::Blob blob;
        Magick::writeImages(images.begin(), images.end(), &blob, true);
        const std::string file = inHome("frames.gif");
        std::ofstream(file, std::ios::binary).write(static_cast<const char*>(blob.data()), std::streamsize(blob.length()));
        return file;
    }();
    return path;
}

void ReadingA100FrameGIFBesideMagickReadImages(benchmark::State& state)
{
    bench::QuietStdout quiet;
    const std::string& path = gifPath();
    size_t frames = 0;
    bench::timeBesideFloor(
        state, kGIFFrames,
        [&] { frames = Util::readAnimatedGIF(path).size(); },
        [&] {
            std::vector<Magick::Image> images;
            Magick::readImages(&images, path);
            benchmark::DoNotOptimize(images.data());
        });
    if (frames != size_t(kGIFFrames))
        state.SkipWithError("the GIF did not read as its frames");
    state.counters["floor_ratio"] = 1.3;
}
BENCHMARK(ReadingA100FrameGIFBesideMagickReadImages)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
