// The picture of an image file dragged over the canvas: drawn in the overlay pass
// where a drop at the mouse point would place it, and gone once the drag ends.
#include "document/Favels.h"
#include "io/ImageFiles.h"
#include "render/GLResources.h"
#include "support/StartedApp.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

class DropPreviewGLTest : public testsupport::StartedApp {
protected:
    static constexpr int kWidth = 96, kHeight = 64;

    void SetUp() override
    {
        StartedApp::SetUp();
        app().setWindowSize(kWidth, kHeight);
        DocData& doc = app().getDocData();
        doc.glowOff = 1;
        doc.vectorMode = 0;
        doc.pixelsPerCell = 4;
        ImageData image = ImageData::blank(8, 8);
        const uint32_t green = 0xFF00FF00u;
        for (int i = 0; i < 64; ++i)
            std::memcpy(image.pixels + i * 4, &green, 4);
        image.valid = true;
        mPath = testfiles::inHome("drop/green.png");
        testfiles::writeFile(mPath, "");
        ASSERT_TRUE(Util::saveImage(image, mPath));
    }
    void TearDown() override { app().setDropPreviewImage("", QMath::IVec2(0, 0)); }

    // The window pixel (from the top) that shows the canvas point.
    static QMath::IVec2 windowPointOf(float x, float y)
    {
        RenderData render = app().getCurrentRenderData();
        render.oversampling = 1;
        render.layer = app().getLayer(-1);
        const QMath::Vec3 p = render.getLayerToPixelMatrix(true).xformPt(QMath::Vec3(x, y, 0.0f));
        return QMath::IVec2(int(std::lround(p.x)), kHeight - int(std::lround(p.y)));
    }

    // Whether the drawn frame is green at the window pixel (from the top).
    static bool greenAt(QMath::IVec2 at)
    {
        app().postRedraw("drop preview", false);
        app().draw();
        unsigned char rgba[4] = {};
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glReadPixels(at.x, kHeight - 1 - at.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return rgba[0] < 40 && rgba[1] > 200 && rgba[2] < 40;
    }

    std::string mPath;
};

TEST_F(DropPreviewGLTest, ThePictureIsDrawnCentredOnTheMouseUntilTheDragEnds)
{
    ASSERT_TRUE(app().getGLResources().ready);
    const QMath::IVec2 mouse = windowPointOf(1.1f, -1.1f);
    EXPECT_FALSE(greenAt(mouse)) << "nothing before the drag";
    app().setDropPreviewImage(mPath, mouse);
    const ImageData& preview = app().getGLResources().dropPreviewImage;
    EXPECT_EQ(preview.offsetX, 4 - 4);
    EXPECT_EQ(preview.offsetY, 4 - 4);
    EXPECT_TRUE(greenAt(mouse));
    // The 8 pixels are 2 canvas units: a unit and a half off is outside it.
    EXPECT_FALSE(greenAt(windowPointOf(2.6f, -1.1f)));
    app().setDropPreviewImage("", mouse);
    EXPECT_FALSE(greenAt(mouse)) << "gone with the drag";
}

} // namespace
