// STAND-IN: for the exporter's frame settings: the crop mode and the ratio are stored
// with a document-settings undo state; the frame is snapped but not refitted to them.
#include "document/Favels.h"

void FavelApp::setExportCropMode(int mode)
{
    mDocument.mDocData.exportCropMode = uint8_t(mode);
    createDocDataUndoState(false, false);
}

void FavelApp::setExportSize(float width, float height)
{
    mDocument.mDocData.exportWidth = width;
    mDocument.mDocData.exportHeight = height;
    snapFocusFrame();
    createDocDataUndoState(false, false);
}
