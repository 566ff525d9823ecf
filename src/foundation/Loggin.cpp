#include "foundation/Loggin.h"

#include "foundation/Profiler.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

#include <QDir>

#include <unistd.h>

extern char** environ;

namespace {

const char* const kLockText = "This file is to help Favels detect app crashes.\n  It will be deleted when the program exits.";
const char* const kStartupLine = "startup complete";
constexpr float kHangSeconds = 2.0f;
constexpr size_t kNoticeBytes = 256; // the longest notice that a limit was reached

std::atomic<Loggin*> gProcessLogger{nullptr};
std::atomic<bool> gDoneLoggin{false};

std::mutex gLogDirectoryMutex;
std::string gLogDirectory;

// The innermost open ScopedBlock of each thread, the head of its chain of open
// blocks. A plain pointer needs no set-up or destruction, so reaching it costs no
// check and blocks in static destructors are listed too.
thread_local const ScopedBlock* gInnermostBlock = nullptr;

std::atomic<float> gTimeWaitingForUser{0.0f};

// timeWaitingForUser() as the blocks of this file read it: the exported function is
// called through the symbol table, and every block reads it twice.
float waitedSoFar() { return gTimeWaitingForUser; }

// Microseconds on the coarse clock as seconds: a hang lasts seconds, and blocks are many.
double seconds(uint64_t microseconds) { return double(microseconds) * 1e-6; }

// Whether a block that ran from start to now, waiting for the user waited seconds, is
// short of a hang by far more than the seconds' rounding, so that the exact figure need
// not be worked out: nearly every block is. Below 2^50 microseconds a clock reading in
// seconds is out by well under a microsecond.
bool surelyNoHang(uint64_t start, uint64_t now, float waited)
{
    constexpr uint64_t kMarginMicroseconds = 1000;
    constexpr uint64_t kShortMicroseconds = uint64_t(kHangSeconds * 1e6f) - kMarginMicroseconds;
    return now >= start && now < (uint64_t(1) << 50) && now - start < kShortMicroseconds && waited >= 0.0f;
}

// Only these variables reach the log, each by its exact name: what explains a
// display or locale problem, never the rest of the environment, which may hold secrets.
bool environmentVariableIsLogged(const char* entry)
{
    static const char* const kLogged[] = {
        "LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
        "LC_MESSAGES", "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION",
        "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORM",
        "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
        "QT_ENABLE_HIGHDPI_SCALING", "QT_XCB_GL_INTEGRATION", "QT_OPENGL", "QT_STYLE_OVERRIDE",
        "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER", "MESA_GL_VERSION_OVERRIDE", "MESA_GLSL_VERSION_OVERRIDE",
        "MESA_LOADER_DRIVER_OVERRIDE"};
    const char* equals = std::strchr(entry, '=');
    if (!equals)
        return false;
    const std::string name(entry, equals);
    for (const char* logged : kLogged)
        if (name == logged)
            return true;
    return false;
}

std::string environmentListing()
{
    std::string listing;
    for (char** entry = environ; entry && *entry; ++entry)
        if (environmentVariableIsLogged(*entry))
            listing.append(*entry).append("\n");
    return listing;
}

// $XDG_DATA_HOME, or its usual place in the home folder when it is unset or relative.
std::string userDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    return QDir::homePath().toLocal8Bit().toStdString() + "/.local/share";
}

void makeFolder(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
}

std::string logNotice(const char* what, size_t limit)
{
    char notice[kNoticeBytes];
    std::snprintf(notice, sizeof notice, "[the %s reached %zu bytes; later entries are left out of it]\n", what, limit);
    return notice;
}

// Room for a log of limit bytes and the notice after it, made at its first line: a
// log grown by doubling copied what it held into fresh memory at every step, which
// cost more than the lines themselves. The pages are only taken as lines fill them.
// Without the room the log grows as it can.
void reserveLog(std::string& log, size_t limit)
{
    try {
        log.reserve(limit + kNoticeBytes);
    } catch (const std::exception&) {
    }
}

// The highest of INFO, WARN and ERROR that the level asks for.
const char* tagFor(int level)
{
    if (level & LOG_ERROR)
        return "ERROR";
    if (level & LOG_WARN)
        return "WARN";
    return "INFO";
}

// "[%llu.%04u %10s]  " written by hand into size bytes: every line carries it, and
// printf's parsing of the format was most of the cost of a short line.
size_t writePlainPrefix(char* entry, size_t size, unsigned long long seconds, unsigned places, const char* tag)
{
    char* out = entry;
    *out++ = '[';
    out = std::to_chars(out, entry + size, seconds).ptr;
    *out++ = '.';
    for (unsigned unit = 1000; unit > 0; unit /= 10)
        *out++ = char('0' + places / unit % 10);
    const size_t tagLength = std::strlen(tag);
    out = std::fill_n(out, 1 + (tagLength < 10 ? 10 - tagLength : 0), ' ');
    out = std::copy_n(tag, tagLength, out);
    out = std::copy_n("]  ", 3, out);
    return size_t(out - entry);
}

constexpr int kNotPlain = -2;

// What vsnprintf writes for a format whose conversions are all a bare %s, %i, %d, %u,
// %c or %%, written without it: its set-up was most of the cost of a log line. Any
// other conversion (a flag, a width, a precision, a length, a float), or a null
// string, answers kNotPlain, and vsnprintf formats the message from its arguments.
int formatPlainly(char* out, size_t size, const char* format, va_list args)
{
    LogMessage message(out, size - 1); // the last byte for the terminator
    for (const char* from = format;;) {
        const char* percent = message.putUntil(from, '%');
        if (*percent == '\0')
            break;
        switch (percent[1]) {
        case 's':
            if (const char* text = va_arg(args, const char*))
                message.putUntil(text, '\0');
            else
                return kNotPlain;
            break;
        case 'i':
        case 'd':
            message.put(va_arg(args, int));
            break;
        case 'u':
            message.put(va_arg(args, unsigned));
            break;
        case 'c':
            message.put(char(va_arg(args, int)));
            break;
        case '%':
            message.put('%');
            break;
        default:
            return kNotPlain;
        }
        from = percent + 2;
    }
    out[message.length()] = '\0';
    return int(message.length());
}

} // namespace

Loggin& Loggin::instance()
{
    static Loggin logger;
    static const bool registered = (gProcessLogger = &logger, true);
    (void)registered;
    return logger;
}

void Loggin::start() { instance().startIn(logDirectory()); }

Loggin::Loggin(const LogLimits& limits) : mLimits(limits)
{
    // The log clock is the profiler's, which must outlive every logger.
    quickprof::Profiler::instance();
}

Loggin::Loggin(const std::string& folder, const LogLimits& limits) : Loggin(limits) { startIn(folder); }

Loggin::~Loggin()
{
    shutDown();
    if (gProcessLogger == this)
        gProcessLogger = nullptr;
}

void Loggin::startIn(const std::string& folder)
{
    if (mStarted || mDone)
        return;
    mLogPath = folder + "favels-log.txt";
    mLockPath = folder + "favels-lockfile";
    mCrashLogPath = folder + "favels-crash-log.txt";
    readLockFile();
    readPreviousLog();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        startLogFile();
        mStarted = true;
    }
    if (FILE* lock = std::fopen(mLockPath.c_str(), "w")) {
        std::fputs(kLockText, lock);
        std::fclose(lock);
    }
}

void Loggin::readLockFile()
{
    std::ifstream lock(mLockPath);
    mCrashDetected = lock.is_open();
    if (!mCrashDetected)
        return;
    mCrashedDuringStartup = true;
    for (std::string line; std::getline(lock, line);) {
        if (line == kStartupLine) {
            std::printf("We crashed, but after startup\n");
            mCrashedDuringStartup = false;
        }
    }
    std::printf("Lockfile detected at %s!  favels may have crashed\n", mLockPath.c_str());
}

// Reads the tail of the previous log (whole lines, each ended by "\n") and, after a
// crash, keeps it as the crash log.
void Loggin::readPreviousLog()
{
    std::ifstream old(mLogPath, std::ios::binary | std::ios::ate);
    if (!old.is_open())
        return;
    const std::streamoff size = old.tellg();
    const std::streamoff limit = static_cast<std::streamoff>(mLimits.previousLogBytes);
    std::string skipped;
    if (size > limit) {
        // Start at a line boundary: the line that the cut falls into is dropped.
        old.seekg(size - limit - 1);
        std::getline(old, skipped);
    } else {
        old.seekg(0);
    }
    for (std::string line; std::getline(old, line);)
        mPreviousLog.append(line).append("\n");
    if (!mCrashDetected)
        return;
    if (FILE* crash = std::fopen(mCrashLogPath.c_str(), "wb")) {
        std::fwrite(mPreviousLog.data(), 1, mPreviousLog.size(), crash);
        std::fclose(crash);
    }
}

void Loggin::startLogFile()
{
    std::remove(mLogPath.c_str());
    if (!mLogFile.open(mLogPath)) {
        std::printf("ahhh can't open logfile at %s\n", mLogPath.c_str());
        return;
    }
    const std::string listing = environmentListing();
    mLogFile.write(listing);
    mLogFileBytes = listing.size();
    writeToFile(mFullLog.data(), mFullLog.size());
    mLogFile.flush();
    std::printf("Using log file %s\n", mLogPath.c_str());
}

void Loggin::operator()(int level, const char* format, ...)
{
    if (!writes(level))
        return;
    // The prefix and the message in one buffer: a script logs every line it runs.
    char entry[kPrefixBytes + kMessageBytes];
    const size_t prefix = writePrefix(entry, level);
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    int written = formatPlainly(entry + prefix, kMessageBytes, format, args);
    if (written == kNotPlain)
        written = std::vsnprintf(entry + prefix, kMessageBytes, format, again);
    va_end(again);
    va_end(args);
    writeEntry(level, entry, prefix, prefix + std::min(size_t(std::max(written, 0)), kMessageBytes - 1));
}

void Loggin::writeMessage(int level, const char* message, size_t length)
{
    char entry[kPrefixBytes + kMessageBytes];
    const size_t prefix = writePrefix(entry, level);
    std::memcpy(entry + prefix, message, length);
    writeEntry(level, entry, prefix, prefix + length);
}

size_t Loggin::writePrefix(char* entry, int level) const
{
    // The seconds with four places, in whole numbers: cheaper than formatting a float.
    const unsigned long long tenThousandths = (quickprof::Profiler::instance().getTimeMicroseconds() + 50) / 100;
    const unsigned long long seconds = tenThousandths / 10000;
    const unsigned places = unsigned(tenThousandths % 10000);
    const char* tag = level == LOG_TABLET ? "TABLET" : tagFor(level);
    if (!(level & LOG_TABLET))
        return writePlainPrefix(entry, kPrefixBytes, seconds, places, tag);
    const int length = std::snprintf(entry, kPrefixBytes, "[%llu.%04u %10s P=%i C=%i]  ", seconds, places, tag,
                                     int(mTabletProximity), int(mTabletContact));
    return std::min(size_t(std::max(length, 0)), kPrefixBytes - 1);
}

void Loggin::writeEntry(int level, const char* entry, size_t prefix, size_t length)
{
    const bool tabletOnly = level == LOG_TABLET;
    const bool echo = !tabletOnly
        && ((level & LOG_ECHO) || ((level & LOG_INFO) && mEchoInfo) || ((level & LOG_WARN) && mEchoWarn)
            || ((level & LOG_ERROR) && mEchoError));
    // Out of memory the line is dropped: a log call never ends the program.
    try {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mDone)
            return;
        // Standard output buffers the echo; the program writes it out when it goes idle.
        if (echo)
            std::fwrite(entry + prefix, 1, length - prefix, stdout);
        if (mStarted)
            writeToFile(entry, length);
        keepInMemory(entry, length);
        // Until start-up is reported every line reaches the file at once: the next start
        // reads a crash during start-up from it.
        if (!mStartupReported && !tabletOnly)
            mLogFile.flush();
    } catch (const std::bad_alloc&) {
    }
}

void Loggin::writeToFile(const char* text, size_t size)
{
    if (!mLogFile.isOpen()) {
        std::printf("no log file\n");
        return;
    }
    if (mLogFileFull || size == 0)
        return;
    if (mLogFileBytes + size > mLimits.logFileBytes) {
        mLogFile.write(logNotice("log file", mLimits.logFileBytes));
        mLogFileFull = true;
        return;
    }
    mLogFile.write(text, size);
    mLogFileBytes += size;
}

// Bounded, so that lines logged before start-up, or in a runaway loop, cannot fill memory.
void Loggin::keepInMemory(const char* entry, size_t size)
{
    if (mFullLogFull)
        return;
    if (mFullLog.size() + size > mLimits.fullLogBytes) {
        mFullLogFull = true;
        mFullLog += logNotice("in-memory log", mLimits.fullLogBytes);
        return;
    }
    if (mFullLog.empty())
        reserveLog(mFullLog, mLimits.fullLogBytes);
    mFullLog.append(entry, size);
}

std::string Loggin::fullLog() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFullLog;
}

float Loggin::getCurrentTime()
{
    const uint64_t tens = quickprof::Profiler::instance().getTimeMicroseconds() / 10;
    return static_cast<float>(static_cast<double>(tens) * 0.00001);
}

bool Loggin::allDone() { return gDoneLoggin; }

std::string Loggin::logDirectory()
{
    std::lock_guard<std::mutex> lock(gLogDirectoryMutex);
    if (gLogDirectory.empty()) {
        const std::string folder = userDataFolder() + "/Favels3/";
        makeFolder(folder);
        for (const char* sub : {"export", "backups", "autosaves"})
            makeFolder(folder + sub);
        gLogDirectory = folder;
    }
    return gLogDirectory;
}

void Loggin::forgetLogDirectory()
{
    std::lock_guard<std::mutex> lock(gLogDirectoryMutex);
    gLogDirectory.clear();
}

std::string Loggin::logFileName() { return logDirectory() + "favels-log.txt"; }
std::string Loggin::crashFileName() { return logDirectory() + "favels-lockfile"; }
std::string Loggin::crashLogName() { return logDirectory() + "favels-crash-log.txt"; }

void Loggin::flush()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLogFile.flush();
}

void Loggin::startupComplete()
{
    if (mStartupReported)
        return;
    (*this)(LOG_ECHO, "Logger:  Startup complete\n");
    mStartupReported = true;
    if (!mStarted)
        return;
    if (FILE* lock = std::fopen(mLockPath.c_str(), "a")) {
        std::fprintf(lock, "\n%s\n", kStartupLine);
        std::fclose(lock);
    }
}

bool Loggin::findInCrashLog(const std::string& text) const
{
    return mCrashDetected && mPreviousLog.find(text) != std::string::npos;
}

void Loggin::addQuickTimer(const std::string& name, double seconds)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mQuickTimers.push_back({name, seconds});
}

void Loggin::shutDown()
{
    if (mDone)
        return;
    std::vector<QuickTimerBlock> timers;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        timers = mQuickTimers;
    }
    std::stable_sort(timers.begin(), timers.end(),
                     [](const QuickTimerBlock& a, const QuickTimerBlock& b) { return a.seconds < b.seconds; });
    (*this)(LOG_INFO, "Shutting down logger.\n");
    for (const QuickTimerBlock& timer : timers)
        if (timer.seconds > 0.005)
            (*this)(LOG_INFO, "%-40s:  %f ms\n", timer.name.c_str(), timer.seconds * 1000.0);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLogFile.close();
        mDone = true;
    }
    if (gProcessLogger == this)
        gDoneLoggin = true;
    if (!mStarted)
        return;
    std::printf("deleting lock file at %s\n", mLockPath.c_str());
    const int removal = std::remove(mLockPath.c_str()) == 0 ? 0 : -1;
    std::printf("lockfile removal:  %i\n", removal);
    std::fflush(stdout);
}

std::vector<std::string> getScopedBlockStackTrace()
{
    std::vector<std::string> names;
    for (const ScopedBlock* block = gInnermostBlock; block; block = block->mOuter)
        names.emplace_back(block->mName);
    std::reverse(names.begin(), names.end());
    return names;
}

void addTimeWaitingForUser(float seconds) { gTimeWaitingForUser = gTimeWaitingForUser + seconds; }
float timeWaitingForUser() { return waitedSoFar(); }

ScopedBlock::ScopedBlock(const char* name, int level) : mName(name), mOuter(gInnermostBlock)
{
    open(level);
}

ScopedBlock::ScopedBlock(const std::string& name, int level)
    : mMadeName(name), mName(mMadeName.c_str()), mOuter(gInnermostBlock)
{
    open(level);
}

void ScopedBlock::open(int level)
{
    gInnermostBlock = this;
    quickprof::Profiler& profiler = quickprof::Profiler::instance();
    if (profiler.level() < level)
        return;
    // Only an enabled profiler records blocks; asked first, the name is not measured
    // for nothing.
    if (profiler.enabled())
        profiler.beginBlock(mName);
    mStart = quickprof::coarseClockMicroseconds();
    mWaitedBefore = waitedSoFar();
    mTimed = true;
}

ScopedBlock::~ScopedBlock()
{
    gInnermostBlock = mOuter;
    if (!mTimed)
        return;
    if (quickprof::Profiler& profiler = quickprof::Profiler::instance(); profiler.enabled())
        profiler.closeBlock(mName);
    const uint64_t now = quickprof::coarseClockMicroseconds();
    const float waited = waitedSoFar() - mWaitedBefore;
    if (surelyNoHang(mStart, now, waited))
        return;
    const double elapsed = seconds(now) - seconds(mStart) - double(waited);
    if (elapsed > kHangSeconds)
        Loggin::instance()(LOG_WARN, "Hang detected on %s (%.3fs)\n", mName, elapsed);
}

QuickTimer::QuickTimer(const std::string& name) : mName(name), mStart(Loggin::getCurrentTime()) {}

QuickTimer::~QuickTimer()
{
    Loggin::instance().addQuickTimer(mName, static_cast<double>(Loggin::getCurrentTime() - mStart));
}

namespace Util {

void debuggerBreak(const char* format, ...)
{
    Loggin& log = Loggin::instance();
    if (std::strlen(format) <= 7000) {
        char reason[8192];
        va_list args;
        va_start(args, format);
        std::vsnprintf(reason, sizeof reason, format, args);
        va_end(args);
        log(LOG_WARN, "Debugger break called!  Reason:  %s\n  Stack highlights:\n", reason);
    }
    const std::vector<std::string> stack = getScopedBlockStackTrace();
    for (size_t i = 0; i < stack.size(); ++i)
        log(LOG_WARN, "%i:  %s\n", static_cast<int>(i), stack[i].c_str());
}

} // namespace Util
