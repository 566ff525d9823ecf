#pragma once
// The Voronoi cell mode.
#include "modes/KeptStateDrawer.h"

// STAND-IN: for the Voronoi mode and its generator; it draws with the hexagon
// geometry of the base.
class VoronoiDrawer : public KeptStateDrawer {
public:
    std::string getName() override { return "Voronoi"; }
};
