/*
 * Turns cells and slots into line indexes and back, finds how two segments meet, and arranges
 * segments into chains. isTouching carries the chain work: isConnected counts neighbours with it,
 * and sort also uses its codes to turn segments head to tail. joinWith and reverse take the order
 * of the segments as given, so a path has to be in order before its first start and last end mean
 * anything. A sort or join that fails leaves the path unchanged.
 */
#include "document/OutlineGeometry.h"

#include "document/GridLimits.h"
#include "foundation/Loggin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kTouchEpsilon = 0.001f;
constexpr float kJoinEpsilonSquared = 0.0001f;
constexpr int kTouchCellRange = 4;
constexpr float kNothing = 999.0f;

bool meetXY(const QMath::Vec3& a, const QMath::Vec3& b)
{
    // Height is left out: ends at the same x and y meet whatever their z.
    return std::hypot(a.x - b.x, a.y - b.y) < kTouchEpsilon;
}

bool samePoint(const QMath::Vec3& a, const QMath::Vec3& b)
{
    // Compares squares, so the reach is 0.01, ten times that of meetXY, and z counts here.
    return (a - b).lengthSquared() <= kJoinEpsilonSquared;
}

QMath::Vec3 segmentMidPoint(const OutlineGeometry& s)
{
    return (s.start + s.end) * 0.5f;
}

bool faces(const OutlineGeometry& s, const QMath::Vec3& p)
{
    // A point exactly in the segment's plane does not count as in front.
    return (p - s.start).dot(s.normal) > 0.0f;
}

// The number of other segments touching segment i; -1 when one of them is the same segment.
int touchingCount(const std::vector<OutlineGeometry>& segments, size_t i)
{
    int count = 0;
    for (size_t j = 0; j < segments.size(); ++j) {
        if (j == i)
            continue;
        const int touch = segments[i].isTouching(segments[j]);
        // Code 5 alone tells only that the end points coincide. Segments that differ in cell, slot
        // or style still count as ordinary neighbours.
        if (touch == 5 && segments[i] == segments[j])
            return -1;
        count += touch != 0 ? 1 : 0;
    }
    return count;
}

} // namespace

int lineIndexFor(int x, int y, int slot)
{
    // The product is formed in 64 bits and narrowed at the end. On a grid 100 wide, cell (5, 2)
    // and slot 7 give (200 + 5) x 30 + 7 = 6157; back again, 6157 / 30 = 205, which is column 5
    // and row 2, with slot 7 as the remainder.
    return int((int64_t(y) * GridLimits::width + x) * OutlineData::kSlots + slot);
}

QMath::IVec2 cellOfLineIndex(int lineIndex)
{
    const int cell = lineIndex / OutlineData::kSlots;
    return QMath::IVec2(cell % GridLimits::width, cell / GridLimits::width);
}

int OutlineGeometry::lineIndex() const
{
    return slot < 0 ? -1 : lineIndexFor(x, y, slot);
}

int OutlineGeometry::isTouching(const OutlineGeometry& other) const
{
    // A cheap way out before the end points are measured. It goes by the shown cells, which may
    // differ from the stored x and y.
    if (std::abs(shownX - other.shownX) > kTouchCellRange || std::abs(shownY - other.shownY) > kTouchCellRange)
        return 0;
    const bool startStart = meetXY(start, other.start), endEnd = meetXY(end, other.end);
    const bool startEnd = meetXY(start, other.end), endStart = meetXY(end, other.start);
    // Tested before the single meetings, since a shared segment also satisfies one of those and
    // would be reported as 3 or 2.
    if ((startStart && endEnd) || (startEnd && endStart))
        return 5;
    if (startStart)
        return 3;
    if (startEnd)
        return 2;
    if (endStart)
        return 1;
    return endEnd ? 4 : 0;
}

float OutlineGeometry::distanceFromPoint(QMath::Vec3 p) const
{
    return QMath::Vec3::pointRayDistanceLimited(p, start, end - start, nullptr);
}

void OutlineGeometry::flip()
{
    // Only the placed ends and their miters trade places. Cell, slot, style and normal stay, so
    // lineIndex and operator== answer the same after a flip.
    std::swap(start, end);
    std::swap(startMiter, endMiter);
    flipped = !flipped;
}

bool OutlineGeometry::operator==(const OutlineGeometry& other) const
{
    // Placement is ignored: the same line shown elsewhere or flipped is still equal.
    return x == other.x && y == other.y && slot == other.slot && outline == other.outline;
}

bool Path::isConnected() const
{
    if (segments.size() < 2)
        return true;
    // An end segment has one neighbour and an inner one has two. Three in a row count 1, 2, 1 and
    // give two ends; four in a square count 2 each and give none. A lone segment counts 0 and a
    // fork 3, and both are refused.
    int ends = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        int count = 0;
        for (size_t j = 0; j < segments.size(); ++j)
            count += j != i && segments[i].isTouching(segments[j]) != 0 ? 1 : 0;
        if (count == 1)
            ++ends;
        else if (count != 2)
            return false;
    }
    return ends == 0 || ends == 2;
}

bool Path::sort()
{
    if (segments.size() < 2)
        return true;
    if (!isConnected()) {
        std::printf("Can't sort...not connected\n");
        return false;
    }
    // These point into segments, which therefore must not change until the chain is complete.
    const OutlineGeometry *head = nullptr, *tail = nullptr;
    std::vector<OutlineGeometry> pool;
    for (size_t i = 0; i < segments.size(); ++i) {
        const OutlineGeometry& s = segments[i];
        const int count = touchingCount(segments, i);
        if (count < 0) {
            std::printf("Identical segments in path!  Can't sort!\n");
            std::printf("p1:  %.2f, %.2f.  p2: %.2f, %.2f\n", s.start.x, s.start.y, s.end.x, s.end.y);
            return false;
        }
        if (count != 1) {
            pool.push_back(s);
        } else if (!head) {
            // The first end found in the stored order becomes the head, and this decides which way
            // the sorted chain runs.
            head = &s;
        } else if (!tail) {
            tail = &s;
        } else {
            std::printf("Too many single-end segments in Path::sort()!\n");
            return false;
        }
    }
    if (!tail) {
        std::printf("Sorting of line loops isn't supported at the moment!\n");
        return false;
    }
    std::vector<OutlineGeometry> chain{*head};
    while (!pool.empty()) {
        bool appended = false;
        for (size_t k = 0; k < pool.size(); ++k) {
            if (chain.back().isTouching(pool[k]) == 0)
                continue;
            chain.push_back(pool[k]);
            // Order in the pool does not matter, so the gap is filled with the last element. That
            // element is passed over for now and gets its turn in the next round of the outer
            // loop.
            pool[k] = pool.back();
            pool.pop_back();
            appended = true;
        }
        // A round that adds nothing would repeat forever, as neither the chain's last segment nor
        // the pool would change.
        if (!appended) {
            std::printf("Got a disconnection sorting our path! ");
            return false;
        }
    }
    chain.push_back(*tail);
    const OutlineGeometry& second = chain[1];
    // The first segment has no predecessor to follow, so it is turned until its end meets either
    // end of the second.
    if ((chain[0].end - second.start).length() >= kTouchEpsilon && (chain[0].end - second.end).length() >= kTouchEpsilon)
        chain[0].flip();
    for (size_t i = 1; i < chain.size(); ++i) {
        // Code 1 means the previous end meets this start. Going front to back matters, because
        // each test relies on the previous segment being turned already. A segment lying backwards
        // gives 4 and, once flipped, 1.
        if (chain[i - 1].isTouching(chain[i]) != 1)
            chain[i].flip();
    }
    segments = std::move(chain);
    return true;
}

bool Path::joinWith(Path other)
{
    if (segments.empty()) {
        segments = std::move(other.segments);
        return true;
    }
    if (other.segments.empty())
        return true;
    // The direction of this path is kept and only the other one is turned. With this path from A
    // to B and the other from C to B, the other becomes B to C and is appended, giving A to C. The
    // test below then succeeds, so the second turn further down cannot undo this one.
    if (samePoint(segments.back().end, other.segments.back().end))
        other.reverse();
    if (samePoint(segments.back().end, other.segments.front().start)) {
        segments.insert(segments.end(), other.segments.begin(), other.segments.end());
        return true;
    }
    if (samePoint(segments.front().start, other.segments.front().start))
        other.reverse();
    // The other path goes in front: A to B joined with C to A runs from C to B.
    if (samePoint(segments.front().start, other.segments.back().end)) {
        other.segments.insert(other.segments.end(), segments.begin(), segments.end());
        segments = std::move(other.segments);
        return true;
    }
    Loggin::instance()(LOG_ECHO, "Error joining!  Paths aren't connected\n");
    return false;
}

void Path::reverse()
{
    // Both steps are needed, as reversing the order alone would leave each segment pointing
    // against the chain.
    std::reverse(segments.begin(), segments.end());
    for (OutlineGeometry& s : segments)
        s.flip();
}

bool Path::removeSegment(int lineIndex)
{
    // Only the first segment with this index is removed; the rest keep their order.
    const auto it = std::find_if(segments.begin(), segments.end(),
                                 [lineIndex](const OutlineGeometry& s) { return s.lineIndex() == lineIndex; });
    if (it == segments.end())
        return false;
    segments.erase(it);
    return true;
}

QMath::Vec3 Path::midPoint() const
{
    QMath::Vec3 sum;
    if (segments.empty())
        return sum;
    // Each segment weighs the same whatever its length. Midpoints (1, 0) and (2, 1) average to
    // (1.5, 0.5).
    for (const OutlineGeometry& s : segments)
        sum += segmentMidPoint(s);
    return sum / float(segments.size());
}

QMath::Vec3 Path::bestDistanceFromPoint(QMath::Vec3 p, SelectionMethod method, bool frontOnly) const
{
    if (method == MidPointDistance) {
        if (segments.empty())
            return QMath::Vec3(kNothing, 0, 0);
        const QMath::Vec3 m = midPoint();
        // The first segment's normal stands for the whole path here, whereas the other methods
        // test each segment by its own.
        if (frontOnly && (p - m).dot(segments.front().normal) <= 0.0f)
            return QMath::Vec3(kNothing, 0, 0);
        return QMath::Vec3((p - m).length(), 0, 0);
    }
    // The starting value is also a ceiling: a segment farther away than 999 still gives 999.
    float best = kNothing;
    for (const OutlineGeometry& s : segments) {
        if (frontOnly && !faces(s, p))
            continue;
        const float d = method == SegmentDistance ? s.distanceFromPoint(p) : (p - segmentMidPoint(s)).length();
        best = std::min(best, d);
    }
    return QMath::Vec3(best, 0, 0);
}
