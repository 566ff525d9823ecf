#pragma once
// The main tick's clock: the time since the previous tick, whole for the model and
// the floating panels, capped for the dialogs and docks.
#include <functional>

class TickClock {
public:
    struct Step {
        float elapsed; // since the previous tick; 0.1 when the clock stepped back
        float dt;      // elapsed, at most kMaxStep
        bool third;    // this is the third tick
    };
    static constexpr float kMaxStep = 0.04f;
    static constexpr float kBackwardsStep = 0.1f;

    // The step of the tick at time now (seconds on the profiler clock); the first
    // tick's elapsed time is 0.
    Step next(float now);

private:
    int mTicks = 0;
    float mPrevious = 0.0f;
};

// Runs the model's share of a tick. An exception is printed to standard output and
// swallowed, so that the rest of the tick and the next one run as usual.
void runGuardedUpdate(const std::function<void()>& update);
