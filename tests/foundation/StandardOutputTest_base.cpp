// Standard output fully buffered: what is printed during a turn of an event loop,
// the log's echo among it, reaches a reader through a pipe once the loop is about to
// wait, a nested (modal) loop's wait included, and arrives with its bytes and order
// unchanged, also past a full buffer.
#include "foundation/StandardOutput.h"

#include "foundation/Loggin.h"
#include "support/TempHome.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Standard output sent to fd (fully buffered) while it lives, then back where it was.
class RedirectedStdout {
public:
    explicit RedirectedStdout(int fd) : mSaved(dup(STDOUT_FILENO))
    {
        StandardOutput::bufferFully();
        // On a stream already used (gtest's report) glibc writes the first write after
        // the new buffer straight out; this one goes to the report, as an empty line.
        std::fputs("\n", stdout);
        std::fflush(stdout);
        dup2(fd, STDOUT_FILENO);
    }
    ~RedirectedStdout()
    {
        std::fflush(stdout);
        dup2(mSaved, STDOUT_FILENO);
        close(mSaved);
    }
    RedirectedStdout(const RedirectedStdout&) = delete;
    RedirectedStdout& operator=(const RedirectedStdout&) = delete;

private:
    int mSaved;
};

// The read end of a pipe that standard output writes into; reads never wait.
class StdoutPipe {
public:
    StdoutPipe() : mEnds(makePipe()), mRedirect(mEnds.write) { close(mEnds.write); }
    ~StdoutPipe() { close(mEnds.read); }

    // What has reached the pipe since the last read.
    std::string read() const
    {
        std::string text;
        char chunk[4096];
        for (ssize_t n; (n = ::read(mEnds.read, chunk, sizeof chunk)) > 0;)
            text.append(chunk, size_t(n));
        return text;
    }

private:
    struct Ends {
        int read = -1;
        int write = -1;
    };
    static Ends makePipe()
    {
        int fds[2] = {-1, -1};
        EXPECT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
        return {fds[0], fds[1]};
    }

    Ends mEnds;
    RedirectedStdout mRedirect;
};

// Calls reader each time the loops of this thread are about to wait, after the flush
// that flushWhenIdle connected first.
QMetaObject::Connection onIdle(QObject& context, const std::function<void()>& reader)
{
    return QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &context,
                            reader);
}

// What the pipe held during a turn of a loop, in a nested loop the turn ran (a modal
// dialog's) once it was about to wait, and once the outer loop was.
struct TurnReads {
    std::string duringTheTurn, inTheNestedLoop, atTheEnd;
};

TurnReads runATurnThatPrints()
{
    TurnReads reads;
    StdoutPipe output;
    const QMetaObject::Connection flushing = StandardOutput::flushWhenIdle(*QAbstractEventDispatcher::instance());
    Loggin log;
    QEventLoop loop;
    bool turnDone = false;
    QTimer::singleShot(0, &loop, [&] {
        log(LOG_ECHO, "turn %i\n", 1);
        std::printf("printed\n");
        reads.duringTheTurn = output.read();
        QEventLoop dialog;
        onIdle(dialog, [&] {
            reads.inTheNestedLoop = output.read();
            dialog.quit();
        });
        dialog.exec();
        log(LOG_WARN, "after the %s\n", "dialog");
        turnDone = true;
    });
    onIdle(loop, [&] {
        if (!turnDone)
            return;
        reads.atTheEnd = output.read();
        loop.quit();
    });
    loop.exec();
    QObject::disconnect(flushing);
    return reads;
}

TEST(StandardOutput, WhatATurnPrintsReachesAPipeOnceTheLoopIsAboutToWaitAlsoInANestedLoop)
{
    const TurnReads reads = runATurnThatPrints();
    EXPECT_EQ(reads.duringTheTurn, "") << "a line was written out at once";
    EXPECT_EQ(reads.inTheNestedLoop, "turn 1\nprinted\n");
    EXPECT_EQ(reads.atTheEnd, "after the dialog\n");
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StandardOutput, BytesArriveAsWrittenAndInOrderPastAFullBuffer)
{
    const std::string path = testsupport::tempHome().toStdString() + "/stdout.txt";
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    std::string expected;
    {
        RedirectedStdout redirect(file);
        Loggin log;
        for (int i = 0; i < 5000; ++i) {
            log(LOG_ECHO, "entry %i of %s\n", i, "the log");
            std::printf("printed %i\n", i);
            expected += "entry " + std::to_string(i) + " of the log\nprinted " + std::to_string(i) + "\n";
        }
        const std::string huge(200000, 'x');
        std::fwrite(huge.data(), 1, huge.size(), stdout);
        log(LOG_ECHO, "last\n");
        expected += huge + "last\n";
    }
    close(file);
    EXPECT_EQ(readAll(path), expected);
}

} // namespace
