/*
 * The counters are static and shared by the whole process, so a probe object carries no state of
 * its own. Making a probe registers the hooks if needed, clears the marks, takes the live bytes as
 * its baseline and arms the counting last; destroying it only disarms. Probes must therefore not
 * overlap: a second one would restart the first one's figures, and the first to go would stop the
 * counting for both. Where the hooks are absent the figures stay 0, so a test has to ask
 * available() before it relies on them.
 */
#pragma once
// Measures the largest single heap allocation, the sum of all allocations made
// while a probe lives and the most heap bytes live at once beyond those live when
// it was made, through the sanitizer's allocation hooks; builds without them
// cannot tell.
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook registration (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                          void (*free_hook)(const volatile void*));
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define FAVELS_ALLOCATION_PROBE 1
#endif

class AllocationProbe {
public:
    AllocationProbe()
    {
        install();
        largestBytes().store(0);
        totalBytes().store(0);
        startBytes().store(liveBytes());
        peakBytes().store(liveBytes());
        armed().store(true);
    }
    ~AllocationProbe() { armed().store(false); }

    static bool available()
    {
#ifdef FAVELS_ALLOCATION_PROBE
        return true;
#else
        return false;
#endif
    }
    size_t largest() const { return largestBytes().load(); }
    size_t total() const { return totalBytes().load(); }
    // With 1000 bytes live at the start and 1300 at the highest point, this gives 300.
    size_t peak() const { return peakBytes().load() - startBytes().load(); }

private:
    static std::atomic<bool>& armed()
    {
        static std::atomic<bool> on{false};
        return on;
    }
    static std::atomic<size_t>& largestBytes()
    {
        static std::atomic<size_t> bytes{0};
        return bytes;
    }
    static std::atomic<size_t>& totalBytes()
    {
        static std::atomic<size_t> bytes{0};
        return bytes;
    }
    static std::atomic<size_t>& startBytes()
    {
        static std::atomic<size_t> bytes{0};
        return bytes;
    }
    static std::atomic<size_t>& peakBytes()
    {
        static std::atomic<size_t> bytes{0};
        return bytes;
    }
    static size_t liveBytes()
    {
#ifdef FAVELS_ALLOCATION_PROBE
        return __sanitizer_get_current_allocated_bytes();
#else
        return 0;
#endif
    }
    static void raise(std::atomic<size_t>& mark, size_t value)
    {
        // A failed exchange reloads seen, so the loop ends once value is stored or another thread
        // has stored one at least as large. That is why the body is empty.
        size_t seen = mark.load(std::memory_order_relaxed);
        while (value > seen && !mark.compare_exchange_weak(seen, value))
        {
        }
    }
    static void install()
    {
#ifdef FAVELS_ALLOCATION_PROBE
        // The static local makes registration happen once per process. A second registration would
        // call onMalloc twice for each allocation and double the total.
        static const bool installed = [] {
            __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree);
            return true;
        }();
        (void)installed;
#endif
    }
    // This runs inside the allocator, so it must not allocate; it touches only atomics and the
    // runtime's own byte count.
    static void onMalloc(const volatile void*, size_t size)
    {
        if (!armed().load(std::memory_order_relaxed))
            return;
        totalBytes().fetch_add(size, std::memory_order_relaxed);
        raise(largestBytes(), size);
        raise(peakBytes(), liveBytes());
    }
    // Frees need no bookkeeping, as the live count comes from the runtime and a fall cannot raise
    // the peak.
    static void onFree(const volatile void*) {}
};
