#pragma once
// A repeating sequence of pixel steps that a line walks in place of the Bresenham
// staircase (lines snapped to pixel-art angles), and the wrap-around remainder the
// raster shapes fold pixels into an area with. It lives with the line maths that
// reads it (UtilMath), beneath the brush engine.
#include "foundation/QMath.h"

#include <cmath>

struct RasterPattern {
    static constexpr int kMaxSteps = 32;

    QMath::IVec2 steps[kMaxSteps];
    int count = 0;
    bool mirrorX = false;
    bool mirrorY = false;
    QMath::IVec2 total;
    QMath::Vec3 direction;

    // The empty pattern: lines fall back to plain Bresenham.
    RasterPattern() = default;
    // Twelve steps; the rest are zero.
    RasterPattern(QMath::IVec2 s0, QMath::IVec2 s1, QMath::IVec2 s2, QMath::IVec2 s3, QMath::IVec2 s4, QMath::IVec2 s5,
                  QMath::IVec2 s6, QMath::IVec2 s7, QMath::IVec2 s8, QMath::IVec2 s9, QMath::IVec2 s10,
                  QMath::IVec2 s11)
        : steps{s0, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11}
    {
        finishInit();
    }

    // Counts the leading steps of non-zero length and sums them.
    void finishInit()
    {
        mirrorX = mirrorY = false;
        count = 0;
        total = QMath::IVec2();
        while (count < kMaxSteps && length(steps[count]) != 0.0f)
            total += steps[count++];
        direction = QMath::Vec3(float(total.x), float(total.y), 0.0f);
        direction.normalize();
    }

private:
    static float length(QMath::IVec2 s) { return std::sqrt(float(s.x * s.x + s.y * s.y)); }
};

// The non-negative remainder of a by b (b > 0).
inline int pmod(int a, int b) { return ((a % b) + b) % b; }
