#pragma once
// The timeline's playback clock: a position counted in exported frames that moves
// one exported frame whenever the countdown of the main window's tick runs out. It
// starts at the current frame and hands back the frame it shows when stopped; the
// tables and the canvas read the authored frame it shows, fractional with tweening.

class PlaybackClock {
public:
    // What the clock reads of the document.
    struct Rate {
        float fps = 12.0f;  // authored frames per second
        int tweening = 0;   // in-between exported frames per authored frame
        int frames = 1;     // authored frames
        int exported = 1;   // total exported frames
    };
    enum class Tick { Idle, Stepped, Ended };

    // Counts dt seconds down; Stepped when the position moved (a looping playback
    // wraps at the exported count), Ended when a playback without looping has held
    // its last frame a second past the end. At most one step per tick.
    Tick tick(float dt, const Rate& rate, bool looping);
    // Starts at the current frame (at 0 from the last frame) or stops; a stop returns
    // the authored frame last shown, a start -1.
    int toggle(int currentFrame, const Rate& rate);
    // The authored frame shown (at exported frame at, unless -1), -1 while stopped.
    float shownFrame(const Rate& rate, float at) const;

    bool playing() const { return mPlaying; }
    float position() const { return mPosition; }
    float countdown() const { return mCountdown; }

private:
    static double step(const Rate& rate) { return 1.0 / double(rate.fps) / double(rate.tweening + 1); }
    // The position, held at the last exported frame once past it.
    float shownPosition(const Rate& rate) const;

    float mPosition = 0.0f;
    float mCountdown = 0.0f;
    bool mPlaying = false;
};
