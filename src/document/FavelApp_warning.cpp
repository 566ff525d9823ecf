#include "document/Favels.h"

#include "foundation/Loggin.h"

// STAND-IN: for the on-canvas warning of the application object; the periodic
// update that fades it out is not there yet, so the text stays until replaced.
void FavelApp::showWarning(const std::string& text)
{
    Loggin::instance()(LOG_ECHO, "Show on-canvas warning:  %s\n", text.c_str());
    mWarningText = text;
    mWarningTime = 1.5f;
}
