// Pointer input of the pixel tools: presses and releases, combined quick dabs, the
// sample queue and the two step generators.
#include "PixelBrushFixture.h"

#include "foundation/UtilMath.h"

#include <set>
#include <utility>

namespace {

using PixelBrushInput = PixelBrushFixture;

std::vector<QMath::IVec2> splotPixels(const std::vector<RecordingBrush::Step>& steps)
{
    std::vector<QMath::IVec2> pixels;
    for (const RecordingBrush::Step& step : steps)
        for (const StrokePoint& splot : step.splots)
            pixels.push_back(QMath::IVec2(int(std::floor(splot.pos.x)), int(std::floor(splot.pos.y))));
    return pixels;
}

} // namespace

TEST_F(PixelBrushInput, APressAndReleaseAloneExecutesOnceAndClosesTheStroke)
{
    brush->mouseDown(at(4, 4), false);
    EXPECT_TRUE(PixelBrush::mDoingStroke);
    clock.advance(0.5);
    brush->mouseUp(at(4, 4), false);
    ASSERT_EQ(brush->steps.size(), 1u);
    EXPECT_TRUE(brush->steps[0].first);
    EXPECT_FALSE(PixelBrush::mDoingStroke);
    EXPECT_TRUE(PixelBrush::mInputQ.empty());
    // A release after 0.35 s flushes the queued stroke at once.
    EXPECT_FALSE(PixelBrush::hasPendingUndos());
}

TEST_F(PixelBrushInput, QuickDabsShareOneStrokeThatBakesOnceAfterThePause)
{
    const float started = [&] {
        brush->mouseDown(at(2, 2), false);
        return brush->mStrokeStartTime;
    }();
    clock.advance(0.1);
    brush->mouseUp(at(2, 2), false);
    EXPECT_TRUE(PixelBrush::mDoingStroke);
    EXPECT_TRUE(brush->mBakePending);
    clock.advance(0.2);
    brush->update(0.2f);
    EXPECT_TRUE(PixelBrush::mDoingStroke) << "the pause is shorter than the bake delay";

    // The second dab continues the stroke: no new start, the buffer is not cleared.
    brush->mouseDown(at(6, 6), false);
    EXPECT_EQ(brush->mStrokeStartTime, started);
    ASSERT_EQ(brush->steps.size(), 2u);
    EXPECT_FALSE(brush->steps[1].first);
    clock.advance(0.1);
    brush->mouseUp(at(6, 6), false);
    EXPECT_TRUE(PixelBrush::mDoingStroke);
    clock.advance(0.3);
    brush->update(0.3f);
    EXPECT_TRUE(PixelBrush::mDoingStroke);
    clock.advance(0.15);
    brush->update(0.15f);
    EXPECT_FALSE(PixelBrush::mDoingStroke);
    EXPECT_EQ(PixelBrush::mUndoQ.size(), 1u) << "one stroke baked and queued";

    // A dab more than 3 s after its stroke's start closes it at the release.
    brush->mouseDown(at(8, 8), false);
    clock.advance(3.1);
    brush->update(0.0f);
    EXPECT_TRUE(PixelBrush::mDoingStroke) << "the button is held";
    brush->mouseUp(at(8, 8), false);
    EXPECT_FALSE(PixelBrush::mDoingStroke);
}

TEST_F(PixelBrushInput, ASlowStrokeFlushesAndARepeatedPositionAddsOneSample)
{
    brush->mouseDown(at(2, 2), false);
    clock.advance(0.05);
    brush->mouseDrag(at(2, 2), at(5, 2));
    EXPECT_EQ(PixelBrush::gInputPoints.size(), 2u);
    brush->mouseDrag(at(5, 2), at(5, 2));
    EXPECT_EQ(PixelBrush::gInputPoints.size(), 2u);
    brush->mouseDrag(at(5, 2), at(9, 3));
    brush->mouseDrag(at(9, 3), at(14, 6));
    EXPECT_GE(brush->steps.size(), 2u) << "the queue reached four samples and stepped";
    clock.advance(0.5);
    brush->mouseUp(at(14, 6), false);
    EXPECT_FALSE(PixelBrush::mDoingStroke);
    EXPECT_FALSE(PixelBrush::hasPendingUndos());
    EXPECT_EQ(app().getUndoName(), "Paint");
}

TEST_F(PixelBrushInput, TheSmoothedPathRunsThroughTheSamplesAtTheSpacing)
{
    Brush paint;
    paint.spacing = 0.25f;
    setBrush(paint);
    stroke({at(2, 10), at(8, 10), at(14, 10), at(20, 10), at(26, 10)});
    const std::vector<QMath::IVec2> pixels = splotPixels(brush->steps);
    ASSERT_GT(pixels.size(), 4u);
    for (const QMath::IVec2& p : pixels) {
        EXPECT_EQ(p.y, 10) << p.x;
        EXPECT_TRUE(p.x >= 2 && p.x <= 26) << p.x;
    }
}

TEST_F(PixelBrushInput, WholePixelSmoothingLeavesNoLCorners)
{
    Brush pencil;
    pencil.setBrushType(BrushType::Pencil);
    setBrush(pencil);
    stroke({at(2, 2), at(6, 4), at(10, 7), at(14, 11), at(18, 16), at(22, 22)});
    ASSERT_GT(splotPixels(brush->steps).size(), 6u);
    // Within a step no pixel has its neighbours on either side at a right angle.
    for (const RecordingBrush::Step& step : brush->steps) {
        const std::vector<QMath::IVec2> pixels = splotPixels({step});
        for (size_t i = 1; i + 1 < pixels.size(); ++i) {
            const QMath::IVec2 a = pixels[i - 1], b = pixels[i], c = pixels[i + 1];
            const bool corner = (a.x == b.x || a.y == b.y) && (c.x == b.x || c.y == b.y) &&
                std::abs(a.x - c.x) == 1 && std::abs(a.y - c.y) == 1;
            EXPECT_FALSE(corner) << b.x << ", " << b.y;
        }
    }
}

TEST_F(PixelBrushInput, ThePencilWithShiftLaysThePatternLineFromTheAnchor)
{
    Brush pencil;
    pencil.setBrushType(BrushType::Pencil);
    setBrush(pencil);
    // The snapped pointer runs along the diagonal in uneven steps; each step lays the
    // next part of the line from the anchor, which the press did not start at. Shift is
    // held from before the press, so the press keeps the anchor; at four screen pixels
    // an image pixel the press lies past the four screen pixels a freehand direction
    // waits for, so it snaps onto the diagonal, not onto the anchor.
    app().getDocData().zoom *= 4.0f / screenScale();
    brush->mAnchor = at(2, 2);
    app().input().setShiftDown(true);
    brush->getSnapMode();
    stroke({at(5, 5), at(7, 7), at(12, 12), at(13, 13), at(20, 20), at(24, 24)});
    app().input().setShiftDown(false);
    const std::vector<QMath::IVec2> pixels = splotPixels(brush->steps);
    ASSERT_FALSE(pixels.empty());
    for (size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(pixels[i].x, pixels[i].y) << i;
        if (i > 0) {
            EXPECT_GT(pixels[i].x, pixels[i - 1].x) << "each step goes on where the last ended";
        }
    }
}
