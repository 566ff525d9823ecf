// The outline tool's set edits: outlining an area of similar colour or the cell
// selection, the magic line wand and recolouring connected lines.
#include "tools/OutlineTool.h"

#include "document/Cel.h"
#include "document/FavelList.h"
#include "document/Favels.h"
#include "document/OutlineMap.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"
#include "tools/EditHost.h"

#include <deque>
#include <set>

using QMath::Vec3;

// Hands the edges of the similar region round pos to makeOutlinesFromList. Without a starting cell
// it paints nothing and lastFillTolerance keeps its old value.
void OutlineTool::outlineFavelArea(Vec3 pos, float tolerance)
{
    FavelApp& app = FavelApp::instance();
    app.dropMoveBuffer();
    FavelDrawer& drawer = *app.getCurrentDrawer();
    const QMath::IVec2 cell = drawer.indexAtPos(pos);
    Favel* start = app.getModifyableFavelAt(cell.x, cell.y, -1);
    if (!start) {
        Loggin::instance()(LOG_INFO, "No start fav for outline filling\n");
        return;
    }
    FavelList* region = app.getMagicWandSelection(start, tolerance);
    makeOutlinesFromList(drawer.getOutlinesForFavelList(region));
    lastFillTolerance = tolerance;
}

// Paints first and links afterwards: modifyLines runs with noJoin, so the edges stay apart from
// the stroke's path, and the pairs that touch are then linked in the map.
void OutlineTool::makeOutlinesFromList(const std::vector<OutlineIndex>& edges)
{
    FavelApp& app = FavelApp::instance();
    app.clearStrokeMask(true);
    FavelDrawer& drawer = *app.getCurrentDrawer();
    Path path;
    for (const OutlineIndex& e : edges) {
        const OutlineGeometry g = drawer.getOutlineGeometry(e, Outline());
        if (g.slot >= 0)
            path.segments.push_back(g);
    }
    modifyLines(path, true, false);
    OutlineMap* map = app.getCurrentOutlineData();
    if (!map)
        return;
    const std::vector<OutlineGeometry>& s = path.segments;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        int connections = 0;
        // Only later lines are tried, so a pair comes up once, and line i stops after two
        // successful links. Four edges round one square, listed in turn, give 0-1 and 0-3, then
        // 1-2, then 2-3.
        for (size_t k = i + 1; k < s.size() && connections < 2; ++k) {
            if (s[i].isTouching(s[k]) == 0)
                continue;
            const int a = s[i].lineIndex(), b = s[k].lineIndex();
            Outline& lineA = map->byIndex(a);
            Outline& lineB = map->byIndex(b);
            // Both lines take fresh order numbers: a maxOrder of 7 gives 8 and 9 and becomes 9.
            // The numbers are used up even if connectLines refuses the pair.
            lineA.order = uint32_t(map->maxOrder + 1);
            lineB.order = uint32_t(map->maxOrder + 2);
            map->maxOrder += 2;
            if (drawer.connectLines(lineA, lineB, a, b))
                ++connections;
        }
    }
    // Left until all pairs are done, as each pair changes order numbers and may change links.
    map->updateOrderedList(false);
    if (Cel* cel = app.getCurrentCel())
        cel->calculateOutlineMiters();
}

void OutlineTool::outlineSelection()
{
    FavelDrawer& drawer = *FavelApp::instance().getCurrentDrawer();
    const std::vector<OutlineIndex> edges = drawer.getSelectedLineIndices();
    startStroke();
    makeOutlinesFromList(edges);
    quitAndKeep();
    // Outlining adds no lines to step back through, so the stroke is ended here.
    if (host().doingStroke())
        host().finishStroke();
}

// Spreads breadth-first from lineIndex. Lines are compared with the first one, not with their
// neighbour, so a slow gradient cannot carry the search away from the starting colour. A line that
// fails a test is not expanded.
Path OutlineTool::getMagicLineWandSelection(int lineIndex, float tolerance)
{
    FavelApp& app = FavelApp::instance();
    Path result;
    const OutlineMap* edited = app.getCurrentOutlineData();
    if (!edited || lineIndex < 0)
        return result;
    // Reads on a copy: looking a line up adds its cell's entry.
    OutlineMap map = *edited;
    FavelDrawer& drawer = *app.getCurrentDrawer();
    const auto rgba = [](const Outline& o) {
        return QMath::Vec4(o.color[0] / 255.0f, o.color[1] / 255.0f, o.color[2] / 255.0f, o.color[3] / 255.0f);
    };
    const QMath::Vec4 reference = rgba(map.byIndex(lineIndex));
    const float t2 = tolerance * tolerance;
    const bool selection = !app.getSelectedFavels().empty();
    std::deque<int> queue{lineIndex};
    std::set<int> visited;
    while (!queue.empty()) {
        const int line = queue.front();
        queue.pop_front();
        const QMath::IVec2 cell = cellOfLineIndex(line);
        if (selection && !app.favelIsSelected(cell.x, cell.y))
            continue;
        // Tested before byIndex, which would add the missing cell. Several neighbours can queue
        // the same line; the insert lets only its first turn through.
        if (map.cells.find(cell) == map.cells.end() || !visited.insert(line).second)
            continue;
        const Outline& o = map.byIndex(line);
        if (o.colorWord() == 0 || o.width == 0)
            continue;
        const QMath::Vec4 c = rgba(o), d = c - reference;
        const float d2 = d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w;
        // The larger alpha scales the squared difference, so faint lines match more easily.
        // Tolerance 0.1 allows 0.01: a red difference of 51 gives 0.04, too much for opaque lines,
        // but with alpha 51 on both it shrinks to 0.008 and passes.
        if (t2 < d2 * std::max(reference.w, c.w))
            continue;
        result.segments.push_back(drawer.getOutlineGeometry(line, o));
        for (const OutlineIndex& next : drawer.getConnectedLinesForLine(line, false, false))
            queue.push_back(next.lineIndex());
    }
    return result;
}

void OutlineTool::floodFillLines(Vec3 from, Vec3 to)
{
    FavelApp& app = FavelApp::instance();
    float tolerance = (from - to).length() * app.getDocData().zoom * 0.0025f;
    // A click without a drag uses the set tolerance, and the -1 keeps the comparison below from
    // ending the call.
    if (tolerance == 0.0f) {
        tolerance = app.mFillTolerance;
        lastFillTolerance = -1.0f;
    }
    if (tolerance == lastFillTolerance)
        return;
    const Path path = getMagicLineWandSelection(app.getCurrentDrawer()->lineIndexAtPos(from, 9999), tolerance);
    app.clearStrokeMask(true);
    modifyLines(path, true, true);
    // With these emptied there is no step to go back to, and the next press starts from an empty
    // path.
    mSnapshots.clear();
    mLines.clear();
    mStepCounts.clear();
    mPath.segments.clear();
}
