#pragma once
// The timers and turbo state that the periodic update advances every tick.
// Seconds throughout.
struct TickState {
    static constexpr float kTurboDuration = 0.1f;
    // The autosave waits this long after start-up, and after each autosave while
    // the preference AutoSaveInterval is on the minutes of AutoSaveMinutes (1..120).
    static constexpr float kFirstAutosaveDelay = 10.0f;
    static constexpr float kAutosaveInterval = 60.0f;
    static float autosaveSeconds(int minutes)
    {
        return float(minutes < 1 ? 1 : minutes > 120 ? 120 : minutes) * kAutosaveInterval;
    }
    // Continuous animation repaints at most this often.
    static constexpr float kThrottledRedrawStep = 1.0f / 30.0f;

    float turboTime = 0.0f;
    bool turboPending = false;
    float autosaveCountdown = kFirstAutosaveDelay;
    float timeSinceAutosave = 0.0f;
    float warningAlpha = 0.0f;
    float timeSinceCelChange = 999.9f;
    float selectionAnimationTime = 0.0f;
    float canvasAspect = 0.0f;
    // A continuous animation wants a repaint at the next throttled step.
    bool needThrottledRedraw = false;
    // When the next throttled repaint may happen, on the profiler clock; < 0 unset.
    double nextThrottledDraw = -1.0;
    // Ticks since the GL context became ready, for the start-up report.
    int ticksWithGL = 0;
    // Developer flag: repaint on every tick (default setting "alwaysDoFullRedraw").
    bool alwaysRedraw = false;
};
