/*
 * Holds four-byte pixel images as values that share their buffers, each placed on the canvas by an
 * offset. Copying a value joins its group, so a write to the pixels shows in the other copies;
 * clone gives separate buffers, and the last release frees the group's. The hash also lives in the
 * share, and 0 means it must be computed again. Remaps and deltas work on canvas rectangles and
 * walk the rows where two images overlap. When memory or the size limit fails, the result is an
 * image without pixels, which callers have to test for.
 */
#include "foundation/ImageData.h"

#include "foundation/BinaryData.h"
#include "foundation/UtilMath.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// A new pixel array, or null when the count is impossible or the memory is not there.
unsigned char* allocatePixels(int64_t count, bool zeroed)
{
    // Checked before the multiplication by 4. A count of 0 passes and yields a non-null array of
    // no bytes, so an image of no area still has pixels.
    if (count < 0 || count > ImageData::kMaxPixels)
        return nullptr;
    const size_t bytes = size_t(count) * 4;
    return zeroed ? new (std::nothrow) unsigned char[bytes]() : new (std::nothrow) unsigned char[bytes];
}

// Red lands in the lowest byte and alpha in the highest, whatever the machine's byte order: (255,
// 0, 0, 128) gives 0x800000FF.
uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

uint32_t packedAt(const unsigned char* p)
{
    return pack(p[0], p[1], p[2], p[3]);
}

// Clamps, then truncates rather than rounds: 0.5 becomes 127.
unsigned char toByte(double v)
{
    return static_cast<unsigned char>(std::clamp(v, 0.0, 1.0) * 255.0);
}

// A canvas-pixel rectangle; edges in 64 bits so that sums never overflow.
struct Rect {
    int64_t left, top, right, bottom; // right and bottom exclusive

    static Rect of(const ImageData& image)
    {
        return {image.offsetX, image.offsetY, int64_t(image.offsetX) + image.width,
                int64_t(image.offsetY) + image.height};
    }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(const Rect& o) const
    {
        return o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom;
    }
    Rect intersect(const Rect& o) const
    {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
    Rect unite(const Rect& o) const
    {
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
};

// Calls rowFn(source row, target row, byte count) for every row where the two
// placed images overlap.
template <typename RowFn> void forOverlapRows(const ImageData& src, ImageData& dst, RowFn rowFn)
{
    if (!src.pixels || !dst.pixels)
        return;
    // Both images are addressed from the same canvas point. With a source at x 10 and a target at
    // x 8, the overlap starts at column 0 of the source and column 2 of the target.
    const Rect overlap = Rect::of(src).intersect(Rect::of(dst));
    if (overlap.empty())
        return;
    const size_t bytes = size_t(overlap.right - overlap.left) * 4;
    for (int64_t y = overlap.top; y < overlap.bottom; ++y) {
        const unsigned char* s = src.pixels +
            ((y - src.offsetY) * src.width + (overlap.left - src.offsetX)) * 4;
        unsigned char* d = dst.pixels + ((y - dst.offsetY) * dst.width + (overlap.left - dst.offsetX)) * 4;
        rowFn(s, d, bytes);
    }
}

// Target pixels outside the overlap keep their values, which is why the callers start from a
// zeroed image.
void copyOverlap(const ImageData& src, ImageData& dst)
{
    forOverlapRows(src, dst, [](const unsigned char* s, unsigned char* d, size_t n) { std::memcpy(d, s, n); });
}

void xorOverlap(const ImageData& src, ImageData& dst)
{
    forOverlapRows(src, dst, [](const unsigned char* s, unsigned char* d, size_t n) {
        for (size_t i = 0; i < n; ++i)
            d[i] ^= s[i];
    });
}

// A zero-filled image covering the rectangle; empty when it cannot be made.
ImageData blankOver(const Rect& r)
{
    // The edges are 64-bit but an image's sides are ints, so a side that does not fit is refused
    // before the casts below. A size beyond the pixel limit passes here and comes back from blank
    // without pixels.
    if (r.empty() || r.right - r.left > INT_MAX || r.bottom - r.top > INT_MAX)
        return ImageData();
    ImageData image = ImageData::blank(int(r.right - r.left), int(r.bottom - r.top));
    image.offsetX = int(r.left);
    image.offsetY = int(r.top);
    return image;
}

// The delta cut to its non-zero words, at least one pixel.
ImageData croppedToChanges(const ImageData& delta)
{
    // Identical images give a delta of zeros and so a size of 0. One zero pixel at the delta's
    // corner then stands for "no change", because applyDelta refuses a delta without pixels.
    QMath::IVec2 position, size;
    delta.calcBounds(position, size);
    ImageData result;
    if (size.x == 0 || size.y == 0)
        result = delta.remap(QMath::IVec2(delta.offsetX, delta.offsetY), 1, 1);
    else if (size.x < delta.width || size.y < delta.height)
        result = delta.remap(position, size.x, size.y);
    else
        result = delta;
    result.clearHash();
    return result;
}

// The XOR of a and b over the rectangle, cut to the changed words.
ImageData deltaOver(const Rect& r, const ImageData& a, const ImageData& b)
{
    if (r.empty()) {
        std::printf("These images have no overlap!  Can't make a delta\n");
        return ImageData();
    }
    ImageData delta = blankOver(r);
    if (!delta.pixels)
        return ImageData();
    // The target starts as zeros, so where a alone lies the delta holds a's pixel, where b alone
    // lies it holds b's, and where both lie it holds their XOR.
    copyOverlap(a, delta);
    xorOverlap(b, delta);
    return croppedToChanges(delta);
}

// One bit per 24-bit colour (2 MiB).
class ColorBits {
public:
    // 2^18 words of 64 bits make one bit for each of the 2^24 colours. Colour 65 is bit 1 of word
    // 1; a colour above 0xFFFFFF would index past the end, so callers mask the alpha off.
    ColorBits() : mWords(size_t(1) << 18, 0) {}
    void set(uint32_t color) { mWords[color >> 6] |= uint64_t(1) << (color & 63); }
    int count() const
    {
        int n = 0;
        for (uint64_t w : mWords)
            n += __builtin_popcountll(w);
        return n;
    }
    // Calls visit(color) for every set colour, in ascending order.
    template <typename Visit> void forEachSet(Visit visit) const
    {
        // w &= w - 1 clears the lowest set bit, so the inner loop runs once per set colour and not
        // once per bit.
        for (size_t i = 0; i < mWords.size(); ++i)
            for (uint64_t w = mWords[i]; w != 0; w &= w - 1)
                visit(uint32_t(i * 64 + __builtin_ctzll(w)));
    }

private:
    std::vector<uint64_t> mWords;
};

} // namespace

// Without copy the image takes src itself, and unless it is marked external the group later frees
// it with delete[], so it must come from new[]. If copying fails, the width and height stay set
// while pixels is null and valid is false.
ImageData::ImageData(unsigned char* src, int w, int h, bool copy)
    : width(std::max(0, w)), height(std::max(0, h)), shared(new ImageShare)
{
    aspect = height > 0 ? float(width) / float(height) : 1.0f;
    if (!copy) {
        pixels = src;
    } else if (src) {
        pixels = allocatePixels(pixelCount(), false);
        if (pixels)
            std::memcpy(pixels, src, size_t(byteCount()));
    }
    valid = pixels != nullptr;
}

ImageData::ImageData(const ImageData& other)
{
    *this = other;
}

ImageData& ImageData::operator=(const ImageData& other)
{
    // Within one group, self-assignment included, the count must stay as it is: releasing first
    // could free the very buffers about to be taken over. The fields are still copied, since two
    // copies of a group may differ in offset, name or compressed bytes.
    const bool sameGroup = shared == other.shared;
    if (!sameGroup)
        minusRef();
    name = other.name;
    fileTime = other.fileTime;
    shared = other.shared;
    pixels = other.pixels;
    width = other.width;
    height = other.height;
    compressed = other.compressed;
    compressedSize = other.compressedSize;
    valid = other.valid;
    offsetX = other.offsetX;
    offsetY = other.offsetY;
    aspect = other.aspect;
    external = other.external;
    if (!sameGroup && shared)
        ++shared->refCount;
    return *this;
}

ImageData::~ImageData()
{
    minusRef();
}

ImageData ImageData::blank(int w, int h)
{
    // Negative sides count as 0, and the product is taken in 64 bits, so that huge sides reach the
    // limit check instead of wrapping around.
    unsigned char* buffer = allocatePixels(int64_t(std::max(0, w)) * std::max(0, h), true);
    if (!buffer)
        return ImageData();
    return ImageData(buffer, w, h, false);
}

void ImageData::minusRef()
{
    if (!shared)
        return;
    // External buffers are left to their owner, but the share itself is freed here in either case.
    if (--shared->refCount <= 0) {
        if (!external)
            destroy();
        delete shared;
    }
    // This value no longer refers to the group's buffers, so a second release changes nothing.
    shared = nullptr;
    pixels = nullptr;
    compressed = nullptr;
    compressedSize = 0;
    valid = false;
}

// Frees the buffers for the whole group through this value's pointers, so no other copy may still
// be using them. The share stays allocated; minusRef deletes it afterwards.
void ImageData::destroy()
{
    std::vector<unsigned char*>& owned = shared->compressedCopies;
    // A compressed array set straight into the field, past setCompressed, is freed as well.
    if (compressed && std::find(owned.begin(), owned.end(), compressed) == owned.end())
        delete[] compressed;
    for (unsigned char* bytes : owned)
        delete[] bytes;
    owned.clear();
    delete[] pixels;
    pixels = nullptr;
    compressed = nullptr;
    compressedSize = 0;
    valid = false;
    shared->refCount = 0;
}

// The external mark is not carried over, because the clone's buffers are its own. Pixels and
// offsets are equal, so the hash can be taken along instead of being computed again.
ImageData ImageData::clone() const
{
    if (!shared)
        return ImageData();
    ImageData copy(nullptr, width, height, false);
    copy.name = name;
    copy.fileTime = fileTime;
    copy.offsetX = offsetX;
    copy.offsetY = offsetY;
    copy.aspect = aspect;
    copy.shared->hash = shared->hash;
    if (pixels) {
        copy.pixels = allocatePixels(pixelCount(), false);
        if (copy.pixels)
            std::memcpy(copy.pixels, pixels, size_t(byteCount()));
    }
    // An image that holds compressed bytes alone stays valid; one whose pixels could not be copied
    // does not.
    copy.valid = valid && (copy.pixels || !pixels);
    if (compressed && compressedSize > 0) {
        auto* bytes = new (std::nothrow) unsigned char[compressedSize];
        if (bytes) {
            std::memcpy(bytes, compressed, compressedSize);
            copy.setCompressed(bytes, compressedSize);
        }
    }
    return copy;
}

void ImageData::calcHash()
{
    if (!pixels || !shared)
        return;
    unsigned int h = Util::hashData(pixels, byteCount());
    // Both offsets take part, so that a move in either direction changes the hash.
    h += static_cast<unsigned int>(offsetX);
    // Multiplying between the two offsets keeps them apart: from a byte hash of 100, offset (1, 0)
    // gives 101 * 31 = 3131 and offset (0, 1) gives 3101.
    h = h * 31u + static_cast<unsigned int>(offsetY);
    shared->hash = h != 0 ? h : 1; // 0 is kept for "not computed"
}

// Returns the stored value while there is one, so code that writes to pixels or moves the image
// must call clearHash first. The result is 0 when there are no pixels to hash and none was stored.
unsigned int ImageData::getHash()
{
    if (!shared)
        return 0;
    if (shared->hash == 0)
        calcHash();
    return shared->hash;
}

void ImageData::clearHash()
{
    if (shared)
        shared->hash = 0;
}

// Takes over bytes, which must come from new[], unless the image is external or has no share. Null
// drops this value's compressed data. Handing in the current pointer again changes just the size,
// as freeing it would destroy the data being set.
void ImageData::setCompressed(unsigned char* bytes, uint32_t size)
{
    if (shared && !external && bytes != compressed) {
        std::vector<unsigned char*>& owned = shared->compressedCopies;
        // Other copies may still point at the old bytes; then the group frees them at its end.
        if (compressed && shared->refCount == 1) {
            // Taken off the list before it is freed, or destroy would free it a second time.
            owned.erase(std::remove(owned.begin(), owned.end(), compressed), owned.end());
            delete[] compressed;
        }
        if (bytes)
            owned.push_back(bytes);
    }
    compressed = bytes;
    compressedSize = bytes ? size : 0;
}

// x and y must lie inside the image. A transparent pixel with colour left in it is not zero here,
// so a delta keeps changes to hidden colour too.
uint32_t ImageData::word(int x, int y) const
{
    uint32_t w;
    std::memcpy(&w, pixels + (int64_t(y) * width + x) * 4, 4);
    return w;
}

void ImageData::calcBounds(QMath::IVec2& position, QMath::IVec2& size) const
{
    // The box starts inside out, so that finding nothing gives a size of 0; the position then lies
    // past the far corner and means nothing. In a 10 by 10 image at offset (0, 0) with non-zero
    // pixels at (3, 2) and (6, 5), the box ends as 3..6 by 2..5: position (3, 2), size (4, 4).
    int minX = width, maxX = 0, minY = height, maxY = 0;
    for (int y = 0; pixels && y < height; ++y) {
        int first = 0;
        while (first < width && word(first, y) == 0)
            ++first;
        if (first == width)
            continue;
        // Only columns right of the known box can still widen it.
        for (int x = width - 1; x > std::max(first, maxX); --x) {
            if (word(x, y) != 0) {
                maxX = x;
                break;
            }
        }
        minX = std::min(minX, first);
        maxX = std::max(maxX, first);
        minY = std::min(minY, y);
        maxY = y;
    }
    position = QMath::IVec2(minX + offsetX, minY + offsetY);
    size = QMath::IVec2(std::max(0, maxX - minX + 1), std::max(0, maxY - minY + 1));
}

// Mirrors the rows within the image's own rectangle, so the offset stays the same: of three rows,
// row 0 comes from row 2. The name is not carried over.
ImageData ImageData::yFlipped() const
{
    if (!pixels)
        return ImageData();
    ImageData flipped = blank(width, height);
    if (!flipped.pixels)
        return flipped;
    const size_t rowBytes = size_t(width) * 4;
    for (int r = 0; r < height; ++r)
        std::memcpy(flipped.pixels + rowBytes * r, pixels + rowBytes * (height - 1 - r), rowBytes);
    flipped.offsetX = offsetX;
    flipped.offsetY = offsetY;
    return flipped;
}

// The offset is a canvas position, not a shift relative to this image. Content keeps its place on
// the canvas: an image at x 10 remapped to x 8 finds its old column 0 in column 2. What falls
// outside the new rectangle is dropped, and newly covered area is zero.
ImageData ImageData::remap(QMath::IVec2 offset, int newWidth, int newHeight) const
{
    if (!pixels) {
        std::printf("Can't remap an image with no raw buffer\n");
        return ImageData();
    }
    ImageData result = blank(newWidth, newHeight);
    if (!result.pixels)
        return result;
    result.offsetX = offset.x;
    result.offsetY = offset.y;
    result.name = name;
    copyOverlap(*this, result);
    return result;
}

ImageData ImageData::remapToContainCanvasPixels(QMath::IVec2 a, QMath::IVec2 b) const
{
    // Both points are pixels to be included, in either order, hence the 1 added to the exclusive
    // edges. A 4 by 4 image at (0, 0) with points (6, 1) and (2, 5) becomes 7 by 6. Uniting with
    // the image's own rectangle means that nothing is cropped.
    const Rect points{std::min(a.x, b.x), std::min(a.y, b.y), int64_t(std::max(a.x, b.x)) + 1,
                      int64_t(std::max(a.y, b.y)) + 1};
    const Rect r = Rect::of(*this).unite(points);
    if (r.right - r.left > INT_MAX || r.bottom - r.top > INT_MAX)
        return ImageData();
    return remap(QMath::IVec2(int(r.left), int(r.top)), int(r.right - r.left), int(r.bottom - r.top));
}

uint32_t ImageData::samplePixel(float x, float y, PixelSamplingMethod method) const
{
    // Whole coordinates are pixel centres, so the image reaches from -0.5 up to, but not
    // including, width - 0.5. Outside it the sample is transparent.
    if (!valid || !pixels || x < -0.5f || y < -0.5f || x >= width - 0.5f || y >= height - 0.5f)
        return 0;
    if (method == SAMPLE_BICUBIC) {
        const QMath::Vec4 c = bicubicSample(x, y);
        return pack(toByte(c.x), toByte(c.y), toByte(c.z), toByte(c.w));
    }
    // Adding 0.5 and truncating picks the nearest centre: 2.6 reads column 3. The range check
    // above keeps the index inside the row.
    if (method != SAMPLE_BILINEAR)
        return packedAt(pixels + (int64_t(int(y + 0.5f)) * width + int(x + 0.5f)) * 4);

    // In the outer half pixel both columns are the same one, so its weights add up to 1 even when
    // the fraction is negative: at x = -0.3 column 0 gets 1.3 and -0.3. Rows behave alike.
    const int x0 = int(std::max(0.0f, x)), y0 = int(std::max(0.0f, y));
    const int x1 = int(std::min(float(width - 1), x + 1)), y1 = int(std::min(float(height - 1), y + 1));
    const double fx = x - x0, fy = y - y0;
    const int xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    double sum[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const unsigned char* p = pixels + (int64_t(ys[k]) * width + xs[k]) * 4;
        // Colours are weighted by alpha, so that the colour hidden in a transparent pixel does not
        // bleed in. Halfway between opaque red and a transparent pixel, the red sum and alpha are
        // both 0.5, which gives red 255 at alpha 127.
        const double alpha = p[3] / 255.0;
        for (int c = 0; c < 3; ++c)
            sum[c] += weights[k] * (p[c] / 255.0) * alpha;
        sum[3] += weights[k] * alpha;
    }
    // Avoids a division by zero; an alpha this small still packs as 0.
    const double a = std::max(0.001, sum[3]);
    return pack(toByte(sum[0] / a), toByte(sum[1] / a), toByte(sum[2] / a), toByte(a));
}

QMath::Vec4 ImageData::bicubicSample(float x, float y) const
{
    if (!valid || !pixels || x < -0.5f || y < -0.5f || x >= width - 0.5f || y >= height - 0.5f)
        return QMath::Vec4(0, 0, 0, 0);
    const int gx = int(std::floor(x)), gy = int(std::floor(y));
    // Neighbours beyond an edge repeat the edge pixel: at x = 0.25 in a wide image the columns are
    // 0, 0, 1, 2 and tx is 0.25.
    const int cols[4] = {std::max(0, gx - 1), std::max(0, gx), std::min(gx + 1, width - 1), std::min(gx + 2, width - 1)};
    const int rows[4] = {std::max(0, gy - 1), std::max(0, gy), std::min(gy + 1, height - 1), std::min(gy + 2, height - 1)};
    const float tx = x - std::max(0, gx), ty = y - std::max(0, gy);

    float rowValues[4][4];
    for (int r = 0; r < 4; ++r) {
        float p[4][4];
        for (int c = 0; c < 4; ++c) {
            const unsigned char* px = pixels + (int64_t(rows[r]) * width + cols[c]) * 4;
            const float alpha = px[3];
            p[c][0] = px[0] * alpha;
            p[c][1] = px[1] * alpha;
            p[c][2] = px[2] * alpha;
            p[c][3] = alpha;
        }
        // Four rows are interpolated across first, and their results then down the column by ty.
        Util::cubicInterpolate(p[0], p[1], p[2], p[3], tx, rowValues[r]);
    }
    float v[4];
    Util::cubicInterpolate(rowValues[0], rowValues[1], rowValues[2], rowValues[3], ty, v);
    const float a = std::max(0.001f, v[3]);
    // Colours were multiplied by alpha as bytes, so full red at full alpha is 65025, and dividing
    // by 255 * 255 gives 1. The last factor is about 1/255. Nothing is clamped here; samplePixel
    // leaves that to toByte.
    return QMath::Vec4(v[0] / (a * 255), v[1] / (a * 255), v[2] / (a * 255), a * 0.0039216f);
}

ImageData ImageData::makeDelta(const ImageData& other) const
{
    if (!pixels || !other.pixels) {
        std::printf("Can't make an image delta from a compreseed or larger sized image\n");
        return ImageData();
    }
    // In each case the delta covers the union of both rectangles before it is cut down; with one
    // inside the other, that is the outer one. XOR is symmetric, so the operands may be swapped,
    // and one delta serves both directions.
    const Rect mine = Rect::of(*this), theirs = Rect::of(other);
    if (mine.left == theirs.left && mine.top == theirs.top && width == other.width && height == other.height)
        return makeDelta_sameSize(other);
    if (mine.contains(theirs))
        return makeDelta_subset(other);
    if (theirs.contains(mine))
        return other.makeDelta_subset(*this);
    return deltaOver(mine.unite(theirs), *this, other);
}

ImageData ImageData::makeDelta_sameSize(const ImageData& other) const
{
    return deltaOver(Rect::of(*this), *this, other);
}

ImageData ImageData::makeDelta_subset(const ImageData& inner) const
{
    return deltaOver(Rect::of(*this), *this, inner);
}

void ImageData::applyDelta(const ImageData& delta)
{
    if (!pixels || !delta.pixels) {
        std::printf("Can't apply an image delta from compreseed images\n");
        return;
    }
    // Applying the same delta twice restores the image: 200 and 180 give the delta 124, which
    // turns either into the other. Parts of the delta outside this image are ignored, so it must
    // already cover the changed area. The pixels are shared, so other copies change as well.
    xorOverlap(delta, *this);
    clearHash();
}

template <typename Visit> void ImageData::forEachVisible(Visit visit) const
{
    if (!valid || !pixels)
        return;
    const int64_t count = pixelCount();
    for (int64_t i = 0; i < count; ++i) {
        const uint32_t packed = packedAt(pixels + i * 4);
        // Alpha is the top byte, so anything above 0xFFFFFF has some: 0x01000000, a barely visible
        // black, is visited, while 0x00FFFFFF is not.
        if (packed > 0xFFFFFFu)
            visit(packed);
    }
}

int ImageData::getColorCount() const
{
    ColorBits bits;
    // With alpha masked off, the same colour at two opacities counts once.
    forEachVisible([&](uint32_t packed) { bits.set(packed & 0xFFFFFFu); });
    return bits.count();
}

void ImageData::getColorList(std::map<unsigned int, int>& list) const
{
    list.clear();
    ColorBits bits;
    forEachVisible([&](uint32_t packed) { bits.set(packed & 0xFFFFFFu); });
    // The bits come out in ascending order, so each insertion belongs at the end and the hint
    // spares a search. The mapped 1 is a constant, not a number of pixels.
    bits.forEachSet([&](uint32_t color) { list.emplace_hint(list.end(), color, 1); });
}

std::map<unsigned int, int> ImageData::getDetailedColorCount() const
{
    std::map<unsigned int, int> counts;
    // Keys get a full alpha byte whatever the pixel's opacity, unlike those of getColorList: pure
    // red is 0xFF0000FF here and 0x000000FF there. The value is the number of visible pixels of
    // that colour.
    forEachVisible([&](uint32_t packed) { ++counts[packed | 0xFF000000u]; });
    return counts;
}
