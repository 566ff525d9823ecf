#pragma once
// What the cells of a display mode have in common, read from the mode once: the
// edges of a cell around its centre, the neighbour step across each edge by row
// parity, and the order in which a brush footprint grows ring by ring. The edge,
// neighbour and footprint queries read these tables instead of asking the mode
// edge by edge and cell by cell.
#include "foundation/QMath.h"

#include <cstdint>
#include <limits>
#include <vector>

class FavelDrawer;

class CellTables {
public:
    static constexpr int kSlots = 30;
    static constexpr int kMaxFootprintRadius = 12;
    // A footprint of radius r grows r - 1 rings around its centre.
    static constexpr int kFootprintRings = kMaxFootprintRadius - 1;

    // The cells within some rings of a centre on a row of one parity, as steps from
    // the centre in the order the rings add them, with the box the first rings fill.
    struct Footprint {
        std::vector<QMath::IVec2> steps;
        // Cells within ring k: steps [0, ringEnd[k]), inside the box (min x, min y, max x, max y).
        int ringEnd[kFootprintRings + 1] = {};
        QMath::IVec4 box[kFootprintRings + 1];
    };

    // Reads the mode's edges of cell (0, 0) and the neighbour steps of cells (0, 0)
    // and (0, 1), and grows the footprints from those steps.
    void build(FavelDrawer& mode);

    // The steps to the neighbours across the edges of cell (x, y), in edge order
    // (edges without a neighbour left out); returns their count, at most kSlots.
    static int readNeighborSteps(FavelDrawer& mode, int x, int y, QMath::IVec2* steps);
    // Bit i set for every slot i below count.
    static uint32_t allSlots(int count) { return count <= 0 ? 0u : count >= 32 ? ~0u : (1u << count) - 1u; }

    // The edges that may lie nearest to a point: slot i when bit i is set. With one
    // slot, its distance is distance give or take tolerance, which is infinite where
    // the distance is not known.
    struct NearestEdges {
        uint32_t bits = 0;
        float distance = 0.0f;
        float tolerance = std::numeric_limits<float>::infinity();
        bool single() const { return bits != 0 && (bits & (bits - 1)) == 0; }
    };
    // The edges nearest to world point q in a cell centred at centre: when the edges
    // bound a convex cell and q lies inside it, those whose lines come within the
    // rounding error of the nearest line; else all of them.
    NearestEdges nearestEdges(QMath::Vec3 q, QMath::Vec3 centre) const;

    // The mode's cellsAlike(): only then do the tables stand for every cell.
    bool alike = true;
    int edgeCount = 0;
    // Edge ends relative to the cell centre, as getFavelLine gives them.
    QMath::Vec3 edgeStart[kSlots];
    QMath::Vec3 edgeEnd[kSlots];
    int neighborCount[2] = {};
    QMath::IVec2 neighborSteps[2][kSlots];
    Footprint footprint[2];

private:
    void readConvexOutline(int lines);
    void growFootprint(int parity);

    // Set when the edges close a convex polygon in the plane: its outward unit
    // normals and each edge line's distance from the centre.
    bool mConvex = false;
    QMath::Vec3 mOutward[kSlots];
    float mReach[kSlots] = {};
};
