#pragma once
// The outline tool's edge path planner: when a line is started away from the end of
// the outline being drawn, it finds the cheapest chain of cell edges from that end to
// the line under the mouse, so that the outline stays one connected path.
//
// Positions handed in are canvas (pointer) positions; the display mode's geometry has
// its y axis the other way round, and the route's corner points are geometry points.
#include "document/OutlineGeometry.h"
#include "foundation/QMath.h"

#include <map>
#include <vector>

class FavelDrawer;

// x and y to the nearest 1/300, so that a corner that neighbouring cells share gets
// one key despite float noise; z is kept.
void roundVec(QMath::Vec3& v);

// One node of the search graph: a corner point of the cell grid.
struct PathNode {
    static constexpr int kMaxNeighbours = 180;

    // Links both ways, once; links beyond the room are ignored.
    void link(PathNode* other);

    QMath::Vec3 position;
    float cost = 99999.0f;
    // The distance from the straight line between the route's ends.
    float guideDistance = 9999.0f;
    bool visited = false;
    PathNode* parent = nullptr;
    PathNode* neighbours[kMaxNeighbours] = {};
    int neighbourCount = 0;
};

class PathPlanner {
public:
    // The display mode to plan on, whether the current layer wraps (tiling mode 1), and
    // the canvas rectangle [x0, x1) x [y0, y1) that a route must keep to otherwise.
    PathPlanner(FavelDrawer& drawer, bool wraps, QMath::IVec4 canvas);

    // The corner points of the cheapest route over cell edges from near from to near
    // the end of the line chain at to that is nearer to to; empty when there is no
    // chain, an end lies off a canvas that does not wrap, or no corner is near.
    std::vector<QMath::Vec3> testPath(QMath::Vec3 from, QMath::Vec3 to);
    // The edges from the end of path (with allowReverse, from its start when pos is
    // nearer to that, reversing path in place) to the chain under pos, joined with that
    // chain and linked to path's last segment; empty when there is no route.
    Path getConnectingPath(Path& path, QMath::Vec3 pos, bool allowReverse);

    // The nodes of the last testPath (a test's view).
    size_t nodeCount() const { return mNodes.size(); }

private:
    struct KeyOrder {
        bool operator()(const QMath::Vec3& a, const QMath::Vec3& b) const;
    };

    bool insideCanvas(QMath::IVec2 cell) const;
    // The node of a rounded corner, made on first lookup.
    PathNode& node(const QMath::Vec3& corner) { return mNodes[corner]; }
    // The rounded corners of the cells in the window near the guide from start to start + direction.
    std::vector<QMath::Vec3> candidateCorners(QMath::IVec2 a, QMath::IVec2 b, QMath::Vec3 start,
                                              QMath::Vec3 direction);
    // Links the node of a corner to the far ends of the edges that meet there.
    void linkEdgesAt(PathNode& corner);
    // Settles every node reachable from start; the route from start to the settled node nearest to end.
    std::vector<QMath::Vec3> search(PathNode* start, PathNode* end);
    // For each step of the route, the side its edge lies on, kept on the side of the
    // path's last segment and of the target chain's.
    std::vector<QMath::Vec3> stepSides(const std::vector<QMath::Vec3>& points, QMath::Vec3 pathNormal,
                                       QMath::Vec3 targetNormal);

    FavelDrawer& mDrawer;
    bool mWraps;
    QMath::IVec4 mCanvas;
    std::map<QMath::Vec3, PathNode, KeyOrder> mNodes;
};

// The same on the current display mode, layer and canvas.
std::vector<QMath::Vec3> testPath(QMath::Vec3 from, QMath::Vec3 to);
Path getConnectingPath(Path& path, QMath::Vec3 pos, bool allowReverse);
