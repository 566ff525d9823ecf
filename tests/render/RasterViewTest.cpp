// The raster view: the main view made to show the export area, or the whole
// canvas, at the document's pixel resolution, with its top-left corner on the
// image's top-left pixel; and the fitted preview's size, zoom and centre.
#include "document/AppFixture.h"
#include "render/GLCaps.h"
#include "render/PreviewLayout.h"

#include <cmath>

namespace {

// Gives each test a known starting state: a focus frame of 5 x 3 cells at 16 pixels per cell,
// which comes to 80 x 48 pixels, with oversampling and vector mode off. The tests change single
// settings from there and ask the application for its raster view.
class RasterViewTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app().setCurrentDrawer(0);
        app().setWindowSize(64, 48);
        DocData& doc = app().getDocData();
        doc.vectorMode = 0;
        doc.antiAliasOff = 0;
        doc.pixelsPerCell = 16;
        doc.pixelScale = 1;
        // Five by three cells, from x 2 and y -1 down.
        doc.focusFrame = {2.0f, 7.0f, -1.0f, -4.0f};
    }

    // The size limit and the focus frame live outside the fixture object, so a changed value would
    // reach later tests if it were not put back here.
    void TearDown() override
    {
        GLCaps::setMaxRenderbufferSize(mMaxSide);
        app().getDocData().focusFrame = DocData::FocusFrame();
    }

    // Where a canvas point lands in the image, in pixels from its bottom left.
    static QMath::Vec3 pixelOf(RenderData render, QMath::Vec3 canvas)
    {
        // The view is passed by value, so taking oversampling and padding out of the matrix here
        // leaves the caller's view as it was.
        render.oversampling = 1;
        render.paddingX = render.paddingY = 0;
        return render.getLayerToPixelMatrix(false).xformPt(canvas);
    }

    static void expectNear(QMath::Vec3 got, float x, float y, const char* what)
    {
        EXPECT_NEAR(got.x, x, 0.01f) << what;
        EXPECT_NEAR(got.y, y, 0.01f) << what;
    }

    // Read while the fixture is constructed, before a test body can lower the limit, so TearDown
    // has the earlier value to put back.
    const int mMaxSide = GLCaps::maxRenderbufferSize();
};

TEST_F(RasterViewTest, TheAreaFillsTheImageAtThePixelResolution)
{
    struct Case {
        const char* name;
        int perCell, scale, vector, antiAliasOff;
        bool oversample;
        int width, height;
        float zoom;
    };
    const Case cases[] = {
        {"16 pixels per cell", 16, 1, 0, 0, false, 80, 48, 16.0f},
        {"oversampled twice", 16, 2, 0, 0, true, 160, 96, 32.0f},
        {"the oversampling left out", 16, 2, 0, 0, false, 80, 48, 16.0f},
        {"vector mode does not oversample", 16, 2, 1, 0, true, 80, 48, 16.0f},
        // 15 by 9 pixels split evenly into the view's two tiles a side.
        {"odd sizes grow to the tiles", 3, 1, 0, 0, false, 16, 10, 3.0f},
        {"no tiles without anti-aliasing", 3, 1, 0, 1, false, 15, 9, 3.0f},
    };
    for (const Case& c : cases) {
        DocData& doc = app().getDocData();
        doc.pixelsPerCell = int8_t(c.perCell);
        doc.pixelScale = int8_t(c.scale);
        doc.vectorMode = uint8_t(c.vector);
        doc.antiAliasOff = uint8_t(c.antiAliasOff);
        // For the oversampled case the width is 5 * 16 * 2 = 160. At 3 pixels per cell the area is
        // 15 x 9, which grows to 16 x 10 while the zoom stays 3, so growing widens the view and
        // does not stretch the area.
        const RenderData r = app().getDocumentRasterView(c.oversample, false);
        EXPECT_EQ(r.width, c.width) << c.name;
        EXPECT_EQ(r.height, c.height) << c.name;
        EXPECT_FLOAT_EQ(r.zoom, c.zoom) << c.name;
        EXPECT_TRUE(r.fullRender) << c.name;
        EXPECT_EQ(r.name, "Rasterize Cel") << c.name;
        EXPECT_FLOAT_EQ(r.postZoom, 1.0f) << c.name;
        // Y counts up from the bottom, so the area's top-left corner belongs at (0, height). This
        // holds for grown sizes too, which puts the added pixels at the right and bottom.
        expectNear(pixelOf(r, QMath::Vec3(2, -1, 0)), 0.0f, float(r.height), c.name);
    }
}

TEST_F(RasterViewTest, TheWholeCanvasIgnoresTheFocusFrame)
{
    const QMath::Vec4 canvas = app().getCanvasArea();
    const RenderData r = app().getDocumentRasterView(false, true);
    // Whole pixels, grown to an even count for the view's two tiles a side.
    const int width = int(canvas.z * 16 + 0.01f), height = int(canvas.w * 16 + 0.01f);
    // The 0.01 added before the cut to int keeps a product such as 31.999 from losing a pixel; an
    // odd count then gains one.
    EXPECT_EQ(r.width, width + width % 2);
    EXPECT_EQ(r.height, height + height % 2);
    const QMath::Vec3 topLeft = pixelOf(r, QMath::Vec3(canvas.x, canvas.y, 0));
    EXPECT_NEAR(topLeft.x, 0.0f, 0.5f);
    EXPECT_NEAR(topLeft.y, float(r.height), 0.5f);
    const QMath::Vec3 bottomRight = pixelOf(r, QMath::Vec3(canvas.x + canvas.z, canvas.y - canvas.w, 0));
    // The far corner has a wider margin than the near one: the same half pixel, plus the one pixel
    // an odd size may have grown by.
    EXPECT_NEAR(bottomRight.x, float(r.width), 1.5f);
    EXPECT_NEAR(bottomRight.y, 0.0f, 1.5f);
    const QMath::Vec3 origin = pixelOf(r, QMath::Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(origin.x, std::round(origin.x)) << "the canvas origin lies on a whole pixel";
    EXPECT_FLOAT_EQ(origin.y, std::round(origin.y));
}

TEST_F(RasterViewTest, ARasterTooLargeForTheGPUIsScaledDownWholeArea)
{
    GLCaps::setMaxRenderbufferSize(64);
    app().getDocData().pixelScale = 2;
    const RenderData r = app().getDocumentRasterView(true, false);
    EXPECT_LE(r.width, 64);
    EXPECT_LT(r.width * r.height, 160 * 96);
    // Whole pixel counts cannot always keep 5 : 3 exactly; 64 x 38, for example, gives 1.68 and
    // not 1.67.
    EXPECT_NEAR(float(r.width) / float(r.height), 160.0f / 96.0f, 0.1f);
    expectNear(pixelOf(r, QMath::Vec3(2, -1, 0)), 0.0f, float(r.height), "top left");
    // With opposite corners of the area on opposite corners of the image, the area was scaled as a
    // whole and not cropped.
    expectNear(pixelOf(r, QMath::Vec3(7, -4, 0)), float(r.width), 0.0f, "bottom right");
}

TEST_F(RasterViewTest, WithoutAPixelResolutionTheMainViewStays)
{
    // With zero here, the focus frame and the request to oversample have no effect.
    app().getDocData().pixelsPerCell = 0;
    const RenderData view = app().getCurrentRenderData();
    const RenderData r = app().getDocumentRasterView(true, false);
    EXPECT_EQ(r.width, view.width);
    EXPECT_EQ(r.height, view.height);
    EXPECT_FLOAT_EQ(r.zoom, view.zoom);
    EXPECT_FALSE(r.fullRender);
    EXPECT_NE(r.name, "Rasterize Cel");
}

TEST(PreviewLayout, TheAreaFitsOrFillsTheSquare)
{
    struct Case {
        const char* name;
        int edge;
        float width, height;
        bool square;
        int outWidth, outHeight;
        float zoom, centreX, centreY;
    };
    const Case cases[] = {
        {"wide area filling the square", 256, 200, 100, true, 256, 256, 2.56f, 1.0f, 0.5f},
        {"wide area inside the square", 256, 200, 100, false, 256, 128, 1.28f, 0.5f, 0.5f},
        {"tall area filling the square", 100, 10, 40, true, 100, 100, 10.0f, 0.5f, 2.0f},
        {"a thin area keeps one pixel", 100, 1000, 1, false, 100, 1, 0.1f, 0.5f, 0.5f},
        {"an empty area is one pixel", 256, 0, 0, true, 1, 1, 0.0f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        // Filling the square scales by the shorter side: 256 / 100 = 2.56. The area is then 512
        // pixels wide, and its middle lies at 256, which is 1.0 image widths. Fitting inside
        // scales by the longer side, 256 / 200 = 1.28, and keeps the centre at 0.5.
        const RenderData r = PreviewLayout::fit(c.edge, c.width, c.height, c.square);
        EXPECT_EQ(r.width, c.outWidth) << c.name;
        EXPECT_EQ(r.height, c.outHeight) << c.name;
        EXPECT_FLOAT_EQ(r.zoom, c.zoom) << c.name;
        EXPECT_FLOAT_EQ(r.panX, c.centreX) << c.name;
        EXPECT_FLOAT_EQ(r.panY, c.centreY) << c.name;
    }
}

} // namespace
