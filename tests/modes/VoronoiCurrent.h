#pragma once
// The program's Voronoi mode made current at its defaults, and the classic mode put back.
#include "document/Favels.h"
#include "modes/VoronoiDrawer.h"

namespace testsupport {

inline VoronoiDrawer* makeVoronoiCurrent()
{
    FavelApp& app = FavelApp::instance();
    app.setCurrentDrawer("Voronoi");
    auto* voronoi = dynamic_cast<VoronoiDrawer*>(app.getCurrentDrawer());
    if (voronoi)
        voronoi->resetToNew();
    return voronoi;
}

inline void putClassicBack(VoronoiDrawer* voronoi)
{
    if (voronoi)
        voronoi->resetToNew();
    FavelApp::instance().setCurrentDrawer(0);
}

} // namespace testsupport
