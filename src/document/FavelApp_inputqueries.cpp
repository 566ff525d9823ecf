// What tools and panels ask about the input state: the kind of tool in use and
// whether a cell is selected.
#include "document/Favels.h"

#include "brush/BasicDrawingTool.h"

bool FavelApp::usingSelectionTool()
{
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    return bdt && bdt->mAction == BDT::Select;
}

bool FavelApp::usingRectangleTool()
{
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    return bdt && bdt->mScope == BDT::Rectangle;
}

bool FavelApp::usingOutlineTool() const { return mClickMode == GRID_PAINT || mClickMode == GRID_ERASE; }

bool FavelApp::favelIsSelected(Favel* favel) const
{
    if (!favel || favel->index < 0 || size_t(favel->index) >= mDocument.mSLUT.size())
        return false;
    return mDocument.mSLUT[size_t(favel->index)] != -1;
}

ToolBase* FavelApp::getOutlineTool() const { return getTool(GRID_PAINT, false); }
