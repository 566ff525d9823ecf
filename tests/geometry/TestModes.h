#pragma once
// Cell shapes other than the hexagon, for the parts of the base that every mode inherits.
#include "modes/ClassicDrawer.h"

#include <cmath>

// A square cell of side 1, corners counter-clockwise from the upper right.
class SquareDrawer : public ClassicDrawer {
public:
    SquareDrawer() { recalcLines(); }
    int numLines() override { return 4; }
    int getNumPoints() override { return 4; }
    QMath::Vec3 getFavelPoint(int k, int, int) override
    {
        static const QMath::Vec3 corners[4] = {{0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}};
        return corners[((k % 4) + 4) % 4];
    }
};

// A round cell of 600 corners, more than the edge tables and the draw-time list hold.
class RoundDrawer : public ClassicDrawer {
public:
    static constexpr int kCorners = 600;

    RoundDrawer() { recalcLines(); }
    int numLines() override { return kCorners; }
    int getNumPoints() override { return kCorners; }
    QMath::Vec3 getFavelPoint(int k, int, int) override
    {
        const double a = 6.283185307 * double(((k % kCorners) + kCorners) % kCorners) / kCorners;
        return QMath::Vec3(float(0.5 * std::cos(a)), float(0.5 * std::sin(a)), 0);
    }
};
