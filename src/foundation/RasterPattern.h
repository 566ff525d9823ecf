#pragma once
// STAND-IN: stands in for the brush engine's RasterPattern (pattern lines snapped to
// pixel-art angles) until the pixel brush engine is built: the fields the line maths
// reads and the count and total that finishInit derives from the steps. It lives
// with the line maths that reads it (UtilMath), beneath the brush engine.
#include "foundation/QMath.h"

struct RasterPattern {
    static constexpr int kMaxSteps = 32;

    QMath::IVec2 steps[kMaxSteps];
    int count = 0;
    bool mirrorX = false;
    bool mirrorY = false;
    QMath::IVec2 total;
    QMath::Vec3 direction;

    // Counts the leading non-zero steps and sums them.
    void finishInit()
    {
        mirrorX = mirrorY = false;
        count = 0;
        total = QMath::IVec2();
        while (count < kMaxSteps && (steps[count].x != 0 || steps[count].y != 0))
            total += steps[count++];
        direction = QMath::Vec3(float(total.x), float(total.y), 0.0f);
        direction.normalize();
    }
};
