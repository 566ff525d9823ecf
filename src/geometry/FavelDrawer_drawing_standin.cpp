// The SVG export of the display mode.
#include "geometry/FavelDrawer.h"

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
