#pragma once
// The process-wide levelled log with crash detection, and the scope timers that
// report into it and into the block profiler.
#include <cstdint>
#include <cstdio>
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

class Loggin {
public:
    static Loggin& instance();

    // Writes one entry: the prefix "[%4.4f %10s]  " and the message as formatted.
    void operator()(int level, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;

    static float getCurrentTime();
    static bool allDone();

    static std::string logDirectory();
    static std::string logFileName();
    static std::string crashFileName();
    static std::string crashLogName();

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

    ~Loggin();
    Loggin(const Loggin&) = delete;
    Loggin& operator=(const Loggin&) = delete;

private:
    Loggin();

    bool mEchoInfo = false;
    bool mTabletLogging = false;
    uint8_t mTabletContact = 0;
    uint8_t mTabletProximity = 0;
    bool mEchoWarn = true;
    bool mEchoError = true;
    FILE* mLogFile = nullptr;
    std::vector<QuickTimerBlock> mQuickTimers;
    bool mCrashDetected = false;
    bool mCrashedDuringStartup = false;
    bool mStartupReported = false;
    std::string mPreviousLog;
    std::string mFullLog;
    mutable std::mutex mMutex; // the Qt message handler may log from any thread
};

// The names of the profiled blocks that are open, outermost first.
std::vector<std::string> getScopedBlockStackTrace();

// Times a named block in the profiler; a block that runs over 2 s is logged as a hang.
class ScopedBlock {
public:
    explicit ScopedBlock(const std::string& name, int level = 0);
    ~ScopedBlock();
    ScopedBlock(const ScopedBlock&) = delete;
    ScopedBlock& operator=(const ScopedBlock&) = delete;

private:
    std::string mName;
    float mStart = -1.0f;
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
