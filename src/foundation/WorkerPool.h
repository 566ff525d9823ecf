#pragma once
// Independent pieces of work spread over the shared thread pool and the calling
// thread. Each piece must touch only what belongs to its own index and must not
// throw; the call returns when every piece is done.
#include <cstddef>
#include <functional>

namespace Util {

void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work);
// The most pieces forEachInParallel runs at once: one per thread of the pool, the
// caller counted as one of them.
std::size_t parallelWays();

} // namespace Util
