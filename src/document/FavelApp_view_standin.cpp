// STAND-IN: for the input routing's stroke state: the stroke flag.
#include "document/Favels.h"

bool FavelApp::doingStroke() const
{
    return mStrokeActive;
}
