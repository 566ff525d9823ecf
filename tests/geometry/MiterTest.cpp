// Miters of custom outlines: linking two outlines, whole maps and paths, and the
// draw-time vertex list of a cell's grid lines.
#include "GeometryFixture.h"
#include "TestModes.h"

#include "document/OutlineMap.h"

#include <cmath>

namespace {

// Lets a test set the grid-line colour the scene pass would set.
class LineDrawer : public ClassicDrawer {
public:
    using FavelDrawer::mLineColor;
    using FavelDrawer::mRenderData;
};

// Sets no links and no miters, so whatever a test finds in those fields was put there by the
// drawer.
Outline line(unsigned char width)
{
    Outline o;
    o.width = width;
    o.color[3] = 255;
    return o;
}

// Stricter than a visual match needs: a distance of 0.0001.
bool same(QMath::Vec3 a, QMath::Vec3 b)
{
    return (a - b).lengthSquared() < 1e-8f;
}

} // namespace

TEST_F(GeometryTest, ConsecutiveEdgesLinkWithMitersToTheCentre)
{
    Outline a = line(100), b = line(100);
    // Slot 0 ends at the top corner, where slot 1 starts. The first line therefore gets a next
    // link and the second a previous one, and their far ends stay without a slot.
    ASSERT_TRUE(drawer().connectLines(a, b, lineIndexFor(5, 5, 0), lineIndexFor(5, 5, 1)));
    EXPECT_EQ(a.nextSlot, 1);
    EXPECT_EQ(a.nextDX, 0);
    EXPECT_EQ(a.nextDY, 0);
    EXPECT_EQ(a.prevSlot, Outline::kNoSlot);
    EXPECT_EQ(b.prevSlot, 0);
    EXPECT_EQ(b.nextSlot, Outline::kNoSlot);
    // Same length as the offset table's miter for a corner of 120 degrees, 1 / sin 60. Both lines
    // must hold the same vector, or their ends would not meet.
    EXPECT_NEAR(a.endMiter.length(), 1.1547005f, 1e-5);
    EXPECT_TRUE(same(a.endMiter, b.startMiter));
    // From the shared top corner towards the cell centre.
    EXPECT_NEAR(a.endMiter.x, 0.0f, 1e-6);
    EXPECT_LT(a.endMiter.y, 0.0f);
    // Only the joined end gets a miter; the open start keeps its zero vector.
    EXPECT_EQ(a.startMiter, QMath::Vec3());
}

TEST_F(GeometryTest, LinksAcrossCellsCarryTheCellOffset)
{
    // The upper-right edge of (5, 5) ends where the upper-left edge of (6, 5) ends.
    Outline a = line(50), b = line(50);
    // The two edges meet at the corner where slot 0 of (5, 5) starts and slot 1 of (6, 5)
    // finishes. The argument order does not decide the direction: here the first line gets the
    // previous link.
    ASSERT_TRUE(drawer().connectLines(a, b, lineIndexFor(5, 5, 0), lineIndexFor(6, 5, 1)));
    EXPECT_EQ(a.prevSlot, 1);
    // Links store a step in cells, not an absolute cell: from column 5 to 6 is 1, and the link
    // back is -1.
    EXPECT_EQ(a.prevDX, 1);
    EXPECT_EQ(b.nextSlot, 0);
    EXPECT_EQ(b.nextDX, -1);
    EXPECT_GT(a.startMiter.length(), 0.0f);
}

TEST_F(GeometryTest, LinesThatDoNotTouchOrDoNotExistStayUnlinked)
{
    Outline a = line(100), b = line(100);
    const Outline before = a;
    EXPECT_FALSE(drawer().connectLines(a, b, -1, lineIndexFor(5, 5, 1)));
    // Slots 0 and 3 are opposite edges of the hexagon and share no corner.
    EXPECT_FALSE(drawer().connectLines(a, b, lineIndexFor(5, 5, 0), lineIndexFor(5, 5, 3)));
    EXPECT_EQ(a, before);
    EXPECT_EQ(a.endMiter, QMath::Vec3());
    drawer().calculateMiter(a, b, lineIndexFor(5, 5, 0), -1);
    EXPECT_EQ(a.endMiter, QMath::Vec3());
}

TEST_F(GeometryTest, RecalculatedMapMitersFollowTheLinks)
{
    OutlineMap map;
    // These references stay in use while cell (9, 9) is added below, so they rely on an insertion
    // leaving existing entries where they are.
    Outline& first = map.byIndex(lineIndexFor(5, 5, 0));
    Outline& second = map.byIndex(lineIndexFor(5, 5, 1));
    first = line(100);
    second = line(100);
    map.byIndex(lineIndexFor(9, 9, 2)) = line(80);
    // A wrong key on purpose: the recalculation has to set it again from the entry's place in the
    // map.
    map.cells[QMath::IVec2(9, 9)].key = QMath::IVec2(1, 1);
    drawer().recalculateMiters(map);
    // The two lines touch but are not linked yet. Miters follow the links alone, so the result is
    // still zero.
    EXPECT_EQ(first.endMiter, QMath::Vec3());
    EXPECT_EQ(map.cells[QMath::IVec2(9, 9)].key, QMath::IVec2(9, 9));

    drawer().connectLines(first, second, lineIndexFor(5, 5, 0), lineIndexFor(5, 5, 1));
    const QMath::Vec3 linked = first.endMiter;
    // Values that cannot result from the geometry, so that a miter left untouched would show.
    first.endMiter = second.startMiter = QMath::Vec3(7, 7, 7);
    drawer().recalculateMiters(map);
    EXPECT_TRUE(same(first.endMiter, linked));
    EXPECT_TRUE(same(second.startMiter, linked));
    EXPECT_EQ(first.startMiter, QMath::Vec3());
}

TEST_F(GeometryTest, PathMitersBecomeItsSegmentOffsets)
{
    Path path;
    for (int slot : {0, 1}) {
        OutlineGeometry g = drawer().getOutlineGeometry(lineIndexFor(5, 5, slot), line(100));
        path.segments.push_back(g);
    }
    // Works on the path's own copies: it links neighbouring segments and fills in their offsets,
    // with no outline map involved.
    drawer().calcMitersForPath(path);
    const OutlineGeometry &a = path.segments[0], &b = path.segments[1];
    EXPECT_EQ(a.outline.nextSlot, 1);
    EXPECT_NEAR(a.endMiter.length(), 1.1547005f, 1e-5);
    EXPECT_TRUE(same(a.endMiter, b.startMiter));
    // The open ends keep the edge normals.
    EXPECT_EQ(a.startMiter, a.normal);
    EXPECT_EQ(b.endMiter, b.normal);
}

TEST_F(GeometryTest, DrawtimeLineListOfOneCell)
{
    LineDrawer mode;
    mode.mLineColor = QMath::Vec4(1, 0, 0, 0.8f);
    // The width of 0.1 scales the offsets: the second vertex below lies a tenth of the miter
    // inside its corner.
    mode.drawLinesBegin(true, 0.1f);
    mode.calcDrawtimeLinePoints(true, true);
    const std::vector<FavelDrawer::LineVertex>& wide = mode.drawtimeLinePoints();
    // Five samples of six edges with four vertices each, 120 in all. The colour flag is set on the
    // first vertex of a sample, so sample 1 begins at vertex 6 * 4 = 24.
    ASSERT_EQ(wide.size(), 5u * 6u * 4u);
    EXPECT_TRUE(wide[0].colorChanged);
    EXPECT_FALSE(wide[1].colorChanged);
    EXPECT_FLOAT_EQ(wide[0].color.w, 0.8f);
    // Sample 1 has half the weight and is offset half a unit to the right.
    EXPECT_TRUE(wide[24].colorChanged);
    EXPECT_FLOAT_EQ(wide[24].color.w, 0.4f);
    EXPECT_LT((wide[24].position - mode.getFavelPoint(0, 0, 0) - QMath::Vec3(0.5f, 0, 0)).length(), 1e-5f);
    EXPECT_TRUE(same(wide[1].position, mode.getFavelPoint(0, 0, 0) + mode.lineOffset(1, 0, 0) * 0.1f));

    mode.mRenderData.halftone = true;
    mode.mRenderData.onionWeight = 0.5f;
    mode.calcDrawtimeLinePoints(true, false);
    // The second argument turns the extra samples off, which leaves one. In halftone its alpha is
    // the onion weight of 0.5 alone; the thin lines below multiply it by the line colour's 0.8 and
    // get 0.4.
    ASSERT_EQ(mode.drawtimeLinePoints().size(), 24u);
    EXPECT_FLOAT_EQ(mode.drawtimeLinePoints()[0].color.w, 0.5f);

    mode.calcDrawtimeLinePoints(false, false);
    const std::vector<FavelDrawer::LineVertex>& thin = mode.drawtimeLinePoints();
    // Thin lines need two vertices per edge, and their points lie exactly on the corners, with no
    // offset.
    ASSERT_EQ(thin.size(), 12u);
    EXPECT_EQ(thin[2].position, mode.getFavelPoint(1, 0, 0));
    EXPECT_FLOAT_EQ(thin[0].color.w, 0.4f);

    RoundDrawer round;
    round.calcDrawtimeLinePoints(true, true);
    // A shape with many corners would need more vertices than the list may hold; it is cut off at
    // the limit.
    EXPECT_EQ(round.drawtimeLinePoints().size(), size_t(FavelDrawer::kMaxLineVertices));
}
