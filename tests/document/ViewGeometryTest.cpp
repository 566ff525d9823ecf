// Zoom steps, panning limits and the mapping from window pixels to canvas and
// layer space.
#include "AppFixture.h"

#include "brush/BasicDrawingTool.h"
#include "document/DocData.h"
#include "files/UndoField.h"
#include "foundation/QMath.h"
#include "geometry/FavelDrawer.h"

#include <cmath>
#include <limits>

namespace {

// Checks view arithmetic on the app with hand-computed numbers, most of them resting on a 64 by 64
// window, so half a window is 32 pixels. SetUp brings the view to a known state and starts with a
// vector document; a test then switches to pixelDocument or places the view directly, calls the
// app and reads back zoom, pan or a mapped point. Zoom is window pixels per cell, and pan is the
// negated view centre in y-up space. Mouse positions come back with y growing downwards, so signs
// flip between the two. Tests that change fields, preferences or tools which SetUp leaves alone
// put them back at their end.
class ViewGeometryTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app().setCurrentDrawer(0);
        app().setFlipViewportH(false);
        app().setFlipViewportV(false);
        app().setPixelOverviewMode(false);
        releaseInput();
        app().mCurrentLayerTransform = QMath::Matrix();
        app().mCurrentLayerTransformInverse = QMath::Matrix();
        vectorDocument();
        app().setWindowSize(64, 64);
    }

    // The 16 pixels per cell matter although the document is not in pixel mode: they set the 1/16
    // cell grid that pans snap to at low zoom.
    static void vectorDocument()
    {
        DocData& doc = app().getDocData();
        doc.vectorMode = 1;
        doc.pixelsPerCell = 16;
        doc.pixelScale = 1;
    }

    // The product perCell * scale is the pixel zoom the tests expect, 4 * 2 = 8 for instance. Both
    // values are stored in int8_t fields, so arguments must stay within 127.
    static void pixelDocument(int perCell, int scale)
    {
        DocData& doc = app().getDocData();
        doc.vectorMode = 0;
        doc.pixelsPerCell = int8_t(perCell);
        doc.pixelScale = int8_t(scale);
    }

    // Sets zoom and pan without the clamping, for the pure mapping cases.
    static void placeView(float zoom, float panX, float panY)
    {
        // Target and current zoom are set alike so that no zoom animation is left pending. The
        // target still goes through setTargetZoom, which limits and rounds it, so pass a zoom it
        // keeps as it is: 20.6 would give a target of 21 beside a current zoom of 20.6.
        app().setTargetZoom(zoom);
        DocData& doc = app().getDocData();
        doc.zoom = zoom;
        doc.viewPanX = panX;
        doc.viewPanY = panY;
    }
};

TEST_F(ViewGeometryTest, ZoomKeysWalkTheTableAndSkipFineStepsAboveAHundred)
{
    struct Case {
        float start;
        bool in;
        float expected;
    };
    // Steps are coarse at the top and fine below: 1000 goes to 1500, 25 to 30. From 100 one step
    // in lands on 200, and the ends 5000 and 1 stay where they are.
    const Case cases[] = {
        {100, true, 200}, {100, false, 50}, {1000, true, 1500}, {1500, true, 2000}, {200, false, 100},
        {5000, true, 5000}, {1, false, 1},  {25, true, 30},     {25, false, 20},
    };
    for (const Case& c : cases) {
        app().setTargetZoom(c.start);
        // A start that setTargetZoom had limited or rounded would make the step begin at another
        // table entry, so the case stops here.
        ASSERT_EQ(app().getTargetZoom(), c.start);
        if (c.in)
            app().zoomIn();
        else
            app().zoomOut();
        EXPECT_EQ(app().getTargetZoom(), c.expected) << c.start << (c.in ? " in" : " out");
    }
}

TEST_F(ViewGeometryTest, TargetZoomIsLimitedByThePixelFactorAndRoundedAboveFifteen)
{
    struct Case {
        int perCell, scale; // 0 for a document that is not in pixel mode
        float asked, expected;
    };
    // A vector document takes 1 to 5000, while a pixel document of 4 * 2 takes 0.5 to 400.
    // Rounding to a whole zoom applies above 15 only: 20.6 becomes 21, but 12.25 keeps its
    // fraction.
    const Case cases[] = {
        {0, 0, 0.1f, 1.0f}, {4, 2, 0.1f, 0.5f}, {0, 0, 20.6f, 21.0f}, {4, 2, 10000.0f, 400.0f},
        {0, 0, 9999.0f, 5000.0f}, {0, 0, 12.25f, 12.25f},
    };
    for (const Case& c : cases) {
        if (c.perCell)
            pixelDocument(c.perCell, c.scale);
        else
            vectorDocument();
        app().setTargetZoom(c.asked);
        EXPECT_FLOAT_EQ(app().getTargetZoom(), c.expected) << c.asked;
    }
}

TEST_F(ViewGeometryTest, PixelZoomSnapsNearMultiplesWithinTheTolerance)
{
    pixelDocument(4, 2);
    // The multiples are those of 4 * 2 = 8. The tolerance is relative to the zoom: 17 is a whole
    // unit away from 16, about 6 percent, and still snaps at 0.1, whereas 13 is far from both 8
    // and 16 at 0.01. Zero comes back as zero.
    EXPECT_EQ(app().snapZoomForPixels(8.3f, 0.1f, 0.0f), 8.0f);
    EXPECT_EQ(app().snapZoomForPixels(17.0f, 0.1f, 0.0f), 16.0f);
    EXPECT_FLOAT_EQ(app().snapZoomForPixels(13.0f, 0.01f, 0.0f), 13.0f);
    EXPECT_EQ(app().snapZoomForPixels(0.0f, 0.1f, 0.0f), 0.0f);
    vectorDocument();
    // Without pixel mode there is nothing to snap to, so the same 8.3 that became 8 above is
    // returned unchanged.
    EXPECT_EQ(app().snapZoomForPixels(8.3f, 0.1f, 0.0f), 8.3f);
}

TEST_F(ViewGeometryTest, OneWheelNotchTowardsTheUserZoomsOutByAQuarter)
{
    app().input().setOptionDown(true); // differs from "ScrollToZoom" being off, so the wheel zooms
    placeView(100, 0, 0);
    app().setRawMouse(QMath::Vec3(32, 32, 0));
    // A wheel delta of 120 is one standard notch; 100 less a quarter gives 75.
    app().mouseWheel(0, 120);
    EXPECT_EQ(app().getTargetZoom(), 75.0f);
}

TEST_F(ViewGeometryTest, WheelPansWhenItDoesNotZoom)
{
    placeView(100, 0, 0);
    app().mouseWheel(0, 10);
    EXPECT_EQ(app().getTargetZoom(), 100.0f);
    // Ten wheel units at zoom 100 are 10 / 100 = 0.1 cells. The zoom is above 16 pixels per cell,
    // so the pan is not rounded to sixteenths.
    EXPECT_FLOAT_EQ(app().getDocData().viewPanY, 0.1f);
}

TEST_F(ViewGeometryTest, FittingThePixelZoomKeepsTheView)
{
    pixelDocument(4, 2);
    placeView(20, -3, 2);
    app().zoomTo(FavelApp::ZOOM_PIXELS);
    // The zoom becomes 4 * 2 = 8 whatever it was before, and the pan must not be recentred along
    // with it.
    EXPECT_EQ(app().getTargetZoom(), 8.0f);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanX, -3.0f);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanY, 2.0f);
}

TEST_F(ViewGeometryTest, FittingTheCanvasCentresItAndFitsNinetyPercent)
{
    app().zoomTo(FavelApp::ZOOM_CANVAS);
    const QMath::Vec3 size = app().getCanvasSize();
    const QMath::Vec3 tl = app().getCurrentDrawer()->getCanvasTopLeft();
    // Ninety percent of the window is 57.6 pixels, and the axis with less room per cell decides.
    // The rounding repeats what setTargetZoom does above 15; without it the expected value would
    // be off for small canvases.
    const float z = std::min(64 * 0.9f / size.x, 64 * 0.9f / size.y);
    EXPECT_NEAR(app().getTargetZoom(), z > 15 ? std::round(z) : z, 1e-4);
    // Zoomed out below the image pixel size, the pan lands on whole image pixels.
    const float step = 1.0f / 16.0f;
    // The pan is the negated canvas centre. With y upwards the centre lies half the height below
    // the top edge, hence tl.y - size.y * 0.5. One image pixel of tolerance allows for the
    // snapping.
    EXPECT_NEAR(app().getDocData().viewPanX, -(size.x * 0.5f + tl.x), step);
    EXPECT_NEAR(app().getDocData().viewPanY, -(tl.y - size.y * 0.5f), step);
}

TEST_F(ViewGeometryTest, WindowSizeIsRoundedDownToEvenNumbers)
{
    app().setWindowSize(801, 601);
    EXPECT_EQ(app().getWindowWidth(), 800);
    EXPECT_EQ(app().getWindowHeight(), 600);
    EXPECT_EQ(app().getRedrawReason(), "Window sized changed");
}

TEST_F(ViewGeometryTest, MouseMapsToCanvasAndLayerSpaceAtSeveralZoomsAndPans)
{
    struct Case {
        float zoom, panX, panY;
        float mouseX, mouseY; // window pixels, y from the bottom
        bool flipH;
        float canvasX, canvasY;
    };
    // Without a flip, x = (mouseX - 32) / zoom - panX and y = (32 - mouseY) / zoom + panY. The
    // second case gives (36 - 32) / 2 + 10 = 12; flipped, the same offset of 2 is subtracted and
    // gives 8. In the last case the mouse is first limited to (64, 0), so x = 16 + 10 and y = 16 +
    // 5.
    const Case cases[] = {
        {2, -10, 5, 32, 32, false, 10, 5},     {2, -10, 5, 36, 32, false, 12, 5},
        {2, -10, 5, 32, 28, false, 10, 7},     {4, 0, 0, 0, 64, false, -8, -8},
        {8, 3, -1, 64, 0, false, 1, 3},        {2, -10, 5, 36, 32, true, 8, 5},
        {2, -10, 5, 500, -40, false, 26, 21}, // clamped to the window
    };
    for (const Case& c : cases) {
        app().setFlipViewportH(c.flipH);
        placeView(c.zoom, c.panX, c.panY);
        app().setRawMouse(QMath::Vec3(c.mouseX, c.mouseY, 0));
        const QMath::Vec3 p = app().getRawMousePos();
        EXPECT_FLOAT_EQ(p.x, c.canvasX) << c.zoom << " " << c.mouseX << "," << c.mouseY;
        EXPECT_FLOAT_EQ(p.y, c.canvasY) << c.zoom << " " << c.mouseX << "," << c.mouseY;
    }
    // The layer case below reuses the first view and counts on an unmirrored one.
    app().setFlipViewportH(false);

    // A layer moved by (3, 4) in y-up space sees the same point 3 left and 4 lower.
    QMath::Matrix move;
    // Elements 12 and 13 hold the x and y translation.
    move[12] = 3;
    move[13] = 4;
    // These are two plain fields, so a test that writes one must write the matching other. The
    // canvas point (10, 5) is (10, -5) in y-up space; taking off (3, 4) leaves (7, -9), which
    // reads as (7, 9) with y downwards.
    app().mCurrentLayerTransform = move;
    app().mCurrentLayerTransformInverse = move.inverse();
    placeView(2, -10, 5);
    app().setRawMouse(QMath::Vec3(32, 32, 0));
    const QMath::Vec3 local = app().getRawLocalMousePos();
    EXPECT_FLOAT_EQ(local.x, 7.0f);
    EXPECT_FLOAT_EQ(local.y, 9.0f);
    // Going back must undo the layer transform, pan and zoom together and end at the pixel the
    // mouse was set to.
    const QMath::IVec2 back = app().localToScreen(local);
    EXPECT_EQ(back.x, 32);
    EXPECT_EQ(back.y, 32);
}

TEST_F(ViewGeometryTest, PanStaysWithinTheCanvasWidenedByFortyPercentOfTheWindow)
{
    placeView(4, 0, 0);
    const QMath::Vec3 size = app().getCanvasSize();
    const QMath::Vec3 tl = app().getCurrentDrawer()->getCanvasTopLeft();
    // The window is 64 / 4 = 16 cells wide, so the margin is 6.4 cells. As the window is square,
    // the same number serves for the height.
    const float ww = 64 / 4.0f;
    // The bounds hold the lowest pan in x and y and the highest in z and w. Because pan is the
    // negated view centre, the lowest x belongs to the right edge of the canvas and the highest to
    // the left edge.
    const QMath::Vec4 b = app().getScrollBounds();
    EXPECT_FLOAT_EQ(b.x, -(tl.x + size.x + 0.4f * ww));
    EXPECT_FLOAT_EQ(b.z, 0.4f * ww - tl.x);
    EXPECT_FLOAT_EQ(b.y, -(tl.y + 0.4f * ww));
    EXPECT_FLOAT_EQ(b.w, size.y - tl.y + 0.4f * ww);
    const float far[][2] = {{1e6f, 1e6f}, {-1e6f, -1e6f}, {1e6f, -1e6f}};
    for (const auto& f : far) {
        app().setPan(f[0], f[1]);
        // The comparison is exact because a pan beyond the range must come back as the bound
        // itself.
        EXPECT_EQ(app().getDocData().viewPanX, f[0] > 0 ? b.z : b.x);
        EXPECT_EQ(app().getDocData().viewPanY, f[1] > 0 ? b.w : b.y);
    }
}

TEST_F(ViewGeometryTest, ScrollBoundsEndAZoomAnimation)
{
    placeView(4, 0, 0);
    // Only the current zoom is changed; the target stays at 4, as in the middle of an animation.
    app().getDocData().zoom = 9;
    // Called for its side effect: it sets the current zoom to the target, so reading the bounds is
    // not a pure query.
    app().getScrollBounds();
    EXPECT_EQ(app().getDocData().zoom, 4.0f);
}

TEST_F(ViewGeometryTest, PanSnapsToImagePixelsWhenZoomedOutBelowThePixelSize)
{
    placeView(10, 0, 0); // pixelsPerCell 16 is above the zoom
    // Three window pixels at zoom 10 are 0.3 cells, or 4.8 image pixels of 1/16 cell. The fraction
    // is dropped, which leaves 4 / 16 = 0.25. At zoom 40 the 3 / 40 = 0.075 is kept.
    app().pan(3, 0);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanX, 0.25f);
    placeView(40, 0, 0);
    app().pan(3, 0);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanX, 0.075f);
}

TEST_F(ViewGeometryTest, NanPanIsRepairedToTheMiddleOfTheRange)
{
    placeView(4, 0, 0);
    const QMath::Vec4 b = app().getScrollBounds();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LogTail log;
    // Ordered comparisons with nan are false, so a range check built on them can let nan through.
    // Hence the separate repair, checked here on both axes at once.
    app().setPan(nan, nan);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanX, 0.5f * b.x + 0.5f * b.z);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanY, 0.5f * b.y + 0.5f * b.w);
    EXPECT_TRUE(log.has("Fixing nan pan!"));
}

TEST_F(ViewGeometryTest, CentringOnAPointPutsItUnderTheWindowCentre)
{
    placeView(4, 0, 0);
    app().centerViewOnlocation(QMath::Vec3(2, 3, 0), 1.0f);
    // The point is given with y downwards like the mouse positions, so x changes its sign in the
    // pan and y does not.
    EXPECT_FLOAT_EQ(app().getDocData().viewPanX, -2.0f);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanY, 3.0f);
}

TEST_F(ViewGeometryTest, CellsOutsideTheCanvasUnwrapOnlyWhenTiling)
{
    DocData& doc = app().getDocData();
    const int x0 = doc.x0, y0 = doc.y0, w = doc.x1 - doc.x0, h = doc.y1 - doc.y0;
    const int W = FavelApp::FAVEL_WIDTH;
    struct Case {
        int x, y, mode, expected;
    };
    // An index is x + y * W, where W is the fixed grid width and not the canvas width. The canvas
    // ends before x1 and y1, so x0 + w is already outside: mode 0 answers -1 there, mode 1 wraps
    // it to x0, and mode 2 does not wrap past the right edge.
    const Case cases[] = {
        {x0, y0, 0, x0 + y0 * W},
        {x0 + 1, y0 + 2, 0, x0 + 1 + (y0 + 2) * W},
        {x0 - 1, y0, 0, -1},
        {x0 - 1, y0, 1, x0 + w - 1 + y0 * W},
        {x0 + w, y0 + h, 1, x0 + y0 * W},
        {x0 + w, y0, 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app().unwrapIndex(QMath::IVec2(c.x, c.y), c.mode), c.expected) << c.x << "," << c.y;
}

TEST_F(ViewGeometryTest, CanvasSizedInPixelsIsMeasuredInCells)
{
    DocData& doc = app().getDocData();
    doc.sizeInPixels = 1;
    doc.pixelsPerCell = 4;
    doc.pixelScale = 2;
    doc.pixelWidth = 64;
    doc.pixelHeight = 33;
    const QMath::Vec3 size = app().getCanvasSize();
    // A cell takes 4 * 2 = 8 pixels, so 64 pixels make 8 cells. The 33 pixels of height make 4,
    // and the one left over adds no part of a cell.
    EXPECT_FLOAT_EQ(size.x, 8.0f);
    EXPECT_FLOAT_EQ(size.y, 4.0f);
    // Put back here because vectorDocument does not touch this field.
    doc.sizeInPixels = 0;
}

TEST_F(ViewGeometryTest, ThePansScriptEventEndsInAndWithARefreshLineAfterIt)
{
    placeView(4, 0, 0);
    app().mScripting.clearLog();
    app().setPan(1, 2);
    const std::string& log = app().mScripting.log();
    const std::string tail = "SetPan 1.00 2.00 and\nrefresh";
    // A log shorter than the tail would make the unsigned subtraction below wrap around, and
    // substr would throw.
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
}

TEST_F(ViewGeometryTest, TheMouseSnapsToCellCentresExceptForFreeTools)
{
    placeView(8, 0, 0);
    // At zoom 8 this is (5 / 8, 3 / 8) = (0.625, 0.375) in canvas space, a position chosen to lie
    // off the cell centre.
    app().setRawMouse(QMath::Vec3(37, 29, 0));
    const QMath::Vec3 raw = app().getRawMousePos();
    FavelDrawer* drawer = app().getCurrentDrawer();
    const int index = drawer->getFavelIndex(raw);
    ASSERT_GE(index, 0);
    QMath::Vec3 centre = drawer->getPosForFavel(index % FavelApp::FAVEL_WIDTH, index / FavelApp::FAVEL_WIDTH);
    // The drawer gives the position with y upwards, the mouse functions with y downwards.
    centre.y = -centre.y;
    // If the two were equal, the cases below could not tell a snapped position from a raw one.
    ASSERT_NE(centre, raw);
    struct Case {
        int tool;
        bool wysiwygDrop;
        bool snapped;
    };
    // COLOR_DROP appears twice because its answer depends on mDropFinalColor: raw while that is
    // on, snapped while it is off.
    const Case cases[] = {
        {FavelApp::PAINT, true, true},        {FavelApp::LINE, true, true},    {FavelApp::PAN, true, false},
        {FavelApp::GRID_PAINT, true, false},  {FavelApp::FRAMING, true, false}, {FavelApp::GRADIENT, true, false},
        {FavelApp::MARQUEE_SELECT, true, false}, {FavelApp::COLOR_DROP, true, false},
        {FavelApp::COLOR_DROP, false, true},
    };
    EXPECT_TRUE(app().view().mouseSnapping()) << "on from the start";
    for (const Case& c : cases) {
        app().mDropFinalColor = c.wysiwygDrop;
        app().setTool(FavelApp::ClickMode(c.tool));
        EXPECT_EQ(app().getMousePos(), c.snapped ? centre : raw) << c.tool;
    }
    // SetUp restores neither the flag nor the tool.
    app().mDropFinalColor = true;
    app().setTool(FavelApp::PAINT);
}

TEST_F(ViewGeometryTest, TheCellUnderTheMouseAndWhetherItIsSelected)
{
    placeView(8, 0, 0);
    app().setRawMouse(QMath::Vec3(37, 29, 0));
    Favel* under = app().favelUnderMouse();
    ASSERT_NE(under, nullptr);
    // The index is looked up from the unsnapped position in layer space, which must name the same
    // cell.
    EXPECT_EQ(under->index, app().getFavelIndex(app().getRawLocalMousePos()));
    EXPECT_EQ(app().selectionFavelUnderMouse(), nullptr);
    app().setSelectionArea({ZizIndex(under->index)}, false);
    // The same cell was not reported before it was selected, so the lookup needs both the position
    // and the selection.
    EXPECT_EQ(app().selectionFavelUnderMouse(), under);
    EXPECT_TRUE(app().favelIsSelected(under));
    EXPECT_FALSE(app().favelIsSelected(static_cast<Favel*>(nullptr)));
    app().setSelectionArea({}, true);

    // Far outside the canvas there is no cell.
    placeView(8, 1000, 1000);
    // placeView can write a pan that setPan would limit, which is how the mouse gets this far off
    // the canvas.
    EXPECT_EQ(app().favelUnderMouse(), nullptr);
}

TEST_F(ViewGeometryTest, ExportZoomFromThePixelZoomOrTheExportSize)
{
    DocData& doc = app().getDocData();
    // The initialiser order is x0, x1, y0, y1, so this is 20 wide and 10 high with its top at 10.
    // setFocusFrame takes its vector as x0, y0, x1, y1 instead.
    doc.focusFrame = DocData::FocusFrame{0, 20, 10, 0};
    struct Case {
        int perCell, scale; // 0: not in pixel mode
        float exportWidth, exportHeight;
        int cropMode;
        float expected;
    };
    // In pixel mode the answer is 4 * 2 = 8 and the export size plays no part. Otherwise it is 100
    // / 20 = 5. Crop mode 0 or a zero width gives no export zoom, reported as -1.
    const Case cases[] = {
        {4, 2, 100, 50, 1, 8}, {0, 0, 100, 50, 1, 5}, {0, 0, 100, 50, 0, -1}, {0, 0, 0, 50, 1, -1},
    };
    for (const Case& c : cases) {
        if (c.perCell)
            pixelDocument(c.perCell, c.scale);
        else
            vectorDocument();
        doc.exportWidth = c.exportWidth;
        doc.exportHeight = c.exportHeight;
        doc.exportCropMode = uint8_t(c.cropMode);
        EXPECT_FLOAT_EQ(app().getDesiredExportZoom(), c.expected) << c.perCell << " " << c.cropMode;
    }
    // Relies on the last case of the loop, which leaves no export zoom; the standard zoom is then
    // 25.
    app().zoomStandard();
    EXPECT_EQ(app().getTargetZoom(), 25.0f);

    // The export zoom for a pixel size is limited to 1 .. 1024.
    doc.focusFrame = DocData::FocusFrame{0, 2, 1, 0};
    // With a frame 2 wide and 1 high, 5000 / 2 = 2500 is cut to 1024, 10 / 2 = 5 stays, and 1 / 2
    // is raised to 1. The height call divides by 1.
    EXPECT_EQ(app().getZoomForCanvasPixelWidth(5000), 1024.0f);
    EXPECT_EQ(app().getZoomForCanvasPixelWidth(10), 5.0f);
    EXPECT_EQ(app().getZoomForCanvasPixelWidth(1), 1.0f);
    EXPECT_EQ(app().getZoomForCanvasPixelHeight(10), 10.0f);
    doc.focusFrame = DocData::FocusFrame();
}

TEST_F(ViewGeometryTest, FittingTheExportAreaCentresTheFocusRectangle)
{
    // x 2 .. 6, y -6 (top) .. -10 inside the canvas, which runs downwards from y 0.
    app().getDocData().focusFrame = DocData::FocusFrame{2, 6, -6, -10};
    app().zoomTo(FavelApp::ZOOM_EXPORT_AREA);
    // The rectangle is 4 by 4, so the zoom is 57.6 / 4 = 14.4, below the 15 above which it would
    // be rounded. Its centre (4, -8) gives the pan (-4, 8), which already lies on whole image
    // pixels.
    EXPECT_FLOAT_EQ(app().getTargetZoom(), 64 * 0.9f / 4);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanX, -4.0f);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanY, 8.0f);
    EXPECT_EQ(app().getRedrawReason(), "ZoomAll");
    app().getDocData().focusFrame = DocData::FocusFrame();
}

TEST_F(ViewGeometryTest, ADraggedPointIsKeptOnScreen)
{
    placeView(4, 0, 0);
    // Window 64 at zoom 4: the safe area is the view centre +- (8 - (16 + 4) / 4) = 3 units.
    EXPECT_TRUE(app().makeSurePointIsOnScreen(QMath::Vec3(2.5f, -2.5f, 0), 16, 0.5f));
    EXPECT_EQ(app().getDocData().viewPanX, 0.0f);
    EXPECT_EQ(app().getDocData().viewPanY, 0.0f);
    // The result is true when the point was already in the safe area and false when the view had
    // to move. Here the point is 10 - 3 = 7 units outside, and a blend of 0.5 moves the pan by
    // half of that.
    EXPECT_FALSE(app().makeSurePointIsOnScreen(QMath::Vec3(10, 0, 0), 16, 0.5f));
    EXPECT_FLOAT_EQ(app().getDocData().viewPanX, -3.5f);
    EXPECT_EQ(app().getDocData().viewPanY, 0.0f);
    // The blend is clamped to a whole move.
    EXPECT_FALSE(app().makeSurePointIsOnScreen(QMath::Vec3(0, -10, 0), 16, 7.0f));
    // In y the point lies 7 units below the safe area. An unlimited blend of 7 would move the view
    // by 49 units; limited to 1 it moves by 7.
    EXPECT_FLOAT_EQ(app().getDocData().viewPanY, 7.0f);
}

TEST_F(ViewGeometryTest, CanvasSizeInTheUsersUnitsAndInImagePixels)
{
    DocData& doc = app().getDocData();
    EXPECT_EQ(app().getApparentCanvasSize(), QMath::IVec2(doc.x1, doc.y1));
    app().setApparentCanvasSize(QMath::IVec2(20, 10));
    EXPECT_EQ(canvasWidth(), 20);
    EXPECT_EQ(canvasHeight(), 10);
    ASSERT_NE(app().getCurrentCel(), nullptr);
    // The used area follows the content of the current cel, not the canvas size just set.
    EXPECT_EQ(app().getUsedCanvasArea(), app().getCurrentCel()->getPreciseBounds());

    // The size is multiplied by the scale, 30 * 2 by 20 * 2, and the fraction of 4.7 is dropped
    // for the whole-numbered pixels per cell.
    app().setCanvasPixelDimensions(QMath::IVec2(30, 20), 4.7f, 2);
    EXPECT_EQ(doc.pixelWidth, 60);
    EXPECT_EQ(doc.pixelHeight, 40);
    EXPECT_EQ(doc.pixelScale, 2);
    EXPECT_EQ(doc.pixelsPerCell, 4);
    // Factors a document can't hold change nothing.
    LogTail log;
    // Zero is refused for either factor, and so are 200 and 300, which an int8_t can't hold. The
    // checks after each call show that a refusal leaves the earlier 4, 2 and 60 in place, not a
    // partly written set.
    for (const auto& bad : {std::make_pair(0.0f, 2), std::make_pair(200.0f, 2), std::make_pair(4.0f, 0),
                            std::make_pair(4.0f, 300)}) {
        app().setCanvasPixelDimensions(QMath::IVec2(30, 20), bad.first, bad.second);
        EXPECT_EQ(doc.pixelsPerCell, 4);
        EXPECT_EQ(doc.pixelScale, 2);
        EXPECT_EQ(doc.pixelWidth, 60);
    }
    EXPECT_TRUE(log.has("Refused canvas pixel dimensions"));
}

TEST_F(ViewGeometryTest, TheFocusRectangleIsSetFittedCentredAndClearedWithUndo)
{
    DocData& doc = app().getDocData();
    // With the history emptied first, a record found below must come from setFocusFrame.
    app().clearUndo();
    app().setFocusFrame(QMath::Vec4(1, 9, 5, 3));
    EXPECT_EQ(doc.focusFrame.x0, 1.0f);
    EXPECT_EQ(doc.focusFrame.y0, 9.0f);
    EXPECT_EQ(doc.focusFrame.x1, 5.0f);
    EXPECT_EQ(doc.focusFrame.y1, 3.0f);
    ASSERT_GE(app().getUndoCount(), 1);
    EXPECT_EQ(app().getUndoState(app().getUndoCount() - 1)->action, UndoField::ModifyDocData);

    // Centred on the selection, the rectangle keeps its size.
    const int cell = doc.x0 + 3 + (doc.y0 + 4) * FavelApp::FAVEL_WIDTH;
    app().setSelectionArea({ZizIndex(cell)}, false);
    const auto [topLeft, size] = app().getCurrentDrawer()->getSelectionBounds(true);
    app().centerFocusAreaOnSelection();
    // The rectangle set above is 5 - 1 = 4 wide and 9 - 3 = 6 high. Its y0 is the top in y-up
    // space, so the height is y0 - y1.
    EXPECT_FLOAT_EQ(doc.focusFrame.x1 - doc.focusFrame.x0, 4.0f);
    EXPECT_FLOAT_EQ(doc.focusFrame.y0 - doc.focusFrame.y1, 6.0f);
    EXPECT_FLOAT_EQ((doc.focusFrame.x0 + doc.focusFrame.x1) * 0.5f, topLeft.x + size.x * 0.5f);
    EXPECT_FLOAT_EQ((doc.focusFrame.y0 + doc.focusFrame.y1) * 0.5f, topLeft.y - size.y * 0.5f);

    // Fitted around the selection at its own aspect, or at the export area's in crop mode 1.
    app().updateFocusAreaFromSelection();
    // The 4 by 6 frame is dropped entirely here: in crop mode 0 the new one takes both its place
    // and its shape from the selection.
    EXPECT_FLOAT_EQ(doc.focusFrame.x0, topLeft.x);
    EXPECT_FLOAT_EQ(doc.focusFrame.x1, topLeft.x + size.x);
    EXPECT_FLOAT_EQ(doc.focusFrame.y0, topLeft.y);
    EXPECT_FLOAT_EQ(doc.focusFrame.y1, topLeft.y - size.y);
    // A frame 4 wide and 2 high supplies the aspect of 2 that crop mode 1 must keep. It has to be
    // set again because the call above replaced the earlier frame.
    app().setFocusFrame(QMath::Vec4(0, 2, 4, 0));
    doc.exportCropMode = 1;
    app().updateFocusAreaFromSelection();
    EXPECT_FLOAT_EQ((doc.focusFrame.x1 - doc.focusFrame.x0) / (doc.focusFrame.y0 - doc.focusFrame.y1), 2.0f);
    doc.exportCropMode = 0;

    app().clearFocusArea();
    EXPECT_EQ(doc.focusFrame.x0, 0.0f);
    EXPECT_EQ(doc.focusFrame.x1, 0.0f);
    EXPECT_EQ(doc.focusFrame.y0, 0.0f);
    EXPECT_EQ(doc.focusFrame.y1, 0.0f);
    app().setSelectionArea({}, true);
}

TEST_F(ViewGeometryTest, BrushSizeSlotsForTheBrushAndTheEraser)
{
    // With unlinked brushes the eraser has a slot of its own, which the 7 and 3 below depend on.
    Prefs::instance().LinkedBrushes = false;
    app().setTool(FavelApp::PAINT);
    auto* paint = dynamic_cast<BasicDrawingTool*>(app().getActiveTool());
    ASSERT_NE(paint, nullptr);
    // The counter may have moved while the tool was being chosen, so the checks compare with this
    // start value.
    const int refreshes = paint->mPreviewRefreshes;
    app().setBrushSize(7);
    EXPECT_EQ(paint->mPreviewRefreshes, refreshes + 1);
    app().setBrushSize(7, true);
    EXPECT_EQ(paint->mPreviewRefreshes, refreshes + 1) << "quiet";
    app().setTool(FavelApp::ERASE);
    app().setBrushSize(3);
    // Writing the eraser's size must leave the brush's slot alone, so switching back to PAINT
    // brings up 7 again.
    EXPECT_EQ(app().getBrushSize(), 3);
    app().setTool(FavelApp::PAINT);
    EXPECT_EQ(app().getBrushSize(), 7);
    Prefs::instance().LinkedBrushes = true;
    app().setTool(FavelApp::ERASE);
    EXPECT_EQ(app().getBrushSize(), 7) << "linked brushes share the brush slot";
    Prefs::instance().LinkedBrushes = false;
    app().setTool(FavelApp::PAINT);
    EXPECT_EQ(app().getMaxBrushSize(), app().getCurrentDrawer()->getMaxBrushSize());
}

TEST_F(ViewGeometryTest, MirroringAndPixelOverviewRedrawTheWholeView)
{
    // The three setters share one signature, so a table of member pointers runs the same checks on
    // each.
    void (FavelApp::*const setters[])(bool) = {&FavelApp::setFlipViewportH, &FavelApp::setFlipViewportV,
                                               &FavelApp::setPixelOverviewMode};
    for (auto setter : setters) {
        for (bool on : {true, false}) {
            // Both flags are set again before each call, so switching off must invalidate the
            // caches by itself and can't pass on what switching on did.
            app().mLowerCacheValid = app().mUpperCacheValid = true;
            (app().*setter)(on);
            EXPECT_FALSE(app().mLowerCacheValid);
            EXPECT_FALSE(app().mUpperCacheValid);
            EXPECT_EQ(app().getRedrawReason(), "Viewport Transform");
        }
    }
    // The inner loop ends with false, so each mode must be off again.
    EXPECT_FALSE(app().view().flipH() || app().view().flipV() || app().view().pixelOverview());
}

} // namespace
