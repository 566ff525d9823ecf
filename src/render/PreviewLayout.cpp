/*
 * Chooses between filling a square and fitting inside it, and returns the result as render
 * parameters.
 */
#include "render/PreviewLayout.h"

#include <algorithm>

RenderData PreviewLayout::fit(int edge, float width, float height, bool square)
{
    const float s = float(edge);
    if (square && width * height > 0.0f) {
        const float zoom = std::max(s / width, s / height);
        // The longer side overhangs the square; its centre moves by half the overhang.
        const float x = width > height ? (width / height - 1.0f) * 0.5f + 0.5f : 0.5f;
        // A 200 by 100 area at edge 50 gets zoom 0.5 and centre (1.0, 0.5).
        const float y = width > height ? 0.5f : (height / width - 1.0f) * 0.5f + 0.5f;
        return RenderData(std::max(edge, 1), std::max(edge, 1), zoom, x, y);
    }
    // A side of zero or less gives zoom 0 and a 1 by 1 output.
    const float k = width > 0.0f && height > 0.0f ? std::min(s / width, s / height) : 0.0f;
    return RenderData(std::max(int(width * k), 1), std::max(int(height * k), 1), k, 0.5f, 0.5f);
}
