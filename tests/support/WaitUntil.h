#pragma once
// Waiting without sleeping: runs the event loop in short turns until a condition holds,
// the way the program's own ticks poll its requests.
#include <functional>

namespace testsupport {

// True once condition() holds; false when timeoutMs passed first.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

} // namespace testsupport
