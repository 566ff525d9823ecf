/*
 * Supplies the hexagon tables and splits a cell index into column and row.
 */
#include "document/Favel.h"

#include "document/GridLimits.h"

const QMath::Vec3 Favel::zizPoints[8] = {
    {0.57735026f, 0.33333334f, 0},  {0.0f, 0.6666667f, 0},   {-0.57735026f, 0.33333334f, 0},
    {-0.57735026f, -0.33333334f, 0}, {0.0f, -0.6666667f, 0}, {0.57735026f, -0.33333334f, 0},
    {0, 0, 0},                      {0, 0, 0},
};

const int Favel::standardNeighbors[2][8][2] = {
    {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 0}, {1, 1}, {1, -1}},
    {{1, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 1}, {1, 0}, {-1, -1}, {-1, -1}},
};

ZizIndex::ZizIndex(int index) : index(index)
{
    // For no cell, x and y stay 0, so test index, not position.
    if (index == -1)
        return;
    // Cells run row by row: index width + 3 gives x 3, y 1.
    x = index % GridLimits::width;
    y = index / GridLimits::width;
}
