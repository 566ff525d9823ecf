#include "document/Favels.h"

// STAND-IN: for the redraw request of the periodic update, which also starts and
// ends turbo drawing; it records the reason and asks for the next paint.
void FavelApp::postRedraw(const std::string& reason, bool)
{
    mRedrawReason = reason;
    mNeedsRedraw = true;
}
