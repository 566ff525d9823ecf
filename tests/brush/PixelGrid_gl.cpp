// The pixel grid drawn in a real context and read back: the single-pixel lines are
// invisible at 4 screen pixels a pixel, partly there between, opaque from 10, and
// nothing is drawn at a pixel scale of 0; the opacities of the heavier levels.
#include "PixelBrushFixture.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "foundation/AffineMatrix.h"
#include "render/TykFBO.h"
#include "support/GLFixture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

class PixelGridGLTest : public PixelBrushFixture {
protected:
    static constexpr int kTarget = 64;

    void SetUp() override
    {
        PixelBrushFixture::SetUp();
        mGL = std::make_unique<testsupport::GLContext>();
        ASSERT_EQ(mGL->problem(), "");
        DocData& doc = app().getDocData();
        doc.gridColor = 0xFFFFFFFFu;
        doc.pixelScale = 1;
    }

    void TearDown() override
    {
        mGL.reset();
        PixelBrushFixture::TearDown();
    }

    // The highest alpha of the grid drawn at u screen pixels an image pixel into a
    // cleared target, blending off; its view starts 5.5 target pixels before grid
    // line 1, so that lines fall on pixel centres; at 10 or more it shows lines 1
    // to 6 alone, none a multiple of 8.
    static int brightestAlpha(float u, int flags = 0x40)
    {
        Cel* cel = app().getCurrentCel();
        const QMath::Matrix& layer = app().mCurrentLayerTransform;
        const QMath::Matrix unit = cel->getImageTransform(2);
        RenderData rd;
        rd.drawFlags = flags;
        rd.zoom = u * float(kWidth) /
            (QMath::Vec3(layer[0], layer[1], layer[2]).length() * QMath::Vec3(unit[0], unit[1], unit[2]).length());
        const double left = 1.0 - 5.5 / double(u), right = left + double(kTarget) / double(u);
        const QMath::Matrix gridToCanvas = cel->getImageTransform(1) * QMath::translation(QMath::Vec3(-0.5f, -0.5f, 0));
        TykFBO target(kTarget, kTarget, false, 1);
        target.enable();
        if (!target.capture())
            return -1;
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_LINE_SMOOTH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(left, right, right, left, -1, 1);
        glMultMatrixf(gridToCanvas.inverse().m);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        PixelBrush::drawPixelGrid(rd);
        target.disable();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        const ImageData image = target.toData(0);
        int best = 0;
        for (int64_t i = 0; i < int64_t(image.width) * image.height; ++i)
            best = std::max(best, int(image.pixels[i * 4 + 3]));
        return best;
    }

    std::unique_ptr<testsupport::GLContext> mGL;
};

TEST_F(PixelGridGLTest, SinglePixelLinesFadeInFromFourToTenScreenPixels)
{
    // The faded form draws the single-pixel level alone, at 0.8 of its opacity.
    struct Case {
        float u;
        int alpha;
    };
    const Case cases[] = {{3.0f, 0}, {4.0f, 0}, {7.0f, 144}, {10.0f, 204}, {16.0f, 204}};
    for (const Case& c : cases)
        EXPECT_NEAR(brightestAlpha(c.u, 0x60), c.alpha, 2) << c.u << " screen pixels a pixel";
    EXPECT_NEAR(brightestAlpha(10.0f), 255, 2) << "the full grid";
}

TEST_F(PixelGridGLTest, APixelScaleOfZeroDrawsNoGrid)
{
    ASSERT_EQ(brightestAlpha(12.0f), 255);
    app().getDocData().pixelScale = 0;
    EXPECT_EQ(brightestAlpha(12.0f), 0);
}

TEST(PixelGridAlphas, TheHeavierLevelsTakeOverAsPixelsShrink)
{
    struct Case {
        float u;
        QMath::Vec3 alphas;
    };
    const Case cases[] = {
        {0.125f, {0, -0.875f, 0}}, // 64 pixels on an eighth of a screen pixel: gone
        {0.2f, {0, -0.8f, 0.6f}},  // the 64th lines fade in
        {1.5f, {0, 0.5f, 1 / 1.5f}}, // the 8th lines fade in, the 64th thin out
        {4.0f, {0, 1, 0.25f}},
        {16.0f, {1, 0.5f, 1 / 16.0f}},
    };
    for (const Case& c : cases) {
        const QMath::Vec3 a = PixelBrush::pixelGridAlphas(c.u);
        EXPECT_NEAR(a.x, c.alphas.x, 1e-5f) << c.u;
        EXPECT_NEAR(a.y, c.alphas.y, 1e-5f) << c.u;
        EXPECT_NEAR(a.z, c.alphas.z, 1e-5f) << c.u;
    }
}

} // namespace
