// Whole-image analysis: flattening transparency, histograms, cutting an image into
// separate pictures and comparing two image files.
#include "io/ImageProcessing.h"

#include "color/ColorMath.h"
#include "foundation/Loggin.h"
#include "io/ImageFiles.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The side at which a region stops spreading, and the area below which it reaches
// across transparent gaps.
constexpr int kRegionSpan = 256;
// Compared with the whole box, not the number of opaque pixels in it: a box of 15 x 17 is 255 and
// still reaches across gaps, one of 16 x 16 is 256 and does not.
constexpr int64_t kGapArea = 255;

// The position of the channel in a pixel or HSV triple, or -1 for an unknown letter. Setting bit
// 0x20 turns an ASCII capital into its small letter, so 'R' and 'r' match alike.
int histogramComponent(char channel)
{
    switch (channel | 0x20) {
    case 'r': case 'h': return 0;
    case 'g': case 's': return 1;
    case 'b': case 'v': return 2;
    case 'a': return 3;
    default: return -1;
    }
}

// Both ends are inclusive, hence the + 1: a single pixel has area 1.
struct Box {
    int minX, minY, maxX, maxY;
    int64_t area() const { return int64_t(maxX - minX + 1) * (maxY - minY + 1); }
};

// Grows the region seeded at (x, y); its pixels of the box become taken.
Box growRegion(const ImageData& image, std::vector<uint8_t>& visited, int seedX, int seedY)
{
    const int w = image.width, h = image.height;
    Box box{seedX, seedY, seedX, seedY};
    // The limits start at the image's edges, so the test against them also keeps neighbours inside
    // the pixel array.
    int left = 0, right = w - 1, top = 0, bottom = h - 1;
    std::vector<QMath::IVec2> stack{QMath::IVec2(seedX, seedY)};
    // Pixels are marked when pushed, not when popped, so none is pushed twice and the loop must
    // end.
    visited[size_t(int64_t(seedY) * w + seedX)] = 1;
    const int steps[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    while (!stack.empty()) {
        const QMath::IVec2 p = stack.back();
        stack.pop_back();
        box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x), std::max(box.maxY, p.y)};
        // Once the box's ends are 256 apart, its own edges become the limits for further
        // neighbours in that direction; the other direction can still grow.
        if (box.maxX - box.minX >= kRegionSpan)
            left = box.minX, right = box.maxX;
        if (box.maxY - box.minY >= kRegionSpan)
            top = box.minY, bottom = box.maxY;
        for (const auto& s : steps) {
            const int x = p.x + s[0], y = p.y + s[1];
            if (x < left || x > right || y < top || y > bottom)
                continue;
            const int64_t at = int64_t(y) * w + x;
            if (visited[size_t(at)])
                continue;
            // Opaque neighbours always join. Transparent ones join only while the box is small,
            // and they widen the box too, so a lone speck gets a clear margin around it.
            if (image.pixels[at * 4 + 3] != 0 || box.area() <= kGapArea) {
                visited[size_t(at)] = 1;
                stack.push_back(QMath::IVec2(x, y));
            }
        }
    }
    return box;
}

} // namespace

namespace Util {

BinaryData generateHistogram(const ImageData& image, char channel)
{
    ScopedBlock block("generateHistogram");
    // An unknown channel gives -1, which skips the counting loop and leaves all 256 bytes 0.
    const int component = histogramComponent(channel);
    const bool hsv = (channel | 0x20) == 'h' || (channel | 0x20) == 's' || (channel | 0x20) == 'v';
    std::vector<int64_t> counts(256, 0);
    const unsigned char* p = image.pixels;
    for (int64_t i = 0; p && component >= 0 && i < image.pixelCount(); ++i, p += 4) {
        if (!hsv) {
            ++counts[p[component]];
            continue;
        }
        const float k = 1.0f / 255.0f;
        const QMath::Vec4 c = kRGBToHSV(QMath::Vec4(p[0] * k, p[1] * k, p[2] * k, p[3] * k));
        // Hue is brought from degrees to 0..1 so that all three share the same 256 steps: a hue of
        // 180 counts in step 127. The clamp keeps the index within the table.
        const float v = component == 0 ? c.x / 360.0f : component == 1 ? c.y : c.z;
        ++counts[size_t(std::clamp(int(v * 255.0f), 0, 255))];
    }
    const int64_t most = *std::max_element(counts.begin(), counts.end());
    auto* bytes = new unsigned char[256]();
    // Scaled to the fullest step: with a largest count of 200, a count of 50 becomes 63. The test
    // on most avoids dividing by zero when nothing was counted.
    for (int k = 0; k < 256 && most > 0; ++k)
        bytes[k] = static_cast<unsigned char>(double(counts[size_t(k)]) / double(most) * 255.0);
    return BinaryData(bytes, 256);
}

// Scans row by row, grows a region from each opaque pixel not yet covered, and crops the regions
// at the end, so they come in the order their first pixels were met.
std::vector<SubImage> breakImageIntoRegions(const ImageData& image)
{
    if (!image.hasPixels()) {
        debuggerBreak("BreakImage:  No raw buffer found\n");
        return {};
    }
    const int w = image.width, h = image.height;
    std::vector<uint8_t> taken(size_t(image.pixelCount()), 0), visited(size_t(image.pixelCount()), 0);
    std::vector<Box> boxes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = size_t(int64_t(y) * w + x);
            if (image.pixels[at * 4 + 3] == 0 || taken[at] || visited[at])
                continue;
            const Box box = growRegion(image, visited, x, y);
            // The whole box is marked, not just the pixels reached, so a separate picture inside
            // it is part of this region and does not start its own.
            for (int by = box.minY; by <= box.maxY; ++by)
                for (int bx = box.minX; bx <= box.maxX; ++bx)
                    taken[size_t(int64_t(by) * w + bx)] = visited[size_t(int64_t(by) * w + bx)] = 1;
            boxes.push_back(box);
        }
    std::vector<SubImage> regions;
    for (const Box& b : boxes)
        regions.push_back({cropImage(image, QMath::IVec2(b.minX, b.minY),
                                     QMath::IVec2(b.maxX - b.minX + 1, b.maxY - b.minY + 1), false, false),
                           QMath::IVec2(b.minX, b.minY)});
    return regions;
}

float compareImages(std::string pathA, std::string pathB)
{
    const ImageData a = loadImage(pathA);
    ImageData b = loadImage(pathB);
    if (!a.valid || !a.hasPixels() || !b.valid || !b.hasPixels())
        return -1.0f;
    if (a.width != b.width || a.height != b.height) {
        Loggin::instance()(LOG_WARN, "Comparing two images of differing sizes:  %s and %s\n", pathA.c_str(),
                           pathB.c_str());
        // Only the second image is resized, so swapping the two paths can change the result when
        // the sizes differ. The equal sizes let one index run over both arrays below.
        b = scaleImage(b, a.width, a.height, true);
        if (!b.hasPixels())
            return -1.0f;
    }
    // Whole squares, summed exactly: the loop costs little beside decoding the files.
    int64_t sum = 0;
    const int64_t bytes = a.byteCount();
    for (int64_t i = 0; i < bytes; ++i) {
        const int d = int(a.pixels[i]) - int(b.pixels[i]);
        sum += d * d;
    }
    // Identical images give 0. Alpha counts as a channel, so opaque black against opaque white
    // differs in three of four bytes and gives 0.75 x 255 = 191.25. No result is negative, which
    // leaves -1 free for failure.
    return float(double(sum) / (255.0 * 255.0) / double(bytes) * 255.0);
}

} // namespace Util
