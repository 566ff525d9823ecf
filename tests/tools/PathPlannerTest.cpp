// The edge path planner on the hexagon line network: routes from the end of an
// outline to the line under the mouse, the canvas border, reversal, corner keys.
#include "geometry/GeometryFixture.h"

#include "tools/PathPlanner.h"

#include <cmath>
#include <vector>

using QMath::Vec3;

namespace {

class PathPlannerTest : public GeometryTest {
protected:
    // World position of corner k of a cell.
    static Vec3 corner(int x, int y, int k) { return drawer().getPosForFavel(x, y) + drawer().getFavelPoint(k, x, y); }
    // A canvas point inside a cell beside its edge slot, at t from the edge's start to its end.
    static Vec3 nearEdge(int x, int y, int slot, float t)
    {
        const Vec3 c = drawer().getPosForFavel(x, y);
        const Vec3 along(drawer().getFavelPoint(slot, x, y), drawer().getFavelPoint(slot + 1, x, y), t);
        const Vec3 world = c + along * 0.85f;
        return Vec3(world.x, -world.y, 0);
    }
    static Path edges(std::initializer_list<OutlineIndex> list)
    {
        Path path;
        for (const OutlineIndex& e : list)
            path.segments.push_back(drawer().getOutlineGeometry(e, Outline()));
        return path;
    }
    static std::vector<int> lines(const Path& path)
    {
        std::vector<int> out;
        for (const OutlineGeometry& s : path.segments)
            out.push_back(s.lineIndex());
        return out;
    }
    static bool near(Vec3 a, Vec3 b) { return (a - b).length() < 1e-3f; }
    // Head to tail with no edge twice.
    static void expectOneChain(const Path& path)
    {
        for (size_t i = 0; i < path.segments.size(); ++i) {
            if (i > 0) {
                EXPECT_TRUE(near(path.segments[i - 1].end, path.segments[i].start)) << "gap before " << i;
            }
            for (size_t k = i + 1; k < path.segments.size(); ++k)
                EXPECT_NE(path.segments[i].isTouching(path.segments[k]), 5) << i << " doubles " << k;
        }
    }
};

} // namespace

TEST_F(PathPlannerTest, RoundingGivesOneKeyDespiteFloatNoise)
{
    struct Case {
        float in, out;
    };
    const Case cases[] = {
        {std::nextafter(2.0f, 0.0f), 2.0f}, {std::nextafter(2.0f, 3.0f), 2.0f}, {-std::nextafter(1.0f, 0.0f), -1.0f},
        {0.5f, 0.5f},                       {1.0f / 300.0f * 0.49f, 0.0f},      {1.0f / 300.0f * 0.51f, 1.0f / 300.0f},
    };
    for (const Case& c : cases) {
        Vec3 v(c.in, c.in, 7.25f);
        roundVec(v);
        EXPECT_EQ(v.x, c.out) << c.in;
        EXPECT_EQ(v.y, c.out) << c.in;
        EXPECT_EQ(v.z, 7.25f);
    }
}

TEST_F(PathPlannerTest, ACornerComputedFromEachCellSharingItIsOneKey)
{
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const Vec3 shared = corner(10, 10, k);
        Vec3 key = shared;
        roundVec(key);
        int sharing = 0;
        for (int y = 9; y <= 11; ++y)
            for (int x = 9; x <= 11; ++x)
                for (int j = 0; j < 6; ++j) {
                    Vec3 other = corner(x, y, j);
                    if ((other - shared).length() > 1e-3f)
                        continue;
                    roundVec(other);
                    EXPECT_EQ(other, key) << x << "," << y << ":" << j;
                    ++sharing;
                }
        EXPECT_EQ(sharing, 3);
    }
}

TEST_F(PathPlannerTest, ATargetOnTheAnchorsChainGivesThatChainJoinedAtTheAnchor)
{
    struct Case {
        int slot;
        float t; // where along the target edge the mouse is
        std::vector<int> slots;
    };
    // The outline is edge 0 of cell (10, 10); its end is corner 1.
    const Case cases[] = {
        {1, 0.8f, {1}},       // the route is the target edge itself, which is not doubled
        {2, 0.2f, {1, 2}},    // the route ends at the target's near end
        {3, 0.8f, {1, 2, 3}}, // the route runs along the target edge to its far end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Path outline = edges({{10, 10, 0}});
        const Path result = getConnectingPath(outline, nearEdge(10, 10, c.slot, c.t), false);
        std::vector<int> expected;
        for (int s : c.slots)
            expected.push_back(lineIndexFor(10, 10, s));
        EXPECT_EQ(lines(result), expected);
        expectOneChain(result);
        ASSERT_FALSE(result.segments.empty());
        EXPECT_TRUE(near(result.segments.front().start, corner(10, 10, 1)));
        const Outline& link = result.segments.front().outline;
        EXPECT_EQ(link.prevSlot, 0);
        EXPECT_EQ(link.prevDX, 0);
        EXPECT_EQ(link.prevDY, 0);
        EXPECT_EQ(lines(outline), std::vector<int>{lineIndexFor(10, 10, 0)});
    }
}

TEST_F(PathPlannerTest, AFarTargetIsReachedAlongTheCellEdges)
{
    Path outline = edges({{8, 10, 0}});
    const Path result = getConnectingPath(outline, nearEdge(14, 11, 2, 0.8f), false);
    ASSERT_GE(result.segments.size(), 6u);
    expectOneChain(result);
    EXPECT_TRUE(near(result.segments.front().start, outline.segments.back().end));
    EXPECT_EQ(result.segments.back().lineIndex(), lineIndexFor(14, 11, 2));
    // The straight line between the ends guides the route: it never strays far from it.
    for (const OutlineGeometry& s : result.segments) {
        EXPECT_GE(s.y, 8);
        EXPECT_LE(s.y, 13);
    }
}

TEST_F(PathPlannerTest, ATargetOffACanvasThatDoesNotWrapGivesNothing)
{
    setCanvas(4, 4, 20, 20);
    // No wrapping has no line there; local wrapping has one, but the route would leave the canvas.
    for (const int wrap : {0, 2}) {
        SCOPED_TRACE(wrap);
        setWrap(wrap);
        Path outline = edges({{5, 10, 3}});
        // Edge 0 of cell (2, 10), two cells left of the canvas.
        EXPECT_TRUE(getConnectingPath(outline, nearEdge(2, 10, 0, 0.8f), false).segments.empty());
        EXPECT_EQ(lines(outline), std::vector<int>{lineIndexFor(5, 10, 3)});
    }
}

TEST_F(PathPlannerTest, AWrappingCanvasIsCrossedAtItsBorder)
{
    setWrap(1);
    // From the right-hand edge of the last column to a line two columns past the border.
    Path outline = edges({{kSide - 1, 10, 5}});
    const Path result = getConnectingPath(outline, nearEdge(kSide + 1, 10, 2, 0.8f), false);
    ASSERT_FALSE(result.segments.empty());
    expectOneChain(result);
    EXPECT_TRUE(near(result.segments.front().start, outline.segments.back().end));
    const OutlineGeometry& target = result.segments.back();
    EXPECT_EQ(target.shownX, kSide + 1);
    EXPECT_EQ(target.lineIndex(), lineIndexFor(1, 10, 2));
    EXPECT_TRUE(near(target.end, corner(kSide + 1, 10, 3)));
}

TEST_F(PathPlannerTest, ReversalGrowsTheOutlineFromItsStart)
{
    // Edges 0 and 1 of cell (10, 10) run from corner 0 to corner 2; the mouse is at
    // edge 5, beside corner 0.
    const Vec3 mouse = nearEdge(10, 10, 5, 0.2f);
    struct Case {
        bool allowReverse;
        int anchorCorner;
    };
    for (const Case c : {Case{true, 0}, Case{false, 2}}) {
        SCOPED_TRACE(c.allowReverse);
        Path outline = edges({{10, 10, 0}, {10, 10, 1}});
        const Path result = getConnectingPath(outline, mouse, c.allowReverse);
        ASSERT_FALSE(result.segments.empty());
        expectOneChain(result);
        EXPECT_TRUE(near(result.segments.front().start, corner(10, 10, c.anchorCorner)));
        EXPECT_TRUE(near(outline.segments.back().end, corner(10, 10, c.anchorCorner)));
        EXPECT_EQ(result.segments.back().lineIndex(), lineIndexFor(10, 10, 5));
    }
}

TEST_F(PathPlannerTest, NoChainUnderTheMouseOrNoOutlineGivesNothing)
{
    Path empty;
    EXPECT_TRUE(getConnectingPath(empty, nearEdge(10, 10, 1, 0.5f), true).segments.empty());
    Path outline = edges({{10, 10, 0}});
    EXPECT_TRUE(getConnectingPath(outline, pointerCentre(-3, 10), true).segments.empty());
    EXPECT_TRUE(testPath(pointerCentre(10, 10), pointerCentre(-3, 10)).empty());
}

TEST_F(PathPlannerTest, TheApplicationPicksAnyLineOfTheCellUnderTheMouse)
{
    EXPECT_EQ(app().getMaxLineDistance(true), 100.0f);
    EXPECT_EQ(app().getMaxLineDistance(false), 100.0f);
    EXPECT_EQ(cellOfLineIndex(app().lineIndexAtPos(pointerCentre(5, 6))), QMath::IVec2(5, 6));
    EXPECT_EQ(app().lineIndexAtPos(nearEdge(5, 6, 4, 0.5f)), lineIndexFor(5, 6, 4));
    EXPECT_EQ(app().lineIndexAtPos(pointerCentre(-2, 6)), -1);
}
