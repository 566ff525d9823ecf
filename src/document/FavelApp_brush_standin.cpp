// STAND-IN: for the cell brush's size with pen pressure; it answers the size of the
// brush slot that applies for every pressure.
#include "document/Favels.h"

int FavelApp::getModifiedBrushSize(float)
{
    return getBrushSize();
}
