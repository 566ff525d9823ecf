/*
 * Answers the export dialog's questions by passing each one to the application at the moment it is
 * asked, keeping no copies, so the dialog sees the document's current state. Both the application
 * and the makeCurrent callback must outlive this object's use, since the application is held by
 * reference.
 */
#include "mainwindow/ExportDialogSource.h"

#include "document/Favels.h"
#include "geometry/FavelDrawer.h"

const DocData& ExportDialogSource::docData() { return mApp.getDocData(); }
QMath::Vec4 ExportDialogSource::exportArea() { return mApp.getCroppedExportArea(); }
QMath::IVec2 ExportDialogSource::exportPixelSize() { return mApp.getExportPixelSize(true, false); }
float ExportDialogSource::desiredExportZoom() { return mApp.getDesiredExportZoom(); }
float ExportDialogSource::zoomForPixelWidth(float pixels) { return mApp.getZoomForCanvasPixelWidth(pixels); }
float ExportDialogSource::zoomForPixelHeight(float pixels) { return mApp.getZoomForCanvasPixelHeight(pixels); }
std::string ExportDialogSource::modeName() { return mApp.getCurrentDrawer()->getName(); }
bool ExportDialogSource::modeSupportsSVG() { return mApp.getCurrentDrawer()->supportsSVG(); }
bool ExportDialogSource::canRender() { return mApp.glReady(); }
RenderData ExportDialogSource::currentRenderData() { return mApp.getCurrentRenderData(); }
RenderData ExportDialogSource::rasterView() { return mApp.getDocumentRasterView(true, false); }

ImageData ExportDialogSource::drawToBuffer(const RenderData& render, bool keepView)
{
    // The render needs the canvas's GL context, which another widget may have replaced since the
    // last call, so it is made current each time.
    mMakeCurrent();
    return mApp.drawToBuffer(render, keepView);
}

void ExportDialogSource::keyDown(int key, bool autoRepeat) { mApp.keyboard(key, true, autoRepeat); }
