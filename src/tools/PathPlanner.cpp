/*
 * Finds a way along cell edges from the end of an outline path to the chain under the mouse.
 * testPath gathers the cell corners near a straight guide, links them into a graph and searches it
 * for the cheapest route; getConnectingPath turns that route back into edges, picks a side for
 * each step and joins the target chain on. The nodes are shared by the steps of one search and
 * cleared when the next begins. Callers pass canvas positions while corners and segments have y
 * negated, so points are flipped at each crossing. The free functions at the end build a new
 * planner for each call.
 */
#include "tools/PathPlanner.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <queue>
#include <set>

using QMath::IVec2;
using QMath::Vec3;

namespace {

// Cells farther than this from the guide give no corners.
constexpr float kGuideBand = 2.5f;
// Cells the window reaches beyond the route's end cells.
constexpr int kWindowMargin = 3;
// The target point lies this far from the chain's end toward the mouse.
constexpr float kTargetPull = 0.05f;
// An edge end this near a corner is that corner.
constexpr float kSameCorner = 0.05f;
// Weight of the distance from the guide in the cost of a step.
constexpr float kGuideWeight = 1.02f;
// The probe for a step's edge lies this far to its side.
constexpr float kProbeOffset = 0.01f;
constexpr float kAnyDistance = 9999.0f;

// Between canvas and geometry space: y is the other way round.
Vec3 flipY(Vec3 p)
{
    // Its own inverse, so it serves both directions: (3, 5) becomes (3, -5) and back again.
    return Vec3(p.x, -p.y, p.z);
}

// Turns d a quarter turn, so (2, 0) gives (0, 1) and (0, 2) gives (-1, 0). d must have some length
// in x or y.
Vec3 unitNormal(Vec3 d)
{
    Vec3 n(-d.y, d.x, 0.0f);
    n.normalize();
    return n;
}

struct QueueEntry {
    float cost;
    PathNode* node;
};

// The cheapest entry on top. Entries keep the cost they were pushed with, so that a
// cheaper way found later does not reorder entries already queued.
struct smycomparison {
    // priority_queue keeps the largest entry on top, so the comparison is turned round to bring up
    // the cheapest.
    bool operator()(const QueueEntry& a, const QueueEntry& b) const { return a.cost > b.cost; }
};

} // namespace

// Snaps to steps of 1/300, so that one corner worked out from different cells becomes one key:
// 0.999 and 1.001 both end up as 1. z is left alone.
void roundVec(Vec3& v)
{
    v.x = std::floor(v.x * 300.0f + 0.5f) / 300.0f;
    v.y = std::floor(v.y * 300.0f + 0.5f) / 300.0f;
}

// Records the link on both nodes. A neighbour already listed is not added twice, and a list
// holding kMaxNeighbours takes no more.
void PathNode::link(PathNode* other)
{
    const auto add = [](PathNode& from, PathNode* to) {
        if (from.neighbourCount >= kMaxNeighbours ||
            std::find(from.neighbours, from.neighbours + from.neighbourCount, to) != from.neighbours + from.neighbourCount)
            return;
        from.neighbours[from.neighbourCount++] = to;
    };
    if (other == this)
        return;
    add(*this, other);
    add(*other, this);
}

// Orders by x, then y, then z with exact comparison, so positions must go through roundVec before
// they serve as keys.
bool PathPlanner::KeyOrder::operator()(const Vec3& a, const Vec3& b) const
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

PathPlanner::PathPlanner(FavelDrawer& drawer, bool wraps, QMath::IVec4 canvas)
    : mDrawer(drawer), mWraps(wraps), mCanvas(canvas)
{
}

// The lower bounds belong to the canvas and the upper ones do not: with x from 0 to 10, column 9
// is inside and 10 is not.
bool PathPlanner::insideCanvas(IVec2 cell) const
{
    return cell.x >= mCanvas.x && cell.x < mCanvas.z && cell.y >= mCanvas.y && cell.y < mCanvas.w;
}

std::vector<Vec3> PathPlanner::candidateCorners(IVec2 a, IVec2 b, Vec3 start, Vec3 direction)
{
    int x0 = std::min(a.x, b.x) - kWindowMargin, x1 = std::max(a.x, b.x) + kWindowMargin;
    int y0 = std::min(a.y, b.y) - kWindowMargin, y1 = std::max(a.y, b.y) + kWindowMargin;
    if (!mWraps) {
        // Without wrapping there are no cells beyond the canvas to take corners from. The upper
        // bounds are exclusive, as in the loops below.
        x0 = std::clamp(x0, mCanvas.x, mCanvas.z);
        x1 = std::clamp(x1, mCanvas.x, mCanvas.z);
        y0 = std::clamp(y0, mCanvas.y, mCanvas.w);
        y1 = std::clamp(y1, mCanvas.y, mCanvas.w);
    }
    std::set<Vec3, KeyOrder> corners;
    const int n = mDrawer.numLines();
    for (int row = y0; row < y1; ++row)
        for (int column = x0; column < x1; ++column) {
            const Vec3 centre = mDrawer.getPosForFavel(column, row);
            if (Vec3::pointRayDistanceLimited(centre, start, direction, nullptr) > kGuideBand)
                continue;
            for (int k = 0; k < n; ++k) {
                Vec3 corner = mDrawer.getFavelPoint(k, column, row) + centre;
                roundVec(corner);
                // Neighbouring cells repeat their common corners and the set merges them: two
                // squares side by side leave six corners, not eight.
                corners.insert(corner);
            }
        }
    return std::vector<Vec3>(corners.begin(), corners.end());
}

void PathPlanner::linkEdgesAt(PathNode& corner)
{
    for (const OutlineIndex& edge : mDrawer.getConnectedLinesForPoint(corner.position, mWraps)) {
        const OutlineGeometry g = mDrawer.getOutlineGeometry(edge, Outline());
        // The edge may run either way, so the end that is not this corner is the far one.
        Vec3 far = (g.start - corner.position).length() < kSameCorner ? g.end : g.start;
        roundVec(far);
        PathNode& other = node(far);
        // The far end need not be a candidate corner, so its position is set here as well.
        // guideDistance is set only in testPath, for candidates.
        other.position = far;
        corner.link(&other);
    }
}

// A cheapest-first search that runs until no reachable node is left. If end cannot be reached, the
// route leads to the reached node nearest to it. Nodes must come in with a high cost and no
// parent, since a way is taken only when it is cheaper and the route is read back through the
// parents.
std::vector<Vec3> PathPlanner::search(PathNode* start, PathNode* end)
{
    std::priority_queue<QueueEntry, std::vector<QueueEntry>, smycomparison> open;
    start->cost = 0.0f;
    open.push({0.0f, start});
    PathNode* best = start;
    float bestDistance = (start->position - end->position).length();
    while (!open.empty()) {
        PathNode* q = open.top().node;
        open.pop();
        // A node is queued again whenever a cheaper way turns up. The cheapest entry comes out
        // first and the later ones are dropped here.
        if (q->visited)
            continue;
        q->visited = true;
        const float d = (q->position - end->position).length();
        if (d < bestDistance) {
            best = q;
            bestDistance = d;
        }
        for (int i = 0; i < q->neighbourCount; ++i) {
            PathNode* n = q->neighbours[i];
            // Straying from the guide costs extra: a step of length 1 to a corner 0.5 off it costs
            // 1.51, to a corner on it just 1.
            const float c = q->cost + (q->position - n->position).length() + kGuideWeight * n->guideDistance;
            if (c < n->cost) {
                n->cost = c;
                n->parent = q;
                open.push({c, n});
            }
        }
    }
    std::vector<Vec3> route;
    for (const PathNode* p = best; p; p = p->parent)
        route.push_back(p->position);
    std::reverse(route.begin(), route.end());
    return route;
}

std::vector<Vec3> PathPlanner::testPath(Vec3 from, Vec3 to)
{
    ScopedBlock block("testPath");
    // Old nodes still carry the costs, parents and visited marks of the previous search.
    mNodes.clear();
    const Path target = mDrawer.pathAtPos(to, Path(), kAnyDistance);
    if (target.segments.empty())
        return {};
    const Vec3 mouse = flipY(to), start = flipY(from);
    const Vec3 first = target.segments.front().start, last = target.segments.back().end;
    const Vec3 chainEnd = (first - mouse).length() < (last - mouse).length() ? first : last;
    // A chain end is a corner shared by several cells; the small pull decides for the mouse's
    // side. An end at x 10 and a mouse at x 12 give 10.1.
    const Vec3 goal = chainEnd + (mouse - chainEnd) * kTargetPull;
    const IVec2 a = mDrawer.indexAtPos(from), b = mDrawer.indexAtPos(flipY(goal));
    if (!mWraps && (!insideCanvas(a) || !insideCanvas(b))) {
        Loggin::instance()(LOG_ECHO, "pathfinding:  bad path points:  %.2f, %.2f and %.2f, %.2f\n", double(from.x),
                           double(from.y), double(goal.x), double(-goal.y));
        return {};
    }
    const Vec3 guide = goal - start;
    const std::vector<Vec3> corners = candidateCorners(a, b, start, guide);
    if (corners.empty())
        return {};
    // These pointers, and the reference n below, are held while node() is called for further
    // corners, so the node storage must not move its elements.
    PathNode *startNode = nullptr, *endNode = nullptr;
    for (const Vec3& corner : corners) {
        PathNode& n = node(corner);
        n.position = corner;
        n.guideDistance = Vec3::pointRayDistanceLimited(corner, start, guide, nullptr);
        if (!startNode || (corner - start).length() < (startNode->position - start).length())
            startNode = &n;
        if (!endNode || (corner - goal).length() < (endNode->position - goal).length())
            endNode = &n;
        linkEdgesAt(n);
    }
    return search(startNode, endNode);
}

std::vector<Vec3> PathPlanner::stepSides(const std::vector<Vec3>& points, Vec3 pathNormal, Vec3 targetNormal)
{
    // Needs at least one point, or the unsigned subtraction wraps round; getConnectingPath calls
    // it with two or more.
    const size_t steps = points.size() - 1;
    std::vector<Vec3> sides(steps);
    // For unit normals the dot product is the cosine of the angle between them, so limits of 0,
    // -0.3 and -0.7 flip a side beyond about 90, 107 and 134 degrees. A zero reference gives 0 and
    // flips nothing.
    const auto keepSide = [](Vec3& n, Vec3 reference, float limit) {
        if (n.dot(reference) < limit)
            n = -n;
    };
    Vec3 previous = pathNormal;
    for (size_t k = 0; k < steps; ++k) {
        sides[k] = unitNormal(points[k + 1] - points[k]);
        keepSide(sides[k], previous, 0.0f);
        previous = sides[k];
    }
    // Then from the target back, and once more from the path forward, each allowing a
    // turn between steps that the first walk took as a change of side.
    Vec3 next = targetNormal;
    // The test comes before the decrement, so the unsigned k ends cleanly after step 0.
    for (size_t k = steps; k-- > 0;) {
        keepSide(sides[k], next, -0.3f);
        next = sides[k];
    }
    previous = pathNormal;
    for (size_t k = 0; k < steps; ++k) {
        keepSide(sides[k], previous, -0.7f);
        previous = sides[k];
    }
    return sides;
}

// May reverse the caller's path, so that the new lines always go on from its last segment. The
// returned lines are not added to path.
Path PathPlanner::getConnectingPath(Path& path, Vec3 pos, bool allowReverse)
{
    if (path.segments.empty())
        return Path();
    const Vec3 mouse = flipY(pos);
    Vec3 anchor = path.segments.back().end;
    const Vec3 pathStart = path.segments.front().start;
    if (allowReverse && (mouse - pathStart).length() < (mouse - anchor).length()) {
        path.reverse();
        anchor = pathStart;
    }
    const std::vector<Vec3> points = testPath(flipY(anchor), pos);
    // A single point means the search never left its starting corner, so there is no step to draw.
    if (points.size() < 2)
        return Path();
    // testPath accepts a target at any distance, but the chain itself is joined only from within
    // 1. It can be empty, and the route then stands alone.
    const Path chain = mDrawer.pathAtPos(pos, Path(), 1.0f);
    const Vec3 pathNormal = path.segments.back().normal;
    const std::vector<Vec3> sides =
        stepSides(points, pathNormal, chain.segments.empty() ? Vec3() : chain.segments.back().normal);

    Path result;
    for (size_t k = 0; k < sides.size(); ++k) {
        // Two cells can share an edge; the nudge picks the one on the chosen side. A step from (0,
        // 0) to (1, 0) with side (0, 1) is probed at (0.5, 0.01).
        const Vec3 probe = (points[k] + points[k + 1]) * 0.5f + sides[k] * kProbeOffset;
        const OutlineIndex edge = mDrawer.wrappedLineIndexAtPos(flipY(probe), kAnyDistance);
        if (edge.edge < 0) {
            Loggin::instance()(LOG_ECHO, "Got no line possible while creating path!\n");
            return result;
        }
        result.segments.push_back(mDrawer.getOutlineGeometry(edge, Outline()));
    }
    if (!result.sort())
        std::printf("Couldn't sort initial path\n");
    // The route may run along the target chain; its own copy of those edges goes.
    const auto onChain = [&chain](const OutlineGeometry& s) {
        return std::any_of(chain.segments.begin(), chain.segments.end(),
                           [&s](const OutlineGeometry& c) { return s.isTouching(c) == 5; });
    };
    // Trims only from the target's end and stops at the first edge that is not on the chain.
    while (!result.segments.empty() && onChain(result.segments.back()))
        result.segments.pop_back();
    result.joinWith(chain);
    if (result.segments.empty())
        return result;
    // The result has to start at the anchor, because its first segment is linked to the path next.
    if ((anchor - result.segments.front().start).length() > (anchor - result.segments.back().end).length())
        result.reverse();

    OutlineGeometry& first = result.segments.front();
    const OutlineGeometry& joined = path.segments.back();
    // The link is a cell offset plus a slot: a path ending in column 4 and a first line in column
    // 5 give prevDX -1. It is set before the mitres are worked out.
    first.outline.prevDX = joined.x - first.x;
    first.outline.prevDY = joined.y - first.y;
    first.outline.prevSlot = uint8_t(joined.slot);
    mDrawer.calcMitersForPath(result);
    return result;
}

namespace {

// Wrapping follows the current layer's tiling mode; with no layer the planner stays within the
// document's bounds.
PathPlanner currentPlanner()
{
    FavelApp& app = FavelApp::instance();
    const int n = app.getCurrentLayer();
    const Layer* layer = app.getLayer(n >= 0 && n < app.getLayerCount() ? n : -1);
    const DocData& doc = app.getDocData();
    return PathPlanner(*app.getCurrentDrawer(), layer && layer->mStatic.tilingMode == 1,
                       QMath::IVec4(doc.x0, doc.y0, doc.x1, doc.y1));
}

} // namespace

std::vector<Vec3> testPath(Vec3 from, Vec3 to)
{
    return currentPlanner().testPath(from, to);
}

Path getConnectingPath(Path& path, Vec3 pos, bool allowReverse)
{
    return currentPlanner().getConnectingPath(path, pos, allowReverse);
}
