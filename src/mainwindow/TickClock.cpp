/*
 * Turns clock readings into steps, and runs an update so that its exceptions stay inside the call.
 */
#include "mainwindow/TickClock.h"

#include <cstdio>
#include <exception>

TickClock::Step TickClock::next(float now)
{
    const bool first = mTicks == 0;
    bool third = false;
    // The count stops at 3, so third is true for one tick and the counter can't overflow.
    if (mTicks < 3)
        third = ++mTicks == 3;
    if (first)
        mPrevious = now;
    float elapsed = now - mPrevious;
    // A clock going from 5.2 back to 5.0 gives elapsed 0.1 and dt 0.04; the next step counts from
    // 5.0.
    if (elapsed < 0.0f)
        elapsed = kBackwardsStep;
    mPrevious = now;
    return {elapsed, elapsed > kMaxStep ? kMaxStep : elapsed, third};
}

void runGuardedUpdate(const std::function<void()>& update)
{
    try {
        update();
    } catch (const std::exception& e) {
        std::printf("got an exception:  %s\n", e.what());
    } catch (...) {
        std::printf("caught an exception on update\n");
    }
}
