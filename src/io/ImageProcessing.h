#pragma once
// Whole-image helpers on RGBA images placed on the canvas by their offsets.
#include "foundation/BinaryData.h"
#include "foundation/ImageData.h"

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
// A new RGBA array (new[]) of the pixels scaled to the new size, aspect ignored,
// smooth or nearest; null for no pixels or an impossible size. With deleteSource
// the input is freed, but only when the scale succeeded.
unsigned char* scaleBuffer(unsigned char* rgba, int width, int height, int newWidth, int newHeight,
                           bool deleteSource, bool smooth);
// A new image of width x height from the image's pixels (scaleBuffer); the source stays.
ImageData scaleImage(const ImageData& image, int width, int height, bool smooth);
// The image cut to the size's aspect about its centre and scaled to exactly the size:
// bicubic when shrinking, repeated pixels when enlarging. The image itself for an
// empty size or one it already has.
ImageData smartScaleImage(const ImageData& image, QMath::IVec2 size);
// The image repeated columns x rows times; empty for an invalid image, a count
// below 1 or an impossible size.
ImageData tileImage(const ImageData& image, int columns, int rows);
// A copy with every alpha 255, laid over the colour (channels 0..1).
ImageData flattenImageTransparency(const ImageData& image, QMath::Vec3 color, bool premultiplied);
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
// A new zero-filled RGBA array (new[]) of the image grown to the aspect ratio (width over
// height), the image centred in the grown side; the new size goes to newWidth and newHeight.
// Null for no image, a zero aspect or an impossible size.
unsigned char* padImageToAspectRatio(const unsigned char* pixels, int width, int height, float aspect, int& newWidth,
                                     int& newHeight);

} // namespace Util
