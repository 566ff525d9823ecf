#pragma once
// Whole-image helpers on RGBA images placed on the canvas by their offsets.
#include "document/ImageData.h"

namespace Util {

// top drawn over bottom on the union of their rectangles; an empty image when the
// union is wider or taller than 99999 pixels.
ImageData mergeImages(const ImageData& top, const ImageData& bottom);
// A new image of width x height from the image's pixels, bilinear when smooth.
ImageData scaleImage(const ImageData& image, int width, int height, bool smooth);

} // namespace Util
