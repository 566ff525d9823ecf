/*
 * Builds a small picture and an icon from RGBA pixels, and skips the work while the source's hash
 * and the requested size match the last build. A rebuild pads the source to the requested aspect,
 * flattens it over the background if one is set, scales it and turns it into a Qt image with its
 * border. A refusal returns false and leaves the image and icon as they were.
 */
#include "document/PreviewIcon.h"

#include "foundation/Loggin.h"
#include "io/ImageHelpers.h"

#include <QPixmap>

#include <algorithm>
#include <memory>

namespace {

// The frame's grey, drawn over the outer rows and columns.
void drawBorder(QImage& image, int border)
{
    const QRgb grey = qRgba(76, 76, 76, 255);
    const int w = image.width(), h = image.height();
    const int rows = std::min(border, h), columns = std::min(border, w);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const bool edgeRow = y < rows || y >= h - rows;
        for (int x = 0; x < w; ++x)
            if (edgeRow || x < columns || x >= w - columns)
                line[x] = grey;
    }
}

} // namespace

bool PreviewIcon::updateFromData(ImageData& source, QMath::IVec2 size)
{
    if (int64_t(source.width) * source.height == 0)
        return false;
    const unsigned int sourceHash = source.getHash();
    if (hash == sourceHash && builtSize.x == size.x && builtSize.y == size.y)
        return false;
    // Recorded before the checks below, so a source refused at the size already built isn't tried
    // again until its hash or the size changes.
    hash = sourceHash;
    ScopedBlock block("updateFromData");
    if (!source.valid) {
        image = QImage();
        builtSize = QMath::IVec2(0, 0);
        return true;
    }
    if (size.x < 1 || size.y < 1)
        return false;
    const float target = float(size.x) / float(size.y);
    const float aspect = float(source.width) / float(source.height);
    // A 1000 by 100 source has aspect 10, so a square size is refused (0.2 * 10 > 1); a 400 by 100
    // one gives 0.8 and passes.
    if (target > 5.0f * aspect || 0.2f * aspect > target)
        return false;
    int paddedWidth = 0, paddedHeight = 0;
    unsigned char* padded =
        Util::padImageToAspectRatio(source.pixels, source.width, source.height, target, paddedWidth, paddedHeight);
    if (!padded)
        return false;
    ImageData picture(padded, paddedWidth, paddedHeight, false);
    if (background.w != 0.0f)
        picture = Util::flattenImageTransparency(picture, QMath::Vec3(background.x, background.y, background.z), false);
    const ImageData scaled = Util::scaleImage(picture, size.x, size.y, paddedWidth > size.x);
    if (!scaled.hasPixels())
        return false;
    // The bytes are RGBA, bottom row first: read as ARGB words, mirrored, then red and blue swapped.
    QImage built =
        QImage(scaled.pixels, scaled.width, scaled.height, scaled.width * 4, QImage::Format_ARGB32).mirrored(false, true);
    // The channel swap below leaves the frame's colour alone, as its red and blue are equal.
    if (border > 0)
        drawBorder(built, border);
    image = built.rgbSwapped();
    builtSize = size;
    icon = QIcon(QPixmap::fromImage(image.scaled(size.x, size.y, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return true;
}
