// The event log: stamped lines in memory and in the run's file, the previous run's
// file kept, the cap on the in-memory text, and one event never split over lines.
#include "scripting/ScriptingData.h"

#include "support/SteppingClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace {

class ScriptingDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testfiles::inHome("logs/");
        QDir().mkpath(QString::fromStdString(folder));
    }

    std::string currentFile(ScriptingData& log) const
    {
        log.flushLogFile();
        return testfiles::readFile(folder + "speedPaintLog.fvs");
    }
    std::string previousFile() const { return testfiles::readFile(folder + "previousSpeedPaintLog.fvs"); }

    std::string folder;
    testsupport::SteppingClock clock{100.0};
};

TEST_F(ScriptingDataTest, EventsAreStampedFromTheLogClockInMemoryAndInTheFile)
{
    ScriptingData log(folder);
    log.restartLogClock();
    clock.advance(1.25);
    log.pushLogEvent("SetCel 0 3");
    log.pushLogEvent("SetDocData ");
    log.appendLogEvent("1 2 3 ");
    const std::string expected = "\n<t=1.250> SetCel 0 3\n<t=1.250> SetDocData 1 2 3 ";
    EXPECT_EQ(log.log(), expected);
    EXPECT_EQ(currentFile(log), expected);

    log.clearLog();
    log.pushLogEvent("AddFrame");
    EXPECT_EQ(log.log(), "\n<t=1.250> AddFrame");
    EXPECT_EQ(currentFile(log), expected + "\n<t=1.250> AddFrame");
}

// Three places as printf gives them: halves of the last place go to the even digit,
// a time just short of a second rounds up into it, and long runs keep their places.
TEST_F(ScriptingDataTest, TheStampRoundsTheLogClockToThreePlacesAsPrintfDoes)
{
    // Times after the restart, in order.
    const struct {
        uint64_t microseconds;
        const char* line;
    } cases[] = {
        {0, "\n<t=0.000> "},         {1000, "\n<t=0.001> "},         {62500, "\n<t=0.062> "},
        {187500, "\n<t=0.188> "},    {999990, "\n<t=1.000> "},       {1250000, "\n<t=1.250> "},
        {10800062500, "\n<t=10800.062> "}, {10800187500, "\n<t=10800.188> "},
    };
    ScriptingData log(folder);
    log.restartLogClock();
    uint64_t reached = 0;
    for (const auto& c : cases) {
        clock.advanceMicroseconds(c.microseconds - reached);
        reached = c.microseconds;
        log.clearLog();
        log.pushLogEvent("");
        EXPECT_EQ(log.log(), c.line) << c.microseconds << " us";
    }
}

TEST_F(ScriptingDataTest, ANewRunKeepsThePreviousRunsFileAndStartsEmpty)
{
    {
        ScriptingData first(folder);
        first.pushLogEvent("NewFile");
    }
    ScriptingData second(folder);
    EXPECT_EQ(currentFile(second), "");
    EXPECT_NE(previousFile().find("NewFile"), std::string::npos);
}

TEST_F(ScriptingDataTest, LineBreaksInsideAnEventBecomeBlanks)
{
    // A short event, one too long to be put together on the stack, and the longest
    // that is and the shortest that is not: with its line break and its stamp of ten
    // characters a line of 256 still fits there.
    const std::string longText(300, 'a');
    const std::string fitting(243, 'b'), overflowing(244, 'c');
    const std::pair<std::string, std::string> events[] = {
        {"SetPan 1.00 2.00 and\nrefresh\r", "SetPan 1.00 2.00 and refresh "},
        {"Text \n" + longText + "\r\n", "Text  " + longText + "  "},
        {fitting + "\n\r", fitting + "  "},
        {overflowing + "\n\r", overflowing + "  "},
    };
    for (const auto& [event, line] : events) {
        ScriptingData log(folder);
        log.restartLogClock();
        log.pushLogEvent(event);
        log.appendLogEvent("x\ny");
        EXPECT_EQ(log.log(), "\n<t=0.000> " + line + "x y");
        EXPECT_EQ(currentFile(log), "\n<t=0.000> " + line + "x y");
    }
}

TEST_F(ScriptingDataTest, TheInMemoryLogStopsAtItsCapWhileTheFileGoesOn)
{
    const size_t cap = 40;
    ScriptingData log(folder, cap);
    log.restartLogClock();
    log.pushLogEvent("SetCel 0 1");              // 21 characters with its line break
    log.pushLogEvent("SetCel 0 2");              // 42: over the cap, dropped
    log.appendLogEvent("0123456789012345678"); // 21 + 19 = 40: fits exactly
    EXPECT_EQ(log.log(), "\n<t=0.000> SetCel 0 10123456789012345678");
    EXPECT_NE(currentFile(log).find("SetCel 0 2"), std::string::npos);
}

// A log put back (a self-test keeps the user's log around its own edits) goes on from
// what it held, up to the same cap.
TEST_F(ScriptingDataTest, ALogPutBackGoesOnFromWhatItHeldUpToTheCap)
{
    ScriptingData log(folder, 40);
    log.restartLogClock();
    log.pushLogEvent("AddFrame"); // 19 characters with its line break
    const std::string kept = log.log();
    log.pushLogEvent("SelectAll");
    log.restoreLog(kept);
    log.pushLogEvent("Clear"); // 19 + 16 = 35
    log.pushLogEvent("Clear"); // 51: over the cap, dropped
    EXPECT_EQ(log.log(), kept + "\n<t=0.000> Clear");
}

TEST_F(ScriptingDataTest, AnUnwritableFolderKeepsTheLogInMemory)
{
    ScriptingData log(folder + "missing/");
    log.pushLogEvent("Undo");
    EXPECT_NE(log.log().find("Undo"), std::string::npos);
}

} // namespace
