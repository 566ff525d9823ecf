/*
 * Checks a Profiler's timings and text reports against exact figures, which is possible because
 * the tests move the clock by hand instead of waiting. The fixture owns the clock and a profiler
 * that is not yet initialised, so a test first calls init with its own smoothing, output file,
 * print period and unit. Time then enters through a helper that opens a block, advances the clock
 * and closes the block, and endCycle folds the cycle into the averages and the output file. The
 * report tests build on a derived fixture that records one fixed set of blocks before the test
 * body runs.
 */
#include "foundation/Profiler.h"

#include "foundation/BinaryData.h"
#include "support/SteppingClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using quickprof::Profiler;

uint32_t hashOf(const std::string& name)
{
    // The bytes are hashed without the terminating null, and the result must match the number the
    // profiler prints for the same name in the output file header and the filtered summary.
    return Util::hashData(reinterpret_cast<const unsigned char*>(name.data()), static_cast<int64_t>(name.size()));
}

// The block name as the reports print it: with a colon, padded to 48 characters.
std::string label(const std::string& name)
{
    std::string text = name + ":";
    // resize pads a short name but would also cut one that is longer than 47 characters before its
    // colon.
    text.resize(48, ' ');
    return text;
}

class ProfilerTest : public ::testing::Test {
protected:
    // Records one call of exactly the given length: the clock moves only between opening and
    // closing, and it counts in seconds, so 10 ms advances it by 0.01.
    void time(const std::string& name, double milliseconds)
    {
        profiler.beginBlock(name);
        clock.advance(milliseconds / 1000.0);
        profiler.closeBlock(name);
    }

    // Declared before the profiler, so the clock is in place when the profiler is constructed and
    // is still there when it is destroyed.
    testsupport::SteppingClock clock;
    Profiler profiler;
};

TEST_F(ProfilerTest, RecordsNothingBeforeInitAndInitsOnce)
{
    time("early", 10);
    profiler.endCycle();
    ::testing::internal::CaptureStdout();
    // A lookup that fails returns null and also prints to standard output, so the output is
    // captured to check the message.
    EXPECT_EQ(profiler.getProfileBlock("early"), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[QuickProf error] The profile block named 'early' does not exist.\n");
    EXPECT_EQ(profiler.getSortedSummary(quickprof::MILLISECONDS, 0.0f), "");
    EXPECT_EQ(profiler.getFilteredSummary("", quickprof::MILLISECONDS), "");

    const std::string output = testsupport::tempHome().toStdString() + "/profile.txt";
    profiler.init(0.0, "", 1, quickprof::MILLISECONDS);
    ::testing::internal::CaptureStdout();
    // The second init must change nothing: the path it names is never created, although a cycle
    // ends afterwards.
    profiler.init(1.0, output, 1, quickprof::SECONDS);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[QuickProf error] Cannot init the profiler multiple times.\n");
    time("late", 10);
    profiler.endCycle();
    EXPECT_FALSE(std::ifstream(output).is_open());
    EXPECT_EQ(profiler.getSortedSummary(quickprof::MILLISECONDS, 0.0f), label("late") + "\t10.00ms (10.00 ms)(1 calls)");
}

TEST_F(ProfilerTest, BlocksSumTheirCallsWithinACycle)
{
    profiler.init(0.0, "", 1, quickprof::MILLISECONDS);
    time("step", 3);
    time("step", 4);
    // The pointer is kept across endCycle and a further call, so the test also relies on the block
    // staying at the same address while it is updated.
    const quickprof::BlockTimes* step = profiler.getProfileBlock("step");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->calls, 2);
    EXPECT_EQ(step->cycleTime, 7000u);
    EXPECT_EQ(step->total, 7000u);
    profiler.endCycle();
    // Ending a cycle moves its 7000 us into the average and clears cycleTime, while total keeps
    // growing over the cycles, here to 7000 + 2000 = 9000.
    EXPECT_EQ(step->cycleTime, 0u);
    EXPECT_DOUBLE_EQ(step->average, 7000.0);
    time("step", 2);
    profiler.endCycle();
    EXPECT_DOUBLE_EQ(step->average, 2000.0); // without smoothing, the last cycle
    EXPECT_EQ(step->total, 9000u);
}

TEST_F(ProfilerTest, SmoothingWeighsTheOldAverage)
{
    profiler.init(2.0, "", 1, quickprof::MILLISECONDS);
    time("step", 10);
    profiler.endCycle();
    time("step", 20);
    profiler.endCycle();
    // The first cycle sets the average to 10000 us unblended. With smoothing 2 the old average
    // keeps exp(-0.5), about 0.607, so the second gives 20000 * 0.393 + 10000 * 0.607, about 13935
    // us.
    const double keep = std::exp(-1.0 / 2.0);
    EXPECT_DOUBLE_EQ(profiler.getProfileBlock("step")->average, 20000.0 * (1.0 - keep) + keep * 10000.0);
}

TEST_F(ProfilerTest, ClosingAnUnknownOrResetBlockRecordsNothing)
{
    profiler.init(0.0, "", 1, quickprof::MILLISECONDS);
    profiler.closeBlock("never opened");
    profiler.beginBlock("open at reset");
    profiler.reset();
    // Time passes between the reset and the close, so a start time that survived the reset would
    // show up in the summary as 10 ms.
    clock.advance(0.01);
    profiler.closeBlock("open at reset");
    EXPECT_EQ(profiler.getSortedSummary(quickprof::MILLISECONDS, 0.0f), "");
    EXPECT_EQ(profiler.level(), 2);
    EXPECT_EQ(profiler.cycleStart(), 0u);
}

TEST_F(ProfilerTest, OnlyTheInitialisingThreadRecords)
{
    profiler.init(0.0, "", 1, quickprof::MILLISECONDS);
    std::thread worker([this] { time("worker", 5); });
    // The join comes before the summary is read, so the worker has finished with the clock and the
    // profiler by then.
    worker.join();
    EXPECT_EQ(profiler.getSortedSummary(quickprof::MILLISECONDS, 0.0f), "");
}

TEST_F(ProfilerTest, BlocksWithEqualValuesShareOnePlace)
{
    profiler.init(0.0, "", 1, quickprof::MILLISECONDS);
    time("left", 10);
    time("right", 10);
    // The sorted report is keyed by value, so of two blocks with 10 ms only the one with the
    // greater hash is left.
    const std::string later = hashOf("left") > hashOf("right") ? "left" : "right";
    EXPECT_EQ(profiler.getSortedSummary(quickprof::MILLISECONDS, 0.0f), label(later) + "\t10.00ms (10.00 ms)(1 calls)");
}

TEST_F(ProfilerTest, OutputFileGetsAHeaderAndALineEveryPrintPeriod)
{
    const std::string output = testsupport::tempHome().toStdString() + "/profile.txt";
    profiler.init(0.0, output, 2, quickprof::MILLISECONDS);
    // With a period of 2 the first and third cycles are written. Their times are 0.01 s and 0.01 +
    // 0.005 + 0.004 = 0.019 s, and the 5 ms of the second cycle appears nowhere because nothing is
    // smoothed.
    for (double ms : {10.0, 5.0, 4.0}) {
        time("step", ms);
        profiler.endCycle();
    }
    // The profiler is still alive here, so the lines must already have reached the file without
    // its destructor.
    std::ifstream in(output);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "# t(s) " + std::to_string(hashOf("step")) + "(ms)\n0.01 10\n0.019 4\n");
}

// 100 ms since the start: alpha 10 ms, beta 10 + 20 ms, "GLProf draw" 5 ms, tiny 10 us.
class ProfilerReportTest : public ProfilerTest {
protected:
    void SetUp() override
    {
        profiler.init(0.0, "", 1, quickprof::MILLISECONDS);
        time("alpha", 10);
        time("beta", 10);
        time("beta", 20);
        time("GLProf draw", 5);
        time("tiny", 0.01);
        // The blocks take 45.01 ms together, and 54.99 ms more make 100, so a block's percentage
        // equals its milliseconds.
        clock.advance(0.05499);
    }
};

struct ReportCase {
    const char* name;
    std::function<std::string(const Profiler&)> report;
    std::string expected;
};

TEST_F(ProfilerReportTest, ReportsListBlocksByValue)
{
    // The filtered summary goes through the blocks by hash and puts a line break before any but
    // the first, even when those before it were filtered out. Only a GLProf hash below the other
    // three gives no leading break.
    const std::string glPlace = hashOf("GLProf draw") < std::min({hashOf("alpha"), hashOf("beta"), hashOf("tiny")}) ? "" : "\n";
    // In percent, tiny's 0.01 falls under the 0.02 threshold but still leaves its line break,
    // hence the leading "\n"; in milliseconds the same threshold drops nothing. The sorted and
    // filtered report leaves no break for a block dropped by name. The bracketed time is per call:
    // beta's 30 ms over 2 calls is 15 ms.
    const ReportCase cases[] = {
        {"sorted in percent leaves out blocks under the threshold",
         [](const Profiler& p) { return p.getSortedSummary(quickprof::PERCENT, 0.02f); },
         "\n" + label("GLProf draw") + "\t5.00% (5.00 ms)(1 calls)\n" + label("alpha") + "\t10.00% (10.00 ms)(1 calls)\n"
             + label("beta") + "\t30.00% (15.00 ms)(2 calls)"},
        {"sorted in milliseconds lists every block",
         [](const Profiler& p) { return p.getSortedSummary(quickprof::MILLISECONDS, 0.02f); },
         label("tiny") + "\t0.01ms (0.01 ms)(1 calls)\n" + label("GLProf draw") + "\t5.00ms (5.00 ms)(1 calls)\n"
             + label("alpha") + "\t10.00ms (10.00 ms)(1 calls)\n" + label("beta") + "\t30.00ms (15.00 ms)(2 calls)"},
        {"sorted and filtered excluding GLProf",
         [](const Profiler& p) { return p.getSortedFilteredSummary("GLProf", true, quickprof::PERCENT, 0.02f); },
         "\n" + label("alpha") + "   10.00% (10.00 ms)  (1 calls)\n" + label("beta") + "   30.00% (15.00 ms)  (2 calls)"},
        {"sorted and filtered keeping GLProf",
         [](const Profiler& p) { return p.getSortedFilteredSummary("GLProf", false, quickprof::MICROSECONDS, 0.0f); },
         label("GLProf draw") + "   5000.00us (5.00 ms)  (1 calls)"},
        {"filtered per call by hash",
         [](const Profiler& p) { return p.getFilteredSummary("GLProf", quickprof::MILLISECONDS); },
         glPlace + std::to_string(hashOf("GLProf draw")) + ": 5 ms"},
    };
    for (const ReportCase& c : cases)
        EXPECT_EQ(c.report(profiler), c.expected) << c.name;
}

TEST_F(ProfilerReportTest, ResetStartsTheReportsAfresh)
{
    profiler.reset();
    time("after", 10);
    // After the reset the percentage counts from the reset alone: 10 ms of 20 is 50%, and the
    // blocks from SetUp are gone.
    clock.advance(0.01);
    EXPECT_EQ(profiler.getSortedSummary(quickprof::PERCENT, 0.02f), label("after") + "\t50.00% (10.00 ms)(1 calls)");
}

} // namespace
