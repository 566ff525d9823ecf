// The pen's rate filter on the profiler's clock: which samples of a pen moving,
// touching and lifting are processed, and which are handed back to Qt.
#include "render/GLWidgetTabletFilter.h"

#include "support/SteppingClock.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// One pen sample and the answer expected for it. The rows of a table build on each other, so
// moving or removing one changes what the later ones mean.
struct Sample {
    const char* what;
    double afterMs; // since the previous sample of the table
    float x, y, pressure;
    TabletFilter::Verdict verdict;
};

void runSamples(const Sample* samples, size_t count)
{
    // One clock and one filter serve the whole table, so the filter remembers earlier rows. The
    // clock counts in seconds, the table in milliseconds.
    testsupport::SteppingClock clock{1.0};
    TabletFilter filter;
    for (size_t i = 0; i < count; ++i) {
        const Sample& s = samples[i];
        clock.advance(s.afterMs / 1000.0);
        EXPECT_EQ(filter.canIgnoreTabletEvent(s.x, s.y, s.pressure), s.verdict) << i << ": " << s.what;
    }
}

constexpr TabletFilter::Verdict kChanged = TabletFilter::ContactChanged;
constexpr TabletFilter::Verdict kProcess = TabletFilter::Process;
constexpr TabletFilter::Verdict kIgnore = TabletFilter::Ignore;

// Touching down and lifting are reported at once, even 0 or 1 ms after the sample before. The 15
// ms row after the lift falls between the two limits: a touching pen would pass, a hovering one
// must wait.
TEST(TabletFilter, ATouchingPenIsProcessedEvery10MsAndAHoveringOneEvery20)
{
    const Sample samples[] = {
        {"the pen touches", 0, 10, 10, 0.5f, kChanged},
        {"5 ms later", 5, 12, 10, 0.5f, kIgnore},
        {"15 ms after the last processed sample, touching", 10, 14, 10, 0.5f, kProcess},
        {"still 15 ms after it: the ignored samples did not move it", 0, 14, 10, 0.5f, kProcess},
        {"30 ms later, moved", 30, 20, 10, 0.5f, kProcess},
        {"the pen lifts, 1 ms later", 1, 20, 10, 0.0f, kChanged},
        {"hovering, 15 ms later", 15, 22, 10, 0.0f, kIgnore},
        {"hovering, 30 ms after the lift", 15, 24, 10, 0.0f, kProcess},
        {"the pen touches again at once", 0, 24, 10, 0.3f, kChanged},
    };
    runSamples(samples, std::size(samples));
}

// The rows are 30 ms apart, beyond both rate limits, so only the amount of change decides. A move
// of 0.3 px is too little, but the next row is 0.6 px from the last kept sample and passes. A
// pressure step of 0.01 counts as 1 and passes without movement.
TEST(TabletFilter, ASampleThatBarelyChangedIsIgnored)
{
    // Position, pressure (times 100) and time (in seconds) count together.
    const Sample samples[] = {
        {"hovering: no contact before either", 0, 10, 10, 0.0f, kProcess},
        {"hovering, 0.3 px in 30 ms", 30, 10.3f, 10, 0.0f, kIgnore},
        {"hovering, 0.3 px further in 30 ms: compared with the last kept sample", 30, 10.6f, 10, 0.0f, kProcess},
        {"touching", 30, 10.6f, 10, 0.5f, kChanged},
        {"touching, still, the same pressure", 30, 10.6f, 10, 0.5f, kIgnore},
        {"touching, still, pressure up by 0.01", 30, 10.6f, 10, 0.51f, kProcess},
    };
    runSamples(samples, std::size(samples));
}

} // namespace
