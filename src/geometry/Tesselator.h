#pragma once
// Triangulates one closed polygon with GLU's tesselator (odd winding rule, normal
// from the polygon). One GLU tesselator serves every Tesselator object, so only
// one tesselation may run at a time, on the GUI thread.
#include "foundation/QMath.h"

#include <vector>

class Tesselator {
public:
    Tesselator();
    Tesselator(const Tesselator&) = delete;
    Tesselator& operator=(const Tesselator&) = delete;

    // Leaves the triangles in result, three corners each; fewer than 3 corners give none.
    void tesselate(std::vector<QMath::Vec3> polygon);

    std::vector<QMath::Vec3> result;
    // Vertices the tesselator made where edges cross, freed when tesselate returns.
    std::vector<double*> combined;
};
