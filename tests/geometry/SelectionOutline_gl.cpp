// The selection outline drawn by the hexagon mode: white under black dashes along the
// selection's border, nothing inside it, nothing without a selection.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"
#include "render/TykFBO.h"
#include "support/GLFixture.h"
#include "support/GridSize.h"
#include "support/OneCelLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kSide = 8;
// At 16 pixels per cell the view is 128 / 16 = 8 cells wide.
constexpr int kView = 128;
constexpr float kW = FavelDrawer::kColumnWidth;

class SelectionOutlineTest : public testsupport::GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        mGrid.set(kSide);
        reset();
        testsupport::setCanvas(0, 0, kSide, kSide);
        testsupport::addOneCelLayer(layer, cel);
        app().rebuildFramesAndLayers();
        // Taken last, so that the error search in TearDown skips whatever set-up logged.
        mLogStart = Loggin::instance().fullLog().size();
    }

    void TearDown() override
    {
        // Searched before the clean-up, so a hit comes from the test's own drawing.
        EXPECT_EQ(Loggin::instance().fullLog().find("OpenGL error", mLogStart), std::string::npos);
        reset();
        mGrid.restore();
        GLFixture::TearDown();
    }

    static FavelApp& app() { return FavelApp::instance(); }

    // The app is a singleton, so this runs before and after a test to keep its selection, cels,
    // layers and settings from reaching another one.
    static void reset()
    {
        app().setSelectionArea({}, false);
        app().clearCels();
        app().clearLayers();
        app().resetDocumentSettings();
    }

    // 16 pixels per cell around cell (3, 3), grey underneath.
    RenderData view() const
    {
        RenderData rd(kView, kView, 16.0f, -3.5f * kW, 3.0f);
        rd.oversampling = 1;
        rd.exactPan = true;
        return rd;
    }

    // Returns four floats per pixel, row by row. The view must be set up before the outline is
    // drawn, and the pixels read while the buffer is still enabled.
    std::vector<float> drawOutline()
    {
        const RenderData rd = view();
        TykFBO fbo(kView, kView, true, 1);
        EXPECT_TRUE(fbo.capture());
        fbo.enable();
        // Mid grey differs from both dash colours, so untouched pixels can be told from white and
        // from black.
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        app().getCurrentDrawer()->setupView(rd);
        app().getCurrentDrawer()->drawSelectionOutline();
        std::vector<float> pixels(size_t(kView * kView * 4));
        glReadPixels(0, 0, kView, kView, GL_RGBA, GL_FLOAT, pixels.data());
        fbo.disable();
        return pixels;
    }

    // Pixels of a grey level, and the grey at a world point.
    static int count(const std::vector<float>& pixels, float grey)
    {
        int n = 0;
        // Steps one pixel at a time and compares red and green; blue and alpha are not looked at.
        for (size_t i = 0; i < pixels.size(); i += 4)
            n += std::fabs(pixels[i] - grey) < 0.02f && std::fabs(pixels[i + 1] - grey) < 0.02f ? 1 : 0;
        return n;
    }
    float greyAt(const std::vector<float>& pixels, QMath::Vec3 world) const
    {
        // Uses the same view as the drawing, so a world point lands on the pixel it was drawn to.
        const QMath::Vec3 p = view().getLayerToPixelMatrix(true).xformPt(world);
        // A point outside the view reads the nearest border pixel instead of running past the
        // array.
        const int x = std::clamp(int(p.x), 0, kView - 1), y = std::clamp(int(p.y), 0, kView - 1);
        return pixels[size_t((y * kView + x) * 4)];
    }

    Layer* layer = nullptr;
    Cel* cel = nullptr;

private:
    testsupport::GridSize mGrid;
    size_t mLogStart = 0;
};

TEST_F(SelectionOutlineTest, TheBorderShowsWhiteAndBlackDashesAndTheInsideStaysUntouched)
{
    // All 128 * 128 pixels must keep the clear colour.
    EXPECT_EQ(count(drawOutline(), 0.5f), kView * kView) << "no selection, no outline";

    app().setSelectionArea({ZizIndex(3 + 3 * FavelApp::FAVEL_WIDTH), ZizIndex(4 + 3 * FavelApp::FAVEL_WIDTH)}, false);
    const std::vector<float> pixels = drawOutline();
    // Ten border edges at 16 pixels per cell, 2 pixels wide: both colours show.
    EXPECT_GT(count(pixels, 1.0f), 40);
    // A lower bound rather than an exact count, since how many pixels are black depends on where
    // the dashes fall.
    EXPECT_GT(count(pixels, 0.0f), 40);
    // The cell's centre keeps the background, so the selection is not filled.
    const QMath::Vec3 inside = app().getCurrentDrawer()->getPosForFavel(3, 3);
    EXPECT_NEAR(greyAt(pixels, inside), 0.5f, 0.02f);
    // The shared edge between the two cells is no border.
    EXPECT_NEAR(greyAt(pixels, inside + QMath::Vec3(0.5f * kW, 0, 0)), 0.5f, 0.02f);
}

} // namespace
