/*
 * Polls the condition between short event-loop turns, so queued events and timers can make it
 * true.
 */
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace testsupport {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    constexpr int kTurnMs = 5;
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (clock.hasExpired(timeoutMs))
            return false;
        QEventLoop turn;
        QTimer::singleShot(kTurnMs, &turn, &QEventLoop::quit);
        turn.exec();
    }
    return true;
}

} // namespace testsupport
