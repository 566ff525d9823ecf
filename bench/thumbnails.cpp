// One tick's thumbnail poll of a 2048-frame, 4096-cel document in which nothing
// changed: every cached thumbnail asked to rebuild from its unchanged source, timed
// beside a loop that only reads as many cached source hashes in the same run.
#include "BesideFloor.h"
#include "document/PreviewIcon.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kFrames = 2048;
constexpr int kCels = 4096;
constexpr int kThumbnails = kFrames + kCels;
const QMath::IVec2 kSize(48, 32);

// The previews (small distinct pictures, their hashes kept) and their built thumbnails.
struct Caches {
    std::vector<ImageData> sources;
    std::vector<PreviewIcon> icons;

    Caches() : sources(size_t(kThumbnails)), icons(size_t(kThumbnails))
    {
        for (int i = 0; i < kThumbnails; ++i) {
            ImageData& source = sources[size_t(i)];
            source = ImageData::blank(24, 16);
            std::memset(source.pixels, i & 0xFF, size_t(source.byteCount()));
            source.pixels[0] = static_cast<unsigned char>(i >> 8);
            source.valid = true;
            icons[size_t(i)].updateFromData(source, kSize);
        }
    }
};

Caches& caches()
{
    static int argc = 1;
    static char name[] = "bench_thumbnails";
    static char* argv[] = {name, nullptr};
    static const bool platform = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
    static QGuiApplication app(argc, argv);
    static Caches all;
    (void)platform;
    return all;
}

void BM_UnchangedThumbnailPoll(benchmark::State& state)
{
    Caches& c = caches();
    bench::timeBesideFloor(
        state, kThumbnails,
        [&] {
            bool changed = false;
            for (int i = 0; i < kThumbnails; ++i)
                changed |= c.icons[size_t(i)].updateFromData(c.sources[size_t(i)], kSize);
            benchmark::DoNotOptimize(changed);
        },
        [&] {
            unsigned int sum = 0;
            for (int i = 0; i < kThumbnails; ++i)
                sum += c.sources[size_t(i)].getHash();
            benchmark::DoNotOptimize(sum);
        });
}

} // namespace

BENCHMARK(BM_UnchangedThumbnailPoll)->UseManualTime()->Unit(benchmark::kMicrosecond);
