// The export rectangle from the focus frame and the crop mode, its size in pixels,
// the crop mode's squeeze, and the setters of the crop mode and the export size.
#include "document/Favels.h"

#include <algorithm>

namespace {

bool cropIsSet(const DocData::FocusFrame& f) { return f.x0 != f.x1 && f.y0 != f.y1; }

// The rectangle of the crop as drawn: left edge as given, the larger y as its top.
QMath::Vec4 drawnCrop(const DocData::FocusFrame& f)
{
    const float top = std::max(f.y0, f.y1);
    return QMath::Vec4(f.x0, top, f.x1 - f.x0, top - std::min(f.y0, f.y1));
}

// Mode 1 keeps the largest rectangle of the aspect inside the crop; the others the
// smallest around it; both centred.
QMath::Vec4 fitToAspect(QMath::Vec4 crop, float aspect, int mode)
{
    const float w = crop.z, h = crop.w;
    if (mode == 1) {
        const float fitted = w / h < aspect ? w : aspect * h;
        const float fittedHeight = fitted / aspect;
        return QMath::Vec4(crop.x + (w - fitted) * 0.5f, crop.y - (h - fittedHeight) * 0.5f, fitted, fittedHeight);
    }
    if (aspect > w / h) {
        const float grown = h * aspect;
        return QMath::Vec4(crop.x - (grown - w) * 0.5f, crop.y, grown, h);
    }
    const float grownHeight = w / aspect;
    return QMath::Vec4(crop.x, crop.y + (grownHeight - h) * 0.5f, w, grownHeight);
}

} // namespace

QMath::Vec4 FavelApp::getCroppedExportArea()
{
    const DocData::FocusFrame& f = mDocument.mDocData.focusFrame;
    if (!cropIsSet(f))
        return getCanvasArea();
    const QMath::Vec4 crop = drawnCrop(f);
    const int mode = mDocument.mDocData.exportCropMode;
    if (mode == 0 || mode == 3 || mDocument.mDocData.exportWidth <= 0.0f || mDocument.mDocData.exportHeight <= 0.0f)
        return crop;
    return fitToAspect(crop, mDocument.mDocData.exportWidth / mDocument.mDocData.exportHeight, mode);
}

float FavelApp::getExportScaleFactorX()
{
    if (mDocument.mDocData.exportCropMode != 3 || mDocument.mDocData.exportWidth <= 0.0f || mDocument.mDocData.exportHeight <= 0.0f)
        return 1.0f;
    const DocData::FocusFrame& f = mDocument.mDocData.focusFrame;
    // The crop's height counted as drawn, whichever edge came first.
    const QMath::Vec4 size = cropIsSet(f) ? drawnCrop(f) : getCanvasArea();
    return (mDocument.mDocData.exportWidth / mDocument.mDocData.exportHeight) / (size.z / size.w);
}

QMath::IVec2 FavelApp::getExportPixelSize(bool scaled, bool wholeCanvas)
{
    const int perCell = mDocument.mDocData.pixelsPerCell;
    if (perCell < 1)
        return QMath::IVec2(0, 0);
    const QMath::Vec4 area = wholeCanvas ? getCanvasArea() : getCroppedExportArea();
    const int w = int(area.z * float(perCell) + 0.01f), h = int(area.w * float(perCell) + 0.01f);
    const int k = mDocument.mDocData.pixelScale;
    if (scaled && k > 1 && mDocument.mDocData.vectorMode == 0)
        return QMath::IVec2(w * k, h * k);
    return QMath::IVec2(w, h);
}

// The export rectangle under the old mode becomes the crop, so that the frame shown
// does not jump when the mode changes.
void FavelApp::setExportCropMode(int mode)
{
    DocData::FocusFrame& f = mDocument.mDocData.focusFrame;
    if (mode != mDocument.mDocData.exportCropMode || !cropIsSet(f)) {
        const QMath::Vec4 r = getCroppedExportArea();
        f.x0 = r.x;
        f.x1 = r.x + r.z;
        f.y0 = r.y;
        f.y1 = r.y - r.w;
        mDocument.mDocData.exportCropMode = uint8_t(mode);
    }
    updateUnsnappedFocusFrame();
    snapFocusFrame();
    createDocDataUndoState(false, false);
}

// In pixel mode one edge follows the new size, width first.
void FavelApp::setExportSize(float width, float height)
{
    DocData::FocusFrame& f = mDocument.mDocData.focusFrame;
    if (!cropIsSet(f))
        setExportCropMode(mDocument.mDocData.exportCropMode);
    const int perCell = mDocument.mDocData.pixelsPerCell;
    if (!mDocument.mDocData.vectorMode && perCell > 0) {
        if (width != mDocument.mDocData.exportWidth)
            f.x1 = float(double(f.x0) + double(width) * (1.0 / perCell));
        else if (height != mDocument.mDocData.exportHeight)
            f.y1 = float(double(f.y0) - double(height) * (1.0 / perCell));
        updateUnsnappedFocusFrame();
    }
    mDocument.mDocData.exportWidth = width;
    mDocument.mDocData.exportHeight = height;
    snapFocusFrame();
    createDocDataUndoState(false, false);
}
