/*
 * Times named blocks between beginBlock and closeBlock, folds each cycle's sum into a smoothed
 * average in endCycle, and formats averages for the output file and totals for the text reports.
 * Blocks sit in a map keyed by a hash of their name, so the file's columns and the unsorted report
 * come in ascending hash order. init comes first: until then the block and cycle calls return at
 * once and the text reports are empty. Block times are offsets from mClockStart, not raw clock
 * values. The free clock functions share one installable clock, and the profiler reads the finer
 * of the two.
 */
#include "foundation/Profiler.h"

#include "foundation/BinaryData.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include <time.h>

namespace quickprof {
namespace {

// Null means the system clock. It is atomic because setClock may run while other threads read the
// time.
std::atomic<const Clock*> gClock{nullptr};

// Longer names are cut so that a report line keeps its numbers within its buffer.
constexpr size_t kMaxReportName = 900;

void report(const std::string& message) { std::printf("[QuickProf error] %s\n", message.c_str()); }

uint32_t hashOf(std::string_view name)
{
    return Util::hashData(reinterpret_cast<const unsigned char*>(name.data()), static_cast<int64_t>(name.size()));
}

const char* unitOf(TimeFormat format)
{
    switch (format) {
    case SECONDS: return "s";
    case MILLISECONDS: return "ms";
    case MICROSECONDS: return "us";
    case PERCENT: return "%";
    }
    return "";
}

// Microseconds in the format's unit; percent is relative to span (0 when span is 0).
double convert(double microseconds, TimeFormat format, uint64_t span)
{
    switch (format) {
    case SECONDS: return microseconds / 1000000.0;
    case MILLISECONDS: return microseconds / 1000.0;
    case MICROSECONDS: return microseconds;
    // Example: 500000 us within a span of 2000000 us gives 25.
    case PERCENT: return span == 0 ? 0.0 : microseconds * 100.0 / static_cast<double>(span);
    }
    return 0.0;
}

bool nameMatches(const std::string& name, const std::string* filter, bool exclude)
{
    // A null filter lets every name through. With filter "draw" and exclude set, "drawMap" is
    // dropped and "sound" stays.
    return !filter || ((name.find(*filter) != std::string::npos) != exclude);
}

} // namespace

void setClock(const Clock* clock) { gClock.store(clock); }

uint64_t clockMicroseconds()
{
    if (const Clock* clock = gClock.load())
        return clock->microseconds();
    // The monotonic clock that steady_clock reads, asked directly as the coarse one is:
    // every log line reads it.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The seconds are widened before multiplying so that the product is 64-bit. Example: 3 s and
    // 4567890 ns give 3004567 us; the rest of a microsecond is cut off.
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

uint64_t coarseClockMicroseconds()
{
    if (const Clock* clock = gClock.load())
        return clock->microseconds();
    timespec now{};
    // Where the coarse clock is refused, the finer one stands in. Both count from the same
    // starting point, so the readings stay comparable.
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0)
        return clockMicroseconds();
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

Profiler::Profiler() : mClockStart(clockMicroseconds()) {}

Profiler::~Profiler() = default;

uint64_t Profiler::getTimeMicroseconds() const
{
    const uint64_t now = clockMicroseconds();
    // The values are unsigned, so a clock that reads earlier than the start, as after setClock
    // installs one counting from 0, would wrap to a huge time. It gives 0 instead.
    return now > mClockStart ? now - mClockStart : 0;
}

// The argument is an offset as returned by getTimeMicroseconds, not a reading of
// clockMicroseconds.
uint64_t Profiler::elapsedSince(uint64_t time) const
{
    const uint64_t now = getTimeMicroseconds();
    return now > time ? now - time : 0;
}

// init stores mOwner before it sets mEnabled, so a thread that sees the flag set also sees the
// finished owner.
bool Profiler::ownsCallingThread() const { return mEnabled && std::this_thread::get_id() == mOwner; }

void Profiler::init(double smoothing, const std::string& outputFile, unsigned long printPeriod, TimeFormat format)
{
    if (mEnabled) {
        report("Cannot init the profiler multiple times.");
        return;
    }
    mOwner = std::this_thread::get_id();
    mResetTime = 0;
    if (smoothing > 0.0) {
        // This is the weight of the old average. Example: smoothing 10 gives exp(-0.1), about
        // 0.905, so a new cycle counts for about 9.5%. With 0 the average is just the latest
        // cycle.
        mSmoothingFactor = std::exp(-1.0 / smoothing);
    } else {
        if (smoothing < 0.0)
            report("Smoothing parameter must be >= 0. Using 0.");
        mSmoothingFactor = 0.0;
    }
    if (!outputFile.empty())
        mOutputFile.open(outputFile, std::ios::out | std::ios::trunc);
    if (printPeriod == 0) {
        report("Print period must be >= 1. Using 1.");
        printPeriod = 1;
    }
    mPrintPeriod = printPeriod;
    mPrintFormat = format;
    // The clock start moves first because the cycle start on the next line is measured from it. A
    // reset time of 0 then means this same moment.
    mClockStart = clockMicroseconds();
    mCycleStart = getTimeMicroseconds();
    // Set last, once everything the other methods rely on is in place.
    mEnabled = true;
}

BlockTimes* Profiler::findBlock(std::string_view name) const
{
    auto it = mBlocks.find(hashOf(name));
    return it == mBlocks.end() ? nullptr : it->second.times.get();
}

void Profiler::beginBlock(std::string_view name)
{
    if (!ownsCallingThread())
        return;
    if (name.empty()) {
        report("Cannot allow unnamed profile blocks.");
        return;
    }
    // Creates an empty entry on first use; its times and name are filled in just below.
    BlockPointer& entry = mBlocks[hashOf(name)];
    if (!entry.times) {
        entry.times = std::make_unique<BlockTimes>();
        entry.name = name;
    }
    entry.times->calls++;
    // Read last, so that finding or creating the entry is not charged to the block.
    entry.times->blockStart = getTimeMicroseconds();
}

void Profiler::closeBlock(std::string_view name)
{
    if (!ownsCallingThread())
        return;
    BlockTimes* block = findBlock(name);
    // A reset between begin and close removes the entry; the close then records nothing.
    if (!block)
        return;
    const uint64_t spent = elapsedSince(block->blockStart);
    block->cycleTime += spent;
    block->total += spent;
}

void Profiler::endCycle()
{
    if (!ownsCallingThread())
        return;
    // Taken before the averages are worked out, as writeOutputLine uses it as the span for
    // percentages.
    mLastCycleDuration = elapsedSince(mCycleStart);
    for (auto& [hash, entry] : mBlocks) {
        BlockTimes& block = *entry.times;
        const double cycle = static_cast<double>(block.cycleTime);
        // Example: with factor 0.9, an old average of 1000 and a cycle of 2000 give 200 + 900 =
        // 1100. The first cycle has no earlier average and is taken whole.
        block.average = mFirstCycle ? cycle : cycle * (1.0 - mSmoothingFactor) + mSmoothingFactor * block.average;
        block.cycleTime = 0;
    }
    mFirstCycle = false;
    // With a period of 3, lines are written at cycles 1, 4 and 7: the counter goes back to 0 at
    // each line and is raised just after.
    if (mOutputFile.is_open() && mCycleCounter % mPrintPeriod == 0) {
        mCycleCounter = 0;
        writeOutputLine();
    }
    mCycleCounter++;
    // Read again here so that the time spent averaging and writing does not count towards the next
    // cycle.
    mCycleStart = getTimeMicroseconds();
}

void Profiler::writeOutputLine()
{
    if (mHeaderPending) {
        mOutputFile << "# t(s)";
        for (const auto& [hash, entry] : mBlocks)
            mOutputFile << ' ' << hash << '(' << unitOf(mPrintFormat) << ')';
        mOutputFile << '\n';
        mHeaderPending = false;
    }
    // The first column is in seconds whatever the print format is.
    mOutputFile << static_cast<double>(elapsedSince(mResetTime)) / 1000000.0;
    // Percentages here are shares of the last cycle, while valueOf measures against the whole time
    // since the reset.
    for (const auto& [hash, entry] : mBlocks)
        mOutputFile << ' ' << convert(entry.times->average, mPrintFormat, mLastCycleDuration);
    mOutputFile << '\n';
    mOutputFile.flush();
}

void Profiler::reset()
{
    mLevel = 2;
    mCycleStart = getTimeMicroseconds();
    mResetTime = mCycleStart;
    // This frees the BlockTimes, so pointers obtained from getProfileBlock must not be used after
    // a reset.
    mBlocks.clear();
}

double Profiler::valueOf(const BlockTimes& block, TimeFormat format) const
{
    return convert(static_cast<double>(block.total), format, elapsedSince(mResetTime));
}

std::string Profiler::sortedReport(const std::string* filter, bool exclude, TimeFormat format, float threshold,
                                   const char* lineFormat) const
{
    if (!mEnabled)
        return std::string();
    // Blocks with the same value share one place; the later one in key order stays.
    std::map<float, const BlockPointer*> byValue;
    for (const auto& [hash, entry] : mBlocks) {
        if (nameMatches(entry.name, filter, exclude))
            byValue[static_cast<float>(valueOf(*entry.times, format))] = &entry;
    }
    std::string text;
    // The map runs in ascending order, so the most expensive blocks come last.
    for (auto it = byValue.begin(); it != byValue.end(); ++it) {
        // The threshold applies to percentages only; other units list every matching block.
        if (format == PERCENT && it->first < threshold)
            continue;
        const BlockTimes& block = *it->second->times;
        const std::string label = it->second->name.substr(0, kMaxReportName) + ":";
        // Example: a total of 3000 us over 4 calls gives 0.75 ms.
        const double msPerCall = block.calls > 0 ? static_cast<double>(block.total) / 1000.0 / block.calls : 0.0;
        char line[1024];
        // lineFormat must take a string, a double, a string, a double and an int, in this order.
        std::snprintf(line, sizeof line, lineFormat, label.c_str(), static_cast<double>(it->first), unitOf(format),
                      msPerCall, block.calls);
        if (it != byValue.begin())
            text += "\n";
        text += line;
    }
    return text;
}

std::string Profiler::getSortedSummary(TimeFormat format, float threshold) const
{
    return sortedReport(nullptr, false, format, threshold, "%-48s\t%.2f%s (%.2f ms)(%i calls)");
}

std::string Profiler::getSortedFilteredSummary(const std::string& filter, bool exclude, TimeFormat format,
                                               float threshold) const
{
    return sortedReport(&filter, exclude, format, threshold, "%-48s   %.2f%s (%.2f ms)  (%i calls)");
}

std::string Profiler::getFilteredSummary(const std::string& filter, TimeFormat format) const
{
    if (!mEnabled)
        return std::string();
    std::ostringstream text;
    for (auto it = mBlocks.begin(); it != mBlocks.end(); ++it) {
        if (it->second.name.find(filter) == std::string::npos)
            continue;
        const BlockTimes& block = *it->second.times;
        if (it != mBlocks.begin())
            text << '\n';
        // The value is per call, unlike in the sorted reports: 20% over 4 calls prints 5. An entry
        // is created by beginBlock, which counts the call at once, so there is a call to divide
        // by.
        text << it->first << ": " << valueOf(block, format) / block.calls << ' ' << unitOf(format);
    }
    return text.str();
}

const BlockTimes* Profiler::getProfileBlock(const std::string& name) const
{
    const BlockTimes* found = nullptr;
    for (const auto& [hash, entry] : mBlocks) {
        // Compares the stored names in full instead of going through the hash. The profiler keeps
        // ownership of the result, and an unknown name gives null after a report.
        if (entry.name == name)
            found = entry.times.get();
    }
    if (!found)
        report("The profile block named '" + name + "' does not exist.");
    return found;
}

} // namespace quickprof
