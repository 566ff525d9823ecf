#include "foundation/BufferedLogFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The open files the fatal-signal handler writes out; a slot holds one or is empty.
constexpr int kMaxOpenFiles = 8;
std::atomic<BufferedLogFile*> gOpenFiles[kMaxOpenFiles];

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction gPreviousActions[std::size(kFatalSignals)];

void track(BufferedLogFile* file)
{
    for (std::atomic<BufferedLogFile*>& slot : gOpenFiles) {
        BufferedLogFile* empty = nullptr;
        if (slot.compare_exchange_strong(empty, file))
            return;
    }
}

void untrack(BufferedLogFile* file)
{
    for (std::atomic<BufferedLogFile*>& slot : gOpenFiles) {
        BufferedLogFile* mine = file;
        slot.compare_exchange_strong(mine, nullptr);
    }
}

// Only write(2), sigaction(2) and raise(3): they may run in a signal handler.
void writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= size_t(written);
    }
}

// What standard output holds and has not written: glibc keeps it between these two
// pointers. Reading them takes no lock, which a crash may have left held.
void writeStandardOutput()
{
    const char* pending = stdout->_IO_write_base;
    const char* end = stdout->_IO_write_ptr;
    if (pending && end > pending)
        writeAll(STDOUT_FILENO, pending, size_t(end - pending));
}

} // namespace

void BufferedLogFile::onFatalSignal(int signalNumber)
{
    writeStandardOutput();
    for (std::atomic<BufferedLogFile*>& slot : gOpenFiles)
        if (BufferedLogFile* file = slot.load())
            file->writeBuffered();
    // The previous handler takes the signal, pending until this one returns, and with
    // it the faulting instruction's context.
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == signalNumber)
            sigaction(signalNumber, &gPreviousActions[i], nullptr);
    raise(signalNumber);
}

BufferedLogFile::~BufferedLogFile() { close(); }

bool BufferedLogFile::open(const std::string& path)
{
    close();
    mFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (mFd < 0)
        return false;
    if (!mBuffer)
        mBuffer.reset(new char[kCapacity]);
    track(this);
    return true;
}

void BufferedLogFile::write(const char* data, size_t size)
{
    if (mFd < 0)
        return;
    if (mUsed + size > kCapacity)
        flush();
    if (size > kCapacity) {
        writeAll(mFd, data, size);
        return;
    }
    std::memcpy(mBuffer.get() + mUsed.load(), data, size);
    mUsed += size;
}

void BufferedLogFile::flush()
{
    if (mFd >= 0)
        writeBuffered();
}

void BufferedLogFile::writeBuffered()
{
    const size_t used = mUsed;
    writeAll(mFd, mBuffer.get(), used);
    mUsed = 0;
}

void BufferedLogFile::close()
{
    if (mFd < 0)
        return;
    untrack(this);
    writeBuffered();
    ::close(mFd);
    mFd = -1;
}

void BufferedLogFile::flushOnFatalSignals()
{
    struct sigaction action = {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &action, &gPreviousActions[i]);
}
