/*
 * A fixed display scale of 1, and a sleep that ignores times which come to no whole microsecond.
 */
#include "foundation/UtilDisplay.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace Util {

float getDPIScaling() { return 1.0f; }

void sleep(float seconds)
{
    const auto microseconds = static_cast<int64_t>(double(seconds) * 1e6);
    if (microseconds > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

} // namespace Util
