// The pixel tools' snapping on a small image cel: the snap-mode table, pixel centres,
// the angle snapper's directions, threshold and staircase, the freehand direction kept
// through a stroke, grid vertices with the grid shown, and the snap targets.
#include "PixelBrushFixture.h"

#include "brush/BasicDrawingTool.h"
#include "document/Favels.h"
#include "geometry/FavelDrawer.h"

#include <cmath>

using QMath::Vec3;

namespace {

// The snapping reads application settings and static members that outlive a test, so what the
// tests change is put back in TearDown.
class PixelSnappingTest : public PixelBrushFixture {
protected:
    void TearDown() override
    {
        app().input().setShiftDown(false);
        app().getDocData().gridDisabled = 0;
        Prefs::instance().ShowSnapTargets = false;
        BasicDrawingTool::mSnapTargets.clear();
        PixelBrush::gLinePattern = RasterPattern();
        PixelBrushFixture::TearDown();
    }

    // The tool's pointer over an image pixel position, and back.
    static Vec3 canvasAt(float x, float y)
    {
        // The transform is gathered at the call, so the result follows the current zoom and image.
        // The y is negated because the pointer's y runs against that of the layer's local space.
        const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
        const Vec3 p = PixelBrush::pixelToLocal(Vec3(x, y, 0), kWidth, kHeight, info.imageTransform);
        return Vec3(p.x, -p.y, 0);
    }
    // The inverse of canvasAt. It negates y before the conversion, so snapped results can be
    // checked in image pixels whatever the zoom is.
    static Vec3 imageAt(Vec3 pos) { return PixelBrush::localToPixelSlow(Vec3(pos.x, -pos.y, pos.z)); }

    // Installs a default brush with this one flag set, which also drops settings left by an
    // earlier brush.
    void subPixel(bool on)
    {
        Brush b;
        b.subPixel = on;
        setBrush(b);
    }

    // Compares x and y only, with a tolerance that absorbs the rounding of the trip to the canvas
    // and back.
    static void expectNear(Vec3 a, Vec3 b, const char* what)
    {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    }
};

TEST_F(PixelSnappingTest, TheSnapModeFollowsTheScopeTheBrushTheGridAndTheKeys)
{
    struct Case {
        BDT::Scope scope;
        BDT::Action action;
        // Shift has two columns because the mode depends on its state at the previous call as well
        // as at this one.
        bool subPixel, down, gridShown, shiftBefore, shift;
        int mode;
    };
    // Where nothing else snaps, whole-pixel brushes get 5 and sub-pixel ones 0. The two rows with
    // Shift pressed between the calls or before them show the delay: 5 in the first, 1 in the
    // second.
    const Case cases[] = {
        {BDT::Freehand, BDT::Paint, false, false, true, false, false, 5},
        {BDT::Freehand, BDT::Paint, true, false, true, false, false, 0},
        {BDT::Line, BDT::Paint, false, false, true, false, false, 5},
        {BDT::Line, BDT::Paint, false, true, true, false, false, 2},
        {BDT::Line, BDT::Paint, false, false, true, true, true, 3}, // Shift with the grid shown: vertices
        {BDT::Line, BDT::Paint, false, true, false, true, true, 2}, // grid hidden: angles
        {BDT::SimplePolygon, BDT::Paint, false, false, true, false, false, 5}, // no stroke yet
        {BDT::TwoAxisPolygon, BDT::Paint, true, false, true, true, true, 3},
        {BDT::FillRegion, BDT::Paint, false, true, true, false, false, 2},
        {BDT::DragLine, BDT::Gradient, false, true, true, false, false, 2},
        {BDT::Freehand, BDT::Paint, false, true, true, false, true, 5}, // Shift only at this call
        {BDT::Freehand, BDT::Paint, false, true, true, true, true, 1},
        {BDT::Freehand, BDT::Select, false, true, true, true, true, 5},
        {BDT::Rectangle, BDT::Paint, true, true, true, true, true, 0},
    };
    for (const Case& c : cases) {
        subPixel(c.subPixel);
        app().getDocData().gridDisabled = c.gridShown ? 0 : 1;
        RecordingBrush t(c.scope, c.action);
        t.mMouseIsDown = c.down;
        app().input().setShiftDown(c.shiftBefore);
        // Called for its side effect: it makes the tool remember the Shift state that the checked
        // call below compares with.
        t.getSnapMode();
        app().input().setShiftDown(c.shift);
        EXPECT_EQ(t.getSnapMode(), c.mode) << c.scope << " " << c.action << " sub " << c.subPixel << " down "
                                           << c.down << " grid " << c.gridShown << " " << c.shiftBefore << c.shift;
    }
    // The last case left Shift down. Moving a selection gives the angle mode without it, though
    // the same scope and action gave 5 in the table.
    app().input().setShiftDown(false);
    RecordingBrush mover(BDT::Freehand, BDT::Select);
    mover.mSelectionMode = BDT::MoveSelection;
    EXPECT_EQ(mover.getSnapMode(), 2);
}

TEST_F(PixelSnappingTest, APixelBrushSnapsToThePixelCentreAndASubPixelOneStays)
{
    subPixel(false);
    // Each coordinate goes to the middle of the pixel it lies in: 3.7 is in pixel 3 and becomes
    // 3.5, 8.2 is in pixel 8 and becomes 8.5.
    expectNear(imageAt(brush->snapMouse(canvasAt(3.7f, 8.2f))), Vec3(3.5f, 8.5f, 0), "pixel brush");
    expectNear(imageAt(brush->mAnchor), Vec3(3.5f, 8.5f, 0), "the anchor follows");
    subPixel(true);
    expectNear(imageAt(brush->snapMouse(canvasAt(3.7f, 8.2f))), Vec3(3.7f, 8.2f, 0), "sub-pixel brush");
}

TEST_F(PixelSnappingTest, TwelveDirectionsPickTheNearestStaircaseAndEndOnIt)
{
    int index = -1;
    // The offset is (7, 3). Its length along 2:1 is about 7.60 and along 3:1 about 7.59, so a
    // small change in the measure would flip the choice. A 2:1 walk goes down a row after two
    // columns and so reaches row 3 at column 7.
    const Vec3 end = snapPointToPixelAngle(Vec3(0.5f, 0.5f, 0), Vec3(7.5f, 3.5f, 0), index, true, true);
    EXPECT_EQ(index, 2) << "2:1 (17 / sqrt 5) beats 3:1 (24 / sqrt 10)";
    expectNear(end, Vec3(7.5f, 3.5f, 0), "the last pixel of the 2:1 walk");
    EXPECT_EQ(PixelBrush::gLinePattern.total, QMath::IVec2(2, 1));

    struct Case {
        Vec3 to;
        int index;
    };
    // Index 0 is the x axis and 6 the y axis, so twelve directions cover half a turn. (-3, -9.2)
    // is read as (3, 9.2), close to 1:3, which is index 5.
    const Case cases[] = {{Vec3(10, 0.2f, 0), 0}, {Vec3(0.2f, 10, 0), 6}, {Vec3(-6, 6, 0), 9},
                          {Vec3(-9, 3.2f, 0), 11}, {Vec3(-3, -9.2f, 0), 5}}; // the sign of a direction doesn't matter
    for (const Case& c : cases) {
        // -1 stands for no direction chosen yet. A direction already held in the index can be kept
        // by the next call, so each case starts afresh.
        index = -1;
        snapPointToPixelAngle(Vec3(0, 0, 0), c.to, index, true, false);
        EXPECT_EQ(index, c.index) << c.to.x << " " << c.to.y;
    }
    // The pointer is about 0.22 pixels away, too near to tell a direction, so the index stays
    // unset too.
    index = -1;
    expectNear(snapPointToPixelAngle(Vec3(2, 2, 0), Vec3(2.2f, 2.1f, 0), index, true, false), Vec3(2, 2, 0),
               "closer than 0.3 pixels stays at the anchor");
    EXPECT_EQ(index, -1);
}

TEST_F(PixelSnappingTest, FourDirectionsWaitForFourScreenPixelsAndKeepTheirChoice)
{
    // One screen pixel an image pixel.
    const float zoom = app().view().zoom();
    // The screen scale grows with the zoom, so dividing the zoom by the present scale brings it to
    // 1, and the distances below are screen pixels as well.
    app().getDocData().zoom = zoom / screenScale();
    ASSERT_NEAR(screenScale(), 1.0f, 1e-3f);
    const Vec3 from(4.5f, 4.5f, 0);
    int index = -1;
    expectNear(snapPointToPixelAngle(from, from + Vec3(3, 0.1f, 0), index, false, false), from, "3 screen pixels");
    EXPECT_EQ(index, -1);
    // The offset is about 5.1 screen pixels long, past the threshold, so a direction is chosen and
    // stored in the index.
    Vec3 q = snapPointToPixelAngle(from, from + Vec3(5, 1, 0), index, false, false);
    EXPECT_EQ(index, 0);
    expectNear(q, Vec3(4.5f + 5.01f, 4.5f, 0), "projected on the x axis");
    // The chosen direction holds though the pointer now leans to 45 degrees.
    q = snapPointToPixelAngle(from, from + Vec3(5, 4.5f, 0), index, false, true);
    // The offset (5, 4.5) lies at about 42 degrees, nearer the diagonal than the axis; the index
    // passed in decides.
    EXPECT_EQ(index, 0);
    expectNear(q, Vec3(9.5f, 4.5f, 0), "whole pixels");
    app().getDocData().zoom = zoom;
}

TEST_F(PixelSnappingTest, AFreehandStrokeWithShiftBendsOntoTheDirectionOfItsFirstStep)
{
    brush->mMouseIsDown = true;
    brush->mAngleSnapIndex = -1;
    brush->snapMouse(canvasAt(10.5f, 10.5f)); // the anchor at a pixel centre
    app().input().setShiftDown(true);
    brush->snapMouse(canvasAt(10.5f, 10.5f)); // Shift now seen at the previous call too
    // At least three image pixels and six screen pixels, so the step gets past the four-pixel wait
    // at whatever zoom the fixture uses.
    const float far = std::max(3.0f, 6.0f / screenScale());
    // The offset leans at about 42 degrees. The diagonal is nearest, and the result must have
    // equal offsets in x and y.
    Vec3 p = imageAt(brush->snapMouse(canvasAt(10.5f + far, 10.5f + far * 0.9f)));
    EXPECT_EQ(brush->mAngleSnapIndex, 1) << "45 degrees";
    EXPECT_NEAR(p.x - 10.5f, p.y - 10.5f, 1e-3f);
    // The pointer is now level with the anchor, which would choose the x axis if the direction
    // were picked again.
    p = imageAt(brush->snapMouse(canvasAt(10.5f + far, 10.5f)));
    EXPECT_EQ(brush->mAngleSnapIndex, 1) << "kept through the stroke";
    EXPECT_NEAR(p.x - 10.5f, p.y - 10.5f, 1e-3f);
}

TEST_F(PixelSnappingTest, ShiftWithTheGridShownSnapsLinesToVerticesAndTargetsWin)
{
    RecordingBrush line(BDT::Line, BDT::Paint);
    app().input().setShiftDown(true);
    const Vec3 pos = canvasAt(6.3f, 7.9f);
    // The expected vertex comes from the snapper itself, so this checks that the tool goes there
    // and not where the vertices lie.
    const Vec3 vertex = BasicDrawingTool::snapToVertexOrExtraPoints(pos);
    expectNear(line.snapMouse(pos), vertex, "a cell vertex");

    // The grid hidden: angles from the anchor, or a snap target within ten screen pixels.
    app().getDocData().gridDisabled = 1;
    line.mMouseIsDown = true;
    line.mAnchor = canvasAt(0.5f, 0.5f);
    line.snapMouse(pos);
    // A pattern that isn't empty shows that the angle snapper ran, so the zero expected after the
    // target snap has something to clear.
    EXPECT_NE(PixelBrush::gLinePattern.count, 0);
    Prefs::instance().ShowSnapTargets = true;
    SnapTarget target;
    target.pos = Vec3(pos.x + 2.0f / app().view().zoom(), -pos.y, 0); // mirrored, two screen pixels off
    BasicDrawingTool::mSnapTargets = {target};
    // Targets keep their y with the opposite sign to the pointer's, so the expected position
    // negates it again.
    expectNear(line.snapMouse(pos), Vec3(target.pos.x, -target.pos.y, 0), "the target");
    EXPECT_EQ(PixelBrush::gLinePattern.count, 0) << "no staircase to a target";
}

} // namespace
