/*
 * Adds up the memory a load keeps and its largest temporary step, for comparison with a limit
 * worked out once from physical memory unless an override is set.
 */
#include "foundation/LoadBudget.h"

#include "foundation/UtilStrings.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>

#include <unistd.h>

namespace {

std::atomic<uint64_t> gOverride{0};

uint64_t physicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGE_SIZE);
    // sysconf answers -1 on failure; the test comes before the casts, which would turn that into a
    // huge size.
    return pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : 0;
}

// Sizes come from outside: a sum saturates instead of wrapping round to a small one.
uint64_t saturatingAdd(uint64_t a, uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

uint64_t megabytes(uint64_t bytes)
{
    return (bytes + (uint64_t(1) << 20) - 1) >> 20;
}

} // namespace

uint64_t LoadBudget::limit()
{
    if (const uint64_t forced = gOverride.load())
        return forced;
    // The override is read before this cached value, so setting or clearing it takes effect at the
    // next call.
    static const uint64_t machine = [] {
        const uint64_t memory = physicalMemory();
        // A machine with 8 GiB gets 4 GiB; one with 64 GiB is capped at 16 GiB.
        return memory == 0 ? kUnknownMemoryBytes : std::min(memory / kShareOfMemory, kMaxBytes);
    }();
    return machine;
}

void LoadBudget::overrideLimit(uint64_t bytes)
{
    gOverride.store(bytes);
}

void LoadBudget::keep(uint64_t bytes)
{
    mKept = saturatingAdd(mKept, bytes);
}

void LoadBudget::pass(uint64_t bytes)
{
    mLargestStep = std::max(mLargestStep, bytes);
}

void LoadBudget::addSideBySide(const std::vector<LoadBudget>& parts, size_t together)
{
    std::vector<uint64_t> steps;
    steps.reserve(parts.size());
    for (const LoadBudget& part : parts) {
        keep(part.mKept);
        steps.push_back(part.mLargestStep);
    }
    // together may exceed the number of parts, and partial_sort needs its middle inside the range.
    const size_t counted = std::min(together, steps.size());
    // Steps 5, 9 and 2 with together 2 give 9 + 5 = 14.
    std::partial_sort(steps.begin(), steps.begin() + std::ptrdiff_t(counted), steps.end(), std::greater<uint64_t>());
    uint64_t step = 0;
    for (size_t i = 0; i < counted; ++i)
        step = saturatingAdd(step, steps[i]);
    // The sum competes with the largest step so far rather than adding to it.
    pass(step);
}

uint64_t LoadBudget::needed() const
{
    return saturatingAdd(mKept, mLargestStep);
}

std::string LoadBudget::refusal(const char* receiver) const
{
    return Util::swf("it needs %llu MB, more than this editor can give %s (%llu MB)",
                     (unsigned long long)megabytes(needed()), receiver, (unsigned long long)megabytes(limit()));
}
