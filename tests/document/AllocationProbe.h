#pragma once
// Measures the largest single heap allocation and the sum of all allocations made
// while a probe lives, through the sanitizer's allocation hooks; builds without
// them cannot tell.
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook registration (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                          void (*free_hook)(const volatile void*));
#define FAVELS_ALLOCATION_PROBE 1
#endif

class AllocationProbe {
public:
    AllocationProbe()
    {
        install();
        largestBytes().store(0);
        totalBytes().store(0);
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
    static void install()
    {
#ifdef FAVELS_ALLOCATION_PROBE
        static const bool installed = [] {
            __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree);
            return true;
        }();
        (void)installed;
#endif
    }
    static void onMalloc(const volatile void*, size_t size)
    {
        if (!armed().load(std::memory_order_relaxed))
            return;
        totalBytes().fetch_add(size, std::memory_order_relaxed);
        size_t seen = largestBytes().load(std::memory_order_relaxed);
        while (size > seen && !largestBytes().compare_exchange_weak(seen, size))
        {
        }
    }
    static void onFree(const volatile void*) {}
};
