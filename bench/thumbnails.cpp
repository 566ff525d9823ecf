// One tick's thumbnail poll of the timeline panel over a 2048-frame, 4096-cel document
// in which nothing changed (every cached thumbnail asked to rebuild from its unchanged
// preview), timed beside a loop that only reads as many cached preview hashes in the
// same run. Floor: within 3 times. And the tick of that document playing at 60 frames
// per second (the clock's step, the poll and the playback frame handed to the canvas)
// beside the same tick while the document stands idle: within 1.5 times. Offscreen,
// run from the source tree for the panel's pictures.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "TimelinePanel.h"
#include "animation/PlaybackClock.h"
#include "document/Cel.h"
#include "document/KeyFrame.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kFrames = 2048;
constexpr int kLayers = 2;

// A small picture of its own for preview number i.
ImageData previewNumber(int i)
{
    ImageData source = ImageData::blank(24, 16);
    std::memset(source.pixels, i & 0xFF, size_t(source.byteCount()));
    source.pixels[0] = static_cast<unsigned char>(i >> 8);
    source.valid = true;
    return source;
}

// Two layers with a key cel on every frame, every cel and frame with its preview, and
// the panel, which has made every thumbnail once.
Timeline& panelOverPreviews()
{
    static bench::TimelinePanel* panel = [] {
        auto* made = new bench::TimelinePanel("bench_thumbnails", [](FavelApp& app) {
            bench::layersWithKeyCels(app, kLayers, kFrames, 1);
            for (int c = 0; c < app.getCelCount(); ++c)
                app.getCelAtIndex(c)->mPreviewImage = previewNumber(c);
            for (int f = 0; f < kFrames; ++f)
                app.getKeyFrame(f).preview = previewNumber(f + 7);
        });
        bench::QuietStdout quiet;
        made->timeline->calcIconSize();
        made->timeline->pollThumbnails();
        return made;
    }();
    return *panel->timeline;
}

void UnchangedThumbnailPollOfTheTimelineBesideReadingTheHashes(benchmark::State& state)
{
    Timeline& timeline = panelOverPreviews();
    FavelApp& app = FavelApp::instance();
    const int cels = app.getCelCount();
    if (cels != Timeline::kCelIcons || app.getNumAnimationFrames() != Timeline::kFrameIcons) {
        state.SkipWithError("the document is not 4096 cels over 2048 frames");
        return;
    }
    bool changed = false;
    bench::timeBesideFloor(
        state, kFrames + cels, [&] { changed |= timeline.pollThumbnails(); },
        [&] {
            unsigned int sum = 0;
            for (int f = 0; f < kFrames; ++f)
                sum += app.getKeyFrame(f).preview.getHash();
            for (int c = 0; c < cels; ++c)
                sum += app.getCelAtIndex(c)->mPreviewImage.getHash();
            benchmark::DoNotOptimize(sum);
        });
    if (changed)
        state.SkipWithError("an unchanged poll rebuilt a thumbnail");
    state.counters["icon_width"] = timeline.celIconSize().width();
    state.counters["floor_ratio"] = 3;
}

// The timeline's tick: the clock's step, the poll, and the frame shown handed on.
void tick(Timeline& timeline, PlaybackClock& clock, const PlaybackClock::Rate& rate)
{
    constexpr float kTick = 0.01f;
    const PlaybackClock::Tick step = clock.tick(kTick, rate, true);
    benchmark::DoNotOptimize(timeline.pollThumbnails());
    if (step != PlaybackClock::Tick::Idle)
        FavelApp::instance().setPlaybackFrame(clock.shownFrame(rate, -1.0f));
}

void PlayingTickBesideIdle(benchmark::State& state)
{
    Timeline& timeline = panelOverPreviews();
    FavelApp& app = FavelApp::instance();
    const PlaybackClock::Rate rate{60.0f, 0, kFrames, kFrames};
    PlaybackClock playing, idle;
    playing.toggle(0, rate);
    int steps = 0;
    bench::timeBesideFloor(
        state, kFrames + app.getCelCount(),
        [&] {
            const float before = playing.position();
            tick(timeline, playing, rate);
            steps += playing.position() != before;
        },
        [&] { tick(timeline, idle, rate); });
    // What it names: the document plays, at 60 of the 100 ticks a second.
    if (!playing.playing() || idle.playing() || app.getNumAnimationFrames() != kFrames)
        state.SkipWithError("the document does not play as named");
    state.counters["steps_per_tick"] = double(steps) / double(state.iterations());
    state.counters["floor_ratio"] = 1.5;
}

} // namespace

BENCHMARK(UnchangedThumbnailPollOfTheTimelineBesideReadingTheHashes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayingTickBesideIdle)->UseManualTime()->Unit(benchmark::kMicrosecond);
