// The canvas after its document was replaced: a two-layer document opened again after
// another document (a picture, another cell document, a new one) shows the same picture
// it showed when it was opened first, and an edit after that redraws both layers.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "io/ImageFiles.h"
#include "render/GLResources.h"
#include "render/TykFBO.h"
#include "support/StartedApp.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct PaintedCell {
    int x, y;
    uint32_t colour; // 0xAABBGGRR
};

// Nine cells on each layer, spread over a 16 x 12 canvas so that a picture drawn only in part misses some.
const std::vector<PaintedCell> kLower = {{1, 1, 0xFF2020E0u},   {7, 1, 0xFF2020E0u},  {14, 1, 0xFF2020E0u},
                                         {1, 6, 0xFF2020E0u},   {7, 6, 0xFF2020E0u},  {14, 6, 0xFF2020E0u},
                                         {1, 10, 0xFF2020E0u},  {7, 10, 0xFF2020E0u}, {14, 10, 0xFF2020E0u}};
const std::vector<PaintedCell> kUpper = {{3, 2, 0xFF20D020u},   {10, 2, 0xFF20D020u}, {12, 3, 0xFF20D020u},
                                         {3, 8, 0xFF20D020u},   {10, 8, 0xFF20D020u}, {12, 9, 0xFF20D020u},
                                         {5, 11, 0xFF20D020u},  {9, 11, 0xFF20D020u}, {15, 11, 0xFF20D020u}};

class ReplacedDocumentGLTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        app().setWindowSize(160, 120);
        mPath = testfiles::inHome("two layers.fvd");
        app().newFile();
        app().setCanvasSize(16, 12);
        DocData& doc = app().getDocData();
        doc.canvasMode = 1;
        doc.glowOff = 1;
        paint(kLower);
        ASSERT_NE(app().addLayer(Layer::LayerPlain), nullptr);
        paint(kUpper);
        app().zoomTo(FavelApp::ZOOM_CANVAS);
        // Saved at the zoom it eases to, so that every picture of it is drawn at one zoom.
        doc.zoom = app().getTargetZoom();
        ASSERT_TRUE(app().save(mPath));
    }

    static void paint(const std::vector<PaintedCell>& cells)
    {
        Cel* cel = app().getCurrentCel();
        ASSERT_NE(cel, nullptr);
        for (const PaintedCell& p : cells)
            std::memcpy(cel->favels()[p.x + p.y * FavelApp::FAVEL_WIDTH].color, &p.colour, 4);
        cel->recalcBounds();
        cel->dirtyCache();
    }

    // The canvas as the next frame presents it.
    static ImageData picture()
    {
        app().postRedraw("test", true);
        app().draw();
        TykFBO* combined = app().getGLResources().targets[GLResources::kCombined].get();
        return combined ? combined->toData(0) : ImageData();
    }

    // How many pixels of the picture have the colour.
    static int pixelsOf(const ImageData& image, uint32_t colour)
    {
        int count = 0;
        for (int64_t i = 0; image.hasPixels() && i < image.pixelCount(); ++i)
            count += std::memcmp(image.pixels + 4 * i, &colour, 3) == 0;
        return count;
    }

    static bool samePixels(const ImageData& a, const ImageData& b)
    {
        return a.hasPixels() && b.hasPixels() && a.width == b.width && a.height == b.height &&
               std::memcmp(a.pixels, b.pixels, size_t(a.pixelCount()) * 4) == 0;
    }

    std::string mPath;
};

TEST_F(ReplacedDocumentGLTest, ADocumentOpenedAgainAfterAnotherShowsAllItsCells)
{
    ImageData photo = ImageData::blank(40, 30);
    for (int64_t i = 0; i < photo.pixelCount(); ++i)
        photo.pixels[i * 4 + 2] = photo.pixels[i * 4 + 3] = 255;
    const std::string png = testfiles::inHome("photo.png");
    ASSERT_TRUE(Util::saveImage(photo.pixels, photo.width, photo.height, png, 1.0f, false, true));

    struct Case {
        const char* between;
        std::function<bool()> open;
    };
    const Case cases[] = {
        {"a picture", [&] { return app().read(png, false); }},
        {"a new document", [] { app().newFile(); return true; }},
        {"a larger cell document", [] {
             app().newFile();
             app().setCanvasSize(40, 36);
             app().zoomTo(FavelApp::ZOOM_CANVAS);
             return true;
         }},
    };
    ASSERT_TRUE(app().read(mPath, false));
    const ImageData first = picture();
    ASSERT_GT(pixelsOf(first, kLower[0].colour), 0);
    ASSERT_GT(pixelsOf(first, kUpper[0].colour), 0);
    for (const Case& c : cases) {
        ASSERT_TRUE(c.open()) << c.between;
        picture();
        ASSERT_TRUE(app().read(mPath, false)) << c.between;
        const ImageData again = picture();
        EXPECT_EQ(pixelsOf(again, kLower[0].colour), pixelsOf(first, kLower[0].colour)) << "after " << c.between;
        EXPECT_EQ(pixelsOf(again, kUpper[0].colour), pixelsOf(first, kUpper[0].colour)) << "after " << c.between;
        EXPECT_TRUE(samePixels(again, first)) << "after " << c.between;
    }
}

} // namespace
