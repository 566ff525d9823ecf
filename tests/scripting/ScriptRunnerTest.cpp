// The script runner: queuing (fresh starts and SkipScriptReset, insertion in front,
// line numbers, argument placeholders, Return, stamps), the pace of untimed and timed
// lines, chaining with AND, the one alert of a failure, and the bounds that keep a
// script from freezing the program.
#include "ScriptFixture.h"

#include "scripting/ScriptCommands.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Scripts are queued with run() and move on by ticks, except that an untimed text with delay 0
// runs to its end inside the call. Progress is read from what is left in data().mLines, from the
// lines a LogTail saw and from the texts of the alerts. Time comes from the fixture's clock and
// the ticks' arguments, so no test really waits.
class ScriptRunnerTest : public ScriptFixture {
protected:
    // The lines left after a tick seconds later.
    size_t leftAfter(double seconds)
    {
        // Stamped lines go by the clock, so it is moved first; the tick with its small argument
        // then lets the runner see what has come due. Untimed lines are tested through the tick's
        // argument instead.
        clock.advance(seconds);
        tick(0.01f);
        return data().mLines.size();
    }
};

// A line that runs with status 0 and queues nothing: a loop over one value with an
// empty body.
const std::string kNoOp = "For $i in x\nEnd";

TEST_F(ScriptRunnerTest, AFreshStartResetsTheStateUnlessTheFirstLineSaysSkipScriptReset)
{
    struct Case {
        const char* firstLine;
        bool kept;
    };
    // The word counts in any case, as a line of its own or inside a comment.
    const Case cases[] = {{"# plain", false}, {"# skipscriptreset here", true}, {"SkipScriptReset", true}};
    for (const Case& c : cases) {
        // One value of each kind of state is moved off its reset value, so that a kind wrongly
        // kept or wrongly reset shows by itself.
        data().mVariables["$A"] = "\"1\"";
        data().getSequentialFilename("shot");
        data().mExportSettings.zoom = 5.0f;
        data().mScriptDirectory = "/elsewhere";
        data().mLineDelay = 3.0f;
        ASSERT_EQ(run(std::string(c.firstLine) + "\n" + kNoOp, 0.5f).status, ScriptResultStatus::Ok);
        EXPECT_EQ(data().mVariables.count("$A"), c.kept ? 1u : 0u) << c.firstLine;
        EXPECT_EQ(data().mSequenceCounters.count("shot"), c.kept ? 1u : 0u) << c.firstLine;
        EXPECT_EQ(data().mExportSettings.zoom, c.kept ? 5.0f : 20.0f) << c.firstLine;
        EXPECT_EQ(data().mScriptDirectory, c.kept ? "/elsewhere" : app().getDocumentDirectory()) << c.firstLine;
        // The delay passed to run() is part of the reset: 0.5 is taken on a plain start, while a
        // script that skips the reset keeps the 3.0 already set.
        EXPECT_EQ(data().mLineDelay, c.kept ? 3.0f : 0.5f) << c.firstLine;
        ASSERT_FALSE(data().mLines.empty());
        EXPECT_EQ(data().mLines.front().text[0], '#') << "the first line runs as a comment";
        // A start is fresh when the queue is empty; lines left here would make the next case an
        // insertion without a reset.
        data().mLines.clear();
    }
}

TEST_F(ScriptRunnerTest, QueuingDuringARunGoesInFrontWithoutAReset)
{
    run("# outer 1\n# outer 2", 0.1f);
    data().mVariables["$A"] = "\"1\"";
    // The queue still holds the outer lines, as when a script calls another. The inner lines go
    // before them in their own order, and the delay of 0.7 is ignored.
    run("# inner 1\n# inner 2", 0.7f);
    EXPECT_EQ(queued(), (std::vector<std::string>{"# inner 1", "# inner 2", "# outer 1", "# outer 2"}));
    EXPECT_EQ(data().mVariables.count("$A"), 1u);
    EXPECT_EQ(data().mLineDelay, 0.1f);
}

TEST_F(ScriptRunnerTest, LinesAreNumberedAmongTheNonEmptyLinesAndStampedWithTheirFile)
{
    data().mScriptFile = "/scripts/a.fvs";
    // Empty lines are not counted, but the line of blanks is: it takes number 3 and is not queued,
    // so "# c" is 4. The carriage return after "# b" makes no line of its own. A time of -1 means
    // that the line has no stamp.
    run("# a\n\n\n# b\r\n  \t\n# c\n", 1.0f);
    ASSERT_EQ(data().mLines.size(), 3u);
    const int numbers[] = {1, 2, 4};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(data().mLines[i].lineNumber, numbers[i]);
        EXPECT_EQ(data().mLines[i].file, "/scripts/a.fvs");
        EXPECT_EQ(data().mLines[i].time, -1.0f);
    }
}

TEST_F(ScriptRunnerTest, PlaceholdersTakeTheArgumentsInOrderSoTenIsOneFollowedByZero)
{
    const std::vector<std::string> arguments = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    // $1 is replaced first, also inside $10 and $11, which become a0 and a1; the tenth argument
    // cannot be reached this way.
    run("# $1 $2 $10 $11", 1.0f, arguments);
    EXPECT_EQ(queued(), (std::vector<std::string>{"# a b a0 a1"}));
}

TEST_F(ScriptRunnerTest, ReturnInAnyCaseCutsTheScriptAtQueuingAlsoInsideALoop)
{
    const char* const texts[] = {"# one\nReturn\n# two", "# one\nreturn 5 6\n# two", "# one\nRETURN\"x\"\n# two"};
    for (const char* text : texts) {
        run(text, 1.0f);
        EXPECT_EQ(queued(), (std::vector<std::string>{"# one"})) << text;
        data().mLines.clear();
    }
    // The cut works on the text and knows nothing of loops, so the For line is queued without its
    // End.
    run("For $i in a b\nrEtUrN\n# body\nEnd", 1.0f);
    EXPECT_EQ(queued(), (std::vector<std::string>{"For $i in a b"}));
    // "Returned" is another word.
    data().mLines.clear();
    run("Returned\n# two", 1.0f);
    EXPECT_EQ(data().mLines.size(), 2u);
}

TEST_F(ScriptRunnerTest, UntimedLinesRunOnePerDelayAndCommentsCostNothing)
{
    // Each no-op is two lines, so 3 * 2 + 2 comments = 8. The first goes at once, leaving 6. After
    // 0.3 s the delay of 0.5 is not over; 0.2 s more completes it, leaving 4. The last tick takes
    // both comments and the third loop together.
    run(kNoOp + "\n" + kNoOp + "\n# note\n# note\n" + kNoOp, 0.5f);
    ASSERT_EQ(data().mLines.size(), 8u);
    tick(0.1f);
    EXPECT_EQ(data().mLines.size(), 6u) << "the first line is due at once; its End goes with it";
    tick(0.3f);
    EXPECT_EQ(data().mLines.size(), 6u);
    tick(0.2f);
    EXPECT_EQ(data().mLines.size(), 4u);
    tick(0.5f);
    EXPECT_EQ(data().mLines.size(), 0u) << "the line after the comments runs in their tick";
}

TEST_F(ScriptRunnerTest, StampedLinesRunAtTheirTimeOneSecondAfterQueuing)
{
    // The first stamp is the base, so 12.5 becomes 0 and 13.0 becomes 0.5. The delay of 0 does not
    // make stamped lines run inside the call.
    run("<t=12.5> # first\n<t=13.0> # second", 0.0f);
    ASSERT_EQ(data().mLines.size(), 2u) << "a timed text waits for the ticks";
    EXPECT_EQ(data().mLines[0].time, 0.0f);
    EXPECT_EQ(data().mLines[1].time, 0.5f);
    EXPECT_EQ(data().mLines[0].text, "# first");
    // Due times are 1 s after queuing plus the line's time: both lines wait at 0.99, the first
    // goes at 1.0, the second still waits at 1.49 and goes at 1.5.
    EXPECT_EQ(leftAfter(0.99), 2u);
    EXPECT_EQ(leftAfter(0.01), 1u);
    EXPECT_EQ(leftAfter(0.49), 1u);
    EXPECT_EQ(leftAfter(0.01), 0u);
}

TEST_F(ScriptRunnerTest, AGapOfThirtySecondsIsReplayedAsTwo)
{
    // The gap of 30 s shrinks to 2, so the second line is due at 1 + 2 = 3 s: it waits at 2.9 and
    // runs at 3.0.
    run("<t=1> # first\n<t=31> # second", 1.0f);
    ASSERT_EQ(leftAfter(1.0), 1u);
    EXPECT_EQ(leftAfter(1.9), 1u);
    EXPECT_EQ(leftAfter(0.1), 0u);
}

TEST_F(ScriptRunnerTest, AFirstStampOfZeroLeavesTheBaseToTheNextStamp)
{
    // Zero does not count as a base, or the next line would wait 5 s. The stamp 5.0 becomes the
    // base with time 0, and 6.0 follows at 1.
    run("<t=0.000> # a\n<t=5.0> # b\n<t=6.0> # c\n# unstamped", 1.0f);
    ASSERT_EQ(data().mLines.size(), 4u);
    EXPECT_EQ(data().mLines[0].time, 0.0f);
    EXPECT_EQ(data().mLines[1].time, 0.0f);
    EXPECT_EQ(data().mLines[2].time, 1.0f);
    EXPECT_EQ(data().mLines[3].time, -1.0f);
}

TEST_F(ScriptRunnerTest, AStampWithNothingAfterItQueuesNothing)
{
    // A stamp needs a space and then some text: the third line has text directly behind the
    // bracket and is dropped like the two empty ones.
    run("<t=1.0>\n<t=2.0> \n<t=3.0>x\n<t=4.0> # kept", 1.0f);
    EXPECT_EQ(queued(), (std::vector<std::string>{"# kept"}));
}

TEST_F(ScriptRunnerTest, AndDropsItselfAndRunsTheNextLineInTheSameTick)
{
    // The keyword is turned to capitals and the closing "and" is taken off the tokens, leaving
    // three arguments, while rest keeps the text as written. The word is no command, yet preparing
    // it succeeds: looking it up is a later step. The remaining delay drops from 5 to 0, which is
    // what lets the next line run in the same tick.
    ScriptCall call{app(), ScriptLine("Anything one two and"), {}, {}, 0, {}, {}, {}};
    data().mDelayLeft = 5.0f;
    ScriptRunner runner(app());
    ASSERT_EQ(runner.prepareCall(call).status, ScriptResultStatus::Ok);
    EXPECT_EQ(call.count, 3);
    EXPECT_EQ(call.keyword, "ANYTHING");
    EXPECT_EQ(call.tokens.back(), "two");
    EXPECT_EQ(call.rest, "one two and");
    EXPECT_EQ(data().mDelayLeft, 0.0f);

    for (const bool chained : {false, true}) {
        // Made anew in each pass, so that it sees the lines of this pass alone.
        LogTail tail;
        run(std::string("For $i in x") + (chained ? " AND" : "") + "\nEnd\nFor $j in y\nEnd", 1.0f);
        tick(1.0f);
        EXPECT_EQ(filled(tail).size(), chained ? 2u : 1u);
        data().mLines.clear();
    }
}

TEST_F(ScriptRunnerTest, AFailureStopsEveryQueuedScriptWithOneAlertNamingFileLineAndText)
{
    data().mScriptFile = "outer.fvs";
    run("# outer 1\n" + kNoOp + "\n# outer 2", 1.0f);
    data().mScriptFile = "inner.fvs";
    // Queued in front of the outer script, so it fails first. The empty line is not counted, which
    // makes the failing line number 2. The file name was set before each run because lines are
    // stamped with it when queued.
    run("# inner\n\n  Bogus <b>1</b>", 1.0f);
    tick(1.0f);
    EXPECT_TRUE(data().mLines.empty()) << "the calling script's lines go too";
    ASSERT_EQ(alerts.texts().size(), 1);
    // The alert shows the line's text escaped, since it is displayed as rich text; mLastError
    // keeps it as written.
    EXPECT_EQ(alertText(0), "Favels Scripting Error:\nUnknown command In: inner.fvs \nLine: 2:\n"
                            "  Bogus &lt;b&gt;1&lt;/b&gt;\n");
    EXPECT_EQ(data().mLastErrorStatus, 1);
    EXPECT_EQ(data().mLastError, "Unknown command In: inner.fvs \nLine: 2:\n  Bogus <b>1</b>\n");
}

TEST_F(ScriptRunnerTest, ACanceledLineAlertsWithoutTheHeading)
{
    data().mScriptFile = "job.fvs";
    // A comment at the very start of a line is skipped unfilled, while an indented one has its
    // placeholders filled in. So the first line passes and the second is canceled, with status 6.
    run("# $SELECTED_EXPORT_SETTINGS\n  # $SELECTED_EXPORT_SETTINGS", 1.0f);
    tick(1.0f);
    EXPECT_TRUE(data().mLines.empty());
    ASSERT_EQ(alerts.texts().size(), 1);
    EXPECT_EQ(alertText(0), "Script Canceled In: job.fvs \nLine: 2:\n  # $SELECTED_EXPORT_SETTINGS\n");
    EXPECT_EQ(data().mLastErrorStatus, 6);
}

TEST_F(ScriptRunnerTest, ADelayOfZeroRunsAFileToItsEndInsideTheCall)
{
    const std::string path = testfiles::inHome("whole.fvs");
    // Comments are indented so that they are filled in and logged, which makes them a trace of
    // what ran.
    ASSERT_TRUE(testfiles::writeFile(path, "  # one\n" + kNoOp + "\n  # three"));
    LogTail tail;
    EXPECT_EQ(app().runScriptFile(path, 0.0f, {}).status, ScriptResultStatus::Ok);
    EXPECT_TRUE(data().mLines.empty());
    EXPECT_EQ(filled(tail), (std::vector<std::string>{"# one", "For $i in x", "# three"}));
    EXPECT_EQ(data().mScriptFile, path);
    EXPECT_TRUE(alerts.texts().isEmpty());
}

TEST_F(ScriptRunnerTest, AFileThatCannotBeReadQueuesNothingAndSaysSo)
{
    const std::string path = testfiles::inHome("missing.fvs");
    const ScriptResult result = app().runScriptFile(path, 0.1f, {});
    EXPECT_EQ(result.status, ScriptResultStatus::FileOpenError);
    EXPECT_EQ(result.message, path);
    EXPECT_TRUE(data().mLines.empty());
    ASSERT_EQ(alerts.texts().size(), 1);
    EXPECT_NE(alerts.texts()[0].indexOf("Unable to open file"), -1);
}

TEST_F(ScriptRunnerTest, AQueueBeyondAMillionLinesFailsWithStatusSeven)
{
    std::string text;
    // Fills the queue exactly to its limit, which is still accepted. The one line more is refused
    // with an alert, and the lines already queued stay.
    for (size_t i = 0; i < ScriptRunner::kMaxQueuedLines; ++i)
        text += "#\n";
    ASSERT_EQ(run(text, 1.0f).status, ScriptResultStatus::Ok);
    const ScriptResult more = run("# one more", 1.0f);
    EXPECT_EQ(more.status, ScriptResultStatus::OtherError);
    EXPECT_EQ(data().mLines.size(), ScriptRunner::kMaxQueuedLines);
    EXPECT_EQ(alerts.texts().size(), 1);
}

TEST_F(ScriptRunnerTest, ATickGivesTheWindowBackAfterAQuarterSecondOfLines)
{
    // Each empty loop's alert takes 0.2 s of the clock.
    alerts.setInspector([this](QDialog&) { clock.advance(0.2); });
    // The folder does not exist, so each loop has nothing to go over and raises an alert; that
    // alert is what moves the clock.
    const std::string empty = "For $f inDir " + testfiles::inHome("nothing-here") + "\nEnd\n";
    run(empty + empty + empty + "# last", 0.0f);
    EXPECT_TRUE(data().mLines.empty()) << "a delay of 0 runs to the end regardless";
    EXPECT_EQ(alerts.texts().size(), 3);

    data().mLines.clear();
    // Queued with a delay of 1 so that run() returns before any line runs; the delay is then set
    // to 0, so that just the tick's time budget can stop it. After two loops 0.4 s have passed,
    // more than 0.25. Of the seven lines, the third loop's two and the comment remain.
    run(empty + empty + empty + "# last", 1.0f);
    data().mLineDelay = 0.0f;
    tick(1.0f);
    EXPECT_EQ(data().mLines.size(), 3u) << "two loops ran: the second took the tick past its budget";
    tick(0.01f);
    EXPECT_TRUE(data().mLines.empty());
}

TEST_F(ScriptRunnerTest, AWaitInsideAScriptRunAtDelayZeroDoesNotHangTheCall)
{
    // A line that asks for a long delay: the synchronous run goes on regardless.
    run("# a\n" + kNoOp + "\n# b", 1.0f);
    data().mLines.clear();
    // Set by hand as the wait a line might have asked for. If the run at delay 0 honoured it, the
    // call would not end, since no tick comes to use it up.
    data().mDelayLeft = 50.0f;
    LogTail tail;
    run("  # x\n" + kNoOp + "\n  # y", 0.0f);
    EXPECT_TRUE(data().mLines.empty());
    EXPECT_EQ(filled(tail).size(), 3u);
}

TEST_F(ScriptRunnerTest, StatusTextsAndResultText)
{
    const char* const texts[] = {"OK",          "Unknown command",     "Wrong number of arguments", "Parse error",
                                 "Comment",     "Unable to open file", "Script Canceled",           "Other error"};
    // Goes by number, so it also fixes the order of the enum, which the tests of mLastErrorStatus
    // rely on: 1 is an unknown command, 6 a canceled script.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(scriptResultStatusToString(ScriptResultStatus(i)), texts[i]);
    // Numbers just past either end get the fallback text instead of reading outside the table.
    EXPECT_EQ(scriptResultStatusToString(ScriptResultStatus(8)), "OUT OF COFFEE");
    EXPECT_EQ(scriptResultStatusToString(ScriptResultStatus(-1)), "OUT OF COFFEE");
    // A message follows the status text after a colon and two spaces and ends the line; without a
    // message the text stands alone, with no line break.
    EXPECT_EQ(ScriptResult(ScriptResultStatus::WrongArgumentCount, "CanvasSize <size> <size>").toString(),
              "Wrong number of arguments:  CanvasSize <size> <size>\n");
    EXPECT_EQ(ScriptResult().toString(), "OK");
}

TEST_F(ScriptRunnerTest, CommentsAndBlankTextsNeedNoCommand)
{
    struct Case {
        const char* text;
        ScriptResultStatus status;
    };
    // A pair of quotes with nothing between them counts as blank. The small "for" is found as a
    // command and fails for its missing arguments, which sets it apart from an unknown word.
    const Case cases[] = {
        {"", ScriptResultStatus::Comment},         {"#x", ScriptResultStatus::Comment},
        {"  # x", ScriptResultStatus::Comment},    {"// x", ScriptResultStatus::Comment},
        {"\"\"", ScriptResultStatus::Comment},     {"NoSuchCommand", ScriptResultStatus::UnknownCommand},
        {"for", ScriptResultStatus::WrongArgumentCount},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app().doAction(ScriptLine(c.text)).status, c.status) << c.text;
}

} // namespace
