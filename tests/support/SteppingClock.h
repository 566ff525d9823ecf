#pragma once
// A profiler clock that only moves when the test says so. While it is installed the
// profiler's and the log's time read exactly what the test stepped to.
#include "foundation/Profiler.h"

#include <atomic>
#include <cstdint>

namespace testsupport {

class SteppingClock : public quickprof::Clock {
public:
    // Installs itself at the process profiler's time startSeconds.
    explicit SteppingClock(double startSeconds = 0.0);
    ~SteppingClock() override;
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

    void advance(double seconds);
    void advanceMicroseconds(uint64_t microseconds);

    uint64_t microseconds() const override { return mNow; }

private:
    std::atomic<uint64_t> mNow;
};

} // namespace testsupport
