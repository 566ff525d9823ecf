#pragma once
// All outlined cells of a cel or of the move buffer, keyed by cell (row, then
// column), with the ordered draw list that drawing walks without touching the map.
#include "document/Outline.h"
#include "document/OutlineGeometry.h"

#include <map>
#include <utility>
#include <vector>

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

    std::map<QMath::IVec2, OutlineData> cells;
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
