#include "foundation/WorkerPool.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace Util {

void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    const auto drain = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    // Only threads that are free now help: a busy pool never keeps the caller waiting
    // for work it has already done itself.
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int wanted = int(std::min<std::size_t>(count, std::size_t(std::max(pool.maxThreadCount(), 1)))) - 1;
    QSemaphore finished;
    int helpers = 0;
    for (; helpers < wanted; ++helpers) {
        if (!pool.tryStart([&] {
                drain();
                finished.release();
            }))
            break;
    }
    drain();
    finished.acquire(helpers);
}

} // namespace Util
