#pragma once
// Small facts about the display and the running thread.
namespace Util {

// The scale factor for user-interface sizes.
float getDPIScaling();
// Suspends the calling thread, in whole microseconds; nothing for a time of 0 or less.
void sleep(float seconds);

} // namespace Util
