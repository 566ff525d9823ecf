// The buffered log file: bytes reach the file at flush, at close, when the buffer is
// full, and from a fatal signal's handler, which also writes what standard output
// holds; what reaches it is exactly what was written.
#include "foundation/BufferedLogFile.h"

#include "foundation/StandardOutput.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class BufferedLogFileTest : public ::testing::Test {
protected:
    std::string path = testsupport::tempHome().toStdString() + "/buffered.txt";
};

TEST_F(BufferedLogFileTest, LinesWaitForTheFlushAndArriveUnchanged)
{
    BufferedLogFile file;
    ASSERT_TRUE(file.open(path));
    file.write("first line\n");
    file.write(std::string("a\0b\n", 4));
    EXPECT_EQ(readAll(path), "");
    file.flush();
    EXPECT_EQ(readAll(path), std::string("first line\na\0b\n", 15));
    file.write("after the flush");
    file.close();
    file.write("after the close");
    EXPECT_EQ(readAll(path), std::string("first line\na\0b\nafter the flush", 30));
}

TEST_F(BufferedLogFileTest, TextLongerThanTheBufferIsKeptWholeAndInOrder)
{
    std::string expected;
    {
        BufferedLogFile file;
        ASSERT_TRUE(file.open(path));
        for (int i = 0; i < 20000; ++i) {
            const std::string line = "entry " + std::to_string(i) + "\n";
            file.write(line);
            expected += line;
        }
        const std::string huge(200000, 'x');
        file.write(huge);
        expected += huge;
        file.write("last\n");
        expected += "last\n";
    }
    EXPECT_EQ(readAll(path), expected);
}

TEST_F(BufferedLogFileTest, OpeningEmptiesTheFileAndAFolderThatIsMissingFails)
{
    std::ofstream(path) << "the previous run";
    BufferedLogFile file;
    ASSERT_TRUE(file.open(path));
    file.flush();
    EXPECT_EQ(readAll(path), "");
    EXPECT_FALSE(file.open(testsupport::tempHome().toStdString() + "/missing/folder/log.txt"));
    EXPECT_FALSE(file.isOpen());
}

// A child process logs and dies of the signal; its unflushed lines must be in the file.
class BufferedLogFileCrashTest : public BufferedLogFileTest, public ::testing::WithParamInterface<int> {
protected:
    // Runs work in a child process, which must die of the test's signal.
    template <typename Work>
    void dieInAChild(Work work)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            work();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child outlived its signal";
    }
    void die() const
    {
        if (GetParam() == SIGABRT)
            std::abort();
        raise(GetParam());
    }
};

TEST_P(BufferedLogFileCrashTest, AFatalSignalWritesTheBufferedLinesFirst)
{
    dieInAChild([this] {
        BufferedLogFile file;
        if (!file.open(path))
            _exit(2);
        BufferedLogFile::flushOnFatalSignals();
        file.write("the last line before the crash\n");
        die();
    });
    EXPECT_EQ(readAll(path), "the last line before the crash\n");
}

// Also what standard output, fully buffered, holds: the last lines a crash printed.
TEST_P(BufferedLogFileCrashTest, AFatalSignalWritesWhatStandardOutputHolds)
{
    std::fflush(stdout); // so that the child has nothing of the parent's to write
    dieInAChild([this] {
        const int printed = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (printed < 0 || dup2(printed, STDOUT_FILENO) < 0)
            _exit(2);
        StandardOutput::bufferFully();
        BufferedLogFile::flushOnFatalSignals();
        std::printf("printed before the crash: %i\n", 7);
        std::fputs("and a line without its end", stdout);
        die();
    });
    EXPECT_EQ(readAll(path), "printed before the crash: 7\nand a line without its end");
}

INSTANTIATE_TEST_SUITE_P(Signals, BufferedLogFileCrashTest, ::testing::Values(SIGABRT, SIGSEGV, SIGBUS));

} // namespace
