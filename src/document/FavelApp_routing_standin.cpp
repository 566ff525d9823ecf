// STAND-IN: for the display-mode switch of the input routing (its undo state,
// script event, panel refresh and the old mode's deselect) and for selectNone
// (pixel selection, floating cells and undo); they only change the choice and
// empty the cell selection.
#include "document/Favels.h"

#include "geometry/FavelDrawer.h"

void FavelApp::setCurrentDrawer(int index)
{
    if (index == mCurrentDrawerIndex || index < 0 || index >= int(mDrawers.size()))
        return;
    if (mCurrentDrawerIndex >= 0 && mCurrentDrawerIndex < int(mDrawers.size()))
        mDrawers[size_t(mCurrentDrawerIndex)]->deselected();
    mCurrentDrawerIndex = index;
    mDrawers[size_t(index)]->selected();
    postRedraw("Setting Drawer", false);
}

void FavelApp::selectNone(bool)
{
    setSelectionArea({}, true);
    updateSLUT();
}
