#pragma once
// The block profiler: call counts and times of named blocks per cycle (one main
// window tick) and since the last reset, with text reports. Its microsecond clock
// is also the clock of the log.
#include <atomic>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace quickprof {

enum TimeFormat { SECONDS = 0, MILLISECONDS = 1, MICROSECONDS = 2, PERCENT = 3 };

// The clock the profiler reads, in microseconds. The system's is monotonic, so that
// setting the wall clock back never makes a block look negative or hung. Tests
// install their own to step time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t microseconds() const = 0;
};

// Installs the clock that every profiler (and so the log) reads; null restores the
// system clock. The caller keeps the clock alive while it is installed.
void setClock(const Clock* clock);
uint64_t clockMicroseconds();
// The same clock read to a few milliseconds (the installed clock as it is), at a small
// part of the cost: for the hang detector, which times every block.
uint64_t coarseClockMicroseconds();

struct BlockTimes {
    uint64_t blockStart = 0; // microseconds on the profiler clock
    uint64_t cycleTime = 0;  // spent in the block during the current cycle
    double average = 0.0;    // microseconds per cycle, smoothed
    uint64_t total = 0;      // since the block was created or the profiler reset
    int calls = 0;
};

struct BlockPointer {
    std::unique_ptr<BlockTimes> times;
    std::string name;
};

class Profiler {
public:
    // Inline: every ScopedBlock asks for it twice.
    static Profiler& instance()
    {
        static Profiler profiler;
        return profiler;
    }

    // Tests build their own profilers; the program uses instance().
    Profiler();
    ~Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    // Enables the profiler; only the first call counts. The calling thread owns it:
    // blocks opened or closed on other threads are not recorded.
    void init(double smoothing, const std::string& outputFile, unsigned long printPeriod, TimeFormat format);
    void beginBlock(std::string_view name);
    // The end of a block: adds the time since its start to its cycle time and total.
    void closeBlock(std::string_view name);
    void endCycle();
    // The debug menu's reset: level 2, times counted from now, every block removed.
    void reset();

    std::string getSortedSummary(TimeFormat format, float threshold) const;
    std::string getFilteredSummary(const std::string& filter, TimeFormat format) const;
    std::string getSortedFilteredSummary(const std::string& filter, bool exclude, TimeFormat format, float threshold) const;
    const BlockTimes* getProfileBlock(const std::string& name) const;

    // Microseconds since the clock start.
    uint64_t getTimeMicroseconds() const;
    uint64_t clockStart() const { return mClockStart; }
    uint64_t cycleStart() const { return mCycleStart; }
    uint64_t lastCycleDuration() const { return mLastCycleDuration; }
    bool enabled() const { return mEnabled; }
    int level() const { return mLevel; }
    void setLevel(int level) { mLevel = level; }

private:
    bool ownsCallingThread() const;
    uint64_t elapsedSince(uint64_t time) const;
    BlockTimes* findBlock(std::string_view name) const;
    double valueOf(const BlockTimes& block, TimeFormat format) const;
    std::string sortedReport(const std::string* filter, bool exclude, TimeFormat format, float threshold,
                             const char* lineFormat) const;
    void writeOutputLine();

    uint64_t mResetTime = 0;
    int mLevel = 0;
    std::atomic<bool> mEnabled{false};
    uint64_t mClockStart = 0;
    uint64_t mCycleStart = 0;
    uint64_t mLastCycleDuration = 0;
    std::map<uint32_t, BlockPointer> mBlocks;
    std::ofstream mOutputFile;
    bool mHeaderPending = true;
    double mSmoothingFactor = 0.0;
    uint64_t mPrintPeriod = 1;
    TimeFormat mPrintFormat = SECONDS;
    uint64_t mCycleCounter = 0;
    bool mFirstCycle = true;
    std::thread::id mOwner;
};

} // namespace quickprof
