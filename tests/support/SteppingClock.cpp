/*
 * Keeps the profiler's time in whole microseconds, rounding seconds to the nearest, so
 * advance(0.5) adds 500000; the object is the installed clock from construction to destruction.
 */
#include "support/SteppingClock.h"

#include <cmath>

namespace testsupport {

SteppingClock::SteppingClock(double startSeconds)
    : mNow(quickprof::Profiler::instance().clockStart() + static_cast<uint64_t>(std::llround(startSeconds * 1e6)))
{
    quickprof::setClock(this);
}

SteppingClock::~SteppingClock() { quickprof::setClock(nullptr); }

void SteppingClock::advance(double seconds) { advanceMicroseconds(static_cast<uint64_t>(std::llround(seconds * 1e6))); }

void SteppingClock::advanceMicroseconds(uint64_t microseconds) { mNow += microseconds; }

} // namespace testsupport
