#pragma once
// STAND-IN: for the pixel move buffer, its clipboard and paste, and the pixel
// selection they work on: no pixels float yet, so there is nothing to lift, a
// floated image is let go, and a selection box is the settings' (none). The pixel
// transform tool reaches the floating pixels only through these.
#include "brush/PixelBrushSettings_standin.h"
#include "foundation/ImageData.h"
#include "foundation/Loggin.h"

namespace PixelFloat {

// The floating pixels: one image and where its top-left pixel lies in the cel.
struct Buffer {
    ImageData image;
    QMath::IVec2 offset;
    bool empty() const { return !image.hasPixels(); }
};

// What floats now.
inline Buffer current() { return Buffer(); }
// The selected pixels lifted out of the image.
inline Buffer lift()
{
    Loggin::instance()(LOG_ECHO, "Lifting the selected pixels waits for the pixel move buffer\n");
    return Buffer();
}
// Floats the image at the offset in place of what floated, without a drop or undo.
inline void paste(const ImageData&, QMath::IVec2) {}
// Puts a buffer back as the floating pixels.
inline void restore(const Buffer&) {}
// The open "Modify Pixel MoveBuffer" record's buffers before and after.
inline void recordBefore(const Buffer&) {}
inline void recordAfter(const Buffer&) {}
// The cell selection of an image cel as a pixel selection.
inline void convertCellSelection() {}
// x, y, width, height of the pixel selection in image pixels.
inline QMath::Vec4 selectionBounds() { return PixelBrushSettings::getSelectionBounds(true); }

} // namespace PixelFloat
