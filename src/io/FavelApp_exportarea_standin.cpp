// STAND-IN: for the export area of the exporter: the focus rectangle when one is
// set, else the canvas rectangle; the crop modes that fit it to the export size's
// aspect are not applied.
#include "document/Favels.h"

#include <algorithm>
#include <cmath>

QMath::Vec4 FavelApp::getCroppedExportArea()
{
    const DocData::FocusFrame& f = mDocData.focusFrame;
    if (f.x0 == f.x1 || f.y0 == f.y1)
        return getCanvasArea();
    return QMath::Vec4(std::min(f.x0, f.x1), std::max(f.y0, f.y1), std::fabs(f.x1 - f.x0), std::fabs(f.y1 - f.y0));
}

QMath::IVec2 FavelApp::getExportPixelSize(bool scaled, bool wholeCanvas)
{
    const int perCell = mDocData.pixelsPerCell;
    if (perCell < 1)
        return QMath::IVec2(0, 0);
    const QMath::Vec4 area = wholeCanvas ? getCanvasArea() : getCroppedExportArea();
    const int factor = scaled && mDocData.pixelScale >= 2 && mDocData.vectorMode == 0 ? mDocData.pixelScale : 1;
    return QMath::IVec2(int(area.z * perCell + 0.01f) * factor, int(area.w * perCell + 0.01f) * factor);
}
