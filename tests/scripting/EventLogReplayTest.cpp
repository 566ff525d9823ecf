// The event log as the application keeps it: a new document starts it again (its
// "NewFile" out of the in-memory log, the next event stamped from 0) and resets the
// scripting state only when no script is queued; a logged pan replays as two lines.
#include "ScriptFixture.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

class EventLogReplayTest : public ScriptFixture {
protected:
    // A new document needs the started application.
    void SetUp() override
    {
        setUpWithTools();
        clearScripting();
    }
};

TEST_F(EventLogReplayTest, ANewDocumentStartsTheLogAgainWithoutItsNewFileEvent)
{
    clock.advance(42.0);
    app().newFile();
    EXPECT_EQ(app().mScripting.log().find("NewFile"), std::string::npos);
    app().mScripting.pushLogEvent("SelectAll");
    EXPECT_NE(app().mScripting.log().find("<t=0.000> SelectAll"), std::string::npos) << app().mScripting.log();
}

TEST_F(EventLogReplayTest, ANewDocumentResetsTheScriptStateOnlyWithNoScriptQueued)
{
    data().mVariables["$A"] = "\"1\"";
    run("# still queued", 1.0f);
    data().mVariables["$A"] = "\"1\"";
    app().newFile();
    EXPECT_EQ(data().mVariables.count("$A"), 1u) << "a script that starts a new document keeps its variables";
    data().mLines.clear();
    app().newFile();
    EXPECT_TRUE(data().mVariables.empty());
}

TEST_F(EventLogReplayTest, ALoggedPanReplaysAsThePanAndARefreshInTheSameFrame)
{
    const std::string folder = testfiles::inHome("panlog/");
    ASSERT_TRUE(testfiles::writeFile(folder + "keep", ""));
    ScriptingData log(folder);
    log.restartLogClock();
    clock.advance(2.0);
    log.pushLogEvent("SelectAll");
    EXPECT_EQ(log.pushPanEvent(1.0f, -2.5f), "<t=2.000> SetPan 1.00 -2.50 and\nrefresh");
    log.flushLogFile();
    EXPECT_EQ(testfiles::readFile(folder + "speedPaintLog.fvs"), log.log());
    run(log.log(), 0.1f);
    ASSERT_EQ(data().mLines.size(), 3u);
    EXPECT_EQ(data().mLines[1].text, "SetPan 1.00 -2.50 and");
    EXPECT_EQ(data().mLines[1].time, 0.0f);
    EXPECT_EQ(data().mLines[2].text, "refresh");
    EXPECT_EQ(data().mLines[2].time, -1.0f) << "due with the pan";
}

} // namespace
