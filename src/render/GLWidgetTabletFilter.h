#pragma once
// The canvas's rate filter for pen samples: drops samples that come too fast or
// repeat the previous one, so that a pen's flood of events does not outrun the
// tools. Time is the profiler's clock, so tests can step it.

class TabletFilter {
public:
    enum Verdict {
        ContactChanged = 0, // the pen touched or left the tablet: process
        Process = 1,
        Ignore = 2,
    };

    // The verdict on a sample at widget pixels (x, y) with pen pressure 0..1, taken now.
    Verdict canIgnoreTabletEvent(float x, float y, float pressure);

private:
    struct Sample {
        float x = 0.0f, y = 0.0f;
        float pressureTerm = 0.0f; // 100 × pressure, plus 1 while touching
        float time = 0.0f;
    };

    Sample mLastEvent;
    bool mLastContact = false;
    float mLastProcessTime = 0.0f;
    float mLastMouseTime = 0.0f;
};
