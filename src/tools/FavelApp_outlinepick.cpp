// Picking outline lines under the mouse for the outline tool.
#include "document/Favels.h"
#include "geometry/FavelDrawer.h"

int FavelApp::lineIndexAtPos(QMath::Vec3 pos)
{
    return getCurrentDrawer()->lineIndexAtPos(pos, getMaxLineDistance(true));
}

// One radius serves both the narrow and the wide pick: any line of the cell under the mouse.
float FavelApp::getMaxLineDistance(bool) const
{
    return 100.0f;
}
