#pragma once
// One selected pixel and its weight (1 fully selected): in the pixel selection at
// offsets from the paintable area's minimum corner, in acquired lists at image pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

struct SelectionPixel {
    int16_t x = 0;
    int16_t y = 0;
    float weight = 0.0f;
};

inline bool sameSelection(const std::vector<SelectionPixel>& a, const std::vector<SelectionPixel>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].weight != b[i].weight)
            return false;
    return true;
}
