// The playback clock on a stepped 10 ms tick: how often it steps at a rate and
// tweening, how a playback without looping holds its end and stops, how a looping
// one wraps, and where starting and stopping put the position.
#include "animation/PlaybackClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kTick = 0.01f;

// The exported count as the document computes it without property looping.
PlaybackClock::Rate rate(float fps, int tweening, int frames)
{
    return {fps, tweening, frames, frames + tweening * (frames - 1)};
}

// The ticks between the first steps of a playback started at frame 0.
std::vector<int> ticksBetweenSteps(const PlaybackClock::Rate& r, int steps)
{
    PlaybackClock clock;
    clock.toggle(0, r);
    std::vector<int> gaps;
    int since = 0;
    while (int(gaps.size()) < steps) {
        ++since;
        if (clock.tick(kTick, r, true) == PlaybackClock::Tick::Stepped) {
            gaps.push_back(since);
            since = 0;
        }
    }
    return gaps;
}

struct RateCase {
    float fps;
    int tweening;
    int fewestTicks, mostTicks;
    float frameStep; // authored frames per step
};

TEST(PlaybackClock, StepsOneExportedFrameAtTheExportRate)
{
    const RateCase cases[] = {
        {12.0f, 0, 8, 9, 1.0f},
        {24.0f, 1, 2, 3, 0.5f},
        {60.0f, 0, 1, 2, 1.0f},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, tweening " << c.tweening);
        const PlaybackClock::Rate r = rate(c.fps, c.tweening, 40);
        const std::vector<int> gaps = ticksBetweenSteps(r, 24);
        int ticks = 0;
        for (int gap : gaps) {
            EXPECT_GE(gap, c.fewestTicks);
            EXPECT_LE(gap, c.mostTicks);
            ticks += gap;
        }
        // Over many steps the clock keeps the rate: 24 steps take 24 / export rate.
        const float seconds = float(ticks) * kTick;
        EXPECT_NEAR(seconds, 24.0f / (c.fps * float(c.tweening + 1)), 2 * kTick);

        PlaybackClock clock;
        clock.toggle(0, r);
        while (clock.tick(kTick, r, true) != PlaybackClock::Tick::Stepped) {
        }
        EXPECT_FLOAT_EQ(clock.shownFrame(r, -1.0f), c.frameStep);
    }
}

TEST(PlaybackClock, WithoutLoopingTheLastFrameHoldsASecondThenPlaybackEnds)
{
    const PlaybackClock::Rate r = rate(12.0f, 0, 4);
    PlaybackClock clock;
    clock.toggle(1, r);
    int ticks = 0;
    float lastShown = -1.0f;
    PlaybackClock::Tick tick = PlaybackClock::Tick::Idle;
    while (tick != PlaybackClock::Tick::Ended && ticks < 1000) {
        tick = clock.tick(kTick, r, false);
        if (tick == PlaybackClock::Tick::Idle && ticks > 0)
            EXPECT_EQ(clock.shownFrame(r, -1.0f), lastShown);
        lastShown = clock.shownFrame(r, -1.0f);
        ++ticks;
    }
    ASSERT_EQ(tick, PlaybackClock::Tick::Ended);
    // Two steps to the last frame (1/6 s), then the hold of about a second.
    EXPECT_NEAR(float(ticks) * kTick, 3.0f / 12.0f + 1.0f, 0.05f);

    // A stop during the hold hands back the last frame, not the position past it.
    PlaybackClock held;
    held.toggle(2, r);
    for (int tick = 0; tick < 50; ++tick)
        held.tick(kTick, r, false);
    EXPECT_GT(held.position(), 4.0f);
    EXPECT_EQ(held.toggle(2, r), 3);
}

TEST(PlaybackClock, WithLoopingThePositionWrapsAtTheExportedCount)
{
    PlaybackClock::Rate r = rate(24.0f, 1, 4);
    r.exported = 8; // Loop to First adds the tweening once more
    PlaybackClock clock;
    clock.toggle(0, r);
    std::vector<float> positions;
    for (int tick = 0; tick < 2000 && positions.size() < 17; ++tick)
        if (clock.tick(kTick, r, true) == PlaybackClock::Tick::Stepped)
            positions.push_back(clock.position());
    const std::vector<float> expected = {1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1};
    EXPECT_EQ(positions, expected);
    EXPECT_TRUE(clock.playing());
}

TEST(PlaybackClock, StartingAndStoppingWorkOnTheExportedScale)
{
    const PlaybackClock::Rate r = rate(12.0f, 1, 6); // 11 exported frames
    PlaybackClock clock;
    EXPECT_EQ(clock.shownFrame(r, -1.0f), -1.0f);
    EXPECT_EQ(clock.toggle(3, r), -1);
    EXPECT_EQ(clock.position(), 6.0f);
    EXPECT_FLOAT_EQ(clock.shownFrame(r, -1.0f), 3.0f);
    EXPECT_FLOAT_EQ(clock.countdown(), 1.0f / 24.0f);
    EXPECT_FLOAT_EQ(clock.shownFrame(r, 7.0f), 3.5f);
    // Three steps on: exported frame 9 shows frame 4.5, and a stop hands back 4.
    int steps = 0;
    while (steps < 3)
        steps += clock.tick(kTick, r, false) == PlaybackClock::Tick::Stepped;
    EXPECT_FLOAT_EQ(clock.shownFrame(r, -1.0f), 4.5f);
    EXPECT_EQ(clock.toggle(3, r), 4);
    EXPECT_FALSE(clock.playing());
    EXPECT_EQ(clock.shownFrame(r, -1.0f), -1.0f);

    // From the last frame a playback starts over at 0.
    clock.toggle(5, r);
    EXPECT_EQ(clock.position(), 0.0f);
}

TEST(PlaybackClock, ALongTickStepsOnceAndDropsTheLag)
{
    const PlaybackClock::Rate r = rate(12.0f, 0, 40);
    PlaybackClock clock;
    clock.toggle(0, r);
    EXPECT_EQ(clock.tick(0.5f, r, true), PlaybackClock::Tick::Stepped);
    EXPECT_EQ(clock.position(), 1.0f);
    EXPECT_FLOAT_EQ(clock.countdown(), 1.0f / 12.0f);
    // A stopped clock counts down but never steps.
    PlaybackClock stopped;
    EXPECT_EQ(stopped.tick(1.0f, r, true), PlaybackClock::Tick::Idle);
    EXPECT_EQ(stopped.position(), 0.0f);
}

} // namespace
