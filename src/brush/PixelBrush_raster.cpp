// The raster primitives of straight segments and rectangles: the weighted pixels a
// pixel tool touches, or the stamps it lays for the stroke buffer, with the
// selection clipping every primitive shares.
#include "brush/PixelBrush.h"
#include "brush/SelectionPixelRecords.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

constexpr double kPi = 3.141592653589793;

float lerp(float a, float b, float t) { return (1.0f - t) * a + t * b; }

// A soft footprint's coverage at q, 0 past its edge to 1 within its hard radius:
// half a sine.
float falloff(float q) { return float((std::sin(q * kPi - kPi / 2) + 1.0) / 2.0); }

const float beyondEdge = falloff(0.0f);

// The pixels weighed at once: a square's new pixels go in batches of this many.
constexpr int kBatch = 64;

// The fewest pixels of a row worth splitting into spans of settled weights; shorter
// rows are weighed pixel by pixel, in one vectorised pass that costs less than the
// searches for a short row's spans (a 32-pixel brush's rows are a fifth cheaper so).
constexpr int kSpan = 64;

// The first of [lo, hi) where holds, false and then true along the row, is true; hi
// when it never is. The search walks out from the guess in doubling steps and halves
// the step it brackets, so a guess a pixel or two off costs a few tests.
template <typename Holds>
int firstWhere(int lo, int hi, double guess, Holds&& holds)
{
    if (lo >= hi)
        return lo;
    // The search starts at the guess's pixel within [lo, hi); not a number starts at lo.
    int above = lo, below;
    if (guess >= double(hi - 1))
        above = hi - 1;
    else if (guess > double(lo))
        above = int(std::floor(guess));
    if (holds(above)) {
        for (int step = 1;; step *= 2) {
            below = std::max(lo - 1, above - step);
            if (below < lo || !holds(below))
                break;
            above = below;
        }
    } else {
        below = above;
        for (int step = 1;; step *= 2) {
            above = std::min(hi, below + step);
            if (above == hi || holds(above))
                break;
            below = above;
        }
    }
    while (above - below > 1) {
        const int mid = below + (above - below) / 2;
        (holds(mid) ? above : below) = mid;
    }
    return above;
}

class DabCoverage;

// A segment footprint's weights: a pixel takes the segment's weight at its nearest
// point of the segment and, on a soft footprint, the falloff past the radius there.
struct SegmentWeights {
    float fx = 0, fy = 0, ux = 0, uy = 0, L = 0;
    float weightFrom = 1, weightTo = 1, rFrom = 0, rTo = 0, softFrom = 0, softTo = 0;
    bool soft = false;
    // By end and parity, the coverage kept about the end, once looked up.
    mutable const DabCoverage* dabs[2][2] = {};
    mutable bool looked[2][2] = {};

    // The point of the segment a along it, and the weight, radius and soft width at
    // its fraction tp.
    struct Nearest {
        float cx, cy, weight, r, w;
    };

    Nearest nearest(float a, float tp) const
    {
        return {fx + a * ux, fy + a * uy, lerp(weightFrom, weightTo, tp), lerp(rFrom, rTo, tp), lerp(softFrom, softTo, tp)};
    }

    // The squared distances within which a pixel surely has the full weight, and from
    // which it surely lies past the soft edge. Within r * r the rounded root is within
    // r; past the square of a reach above r plus the soft width the root is past the
    // soft edge, so q is 0.
    static double insideSquared(float r) { return double(r) >= 0.0 ? double(r) * double(r) : -1.0; }
    static double pastSquared(float r, float w)
    {
        const double reach = double((r + std::max(w, 0.0001f)) * (1.0f + 0x1p-20f));
        return reach * reach;
    }

    // The weight of pixel (x, y) of a square centred c0 into its pixel, t along the
    // segment (what a segment of no length weighs by).
    float at(int x, int y, float c0, float t) const
    {
        const float sx = float(x) + c0, sy = float(y) + c0;
        float tp = t, ox = sx - fx, oy = sy - fy;
        if (L != 0.0f) {
            const float a = std::clamp(ox * ux + oy * uy, 0.0f, L);
            tp = a / L;
            ox = sx - (fx + a * ux);
            oy = sy - (fy + a * uy);
        }
        const float weight = lerp(weightFrom, weightTo, tp);
        if (!soft)
            return weight;
        // The distance is hypotf's for finite values: the exact sum of the squares in
        // double, its root rounded to float.
        const float r = lerp(rFrom, rTo, tp);
        const float D = float(std::sqrt(double(ox) * double(ox) + double(oy) * double(oy)));
        if (D <= r)
            return weight;
        const float w = lerp(softFrom, softTo, tp);
        const float q = std::max(0.0f, 1.0f - std::min(1.0f, (D - r) / std::max(w, 0.0001f)));
        // Past the soft edge q is 0 and the falloff's value is the one computed once.
        return (q == 0.0f ? beyondEdge : falloff(q)) * weight;
    }

    // The weights of count (at most kBatch) pixels pixel(0) .. pixel(count - 1) as at()
    // gives them. One pass without branches, roots or calls settles the pixels within
    // the radius and those whose distance is past the soft edge by a margin,
    // vectorised; at() weighs the rest, the soft ring, after it.
    template <typename Pixel>
    void batch(int count, float c0, float t, Pixel&& pixel, float* out) const
    {
        // A hard footprint of one weight needs no distances.
        if (!soft && weightFrom == weightTo) {
            std::fill(out, out + count, weightFrom);
            return;
        }
        // The fields are read once into locals: the stores through out could alias them.
        const SegmentWeights s = *this;
        const float length = s.L != 0.0f ? s.L : 1.0f;
        const bool along = s.L != 0.0f;
        // Every distance is within the radius on a hard footprint.
        const double hardReach = s.soft ? -1.0 : INFINITY;
        float ring[kBatch];
        for (int k = 0; k < count; ++k) {
            const IVec2 p = pixel(k);
            const float sx = float(p.x) + c0, sy = float(p.y) + c0;
            // Without a length u is 0, a is 0 and the offsets are the ones to the start.
            const float a = std::clamp((sx - s.fx) * s.ux + (sy - s.fy) * s.uy, 0.0f, s.L);
            const float fraction = a / length;
            const Nearest n = s.nearest(a, along ? fraction : t);
            const float ox = sx - n.cx, oy = sy - n.cy;
            const double squared = double(ox) * double(ox) + double(oy) * double(oy);
            // Chosen in double, so that one width of lane serves every test.
            const bool inside = squared <= std::max(insideSquared(n.r), hardReach);
            const bool past = squared >= pastSquared(n.r, n.w);
            out[k] = float(inside ? double(n.weight) : double(beyondEdge * n.weight));
            ring[k] = float((inside | past) ? 0.0 : 1.0);
        }
        for (int k = 0; k < count; ++k)
            if (ring[k] != 0.0f) {
                const IVec2 p = pixel(k);
                out[k] = at(p.x, p.y, c0, t);
            }
    }

    // Hands row y's pixels x .. end - 1 of a square centred c0 on to runs, in order: the
    // spans whose weight is settled to runs.fill(x, count, weight), the others to
    // runs.weigh(x, count), or, about an end on a whole pixel, runs.copy(x, count,
    // coverage, weight). Where the pixels' nearest point of the segment is one of its
    // ends their weights hang on their offsets from it alone.
    template <typename Runs>
    void row(int x, int end, int y, float c0, float t, Runs&& runs) const
    {
        if (L == 0.0f) {
            aroundPoint(x, end, y, c0, nearest(0.0f, t), t == 0.0f ? dabAt(0, c0) : nullptr, runs);
            return;
        }
        // The projection onto the segment moves one way along the row: first past
        // one end, then within the segment, then past the other end.
        const float sy = float(y) + c0;
        const float across = (sy - fy) * uy;
        auto along = [&](int px) { return (float(px) + c0 - fx) * ux + across; };
        auto crossing = [&](float v) { return ux != 0.0f ? double(fx) - c0 + (double(v) - across) / ux : double(x); };
        const bool rising = ux >= 0.0f;
        const int enter = rising ? firstWhere(x, end, std::ceil(crossing(0.0f)), [&](int px) { return along(px) >= 0.0f; })
                                 : firstWhere(x, end, std::ceil(crossing(L)), [&](int px) { return along(px) <= L; });
        const int leave = rising ? firstWhere(enter, end, std::ceil(crossing(L)), [&](int px) { return along(px) > L; })
                                 : firstWhere(enter, end, std::ceil(crossing(0.0f)), [&](int px) { return along(px) < 0.0f; });
        const int first = rising ? 0 : 1;
        aroundPoint(x, enter, y, c0, endPoint(first), dabAt(first, c0), runs);
        if (enter < leave)
            runs.weigh(enter, leave - enter);
        aroundPoint(leave, end, y, c0, endPoint(1 - first), dabAt(1 - first, c0), runs);
    }

    // Pixels x .. end - 1 of row y whose nearest point n is fixed: within the radius,
    // a span of full weight; past the soft edge, spans of the weight beyond it;
    // between them, the soft ring, weighed pixel by pixel. Short rows are weighed
    // pixel by pixel, in one vectorised pass that costs less than the searches for
    // their spans.
    template <typename Runs>
    void bySpans(int x, int end, int y, float c0, const Nearest& n, Runs&& runs) const
    {
        if (end - x < kSpan) {
            runs.weigh(x, end - x);
            return;
        }
        const float oy = float(y) + c0 - n.cy;
        const double across = double(oy) * double(oy), centre = double(n.cx) - c0;
        auto squared = [&](int px) {
            const float ox = float(px) + c0 - n.cx;
            return double(ox) * double(ox) + across;
        };
        // The distance falls up to the pixel nearest the point and rises past it.
        const int middle = firstWhere(x, end, std::ceil(centre), [&](int px) { return float(px) + c0 - n.cx >= 0.0f; });
        // The span [first, last) of the pixels whose squared distance is below limit.
        auto within = [&](double limit, bool orEqual, int& first, int& last) {
            auto below = [&](int px) { return orEqual ? squared(px) <= limit : squared(px) < limit; };
            const double half = limit > across ? std::sqrt(limit - across) : 0.0;
            first = firstWhere(x, middle, std::ceil(centre - half), below);
            last = firstWhere(middle, end, std::floor(centre + half) + 1.0, [&](int px) { return !below(px); });
        };
        int fullFirst, fullLast, ringFirst, ringLast;
        within(insideSquared(n.r), true, fullFirst, fullLast);
        within(pastSquared(n.r, n.w), false, ringFirst, ringLast);
        const float beyond = beyondEdge * n.weight;
        runs.fill(x, ringFirst - x, beyond);
        runs.weigh(ringFirst, fullFirst - ringFirst);
        runs.fill(fullFirst, fullLast - fullFirst, n.weight);
        runs.weigh(fullLast, ringLast - fullLast);
        runs.fill(ringLast, end - ringLast, beyond);
    }

private:
    // The start (0) or the finish (1) of the segment.
    Nearest endPoint(int which) const { return which == 0 ? nearest(0.0f, 0.0f) : nearest(L, L / L); }

    // The coverage kept about an end on a whole pixel of a soft footprint, looked up
    // at first use in a call; null elsewhere.
    const DabCoverage* dabAt(int which, float c0) const;

    // Pixels x .. end - 1 of row y whose nearest point n is fixed. A hard footprint
    // has the point's weight throughout; about a whole pixel the offsets from it are
    // exact, and so is the coverage kept for them, dab.
    template <typename Runs>
    void aroundPoint(int x, int end, int y, float c0, const Nearest& n, const DabCoverage* dab, Runs&& runs) const;
};

// A round footprint's coverage about a whole pixel by the offsets of pixels from it,
// their centres c0 into them: 1 within the radius, its falloff in the soft ring and
// beyondEdge past it. A pixel whose nearest point of a segment is that pixel weighs
// the point's weight times its coverage, the one product that weighing it alone
// takes (or the weight itself, times 1). A drag's footprints share a few radii, so
// the last few tables are kept.
class DabCoverage {
public:
    // The table of radius r and soft width w, made at first use; null where it would
    // be too large.
    static const DabCoverage* of(float r, float w, float c0)
    {
        static std::vector<std::unique_ptr<DabCoverage>> kept; // the latest used first
        const auto same = std::find_if(kept.begin(), kept.end(),
                                       [&](const auto& d) { return d->mR == r && d->mW == w && d->mC0 == c0; });
        if (same != kept.end()) {
            std::rotate(kept.begin(), same, same + 1);
            return kept.front().get();
        }
        const double reach = std::sqrt(SegmentWeights::pastSquared(r, w));
        if (!(reach < kMaxReach))
            return nullptr;
        if (kept.size() == kKept)
            kept.pop_back();
        kept.insert(kept.begin(), std::unique_ptr<DabCoverage>(new DabCoverage(r, w, c0, int(std::ceil(reach)) + 1)));
        return kept.front().get();
    }

    // Hands row y's pixels x .. end - 1 about pixel (cx, cy) to runs, of weight
    // times their coverage.
    template <typename Runs>
    void row(int x, int end, int y, int cx, int cy, float weight, Runs&& runs) const
    {
        const float* cells = cellsOf(y - cy);
        const int first = cells ? std::clamp(cx - mReach, x, end) : end;
        const int last = cells ? std::clamp(cx + mReach + 1, x, end) : end;
        const float beyond = beyondEdge * weight;
        runs.fill(x, first - x, beyond);
        if (first < last)
            runs.copy(first, last - first, cells + (first - cx + mReach), weight);
        runs.fill(last, end - last, beyond);
    }

private:
    // Offsets past the reach either way lie beyond the soft edge; so do larger tables'.
    static constexpr double kMaxReach = 512.0;
    static constexpr size_t kKept = 8;

    // The rows of offsets dy and -dy - 2 c0 lie at one distance: one row is kept for
    // both, each for dx from -reach to reach.
    DabCoverage(float r, float w, float c0, int reach)
        : mR(r), mW(w), mC0(c0), mReach(reach), mCells(size_t(reach + 1) * size_t(2 * reach + 1))
    {
        const SegmentWeights dab{0, 0, 0, 0, 0, 1, 1, r, r, w, w, true};
        for (int dy = 0; dy <= reach; ++dy) {
            float* cells = mCells.data() + size_t(dy) * size_t(2 * reach + 1) + size_t(reach);
            dab.bySpans(-reach, reach + 1, dy, c0, dab.nearest(0.0f, 0.0f), Filler{dab, cells, dy, c0});
        }
    }

    const float* cellsOf(int dy) const
    {
        const int row = dy >= 0 ? dy : -dy - (mC0 != 0.0f ? 1 : 0);
        return row <= mReach ? mCells.data() + size_t(row) * size_t(2 * mReach + 1) : nullptr;
    }

    // Writes a row of coverage: cells[dx] for offset dx.
    struct Filler {
        const SegmentWeights& dab;
        float* cells;
        int dy;
        float c0;
        void fill(int x, int count, float weight) const { std::fill(cells + x, cells + x + count, weight); }
        void weigh(int x, int count) const
        {
            for (int done = 0; done < count; done += kBatch)
                dab.batch(std::min(kBatch, count - done), c0, 0.0f, [&](int k) { return IVec2(x + done + k, dy); },
                          cells + x + done);
        }
    };

    float mR, mW, mC0;
    int mReach;
    std::vector<float> mCells;
};

template <typename Runs>
void SegmentWeights::aroundPoint(int x, int end, int y, float c0, const Nearest& n, const DabCoverage* dab, Runs&& runs) const
{
    if (x >= end)
        return;
    if (!soft)
        runs.fill(x, end - x, n.weight);
    else if (dab)
        dab->row(x, end, y, int(n.cx), int(n.cy), n.weight, runs);
    else
        bySpans(x, end, y, c0, n, runs);
}

const DabCoverage* SegmentWeights::dabAt(int which, float c0) const
{
    const int even = c0 != 0.0f ? 1 : 0;
    if (!looked[which][even]) {
        looked[which][even] = true;
        const Nearest n = endPoint(which);
        const bool wholePixel = n.cx == std::floor(n.cx) && n.cy == std::floor(n.cy) && std::fabs(n.cx) < 0x1p22f &&
                                std::fabs(n.cy) < 0x1p22f;
        dabs[which][even] = soft && wholePixel ? DabCoverage::of(n.r, n.w, c0) : nullptr;
    }
    return dabs[which][even];
}

// A row's runs as records of a list: join(x, count, weightAt) writes the records of a
// run, the kth of weight weightAt(k), and weigh(x, count) writes them weighed pixel by
// pixel.
template <typename Join, typename Weigh>
struct ListRuns {
    Join join;
    Weigh weigh;
    void fill(int x, int count, float weight) const { join(x, count, [&](int) { return weight; }); }
    void copy(int x, int count, const float* coverage, float weight) const
    {
        join(x, count, [&](int k) { return coverage[k] * weight; });
    }
};

template <typename Join, typename Weigh>
ListRuns<Join, Weigh> listRuns(Join join, Weigh weigh)
{
    return {join, weigh};
}

// A line point's square of pixels, inclusive; empty when a side is past the other.
struct Square {
    int left, right, top, bottom;
    bool empty() const { return left > right || top > bottom; }
};

// Hands the pixels of square q that square p leaves, row by row and left to right:
// the runs of a row to along(x, y, count), and where a single column is left in the
// rows p spans, that column's run down them to down(x, y, count).
template <typename Along, typename Down>
void walkPast(const Square& q, const Square& p, Along&& along, Down&& down)
{
    if (q.empty())
        return;
    for (int y = q.top; y <= q.bottom;) {
        if (p.empty() || y < p.top || y > p.bottom) {
            along(q.left, y, q.right - q.left + 1);
            ++y;
            continue;
        }
        const int leftEnd = std::min(q.right, p.left - 1), rightStart = std::max(q.left, p.right + 1);
        const int last = std::min(q.bottom, p.bottom);
        const bool onLeft = q.left <= leftEnd, onRight = rightStart <= q.right;
        if (onLeft != onRight && (onLeft ? leftEnd == q.left : rightStart == q.right)) {
            down(onLeft ? q.left : q.right, y, last - y + 1);
            y = last + 1;
            continue;
        }
        for (; y <= last; ++y) {
            if (onLeft)
                along(q.left, y, leftEnd - q.left + 1);
            if (onRight)
                along(rightStart, y, q.right - rightStart + 1);
        }
    }
}

// A footprint of one pixel per line point: the points hasPixel(i, point) gives a
// pixel and keep(x, y, weight) keeps, weighing what the selection leaves of them, in
// line order, weighed in batches as a square's pixels are. A straight line visits no
// pixel twice.
template <typename HasPixel, typename Keep>
void listLinePoints(const std::vector<IVec2>& line, const SegmentWeights& weights, HasPixel&& hasPixel, Keep&& keep,
                    std::vector<SelectionPixel>& out)
{
    int xs[kBatch], ys[kBatch];
    float kept[kBatch], weighed[kBatch];
    for (size_t i = 0; i < line.size();) {
        int count = 0;
        for (; i < line.size() && count < kBatch; ++i) {
            const IVec2 p = line[i];
            float weight = 1.0f;
            if (hasPixel(int(i), p) && keep(p.x, p.y, weight)) {
                xs[count] = p.x;
                ys[count] = p.y;
                kept[count++] = weight;
            }
        }
        // Only a segment of no length weighs by t, and it has one point, at t = 0.
        weights.batch(count, 0.0f, 0.0f, [&](int k) { return IVec2(xs[k], ys[k]); }, weighed);
        appendRecords(out, count, [&](int k) { return recordOf(xs[k], ys[k], weighed[k] * kept[k]); });
    }
}

// The visited mask over a footprint's box. It outlives the calls: the span of each row
// a walk marks is cleared again when the walk ends, so a walk costs its footprint,
// not the box or the area, and its rows lie a box's width apart, not an area's.
class VisitedBox {
public:
    VisitedBox(int left, int top, int width, int height) : mLeft(left), mTop(top), mWidth(width)
    {
        const size_t pixels = size_t(width) * size_t(height);
        if (mask().size() < pixels)
            mask().resize(pixels, 0);
        touched().assign(size_t(height), IVec2(width, -1));
    }

    ~VisitedBox()
    {
        for (size_t row = 0; row < touched().size(); ++row) {
            const IVec2 span = touched()[row];
            if (span.x <= span.y)
                std::memset(mask().data() + row * size_t(mWidth) + size_t(span.x), 0, size_t(span.y - span.x + 1));
        }
    }

    VisitedBox(const VisitedBox&) = delete;
    VisitedBox& operator=(const VisitedBox&) = delete;

    // Hands the runs of row y's unvisited pixels from column first to last to
    // take(x, y, count) in order, marking them visited.
    template <typename Take>
    void runs(int y, int first, int last, Take&& take)
    {
        if (first > last)
            return;
        const size_t row = size_t(y - mTop);
        const int a = first - mLeft, b = last - mLeft + 1;
        uint8_t* cells = mask().data() + row * size_t(mWidth);
        IVec2& span = touched()[row];
        span = IVec2(std::min(span.x, a), std::max(span.y, b - 1));
        for (int x = skip(cells, a, b, 1); x < b; x = skip(cells, x, b, 1)) {
            const int end = skip(cells, x, b, 0);
            std::memset(cells + x, 1, size_t(end - x));
            take(x + mLeft, y, end - x);
            x = end;
        }
    }

    // Hands the unvisited pixels of columns left and right (one column when they are
    // the same) in rows first to last on, row by row and left first, marking them
    // visited: while only one of the columns has any, as the runs down it to
    // down(x, y, count), else one by one to take(x, y, 1).
    template <typename Take, typename Down>
    void sides(int first, int last, int left, int right, Take&& take, Down&& down)
    {
        const int a = left - mLeft, b = right - mLeft;
        auto unvisited = [&](int x) {
            for (int y = first; y <= last; ++y)
                if (!cell(y, x))
                    return true;
            return false;
        };
        const bool inA = unvisited(a), inB = a != b && unvisited(b);
        if (!(inA && inB)) {
            if (inA || inB)
                runsDown(first, last, inA ? a : b, down);
            return;
        }
        for (int y = first; y <= last; ++y)
            for (int x : {a, b})
                if (!cell(y, x)) {
                    mark(y, x);
                    take(x + mLeft, y, 1);
                }
    }

private:
    uint8_t& cell(int y, int x) const { return mask()[size_t(y - mTop) * size_t(mWidth) + size_t(x)]; }

    void mark(int y, int x)
    {
        cell(y, x) = 1;
        IVec2& span = touched()[size_t(y - mTop)];
        span = IVec2(std::min(span.x, x), std::max(span.y, x));
    }

    // Hands the runs of column x's unvisited pixels in rows first to last to
    // down(x, y, count) in order, marking them visited.
    template <typename Down>
    void runsDown(int first, int last, int x, Down&& down)
    {
        for (int y = first; y <= last; ++y) {
            if (cell(y, x))
                continue;
            const int top = y;
            for (; y <= last && !cell(y, x); ++y)
                mark(y, x);
            down(x + mLeft, top, y - top);
        }
    }

    // The first of cells [x, end) that is not value, word by word over long runs.
    static int skip(const uint8_t* cells, int x, int end, uint8_t value)
    {
        const uint64_t word = value ? 0x0101010101010101u : 0;
        for (uint64_t eight; x + 8 <= end; x += 8) {
            std::memcpy(&eight, cells + x, 8);
            if (eight != word)
                break;
        }
        while (x < end && cells[x] == value)
            ++x;
        return x;
    }

    static std::vector<uint8_t>& mask()
    {
        static std::vector<uint8_t> cells;
        return cells;
    }

    // Per row of the box, its first and last marked cell.
    static std::vector<IVec2>& touched()
    {
        static std::vector<IVec2> spans;
        return spans;
    }

    int mLeft, mTop, mWidth;
};

} // namespace

float PixelBrush::strokePointTime()
{
    // 10-microsecond steps, so the points of one call share a time.
    return float(quickprof::Profiler::instance().getTimeMicroseconds() / 10) * 0.00001f;
}

Vec4 PixelBrush::strokeColor()
{
    FavelApp& app = FavelApp::instance();
    const Vec4 fg = app.mForegroundColor;
    const float grey = app.mForegroundGrey;
    return app.usingMonoChannelColors() ? Vec4(grey, grey, grey, app.getAlpha()) : Vec4(fg.x, fg.y, fg.z, app.getAlpha());
}

StrokePoint PixelBrush::shapeStrokePoint(Vec4 color, Vec3 pos, float hardness, float time)
{
    StrokePoint point;
    point.color = color;
    point.pos = pos;
    point.size = float(FavelApp::instance().getBrushSize()) * 0.5f;
    point.hardness = hardness;
    point.time = time;
    return point;
}

bool PixelBrush::clipToSelection(const PixelSharedInfo& info, int x, int y, IVec2 floatOffset, float& weight)
{
    FavelApp& app = FavelApp::instance();
    if (app.hasFavelSelection()) {
        Vec3 p = info.cel->getImageTransform(0).xformPt(Vec3(float(x), float(y), 0.0f));
        p.y = -p.y;
        FavelDrawer* drawer = app.getCurrentDrawer();
        const IVec2 cell = drawer ? drawer->indexAtPos(p) : IVec2(-1, -1);
        if (!app.favelIsSelected(cell.x, cell.y))
            return false;
    }
    if (pixelSelection.empty())
        return true;
    // A pixel whose selection index the floating offset moves off the lookup counts as unselected.
    const int lx = x - info.minX - floatOffset.x, ly = y - info.minY - floatOffset.y;
    if (lx < 0 || ly < 0 || lx >= info.width || ly >= info.height)
        return false;
    const size_t at = size_t(ly) * size_t(info.width) + size_t(lx);
    const float s = at < pixelSelectionLookup.size() ? pixelSelectionLookup[at] : 0.0f;
    weight *= s;
    return s != 0.0f;
}

std::vector<SelectionPixel> PixelBrush::getPixelsBetween(Vec3 from, Vec3 to, int sizeFrom, int sizeTo, float weightFrom,
                                                         float weightTo, bool clip, bool emitStrokePoints,
                                                         RasterPattern pattern)
{
    std::vector<SelectionPixel> out;
    getPixelsBetween(out, from, to, sizeFrom, sizeTo, weightFrom, weightTo, clip, emitStrokePoints, pattern);
    return out;
}

void PixelBrush::getPixelsBetween(std::vector<SelectionPixel>& out, Vec3 from, Vec3 to, int sizeFrom, int sizeTo,
                                  float weightFrom, float weightTo, bool clip, bool emitStrokePoints,
                                  RasterPattern pattern)
{
    out.clear();
    for (float v : {from.x, from.y, from.z, to.x, to.y, to.z})
        if (std::isnan(v)) {
            Util::debuggerBreak("getPixelsBetween got nan input");
            return;
        }
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image)
        return;
    // The footprint's scratch takes no more than an area of the limit's size.
    if (!emitStrokePoints && int64_t(info.width) * info.height > kMaxScratchPixels)
        return;
    FavelApp& app = FavelApp::instance();
    // The tool in use is looked up once; a pixel tool says itself whether it selects.
    PixelBrush* tool = app.getCurrentToolAsPixelBrush();
    if (tool ? tool->mAction == BDT::Select : app.usingSelectionTool()) {
        const Vec3 half(0.5f, 0.5f, 0.0f);
        if (sizeFrom % 2 == 0)
            from = from + half;
        if (sizeTo % 2 == 0)
            to = to + half;
    }
    const IVec2 f(int(std::floor(from.x)), int(std::floor(from.y)));
    const IVec2 e(int(std::floor(to.x)), int(std::floor(to.y)));
    // The line's buffer outlives the calls, so a drag event allocates none.
    static std::vector<IVec2> line;
    if (pattern.count != 0)
        line = Util::getPatternLine(f, e, pattern);
    else
        Util::bresenham(f, e, line);
    const int n = int(line.size());

    // The tool's hardness, shape and sub-pixel flag are the current prototype's.
    const Brush& prototype = app.getCurrentPixelBrushPrototype();
    const float h = prototype.hardness;
    const bool soft = (sizeFrom > 1 || sizeTo > 1) && prototype.shape == BrushShape::Circle;
    const bool subPixel = tool && prototype.subPixel;
    const bool gpu = tool && tool->usingGPUBrushTool();
    const float softFrom = soft ? (1.0f - h) * float(sizeFrom) * 0.5f : 0.0f;
    const float softTo = soft ? (1.0f - h) * float(sizeTo) * 0.5f : 0.0f;
    const float rFrom = float(sizeFrom) * 0.5f - softFrom, rTo = float(sizeTo) * 0.5f - softTo;
    const Vec3 offFrom = subPixel ? Vec3(from.x - float(f.x), from.y - float(f.y), 0) : Vec3(0.5f, 0.5f, 0);
    const Vec3 offTo = subPixel ? Vec3(to.x - float(e.x), to.y - float(e.y), 0) : Vec3(0.5f, 0.5f, 0);
    const float dx = float(e.x - f.x), dy = float(e.y - f.y);
    const float L = std::sqrt(dx * dx + dy * dy);
    const float ux = L != 0.0f ? dx / L : 0.0f, uy = L != 0.0f ? dy / L : 0.0f;
    const int R = gpu ? 1 : std::max(sizeFrom, sizeTo) / 2;
    const IVec2 floatOffset = clip && hasMoveBuffer() ? moveBuffer.offset : IVec2();
    // Without a cell or pixel selection clipping keeps every pixel at its weight.
    const bool clipping = clip && (app.hasFavelSelection() || !pixelSelection.empty());

    if (emitStrokePoints) {
        out.reserve(size_t(n));
        const float time = strokePointTime();
        for (int i = 0; i < n; ++i) {
            const IVec2 p = line[size_t(i)];
            const float t = n < 2 ? 0.0f : float(i) / float(n - 1);
            const int S = int(lerp(float(sizeFrom), float(sizeTo), t) + 0.001f);
            const float pressure = app.getPressureMode() != 0 ? lerp(app.previousPenPressure(), app.penPressure(), t) : 1.0f;
            StrokePoint point;
            point.color = app.getModifiedColor(t);
            point.pos = Vec3(lerp(offFrom.x, offTo.x, t) + float(p.x - info.minX),
                             lerp(offFrom.y, offTo.y, t) + float(p.y - info.minY), 0.0f);
            point.size = float(S) * 0.5f;
            point.hardness = h;
            point.pressure = pressure;
            point.time = time;
            gCurrentStroke.push_back(point);
            out.push_back(SelectionPixel{int16_t(point.pos.x), int16_t(point.pos.y), point.color.w});
        }
        return;
    }

    // A line point's fraction along the line, and whether its square has an even side.
    auto fractionAt = [&](int i) { return n < 2 ? 0.0f : float(i) / float(n - 1); };
    auto evenAt = [&](int i) { return int(lerp(float(sizeFrom), float(sizeTo), fractionAt(i)) + 0.001f) % 2 == 0 ? 1 : 0; };
    auto squareAt = [&](int i) {
        const IVec2 p = line[size_t(i)];
        const int even = evenAt(i);
        return Square{std::max(info.minX, p.x - R), std::min(info.maxX, p.x + R - even), std::max(info.minY, p.y - R),
                      std::min(info.maxY, p.y + R - even)};
    };
    const SegmentWeights weights{float(f.x), float(f.y), ux, uy, L, weightFrom, weightTo, rFrom, rTo, softFrom, softTo, soft};
    if (R == 0 && pattern.count == 0) {
        out.reserve(size_t(n));
        // A line of one size (0 or 1 here) keeps its parity: a size's lerp with itself
        // stays within a rounding of it, far inside the 0.001 that could move it.
        const bool oddThroughout = sizeFrom == sizeTo && !evenAt(0);
        listLinePoints(
            line, weights,
            [&](int i, IVec2 p) {
                return (sizeFrom == sizeTo ? oddThroughout : !evenAt(i)) && p.x >= info.minX && p.x <= info.maxX &&
                       p.y >= info.minY && p.y <= info.maxY;
            },
            [&](int x, int y, float& weight) { return !clipping || clipToSelection(info, x, y, floatOffset, weight); }, out);
        return;
    }
    // Where the line steps at most a pixel each way, never turns back and its squares
    // share a parity, the squares before the previous one cover no pixel of a square
    // that the previous one leaves: each square lists the pixels past the previous one.
    // A square wholly past a side of the area, which takes the area's column there in
    // its side rows, leaves the line to the visited mask.
    // It never turns back where the steps add up to no more than the line's span.
    bool stepwise = true;
    IVec2 travelled;
    for (int i = 0; i < n && stepwise; ++i) {
        const IVec2 step = i > 0 ? line[size_t(i)] - line[size_t(i - 1)] : IVec2();
        travelled += IVec2(std::abs(step.x), std::abs(step.y));
        const Square square = squareAt(i);
        stepwise = evenAt(i) == evenAt(0) && std::abs(step.x) <= 1 && std::abs(step.y) <= 1 &&
                   (square.left <= square.right || square.bottom - square.top < 2);
    }
    const IVec2 span = n > 0 ? line[size_t(n - 1)] - line[0] : IVec2();
    stepwise = stepwise && travelled.x == std::abs(span.x) && travelled.y == std::abs(span.y);
    // A one-pixel step only uncovers the border of the next square; the ends and a
    // longer pattern step take the whole square.
    auto whole = [&](int i) {
        const IVec2 step = i > 0 ? line[size_t(i)] - line[size_t(i - 1)] : IVec2();
        return i == 0 || i == n - 1 || std::abs(step.x) > 1 || std::abs(step.y) > 1;
    };
    // The mask is laid over the footprint's box rather than the area. The list is
    // sized once, for the fewer of the box's pixels and the squares' visits.
    int boxLeft = info.maxX, boxRight = info.minX, boxTop = info.maxY, boxBottom = info.minY;
    const int64_t side = 2 * int64_t(R) + 1;
    int64_t visits = 0;
    for (int i = 0; i < n; ++i) {
        const IVec2 p = line[size_t(i)];
        boxLeft = std::min(boxLeft, std::max(info.minX, p.x - R));
        boxRight = std::max(boxRight, std::min(info.maxX, p.x + R));
        boxTop = std::min(boxTop, std::max(info.minY, p.y - R));
        boxBottom = std::max(boxBottom, std::min(info.maxY, p.y + R));
        visits += whole(i) ? side * side : 4 * side;
    }
    const int64_t boxWidth = std::max(1, boxRight - boxLeft + 1);
    const int64_t boxHeight = std::max(1, boxBottom - boxTop + 1);
    out.reserve(size_t(std::min(visits, boxWidth * boxHeight)));
    // Other lines mark what their squares visited.
    std::optional<VisitedBox> visited;
    if (!stepwise)
        visited.emplace(boxLeft, boxTop, int(boxWidth), int(boxHeight));

    // A pixel's record joins the list when it is visited, unless the selection clips it
    // away, weighing what the selection leaves of it (1 unclipped) times its weight.
    // The pixels of a run whose weights no span settles are weighed as the run's
    // records are written: the square's c0 and, only on a segment of no length, t.
    float c0 = 0.0f, weighedT = 0.0f;
    // Joins the pixels from x, y on along a row, or down a column, the kth weighing
    // weightAt(k), less what the selection clips away.
    auto join = [&](auto down, int x, int y, int count, auto&& weightAt) {
        constexpr int dx = decltype(down)::value ? 0 : 1, dy = 1 - dx;
        const size_t first = out.size();
        appendRecords(out, count, [&](int k) { return recordOf(x + k * dx, y + k * dy, weightAt(k)); });
        if (!clipping)
            return;
        size_t at = first;
        for (int k = 0; k < count; ++k) {
            SelectionPixel p = out[first + size_t(k)];
            if (clipToSelection(info, x + k * dx, y + k * dy, floatOffset, p.weight))
                out[at++] = p;
        }
        out.resize(at);
    };
    auto weigh = [&](auto down, int x, int y, int count) {
        constexpr int dx = decltype(down)::value ? 0 : 1, dy = 1 - dx;
        float weighed[kBatch];
        for (int done = 0; done < count; done += kBatch) {
            const int many = std::min(kBatch, count - done), px = x + done * dx, py = y + done * dy;
            weights.batch(many, c0, weighedT, [&](int k) { return IVec2(px + k * dx, py + k * dy); }, weighed);
            join(down, px, py, many, [&](int k) { return weighed[k]; });
        }
    };
    // The runs of row y, or down column x, as records of the list.
    auto runsOf = [&](auto down, int at) {
        auto place = [at](int from) { return decltype(down)::value ? IVec2(at, from) : IVec2(from, at); };
        return listRuns([&, down, place](int from, int many, auto&& weightAt) { join(down, place(from).x, place(from).y, many, weightAt); },
                        [&, down, place](int from, int many) { weigh(down, place(from).x, place(from).y, many); });
    };
    // A column's weights are a row's with the axes swapped: every sum and product the
    // weights take is the same, in either order.
    const SegmentWeights transposed{float(f.y), float(f.x), uy, ux, L, weightFrom, weightTo, rFrom, rTo, softFrom, softTo, soft};
    constexpr std::false_type along{};
    constexpr std::true_type downward{};
    for (int i = 0; i < n; ++i) {
        c0 = 0.5f * float(evenAt(i));
        weighedT = L != 0.0f ? 0.0f : fractionAt(i);
        const Square square = squareAt(i);
        const int left = square.left, right = square.right, top = square.top, bottom = square.bottom;
        auto take = [&](int x, int y, int count) { weights.row(x, x + count, y, c0, weighedT, runsOf(along, y)); };
        auto down = [&](int x, int y, int count) { transposed.row(y, y + count, x, c0, weighedT, runsOf(downward, x)); };
        if (stepwise) {
            walkPast(square, i > 0 ? squareAt(i - 1) : Square{0, -1, 0, -1}, take, down);
            continue;
        }
        if (whole(i) || bottom - top < 2) {
            for (int y = top; y <= bottom; ++y)
                visited->runs(y, left, right, take);
            continue;
        }
        visited->runs(top, left, right, take);
        // A square past a side of the area takes the area's column on that side in its
        // side rows; a column past the area is not listed.
        const bool takeLeft = left <= info.maxX, takeRight = right != left && right >= info.minX;
        if (takeLeft || takeRight)
            visited->sides(top + 1, bottom - 1, takeLeft ? left : right, takeRight ? right : left, take, down);
        visited->runs(bottom, left, right, take);
    }
}

std::vector<SelectionPixel> PixelBrush::getSubpixelsBetween(Vec3 from, Vec3 to, float spacing)
{
    Vec3 d = to - from;
    const float L = d.length();
    int k = 1;
    float step = spacing;
    if (L > spacing) {
        k = int(std::roundf(L / spacing)) + 1;
        step = L / float(std::max(k - 1, 1));
        if (L != 0.0f)
            d = d / L;
    }
    const float hardness = currentBrush(true).hardness;
    const Vec4 color = strokeColor();
    const PixelSharedInfo info = gatherSharedData();
    const float time = strokePointTime();
    std::vector<SelectionPixel> out;
    for (int i = 0; i < k; ++i) {
        const float a = float(i) * step;
        StrokePoint point = shapeStrokePoint(
            color, Vec3(from.x - float(info.minX) + d.x * a, from.y - float(info.minY) + d.y * a, from.z + d.z * a),
            hardness, time);
        point.direction = d;
        gCurrentStroke.push_back(point);
        out.push_back(SelectionPixel{int16_t(point.pos.x), int16_t(point.pos.y), 1.0f});
    }
    return out;
}

std::vector<SelectionPixel> PixelBrush::getPixelsInRect(Vec3 cornerMin, Vec3 cornerMax, bool clip)
{
    ScopedBlock block("getPixelsInRect");
    const PixelSharedInfo info = gatherSharedData();
    std::vector<SelectionPixel> out;
    if (!info.image || (cornerMin.x == cornerMax.x && cornerMin.y == cornerMax.y && cornerMin.z == cornerMax.z))
        return out;
    auto column = [&](float x) { return std::clamp(int(std::floor(x)), info.minX, info.maxX); };
    auto row = [&](float y) { return std::clamp(int(std::floor(y)), info.minY, info.maxY); };
    for (int y = row(cornerMin.y); y <= row(cornerMax.y); ++y)
        for (int x = column(cornerMin.x); x <= column(cornerMax.x); ++x) {
            float weight = 1.0f;
            if (!clip || clipToSelection(info, x, y, IVec2(), weight))
                out.push_back(SelectionPixel{int16_t(x), int16_t(y), 1.0f});
        }
    return out;
}
