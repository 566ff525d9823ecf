#pragma once
// The image helpers that the document's thumbnails and the export share: scaling,
// padding to an aspect ratio and flattening transparency. No interface needed.
#include "foundation/ImageData.h"
#include "foundation/QMath.h"

namespace Util {

// A new RGBA array (new[]) of the pixels scaled to the new size, aspect ignored,
// smooth or nearest; null for no pixels or an impossible size. With deleteSource
// the input is freed, but only when the scale succeeded.
unsigned char* scaleBuffer(unsigned char* rgba, int width, int height, int newWidth, int newHeight,
                           bool deleteSource, bool smooth);
// A new image of width x height from the image's pixels (scaleBuffer); the source stays.
ImageData scaleImage(const ImageData& image, int width, int height, bool smooth);
// A copy with every alpha 255, laid over the colour (channels 0..1).
ImageData flattenImageTransparency(const ImageData& image, QMath::Vec3 color, bool premultiplied);
// A new zero-filled RGBA array (new[]) of the image grown to the aspect ratio (width over
// height), the image centred in the grown side; the new size goes to newWidth and newHeight.
// Null for no image, a zero aspect or an impossible size.
unsigned char* padImageToAspectRatio(const unsigned char* pixels, int width, int height, float aspect, int& newWidth,
                                     int& newHeight);

} // namespace Util
