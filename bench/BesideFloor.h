#pragma once
// A figure and its floor, the least work that gives the same answer, timed in the
// same run so that their ratio holds on a busy machine.
#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

// Times a query and its floor alternately over the same inputs, one batch each per
// iteration; the iteration time is the query's.
template <typename Query, typename Floor>
inline void timeBesideFloor(benchmark::State& state, int itemsPerIteration, Query query, Floor floor)
{
    using Clock = std::chrono::steady_clock;
    double queryTime = 0, floorTime = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        floor();
        const Clock::time_point middle = Clock::now();
        query();
        const Clock::time_point end = Clock::now();
        const double spent = std::chrono::duration<double>(end - middle).count();
        floorTime += std::chrono::duration<double>(middle - start).count();
        queryTime += spent;
        state.SetIterationTime(spent);
    }
    const double items = double(state.iterations()) * itemsPerIteration;
    state.counters["query_ns"] = queryTime / items * 1e9;
    state.counters["floor_ns"] = floorTime / items * 1e9;
    state.counters["ratio"] = queryTime / floorTime;
    state.SetItemsProcessed(int64_t(items));
}

} // namespace bench
