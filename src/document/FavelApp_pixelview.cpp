// The view across a change of the document's pixel layout.
#include "document/Favels.h"

void FavelApp::maintainPixelView(float oldPixelsPerCell, float oldPixelScale)
{
    const float pixelsPerCell = mDocument.mDocData.pixelsPerCell;
    const float pixelScale = mDocument.mDocData.pixelScale;
    // The old values are divisors, and a new value of zero would make the zoom zero, which divides
    // the pan below.
    if (oldPixelsPerCell == 0.0f || oldPixelScale == 0.0f || pixelsPerCell == 0.0f || pixelScale == 0.0f ||
        mDocument.mDocData.sizeInPixels != 1)
        return;
    const float oldZoom = getTargetZoom();
    const float panX = mDocument.mDocData.viewPanX;
    const float panY = mDocument.mDocData.viewPanY;
    // Doubling pixelsPerCell from 8 to 16 at an unchanged pixelScale turns zoom 1 into 2.
    setTargetZoom(pixelScale * oldZoom * pixelsPerCell / (oldPixelsPerCell * oldPixelScale));
    // Read back so that pan times zoom stays constant for the zoom actually in force: pan 10
    // becomes 5 when it doubles.
    const float zoom = getTargetZoom();
    setPan(panX * oldZoom / zoom, panY * oldZoom / zoom);
}
