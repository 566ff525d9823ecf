// The picture of an image file dragged over the canvas: drawn in the overlay pass
// where a drop at the mouse point would place it, and gone once the drag ends.
#include "document/Cel.h"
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
    static constexpr int kWidth = 160, kHeight = 120;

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

TEST_F(DropPreviewGLTest, ThePictureIsDrawnWhereADropWouldPlaceItUntilTheDragEnds)
{
    ASSERT_TRUE(app().getGLResources().ready);
    const QMath::IVec2 mouse(kWidth / 2, kHeight / 2);
    EXPECT_FALSE(greenAt(mouse)) << "nothing before the drag";
    app().setDropPreviewImage(mPath, mouse);
    const ImageData& preview = app().getGLResources().dropPreviewImage;
    ASSERT_TRUE(preview.hasPixels());
    // The offset a drop at the same point gives the image.
    Cel* dropped = app().addImageAsLayer(Util::loadImage(mPath, false), false, mouse);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(preview.offsetX, dropped->image()->offsetX);
    EXPECT_EQ(preview.offsetY, dropped->image()->offsetY);
    app().undo(false);

    // 4 pixels a unit: the picture's centre, and a point a picture's width to its right.
    const float centreX = (preview.offsetX + 4) / 4.0f, centreY = -(preview.offsetY + 4) / 4.0f;
    const QMath::IVec2 inside = windowPointOf(centreX, centreY), beside = windowPointOf(centreX + 2.0f, centreY);
    ASSERT_TRUE(beside.x < kWidth && beside.y >= 0 && beside.y < kHeight) << beside.x << ", " << beside.y;
    EXPECT_TRUE(greenAt(inside));
    EXPECT_FALSE(greenAt(beside));
    app().setDropPreviewImage("", mouse);
    EXPECT_FALSE(greenAt(inside)) << "gone with the drag";
}

} // namespace
