// The outline tracer of the SVG export: the boundary edges of a group of cells chained
// into closed loops, runs of collinear edges merged into one segment.
#include "geometry/FavelDrawer.h"

#include "foundation/Loggin.h"

#include <cstdlib>

namespace {

struct Segment {
    QMath::Vec3 start;
    QMath::Vec3 end;
};

constexpr float kJoin = 0.0001f;   // squared distance under which two ends meet
constexpr float kStraight = 0.995f; // dot product above which two edges run on

bool meets(const QMath::Vec3& a, const QMath::Vec3& b) { return (a - b).lengthSquared() < kJoin; }

QMath::Vec3 direction(const Segment& s)
{
    QMath::Vec3 d = s.end - s.start;
    const float l = d.length();
    return l != 0.0f ? d * (1.0f / l) : d;
}

bool runOn(const Segment& a, const Segment& b) { return direction(a).dot(direction(b)) > kStraight; }

// Appends a segment to a loop, folding it into the last one when they run straight on.
void extend(std::vector<Segment>& loop, const Segment& next)
{
    loop.push_back(next);
    const size_t n = loop.size();
    if (n >= 2 && runOn(loop[n - 2], loop[n - 1])) {
        loop[n - 2].end = loop[n - 1].end;
        loop.pop_back();
    }
}

} // namespace

std::vector<std::vector<QMath::Vec3>> FavelDrawer::getMultipleLinesForFavelGroup(const std::vector<int>& cells)
{
    ScopedBlock block("getMultipleLinesForFavelGroup");
    const int width = GridLimits::width;
    const int64_t gridCells = int64_t(width) * GridLimits::height;
    // Marked for this group and cleared again on the way out, so that a call costs
    // its group's cells and not the grid's.
    if (mGroupLookup.size() != size_t(gridCells))
        mGroupLookup.assign(size_t(gridCells), 0);
    struct Marks {
        std::vector<uint8_t>& lookup;
        const std::vector<int>& cells;
        int64_t count;
        void set(uint8_t value)
        {
            for (const int index : cells)
                if (index >= 0 && index < count)
                    lookup[size_t(index)] = value;
        }
        ~Marks() { set(0); }
    } marks{mGroupLookup, cells, gridCells};
    marks.set(1);

    std::vector<Segment> segments;
    const int edges = std::min(numLines(), int(kLineSlots));
    for (const int index : cells) {
        if (index < 0 || index >= gridCells)
            continue;
        const int x = index % width, y = index / width;
        const QMath::Vec3 centre = getPosForFavel(x, y);
        for (int line = 0; line < edges; ++line) {
            const int e = getNeighborForLine(x, y, line);
            if (e >= 0 && e < 8) {
                const int* d = Favel::standardNeighbors[std::abs(y % 2)][e];
                const int64_t neighbour = int64_t(y + d[1]) * width + x + d[0];
                if (neighbour >= 0 && neighbour < gridCells && mGroupLookup[size_t(neighbour)])
                    continue;
            }
            QMath::Vec3 a, b, unused0, unused1;
            getFavelLine(x, y, line, a, b, unused0, unused1, 0, 0);
            segments.push_back({a + centre, b + centre});
        }
    }
    if (segments.size() < 2)
        return {};

    std::vector<uint8_t> used(segments.size(), 0);
    size_t usedCount = 0;
    std::vector<std::vector<QMath::Vec3>> result;
    while (usedCount < segments.size()) {
        size_t first = 0;
        while (first < segments.size() && used[first])
            ++first;
        if (first == segments.size()) {
            Loggin::instance()(LOG_ECHO, "GetMultipleLinesForFavelGroup: We ran out of lines!\n");
            return {};
        }
        used[first] = 1;
        ++usedCount;
        std::vector<Segment> loop{segments[first]};
        QMath::Vec3 current = segments[first].end;
        for (size_t pass = 0; pass < segments.size(); ++pass) {
            bool appended = false;
            for (size_t i = 0; i < segments.size(); ++i) {
                if (used[i] || !meets(segments[i].start, current))
                    continue;
                used[i] = 1;
                ++usedCount;
                extend(loop, segments[i]);
                current = loop.back().end;
                appended = true;
            }
            if (!appended)
                return {};
            if (meets(current, loop.front().start))
                break;
        }
        if (loop.size() >= 4 && runOn(loop.front(), loop.back())) {
            loop.front().start = loop.back().start;
            loop.pop_back();
        }
        std::vector<QMath::Vec3> points{loop.front().start};
        for (const Segment& s : loop)
            points.push_back(s.end);
        result.push_back(std::move(points));
    }
    return result;
}
