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

unsigned char* scaleBuffer(unsigned char* rgba, int width, int height, int newWidth, int newHeight,
                           bool deleteSource, bool smooth)
{
    ScopedBlock block("scaleBuffer");
    if (!rgba || !ImageCodec::sizeAllowed(width, height) || !ImageCodec::sizeAllowed(newWidth, newHeight) ||
        width < 1 || height < 1 || newWidth < 1 || newHeight < 1)
        return nullptr;
    const QImage scaled = ImageCodec::wrapRGBA(rgba, width, height)
                              .scaled(newWidth, newHeight, Qt::IgnoreAspectRatio,
                                      smooth ? Qt::SmoothTransformation : Qt::FastTransformation)
                              .convertToFormat(QImage::Format_RGBA8888);
    if (scaled.isNull() || scaled.width() != newWidth || scaled.height() != newHeight)
        return nullptr;
    const size_t rowBytes = size_t(newWidth) * 4;
    auto* out = new (std::nothrow) unsigned char[rowBytes * size_t(newHeight)];
    if (!out)
        return nullptr;
    for (int y = 0; y < newHeight; ++y)
        std::memcpy(out + rowBytes * size_t(y), scaled.constScanLine(y), rowBytes);
    if (deleteSource) {
        Loggin::instance()(LOG_INFO, "Deleting %s (%lx) [%s]\n", "data", reinterpret_cast<unsigned long>(rgba),
                           "scaleBuffer");
        delete[] rgba;
    }
    return out;
}

ImageData scaleImage(const ImageData& image, int width, int height, bool smooth)
{
    unsigned char* scaled = scaleBuffer(image.pixels, image.width, image.height, width, height, false, smooth);
    return scaled ? ImageData(scaled, width, height, false) : ImageData();
}

ImageData smartScaleImage(const ImageData& image, QMath::IVec2 size)
{
    if (size.x <= 0 || size.y <= 0 || (image.width == size.x && image.height == size.y) ||
        (image.width == 0 && image.height != 0) || image.height == 0)
        return image;
    const float target = float(size.x) / float(size.y);
    const float w = float(image.width), h = float(image.height);
    const bool wider = w / h > target;
    const float cropWidth = wider ? target * h : w, cropHeight = wider ? h : w / target;
    const float cropX = wider ? (w - cropWidth) * 0.5f : 0.0f, cropY = wider ? 0.0f : (h - cropHeight) * 0.5f;
    const ImageData cut =
        cropImage(image, QMath::IVec2(roundedHalfUp(cropX), roundedHalfUp(cropY)),
                  QMath::IVec2(roundedHalfUp(cropWidth), roundedHalfUp(cropHeight)), false, false);
    if (!cut.hasPixels())
        return ImageData();
    if (cut.width > size.x) {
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
    const int64_t width = int64_t(image.width) * columns, height = int64_t(image.height) * rows;
    ImageData tiled = ImageCodec::sizeAllowed(width, height) ? ImageData::blank(int(width), int(height)) : ImageData();
    if (!tiled.hasPixels()) {
        debuggerBreak("Couldn't allocate memory for a tiled image (%i x %i), tiled (%i x %i)", image.width,
                      image.height, columns, rows);
        return ImageData();
    }
    const size_t rowBytes = size_t(image.width) * 4;
    for (int64_t y = 0; y < height; ++y)
        for (int c = 0; c < columns; ++c)
            std::memcpy(tiled.pixels + (y * width + int64_t(c) * image.width) * 4,
                        image.pixels + (y % image.height) * int64_t(rowBytes), rowBytes);
    return tiled;
}

} // namespace Util
