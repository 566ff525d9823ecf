/*
 * Drives Loggin objects against folders below a temporary home and compares the files, the
 * in-memory log and the captured standard output with expected text. The run tests simulate a
 * program's life by constructing a logger, logging, then shutting it down or copying its folder
 * while it is still open; a second logger on that folder reads how the first one ended. Time comes
 * from a stepping clock wherever a stamp or a duration is checked. The block and hang tests use
 * the shared process logger, so they look just at the text added since a size noted beforehand.
 */
#include "foundation/Loggin.h"

#include "support/SteppingClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The exact text of a lock file during start-up. A marker line is appended once start-up
// completes, so a leftover file tells both that a run died and how far it had come.
const std::string kLockText = "This file is to help Favels detect app crashes.\n  It will be deleted when the program exits.";

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test gets folders below its temporary home for the runs it simulates.
class LogginRunTest : public ::testing::Test {
protected:
    // The path ends in a slash because the tests append bare file names to it. Asking twice for
    // one name gives the same folder with its contents kept, since create_directories accepts a
    // folder that exists.
    std::string folder(const std::string& name) const
    {
        const std::string path = testsupport::tempHome().toStdString() + "/" + name + "/";
        fs::create_directories(path);
        return path;
    }

    // What a run that dies now leaves behind: its folder as it is at this moment.
    std::string crashNow(const std::string& runFolder, const std::string& name) const
    {
        // The copy has to be made while the logger is still alive. Its destructor ends the
        // original run cleanly, which removes the lock file there, and the copy keeps the lock
        // file that marks a crash.
        const std::string copy = folder(name);
        fs::copy(runFolder, copy, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        return copy;
    }
};

TEST_F(LogginRunTest, LockFileLivesExactlyAsLongAsTheRun)
{
    const std::string run = folder("run");
    Loggin log(run);
    EXPECT_EQ(readAll(run + "favels-lockfile"), kLockText);
    EXPECT_EQ(kLockText.size(), 92u);
    log.startupComplete();
    log.startupComplete();
    EXPECT_EQ(readAll(run + "favels-lockfile"), kLockText + "\nstartup complete\n");
    log.shutDown();
    EXPECT_FALSE(fs::exists(run + "favels-lockfile"));
    EXPECT_TRUE(fs::exists(run + "favels-log.txt"));
}

// One way for a run to end and what the next start must make of it. A crash during start-up sets
// both expected flags; a crash after it sets just expectCrash.
struct RunCase {
    const char* name;
    bool reachStartupComplete;
    bool crash;
    bool expectCrash;
    bool expectCrashDuringStartup;
};

class LogginNextRunTest : public LogginRunTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(LogginNextRunTest, NextStartReadsHowThePreviousRunEnded)
{
    const RunCase& c = GetParam();
    const std::string run = folder("run");
    std::string next = run;
    {
        // The inner scope matters: first must be destroyed, and so shut down, before second opens
        // the folder, or a clean exit would still show its lock file.
        Loggin first(run);
        first(LOG_INFO, "Begin first shader enable\n");
        if (c.reachStartupComplete)
            first.startupComplete();
        if (c.crash)
            next = crashNow(run, "crashed");
    }
    Loggin second(next);
    EXPECT_EQ(second.crashDetected(), c.expectCrash);
    EXPECT_EQ(second.crashedDuringStartup(), c.expectCrashDuringStartup);
    EXPECT_TRUE(contains(second.previousLog(), "Begin first shader enable\n"));
    // The same text is in previousLog() in all three cases, yet the search finds it just after a
    // crash. After a clean exit it answers false.
    EXPECT_EQ(second.findInCrashLog("Begin first shader enable"), c.expectCrash);
    EXPECT_FALSE(second.findInCrashLog("never logged"));
    EXPECT_EQ(fs::exists(next + "favels-crash-log.txt"), c.expectCrash);
    if (c.expectCrash) {
        EXPECT_EQ(readAll(next + "favels-crash-log.txt"), second.previousLog());
    }
    // The log is replaced at every start.
    EXPECT_FALSE(contains(readAll(next + "favels-log.txt"), "Begin first shader enable"));
}

INSTANTIATE_TEST_SUITE_P(Runs, LogginNextRunTest,
                         ::testing::Values(RunCase{"CleanExit", true, false, false, false},
                                           RunCase{"CrashDuringStartup", false, true, true, true},
                                           RunCase{"CrashAfterStartup", true, true, true, false}),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST_F(LogginRunTest, CrashWithoutAnOldLogWritesNoCrashLog)
{
    const std::string run = folder("run");
    // The unnamed stream is destroyed at the end of the statement, which closes the file, so the
    // text is on disk before the logger looks for it. A lock file alone is enough for a crash to
    // be detected.
    std::ofstream(run + "favels-lockfile") << kLockText;
    Loggin log(run);
    EXPECT_TRUE(log.crashDetected());
    EXPECT_TRUE(log.previousLog().empty());
    EXPECT_FALSE(fs::exists(run + "favels-crash-log.txt"));
}

TEST_F(LogginRunTest, PreviousLogLinesEachEndInANewline)
{
    const std::string run = folder("run");
    std::ofstream(run + "favels-log.txt") << "one\ntwo";
    Loggin log(run);
    EXPECT_EQ(log.previousLog(), "one\ntwo\n");
}

// The level is a set of bits, and the most severe one names the entry: 0x18 combines 0x08 for WARN
// with 0x10 for ERROR and gives ERROR, and 0x0C combines 0x04 with 0x08 and gives WARN.
struct LevelCase {
    // Bit 0x01 suppresses the entry even when joined with another: 0x03 holds 0x02 as well and
    // still writes nothing.
    int level;
    // Bit 0x40 marks a tablet entry. Alone it is written just when tablet logging is on; joined
    // with another level, as in 0x42, it is written regardless, with P and C after the tag.
    bool tabletLogging;
    const char* expectedEntry; // empty: nothing is written
    // True when the bare message, without stamp and tag, also goes to standard output. 0x02 is
    // written without an echo, 0x04 is written with one.
    bool echoed;
};

class LogginLevelTest : public LogginRunTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LogginLevelTest, LevelGivesTagPrefixAndEcho)
{
    const LevelCase& c = GetParam();
    testsupport::SteppingClock clock(3.5);
    const std::string run = folder("run");
    Loggin log(run);
    log.setTabletLogging(c.tabletLogging);
    log.setTabletProximity(true);
    const std::string before = log.fullLog();
    ::testing::internal::CaptureStdout();
    log(c.level, "pen at %i\n", 7);
    const std::string echo = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.fullLog().substr(before.size()), c.expectedEntry);
    EXPECT_EQ(echo, c.echoed ? "pen at 7\n" : "");
    log.flush();
    const std::string file = readAll(run + "favels-log.txt");
    // The file can hold text in front of the entries, such as the environment listing, so its
    // ending is what has to match the in-memory log.
    EXPECT_EQ(file.substr(file.size() - log.fullLog().size()), log.fullLog());
}

TEST_F(LogginRunTest, EntriesAreStampedWithTheClockRoundedToFourPlaces)
{
    const std::string run = folder("run");
    Loggin log(run);
    // Rounding may carry into the whole part: 9.99996 becomes 10.0000, while 0.00004 drops to
    // 0.0000. Large times keep all their digits in front of the point, so the stamp has no fixed
    // width.
    const std::pair<double, const char*> stamps[] = {
        {1234.56789, "[1234.5679       INFO]  x\n"},
        {9.99996, "[10.0000       INFO]  x\n"},
        {0.00004, "[0.0000       INFO]  x\n"},
        {0.0, "[0.0000       INFO]  x\n"},
        {0.0105, "[0.0105       INFO]  x\n"},
        {31536000.5, "[31536000.5000       INFO]  x\n"},
    };
    for (const auto& [seconds, entry] : stamps) {
        testsupport::SteppingClock clock(seconds);
        const size_t before = log.fullLog().size();
        log(LOG_INFO, "x\n");
        EXPECT_EQ(log.fullLog().substr(before), entry) << seconds;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LogginLevelTest,
    ::testing::Values(LevelCase{0x01, false, "", false},
                      LevelCase{0x02, false, "[3.5000       INFO]  pen at 7\n", false},
                      LevelCase{0x04, false, "[3.5000       INFO]  pen at 7\n", true},
                      LevelCase{0x08, false, "[3.5000       WARN]  pen at 7\n", true},
                      LevelCase{0x10, false, "[3.5000      ERROR]  pen at 7\n", true},
                      LevelCase{0x18, false, "[3.5000      ERROR]  pen at 7\n", true},
                      LevelCase{0x0C, false, "[3.5000       WARN]  pen at 7\n", true},
                      LevelCase{0x03, false, "", false},
                      LevelCase{0x40, false, "", false},
                      LevelCase{0x40, true, "[3.5000     TABLET P=1 C=0]  pen at 7\n", false},
                      LevelCase{0x42, false, "[3.5000       INFO P=1 C=0]  pen at 7\n", false},
                      LevelCase{0x48, false, "[3.5000       WARN P=1 C=0]  pen at 7\n", true}));

// The message a logger kept beside what snprintf makes of the same format and
// arguments, in a buffer of the logger's message size.
template <typename... Args>
std::pair<std::string, std::string> loggedAndPrinted(const char* format, Args... args)
{
    Loggin log;
    log(LOG_INFO, format, args...);
    const std::string entry = log.fullLog();
    std::vector<char> printed(16384);
    std::snprintf(printed.data(), printed.size(), format, args...);
    // The message begins after the first closing bracket and two spaces, which end the tag, so
    // brackets inside the message do no harm. Were that marker missing, npos + 3 would wrap round
    // to 2, and min keeps the start within even an empty entry.
    return {entry.substr(std::min(entry.find("]  ") + 3, entry.size())), printed.data()};
}

TEST(LogginFormat, MessagesAreWhatPrintfMakesOfThem)
{
    // getenv gives null for a variable that is not set, so the %s below receives a null pointer,
    // and the logger must then write what snprintf writes for it.
    const char* unset = std::getenv("FAVELS_TEST_VARIABLE_NEVER_SET");
    // Longer than a whole message, so it meets the limit as an argument, in cases[5], and as part
    // of the format itself, in cases[7].
    const std::string longText(20000, 'w');
    const std::pair<std::string, std::string> cases[] = {
        loggedAndPrinted("plain text\n"),
        loggedAndPrinted("%i %d %u %c 100%%\n", INT_MIN, -7, UINT_MAX, 'x'),
        loggedAndPrinted("[%s|%s] %i%s\n", "", "cells", 0, "%i"),
        loggedAndPrinted("%5i|%-6s|%.2f|%zu|%p|%x|%lld|%03u\n", 42, "ab", 2.345, size_t(7),
                         reinterpret_cast<void*>(0x1234), 255u, -3ll, 5u),
        loggedAndPrinted("a null string: %s\n", unset),
        loggedAndPrinted("cut %i %s\n", 1, longText.c_str()),
        loggedAndPrinted("cut %i %-20000s|\n", 2, "padded"),
        loggedAndPrinted((longText + " cut in the format %i\n").c_str(), 3),
        loggedAndPrinted("%s a state of type (%s) to layer %i:%i (%s, %i pieces)\n", "Undo", "Stroke", 0, 12,
                         "Paint", 70),
    };
    for (const auto& [logged, printed] : cases)
        EXPECT_EQ(logged, printed);
    EXPECT_EQ(cases[5].first.size(), 16383u);
    EXPECT_EQ(cases[7].first.size(), 16383u);
}

// The entries a logger kept for a line of pieces and for the format that spells them,
// at one time on the clock.
template <typename... Args> struct SpelledLine {
    const char* format;
    std::tuple<Args...> args;
};
template <typename... Args> SpelledLine<Args...> spelled(const char* format, Args... args)
{
    return {format, {args...}};
}

template <typename... Args, typename... Pieces>
std::pair<std::string, std::string> lineAndFormat(int level, const SpelledLine<Args...>& spelling, const Pieces&... pieces)
{
    // Both loggers write under this one clock and so get the same stamp, 12.3456, which lets the
    // whole entries be compared and not just their messages.
    testsupport::SteppingClock clock(12.3456);
    Loggin log;
    ::testing::internal::CaptureStdout();
    log.line(level, pieces...);
    const std::string lineEntry = log.fullLog() + ::testing::internal::GetCapturedStdout();
    Loggin byFormat;
    ::testing::internal::CaptureStdout();
    std::apply([&](auto... args) { byFormat(level, spelling.format, args...); }, spelling.args);
    return {lineEntry, byFormat.fullLog() + ::testing::internal::GetCapturedStdout()};
}

// Around the length that line() puts together where it is called (256 bytes), past
// an entry's message size, and with a number that meets the end of the room.
TEST(LogginLine, APieceByPieceLineIsTheEntryOfItsFormat)
{
    const char* none = nullptr;
    // The brackets and the newline add three characters. So fits makes a line of 255, which with
    // its closing null just fills 256 bytes, and fills makes one of 256, which leaves no room for
    // the null. nearEnd leaves 3 of the 16383 characters free for the number.
    const std::string fits(255 - 3, 'f'), fills(256 - 3, 'g'), over(300, 'o'), huge(20000, 'h'),
        nearEnd(16383 - 3, 'n');
    const std::pair<std::string, std::string> cases[] = {
        lineAndFormat(LOG_ECHO, spelled("plain text\n"), "plain text\n"),
        lineAndFormat(LOG_WARN, spelled("%i %d %u %c 100%%\n", INT_MIN, -7, UINT_MAX, 'x'), INT_MIN, " ", -7, " ",
                      UINT_MAX, " ", 'x', " 100%\n"),
        lineAndFormat(LOG_INFO | LOG_TABLET, spelled("a null string: %s\n", none), "a null string: ", none, "\n"),
        lineAndFormat(LOG_ECHO, spelled("%s a state of type (%s) to layer %i:%i (%s, %i pieces)\n", "Undo", "Stroke", 0,
                                        12, "Paint", 70),
                      "Undo", " a state of type (", "Stroke", ") to layer ", 0, ":", 12, " (", "Paint", ", ", 70,
                      " pieces)\n"),
        lineAndFormat(LOG_INFO, spelled("[%s]\n", fits.c_str()), "[", fits.c_str(), "]\n"),
        lineAndFormat(LOG_INFO, spelled("[%s]\n", fills.c_str()), "[", fills.c_str(), "]\n"),
        lineAndFormat(LOG_ERROR, spelled("[%s]\n", over.c_str()), "[", over.c_str(), "]\n"),
        lineAndFormat(LOG_INFO, spelled("cut %s\n", huge.c_str()), "cut ", huge.c_str(), "\n"),
        lineAndFormat(LOG_INFO, spelled("%s%i\n", nearEnd.c_str(), 123456), nearEnd.c_str(), 123456, "\n"),
    };
    for (const auto& [byLine, byFormat] : cases)
        EXPECT_EQ(byLine, byFormat);
    // Finds the end of the tag and returns the rest. The two entries it is used on are at
    // LOG_INFO, which is not echoed, so no echo follows the message.
    const auto message = [](const std::string& entry) { return entry.substr(entry.find("]  ") + 3); };
    EXPECT_EQ(message(cases[7].first).size(), 16383u);
    // Of 123456 just the three digits that fit remain, and the newline after it is lost: 16380
    // characters and 123 make 16383.
    EXPECT_EQ(message(cases[8].first), nearEnd + "123");
}

TEST_F(LogginRunTest, AfterShutDownNothingIsWritten)
{
    const std::string run = folder("run");
    Loggin log(run);
    // Times are in seconds. Shut-down lists the timers: 0.004 is below the 5 ms limit and is left
    // out, and 0.01 comes before 0.25 although it was added later.
    log.addQuickTimer("slow step", 0.25);
    log.addQuickTimer("instant step", 0.004);
    log.addQuickTimer("quick step", 0.01);
    log.shutDown();
    const std::string full = log.fullLog();
    const std::string file = readAll(run + "favels-log.txt");
    log(LOG_ECHO, "too late\n");
    log.shutDown();
    EXPECT_EQ(log.fullLog(), full);
    EXPECT_EQ(readAll(run + "favels-log.txt"), file);
    // Quick timers over 5 ms, shortest first.
    const size_t quick = full.find("quick step");
    const size_t slow = full.find("slow step");
    EXPECT_NE(quick, std::string::npos);
    EXPECT_LT(quick, slow);
    EXPECT_FALSE(contains(full, "instant step"));
    EXPECT_TRUE(contains(full, "Shutting down logger.\n"));
}

// The next start reads a crash during start-up from the file, so until then a line is
// written at once; after it lines wait for the tick's flush, or the shut-down.
TEST_F(LogginRunTest, LinesReachTheFileAtOnceUntilStartUpCompletesThenAtFlush)
{
    const std::string run = folder("run");
    Loggin log(run);
    log(LOG_INFO, "Begin first shader enable\n");
    EXPECT_TRUE(contains(readAll(run + "favels-log.txt"), "Begin first shader enable\n"));
    log.startupComplete();
    log(LOG_INFO, "an edit\n");
    const std::string beforeFlush = readAll(run + "favels-log.txt");
    log.flush();
    const std::string file = readAll(run + "favels-log.txt");
    EXPECT_TRUE(contains(file, "INFO]  an edit\n"));
    EXPECT_EQ(file.substr(0, beforeFlush.size()), beforeFlush);
    EXPECT_EQ(file.substr(file.size() - log.fullLog().size()), log.fullLog());
    log(LOG_INFO, "the last edit\n");
    log.shutDown();
    EXPECT_TRUE(contains(readAll(run + "favels-log.txt"), "INFO]  the last edit\n"));
}

TEST_F(LogginRunTest, EnvironmentListingHoldsOnlyVariablesNamedExactly)
{
    const char* const logged[] = {"LANG=de_DE.UTF-8", "LC_NUMERIC=de_DE.UTF-8", "QT_QPA_PLATFORM=xcb-probe",
                                  "MESA_GL_VERSION_OVERRIDE=2.1"};
    // These resemble the listed names: LANGX begins with LANG, and LC_FAVELS_SECRET with the same
    // LC_ as LC_NUMERIC. A match by prefix would copy their values into the log.
    const char* const secret[] = {"FAVELS_TEST_API_TOKEN", "QT_SECRET_PASSWORD", "LC_FAVELS_SECRET",
                                  "MESA_SECRET_KEY", "LANGUAGE_FAVELS_PROBE", "LANGX"};
    std::vector<std::string> set;
    for (const char* entry : logged) {
        const std::string text(entry);
        set.push_back(text.substr(0, text.find('=')));
        setenv(set.back().c_str(), text.substr(text.find('=') + 1).c_str(), 1);
    }
    for (const char* name : secret) {
        set.push_back(name);
        setenv(name, "hunter2-secret", 1);
    }
    const std::string run = folder("run");
    std::string file;
    std::string full;
    {
        Loggin log(run);
        log(LOG_ECHO, "a line\n");
        file = readAll(run + "favels-log.txt");
        full = log.fullLog();
    }
    // The variables belong to the whole process, so they are removed again before later tests run.
    for (const std::string& name : set)
        unsetenv(name.c_str());
    for (const char* entry : logged)
        EXPECT_TRUE(contains(file, std::string(entry) + "\n")) << entry;
    EXPECT_FALSE(contains(file, "hunter2"));
    EXPECT_FALSE(contains(full, "hunter2"));
    EXPECT_FALSE(contains(file, "HOME="));
    EXPECT_FALSE(contains(file, "PATH="));
}

TEST_F(LogginRunTest, PreviousLogIsReadFromItsTail)
{
    const std::string run = folder("run");
    {
        std::ofstream old(run + "favels-log.txt");
        for (int i = 0; i < 100; ++i)
            old << "line " << i << "\n";
    }
    LogLimits limits;
    limits.previousLogBytes = 40;
    Loggin log(run, limits);
    EXPECT_EQ(log.previousLog(), "line 95\nline 96\nline 97\nline 98\nline 99\n");
}

TEST_F(LogginRunTest, LogFileAndMemoryStopGrowingAtTheirLimits)
{
    const std::string run = folder("run");
    LogLimits limits;
    limits.logFileBytes = 600;
    limits.fullLogBytes = 300;
    Loggin log(run, limits);
    for (int i = 0; i < 100; ++i)
        log(LOG_INFO, "entry %i of a long run\n", i);
    const std::string file = readAll(run + "favels-log.txt");
    const std::string full = log.fullLog();
    // The 100 bytes on top leave room for a last entry and the closing notice, which may run past
    // the limit.
    EXPECT_LE(file.size(), 600u + 100u);
    EXPECT_LE(full.size(), 300u + 100u);
    EXPECT_TRUE(contains(file, "entry 0 of a long run"));
    EXPECT_FALSE(contains(file, "entry 99 of a long run"));
    EXPECT_FALSE(contains(full, "entry 99 of a long run"));
    const std::string notice = "later entries are left out of it]\n";
    // Equal first and last positions mean the notice is there no more than once. The next check
    // shows that it is there at all.
    EXPECT_EQ(file.find(notice), file.rfind(notice));
    EXPECT_TRUE(contains(file, "[the log file reached 600 bytes"));
    EXPECT_TRUE(contains(full, "[the in-memory log reached 300 bytes"));
}

// The in-memory log takes the room for its limit at its first line; a limit that
// no string can hold keeps the lines all the same, as the log grows.
TEST_F(LogginRunTest, AnInMemoryLimitNoStringHoldsStillKeepsTheLines)
{
    LogLimits limits;
    limits.fullLogBytes = std::string().max_size();
    Loggin log(limits);
    log(LOG_INFO, "entry %i\n", 1);
    log(LOG_INFO, "entry %i\n", 2);
    const std::string full = log.fullLog();
    const std::string second = "]  entry 2\n";
    EXPECT_TRUE(contains(full, "]  entry 1\n["));
    // Keeps the unsigned subtraction on the next line from wrapping round if the log is too short.
    ASSERT_GE(full.size(), second.size());
    EXPECT_EQ(full.substr(full.size() - second.size()), second);
}

// Before its start a logger writes no file; lines logged meanwhile reach the log
// when it starts, after the environment.
TEST_F(LogginRunTest, BeforeItsStartTheLoggerTouchesNoFile)
{
    const std::string run = folder("run");
    std::ofstream(run + "favels-log.txt") << "the running program's log\n";
    std::ofstream(run + "favels-lockfile") << kLockText;
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(run))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = entries();
    {
        // This logger is not started, so neither its lines, startupComplete() nor its destructor
        // may change the folder; the lock file of the other run in particular must survive.
        Loggin log;
        log(LOG_WARN, "early line\n");
        log.startupComplete();
        EXPECT_FALSE(log.started());
        EXPECT_TRUE(contains(log.fullLog(), "early line\n"));
        {
            Loggin later;
            later(LOG_INFO, "kept for the start\n");
            later.startIn(folder("later"));
            // A logger starts once. This second call must be ignored, or the files in run,
            // compared at the end, would be replaced.
            later.startIn(run);
            EXPECT_TRUE(later.started());
            const std::string file = readAll(folder("later") + "favels-log.txt");
            EXPECT_TRUE(contains(file, "INFO]  kept for the start\n")) << file;
            EXPECT_EQ(readAll(folder("later") + "favels-lockfile"), kLockText);
        }
    }
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(readAll(run + "favels-log.txt"), "the running program's log\n");
    EXPECT_EQ(readAll(run + "favels-lockfile"), kLockText);
}

// A tool or test that links the program logs through the process logger, which
// nothing has started: the data folder stays as the running editor left it.
TEST_F(LogginRunTest, TheProcessLoggerBeforeStartUpLeavesTheDataFolderAlone)
{
    const std::string data = testsupport::tempHome().toStdString() + "/.local/share/Favels3/";
    const std::string home = testsupport::tempHome().toStdString();
    fs::create_directories(data);
    std::ofstream(data + "favels-log.txt") << "the running program's log\n";
    std::ofstream(data + "favels-lockfile") << kLockText;
    // The test means something just while nothing in this process has started the shared logger,
    // so it stops here if that has happened.
    ASSERT_FALSE(Loggin::instance().started());
    Loggin::instance()(LOG_ECHO, "a pure helper's line\n");
    Loggin::instance()(LOG_TABLET | LOG_WARN, "a tablet line\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(home + "/.local/share"), fs::directory_iterator()), 1);
    EXPECT_EQ(readAll(data + "favels-log.txt"), "the running program's log\n");
    EXPECT_EQ(readAll(data + "favels-lockfile"), kLockText);
}

TEST_F(LogginRunTest, LinesBeforeTheStartStayWithinTheMemoryLimit)
{
    LogLimits limits;
    limits.fullLogBytes = 300;
    Loggin log(limits);
    for (int i = 0; i < 100; ++i)
        log(LOG_INFO, "entry %i before the start\n", i);
    EXPECT_LE(log.fullLog().size(), 300u + 100u);
    const std::string run = folder("run");
    // The lines kept in memory go into the file now, with the notice about the memory limit in
    // place of those that were left out.
    log.startIn(run);
    const std::string file = readAll(run + "favels-log.txt");
    EXPECT_TRUE(contains(file, "entry 0 before the start\n"));
    EXPECT_FALSE(contains(file, "entry 99 before the start"));
    EXPECT_TRUE(contains(file, "[the in-memory log reached 300 bytes"));
}

TEST_F(LogginRunTest, UnwritableFolderKeepsTheLogInMemory)
{
    Loggin log(folder("run") + "missing/");
    ::testing::internal::CaptureStdout();
    log(LOG_INFO, "kept anyway\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "no log file\n");
    EXPECT_TRUE(contains(log.fullLog(), "kept anyway\n"));
}

TEST(LogginFolder, LogDirectoryIsBelowTheUserDataFolder)
{
    const std::string home = testsupport::tempHome().toStdString();
    const std::string expected = home + "/.local/share/Favels3/";
    EXPECT_EQ(Loggin::logDirectory(), expected);
    for (const char* sub : {"export", "backups", "autosaves"})
        EXPECT_TRUE(fs::is_directory(expected + sub)) << sub;
    EXPECT_EQ(Loggin::logFileName(), expected + "favels-log.txt");
    EXPECT_EQ(Loggin::crashFileName(), expected + "favels-lockfile");
    EXPECT_EQ(Loggin::crashLogName(), expected + "favels-crash-log.txt");
}

TEST(LogginBlocks, StackTraceHoldsTheOpenBlocksOutermostFirst)
{
    EXPECT_TRUE(getScopedBlockStackTrace().empty());
    {
        ScopedBlock outer("outer");
        // The level given here, 5, does not keep the block out of the stack trace.
        ScopedBlock inner("inner", 5);
        // A name made at run time is the block's own copy, listed as it was made.
        std::string made = "made " + std::to_string(3);
        ScopedBlock madeBlock(made);
        made = "changed";
        EXPECT_EQ(getScopedBlockStackTrace(), (std::vector<std::string>{"outer", "inner", "made 3"}));
        const size_t before = Loggin::instance().fullLog().size();
        // The report goes to the process logger: the reason first, then a line for each open
        // block, numbered from 0 at the outermost.
        Util::debuggerBreak("cel %i is out of range", 4097);
        const std::string report = Loggin::instance().fullLog().substr(before);
        EXPECT_TRUE(contains(report, "WARN]  Debugger break called!  Reason:  cel 4097 is out of range\n  Stack highlights:\n"));
        EXPECT_TRUE(contains(report, "WARN]  0:  outer\n"));
        EXPECT_TRUE(contains(report, "WARN]  1:  inner\n"));
        EXPECT_TRUE(contains(report, "WARN]  2:  made 3\n"));
    }
    EXPECT_TRUE(getScopedBlockStackTrace().empty());
}

// The limit is exclusive and applies to the unrounded time: 2.0 seconds is not reported, while
// 2.00001 is, although the message shows it as 2.000s. A block at level 1, above the profiler's
// level 0, is not reported even after 2.5 seconds.
struct HangCase {
    double seconds;
    int level;
    bool reported;
};

class LogginHangTest : public ::testing::TestWithParam<HangCase> {};

TEST_P(LogginHangTest, BlocksOverTwoSecondsAreReported)
{
    const HangCase& c = GetParam();
    // Must exist before the block opens, so that start and end are both read from it; advance()
    // then stands in for real waiting.
    testsupport::SteppingClock clock;
    const size_t before = Loggin::instance().fullLog().size();
    {
        ScopedBlock block("slowStep", c.level);
        clock.advance(c.seconds);
    }
    const std::string after = Loggin::instance().fullLog().substr(before);
    char expected[64];
    std::snprintf(expected, sizeof expected, "WARN]  Hang detected on slowStep (%.3fs)\n", c.seconds);
    EXPECT_EQ(contains(after, expected), c.reported) << after;
}

// The process profiler is at level 0; hangs are reported whether or not it is enabled.
INSTANTIATE_TEST_SUITE_P(Hangs, LogginHangTest,
                         ::testing::Values(HangCase{2.5, 0, true}, HangCase{2.0, 0, false}, HangCase{2.00001, 0, true},
                                           HangCase{1.0, 0, false}, HangCase{1.9995, 0, false}, HangCase{2.5, 1, false}));

} // namespace
