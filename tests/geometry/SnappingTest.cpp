// Snapping to the grid: line directions, free and layer transforms, pivots,
// corners and the super-shape under a point.
#include "GeometryFixture.h"

#include "modes/ClassicDrawer.h"

#include <cmath>
#include <vector>

namespace {

// Square cells: rows are not offset.
class UnshiftedDrawer : public ClassicDrawer {
public:
    // Without the row offset the tests below expect other angle steps: 45 degrees where the
    // hexagons give 60, and 90 where they give 120.
    float getRowOffset() override { return 0.0f; }
};

// Compares by component with a tolerance of 1e-4. The EXPECT form lets all three components report
// before the test goes on.
void expectNear(QMath::Vec3 actual, QMath::Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << "y";
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << "z";
}

} // namespace

TEST_F(GeometryTest, SnapDirectionsAreTheRowsAndDiagonals)
{
    // The order matters as well as the directions: 0, 60 and 120 degrees are the axes 0, 1 and 2
    // that the next test reads back.
    const std::vector<QMath::Vec3> dirs = drawer().getSnapAngles(QMath::IVec2(3, 3), false);
    ASSERT_EQ(dirs.size(), 3u);
    expectNear(dirs[0], QMath::Vec3(1, 0, 0));
    expectNear(dirs[1], QMath::Vec3(0.5f, 0.8660254f, 0));
    expectNear(dirs[2], QMath::Vec3(-0.5f, 0.8660254f, 0));
}

TEST_F(GeometryTest, LinesSnapToTheNearestGridDirection)
{
    const QMath::Vec3 origin = centre(5, 5);
    // An axis of -1 leaves the choice to the call, which writes the chosen one back. It is set
    // again before the next free choice.
    int axis = -1;
    expectNear(drawer().snapPointToZizAngle(origin + QMath::Vec3(3, 0.1f, 0), origin, axis, false, false),
               origin + QMath::Vec3(3, 0, 0));
    EXPECT_EQ(axis, 0);

    axis = -1;
    // The offset (-1.1, 2) points at about 119 degrees, so the 120 degree axis wins.
    const QMath::Vec3 diagonal = drawer().snapPointToZizAngle(origin + QMath::Vec3(-1.1f, 2, 0), origin, axis, false, false);
    EXPECT_EQ(axis, 2);
    // Checks the slope alone: the result lies on the line of axis 2, however far along.
    EXPECT_NEAR(diagonal.x - origin.x, -0.5f * (diagonal.y - origin.y) / 0.8660254f, 1e-4);

    // A forced axis almost at right angles gives back the origin.
    axis = 0;
    // Plain projection onto axis 0 would leave 0.01 in x, a hundred times the tolerance, so this
    // tells the origin from a projected point.
    expectNear(drawer().snapPointToZizAngle(origin + QMath::Vec3(0.01f, 2, 0), origin, axis, false, false), origin);

    // A point in the origin's own cell is left alone unless any shape is asked for.
    const QMath::Vec3 near = origin + QMath::Vec3(0.2f, 0.1f, 0);
    axis = -1;
    EXPECT_EQ(drawer().snapPointToZizAngle(near, origin, axis, false, false), near);
    // The offset rises at about 27 degrees, nearer to 0 than to 60, so the row direction keeps x
    // and drops y.
    expectNear(drawer().snapPointToZizAngle(near, origin, axis, true, true), origin + QMath::Vec3(0.2f, 0, 0));
    EXPECT_EQ(axis, 0);
}

TEST_F(GeometryTest, FreeTransformSnapsInFineAndCoarseSteps)
{
    QMath::Vec3 position(0.3f, 0.8f, 2.0f), scale(1.26f, 0.7f, 3.0f);
    float angle = 37.0f;
    // All three values are changed in place. The z of position and scale comes back as it went in.
    drawer().snapFreeTransform(position, angle, scale, false);
    expectNear(position, QMath::Vec3(kW * 0.25f, 1.0f, 2.0f));
    EXPECT_FLOAT_EQ(angle, 30.0f);
    // 1.26 goes to the nearest tenth, while 0.7, below one, lands on six ninths.
    expectNear(scale, QMath::Vec3(1.3f, 6.0f / 9.0f, 3.0f));

    position = QMath::Vec3(0.3f, 0.8f, 0);
    angle = 37.0f;
    drawer().snapFreeTransform(position, angle, scale, true);
    expectNear(position, QMath::Vec3(kW * 0.5f, 1.0f, 0));
    EXPECT_FLOAT_EQ(angle, 60.0f);

    UnshiftedDrawer squares;
    // The angle is the one value checked for square cells; position and scale carry over from the
    // call above.
    angle = 37.0f;
    squares.snapFreeTransform(position, angle, scale, true);
    EXPECT_FLOAT_EQ(angle, 45.0f);
}

TEST_F(GeometryTest, LayerTransformLandsOnCellCentres)
{
    QMath::Vec3 position(1.0f, -1.2f, 0), scale(-0.3f, 2.4f, 1);
    float angle = 100.0f;
    drawer().snapLayerTransformToGrid(position, angle, scale);
    // The row at y = -1 is shifted by half a cell, hence the 0.57735026. The square cells below
    // land on kW itself.
    expectNear(position, QMath::Vec3(kW - 0.57735026f, -1.0f, 0));
    EXPECT_FLOAT_EQ(angle, 120.0f);
    // 2.4 rounds to 2, while -0.3 comes out as 1, not as 0 or a negative scale.
    expectNear(scale, QMath::Vec3(1, 2, 1));

    UnshiftedDrawer squares;
    position = QMath::Vec3(1.0f, -1.2f, 0);
    angle = 100.0f;
    squares.snapLayerTransformToGrid(position, angle, scale);
    expectNear(position, QMath::Vec3(kW, -1.0f, 0));
    EXPECT_FLOAT_EQ(angle, 90.0f);
}

TEST_F(GeometryTest, PivotsSnapToTheNearestCellCentre)
{
    // -0.49 is just short of half a row, so the pivot stays in the row at y = 0.
    expectNear(drawer().snapToRotationAxis(QMath::Vec3(0.6f, -0.49f, 0)), QMath::Vec3(kW, 0, 0));
    // -1.5 lies midway between two rows and goes to the upper one, row 1.
    expectNear(drawer().snapToRotationAxis(QMath::Vec3(3.0f, -1.5f, 0)), centre(2, 1));
    expectNear(drawer().snapToRotationAxis(centre(7, 3) + QMath::Vec3(0.1f, 0.1f, 0)), centre(7, 3));
    // Far away values stay finite.
    const QMath::Vec3 far = drawer().snapToRotationAxis(QMath::Vec3(1e30f, -1e30f, 0));
    EXPECT_TRUE(std::isfinite(far.x) && std::isfinite(far.y));
}

TEST_F(GeometryTest, VerticesSnapToTheNearerCornerOfTheNearestEdge)
{
    // The corner straight above the centre, two thirds of a unit away.
    const QMath::Vec3 top = centre(5, 5) + QMath::Vec3(0, 0.6666667f, 0);
    expectNear(drawer().snapToVertex(top + QMath::Vec3(0.05f, -0.05f, 0)), top);
    // Outside the canvas of a layer that does not tile there is no edge.
    const QMath::Vec3 outside = centre(-5, 5);
    // Exact equality: the point comes back untouched, not merely close.
    EXPECT_EQ(drawer().snapToVertex(outside), outside);
}

TEST_F(GeometryTest, SuperShapeIsTheCellWrappedOnARepeatingLayer)
{
    const ZizIndex inside = drawer().getSupershapeIndex(pointerCentre(4, 6));
    EXPECT_EQ(inside.index, 4 + 6 * kSide);
    EXPECT_EQ(inside.weight, 1.0f);
    EXPECT_EQ(drawer().getSupershapeIndexForZiz(QMath::IVec2(-1, 0)).index, -1);
    // The same cell is asked for before and after this call, so the -1 above has to be checked
    // first.
    setWrap(1);
    const ZizIndex wrapped = drawer().getSupershapeIndexForZiz(QMath::IVec2(-1, 0));
    EXPECT_EQ(wrapped.index, kSide - 1);
    // The index is wrapped to the stored cell but x keeps the column asked for, which is how the
    // position below comes out left of the canvas.
    EXPECT_EQ(wrapped.x, -1);
    expectNear(drawer().getSupershapePos(wrapped), centre(-1, 0));
}
