#pragma once
// All outlined cells of a cel or of the move buffer, keyed by cell (row, then
// column), with the ordered draw list that drawing walks without touching the map.
#include "document/Outline.h"
#include "document/OutlineGeometry.h"

#include <map>
#include <memory>
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

// Blocks of one size carved from chunks, a freed block kept for the next: a map's
// nodes all have one size, and a map read from a record takes thousands at once.
// A block of another size comes from the heap.
class OutlineBlocks {
public:
    void* take(size_t bytes, size_t align)
    {
        if (mBlockBytes == 0)
            mBlockBytes = rounded(bytes);
        if (!pooled(bytes, align))
            return ::operator new(bytes);
        if (mFree)
            return std::exchange(mFree, *static_cast<void**>(mFree));
        if (mLeft == 0) {
            mChunks.emplace_back(new std::max_align_t[kChunkBlocks * mBlockBytes / kAlign]);
            mNext = reinterpret_cast<unsigned char*>(mChunks.back().get());
            mLeft = kChunkBlocks;
        }
        --mLeft;
        return std::exchange(mNext, mNext + mBlockBytes);
    }
    void give(void* block, size_t bytes, size_t align) noexcept
    {
        if (!pooled(bytes, align))
            return ::operator delete(block);
        *static_cast<void**>(block) = mFree;
        mFree = block;
    }

private:
    static constexpr size_t kAlign = alignof(std::max_align_t);
    static constexpr size_t kChunkBlocks = 64;

    static size_t rounded(size_t bytes) { return (std::max(bytes, sizeof(void*)) + kAlign - 1) / kAlign * kAlign; }
    bool pooled(size_t bytes, size_t align) const { return rounded(bytes) == mBlockBytes && align <= kAlign; }

    size_t mBlockBytes = 0;
    void* mFree = nullptr;
    unsigned char* mNext = nullptr;
    size_t mLeft = 0;
    std::vector<std::unique_ptr<std::max_align_t[]>> mChunks;
};

// The allocator of an outline map's nodes: each map takes them from a pool of its
// own, made with its first node, so that reading a cel's outlines allocates in
// chunks and dropping a map frees them in chunks (a map cleared keeps its blocks
// for its next cells). A copy of a map gets a pool of its
// own; moving or swapping maps moves the pools along with their nodes, and the
// source of a move makes a new pool if it is filled again, so that no two maps
// share one (each may live on a thread of its own). A pool lives as long as any
// allocator holding it, and so as long as its nodes.
template <typename T> class OutlineNodes {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    OutlineNodes() noexcept = default;
    OutlineNodes(const OutlineNodes&) noexcept = default;
    OutlineNodes(OutlineNodes&&) noexcept = default;
    template <typename U> OutlineNodes(const OutlineNodes<U>& other) noexcept : mPool(other.mPool) {}
    OutlineNodes& operator=(const OutlineNodes&) noexcept = default;
    // The pools trade places, so that the source keeps none of the target's nodes.
    OutlineNodes& operator=(OutlineNodes&& other) noexcept
    {
        mPool.swap(other.mPool);
        return *this;
    }

    OutlineNodes select_on_container_copy_construction() const { return OutlineNodes(); }

    T* allocate(size_t n)
    {
        if (!mPool)
            mPool = std::make_shared<OutlineBlocks>();
        return static_cast<T*>(mPool->take(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { mPool->give(p, n * sizeof(T), alignof(T)); }

    template <typename U> bool operator==(const OutlineNodes<U>& other) const noexcept { return mPool == other.mPool; }
    template <typename U> bool operator!=(const OutlineNodes<U>& other) const noexcept { return mPool != other.mPool; }

private:
    template <typename U> friend class OutlineNodes;
    std::shared_ptr<OutlineBlocks> mPool;
};

class OutlineMap {
public:
    struct Ordered {
        int lineIndex = -1;
        Outline outline;
    };

    // The line at a line index, its cell's entry created when missing. An index
    // outside the grid is reported and answers a scratch line that belongs to no cell.
    Outline& byIndex(int lineIndex);
    // Lays every segment's style over the map's line at its cell and slot.
    void addPath(const Path& path);
    // Rebuilds the draw list; with renumber the lines get the orders 0, 1, 2... in map order.
    void updateOrderedList(bool renumber);
    // Refreshes the draw list's copies after style-only changes.
    void updateDrawCache();
    void clear();
    void printData() const;

    using Cells = std::map<QMath::IVec2, OutlineData, std::less<QMath::IVec2>,
                           OutlineNodes<std::pair<const QMath::IVec2, OutlineData>>>;
    Cells cells;
    int maxOrder = -1;
    std::vector<Ordered> ordered;
    bool hasFlagged = false;

private:
    Outline mScratch;
    // The lines of the last rebuild, kept to spare the allocation.
    struct Numbered {
        int lineIndex;
        uint32_t order;
        const Outline* line;
    };
    std::vector<Numbered> mPairs;
};
