// Zoom steps, panning limits and the mapping from window pixels to canvas and
// layer space.
#include "AppFixture.h"

#include "document/DocData.h"
#include "foundation/QMath.h"
#include "geometry/FavelDrawer.h"

#include <cmath>
#include <limits>

namespace {

class ViewGeometryTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app().setCurrentDrawer(0);
        app().mFlipH = app().mFlipV = app().mPixelOverview = false;
        app().mShiftDown = app().mOptionDown = app().mControlDown = false;
        app().mCurrentLayerTransform = QMath::Matrix();
        app().mCurrentLayerTransformInverse = QMath::Matrix();
        vectorDocument();
        app().setWindowSize(64, 64);
    }

    static void vectorDocument()
    {
        DocData& doc = app().getDocData();
        doc.vectorMode = 1;
        doc.pixelsPerCell = 16;
        doc.pixelScale = 1;
    }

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
    const Case cases[] = {
        {100, true, 200}, {100, false, 50}, {1000, true, 1500}, {1500, true, 2000}, {200, false, 100},
        {5000, true, 5000}, {1, false, 1},  {25, true, 30},     {25, false, 20},
    };
    for (const Case& c : cases) {
        app().setTargetZoom(c.start);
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
    EXPECT_EQ(app().snapZoomForPixels(8.3f, 0.1f, 0.0f), 8.0f);
    EXPECT_EQ(app().snapZoomForPixels(17.0f, 0.1f, 0.0f), 16.0f);
    EXPECT_FLOAT_EQ(app().snapZoomForPixels(13.0f, 0.01f, 0.0f), 13.0f);
    EXPECT_EQ(app().snapZoomForPixels(0.0f, 0.1f, 0.0f), 0.0f);
    vectorDocument();
    EXPECT_EQ(app().snapZoomForPixels(8.3f, 0.1f, 0.0f), 8.3f);
}

TEST_F(ViewGeometryTest, OneWheelNotchTowardsTheUserZoomsOutByAQuarter)
{
    app().mOptionDown = true; // differs from "ScrollToZoom" being off, so the wheel zooms
    placeView(100, 0, 0);
    app().setRawMouse(QMath::Vec3(32, 32, 0));
    app().mouseWheel(0, 120);
    EXPECT_EQ(app().getTargetZoom(), 75.0f);
}

TEST_F(ViewGeometryTest, WheelPansWhenItDoesNotZoom)
{
    placeView(100, 0, 0);
    app().mouseWheel(0, 10);
    EXPECT_EQ(app().getTargetZoom(), 100.0f);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanY, 0.1f);
}

TEST_F(ViewGeometryTest, FittingThePixelZoomKeepsTheView)
{
    pixelDocument(4, 2);
    placeView(20, -3, 2);
    app().zoomTo(FavelApp::ZOOM_PIXELS);
    EXPECT_EQ(app().getTargetZoom(), 8.0f);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanX, -3.0f);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanY, 2.0f);
}

TEST_F(ViewGeometryTest, FittingTheCanvasCentresItAndFitsNinetyPercent)
{
    app().zoomTo(FavelApp::ZOOM_CANVAS);
    const QMath::Vec3 size = app().getCanvasSize();
    const QMath::Vec3 tl = app().getCurrentDrawer()->getCanvasTopLeft();
    const float z = std::min(64 * 0.9f / size.x, 64 * 0.9f / size.y);
    EXPECT_NEAR(app().getTargetZoom(), z > 15 ? std::round(z) : z, 1e-4);
    // Zoomed out below the image pixel size, the pan lands on whole image pixels.
    const float step = 1.0f / 16.0f;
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
    const Case cases[] = {
        {2, -10, 5, 32, 32, false, 10, 5},     {2, -10, 5, 36, 32, false, 12, 5},
        {2, -10, 5, 32, 28, false, 10, 7},     {4, 0, 0, 0, 64, false, -8, -8},
        {8, 3, -1, 64, 0, false, 1, 3},        {2, -10, 5, 36, 32, true, 8, 5},
        {2, -10, 5, 500, -40, false, 26, 21}, // clamped to the window
    };
    for (const Case& c : cases) {
        app().mFlipH = c.flipH;
        placeView(c.zoom, c.panX, c.panY);
        app().setRawMouse(QMath::Vec3(c.mouseX, c.mouseY, 0));
        const QMath::Vec3 p = app().getRawMousePos();
        EXPECT_FLOAT_EQ(p.x, c.canvasX) << c.zoom << " " << c.mouseX << "," << c.mouseY;
        EXPECT_FLOAT_EQ(p.y, c.canvasY) << c.zoom << " " << c.mouseX << "," << c.mouseY;
    }
    app().mFlipH = false;

    // A layer moved by (3, 4) in y-up space sees the same point 3 left and 4 lower.
    QMath::Matrix move;
    move[12] = 3;
    move[13] = 4;
    app().mCurrentLayerTransform = move;
    app().mCurrentLayerTransformInverse = move.inverse();
    placeView(2, -10, 5);
    app().setRawMouse(QMath::Vec3(32, 32, 0));
    const QMath::Vec3 local = app().getRawLocalMousePos();
    EXPECT_FLOAT_EQ(local.x, 7.0f);
    EXPECT_FLOAT_EQ(local.y, 9.0f);
    const QMath::IVec2 back = app().localToScreen(local);
    EXPECT_EQ(back.x, 32);
    EXPECT_EQ(back.y, 32);
}

TEST_F(ViewGeometryTest, PanStaysWithinTheCanvasWidenedByFortyPercentOfTheWindow)
{
    placeView(4, 0, 0);
    const QMath::Vec3 size = app().getCanvasSize();
    const QMath::Vec3 tl = app().getCurrentDrawer()->getCanvasTopLeft();
    const float ww = 64 / 4.0f;
    const QMath::Vec4 b = app().getScrollBounds();
    EXPECT_FLOAT_EQ(b.x, -(tl.x + size.x + 0.4f * ww));
    EXPECT_FLOAT_EQ(b.z, 0.4f * ww - tl.x);
    EXPECT_FLOAT_EQ(b.y, -(tl.y + 0.4f * ww));
    EXPECT_FLOAT_EQ(b.w, size.y - tl.y + 0.4f * ww);
    const float far[][2] = {{1e6f, 1e6f}, {-1e6f, -1e6f}, {1e6f, -1e6f}};
    for (const auto& f : far) {
        app().setPan(f[0], f[1]);
        EXPECT_EQ(app().getDocData().viewPanX, f[0] > 0 ? b.z : b.x);
        EXPECT_EQ(app().getDocData().viewPanY, f[1] > 0 ? b.w : b.y);
    }
}

TEST_F(ViewGeometryTest, ScrollBoundsEndAZoomAnimation)
{
    placeView(4, 0, 0);
    app().getDocData().zoom = 9;
    app().getScrollBounds();
    EXPECT_EQ(app().getDocData().zoom, 4.0f);
}

TEST_F(ViewGeometryTest, PanSnapsToImagePixelsWhenZoomedOutBelowThePixelSize)
{
    placeView(10, 0, 0); // pixelsPerCell 16 is above the zoom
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
    app().setPan(nan, nan);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanX, 0.5f * b.x + 0.5f * b.z);
    EXPECT_FLOAT_EQ(app().getDocData().viewPanY, 0.5f * b.y + 0.5f * b.w);
    EXPECT_TRUE(log.has("Fixing nan pan!"));
}

TEST_F(ViewGeometryTest, CentringOnAPointPutsItUnderTheWindowCentre)
{
    placeView(4, 0, 0);
    app().centerViewOnlocation(QMath::Vec3(2, 3, 0), 1.0f);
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
    EXPECT_FLOAT_EQ(size.x, 8.0f);
    EXPECT_FLOAT_EQ(size.y, 4.0f);
    doc.sizeInPixels = 0;
}

} // namespace
