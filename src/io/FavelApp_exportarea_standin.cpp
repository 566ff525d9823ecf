// STAND-IN: for the export area and size of the exporter: the focus rectangle when
// one is set, else the canvas rectangle, fitted about its centre to the fixed export
// size's aspect in the crop modes that keep one; the size in pixels at the pixels
// per cell.
#include "document/Favels.h"

#include <algorithm>
#include <cmath>

QMath::Vec4 FavelApp::getCroppedExportArea()
{
    const DocData::FocusFrame& f = mDocument.mDocData.focusFrame;
    if (f.x0 == f.x1 || f.y0 == f.y1)
        return getCanvasArea();
    QMath::Vec4 area(std::min(f.x0, f.x1), std::max(f.y0, f.y1), std::fabs(f.x1 - f.x0), std::fabs(f.y1 - f.y0));
    const int mode = mDocument.mDocData.exportCropMode;
    const float w = mDocument.mDocData.exportWidth, h = mDocument.mDocData.exportHeight;
    if (mode == 0 || mode == 3 || w <= 0.0f || h <= 0.0f || area.w <= 0.0f)
        return area;
    // Mode 1 shortens the side that is too long; the others lengthen the one too short.
    const float aspect = w / h;
    const bool tooWide = area.z / area.w > aspect;
    const float cx = area.x + area.z * 0.5f, cy = area.y - area.w * 0.5f;
    if (tooWide == (mode == 1))
        area.z = area.w * aspect;
    else
        area.w = area.z / aspect;
    return QMath::Vec4(cx - area.z * 0.5f, cy + area.w * 0.5f, area.z, area.w);
}

QMath::IVec2 FavelApp::getExportPixelSize(bool scaled, bool wholeCanvas)
{
    const int perCell = mDocument.mDocData.pixelsPerCell;
    if (perCell < 1)
        return QMath::IVec2(0, 0);
    const QMath::Vec4 area = wholeCanvas ? getCanvasArea() : getCroppedExportArea();
    const int factor = scaled && mDocument.mDocData.pixelScale >= 2 && mDocument.mDocData.vectorMode == 0 ? mDocument.mDocData.pixelScale : 1;
    return QMath::IVec2(int(area.z * perCell + 0.01f) * factor, int(area.w * perCell + 0.01f) * factor);
}
