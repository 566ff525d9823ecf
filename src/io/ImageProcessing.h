#pragma once
// Whole-image helpers on RGBA images placed on the canvas by their offsets.
#include "foundation/ImageData.h"

namespace Util {

// top drawn over bottom on the union of their rectangles; an empty image when the
// union is wider or taller than 99999 pixels.
ImageData mergeImages(const ImageData& top, const ImageData& bottom);
// A new image of width x height from the image's pixels, bilinear when smooth.
ImageData scaleImage(const ImageData& image, int width, int height, bool smooth);
// The rectangle of size at origin (in the image's pixels); pixels outside the image are
// transparent, so a negative origin pads. The two flags are unused.
ImageData cropImage(const ImageData& image, QMath::IVec2 origin, QMath::IVec2 size, bool, bool);
// The image resampled through m (its pixels placed at its offset) into a new image
// covering the transformed rectangle, whose offset is that rectangle's corner; each
// pixel centre samples the image through the inverse of m. A copy of the image when
// the result would be empty or beyond ImageData::kMaxPixels.
ImageData transformImage(const ImageData& image, QMath::Matrix m, ImageData::PixelSamplingMethod method);
// A new zero-filled RGBA array (new[]) of the image grown to the aspect ratio (width over
// height), the image centred in the grown side; the new size goes to newWidth and newHeight.
// Null for no image, a zero aspect or an impossible size.
unsigned char* padImageToAspectRatio(const unsigned char* pixels, int width, int height, float aspect, int& newWidth,
                                     int& newHeight);

} // namespace Util
