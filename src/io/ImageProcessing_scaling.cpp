// Scaling and repeating whole images.
#include "io/ImageProcessing.h"

#include "foundation/Loggin.h"
#include "io/ImageCodec.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Rounds half up, as the crop of a smart scale counts its pixels.
int roundedHalfUp(float v) { return int(v + 0.5f); }

} // namespace

namespace Util {

// Cuts the largest centred piece with the target's proportions, then scales it, so the picture
// fills the size without being stretched beyond rounding.
ImageData smartScaleImage(const ImageData& image, QMath::IVec2 size)
{
    // These cases return the input as it is; the zero tests also protect the aspect divisions
    // below.
    if (size.x <= 0 || size.y <= 0 || (image.width == size.x && image.height == size.y) ||
        (image.width == 0 && image.height != 0) || image.height == 0)
        return image;
    const float target = float(size.x) / float(size.y);
    const float w = float(image.width), h = float(image.height);
    // A picture wider than the target loses its sides, any other its top and bottom: 400 x 200 for
    // 100 x 100 is cut to 200 x 200 at x = 100.
    const bool wider = w / h > target;
    const float cropWidth = wider ? target * h : w, cropHeight = wider ? h : w / target;
    const float cropX = wider ? (w - cropWidth) * 0.5f : 0.0f, cropY = wider ? 0.0f : (h - cropHeight) * 0.5f;
    const ImageData cut =
        cropImage(image, QMath::IVec2(roundedHalfUp(cropX), roundedHalfUp(cropY)),
                  QMath::IVec2(roundedHalfUp(cropWidth), roundedHalfUp(cropHeight)), false, false);
    if (!cut.hasPixels())
        return ImageData();
    // Width alone picks the method, since the cut already has the target's proportions up to
    // rounding. An equal width takes the buffer path below.
    if (cut.width > size.x) {
        // The two factors are separate because rounding the cut to whole pixels can make them
        // differ slightly.
        const float sx = float(size.x) / float(cut.width), sy = float(size.y) / float(cut.height);
        QMath::Matrix m;
        m[0] = sx;
        m[5] = sy;
        m[10] = sx;
        ImageData shrunk = transformImage(cut, m, ImageData::SAMPLE_BICUBIC);
        // Rounding the mapped corners can miss the size by a pixel; the crop settles it.
        if (shrunk.width != size.x || shrunk.height != size.y)
            shrunk = cropImage(shrunk, QMath::IVec2(0, 0), size, false, false);
        shrunk.offsetX = shrunk.offsetY = 0;
        return shrunk;
    }
    unsigned char* enlarged = scaleBuffer(cut.pixels, cut.width, cut.height, size.x, size.y, false, false);
    return enlarged ? ImageData(enlarged, size.x, size.y, false) : ImageData();
}

ImageData tileImage(const ImageData& image, int columns, int rows)
{
    if (!image.valid || !image.hasPixels())
        return ImageData();
    if (columns < 1 || rows < 1) {
        debuggerBreak("Can't zero tile");
        return ImageData();
    }
    // Multiplying in 64 bits lets the size check see the true product; the sides are narrowed to
    // int only after it passes.
    const int64_t width = int64_t(image.width) * columns, height = int64_t(image.height) * rows;
    ImageData tiled = ImageCodec::sizeAllowed(width, height) ? ImageData::blank(int(width), int(height)) : ImageData();
    if (!tiled.hasPixels()) {
        debuggerBreak("Couldn't allocate memory for a tiled image (%i x %i), tiled (%i x %i)", image.width,
                      image.height, columns, rows);
        return ImageData();
    }
    const size_t rowBytes = size_t(image.width) * 4;
    // Output row y repeats source row y % image.height once per column. With a source 2 pixels
    // wide, column 1 starts 8 bytes into the row.
    for (int64_t y = 0; y < height; ++y)
        for (int c = 0; c < columns; ++c)
            std::memcpy(tiled.pixels + (y * width + int64_t(c) * image.width) * 4,
                        image.pixels + (y % image.height) * int64_t(rowBytes), rowBytes);
    return tiled;
}

} // namespace Util
