#include "foundation/WorkerPool.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Util {

void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work)
{
    // The standard library's atomics and locks carry the hand-over both ways (the
    // caller's data to the helpers, their results back), where the thread sanitizer
    // sees it.
    std::atomic<std::size_t> next;
    next.store(0, std::memory_order_release);
    const auto drain = [&] {
        for (std::size_t i = next.fetch_add(1, std::memory_order_acq_rel); i < count;
             i = next.fetch_add(1, std::memory_order_acq_rel))
            work(i);
    };
    std::mutex lock;
    std::condition_variable allDone;
    int running = 0;
    // Only threads that are free now help: a busy pool never keeps the caller waiting
    // for work it has already done itself.
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int wanted = int(std::min(count, parallelWays())) - 1;
    for (int helper = 0; helper < wanted; ++helper) {
        {
            const std::lock_guard<std::mutex> hold(lock);
            ++running;
        }
        const bool started = pool.tryStart([&] {
            drain();
            const std::lock_guard<std::mutex> hold(lock);
            if (--running == 0)
                allDone.notify_one();
        });
        if (!started) {
            const std::lock_guard<std::mutex> hold(lock);
            --running;
            break;
        }
    }
    drain();
    std::unique_lock<std::mutex> wait(lock);
    allDone.wait(wait, [&] { return running == 0; });
}

std::size_t parallelWays()
{
    return std::size_t(std::max(QThreadPool::globalInstance()->maxThreadCount(), 1));
}

} // namespace Util
