// One tick's thumbnail poll of a 2048-frame, 4096-cel document in which nothing
// changed: every cached thumbnail asked to rebuild from its unchanged source, timed
// beside a loop that only reads as many cached source hashes in the same run. And the
// timeline's whole tick on that document playing at 60 frames per second (the clock's
// step, the poll and the playback frame handed to the canvas) beside the same tick
// while the document stands idle (target: within 1.5x).
#include "BesideFloor.h"
#include "animation/PlaybackClock.h"
#include "document/Favels.h"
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

// Asks every cached thumbnail to rebuild from its unchanged source.
void poll(Caches& c)
{
    bool changed = false;
    for (int i = 0; i < kThumbnails; ++i)
        changed |= c.icons[size_t(i)].updateFromData(c.sources[size_t(i)], kSize);
    benchmark::DoNotOptimize(changed);
}

void BM_UnchangedThumbnailPoll(benchmark::State& state)
{
    Caches& c = caches();
    bench::timeBesideFloor(
        state, kThumbnails, [&] { poll(c); },
        [&] {
            unsigned int sum = 0;
            for (int i = 0; i < kThumbnails; ++i)
                sum += c.sources[size_t(i)].getHash();
            benchmark::DoNotOptimize(sum);
        });
}

// The timeline's tick: the clock's step, the poll, and the frame shown handed on.
void tick(Caches& c, PlaybackClock& clock, const PlaybackClock::Rate& rate)
{
    constexpr float kTick = 0.01f;
    const PlaybackClock::Tick step = clock.tick(kTick, rate, true);
    poll(c);
    if (step != PlaybackClock::Tick::Idle)
        FavelApp::instance().setPlaybackFrame(clock.shownFrame(rate, -1.0f));
}

void BM_PlayingTickBesideIdle(benchmark::State& state)
{
    Caches& c = caches();
    FavelApp& app = FavelApp::instance();
    app.setUndoSuspended(true);
    app.setNumAnimationFrames(kFrames);
    const PlaybackClock::Rate rate{60.0f, 0, kFrames, kFrames};
    PlaybackClock playing, idle;
    playing.toggle(0, rate);
    int steps = 0;
    bench::timeBesideFloor(
        state, kThumbnails,
        [&] {
            const float before = playing.position();
            tick(c, playing, rate);
            steps += playing.position() != before;
        },
        [&] { tick(c, idle, rate); });
    // What it names: the document plays, at 60 of the 100 ticks a second.
    if (!playing.playing() || idle.playing() || app.getNumAnimationFrames() != kFrames)
        state.SkipWithError("the document does not play as named");
    state.counters["steps_per_tick"] = double(steps) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_UnchangedThumbnailPoll)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayingTickBesideIdle)->UseManualTime()->Unit(benchmark::kMicrosecond);
