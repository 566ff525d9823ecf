/*
 * Merges, crops and transforms images that sit on a shared canvas by their offsets. The merge and
 * the transform first work out the result's rectangle in 64-bit canvas coordinates, check it, and
 * only then narrow it to the int size and offset of a new image. They then walk the pixels of the
 * result and look up the source for each one, so each output pixel is written once. Places the
 * source does not reach come out transparent.
 */
#include "io/ImageProcessing.h"

#include "color/ColorMath.h"
#include "io/ImageCodec.h"
#include "foundation/Loggin.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// The longest side mergeImages accepts for the union of its two images.
constexpr int kMaxMergeSide = 99999;

// The pixel at a canvas position as colour channels 0..1; clear where the image does not reach.
QMath::Vec4 colorAt(const ImageData& image, int64_t canvasX, int64_t canvasY)
{
    // Subtracting in 64 bits keeps extreme offsets from overflowing before the range test.
    const int64_t x = canvasX - image.offsetX, y = canvasY - image.offsetY;
    if (!image.pixels || x < 0 || y < 0 || x >= image.width || y >= image.height)
        return QMath::Vec4(0, 0, 0, 0);
    const unsigned char* p = image.pixels + (y * image.width + x) * 4;
    const float k = 1.0f / 255.0f;
    return QMath::Vec4(p[0] * k, p[1] * k, p[2] * k, p[3] * k);
}

// Clamps first, as converting an out-of-range float to a byte is undefined, then drops the
// fraction: 0.5 becomes 127.
unsigned char toByte(float v)
{
    return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
}

} // namespace

namespace Util {

ImageData mergeImages(const ImageData& top, const ImageData& bottom)
{
    // The union of both rectangles: a top 50 wide at x -10 over a bottom 100 wide at x 0 spans -10
    // to 100, so the result is 110 wide with offset -10. An image without pixels still counts with
    // its offset.
    const int64_t left = std::min(top.offsetX, bottom.offsetX), up = std::min(top.offsetY, bottom.offsetY);
    const int64_t right = std::max(int64_t(top.offsetX) + top.width, int64_t(bottom.offsetX) + bottom.width);
    const int64_t down = std::max(int64_t(top.offsetY) + top.height, int64_t(bottom.offsetY) + bottom.height);
    const int64_t width = right - left, height = down - up;
    if (width > kMaxMergeSide || height > kMaxMergeSide) {
        debuggerBreak("Crazypants image size %lld x %lld.  Aborting merge", static_cast<long long>(width),
                      static_cast<long long>(height));
        return ImageData();
    }
    ImageData merged = ImageData::blank(int(width), int(height));
    if (!merged.pixels)
        return ImageData();
    merged.offsetX = int(left);
    merged.offsetY = int(up);
    unsigned char* out = merged.pixels;
    // out is never indexed, only advanced, so the loops must cover exactly width x height
    // positions, row by row.
    for (int64_t y = up; y < down; ++y) {
        for (int64_t x = left; x < right; ++x, out += 4) {
            const QMath::Vec4 c = blendProperly(colorAt(bottom, x, y), colorAt(top, x, y));
            out[0] = toByte(c.x);
            out[1] = toByte(c.y);
            out[2] = toByte(c.z);
            out[3] = toByte(c.w);
        }
    }
    return merged;
}

// The result has the requested size even when the rectangle lies partly or wholly outside the
// image; only the overlap is copied.
ImageData cropImage(const ImageData& image, QMath::IVec2 origin, QMath::IVec2 size, bool, bool)
{
    ImageData part = ImageData::blank(size.x, size.y);
    if (!part.hasPixels() || !image.hasPixels())
        return part;
    // The overlap in source pixels. For origin x -5 and width 20 on an image 100 wide, columns 0
    // to 14 are copied and land from column 5 of the result onward.
    const int64_t left = std::max(0, origin.x), right = std::min(int64_t(image.width), int64_t(origin.x) + size.x);
    const int64_t top = std::max(0, origin.y), bottom = std::min(int64_t(image.height), int64_t(origin.y) + size.y);
    for (int64_t y = top; y < bottom && left < right; ++y)
        std::copy_n(image.pixels + (y * image.width + left) * 4, (right - left) * 4,
                    part.pixels + ((y - origin.y) * int64_t(size.x) + (left - origin.x)) * 4);
    return part;
}

PixelRect transformedRect(const ImageData& image, const QMath::Matrix& m)
{
    // Starting from the opposite extremes lets the first corner set all four bounds.
    int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
    for (const int cornerY : {0, image.height})
        for (const int cornerX : {0, image.width}) {
            // Corners are pixel edges, not the last pixels, so the identity keeps the size: 10
            // wide maps to 0 and 10. A scale by 1.5 gives 0 and 15. Taking minimum and maximum
            // also handles rotations and mirrorings, where the corners change places.
            const QMath::Vec3 p = m.xformPt(
                QMath::Vec3(float(int64_t(cornerX) + image.offsetX), float(int64_t(cornerY) + image.offsetY), 0.0f));
            const auto x = int64_t(std::llround(double(p.x))), y = int64_t(std::llround(double(p.y)));
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    return PixelRect{minX, minY, maxX - minX, maxY - minY};
}

ImageData transformImage(const ImageData& image, QMath::Matrix m, ImageData::PixelSamplingMethod method)
{
    ScopedBlock block("transformImage");
    if (!image.valid || !image.hasPixels())
        return ImageData();
    const PixelRect rect = transformedRect(image, m);
    const int64_t minX = rect.x, minY = rect.y, maxX = rect.x + rect.width, maxY = rect.y + rect.height;
    const int64_t width = rect.width, height = rect.height;
    // An empty result has no pixels to compute, and one beyond the int range could not store its
    // offset. In these cases, and when the allocation fails, the caller gets the image
    // untransformed.
    if (width < 1 || height < 1 || width * height > ImageData::kMaxPixels || minX < INT_MIN || maxX > INT_MAX ||
        minY < INT_MIN || maxY > INT_MAX) {
        debuggerBreak("Transformed image size is invalid (%lld x %lld). Skipping.\n", static_cast<long long>(width),
                      static_cast<long long>(height));
        return image;
    }
    ImageData out = ImageData::blank(int(width), int(height));
    if (!out.hasPixels())
        return image;
    out.valid = true;
    out.offsetX = int(minX);
    out.offsetY = int(minY);
    // Going backwards from each result pixel leaves no holes when the image is enlarged or
    // rotated.
    const QMath::Matrix back = m.inverse();
    for (int j = 0; j < out.height; ++j)
        for (int i = 0; i < out.width; ++i) {
            // Half a pixel is added to map the pixel's centre; taking off the source offset turns
            // canvas coordinates into source ones. Under the identity, result column 3 arrives at
            // 3.5.
            const QMath::Vec3 s =
                back.xformPt(QMath::Vec3(float(minX + i) + 0.5f, float(minY + j) + 0.5f, 0.0f)) -
                QMath::Vec3(float(image.offsetX), float(image.offsetY), 0.0f);
            uint32_t rgba = 0;
            if (method == ImageData::SAMPLE_NEAREST) {
                // The range is tested on the float, before truncation: -0.3 would otherwise be cut
                // to 0 and repeat the edge pixel.
                if (s.x >= 0.0f && s.y >= 0.0f && s.x < float(image.width) && s.y < float(image.height))
                    std::memcpy(&rgba, image.pixels + (int64_t(s.y) * image.width + int64_t(s.x)) * 4, 4);
            } else {
                // Here whole coordinates stand for pixel centres, so the half is taken off again:
                // 3.5 becomes 3.0.
                rgba = image.samplePixel(s.x - 0.5f, s.y - 0.5f, method);
            }
            std::memcpy(out.pixels + (int64_t(j) * out.width + i) * 4, &rgba, 4);
        }
    return out;
}

} // namespace Util
