// Script loops: the values of each form, bodies copied with the variable filled in,
// nesting, form words in any case, folders (files first, filtered by extension in any
// case), layers, the empty loop's warning, and the loops refused before they expand.
#include "ScriptFixture.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Checks how a For line turns into queued lines. expand() runs only that line, after which the
// queue holds one copy of the body for each value, with the variable already replaced in the text.
// The bodies are "#" lines, which show the value and do nothing else when run. Tests that go
// through several scripts empty the queue in between, because a script started while lines are
// waiting is added to them. Where the whole script has to run, it is started with delay 0 and the
// lines are read back from the log.
class ScriptLoopsTest : public ScriptFixture {
protected:
    // Queues the loop and runs its "For" line: the queue then holds the expansion.
    ScriptResult expand(const std::string& script)
    {
        // The delay of one second matches the single tick, so the For line runs and its expansion
        // stays in the queue. With delay 0 the copies would run at once and leave nothing to
        // inspect.
        run(script, 1.0f);
        tick(1.0f);
        // A tick returns no result, so one is rebuilt from the last error kept. That error
        // outlives a script, which is why tests with several cases set the status to 0 before
        // each.
        return data().mLastErrorStatus == 0 ? ScriptResult()
                                            : ScriptResult(ScriptResultStatus(data().mLastErrorStatus),
                                                           data().mLastError);
    }
};

TEST_F(ScriptLoopsTest, NumericLoopsRunFromStartToEndByTheIncrement)
{
    struct Case {
        const char* range;
        std::vector<std::string> values;
    };
    // The end value is always part of the loop: 1 to 2 by 0.4 gives 1, 1.4 and 1.8, and as 2.2
    // would pass the end, 2 itself comes last. When start and end are equal there is one value,
    // whatever the increment's sign.
    const Case cases[] = {
        {"1 3", {"1.000000", "2.000000", "3.000000"}},
        {"1 2 0.4", {"1.000000", "1.400000", "1.800000", "2.000000"}},
        {"3 1 -1", {"3.000000", "2.000000", "1.000000"}},
        {"2 2", {"2.000000"}},
        {"2 2 -5", {"2.000000"}},
        {"\"0\" \"1\" \"0.5\"", {"0.000000", "0.500000", "1.000000"}},
        {"x 2", {"1.000000", "2.000000"}}, // what does not parse keeps its default of 1
    };
    for (const Case& c : cases) {
        data().mLastErrorStatus = 0;
        ASSERT_EQ(expand(std::string("For $i ") + c.range + "\n# $i\nEnd").status, ScriptResultStatus::Ok)
            << c.range;
        std::vector<std::string> expected;
        for (const std::string& v : c.values)
            expected.push_back("# " + v);
        EXPECT_EQ(queued(), expected) << c.range;
        data().mLines.clear();
    }
}

TEST_F(ScriptLoopsTest, NestedLoopsRunTheInnerBodyForEveryOuterValue)
{
    LogTail tail;
    // Delay 0 runs everything inside this call, so the tail has to exist before it. Two outer
    // values times three inner ones give six comments, and the line after the last END runs once.
    run("For $a in x y\n  FOR $b IN 1 2 3 AND\n  # $a$b\n  end\nEND\n  # after", 0.0f);
    EXPECT_TRUE(data().mLines.empty());
    EXPECT_TRUE(alerts.texts().isEmpty());
    const std::vector<std::string> lines = filled(tail);
    std::vector<std::string> comments;
    // The log also holds other filled-in lines, such as the inner For lines, so only comments are
    // kept. An empty line does no harm, since index 0 of an empty string is its terminating null.
    for (const std::string& line : lines)
        if (line[0] == '#')
            comments.push_back(line);
    EXPECT_EQ(comments, (std::vector<std::string>{"# x1", "# x2", "# x3", "# y1", "# y2", "# y3", "# after"}))
        << "the inner loop's AND is no value";
}

TEST_F(ScriptLoopsTest, ListFormWordsAndEndLinesMatchInAnyCase)
{
    for (const char* form : {"in", "IN", "In"}) {
        ASSERT_EQ(expand(std::string("for $v ") + form + " a \"b c\"\n# $v\nEnD").status, ScriptResultStatus::Ok);
        // A quoted value is one value despite its blank, and it keeps its quotes when filled in.
        EXPECT_EQ(queued(), (std::vector<std::string>{"# a", "# \"b c\""})) << form;
        data().mLines.clear();
    }
    // A body line beginning with "End" or "For" in any case counts as a boundary.
    ASSERT_EQ(expand("For $v in a\n# one\nendless\n# after").status, ScriptResultStatus::Ok);
    // "endless" closes the loop and is used up as its End, so "# after" lies outside the body.
    EXPECT_EQ(queued(), (std::vector<std::string>{"# one", "# after"}));
}

TEST_F(ScriptLoopsTest, FolderLoopsListFilesFirstAndFilterByExtensionInAnyCase)
{
    const std::string folder = testfiles::inHome("loop/");
    ASSERT_TRUE(testfiles::writeFile(folder + "b.txt", "b"));
    ASSERT_TRUE(testfiles::writeFile(folder + "A.PNG", "a"));
    ASSERT_TRUE(testfiles::writeFile(folder + "sub/c.png", "c"));
    ASSERT_EQ(expand("For $f inDir \"" + folder + "\"\n# $f\nEnd").status, ScriptResultStatus::Ok);
    // Entries come as bare names without the folder. The subfolder is listed itself, but the loop
    // does not descend into it, so c.png does not appear here or under the png filter below.
    EXPECT_EQ(queued(), (std::vector<std::string>{"# A.PNG", "# b.txt", "# sub"}));
    data().mLines.clear();
    ASSERT_EQ(expand("For $f png inDir " + folder + "\n# $f\nEnd").status, ScriptResultStatus::Ok);
    EXPECT_EQ(queued(), (std::vector<std::string>{"# A.PNG"}));
}

TEST_F(ScriptLoopsTest, EachLayerAndEachFrameCountFromOne)
{
    makeDocument(2, 4); // three layers in all, four frames
    ASSERT_EQ(expand("For $l eachLayer\n# $l\nEnd").status, ScriptResultStatus::Ok);
    // Layer and frame numbers are filled in as whole numbers, unlike the six decimals of a numeric
    // loop.
    EXPECT_EQ(queued(), (std::vector<std::string>{"# 1", "# 2", "# 3"}));
    data().mLines.clear();
    ASSERT_EQ(expand("For $f EACHFRAME\n# $f\nEnd").status, ScriptResultStatus::Ok);
    EXPECT_EQ(queued(), (std::vector<std::string>{"# 1", "# 2", "# 3", "# 4"}));
}

TEST_F(ScriptLoopsTest, AnEmptyFolderWarnsAndSkipsTheBody)
{
    QDir().mkpath(QString::fromStdString(testfiles::inHome("empty")));
    ASSERT_EQ(expand("For $f inDir " + testfiles::inHome("empty") + "\n# body\nEnd\n# after").status,
              ScriptResultStatus::Ok);
    // The warning is no error: the status stays Ok and the script goes on with the line after End.
    EXPECT_EQ(queued(), (std::vector<std::string>{"# after"}));
    ASSERT_EQ(alerts.texts().size(), 1);
    EXPECT_EQ(alertText(0), "Favels Script Warning:  Empty For loop found in script!");
}

TEST_F(ScriptLoopsTest, LoopsThatCannotRunAreRefusedBeforeTheyExpand)
{
    const std::string numeric = "For <$variable> <start> <end>  (<increment>)";
    struct Case {
        std::string script;
        ScriptResultStatus status;
        std::string message;
    };
    // A numeric loop is refused when its increment is 0 or leads away from the end, as the default
    // of 1 does for 3 to 1, or when a bound is not finite. 1 to 100001 is one value over the
    // limit. 100000000 to 100000010 spans only 11 values, but single-precision floats lie 8 apart
    // there, so adding 1 would not move the variable.
    const Case cases[] = {
        {"For $i\n# b\nEnd", ScriptResultStatus::WrongArgumentCount, numeric},
        {"For $i 3\n# b\nEnd", ScriptResultStatus::WrongArgumentCount, numeric},
        {"For $i in\n# b\nEnd", ScriptResultStatus::WrongArgumentCount, "For <$variable> in <arguments>"},
        {"For $i inDir\n# b\nEnd", ScriptResultStatus::WrongArgumentCount, "For <$variable> inDir <\"directory\">"},
        {"For $i 1 3 0\n# b\nEnd", ScriptResultStatus::WrongArgumentCount, numeric},
        {"For $i 1 3 -1\n# b\nEnd", ScriptResultStatus::WrongArgumentCount, numeric},
        {"For $i 3 1\n# b\nEnd", ScriptResultStatus::WrongArgumentCount, numeric},
        {"For $i 1 inf\n# b\nEnd", ScriptResultStatus::WrongArgumentCount, numeric},
        {"For $i nan 3\n# b\nEnd", ScriptResultStatus::WrongArgumentCount, numeric},
        {"For $i 1 100001\n# b\nEnd", ScriptResultStatus::OtherError, "A loop can't run more than 100000 times"},
        {"For $i 0 1 0.0000001\n# b\nEnd", ScriptResultStatus::OtherError, "A loop can't run more than 100000 times"},
        {"For $i 100000000 100000010\n# b\nEnd", ScriptResultStatus::OtherError,
         "A loop can't run more than 100000 times"},
        {"For $i 1 2\n# b", ScriptResultStatus::ParseError, "A For loop without its End"},
    };
    for (const Case& c : cases) {
        data().mLastErrorStatus = 0;
        EXPECT_EQ(expand(c.script).status, c.status) << c.script;
        // Only the first line of the error is compared: the status name, a colon, two blanks and
        // the message.
        EXPECT_EQ(data().mLastError.substr(0, data().mLastError.find('\n')),
                  scriptResultStatusToString(c.status) + ":  " + c.message)
            << c.script;
        EXPECT_TRUE(data().mLines.empty()) << c.script;
    }
}

TEST_F(ScriptLoopsTest, AMissingEndLeavesTheCallingScriptsLinesAlone)
{
    run("# caller 1\n# caller 2", 1.0f);
    // Started while the first script is still waiting, this one goes ahead of its lines, as a
    // called script does.
    run("For $i in a b\n# body", 1.0f);
    tick(1.0f);
    EXPECT_EQ(data().mLastErrorStatus, int(ScriptResultStatus::ParseError));
    // The error empties the whole queue, so the first script's lines are dropped as well and do
    // not run.
    EXPECT_TRUE(data().mLines.empty());
}

TEST_F(ScriptLoopsTest, ALoopWhoseCopiesWouldOverfillTheQueueFails)
{
    std::string body;
    for (int i = 0; i < 20; ++i)
        body += "# $i\n";
    // 60000 values are within the limit of 100000 for a loop, so the refusal comes from the number
    // of lines: 60000 copies of 20 lines each.
    EXPECT_EQ(expand("For $i 1 60000\n" + body + "End").status, ScriptResultStatus::OtherError)
        << "1,200,000 lines";
    EXPECT_TRUE(data().mLines.empty());
}

} // namespace
