#pragma once
// Whole-image helpers on RGBA images placed on the canvas by their offsets.
#include "foundation/BinaryData.h"
#include "foundation/ImageData.h"
#include "io/ImageHelpers.h"

#include <string>
#include <vector>

// One piece found by breakImageIntoRegions, and its top-left pixel in the source.
struct SubImage {
    ImageData image;
    QMath::IVec2 position;
};

namespace Util {

// top drawn over bottom on the union of their rectangles; an empty image when the
// union is wider or taller than 99999 pixels.
ImageData mergeImages(const ImageData& top, const ImageData& bottom);
// The image cut to the size's aspect about its centre and scaled to exactly the size:
// bicubic when shrinking, repeated pixels when enlarging. The image itself for an
// empty size or one it already has.
ImageData smartScaleImage(const ImageData& image, QMath::IVec2 size);
// The image repeated columns x rows times; empty for an invalid image, a count
// below 1 or an impossible size.
ImageData tileImage(const ImageData& image, int columns, int rows);
// 256 bytes, the count per value of one channel (r, g, b, a, or h, s, v of the HSV
// form, in either case) scaled so that the largest is 255; all 0 without pixels.
BinaryData generateHistogram(const ImageData& image, char channel);
// The separate pictures of an image on a transparent ground: specks join a region
// across gaps while its box is small, and a region spreads at most 256 pixels each way.
std::vector<SubImage> breakImageIntoRegions(const ImageData& image);
// The mean squared channel difference of two image files, times 255 (the second
// scaled to the first's size when they differ); -1 when either cannot be read.
float compareImages(std::string pathA, std::string pathB);
// A developer's tool: the target picture rebuilt from the tile pictures, outputWidth
// wide in cells of tileSize, cropped first to crop (x, y, width, height) when it has
// a size. Empty without tiles or a target that loads.
ImageData makePhotoMosaic(std::string target, int outputWidth, std::vector<std::string> tiles, int tileSize,
                          QMath::IVec4 crop);
// The rectangle of size at origin (in the image's pixels); pixels outside the image are
// transparent, so a negative origin pads. The two flags are unused.
ImageData cropImage(const ImageData& image, QMath::IVec2 origin, QMath::IVec2 size, bool, bool);
// The whole-pixel rectangle (x, y, width, height) that covers the image (its pixels
// placed at its offset) through m: the corners mapped and rounded. 64 bits wide,
// since a transform may take it far beyond any image.
struct PixelRect {
    int64_t x = 0, y = 0, width = 0, height = 0;
};
PixelRect transformedRect(const ImageData& image, const QMath::Matrix& m);
// The image resampled through m (its pixels placed at its offset) into a new image
// covering the transformed rectangle, whose offset is that rectangle's corner; each
// pixel centre samples the image through the inverse of m. A copy of the image when
// the result would be empty or beyond ImageData::kMaxPixels.
ImageData transformImage(const ImageData& image, QMath::Matrix m, ImageData::PixelSamplingMethod method);

} // namespace Util
