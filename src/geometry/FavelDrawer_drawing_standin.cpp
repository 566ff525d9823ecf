// The SVG export and the selection flip of the display mode.
#include "geometry/FavelDrawer.h"

// STAND-IN: for the flip of the floating cells; it leaves them as they are.
void FavelDrawer::flipSelection(bool, bool) {}
void FavelDrawer::adjustBoundsForFlipping(int&, int&, int&, int&) {}

// STAND-IN: for the SVG export of cells and outlines; it writes nothing yet.
bool FavelDrawer::saveSVG(RenderData, ExportSettings)
{
    return false;
}
std::string FavelDrawer::getFavelBodySVG(Favel*, RenderData, ExportSettings)
{
    return std::string();
}
std::string FavelDrawer::getOutlineSVG(OutlineGeometry, RenderData, ExportSettings)
{
    return std::string();
}
