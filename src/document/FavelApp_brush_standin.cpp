// STAND-IN: for the cell brush's size with pen pressure; it keeps a plain size and
// answers it for every pressure.
#include "document/Favels.h"

#include <algorithm>

void FavelApp::setBrushSize(int size)
{
    mBrushSize = std::max(size, 0);
}

int FavelApp::getModifiedBrushSize(float) const
{
    return mBrushSize;
}
