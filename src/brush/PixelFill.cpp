// The fills' pixel sets: the 4-connected region of the seed's colour and every
// pixel of it, on the current image or on the pixel composite of all layers. The
// working buffers are kept between calls and grown only for a larger area.
#include "brush/PixelBrush.h"
#include "brush/SelectionPixelRecords.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "foundation/AffineMatrix.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

Vec4 colourOf(const unsigned char* c)
{
    const float k = 0.003921569f;
    return Vec4(c[0] * k, c[1] * k, c[2] * k, c[3] * k);
}

// The colour of a pixel of an RGBA image, transparent black outside it.
Vec4 colourAt(const ImageData& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return Vec4(0, 0, 0, 0);
    return colourOf(image.pixels + (int64_t(y) * image.width + x) * 4);
}

// Differences count by the more opaque of the two: transparent colours match.
bool matches(Vec4 c, Vec4 s, float tolerance)
{
    const float dr = c.x - s.x, dg = c.y - s.y, db = c.z - s.z, da = c.w - s.w;
    return tolerance * tolerance >= (dr * dr + dg * dg + db * db + da * da) * std::max(c.w, s.w);
}

// What a flood fill knows of a pixel: unknown, taken, outside, or inside and not taken yet.
enum FloodMark : unsigned char { Unknown = 0, Taken = 1, Outside = 2, Open = 3 };

// Marks are compared a block of them at a time, a word at a time within it.
constexpr int kMarkWord = 32;
constexpr int kBlockWords = kMarkWord / 8;

constexpr uint64_t kEveryByte = 0x0101010101010101u;

uint64_t markWord(const unsigned char* marks)
{
    uint64_t word;
    std::memcpy(&word, marks, sizeof word);
    return word;
}

// The bits that differ between a block of marks and one mark in every byte.
uint64_t blockDiffers(const unsigned char* marks, uint64_t mark)
{
    uint64_t differ = 0;
    for (int i = 0; i < kBlockWords; ++i)
        differ |= markWord(marks + 8 * i) ^ (mark * kEveryByte);
    return differ;
}

bool allAre(const unsigned char* marks, FloodMark mark) { return blockDiffers(marks, mark) == 0; }

// Whether no mark of a block is Unknown (zero).
bool noneUnknown(const unsigned char* marks)
{
    uint64_t zero = 0;
    for (int i = 0; i < kBlockWords; ++i) {
        const uint64_t word = markWord(marks + 8 * i);
        zero |= (word - kEveryByte) & ~word & (kEveryByte << 7);
    }
    return zero == 0;
}

// Whether the kMarkWord pixels from `pixels` are all the seed's word and keep(i) holds
// for each, without a branch between them.
template <typename Keep>
bool allSeed(const unsigned char* pixels, uint32_t seedWord, Keep keep)
{
    // Two pixels to a word: the seed's word twice, in either byte order.
    const uint64_t seedPair = uint64_t(seedWord) * 0x100000001u;
    uint64_t differ = 0;
    for (int i = 0; i < kMarkWord; i += 2) {
        uint64_t pair;
        std::memcpy(&pair, pixels + 4 * i, sizeof pair);
        differ |= pair ^ seedPair;
    }
    bool all = differ == 0;
    for (int i = 0; i < kMarkWord; ++i)
        all &= keep(i);
    return all;
}

// The seed's colour match over one image; an equal pixel matches without the arithmetic.
class ColourMatch {
public:
    ColourMatch(const ImageData& image, Vec4 seed, float tolerance)
        : mImage(image), mSeed(seed), mTolerance(tolerance), mOutsideMatches(matches(Vec4(0, 0, 0, 0), seed, tolerance))
    {
        const unsigned char bytes[4] = {byteOf(seed.x), byteOf(seed.y), byteOf(seed.z), byteOf(seed.w)};
        std::memcpy(&mSeedWord, bytes, 4);
    }
    bool operator()(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= mImage.width || y >= mImage.height)
            return mOutsideMatches;
        const unsigned char* c = mImage.pixels + (int64_t(y) * mImage.width + x) * 4;
        uint32_t word;
        std::memcpy(&word, c, 4);
        return word == mSeedWord || matches(colourOf(c), mSeed, mTolerance);
    }
    // The unknown pixels of row y from `from` to `to` (marks[0] is from's) marked open
    // where they match and keep(x, y) holds. The row and the seed word are held in
    // locals, which the stores to the marks cannot change.
    template <typename Keep>
    void markRow(int y, int from, int to, unsigned char* marks, Keep keep) const
    {
        const int width = mImage.width;
        const unsigned char* row = y >= 0 && y < mImage.height ? mImage.pixels + int64_t(y) * width * 4 : nullptr;
        const uint32_t seedWord = mSeedWord;
        const bool outsideMatches = mOutsideMatches;
        for (int x = from; x <= to; ++x, ++marks) {
            // A block of known pixels stays as it is; a block of unknown ones of the seed's
            // colour that keep holds for is open together.
            if (to - x >= kMarkWord - 1) {
                const bool known = noneUnknown(marks);
                const bool seedRun = !known && allAre(marks, Unknown) && row && x >= 0 && width - x >= kMarkWord &&
                                     allSeed(row + int64_t(x) * 4, seedWord, [&](int i) { return keep(x + i, y); });
                if (known || seedRun) {
                    if (seedRun)
                        std::memset(marks, Open, kMarkWord);
                    x += kMarkWord - 1;
                    marks += kMarkWord - 1;
                    continue;
                }
            }
            if (*marks != Unknown)
                continue;
            bool in = outsideMatches;
            if (row && x >= 0 && x < width) {
                const unsigned char* c = row + int64_t(x) * 4;
                uint32_t word;
                std::memcpy(&word, c, 4);
                in = word == seedWord || matches(colourOf(c), mSeed, mTolerance);
            }
            *marks = in && keep(x, y) ? Open : Outside;
        }
    }

private:
    static unsigned char byteOf(float v) { return static_cast<unsigned char>(std::lround(v * 255.0f)); }
    const ImageData& mImage;
    Vec4 mSeed;
    float mTolerance;
    bool mOutsideMatches;
    uint32_t mSeedWord = 0;
};

// A row marker from a test of single pixels, for floodFill.
template <typename Inside>
auto markEach(Inside inside)
{
    return [inside](int y, int from, int to, unsigned char* marks) {
        for (int x = from; x <= to; ++x, ++marks)
            if (*marks == Unknown)
                *marks = inside(x, y) ? Open : Outside;
    };
}

// The selection limit of a restricted fill: the cell under an image pixel's centre,
// or the pixel's selection weight; the weight a passing pixel carries (1 without a
// pixel selection), 0 when it fails.
class SelectionLimit {
public:
    SelectionLimit(const PixelBrush::PixelSharedInfo& info, bool restrict)
        : mInfo(info), mApp(FavelApp::instance()), mDrawer(mApp.getCurrentDrawer()),
          mCells(restrict && mApp.hasFavelSelection() && mDrawer), mPixels(restrict && PixelBrush::hasPixelSelection())
    {
        if (mPixels)
            PixelBrush::checkPixelSelectionLookup();
    }
    bool cellsLimit() const { return mCells; }
    bool limits() const { return mCells || mPixels; }
    float operator()(int x, int y) const
    {
        if (mCells) {
            const Vec3 c = PixelBrush::pixelToLocal(IVec2(x, y), mInfo.image->width, mInfo.image->height,
                                                    mInfo.imageTransform, Vec3());
            if (!cellSelectedAt(c))
                return 0.0f;
        }
        return mPixels ? weight(x, y) : 1.0f;
    }
    // The weight of an image pixel in the pixel selection; 0 outside the area.
    float weight(int x, int y) const
    {
        const int lx = x - mInfo.minX, ly = y - mInfo.minY;
        if (lx < 0 || ly < 0 || lx >= mInfo.width || ly >= mInfo.height)
            return 0.0f;
        return PixelBrush::pixelSelectionLookup[size_t(int64_t(ly) * mInfo.width + lx)];
    }
    bool pixelsLimit() const { return mPixels; }
    bool cellSelectedAt(Vec3 canvas) const
    {
        const IVec2 cell = mDrawer->indexAtPos(Vec3(canvas.x, -canvas.y, 0));
        return mApp.favelIsSelected(cell.x, cell.y);
    }

private:
    const PixelBrush::PixelSharedInfo& mInfo;
    FavelApp& mApp;
    FavelDrawer* mDrawer;
    bool mCells;
    bool mPixels;
};

// The reused buffers of a flood fill over a box of pixels. A row of marks is cleared
// when a fill first reaches it, while it is about to be used, so a fill pays only for
// the rows it touches; rowFill holds the fill that last cleared each row.
struct FloodBuffers {
    std::vector<unsigned char> mask;
    std::vector<uint32_t> rowFill;
    std::vector<IVec2> stack;
    uint32_t fill = 0;
    size_t rowWidth = 0;
    void reset(size_t width, size_t height)
    {
        if (mask.size() != width * height || rowWidth != width || ++fill == 0) {
            mask.assign(width * height, 0);
            rowFill.assign(height, 0);
            rowWidth = width;
            fill = 1;
        }
        stack.clear();
    }
    unsigned char* row(size_t r)
    {
        unsigned char* marks = mask.data() + r * rowWidth;
        if (rowFill[r] != fill) {
            std::memset(marks, Unknown, rowWidth);
            rowFill[r] = fill;
        }
        return marks;
    }
};

// The 4-connected region of open pixels from the seed, within the box [x0, x1] x
// [y0, y1], a row's run at a time; each run of it is handed to takeRun(left, right, y)
// once. The mask keeps what is known of each pixel; markRow(y, from, to, marks) marks
// the unknown ones of a span of row y open or outside, so each pixel is tested once.
template <typename MarkRow, typename TakeRun>
void floodFill(FloodBuffers& b, IVec2 seed, int x0, int y0, int x1, int y1, MarkRow markRow, TakeRun takeRun)
{
    const size_t w = size_t(x1 - x0 + 1);
    b.reset(w, size_t(y1 - y0 + 1));
    // Row y's marks, from column x0.
    const auto marksOf = [&](int y) { return b.row(size_t(y - y0)); };
    const auto open = [&](unsigned char* marks, int x, int y) {
        unsigned char* m = marks + (x - x0);
        if (*m == Unknown)
            markRow(y, x, x, m);
        return *m == Open;
    };
    b.stack.push_back(seed);
    while (!b.stack.empty()) {
        const IVec2 p = b.stack.back();
        b.stack.pop_back();
        unsigned char* marks = marksOf(p.y);
        if (!open(marks, p.x, p.y))
            continue;
        int left = p.x, right = p.x;
        // A block of open marks at a time, then one by one.
        while (left - kMarkWord >= x0 && allAre(marks + (left - kMarkWord - x0), Open))
            left -= kMarkWord;
        while (left > x0 && open(marks, left - 1, p.y))
            --left;
        while (right + kMarkWord <= x1 && allAre(marks + (right + 1 - x0), Open))
            right += kMarkWord;
        while (right < x1 && open(marks, right + 1, p.y))
            ++right;
        std::memset(marks + (left - x0), Taken, size_t(right - left + 1));
        takeRun(left, right, p.y);
        // The first pixel of every open run above and below waits on the stack.
        for (int y : {p.y - 1, p.y + 1}) {
            if (y < y0 || y > y1)
                continue;
            unsigned char* next = marksOf(y) + (left - x0);
            markRow(y, left, right, next);
            bool inRun = false;
            for (int x = left; x <= right;) {
                // A block of marks that all continue the run, or all taken outside one, changes nothing.
                if (x + kMarkWord - 1 <= right && allAre(next, inRun ? Open : Taken)) {
                    x += kMarkWord;
                    next += kMarkWord;
                    continue;
                }
                const bool o = *next == Open;
                if (o && !inRun)
                    b.stack.push_back(IVec2(x, y));
                inRun = o;
                ++x;
                ++next;
            }
        }
    }
}

// The pixel composite's frame: image pixels of the current cel to composite pixels.
struct Composite {
    const ImageData& image;
    QMath::Matrix toComposite;
    QMath::Matrix fromComposite;
    int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
    float scale = 1.0f;
    IVec2 origin;

    explicit Composite(const PixelBrush::PixelSharedInfo& info) : image(FavelApp::instance().mPixelComposite)
    {
        FavelApp& app = FavelApp::instance();
        scale = app.mPixelCompositeScale;
        origin = app.mPixelCompositeOrigin;
        const int W = image.width, H = image.height;
        if (!info.image || !image.hasPixels() || scale <= 0.0f)
            return;
        app.updateLayerTransform();
        toComposite = QMath::translation(Vec3(0, float(H), 0)) *
            QMath::translation(Vec3(float(-origin.x), float(origin.y), 0)) * QMath::scaling(scale, scale) *
            app.mCurrentLayerTransform * info.cel->getImageTransform(0) * QMath::translation(Vec3(-0.5f, -0.5f, 0));
        fromComposite = toComposite.inverse();
        const Vec4 canvas = app.getCanvasArea();
        c0 = std::max(0, -origin.x);
        c1 = std::min(int(canvas.z * scale) - origin.x, W - 1);
        r0 = H - 1 - std::min(int(canvas.w * scale) - origin.y, H - 1);
        r1 = H - 1 - std::max(0, -origin.y);
    }
    bool inRange(int c, int r) const { return c >= c0 && c <= c1 && r >= r0 && r <= r1; }
    // A composite pixel's centre on the canvas, for the cell limit.
    Vec3 canvasAt(int c, int r) const
    {
        const Vec4 canvas = FavelApp::instance().getCanvasArea();
        return Vec3((float(origin.x) + float(c) + 0.5f) / scale + canvas.x,
                    (0.5f - float(image.height - r) - float(origin.y)) / scale + canvas.y, 0);
    }
};

// The composite pixels kept, back at the image pixels their centres fall on.
std::vector<SelectionPixel> backToImage(const Composite& c, const std::vector<IVec2>& kept,
                                        const PixelBrush::PixelSharedInfo& info, const SelectionLimit& limit)
{
    std::vector<SelectionPixel> out;
    out.reserve(kept.size());
    for (const IVec2& k : kept) {
        const Vec3 p = c.fromComposite.xformPt(Vec3(float(k.x) + 0.5f, float(k.y) + 0.5f, 0));
        const int x = int(std::floor(p.x)), y = int(std::floor(p.y));
        if (x < info.minX || y < info.minY || x > info.maxX || y > info.maxY)
            continue;
        if (limit.pixelsLimit() && limit.weight(x, y) == 0.0f)
            continue;
        out.push_back({int16_t(x), int16_t(y), 1.0f});
    }
    return out;
}

// The seed in a composite pixel, or false outside the scan range.
bool compositeSeed(const Composite& c, Vec3 seed, IVec2& at)
{
    // The seed itself, not its pixel's corner: the corner lies on the row boundary, and
    // the composite's rows run up, so it would land on the row above.
    const Vec3 q = c.toComposite.xformPt(Vec3(seed.x, seed.y, 0));
    at = IVec2(int(q.x), int(q.y));
    return c.image.hasPixels() && c.inRange(at.x, at.y);
}

} // namespace

void PixelBrush::getFloodFillPixels(Vec3 seed, float tolerance, bool restrict)
{
    ScopedBlock block("getFloodFillPixels");
    mLassoPixels.clear();
    const PixelSharedInfo info = gatherSharedData();
    const int sx = int(seed.x), sy = int(seed.y);
    if (!info.image || sx < info.minX || sy < info.minY || sx > info.maxX || sy > info.maxY)
        return;
    const Vec4 s = colourAt(*info.image, sx, sy);
    const SelectionLimit limit(info, restrict);
    static FloodBuffers buffers;
    const ColourMatch match(*info.image, s, tolerance);
    // keep(x, y) and weightAt(x, y) are the limit's; without a limit, constants the
    // loops fold away.
    const auto fill = [&](auto keep, auto weightAt) {
        floodFill(
            buffers, IVec2(sx, sy), info.minX, info.minY, info.maxX, info.maxY,
            [&](int y, int from, int to, unsigned char* marks) { match.markRow(y, from, to, marks, keep); },
            [&](int left, int right, int y) {
                appendRecords(mLassoPixels, right + 1 - left,
                              [&](int k) { return recordOf(left + k, y, weightAt(left + k, y)); });
            });
    };
    if (limit.limits())
        fill([&](int x, int y) { return limit(x, y) != 0.0f; }, [&](int x, int y) { return limit(x, y); });
    else
        fill([](int, int) { return true; }, [](int, int) { return 1.0f; });
}

void PixelBrush::getPixelsWithSameColor(Vec3 seed, float tolerance, bool restrict)
{
    ScopedBlock block("getPixelsWithSameColor");
    mLassoPixels.clear();
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image)
        return;
    const Vec4 s = colourAt(*info.image, int(seed.x), int(seed.y));
    int x0 = info.minX, y0 = info.minY, x1 = info.maxX, y1 = info.maxY;
    if (s.w > 0.0f) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, info.image->width - 1);
        y1 = std::min(y1, info.image->height - 1);
    }
    const SelectionLimit limit(info, restrict);
    FavelDrawer* drawer = FavelApp::instance().getCurrentDrawer();
    if (limit.cellsLimit() && drawer) {
        const auto r = drawer->getSelectionBounds(false);
        const int iw = info.image->width, ih = info.image->height;
        const IVec2 a = localToPixel(Vec3(r.first.x, r.first.y, 0), iw, ih, info.inverseTransform);
        const IVec2 b = localToPixel(Vec3(r.first.x + r.second.x, r.first.y - r.second.y, 0), iw, ih, info.inverseTransform);
        y0 = std::min(a.y, b.y);
        y1 = std::max(a.y, b.y);
        x0 = std::max(x0, std::min(a.x, b.x));
        x1 = std::min(x1, std::max(a.x, b.x));
        y0 = std::max(y0, info.minY);
        y1 = std::min(y1, info.maxY);
    }
    const ColourMatch match(*info.image, s, tolerance);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float w = limit(x, y);
            if (w != 0.0f && match(x, y))
                mLassoPixels.push_back({int16_t(x), int16_t(y), w});
        }
}

namespace {

// The composite forms: the connected region of the seed's colour, or every pixel of
// it in the scan range, back at image pixels.
std::vector<SelectionPixel> compositeMatches(Vec3 seed, float tolerance, bool restrict, bool connected)
{
    const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
    if (!info.image)
        return {};
    const Composite c(info);
    IVec2 at;
    if (!compositeSeed(c, seed, at))
        return {};
    const ColourMatch match(c.image, colourAt(c.image, at.x, at.y), tolerance);
    const SelectionLimit limit(info, restrict);
    const auto inside = [&](int x, int y) {
        return match(x, y) && (!limit.cellsLimit() || limit.cellSelectedAt(c.canvasAt(x, y)));
    };
    static FloodBuffers buffers;
    static std::vector<IVec2> kept;
    kept.clear();
    if (connected) {
        floodFill(buffers, at, c.c0, c.r0, c.c1, c.r1, markEach(inside), [&](int left, int right, int y) {
            for (int x = left; x <= right; ++x)
                kept.push_back(IVec2(x, y));
        });
    } else {
        for (int y = c.r0; y <= c.r1; ++y)
            for (int x = c.c0; x <= c.c1; ++x)
                if (inside(x, y))
                    kept.push_back(IVec2(x, y));
    }
    return backToImage(c, kept, info, limit);
}

} // namespace

std::vector<SelectionPixel> PixelBrush::getCompositeFloodFillPixels(Vec3 seed, float tolerance, bool restrict)
{
    ScopedBlock block("getCompositeFloodFillPixels");
    return compositeMatches(seed, tolerance, restrict, true);
}

std::vector<SelectionPixel> PixelBrush::getCompositePixelsWithColor(Vec3 seed, float tolerance, bool restrict)
{
    ScopedBlock block("getCompositePixelsWithColor");
    return compositeMatches(seed, tolerance, restrict, false);
}
