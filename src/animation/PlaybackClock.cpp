/*
 * Moves the playback position from countdown to countdown and converts between exported and
 * authored frames. toggle sets position and countdown at a start, tick then advances them, and the
 * remaining methods just read them.
 */
#include "animation/PlaybackClock.h"

#include <algorithm>

PlaybackClock::Tick PlaybackClock::tick(float dt, const Rate& rate, bool looping)
{
    mCountdown -= dt;
    if (!(mCountdown < 0.0f && mPlaying))
        return Tick::Idle;
    // A playback held at its end still counts on here; shownPosition keeps the visible frame at
    // the last one.
    mPosition += 1.0f;
    Tick result = Tick::Stepped;
    if (mPosition >= float(rate.exported)) {
        // Without looping the last frame holds until the countdown is a second late.
        if (!(mCountdown < -1.0f || looping))
            return Tick::Idle;
        mPosition = 0.0f;
        if (!looping)
            result = Tick::Ended;
    }
    // A lag of more than one step is dropped rather than caught up.
    mCountdown = float(double(mCountdown) + step(rate));
    if (mCountdown < 0.0f)
        mCountdown = float(step(rate));
    return result;
}

int PlaybackClock::toggle(int currentFrame, const Rate& rate)
{
    const int scale = rate.tweening + 1;
    // With tweening 1, position 7 is authored frame 3, read before the switch below overwrites the
    // position.
    const int shown = int(shownPosition(rate)) / scale;
    mPlaying = !mPlaying;
    mPosition = mPlaying && currentFrame == rate.frames - 1 ? 0.0f : float(currentFrame * scale);
    if (!mPlaying)
        return shown;
    mCountdown = float(step(rate));
    return -1;
}

float PlaybackClock::shownPosition(const Rate& rate) const
{
    return std::min(mPosition, float(std::max(rate.exported - 1, 0)));
}

float PlaybackClock::shownFrame(const Rate& rate, float at) const
{
    if (!mPlaying)
        return -1.0f;
    return (at != -1.0f ? at : shownPosition(rate)) / float(rate.tweening + 1);
}
