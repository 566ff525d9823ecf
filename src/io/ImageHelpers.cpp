/*
 * Scales, flattens and pads RGBA images, giving each result new pixels and leaving the source
 * alone unless scaleBuffer is told to delete it. Buffers are tightly packed rows of four bytes a
 * pixel. Sizes are checked before anything is allocated, and a failure comes back as null or as an
 * image without pixels.
 */
#include "io/ImageHelpers.h"

#include "foundation/Loggin.h"
#include "io/ImageCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace Util {

// Qt does the scaling on a wrapper around the source, and the result is copied into an array of
// our own. With deleteSource, rgba must come from new[]; after a null return the caller still owns
// it.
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
    // Qt returns a null image when it cannot allocate, so the result is checked before its rows
    // are read.
    if (scaled.isNull() || scaled.width() != newWidth || scaled.height() != newHeight)
        return nullptr;
    const size_t rowBytes = size_t(newWidth) * 4;
    auto* out = new (std::nothrow) unsigned char[rowBytes * size_t(newHeight)];
    if (!out)
        return nullptr;
    // For an unchanged size Qt may return an image that still shares the source's pixels, so the
    // rows have to be copied out before the source is deleted.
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

ImageData flattenImageTransparency(const ImageData& image, QMath::Vec3 color, bool premultiplied)
{
    ScopedBlock block("flattenImageTransparency");
    ImageData flat = image.clone();
    if (!flat.hasPixels())
        return flat;
    // Channels are cut to whole numbers, so 0.5 becomes 127. The colour is expected within 0..1.
    const int background[3] = {int(color.x * 255.0f), int(color.y * 255.0f), int(color.z * 255.0f)};
    unsigned char* p = flat.pixels;
    for (int64_t i = 0; i < flat.pixelCount(); ++i, p += 4) {
        const float a = float(p[3]) / 255.0f;
        for (int c = 0; c < 3; ++c) {
            // The background shows through by what alpha leaves: alpha 0 gives the background
            // alone, alpha 255 the pixel unchanged. Premultiplied channels already include their
            // alpha and are added as they are, with a cap: 200 at alpha 128 over white would be
            // about 327 and becomes 255.
            const float under = float(background[c]) * (1.0f - a);
            p[c] = static_cast<unsigned char>(premultiplied ? std::min(255, int(under + float(p[c])))
                                                            : int(under + float(p[c]) * a));
        }
        p[3] = 255;
    }
    flat.clearHash();
    return flat;
}

unsigned char* padImageToAspectRatio(const unsigned char* pixels, int width, int height, float aspect, int& newWidth,
                                     int& newHeight)
{
    // Written as a negation so that a NaN aspect is refused as well.
    if (!pixels || width <= 0 || height <= 0 || !(aspect > 0.0f))
        return nullptr;
    const double w = width, h = height;
    // At most one side grows: 100 x 50 at aspect 1 becomes 100 x 100, with 25 clear rows above and
    // below. The limit is tested in double, before the conversion to int could overflow.
    const double grownWidth = w / h < aspect ? std::round(h * aspect) : w;
    const double grownHeight = w / h > aspect ? std::round(w / aspect) : h;
    if (grownWidth * grownHeight > double(ImageData::kMaxPixels))
        return nullptr;
    newWidth = int(grownWidth);
    newHeight = int(grownHeight);
    unsigned char* padded = new (std::nothrow) unsigned char[size_t(newWidth) * size_t(newHeight) * 4]();
    if (!padded)
        return nullptr;
    // An odd difference leaves the extra column on the right or the extra row at the bottom: 3
    // spare columns split into 1 and 2.
    const int left = (newWidth - width) / 2, top = (newHeight - height) / 2;
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels + int64_t(y) * width * 4, int64_t(width) * 4,
                    padded + (int64_t(y + top) * newWidth + left) * 4);
    return padded;
}

} // namespace Util
