// The main tick's clock: what the model and the dialogs are given each tick, and a
// model update that throws.
#include "mainwindow/TickClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(TickClockTest, OnlyTheThirdTickIsMarked)
{
    TickClock clock;
    std::vector<bool> third;
    // Six ticks are taken so that the sixth can show that the mark comes once and not on every
    // third tick.
    for (int tick = 0; tick < 6; ++tick)
        third.push_back(clock.next(1.0f + 0.01f * tick).third);
    EXPECT_EQ(third, (std::vector<bool>{false, false, true, false, false, false}));
}

TEST(TickClockTest, TheModelGetsTheWholeIntervalAndTheDialogsACappedStep)
{
    struct Case {
        const char* name;
        float secondTick;
        float elapsed;
        float dt;
    };
    // The second tick follows a first one at 10.0. At 10.5 the model gets the full 0.5 while the
    // dialogs get 0.04. At 9.0 the difference would be -1, and a fixed 0.1 takes its place, which
    // is then capped for the dialogs.
    const Case cases[] = {
        {"a short interval", 10.01f, 0.01f, 0.01f},
        {"exactly the cap", 10.04f, 0.04f, 0.04f},
        {"a stall", 10.5f, 0.5f, 0.04f},
        {"a clock that stepped back", 9.0f, 0.1f, 0.04f},
        {"no time at all", 10.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TickClock clock;
        // The first tick has no earlier time to count from, so both values are zero instead of 10.
        const TickClock::Step first = clock.next(10.0f);
        EXPECT_EQ(first.elapsed, 0.0f);
        EXPECT_EQ(first.dt, 0.0f);
        const TickClock::Step second = clock.next(c.secondTick);
        // Floats near 10 are about 1e-6 apart, so 10.01 less 10 is not exactly 0.01.
        EXPECT_NEAR(second.elapsed, c.elapsed, 1e-4f);
        EXPECT_NEAR(second.dt, c.dt, 1e-4f);
    }
}

TEST(TickClockTest, TheStepAfterAStepBackCountsFromTheEarlierTime)
{
    TickClock clock;
    clock.next(10.0f);
    clock.next(9.0f);
    // Counted from 9.0 this gives 0.02. Had the clock kept 10.0, it would look like another step
    // back and give 0.1.
    EXPECT_NEAR(clock.next(9.02f).elapsed, 0.02f, 1e-4f);
}

TEST(TickClockTest, AThrowingUpdateIsPrintedAndTheTickGoesOn)
{
    struct Case {
        const char* name;
        std::function<void()> update;
        std::string printed;
    };
    const std::vector<Case> cases = {
        {"a standard exception", [] { throw std::runtime_error("no cells"); }, "got an exception:  no cells\n"},
        {"anything else", [] { throw 7; }, "caught an exception on update\n"},
        {"no exception", [] {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        runGuardedUpdate(c.update); // returns, so the rest of the tick runs
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    }
}

} // namespace
