/*
 * Zeroes the brush and eraser scatter and names the splash image.
 */
#include "document/Favels.h"

void FavelApp::hide26Stuff()
{
    mBrushScatter = 0.0f;
    mEraserScatter = 0.0f;
}

std::string FavelApp::getSplashImage() { return "Resources/ui/splashscreen-start.png"; }
