#pragma once
// The process-wide levelled log with crash detection, and the scope timers that
// report into it and into the block profiler.
#include "foundation/BufferedLogFile.h"

#include <atomic>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// Level bits of Loggin::operator().
enum LogLevel : int {
    LOG_SILENT = 0x01, // the call writes nothing
    LOG_INFO = 0x02,   // INFO, echoed only when mEchoInfo
    LOG_ECHO = 0x04,   // INFO unless a tag bit says otherwise; always echoed
    LOG_WARN = 0x08,
    LOG_ERROR = 0x10,
    LOG_TABLET = 0x40, // exactly 0x40: tablet lines, written only while tablet logging is on
};

struct QuickTimerBlock {
    std::string name;
    double seconds = 0.0;
};

// A log message written piece by piece into room bytes: each piece as printf's
// conversion of it writes it, and what does not fit is cut, as vsnprintf cuts it.
class LogMessage {
public:
    LogMessage(char* out, size_t room) : mStart(out), mAt(out), mEnd(out + room) {}

    // As %s: a null string as "(null)". Inline, so that a literal's length is known
    // where it is written.
    void put(const char* text)
    {
        text = text ? text : "(null)";
        putBytes(text, std::strlen(text));
    }
    // As %i, %u and %c.
    void put(int number) { putNumber(number); }
    void put(unsigned number) { putNumber(number); }
    void put(char c) { putBytes(&c, 1); }
    // The text up to its end or the stop character, copied as it is read (the pieces
    // of a format are short, and a library scan and copy apiece cost more than their
    // bytes); where it stopped.
    const char* putUntil(const char* text, char stop)
    {
        for (; *text != '\0' && *text != stop; ++text) {
            if (mAt != mEnd)
                *mAt++ = *text;
        }
        return text;
    }
    size_t length() const { return size_t(mAt - mStart); }

private:
    void putBytes(const char* bytes, size_t count)
    {
        // A piece that fits is copied at its own length: a literal's is known here,
        // and its copy takes a few moves instead of a call.
        const size_t room = size_t(mEnd - mAt);
        if (count <= room)
            std::memcpy(mAt, bytes, count);
        else
            std::memcpy(mAt, bytes, count = room);
        mAt += count;
    }
    // Written in place while the room holds any number; near the end, cut as text is.
    template <typename Number> void putNumber(Number number)
    {
        char digits[16];
        if (size_t(mEnd - mAt) >= sizeof digits)
            mAt = std::to_chars(mAt, mEnd, number).ptr;
        else
            putBytes(digits, size_t(std::to_chars(digits, digits + sizeof digits, number).ptr - digits));
    }

    char* const mStart;
    char* mAt;
    char* const mEnd;
};

// Bounds on what one run of the log keeps, so that a runaway log cannot fill the
// disk or memory.
struct LogLimits {
    size_t previousLogBytes = size_t(4) << 20; // the tail of the previous log read at start
    size_t logFileBytes = size_t(64) << 20;    // the log file stops growing here, with one notice
    size_t fullLogBytes = size_t(16) << 20;    // the in-memory log likewise
};

class Loggin {
public:
    // The logger of the process; built on first use, it touches no file until the
    // program's start-up starts it.
    static Loggin& instance();
    // The program's start-up: the process logger starts its run in logDirectory().
    static void start();

    // A logger that keeps its lines in memory (and echoes them) until it is started;
    // it reads, writes and removes no file before that.
    explicit Loggin(const LogLimits& limits = LogLimits());
    // A logger started in folder at once. Tests simulate runs with it.
    explicit Loggin(const std::string& folder, const LogLimits& limits = LogLimits());
    ~Loggin();
    Loggin(const Loggin&) = delete;
    Loggin& operator=(const Loggin&) = delete;

    // Writes one entry: the prefix "[%4.4f %10s]  " and the message as formatted.
    // Safe from any thread.
    void operator()(int level, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    // The same entry with its message given as its pieces in turn, each written as
    // LogMessage::put writes it: the line that "%s at %i\n" makes of "pen", 7 is
    // line(level, "pen", " at ", 7, "\n"). No format is read: for the lines written
    // at every step of an edit.
    template <typename... Pieces> void line(int level, const Pieces&... pieces)
    {
        if (!writes(level))
            return;
        // Put together where the call is, so that a literal's length and copy are known
        // there, in a buffer that nearly every line fits: an entry's whole buffer kept a
        // call from being inlined. A line that fills it is put together again in that one.
        char text[kShortMessageBytes];
        LogMessage message(text, sizeof text);
        (message.put(pieces), ...);
        if (message.length() < sizeof text)
            writeMessage(level, text, message.length());
        else
            writeLongLine(level, pieces...);
    }

    // Seconds on the profiler's clock, in steps of 10 microseconds.
    static float getCurrentTime();
    // The process logger has shut down.
    static bool allDone();

    static std::string logDirectory();
    static std::string logFileName();
    static std::string crashFileName();
    static std::string crashLogName();
    // Makes the next logDirectory() call compute the folder again; for tests, whose
    // home folder changes from one test to the next.
    static void forgetLogDirectory();

    // Starts the run in folder (ending in "/"): checks the previous run's files there,
    // replaces the log, writing the lines kept so far after the environment, and
    // writes the crash lock file. A logger starts once; later calls do nothing.
    void startIn(const std::string& folder);
    bool started() const { return mStarted; }

    // Writes the buffered lines to the file: the program does it once a tick, and a
    // reader of the file before shutDown() does it first. Until startupComplete() every
    // line is written at once.
    void flush();
    void startupComplete();
    bool findInCrashLog(const std::string& text) const;
    void shutDown();

    bool crashDetected() const { return mCrashDetected; }
    bool crashedDuringStartup() const { return mCrashedDuringStartup; }
    const std::string& previousLog() const { return mPreviousLog; }
    std::string fullLog() const;

    void setTabletLogging(bool on) { mTabletLogging = on; }
    bool tabletLogging() const { return mTabletLogging; }
    void setTabletContact(bool on) { mTabletContact = on ? 1 : 0; }
    void setTabletProximity(bool on) { mTabletProximity = on ? 1 : 0; }

    void addQuickTimer(const std::string& name, double seconds);

private:
    // The longest message and prefix of an entry, their terminators included.
    static constexpr size_t kMessageBytes = 16384;
    static constexpr size_t kPrefixBytes = 1024;
    // The messages that line() puts together on the caller's stack are shorter.
    static constexpr size_t kShortMessageBytes = 256;

    template <typename... Pieces> void writeLongLine(int level, const Pieces&... pieces)
    {
        char text[kMessageBytes];
        LogMessage message(text, kMessageBytes - 1);
        (message.put(pieces), ...);
        writeMessage(level, text, message.length());
    }
    // Writes the entry of a message of length bytes, at most kMessageBytes - 1.
    void writeMessage(int level, const char* message, size_t length);

    // Whether an entry of this level is written at all.
    bool writes(int level) const
    {
        return !mDone && !(level & LOG_SILENT) && (level != LOG_TABLET || mTabletLogging);
    }
    void readLockFile();
    void readPreviousLog();
    void startLogFile();
    // The prefix (seconds to four places, the tag; the tablet's flags) at entry; its length.
    size_t writePrefix(char* entry, int level) const;
    // entry holds length bytes: the prefix and then the message, which is echoed.
    void writeEntry(int level, const char* entry, size_t prefix, size_t length);
    void writeToFile(const char* text, size_t size);
    void keepInMemory(const char* entry, size_t size);

    std::string mLogPath;
    std::string mLockPath;
    std::string mCrashLogPath;
    const LogLimits mLimits;
    std::atomic<bool> mStarted{false};

    bool mEchoInfo = false;
    std::atomic<bool> mTabletLogging{false};
    std::atomic<uint8_t> mTabletContact{0};
    std::atomic<uint8_t> mTabletProximity{0};
    bool mEchoWarn = true;
    bool mEchoError = true;
    BufferedLogFile mLogFile;
    size_t mLogFileBytes = 0;
    bool mLogFileFull = false;
    std::vector<QuickTimerBlock> mQuickTimers;
    bool mCrashDetected = false;
    bool mCrashedDuringStartup = false;
    std::atomic<bool> mStartupReported{false};
    std::atomic<bool> mDone{false};
    std::string mPreviousLog;
    std::string mFullLog;
    bool mFullLogFull = false;
    mutable std::mutex mMutex; // the Qt message handler may log from any thread
};

// The names of the ScopedBlocks open on the calling thread, outermost first.
std::vector<std::string> getScopedBlockStackTrace();

// Time spent waiting for the user in modal dialogs since the start, which the hang
// detector leaves out of a block's time.
void addTimeWaitingForUser(float seconds);
float timeWaitingForUser();

// Times a named block in the profiler; a block that runs over 2 s, the time it waited
// for the user left out, is logged as a hang.
class ScopedBlock {
public:
    // name lives as long as the block, as a literal does: blocks are many, and most
    // are named by one, so the name is not copied.
    explicit ScopedBlock(const char* name, int level = 0);
    // A name made at run time; the block keeps its own copy.
    explicit ScopedBlock(const std::string& name, int level = 0);
    ~ScopedBlock();
    ScopedBlock(const ScopedBlock&) = delete;
    ScopedBlock& operator=(const ScopedBlock&) = delete;

private:
    friend std::vector<std::string> getScopedBlockStackTrace();
    void open(int level);

    std::string mMadeName; // only for a name made at run time
    const char* mName;
    // The block open on this thread when this one opened: the open blocks are a chain
    // from the innermost out, which a block joins and leaves at the cost of a pointer.
    const ScopedBlock* mOuter;
    uint64_t mStart = 0; // microseconds on the coarse clock
    float mWaitedBefore = 0.0f;
    bool mTimed = false;
};

// Collects a named duration that the log prints at shutdown.
class QuickTimer {
public:
    explicit QuickTimer(const std::string& name);
    ~QuickTimer();
    QuickTimer(const QuickTimer&) = delete;
    QuickTimer& operator=(const QuickTimer&) = delete;

private:
    std::string mName;
    float mStart = 0.0f;
};

namespace Util {
// A logged problem report with the stack of open blocks; never stops the program.
void debuggerBreak(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
} // namespace Util
