#include "io/AnimationFiles.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "foundation/WorkerPool.h"
#include "io/ImageCodec.h"
#include "io/MagickBridge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr int kLongestDelay = 65535;
constexpr size_t kGifLeaveInPlace = 1, kGifRestoreBackground = 2;

// trunc(units / fps) within [shortest, 65535]; the longest for a rate at or below 0.
int delayFor(float fps, double units, int shortest)
{
    if (!(fps > 0.0f))
        return kLongestDelay;
    const double delay = std::trunc(units / double(fps));
    return int(std::clamp(delay, double(shortest), double(kLongestDelay)));
}

uint32_t wordAt(const ImageData& image, int canvasX, int canvasY)
{
    const int x = canvasX - image.offsetX, y = canvasY - image.offsetY;
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return 0;
    uint32_t word;
    std::memcpy(&word, image.pixels + (size_t(y) * size_t(image.width) + size_t(x)) * 4, 4);
    return word;
}

bool anyAlphaChanged(const ImageData& delta)
{
    const unsigned char* p = delta.pixels;
    for (int64_t i = 0, n = delta.pixelCount(); i < n; ++i, p += 4)
        if (p[3] != 0)
            return true;
    return false;
}

// The changed rectangle of cur, with the pixels the delta leaves alone made transparent.
ImageData changedPart(const ImageData& cur, const ImageData& delta, QMath::IVec2 at, QMath::IVec2 size)
{
    ImageData part = cur.remap(at, size.x, size.y);
    unsigned char* p = part.pixels;
    for (int y = 0; p && y < size.y; ++y)
        for (int x = 0; x < size.x; ++x, p += 4)
            if (wordAt(delta, at.x + x, at.y + y) == 0)
                std::memset(p, 0, 4);
    part.clearHash();
    return part;
}

// A 1 x 1 transparent frame at the origin.
ImageData emptyFrame() { return ImageData::blank(1, 1); }

// Where a frame differs from the one before on the same rectangle: the box of the
// changed pixels (empty when none) and whether any pixel's alpha changed, which
// keeps the frame whole and so ends the search. One pass over both, row by row, as
// a comparison of them costs.
struct Change {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool alpha = false;
};

uint64_t twoPixels(const unsigned char* row, int x)
{
    uint64_t word;
    std::memcpy(&word, row + size_t(x) * 4, 8);
    return word;
}

uint32_t onePixel(const unsigned char* row, int x)
{
    uint32_t word;
    std::memcpy(&word, row + size_t(x) * 4, 4);
    return word;
}

bool sameSpan(const unsigned char* a, const unsigned char* b, int from, int to)
{
    return std::memcmp(a + size_t(from) * 4, b + size_t(from) * 4, size_t(to - from) * 4) == 0;
}

// The first pixel of [from, to) where rows a and b differ; to when none does.
int firstDifference(const unsigned char* a, const unsigned char* b, int from, int to)
{
    if (sameSpan(a, b, from, to))
        return to;
    int x = from;
    for (; x + 2 <= to; x += 2)
        if (twoPixels(a, x) != twoPixels(b, x))
            return onePixel(a, x) != onePixel(b, x) ? x : x + 1;
    return x;
}

// One past the last pixel of [from, to) where rows a and b differ; from when none does.
int lastDifference(const unsigned char* a, const unsigned char* b, int from, int to)
{
    if (sameSpan(a, b, from, to))
        return from;
    int x = to;
    for (; x - 2 >= from; x -= 2)
        if (twoPixels(a, x - 2) != twoPixels(b, x - 2))
            return onePixel(a, x - 1) != onePixel(b, x - 1) ? x : x - 1;
    return x;
}

// Whether any alpha of [from, to) differs between rows a and b.
bool alphaDiffers(const unsigned char* a, const unsigned char* b, int from, int to)
{
    unsigned differing = 0;
    for (int x = from; x < to; ++x)
        differing |= unsigned(a[size_t(x) * 4 + 3] ^ b[size_t(x) * 4 + 3]);
    return differing != 0;
}

Change changeOnSameRect(const ImageData& cur, const ImageData& previous)
{
    const int w = cur.width;
    Change change{w, cur.height};
    const size_t rowBytes = size_t(w) * 4;
    for (int y = 0; y < cur.height; ++y) {
        const unsigned char* a = cur.pixels + size_t(y) * rowBytes;
        const unsigned char* b = previous.pixels + size_t(y) * rowBytes;
        if (std::memcmp(a, b, rowBytes) == 0)
            continue;
        // Only the columns outside the box so far can widen it.
        const bool first = change.right == 0;
        const int left = firstDifference(a, b, 0, first ? w : change.left);
        const int right = lastDifference(a, b, first ? left : change.right, w);
        change.left = std::min(change.left, left);
        change.right = std::max(change.right, right);
        change.top = std::min(change.top, y);
        change.bottom = y + 1;
        change.alpha = alphaDiffers(a, b, change.left, change.right);
        if (change.alpha)
            break;
    }
    return change;
}

// The changed box of cur, its unchanged pixels transparent, at its canvas place;
// every byte is written, so the buffer is not cleared first. No pixels when the
// memory is not there.
ImageData changedBox(const ImageData& cur, const ImageData& previous, const Change& box)
{
    const int w = box.right - box.left, h = box.bottom - box.top;
    ImageData part(new (std::nothrow) unsigned char[size_t(w) * size_t(h) * 4], w, h, false);
    part.offsetX = cur.offsetX + box.left;
    part.offsetY = cur.offsetY + box.top;
    for (int y = 0; part.pixels && y < h; ++y) {
        const size_t from = (size_t(box.top + y) * size_t(cur.width) + size_t(box.left)) * 4;
        const unsigned char* a = cur.pixels + from;
        const unsigned char* b = previous.pixels + from;
        unsigned char* out = part.pixels + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x) {
            const uint32_t mine = onePixel(a, x), kept = mine != onePixel(b, x) ? mine : 0;
            std::memcpy(out + size_t(x) * 4, &kept, 4);
        }
    }
    return part;
}

bool sameRect(const ImageData& a, const ImageData& b)
{
    return a.pixels && b.pixels && a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.width == b.width &&
           a.height == b.height;
}

// Below this many pixels to compare, handing the pairs to other threads costs more
// than it saves.
constexpr int64_t kPixelsWorthThreads = int64_t(1) << 19;

// The change of each frame over the one before, for the pairs on the same rectangle
// (none for the others). This only reads the frames and is bound by memory reads,
// which several cores do faster than one, so with enough to compare the pairs are
// found side by side.
std::vector<Change> changesOnSameRects(const std::vector<ImageLayer>& frames)
{
    std::vector<Change> changes(frames.size());
    const auto find = [&](size_t k) {
        if (k > 0 && sameRect(frames[k].image, frames[k - 1].image))
            changes[k] = changeOnSameRect(frames[k].image, frames[k - 1].image);
    };
    int64_t pixels = 0;
    for (size_t k = 1; k < frames.size(); ++k)
        if (sameRect(frames[k].image, frames[k - 1].image))
            pixels += frames[k].image.pixelCount();
    if (pixels < kPixelsWorthThreads)
        for (size_t k = 0; k < frames.size(); ++k)
            find(k);
    else
        Util::forEachInParallel(frames.size(), find);
    return changes;
}

// The frame within the first frame's rectangle, its offset taken from that corner.
ImageData cutTo(const ImageData& image, const ImageData& first)
{
    // A frame on the first one's rectangle has nothing to lose: it is shared, not copied.
    if (image.offsetX == first.offsetX && image.offsetY == first.offsetY && image.width == first.width &&
        image.height == first.height) {
        ImageData same = image;
        same.offsetX = same.offsetY = 0;
        return same;
    }
    const int64_t left = std::max<int64_t>(image.offsetX, first.offsetX);
    const int64_t top = std::max<int64_t>(image.offsetY, first.offsetY);
    const int64_t right = std::min<int64_t>(int64_t(image.offsetX) + image.width, int64_t(first.offsetX) + first.width);
    const int64_t bottom =
        std::min<int64_t>(int64_t(image.offsetY) + image.height, int64_t(first.offsetY) + first.height);
    ImageData cut = right > left && bottom > top
                        ? image.remap(QMath::IVec2(int(left), int(top)), int(right - left), int(bottom - top))
                        : emptyFrame();
    if (right > left && bottom > top) {
        cut.offsetX = int(left) - first.offsetX;
        cut.offsetY = int(top) - first.offsetY;
    }
    return cut;
}

// One frame as the GIF coder takes it.
Magick::Image gifFrame(const ImageLayer& frame, int delay, bool loop)
{
    const ImageData& image = frame.image;
    Magick::Image magick = MagickBridge::fromRGBA(image.pixels, image.width, image.height);
    magick.page(Magick::Geometry(size_t(image.width), size_t(image.height), image.offsetX, image.offsetY));
    magick.magick("GIF");
    magick.animationDelay(size_t(delay));
    magick.gifDisposeMethod(frame.keepUnderNext ? kGifLeaveInPlace : kGifRestoreBackground);
    magick.animationIterations(loop ? 0 : 1);
    return magick;
}

bool encodeGIF(const std::vector<ImageLayer>& frames, int delay, bool loop, Magick::Blob& blob)
{
    std::vector<Magick::Image> images;
    try {
        for (const ImageLayer& frame : frames)
            images.push_back(gifFrame(frame, delay, loop));
    } catch (const Magick::Exception& e) {
        Loggin::instance()(LOG_ECHO, "Caught a Magick exception when creating a single image!  %s\n", e.what());
        return false;
    } catch (const std::exception& e) {
        Loggin::instance()(LOG_ECHO, "Caught a std exception when creating a single image:  %s\n", e.what());
        return false;
    }
    try {
        Magick::writeImages(images.begin(), images.end(), &blob, true);
    } catch (const std::exception& e) {
        Loggin::instance()(LOG_ECHO, "Caught a Magick exception!  %s\n", e.what());
        return false;
    }
    return blob.length() > 0;
}

} // namespace

namespace Util {

int gifDelayFor(float fps) { return delayFor(fps, 100.0, 2); }
int apngDelayFor(float fps) { return delayFor(fps, 1000.0, 1); }

void createDeltas(std::vector<ImageLayer>& frames)
{
    ScopedBlock block("createDeltas");
    // Each frame is compared with the one before as it was given: a frame is replaced
    // only after the frame after it has been cut.
    const std::vector<Change> changes = changesOnSameRects(frames);
    for (size_t k = frames.size(); k-- > 1;) {
        ImageLayer& previous = frames[k - 1];
        if (sameRect(frames[k].image, previous.image)) {
            const Change& change = changes[k];
            const ImageData box =
                change.right == 0 || change.alpha ? ImageData() : changedBox(frames[k].image, previous.image, change);
            // Without the memory for the box the frame is kept whole, as for an alpha change.
            previous.keepUnderNext = change.right == 0 || box.pixels;
            if (change.right == 0)
                frames[k].image = emptyFrame();
            else if (box.pixels)
                frames[k].image = box;
            continue;
        }
        const ImageData cur = frames[k].image.clone();
        const ImageData delta = cur.makeDelta(previous.image);
        QMath::IVec2 at, size;
        delta.calcBounds(at, size);
        if (size.x == 0 || size.y == 0) {
            frames[k].image = emptyFrame();
            previous.keepUnderNext = true;
        } else if (anyAlphaChanged(delta)) {
            frames[k].image = cur;
            previous.keepUnderNext = false;
        } else {
            frames[k].image = changedPart(cur, delta, at, size);
            previous.keepUnderNext = true;
        }
    }
}

std::vector<ImageLayer> framesToWrite(std::vector<ImageLayer> frames, bool deltas)
{
    std::vector<ImageLayer> kept;
    for (ImageLayer& frame : frames) {
        if (!frame.image.hasPixels() && frame.image.compressed)
            frame.image = uncompressAndCopyImage(frame.image);
        if (!frame.image.hasPixels() || frame.image.width < 1 || frame.image.height < 1) {
            Loggin::instance()(LOG_ERROR, "No data to write from this layer!\n");
            continue;
        }
        kept.push_back(frame);
    }
    if (deltas)
        createDeltas(kept);
    if (kept.empty())
        return kept;
    const ImageData first = kept.front().image;
    for (ImageLayer& frame : kept)
        frame.image = cutTo(frame.image, first);
    return kept;
}

bool writeAnimatedGIF(std::vector<ImageLayer> frames, std::string path, float fps, bool loop, bool deltas)
{
    if (CICompare(getFileExtension(path), "png"))
        return writeAnimatedPNG(std::move(frames), path, fps, loop, deltas);
    ScopedBlock block("writeAnimatedGIF");
    const std::vector<ImageLayer> kept = framesToWrite(std::move(frames), deltas);
    Loggin::instance()(LOG_ECHO, "Writing animated GIF %s with %i frames (%.2f fps)\n", path.c_str(),
                       int(kept.size()), double(fps));
    if (kept.empty())
        return false;
    MagickBridge::init();
    Magick::Blob blob;
    if (!encodeGIF(kept, gifDelayFor(fps), loop, blob))
        return false;
    Loggin::instance()(LOG_ECHO, "Saving GIF image as %s\n", path.c_str());
    const Result written = writeFileAtomically(path, static_cast<const char*>(blob.data()), int64_t(blob.length()));
    if (!written.ok()) {
        Loggin::instance()(LOG_ECHO, "Couldn't open %s for GIF writing: %s\n", path.c_str(),
                           written.message().c_str());
        return false;
    }
    Loggin::instance()(LOG_ECHO, "Save worked!\n");
    return true;
}

} // namespace Util
