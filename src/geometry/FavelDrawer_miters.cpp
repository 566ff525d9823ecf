// Miters of custom outlines: linking two outlines at a shared corner, the offset
// vectors at their joints, whole maps and paths, and the draw-time vertex list of
// one cell's grid lines.
#include "geometry/FavelDrawer.h"

#include "document/Document.h"
#include "document/OutlineMap.h"
#include "foundation/Loggin.h"

#include <cmath>

namespace {

// Codes of edgesAreTouching at which the joint is the first edge's end, and the second edge's start.
bool jointAtEndOfFirst(int code)
{
    // Code 1 joins the first edge's end to the second's start, 4 joins two ends and 3 two starts;
    // whatever other nonzero code comes is taken as the first's start meeting the second's end.
    return code == 1 || code == 4;
}

bool jointAtStartOfSecond(int code)
{
    return code == 1 || code == 3;
}

float crossZ(QMath::Vec3 a, QMath::Vec3 b)
{
    // Only the sign matters to calculateMiter: positive when b points to the left of a with y up,
    // negative when to the right.
    return a.x * b.y - a.y * b.x;
}

// Scales a miter so that an edge offset by w along it lies w away from the edge.
void scaleToNormal(QMath::Vec3& miter, QMath::Vec3 normal)
{
    // Dividing by the dot product makes the miter's part along the normal exactly 1. Normal (0, 1)
    // with miter (0.707, 0.707) gives s = 0.707 and the miter (1, 1).
    const float s = normal.dot(miter);
    // A miter almost at right angles to the normal would be stretched into a long spike, so the
    // plain normal replaces it. A NaN fails this comparison too and ends at the normal.
    if (std::fabs(s) > 0.1f)
        miter /= s;
    else
        miter = normal;
}

// The line index of the cell a link points to; -1 when that cell is off the grid.
int linkedLine(int lineIndex, int dx, int dy, uint8_t slot)
{
    // Links are offsets from the line's own cell, so the target is worked out first and checked
    // against the grid; callers can pass the -1 straight on, since calculateMiter returns at once
    // on a negative index.
    const QMath::IVec2 cell = cellOfLineIndex(lineIndex) + QMath::IVec2(dx, dy);
    if (cell.x < 0 || cell.x >= GridLimits::width || cell.y < 0 || cell.y >= GridLimits::height)
        return -1;
    return lineIndexFor(cell.x, cell.y, slot);
}

} // namespace

// Returns false and leaves both outlines untouched unless the edges share a corner. Otherwise it
// overwrites the links and the miters at that corner on both sides, while the other end of each
// outline stays as it was.
bool FavelDrawer::connectLines(Outline& a, Outline& b, int lineA, int lineB)
{
    if (lineA < 0 || lineB < 0)
        return false;
    const int code = edgesAreTouching(lineA, lineB, context().document().shouldDoTileableImageThings());
    if (code == 0)
        return false;
    // Each side stores the way to the other, so the offsets are negatives. With code 1, a line in
    // cell (3, 4) followed by one in (4, 4) gets next (1, 0), and the second gets prev (-1, 0).
    const QMath::IVec2 d = cellOfLineIndex(lineB) - cellOfLineIndex(lineA);
    const uint8_t slotA = uint8_t(slotOfLineIndex(lineA)), slotB = uint8_t(slotOfLineIndex(lineB));
    if (jointAtEndOfFirst(code)) {
        a.nextDX = d.x, a.nextDY = d.y, a.nextSlot = slotB;
    } else {
        a.prevDX = d.x, a.prevDY = d.y, a.prevSlot = slotB;
    }
    if (jointAtStartOfSecond(code)) {
        b.prevDX = -d.x, b.prevDY = -d.y, b.prevSlot = slotA;
    } else {
        b.nextDX = -d.x, b.nextDY = -d.y, b.nextSlot = slotA;
    }
    calculateMiter(a, b, lineA, lineB);
    return true;
}

// Sets just the two miters that meet at the joint. Which end that is follows from the geometry
// through the touching code, not from the next and prev links.
void FavelDrawer::calculateMiter(Outline& a, Outline& b, int lineA, int lineB)
{
    if (lineA < 0 || lineB < 0)
        return;
    QMath::Vec3 startA, endA, normalA, startB, endB, normalB, unused;
    getFavelLineByIndex(lineA, startA, endA, normalA, unused, 0, 0);
    getFavelLineByIndex(lineB, startB, endB, normalB, unused, 0, 0);
    const int code = edgesAreTouching(lineA, lineB, context().document().shouldDoTileableImageThings());
    if (code == 0)
        return;
    const bool endOfA = jointAtEndOfFirst(code), startOfB = jointAtStartOfSecond(code);
    QMath::Vec3& miterA = endOfA ? a.endMiter : a.startMiter;
    QMath::Vec3& miterB = startOfB ? b.startMiter : b.endMiter;
    // For normals (0, 1) and (1, 0) this gives (0.707, 0.707), which scaling turns into (1, 1) for
    // both edges, so their offset sides meet in one corner.
    QMath::Vec3 bisector = normalA * 0.5f + normalB * 0.5f;
    bisector.normalize();
    miterA = miterB = bisector;
    // Directions along each edge away from the joint.
    const QMath::Vec3 awayA = endOfA ? startA - endA : endA - startA;
    const QMath::Vec3 awayB = startOfB ? endB - startB : startB - endB;
    // The lines lie on opposite sides of their path: each offsets along the other.
    if (crossZ(awayA, normalA) * crossZ(awayB, normalB) > 0.0f) {
        miterA = awayB;
        miterB = awayA;
    }
    scaleToNormal(miterA, normalA);
    scaleToNormal(miterB, normalB);
}

// Recomputes one line's miters from its stored links. The neighbour's half of each result goes
// into the scratch outline, so the neighbour itself is not changed.
void FavelDrawer::calculateMiter(Outline& outline, int lineIndex)
{
    Outline scratch;
    if (outline.nextSlot != Outline::kNoSlot)
        calculateMiter(outline, scratch, lineIndex,
                       linkedLine(lineIndex, outline.nextDX, outline.nextDY, outline.nextSlot));
    if (outline.prevSlot != Outline::kNoSlot)
        calculateMiter(scratch, outline, linkedLine(lineIndex, outline.prevDX, outline.prevDY, outline.prevSlot),
                       lineIndex);
}

void FavelDrawer::recalculateMiters(OutlineMap& map)
{
    ScopedBlock block("recalculateMiters");
    for (auto& [cell, data] : map.cells) {
        data.key = cell;
        if (!data.hasLine())
            continue;
        // Cleared for the whole map first, so an end without a usable link stays at zero instead
        // of keeping an old vector; calcMitersForPath reads zero as "use the normal".
        for (Outline& line : data.lines)
            line.startMiter = line.endMiter = QMath::Vec3();
    }
    for (auto& [cell, data] : map.cells) {
        if (!insideGrid(cell))
            continue;
        // The cell is captured through an initializer because a C++17 lambda cannot capture a
        // structured binding directly.
        data.lines.forEach([&, &cell = cell](int s, Outline& line) {
            if (line.hasLine())
                calculateMiter(line, lineIndexFor(cell.x, cell.y, s));
        });
    }
    map.updateDrawCache();
}

void FavelDrawer::calcMitersForPath(Path& path)
{
    std::vector<OutlineGeometry>& segments = path.segments;
    if (segments.empty())
        return;
    // The outer ends have no neighbour within the path, so they come from the stored links. This
    // runs before connectLines, which then rewrites links and miters at the inner joints.
    calculateMiter(segments.front().outline, segments.front().lineIndex());
    if (segments.size() >= 2)
        calculateMiter(segments.back().outline, segments.back().lineIndex());
    for (size_t k = 1; k < segments.size(); ++k)
        connectLines(segments[k - 1].outline, segments[k].outline, segments[k - 1].lineIndex(),
                     segments[k].lineIndex());
    for (OutlineGeometry& g : segments) {
        // A flipped segment is walked against its outline's own direction, so its start along the
        // path is the outline's end.
        g.startMiter = g.flipped ? g.outline.endMiter : g.outline.startMiter;
        g.endMiter = g.flipped ? g.outline.startMiter : g.outline.endMiter;
        if (g.startMiter.lengthSquared() == 0.0f)
            g.startMiter = g.normal;
        if (g.endMiter.lengthSquared() == 0.0f)
            g.endMiter = g.normal;
    }
}

// ---- The draw-time vertex list

void FavelDrawer::addLineVertexAndColor(QMath::Vec3 position, QMath::Vec4 color)
{
    if (mDrawtimeLinePoints.size() >= size_t(kMaxLineVertices))
        return;
    // True for the first vertex and wherever the colour differs from the vertex before.
    const bool changed = mDrawtimeLinePoints.empty() || mDrawtimeLinePoints.back().color != color;
    mDrawtimeLinePoints.push_back(LineVertex{position, color, changed});
}

void FavelDrawer::calcDrawtimeLinePoints(bool wide, bool jitter)
{
    ScopedBlock block("calcDrawtimeLinePoints");
    mDrawtimeLinePoints.clear();
    const RenderData& rd = mRenderData;
    const float lightup = rd.gridLightup ? rd.lightupAmount : 1.0f;
    const int edges = numLines();
    if (!wide) {
        QMath::Vec4 color = mLineColor;
        color.w *= lightup * rd.onionWeight;
        for (int j = 0; j < edges; ++j) {
            // Two vertices per edge, so six edges give 12. The last edge asks for point j + 1
            // equal to the edge count, which getFavelPoint has to accept.
            addLineVertexAndColor(getFavelPoint(j, 0, 0), color);
            addLineVertexAndColor(getFavelPoint(j + 1, 0, 0), color);
        }
        return;
    }
    const int samples = jitter ? mJitterCount : 1;
    for (int s = 0; s < samples; ++s) {
        QMath::Vec4 color = mLineColor;
        // Halftone starts from full alpha and ignores the jitter weight and the light-up; the
        // onion weight still applies below.
        color.w = rd.halftone ? 1.0f : color.w * (jitter ? mJitterWeights[s] : 1.0f) * lightup;
        color.w *= rd.onionWeight;
        // Without jitter the single sample still takes offset 0 of the table.
        const QMath::Vec3 o = mJitterOffsets[s];
        for (int j = 0; j < edges; ++j) {
            const QMath::Vec3 p = getFavelPoint(j, 0, 0), q = getFavelPoint(j + 1, 0, 0);
            // Four corners in order around the quad: along the cell's edge at p, out by the line
            // width at p and q, then back to q. Six edges give 24 vertices per sample.
            addLineVertexAndColor(p + o, color);
            addLineVertexAndColor(p + lineOffset(1, j, 0) * mLineWidth + o, color);
            addLineVertexAndColor(q + lineOffset(1, j, 1) * mLineWidth + o, color);
            addLineVertexAndColor(q + o, color);
        }
    }
}
