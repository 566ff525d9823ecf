// STAND-IN: for the conversions of documents read from files: the canvas
// background image into an image layer, and the offer to convert a Squares
// document to pixels; they log what they would do and change nothing.
#include "document/Favels.h"

#include "foundation/Loggin.h"

void FavelApp::convertCanvasBackgroundToImageLayer()
{
    if (hasCanvasImage())
        Loggin::instance()(LOG_INFO, "The canvas image stays the canvas background\n");
}

void FavelApp::offerToConvertSquares()
{
    Loggin::instance()(LOG_INFO, "Not offering to convert this Squares document\n");
}
