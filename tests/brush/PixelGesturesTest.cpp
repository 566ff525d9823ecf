// The pixel tools' gestures on a small image cel: the lasso's pixels and how they
// combine, the combine mode kept by a pixel selection, hovering over selected and
// floating pixels, and arrow-key moves of pixels and of a two-axis polygon.
#include "PixelSelectionFixture.h"

#include "document/Favels.h"

#include <algorithm>

using QMath::IVec2;
using QMath::Vec3;

namespace {

// The pixels each lasso hands to execution, in image pixels.
class LassoBrush : public RecordingBrush {
public:
    // Placed, as the tool slots place theirs: previews ask the host for the stroke.
    LassoBrush(BDT::Scope scope, BDT::Action action) : RecordingBrush(scope, action) { placeIn(FavelApp::instance()); }
    void execute(bool first) override
    {
        executed.push_back(mLassoPixels);
        RecordingBrush::execute(first);
    }
    std::vector<std::vector<SelectionPixel>> executed;
};

class PixelGesturesTest : public PixelSelectionFixture {
protected:
    void TearDown() override
    {
        app().input().setShiftDown(false);
        app().input().setOptionDown(false);
        PixelSelectionFixture::TearDown();
    }

    // The tool's pointer over the centre of the pixel at selection coordinates (x, y).
    Vec3 centre(int x, int y) const { return at(float(area.minX + x), float(area.minY + y)); }

    // One opaque pixel at (6, 6) selected, and the tool's pointer moved over it.
    void hoverOverOneSelectedPixel(LassoBrush& tool)
    {
        setPixel(6, 6, {9, 9, 9, 255});
        select(block(6, 6, 1, 1));
        tool.mouseDrag(centre(2, 2), centre(6, 6));
    }

    // A freehand lasso through the centres of the box's corner pixels, selection
    // coordinates from (x0, y0) to (x1, y1): the pixels it rings, ring included.
    void lasso(LassoBrush& tool, int x0, int y0, int x1, int y1)
    {
        const std::vector<Vec3> points{centre(x0, y0), centre(x1, y0), centre(x1, y1), centre(x0, y1), centre(x0, y0)};
        tool.mouseDown(points.front(), false);
        for (size_t i = 1; i < points.size(); ++i)
            tool.mouseDrag(points[i - 1], points[i]);
        tool.mouseUp(points.back(), false);
    }
};

TEST_F(PixelGesturesTest, ALassoHandsItsPixelsToExecutionOnceItCloses)
{
    LassoBrush tool(BDT::Lasso, BDT::Select);
    lasso(tool, 4, 4, 7, 6);
    ASSERT_EQ(tool.executed.size(), 1u);
    const std::vector<SelectionPixel>& pixels = tool.executed[0];
    EXPECT_EQ(pixels.size(), 12u) << "the 4 x 3 pixels it rings";
    for (const SelectionPixel& p : pixels) {
        EXPECT_GE(p.x, area.minX + 4);
        EXPECT_LT(p.x, area.minX + 8);
        EXPECT_GE(p.y, area.minY + 4);
        EXPECT_LT(p.y, area.minY + 7);
    }
    EXPECT_TRUE(tool.mLassoPoints.empty());
}

TEST_F(PixelGesturesTest, ALassoThatRemovesOrPaintsKeepsToTheSelection)
{
    struct Case {
        BDT::Action action;
        BDT::SelectionMode mode;
        size_t pixels;
    };
    // The selection holds 2 x 2 of the lasso's 4 x 4; subtracting and painting
    // restrict to it, replacing and adding don't.
    const Case cases[] = {{BDT::Select, BDT::Replace, 16},
                          {BDT::Select, BDT::Add, 16},
                          {BDT::Select, BDT::Remove, 4},
                          {BDT::Paint, BDT::Replace, 4}};
    for (const Case& c : cases) {
        select(block(4, 4, 2, 2));
        LassoBrush tool(BDT::Lasso, c.action);
        tool.mSelectionMode = c.mode;
        tool.mLassoPoints.clear();
        for (const Vec3& p : {centre(4, 4), centre(7, 4), centre(7, 7), centre(4, 7)})
            tool.mLassoPoints.push_back(Vec3(p.x, -p.y, p.z));
        tool.executeLassoTool();
        ASSERT_EQ(tool.executed.size(), 1u);
        EXPECT_EQ(tool.executed[0].size(), c.pixels) << c.action << " " << c.mode;
        EXPECT_TRUE(tool.mLassoPoints.empty());
    }
}

TEST_F(PixelGesturesTest, APixelSelectionKeepsTheCombineModeOfTheKeys)
{
    LassoBrush tool(BDT::Freehand, BDT::Select);
    app().input().setShiftDown(true);
    tool.updateSelectionMode();
    EXPECT_EQ(tool.mSelectionMode, BDT::Replace) << "nothing selected to add to";
    select(block(2, 2, 1, 1));
    tool.updateSelectionMode();
    EXPECT_EQ(tool.mSelectionMode, BDT::Add);
    app().input().setShiftDown(false);
    app().input().setOptionDown(true);
    tool.updateSelectionMode();
    EXPECT_EQ(tool.mSelectionMode, BDT::Remove);
    tool.mMouseIsDown = true;
    app().input().setOptionDown(false);
    tool.updateSelectionMode();
    EXPECT_EQ(tool.mSelectionMode, BDT::Remove) << "frozen while the button is held";
}

TEST_F(PixelGesturesTest, HoveringASelectToolMovesWhatItIsOverSelectedOrFloating)
{
    LassoBrush tool(BDT::Rectangle, BDT::Select);
    hoverOverOneSelectedPixel(tool);
    EXPECT_EQ(tool.mSelectionMode, BDT::MoveSelection);
    tool.mouseDrag(centre(6, 6), centre(9, 9));
    EXPECT_EQ(tool.mSelectionMode, BDT::Replace);

    // Floated three to the right, the pixel is where it floats, not where it came from.
    PixelBrush::moveSelection(IVec2(3, 0), true, false);
    tool.mouseDrag(centre(2, 2), centre(6, 6));
    EXPECT_EQ(tool.mSelectionMode, BDT::Replace);
    tool.mouseDrag(centre(2, 2), centre(9, 6));
    EXPECT_EQ(tool.mSelectionMode, BDT::MoveSelection);

    // A lasso with points keeps drawing.
    LassoBrush lassoTool(BDT::Lasso, BDT::Select);
    lassoTool.mLassoPoints = {Vec3(0, 0, 0)};
    lassoTool.mouseDrag(centre(2, 2), centre(9, 6));
    EXPECT_EQ(lassoTool.mSelectionMode, BDT::Replace);
}

TEST_F(PixelGesturesTest, ArrowKeysFloatTheSelectionAsOneMove)
{
    LassoBrush tool(BDT::Freehand, BDT::Select);
    tool.nudge(IVec2(1, 0));
    EXPECT_FALSE(PixelBrush::hasMoveBuffer()) << "nothing selected: nothing moves";
    EXPECT_EQ(app().getUndoCount(), 0);

    setPixel(5, 5, {1, 2, 3, 255});
    select(block(5, 5, 1, 1));
    tool.nudge(IVec2(1, 0));
    tool.nudge(IVec2(0, 1)); // up the canvas: up the image
    EXPECT_EQ(PixelBrush::moveBuffer.offset, IVec2(1, -1));
    ASSERT_NE(app().newestUndoState(), nullptr);
    EXPECT_EQ(app().newestUndoState()->name, "Move Pixels");
    EXPECT_EQ(app().newestUndoState()->pixelMoveOffset, IVec2(1, -1));
    EXPECT_EQ(app().getUndoCount(), 2) << "the pick-up and one move";
}

TEST_F(PixelGesturesTest, ArrowKeysMoveAndWithShiftResizeATwoAxisPolygonAsOneUndoEntry)
{
    LassoBrush tool(BDT::TwoAxisPolygon, BDT::Paint);
    PixelBrush::mDoingStroke = true;
    tool.mTwoAxis = {Vec3(1, 1, 0), Vec3(4, 0, 0), Vec3(0, 2, 0)};
    const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
    const Vec3 step = PixelBrush::pixelToLocal(Vec3(1, 1, 0), kWidth, kHeight, info.imageTransform) -
        PixelBrush::pixelToLocal(Vec3(0, 0, 0), kWidth, kHeight, info.imageTransform);
    tool.nudge(IVec2(1, 0));
    tool.nudge(IVec2(0, 1));
    EXPECT_NEAR(tool.mTwoAxis.corner.x, 1 + step.x, 1e-5f);
    EXPECT_NEAR(tool.mTwoAxis.corner.y, 1 - step.y, 1e-5f);
    ASSERT_EQ(tool.mTwoAxisUndo.size(), 1u);
    EXPECT_TRUE(tool.mTwoAxisUndo[0].nudge);
    EXPECT_EQ(tool.mTwoAxisUndo[0].state.corner.x, 1.0f);

    // Shift grows the side across the key about the centre.
    const Vec3 centreBefore = tool.mTwoAxis.center();
    app().input().setShiftDown(true);
    tool.nudge(IVec2(1, 0));
    EXPECT_NEAR(tool.mTwoAxis.sideA.x, 4.0f, 1e-5f);
    EXPECT_NEAR(tool.mTwoAxis.sideB.y, 2.0f + step.x, 1e-5f);
    EXPECT_NEAR(tool.mTwoAxis.center().y, centreBefore.y, 1e-5f);
    EXPECT_EQ(tool.mTwoAxisUndo.size(), 1u);
    PixelBrush::mDoingStroke = false;
}

TEST_F(PixelGesturesTest, ADragFromInsideTheSelectionMovesThePixelsByWholePixels)
{
    LassoBrush tool(BDT::Rectangle, BDT::Select);
    hoverOverOneSelectedPixel(tool);
    ASSERT_EQ(tool.mSelectionMode, BDT::MoveSelection);
    tool.mouseDown(centre(6, 6), false);
    tool.mouseDrag(centre(6, 6), centre(8, 6));
    tool.mouseDrag(centre(8, 6), centre(9, 7));
    tool.mouseUp(centre(9, 7), false);
    EXPECT_EQ(PixelBrush::moveBuffer.offset, IVec2(3, 1));
    EXPECT_EQ(app().newestUndoState()->pixelMoveOffset, IVec2(3, 1));
}

} // namespace
