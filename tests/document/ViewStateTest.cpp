// The view on its own, over document settings of the test's own: window pixels to
// canvas points and back, and a fit that waits for the window to be shown.
#include "document/DocData.h"
#include "document/ViewState.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(ViewStateTest, WindowPixelsMapToTheCanvasAndBackAtSeveralZoomsPansAndMirrorings)
{
    struct Case {
        float zoom, panX, panY;
        bool flipH, flipV, overview;
        int x, y; // a window pixel, y from the bottom
    };
    const Case cases[] = {
        {2, -10, 5, false, false, false, 36, 28},  {0.5f, 40, -12, false, false, false, 3, 60},
        {8, 3, -1, true, false, false, 50, 10},     {4, 0, 0, false, true, false, 17, 45},
        {16, -2.5f, 1.25f, true, true, false, 0, 63}, {4, -6, 2, false, false, true, 20, 40},
        {4, -6, 2, true, false, true, 63, 0},
    };
    for (const Case& c : cases) {
        DocData doc;
        doc.vectorMode = 0;
        doc.pixelsPerCell = 16;
        doc.pixelScale = 1;
        doc.zoom = c.zoom;
        doc.viewPanX = c.panX;
        doc.viewPanY = c.panY;
        ViewState view(doc);
        view.setWindowSize(64, 64);
        view.setTargetZoom(c.zoom);
        view.setFlipH(c.flipH);
        view.setFlipV(c.flipV);
        view.setPixelOverview(c.overview);

        // The pixel's centre, so that the way back truncates into the same pixel.
        QMath::Vec3 p = view.windowToCanvas(QMath::Vec3(float(c.x) + 0.5f, float(c.y) + 0.5f, 0));
        // The way back leaves out what happens about the view point (-pan x, pan y
        // with y downwards): the overview's scale to 16 screen pixels per image
        // pixel, and the mirroring.
        const float centreX = -c.panX, centreY = c.panY;
        const float scale = c.overview ? 16.0f / c.zoom : 1.0f;
        p.x = centreX + (p.x - centreX) * scale * (c.flipH ? -1.0f : 1.0f);
        p.y = centreY + (p.y - centreY) * scale * (c.flipV ? -1.0f : 1.0f);
        EXPECT_EQ(view.canvasToWindow(p), QMath::IVec2(c.x, c.y))
            << c.zoom << " " << c.panX << "," << c.panY << " " << c.flipH << c.flipV << c.overview;
    }
}

// A fit made before the window is shown is made again when it is, once; a document
// that brings its own view cancels it, and fits made later need no second turn.
TEST(ViewStateTest, AFitMadeBeforeTheWindowIsShownWaitsForIt)
{
    DocData doc;
    ViewState view(doc);
    view.fitWhenShown(1);
    view.fitWhenShown(2);
    ViewState kept(doc);
    kept.fitWhenShown(1);
    kept.keepView();

    EXPECT_EQ(view.windowShown(), std::optional<int>(2)) << "the last fit asked for";
    EXPECT_EQ(view.windowShown(), std::nullopt);
    view.fitWhenShown(0);
    EXPECT_EQ(view.windowShown(), std::nullopt) << "made at once in a shown window";
    EXPECT_EQ(kept.windowShown(), std::nullopt);
}

} // namespace
