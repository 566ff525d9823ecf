/*
 * Sizes a cell grid against a memory budget, halving sides until it fits.
 */
#include "document/GridMemory.h"

#include <algorithm>
#include <cstdint>

#include <unistd.h>

namespace GridMemory {

uint64_t bytesFor(int width, int height)
{
    return uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0)) * kBytesPerCell;
}

QMath::IVec2 fit(int width, int height, uint64_t budget)
{
    // Over budget, 1000 x 200 becomes 500 x 200, 250 x 200, 128 x 200, then 128 x 128, which is
    // returned even if still too large.
    while (bytesFor(width, height) > budget && (width > kMinSide || height > kMinSide)) {
        if (width >= height && width > kMinSide)
            width = std::max(kMinSide, width / 2);
        else
            height = std::max(kMinSide, height / 2);
    }
    return QMath::IVec2(width, height);
}

uint64_t defaultBudget()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) / 2 : UINT64_MAX;
}

} // namespace GridMemory
