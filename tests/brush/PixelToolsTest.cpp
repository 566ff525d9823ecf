// The pixel tools' acquisition and their execution on the CPU: the pixels each scope
// collects, and what paint, erase, select, growth, gradients and splots do with them.
#include "PixelBrushFixture.h"

#include "color/ColorMath.h"
#include "foundation/UtilMath.h"
#include "tools/Gradient.h"

#include <algorithm>

namespace {

using QMath::Vec3;
using QMath::Vec4;

// A pixel tool that paints its freehand and line pixels on the CPU.
class CpuBrush : public PixelBrush {
public:
    using PixelBrush::PixelBrush;
    // Answering false keeps freehand and line work in mLassoPixels, where the tests can read it or
    // supply it, and lets execute() paint it on the CPU.
    bool usingGPUBrushTool() override { return false; }
};

// Tests set the tools' members and static state directly instead of sending mouse events, so setup
// and teardown both begin and leave with no pixel selection.
class PixelTools : public PixelBrushFixture {
protected:
    void SetUp() override
    {
        PixelBrushFixture::SetUp();
        // Opaque red at full opacity makes the expected colours easy to work out over the blue or
        // transparent fills.
        app().mForegroundColor = Vec4(1, 0, 0, 1);
        app().setAlpha(1.0f);
        PixelBrush::pixelSelection.clear();
        // The lookup is kept apart from the list, so clearing the list has no effect on clipping
        // until the lookup is rebuilt.
        PixelBrush::updateSelectionLookup();
    }

    void TearDown() override
    {
        app().input().setShiftDown(false);
        app().input().setOptionDown(false);
        PixelBrush::pixelSelection.clear();
        PixelBrush::updateSelectionLookup();
        PixelBrushFixture::TearDown();
    }

    // The tool, pressed at the first pixel and with the pointer at the second.
    template <class T = CpuBrush>
    std::unique_ptr<T> tool(BDT::Scope scope, BDT::Action action, Vec3 from, Vec3 to)
    {
        auto t = std::make_unique<T>(scope, action);
        // Setting these members skips the mouse handling, so no snapping or smoothing moves the
        // positions before acquire() reads them.
        t->mDownPos = t->mLastPos = at(from.x, from.y);
        t->mSnappedMousePos = at(to.x, to.y);
        return t;
    }

    // Runs the pixels through a CPU paint or erase as one stroke from the snapshot.
    void run(CpuBrush& t, const std::vector<std::vector<SelectionPixel>>& steps)
    {
        // Paint is blended from this snapshot, so it must be taken before the first step and not
        // again between steps.
        t.copyToPreviousState();
        // The mask remembers how strongly a pixel has been covered in this stroke. Without the
        // reset a second run() on the same tool could be held back by the first.
        PixelBrush::resetStrokeMask();
        for (size_t i = 0; i < steps.size(); ++i) {
            t.mLassoPixels = steps[i];
            // True marks the stroke's first step; the later steps go on with the same snapshot and
            // mask.
            t.execute(i == 0);
        }
    }

    // Counts from the image buffer's corner and not from the canvas, so a position shifts when the
    // image has grown to the left. There is no range check.
    static Vec4 colourAt(int x, int y)
    {
        const ImageData* image = PixelBrush::currentImage();
        return Util::colorFromBytes(image->pixels + (int64_t(y) * image->width + x) * 4);
    }

    // Replaces the whole image, which also undoes growth and offsets left by an earlier case.
    static void fill(Vec4 c)
    {
        ImageData image = ImageData::blank(kWidth, kHeight);
        image.valid = true;
        uint8_t bytes[4];
        Util::colorToBytes(c, bytes);
        for (int64_t i = 0; i < image.pixelCount(); ++i)
            std::memcpy(image.pixels + i * 4, bytes, 4);
        FavelApp::instance().getCurrentCel()->setImage(image);
    }

    // The lookup is stored row by row from the area's corner, so image positions have the corner
    // taken off first. The position must lie inside the area.
    static float lookupAt(int x, int y)
    {
        const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
        return PixelBrush::pixelSelectionLookup[size_t((y - info.minY) * info.width + (x - info.minX))];
    }
};

// Looks at positions only; a listed pixel of weight 0 counts as contained.
bool contains(const std::vector<SelectionPixel>& list, int x, int y)
{
    return std::any_of(list.begin(), list.end(), [&](const SelectionPixel& s) { return s.x == x && s.y == y; });
}

} // namespace

TEST_F(PixelTools, AFreehandPaintStrokeCrossingItselfKeepsItsOpacity)
{
    fill(Vec4(0, 0, 1, 1));
    CpuBrush t(BDT::Freehand, BDT::Paint);
    const std::vector<SelectionPixel> across = {{4, 5, 0.5f}, {5, 5, 0.5f}, {6, 5, 0.5f}};
    const std::vector<SelectionPixel> down = {{5, 4, 0.5f}, {5, 5, 0.5f}, {5, 6, 0.5f}};
    // Both steps cover (5, 5) at half weight. Blending the second over the first would give 0.75
    // red, whereas a stroke keeps to the 0.5 it has already laid down.
    run(t, {across, down});
    EXPECT_EQ(colourAt(5, 5), colourAt(4, 5));
    EXPECT_NEAR(colourAt(5, 5).x, 0.5f, 0.01f);
    EXPECT_NEAR(colourAt(5, 5).z, 0.5f, 0.01f);
    EXPECT_EQ(colourAt(5, 4), colourAt(6, 5));
}

// Full weights go straight into the image between the blended ones: a pixel listed
// twice ends as its last entry paints it, and pixels off the image or at weight 0
// change nothing.
TEST_F(PixelTools, PaintOfMixedWeightsKeepsTheListsOrder)
{
    fill(Vec4(0, 0, 1, 1));
    CpuBrush t(BDT::Rectangle, BDT::Paint);
    // The half weight on (1, 1) is blended over the blue snapshot and not over the red just
    // written, so about half the blue remains. Over the red there would be none.
    run(t, {{{1, 1, 1.0f}, {2, 1, 0.5f}, {3, 1, 1.0f}, {1, 1, 0.5f}, {40, 1, 1.0f}, {4, 1, 0.0f}, {2, 1, 1.0f}}});
    const Vec4 half = colourAt(1, 1);
    EXPECT_NEAR(half.x, 0.5f, 0.01f) << "the later half weight wins";
    EXPECT_NEAR(half.z, 0.5f, 0.01f);
    EXPECT_EQ(colourAt(2, 1), Vec4(1, 0, 0, 1)) << "the later full weight wins";
    EXPECT_EQ(colourAt(3, 1), Vec4(1, 0, 0, 1));
    EXPECT_EQ(colourAt(4, 1), Vec4(0, 0, 1, 1));
    // The entry at column 40 must be skipped; had it been pulled back to the edge, it would have
    // painted this last column.
    EXPECT_EQ(colourAt(kWidth - 1, 1), Vec4(0, 0, 1, 1));
}

// A row of full weights goes straight in as one span. Listed right to left no pixel
// continues a span and each goes alone: both orders leave the same image and the
// same changed box.
TEST_F(PixelTools, SpansOfFullWeightWriteWhatSinglePixelsWrite)
{
    // Both ends are included. Pixels go row by row from left to right, the order in which
    // neighbours can join into a span.
    const auto rows = [](int x0, int x1, int y0, int y1, float (*weight)(int x)) {
        std::vector<SelectionPixel> list;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                list.push_back(SelectionPixel{int16_t(x), int16_t(y), weight(x)});
        return list;
    };
    const auto full = [](int) { return 1.0f; };
    // Breaks the spans up: columns 2 and 7 get half weight, 3 and 10 none. At 17 both tests hold
    // and the half weight wins. Negative columns give negative remainders and so get full weight.
    const auto mixed = [](int x) { return x % 5 == 2 ? 0.5f : x % 7 == 3 ? 0.0f : 1.0f; };
    // A fill over a pixel selection takes its weights; it stops at the gap.
    fill(Vec4(0.2f, 0.4f, 0.8f, 1));
    PixelBrush::pixelSelection =
        rows(0, kWidth - 1, 2, 9, [](int x) { return x < 12 ? 1.0f : x < 20 ? 0.5f : x < 24 ? 0.0f : 1.0f; });
    PixelBrush::updateSelectionLookup();
    auto filling = tool(BDT::FillRegion, BDT::Paint, Vec3(5, 5, 0), Vec3(5, 5, 0));
    filling->acquire();
    const std::vector<SelectionPixel> selected = filling->mLassoPixels;
    // The fill starts at (5, 5) and is stopped by the gap at columns 20 to 23, so it takes columns
    // 0 to 19 on rows 2 to 9. Columns 12 to 19 carry half weight.
    ASSERT_EQ(selected.size(), size_t(8 * 20)) << "the selected pixels left of the gap";
    // The selection was needed to collect the fill's pixels; left in place it could clip the cases
    // painted below.
    PixelBrush::pixelSelection.clear();
    PixelBrush::updateSelectionLookup();
    struct Case {
        const char* name;
        BDT::Action action;
        bool expandable;
        std::vector<SelectionPixel> pixels;
    };
    const Case cases[] = {
        {"full weight", BDT::Paint, false, rows(0, kWidth - 1, 3, 6, full)},
        {"partial weights", BDT::Paint, false, rows(0, kWidth - 1, 3, 6, mixed)},
        {"erase", BDT::Erase, false, rows(0, kWidth - 1, 3, 6, mixed)},
        {"a fill over a pixel selection", BDT::Paint, false, selected},
        {"clipped at the edges", BDT::Paint, false, rows(-3, kWidth + 2, -1, 1, mixed)},
        {"clipped at the bottom", BDT::Paint, false, rows(-3, kWidth + 2, kHeight - 1, kHeight, full)},
        {"expandable, past the right and the bottom", BDT::Paint, true,
         rows(kWidth - 4, kWidth + 3, kHeight - 2, kHeight + 1, mixed)},
        {"expandable, past the canvas", BDT::Paint, true, rows(-2, kWidth + 12, 5, 6, full)},
    };
    struct Result {
        int width, height, offsetX, offsetY;
        std::vector<unsigned char> bytes;
        Vec4 changed;
    };
    const auto paint = [&](const Case& k, const std::vector<SelectionPixel>& pixels) {
        // Mode 1 lets the image grow and 0 holds its size. It is set for each run because the
        // cases alternate between clipping and growing.
        app().getLayer(0)->mStatic.imageSizeMode = k.expandable ? 1 : 0;
        fill(Vec4(0.2f, 0.4f, 0.8f, 1));
        // Starting from the clean box means that the changed box read afterwards belongs to this
        // run alone.
        cel->mDirtyRect = Cel::kCleanRect;
        CpuBrush t(BDT::Rectangle, k.action);
        run(t, {pixels});
        const ImageData& image = *PixelBrush::currentImage();
        return Result{image.width, image.height, image.offsetX, image.offsetY,
                      std::vector<unsigned char>(image.pixels, image.pixels + image.byteCount()), cel->dirtyRect()};
    };
    for (const Case& k : cases) {
        // The lists name no pixel twice, so reversing one changes how it is walked and not what it
        // should paint.
        const std::vector<SelectionPixel> backwards(k.pixels.rbegin(), k.pixels.rend());
        const Result spans = paint(k, k.pixels), single = paint(k, backwards);
        EXPECT_EQ(spans.width, single.width) << k.name;
        EXPECT_EQ(spans.height, single.height) << k.name;
        EXPECT_EQ(spans.offsetX, single.offsetX) << k.name;
        EXPECT_EQ(spans.offsetY, single.offsetY) << k.name;
        EXPECT_TRUE(spans.bytes == single.bytes) << k.name;
        EXPECT_EQ(spans.changed, single.changed) << k.name;
        // Compares with a run over no pixels; two runs that both painted nothing would also match
        // each other.
        EXPECT_NE(spans.bytes, paint(k, {}).bytes) << k.name << " paints";
    }
}

TEST_F(PixelTools, ErasingTakesAlphaByTheWeight)
{
    struct Case {
        float weight;
        Vec4 expected;
    };
    // At weight 0.25 the alpha falls to 1 - 0.25 = 0.75 and the colour stays. At full weight the
    // colour is cleared along with the alpha.
    for (const Case& c : {Case{0.25f, Vec4(0.4f, 0.6f, 0.8f, 0.75f)}, Case{1.0f, Vec4(0, 0, 0, 0)}}) {
        fill(Vec4(0.4f, 0.6f, 0.8f, 1));
        CpuBrush t(BDT::Rectangle, BDT::Erase);
        run(t, {{{3, 3, c.weight}}});
        const Vec4 got = colourAt(3, 3);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.expected[i], 0.005f) << "weight " << c.weight << " channel " << i;
        // The neighbouring pixel wasn't listed and must keep its full alpha.
        EXPECT_FLOAT_EQ(colourAt(4, 3).w, 1.0f) << c.weight;
    }
}

TEST_F(PixelTools, SelectingRaisesWeightsAndListsThemFromTheThreshold)
{
    CpuBrush t(BDT::Rectangle, BDT::Select);
    t.mLassoPixels = {{2, 2, 0.5f}, {3, 2, 0.2f}};
    // The lookup keeps both weights, but the list takes a pixel only from a threshold that lies
    // above 0.2 and not above 0.5.
    t.execute(true);
    EXPECT_FLOAT_EQ(lookupAt(2, 2), 0.5f);
    EXPECT_FLOAT_EQ(lookupAt(3, 2), 0.2f);
    EXPECT_TRUE(contains(PixelBrush::pixelSelection, 2, 2));
    EXPECT_FALSE(contains(PixelBrush::pixelSelection, 3, 2));
    // The flag asks for the list to be brought up to date when the button is released.
    EXPECT_TRUE(PixelBrush::updateSelectionVectorOnUpclick);

    // Subtracting 0.4 from full weight leaves 0.6; from a trace of weight, nothing.
    PixelBrush::pixelSelection = {{1, 1, 1.0f}, {2, 1, 0.005f}};
    PixelBrush::updateSelectionLookup();
    CpuBrush minus(BDT::Rectangle, BDT::Select);
    minus.mSelectionMode = BDT::Remove;
    // The weight is taken off and stops at zero: 1 - 0.4 = 0.6, while 0.005 - 0.4 gives 0 and not
    // a negative weight. The pixel at -90 lies outside the area and must not be used as an index
    // into the lookup.
    minus.mLassoPixels = {{1, 1, 0.4f}, {2, 1, 0.4f}, {-90, 1, 1.0f}};
    minus.execute(false);
    EXPECT_NEAR(lookupAt(1, 1), 0.6f, 1e-6f);
    EXPECT_FLOAT_EQ(lookupAt(2, 1), 0.0f);
}

TEST_F(PixelTools, PaintPastAnExpandableImageGrowsItAndLandsWhereDrawn)
{
    // Three columns past the right edge: the image grows by three at the same origin.
    CpuBrush t(BDT::Rectangle, BDT::Paint);
    run(t, {{{32, 4, 1.0f}, {33, 4, 1.0f}, {34, 4, 1.0f}}});
    // Growing may replace the image, so it is fetched after the run.
    ImageData* image = PixelBrush::currentImage();
    EXPECT_EQ(image->width, kWidth + 3);
    EXPECT_EQ(image->height, kHeight);
    EXPECT_EQ(image->offsetX, 0);
    EXPECT_EQ(colourAt(34, 4), Vec4(1, 0, 0, 1));

    // An image placed right of the canvas's edge grows left; paint past the canvas is dropped.
    ImageData placed = ImageData::blank(8, 8);
    placed.valid = true;
    placed.offsetX = 4;
    placed.offsetY = 4;
    cel->setImage(placed);
    // Positions count from the image's corner, which is at canvas column 4: -2 is canvas column 2,
    // and -9 would be -5, off the canvas.
    run(t, {{{-2, 1, 1.0f}, {-9, 1, 1.0f}}});
    image = PixelBrush::currentImage();
    // The image grows by the two columns needed: the offset goes from 4 to 2 and the width from 8
    // to 10. What was column -2 is now column 0, where the colour is checked.
    EXPECT_EQ(image->offsetX, 2);
    EXPECT_EQ(image->width, 10);
    EXPECT_EQ(image->offsetY, 4);
    EXPECT_EQ(colourAt(0, 1), Vec4(1, 0, 0, 1));
}

TEST_F(PixelTools, AGradientOverThePixelSelectionCoversItsPixelsWithTheirWeights)
{
    fill(Vec4(0, 0, 0, 0));
    PixelBrush::pixelSelection = {{2, 2, 1.0f}, {3, 2, 0.5f}, {9, 9, 1.0f}};
    PixelBrush::updateSelectionLookup();
    auto t = tool(BDT::DragLine, BDT::Gradient, Vec3(2, 2, 0), Vec3(12, 2, 0));
    t->acquire();
    // The selection decides the pixels, not the drag: (9, 9) is taken though the drag runs along
    // row 2.
    ASSERT_EQ(t->mLassoPixels.size(), 3u);
    EXPECT_EQ(t->mLassoPixels[1].x, 3);
    EXPECT_FLOAT_EQ(t->mLassoPixels[1].weight, 0.5f);

    // Only the selected pixels take the gradient.
    t->copyToPreviousState();
    t->execute(true);
    EXPECT_FLOAT_EQ(colourAt(5, 5).w, 0.0f);
    // This pixel lies right on the drag's line but isn't selected, so it stays transparent.
    EXPECT_FLOAT_EQ(colourAt(4, 2).w, 0.0f);
}

TEST_F(PixelTools, TheGradientOverPixelsFadesByPositionAndWeightAndLeavesTheRandomSource)
{
    fill(Vec4(0, 0, 0, 0));
    Gradient g(Gradient::Linear);
    g.mColorA = Vec4(1, 0, 0, 1);
    g.mColorB = Vec4(1, 0, 0, 0);
    std::vector<SelectionPixel> row;
    for (int x = 0; x <= 10; ++x)
        row.push_back(SelectionPixel{int16_t(x), 2, 1.0f});
    // This pixel is off the line but level with its column 4, so the fade there is 1 - 4/10 = 0.6.
    // Its weight halves that to 0.3.
    row.push_back(SelectionPixel{4, 6, 0.5f});
    // Left of the image, so it must be skipped rather than written before the row.
    row.push_back(SelectionPixel{-1, 2, 1.0f});
    Util::seedRandom(77);
    const int expected = Util::randomInt();
    // The same seed is set again so that the next number is known. If the gradient drew a number
    // from the source or seeded it, the comparison after apply() would fail.
    Util::seedRandom(77);
    g.apply(row, Vec3(0, 2, 0), Vec3(10, 2, 0));
    EXPECT_EQ(Util::randomInt(), expected);
    EXPECT_NEAR(colourAt(0, 2).w, 1.0f, 0.01f);
    EXPECT_NEAR(colourAt(5, 2).w, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(colourAt(10, 2).w, 0.0f);
    for (int x = 1; x <= 10; ++x)
        EXPECT_LE(colourAt(x, 2).w, colourAt(x - 1, 2).w) << x;
    EXPECT_NEAR(colourAt(4, 6).w, 0.5f * 0.6f, 0.01f);
    // The red stays at full strength where the alpha is about 0.3, so the stored colour is not
    // multiplied by its alpha.
    EXPECT_EQ(colourAt(4, 6).x, 1.0f);
}

TEST_F(PixelTools, AnAirbrushSplotStampsTwiceFromTheLastSplotToNow)
{
    RecordingBrush t(BDT::Freehand, BDT::Paint);
    t.mLastPos = at(5, 5);
    PixelBrush::mDoingStroke = true;
    PixelBrush::mLastSplotTime = PixelBrush::now();
    // Copied first, because the splot moves the static time on to the present.
    const float last = PixelBrush::mLastSplotTime;
    clock.advance(0.2);
    t.drawSingleSplot();
    ASSERT_EQ(t.steps.size(), 1u);
    const std::vector<StrokePoint>& splots = t.steps[0].splots;
    ASSERT_EQ(splots.size(), 2u);
    // Two stamps at one place, 0.2 seconds apart, give the pause a duration though the pointer
    // hasn't moved.
    EXPECT_EQ(splots[0].pos, splots[1].pos);
    EXPECT_FLOAT_EQ(splots[0].time, last);
    EXPECT_FLOAT_EQ(splots[1].time, PixelBrush::now());
    // The present becomes the last splot's time, so the next splot begins where this one ended.
    EXPECT_FLOAT_EQ(PixelBrush::mLastSplotTime, PixelBrush::now());

    // Outside a stroke nothing is stamped.
    PixelBrush::mDoingStroke = false;
    t.drawSingleSplot();
    EXPECT_EQ(t.steps.size(), 1u);
}

TEST_F(PixelTools, AFreehandSelectStrokeIsUnclippedAtWeightOne)
{
    // The selected pixel is far from the stroke. If a select stroke were clipped to it, the stroke
    // would collect nothing.
    PixelBrush::pixelSelection = {{20, 20, 1.0f}};
    PixelBrush::updateSelectionLookup();
    Brush square;
    square.shape = BrushShape::Square;
    setBrush(square);
    app().setBrushSize(3, true);
    // A low opacity that selecting has to ignore; the painting half of the test uses the same
    // value and must show it.
    app().setAlpha(0.3f);
    auto t = tool(BDT::Freehand, BDT::Select, Vec3(2, 2, 0), Vec3(6, 2, 0));
    t->acquire();
    ASSERT_FALSE(t->mLassoPixels.empty());
    EXPECT_TRUE(contains(t->mLassoPixels, 4, 2));
    for (const SelectionPixel& s : t->mLassoPixels)
        EXPECT_FLOAT_EQ(s.weight, 1.0f);

    // Painting, clipped to no selection, carries the opacity in its weights.
    PixelBrush::pixelSelection.clear();
    PixelBrush::updateSelectionLookup();
    auto paint = tool(BDT::Freehand, BDT::Paint, Vec3(2, 2, 0), Vec3(6, 2, 0));
    paint->acquire();
    ASSERT_FALSE(paint->mLassoPixels.empty());
    EXPECT_NEAR(paint->mLassoPixels.front().weight, 0.3f, 1e-5f);
}

TEST_F(PixelTools, AGpuLineStampsEachPixelAtSizeOneAndEveryTwoPixelsAtSizeFour)
{
    Brush spaced;
    spaced.spacing = 0.5f;
    spaced.subPixel = false;
    setBrush(spaced);
    struct Case {
        int size;
        size_t stamps;
        float step;
    };
    // Stamps are size times spacing apart, but at least one pixel. Size 1 gives 0.5, raised to 1,
    // so columns 2 to 10 take 9 stamps. Size 4 gives 2, so columns 2, 4, 6, 8 and 10 take 5.
    for (const Case& c : {Case{1, 9, 1.0f}, Case{4, 5, 2.0f}}) {
        app().setBrushSize(c.size, true);
        // The plain PixelBrush is used here because CpuBrush would turn the line into pixels
        // instead of stamps.
        auto t = tool<PixelBrush>(BDT::Line, BDT::Paint, Vec3(2, 3, 0), Vec3(10, 3, 0));
        // The stroke is static, so stamps from the case before would be counted too.
        PixelBrush::gCurrentStroke.clear();
        t->acquire();
        const std::vector<StrokePoint>& stamps = PixelBrush::gCurrentStroke;
        ASSERT_EQ(stamps.size(), c.stamps) << "size " << c.size;
        EXPECT_NEAR(stamps[1].pos.x - stamps[0].pos.x, c.step, 1e-4f) << "size " << c.size;
        // Two targets after either case: a new line replaces the targets of the last one and
        // doesn't add to them.
        EXPECT_EQ(PixelBrush::mNewSnapTargets.size(), 2u);
    }
}

TEST_F(PixelTools, TheSimplePolygonsFrameFollowsShiftAndOption)
{
    struct Case {
        bool shift, option;
        Vec3 centre, axisA, axisB;
    };
    // The drag covers 10 by 6. Plain, its middle is (15, 13) with half sides 5 and 3. Shift makes
    // both sides the longer one, 10, which moves the middle to (15, 15). Option takes the press as
    // the centre, so the half sides are the whole 10 and 6.
    const Case cases[] = {
        {false, false, Vec3(15, 13, 0), Vec3(5, 0, 0), Vec3(0, 3, 0)},
        {true, false, Vec3(15, 15, 0), Vec3(5, 0, 0), Vec3(0, 5, 0)},
        {false, true, Vec3(10, 10, 0), Vec3(10, 0, 0), Vec3(0, 6, 0)},
    };
    for (const Case& c : cases) {
        app().input().setShiftDown(c.shift);
        app().input().setOptionDown(c.option);
        PixelBrush t(BDT::SimplePolygon, BDT::Paint);
        Vec3 centre, a, b;
        ASSERT_TRUE(t.pixelPolygonFrame(Vec3(10, 10, 0), Vec3(20, 16, 0), centre, a, b, nullptr));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(centre[i], c.centre[i], 1e-4f) << c.shift << c.option << " centre " << i;
            // The axes are compared by size, so the test accepts either direction along them.
            EXPECT_NEAR(std::fabs(a[i]), c.axisA[i], 1e-4f) << c.shift << c.option << " A " << i;
            EXPECT_NEAR(std::fabs(b[i]), c.axisB[i], 1e-4f) << c.shift << c.option << " B " << i;
        }
    }
}

TEST_F(PixelTools, PolygonSidesBelowThreeDrawAnEllipseAndThreeATriangle)
{
    // The triangle's base runs along the box's top edge; the ellipse keeps off its corners.
    struct Case {
        int sides;
        bool nearCorner;
    };
    // The box runs from 4 to 24, so the ellipse has a radius of 10 about (14, 14). Pixel (6, 6) is
    // about 11.3 from there, so even the searched pixel nearest the centre is outside.
    for (const Case& c : {Case{2, false}, Case{0, false}, Case{3, true}}) {
        BasicDrawingTool::mPolygonSides = c.sides;
        auto t = tool(BDT::SimplePolygon, BDT::Paint, Vec3(4, 4, 0), Vec3(24, 24, 0));
        t->acquire();
        ASSERT_FALSE(t->mLassoPixels.empty()) << c.sides;
        bool near = false;
        for (int y = 3; y <= 6; ++y)
            for (int x = 3; x <= 6; ++x)
                near = near || contains(t->mLassoPixels, x, y);
        EXPECT_EQ(near, c.nearCorner) << c.sides;
    }
    // The number of sides is static, so it is set back for the tests that follow.
    BasicDrawingTool::mPolygonSides = 5;
}

TEST_F(PixelTools, AFillClickUsesTheToleranceSettingAndADragItsLength)
{
    app().mFillTolerance = 0.2f;
    app().getDocData().zoom = 2.0f;
    PixelBrush t(BDT::FillRegion, BDT::Paint);
    t.mDownPos = Vec3(0, 0, 0);
    // The first two points are 0.01 apart, which counts as a click, so the setting of 0.2 is
    // returned.
    EXPECT_FLOAT_EQ(t.fillTolerance(Vec3(3, 3, 0), Vec3(3.01f, 3, 0), Vec3(0, 0, 0)), 0.2f);
    // Five units apart counts as a drag, and the drag's tolerance takes the place of the setting.
    EXPECT_FLOAT_EQ(t.fillTolerance(Vec3(3, 3, 0), Vec3(8, 3, 0), Vec3(100, 0, 0)), 0.5f);
    PixelBrush gradient(BDT::DragLine, BDT::Gradient);
    gradient.mDownPos = Vec3(0, 0, 0);
    // The same points with a gradient tool give the setting again, since its drag already serves
    // to place the gradient.
    EXPECT_FLOAT_EQ(gradient.fillTolerance(Vec3(3, 3, 0), Vec3(8, 3, 0), Vec3(100, 0, 0)), 0.2f);
    app().getDocData().zoom = 1.0f;
}

TEST_F(PixelTools, ARectangleDraggedUpAndLeftSelectsWhatOneDownAndRightDoes)
{
    auto down = tool(BDT::Rectangle, BDT::Paint, Vec3(3, 4, 0), Vec3(9, 12, 0));
    auto up = tool(BDT::Rectangle, BDT::Paint, Vec3(9, 12, 0), Vec3(3, 4, 0));
    down->acquire();
    up->acquire();
    ASSERT_FALSE(down->mLassoPixels.empty());
    // The corners are put in order before the pixels are collected, so the direction of the drag
    // leaves no trace in them.
    EXPECT_TRUE(sameSelection(down->mLassoPixels, up->mLassoPixels));
    // Both dragged corners belong to the rectangle, so neither end loses a row or a column.
    EXPECT_TRUE(contains(down->mLassoPixels, 3, 4));
    EXPECT_TRUE(contains(down->mLassoPixels, 9, 12));
}
