// The selection geometry and SVG export of the display mode.
#include "geometry/FavelDrawer.h"

// STAND-IN: for selection geometry; selections keep their cells and get no outline yet.
QMath::Vec4 FavelDrawer::modColorToSelected(QMath::Vec4 color)
{
    return color;
}
void FavelDrawer::drawSelectionOutline() {}
void FavelDrawer::calcSelectionOutline()
{
    mSelectionOutline.clear();
}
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
