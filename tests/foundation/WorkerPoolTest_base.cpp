// The worker pool: every piece runs once and is done when the call returns, whether
// the pool's threads are free or all busy, and over many short calls back to back.
#include "foundation/WorkerPool.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Runs forEachInParallel over count pieces, each adding its index + 1 to its own slot,
// and checks every slot took its piece once.
void expectEachPieceOnce(std::size_t count)
{
    std::vector<std::size_t> tally(count, 0);
    Util::forEachInParallel(count, [&tally](std::size_t i) { tally[i] += i + 1; });
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(tally[i], i + 1) << "piece " << i << " of " << count;
}

// Holds every thread of the global pool until released.
class BusyPool {
public:
    BusyPool()
    {
        QThreadPool& pool = *QThreadPool::globalInstance();
        while (pool.tryStart([this] {
            std::unique_lock<std::mutex> wait(mLock);
            ++mHeld;
            mChanged.notify_all();
            mChanged.wait(wait, [this] { return mReleased; });
        })) {
            std::unique_lock<std::mutex> wait(mLock);
            ++mStarted;
            mChanged.wait(wait, [this] { return mHeld == mStarted; });
        }
    }
    ~BusyPool()
    {
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mReleased = true;
        }
        mChanged.notify_all();
        QThreadPool::globalInstance()->waitForDone();
    }
    int held()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return mHeld;
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    int mStarted = 0;
    int mHeld = 0;
    bool mReleased = false;
};

TEST(WorkerPoolTest, EveryPieceRunsOnceAndIsDoneWhenTheCallReturns)
{
    const std::size_t ways = Util::parallelWays();
    ASSERT_GE(ways, 1u);
    for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(2), ways, ways + 1, std::size_t(1000)})
        expectEachPieceOnce(count);
}

TEST(WorkerPoolTest, WithEveryThreadBusyTheCallerRunsEveryPieceItself)
{
    BusyPool busy;
    EXPECT_EQ(busy.held(), QThreadPool::globalInstance()->maxThreadCount());
    expectEachPieceOnce(64);
}

// Short calls back to back, each on pieces of its own stack: no helper may touch a
// call's pieces after it has returned (the sanitizers' build sees any touch), and
// each call sees exactly its own pieces done.
TEST(WorkerPoolTest, ShortCallsBackToBackEachRunTheirOwnPiecesOnce)
{
    std::atomic<int> wrongRuns{0};
    for (int call = 0; call < 2000; ++call) {
        int tally[4] = {0, 0, 0, 0};
        Util::forEachInParallel(4, [&tally, &wrongRuns](std::size_t i) {
            if (++tally[i] != 1)
                ++wrongRuns;
        });
        for (const int done : tally)
            ASSERT_EQ(done, 1) << "call " << call;
    }
    EXPECT_EQ(wrongRuns.load(), 0);
}

} // namespace
