#include "render/GLWidgetTabletFilter.h"

#include "foundation/Loggin.h"

#include <cmath>

namespace {
// Samples closer together than this are never processed.
constexpr float kMinInterval = 0.01f;
// Below this interval only a touching pen's samples are processed.
constexpr float kHoverInterval = 0.02f;
// Samples that moved less than this over position, pressure and time together.
constexpr float kMinChange = 0.5f;
} // namespace

TabletFilter::Verdict TabletFilter::canIgnoreTabletEvent(float x, float y, float pressure)
{
    const bool contact = pressure != 0.0f;
    const float now = Loggin::getCurrentTime();
    const Sample sample{x, y, 100.0f * pressure + (contact ? 1.0f : 0.0f), now};
    if (contact != mLastContact) {
        mLastContact = contact;
        mLastEvent = sample;
        return ContactChanged;
    }
    const float dt = sample.time - mLastEvent.time;
    if (dt < kMinInterval)
        return Ignore;
    if (dt < kHoverInterval)
        return contact ? Process : Ignore;
    const float dx = sample.x - mLastEvent.x, dy = sample.y - mLastEvent.y;
    const float dp = sample.pressureTerm - mLastEvent.pressureTerm;
    if (std::sqrt(dx * dx + dy * dy + dp * dp + dt * dt) < kMinChange)
        return Ignore;
    mLastEvent = sample;
    if (now - mLastProcessTime < kMinInterval)
        return Ignore;
    mLastProcessTime = now;
    if (now - mLastMouseTime > kMinInterval || contact) {
        mLastMouseTime = now;
        return Process;
    }
    return Ignore;
}
