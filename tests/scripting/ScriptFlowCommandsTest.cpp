// Script commands that steer the runner: a wait counts from the line before it, a new
// delay paces the rest, a stop ends the callers too, a called script runs with the
// caller's state and its arguments and nests only so deep, and variables take the name
// as written and the value filled in, unquoted.
#include "ScriptFixture.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A line that runs with status 0 and does nothing.
const std::string kNoOp = "SP_StartStroke";

class ScriptFlowCommandsTest : public ScriptFixture {
protected:
    // A script file in the temporary home; a script's "CD" line reaches it.
    static std::string script(const std::string& name, const std::string& text)
    {
        const std::string path = testfiles::inHome(name);
        EXPECT_TRUE(testfiles::writeFile(path, text));
        return path;
    }
    static std::string cdHome() { return "CD " + testfiles::inHome("") + "\n"; }
    static std::string variable(const std::string& name)
    {
        const auto found = data().mVariables.find(name);
        return found == data().mVariables.end() ? "<unset>" : found->second;
    }
};

TEST_F(ScriptFlowCommandsTest, AWaitCountsItsSecondsFromTheLineBeforeIt)
{
    run("WAIT 2\n" + kNoOp + "\nWAIT 0.05\n" + kNoOp + "\n" + kNoOp, 0.1f);
    tick(0.01f);
    EXPECT_EQ(data().mLines.size(), 4u);
    EXPECT_FLOAT_EQ(data().mDelayLeft, 1.9f) << "the line delay has already passed";
    tick(1.85f);
    EXPECT_EQ(data().mLines.size(), 4u);
    tick(0.1f);
    EXPECT_EQ(data().mLines.size(), 3u);
    tick(0.1f);
    EXPECT_EQ(data().mLines.size(), 1u) << "a wait shorter than the delay runs the next line in its tick";
    EXPECT_EQ(line("WAIT").message, "Wait <seconds>");
}

TEST_F(ScriptFlowCommandsTest, ANewDelayPacesTheLinesAfterIt)
{
    run("SETDELAY 0\n" + kNoOp + "\n" + kNoOp + "\n" + kNoOp, 0.5f);
    tick(0.01f);
    EXPECT_TRUE(data().mLines.empty()) << "the rest ran in one tick";
    EXPECT_EQ(data().mLineDelay, 0.0f);
    run("SETDELAY 0.25\n" + kNoOp + "\n" + kNoOp, 5.0f);
    tick(0.01f);
    EXPECT_EQ(data().mLines.size(), 2u);
    tick(0.25f);
    EXPECT_EQ(data().mLines.size(), 1u);
    data().mLines.clear();
    EXPECT_EQ(line("SETDELAY no").status, ScriptResultStatus::Ok);
    EXPECT_EQ(data().mLineDelay, -1.0f) << "not a number";
    EXPECT_EQ(line("SetDelay").message, "setDelay <seconds>");
}

TEST_F(ScriptFlowCommandsTest, AStopInACalledScriptEndsItsCallerQuietly)
{
    script("stopper.fvs", "STOP\nSETVAR $CALLEE went on");
    run(cdHome() + "RunScript stopper.fvs\nSETVAR $CALLER went on", 0.0f);
    EXPECT_TRUE(data().mLines.empty());
    EXPECT_EQ(variable("$CALLEE"), "<unset>");
    EXPECT_EQ(variable("$CALLER"), "<unset>");
    EXPECT_TRUE(alerts.texts().isEmpty());
    EXPECT_EQ(data().mLastError, "");
}

// As the last line the call leaves an empty line behind it, so that the called script
// is no fresh start: the caller's variables and delay carry over.
TEST_F(ScriptFlowCommandsTest, ACalledScriptTakesItsArgumentsAndTheCallersState)
{
    script("sub.fvs", "SETVAR $GOT $1+$2\n# done");
    run("SETVAR $KEPT yes\n" + cdHome() + "RunScript sub.fvs \"a 1\" b", 2.0f);
    tick(2.0f);
    tick(2.0f);
    EXPECT_EQ(queued(), (std::vector<std::string>{"SETVAR $GOT \"a 1\"+b", "# done", ""}));
    EXPECT_EQ(data().mLines.front().depth, 1);
    EXPECT_EQ(data().mLines.back().depth, 0);
    EXPECT_EQ(data().mLineDelay, 2.0f);
    tick(2.0f);
    EXPECT_TRUE(data().mLines.empty()) << "the called lines and the empty one, in one tick";
    EXPECT_EQ(variable("$GOT"), "\"a 1+b\"");
    EXPECT_EQ(variable("$KEPT"), "\"yes\"");
    EXPECT_EQ(data().mLastError, "");
}

TEST_F(ScriptFlowCommandsTest, ACallOfAFileThatCannotBeReadStopsTheCallerWithOneAlert)
{
    run(cdHome() + "RunScript missing.fvs", 0.0f);
    EXPECT_TRUE(data().mLines.empty()) << "the empty line behind the call goes too";
    EXPECT_EQ(data().mLastErrorStatus, int(ScriptResultStatus::FileOpenError));
    EXPECT_NE(data().mLastError.find(testfiles::inHome("missing.fvs")), std::string::npos) << data().mLastError;
    EXPECT_EQ(alerts.texts().size(), 1);
    EXPECT_EQ(line("RUNSCRIPT").message, "RunScript <filename>");
}

// A script that calls itself stops at the 32nd script with one error.
TEST_F(ScriptFlowCommandsTest, ScriptsNestNoDeeperThanThirtyTwo)
{
    const std::string self = testfiles::inHome("self.fvs");
    script("self.fvs", "RunScript " + self + "\n# after the call");
    LogTail tail;
    EXPECT_EQ(app().runScriptFile(self, 0.0f, {}).status, ScriptResultStatus::Ok);
    EXPECT_TRUE(data().mLines.empty());
    int queuedScripts = 0;
    for (size_t at = tail.text().find("Running Favel Script"); at != std::string::npos;
         at = tail.text().find("Running Favel Script", at + 1))
        ++queuedScripts;
    EXPECT_EQ(queuedScripts, 32);
    EXPECT_EQ(data().mLastErrorStatus, int(ScriptResultStatus::OtherError));
    EXPECT_NE(data().mLastError.find("Scripts can't call scripts more than 32 deep"), std::string::npos);
    EXPECT_EQ(alerts.texts().size(), 1);
}

TEST_F(ScriptFlowCommandsTest, AVariableTakesItsNameAsWrittenAndItsValueFilledInAndUnquoted)
{
    struct Case {
        const char* line;
        ScriptResultStatus status;
        const char* message;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"SETVAR $X hello world", ScriptResultStatus::Ok, "", "$X", "\"hello world\""},
        {"SETVAR $Y $X", ScriptResultStatus::Ok, "", "$Y", "\"hello world\""},
        {"SETVAR $X   \"quoted  value\"  ", ScriptResultStatus::Ok, "", "$X", "\"quoted  value\""},
        {"SetVar $X 1", ScriptResultStatus::Ok, "", "$X", "\"1\""}, // the name is never filled in
        {"SETVAR $SUM $Math(2+3)", ScriptResultStatus::Ok, "", "$SUM", "\"5.00\""},
        {"SETVAR X 5", ScriptResultStatus::ParseError, "Variable name must start with a $ sign", "X", "<unset>"},
        {"SETVAR $Z", ScriptResultStatus::WrongArgumentCount, "SetVar <$NAME> <value>", "$Z", "<unset>"},
        // Two tokens only once filled in: the name ends the raw line.
        {"SETVAR $TWO", ScriptResultStatus::OtherError, "Error parsing variable name...", "$TWO", "a b"},
    };
    data().mVariables["$TWO"] = "a b";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        data().mDelayLeft = 5.0f;
        const ScriptResult result = line(c.line);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(variable(c.name), c.value);
        if (!result.failed())
            EXPECT_EQ(data().mDelayLeft, 0.0f) << "a variable costs no script time";
    }
}

TEST_F(ScriptFlowCommandsTest, AVariableWithBlanksIsOneArgumentOfALaterLine)
{
    run("SETVAR $X hello world\nSHOWALERT $X", 0.0f);
    ASSERT_EQ(alerts.texts().size(), 1);
    EXPECT_EQ(alertText(0), "hello world");
}

} // namespace
