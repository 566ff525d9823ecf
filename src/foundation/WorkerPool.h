#pragma once
// Independent pieces of work spread over the shared thread pool and the calling
// thread. Each piece must touch only what belongs to its own index and must not
// throw; the call returns when every piece is done.
#include <cstddef>
#include <functional>

namespace Util {

void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work);

} // namespace Util
