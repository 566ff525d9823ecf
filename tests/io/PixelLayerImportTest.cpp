// Images as pixel layers: placed where they are dropped, offered a scale-down,
// trimmed to their visible pixels, floated at the origin with Shift, imported as
// the frames of one layer or as layers of a group, each call one undo step.
#include "support/DocumentBytes.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"

#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "files/UndoField.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Imports one-colour pictures into a small document through addImageAsLayer() and addImages(),
// then checks the cels' images, the layers and the undo records. Tests of the undo step take the
// document's bytes first and compare against them afterwards. windowPointOf() turns a canvas point
// into the window point that a drop would report, and the point (9999, 9999) stands for no place
// given. Floating imports are held in the static PixelBrush::moveBuffer, so they outlive the call
// and have to be reset between cases.
constexpr uint32_t kRed = 0xFF0000FFu;

ImageData solid(int w, int h, uint32_t word, const std::string& name = "")
{
    ImageData image = ImageData::blank(w, h);
    for (int64_t i = 0; i < image.pixelCount(); ++i)
        std::memcpy(image.pixels + i * 4, &word, 4);
    image.valid = true;
    image.name = name;
    return image;
}

class PixelLayerImport : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        withoutRecords([] {
            canvasOnWholeGrid();
            app().getDocData().vectorMode = 0;
            // At 4 pixels per cell the canvas is 8 x 8 cells, and a canvas coordinate times 4 is a
            // pixel position.
            app().getDocData().pixelsPerCell = 4; // the document is 32 x 32 pixels
        });
    }
    void TearDown() override
    {
        // The input state belongs to the application and not to the test, so a Shift left down
        // would turn later imports into floating ones at the origin.
        app().input().setShiftDown(false);
        SmallDocument::TearDown();
    }

    // The window point that the canvas point falls on, as the view shows it.
    static QMath::IVec2 windowPointOf(float x, float y)
    {
        RenderData render = app().getCurrentRenderData();
        // Without oversampling the matrix gives plain window pixels. The render data is a copy, so
        // the view itself does not change.
        render.oversampling = 1;
        render.layer = app().getLayer(-1);
        const QMath::Vec3 p = render.getLayerToPixelMatrix(true).xformPt(QMath::Vec3(x, y, 0.0f));
        // The matrix counts y from the bottom and window points from the top, hence the flip: in a
        // window 600 high, 200 becomes 400.
        return QMath::IVec2(int(std::lround(p.x)), app().getWindowHeight() - int(std::lround(p.y)));
    }

    static const ImageData& imageOf(Cel* cel) { return *cel->image(); }
};

TEST_F(PixelLayerImport, ADroppedImageIsCentredOnTheCanvasPointInOneStep)
{
    const DocumentBytes before = documentBytes();
    const QMath::IVec2 at = windowPointOf(2.0f, -3.0f);
    Cel* cel = app().addImageAsLayer(solid(10, 6, kRed, "/pictures/ten by six.png"), false, at);
    ASSERT_NE(cel, nullptr);
    // The canvas point (2, -3) is pixel (8, 12), as y runs downwards in the image. Less half of 10
    // x 6, which is (5, 3), the corner is (3, 9).
    EXPECT_EQ(imageOf(cel).offsetX, 3);
    EXPECT_EQ(imageOf(cel).offsetY, 9);
    EXPECT_EQ(imageOf(cel).width, 10);
    const Layer* layer = app().getLayer(cel->mProperties.layer);
    // The layer is named after the file, without its folder and ending.
    EXPECT_EQ(layer->mStatic.name, "ten by six");
    EXPECT_EQ(layer->mStatic.pixelLayer, 1);
    EXPECT_FLOAT_EQ(layer->mStatic.pixelsPerCell, 4.0f);
    expectOneUndoStep(before);
}

TEST_F(PixelLayerImport, NothingOnTheCanvasIsRefusedAndAnInvisiblePictureBecomesOnePixel)
{
    ImageData outside = solid(4, 4, kRed);
    // Covers the columns -4 to -1, just left of the canvas. The refusal must also leave no empty
    // layer behind.
    outside.offsetX = -4;
    EXPECT_EQ(app().addImageAsLayer(outside, false, QMath::IVec2(9999, 9999)), nullptr);
    EXPECT_EQ(app().getLayerCount(), 1);

    ImageData partly = ImageData::blank(6, 5);
    // Column 3 of row 2 in a picture 6 wide. Trimming keeps this pixel alone and moves the offset
    // to (3, 2), so it stays where it was.
    std::memcpy(partly.pixels + (2 * 6 + 3) * 4, &kRed, 4);
    partly.valid = true;
    Cel* cel = app().addImageAsLayer(partly, false, QMath::IVec2(9999, 9999));
    ASSERT_NE(cel, nullptr);
    EXPECT_EQ(imageOf(cel).width, 1);
    EXPECT_EQ(imageOf(cel).offsetX, 3);
    EXPECT_EQ(imageOf(cel).offsetY, 2);

    // No visible pixel is left to trim to, and the import still gives a 1 x 1 image, so the cel
    // never holds an empty one.
    ImageData clear = ImageData::blank(7, 7);
    clear.valid = true;
    cel = app().addImageAsLayer(clear, false, QMath::IVec2(9999, 9999));
    ASSERT_NE(cel, nullptr);
    EXPECT_EQ(imageOf(cel).width, 1);
    EXPECT_EQ(imageOf(cel).height, 1);
}

TEST_F(PixelLayerImport, OnlyAFloatingImportWithoutAPlaceIsOfferedAScaleDown)
{
    // 64 x 48 against the document's pixels: shrunk to fit its width or height.
    const QMath::IVec2 pixels = app().getExportPixelSize(false, true);
    const double k = std::min(pixels.x / 64.0, pixels.y / 48.0);
    // Adding 0.5 rounds to the nearest pixel. If the export size is 32 x 32, k is the smaller of
    // 0.5 and 0.667, and the width becomes 32.
    const int fitted = int(64 * k + 0.5);
    // If the picture already fitted, the answers Yes and No could not be told apart.
    ASSERT_LT(fitted, 64);
    struct Case {
        bool floating, placed;
        QMessageBox::StandardButton answer;
        int asked, width;
    } cases[] = {
        {true, false, QMessageBox::Yes, 1, fitted}, {true, false, QMessageBox::No, 1, 64},
        {false, false, QMessageBox::Yes, 0, 64}, {true, true, QMessageBox::Yes, 0, 64},
    };
    for (const Case& c : cases) {
        // A new answerer for each case, so that its list holds this import's questions alone.
        testsupport::ModalAnswerer answerer(c.answer);
        const QMath::IVec2 at = c.placed ? windowPointOf(4.0f, -4.0f) : QMath::IVec2(9999, 9999);
        Cel* cel = app().addImageAsLayer(solid(64, 48, kRed), c.floating, at);
        ASSERT_NE(cel, nullptr);
        EXPECT_EQ(answerer.texts().size(), c.asked) << c.floating << c.placed;
        if (c.asked) {
            EXPECT_TRUE(answerer.texts()[0].contains("won't fit onto your document"));
        }
        // A floating import lies in the floating pixels until it is dropped.
        const int width = c.floating ? PixelBrush::moveBuffer.maxX - PixelBrush::moveBuffer.minX + 1
                                     : imageOf(app().getCurrentCel()).width;
        EXPECT_EQ(width, c.width) << c.floating << c.placed << c.answer;
        // Drops the floating pixels, which would otherwise still be there when the next case
        // imports its picture.
        PixelBrush::reset();
    }
}

TEST_F(PixelLayerImport, ShiftFloatsTheImageAtTheCanvasOrigin)
{
    app().input().setShiftDown(true);
    // A place is passed on purpose: with Shift down it must be ignored, and the image must lie at
    // (0, 0).
    Cel* cel = app().addImageAsLayer(solid(5, 5, kRed), true, windowPointOf(4.0f, -4.0f));
    ASSERT_NE(cel, nullptr);
    EXPECT_EQ(app().getCurrentToolSlot(), int(FavelApp::SELECT));
    const ImageData& image = imageOf(app().getCurrentCel());
    EXPECT_EQ(image.offsetX, 0);
    EXPECT_EQ(image.offsetY, 0);
}

TEST_F(PixelLayerImport, ImagesBecomeTheFramesOfOneLayerOrTheLayersOfAGroup)
{
    withoutRecords([] { app().setCel(0, 0); });
    const DocumentBytes before = documentBytes();
    // The lowest byte, red, numbers the pictures 0x10, 0x20 and 0x30, and the sizes differ too, so
    // a mix-up of the order shows.
    const std::vector<ImageData> images = {solid(2, 2, 0xFF000010u), solid(3, 2, 0xFF000020u),
                                           solid(2, 3, 0xFF000030u)};
    app().addImages(images, true, "");
    ASSERT_EQ(app().getNumAnimationFrames(), 3);
    const int layer = app().getLayerCount() - 1;
    for (int f = 0; f < 3; ++f) {
        // A keyframe holds the index of its cel for each layer; the new layer is the last one.
        const Cel* cel = app().getCelAtIndex(app().getKeyFrame(f).celInLayer[layer]);
        ASSERT_NE(cel, nullptr) << f;
        EXPECT_EQ(const_cast<Cel*>(cel)->image()->pixels[0], 0x10 * (f + 1)) << f;
    }
    EXPECT_EQ(app().getUndoName(), "Import Images");
    expectOneUndoStep(before);

    app().addImages(images, false, "Group");
    const Layer* group = nullptr;
    // Walks all layers and keeps the last group found, or stays null if there is none.
    for (int n = 0; n < app().getLayerCount(); ++n)
        group = app().getLayer(n)->mType == Layer::LayerGroup ? app().getLayer(n) : group;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->mStatic.name, "Group");
    ASSERT_EQ(group->mChildren.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Cel* cel = app().getFirstCelInLayer(group->mChildren[i]);
        EXPECT_EQ(const_cast<Cel*>(cel)->image()->pixels[0], 0x10 * (i + 1)) << "in image order, last in the group";
    }
}

// The records since undo index from: (name, kind, whether it keeps a pixel delta, its layer and frame).
struct RecordSeen {
    std::string name;
    int action;
    bool delta;
    int layer, frame;
    bool operator==(const RecordSeen& o) const
    {
        return name == o.name && action == o.action && delta == o.delta && layer == o.layer && frame == o.frame;
    }
};

// Starts at from itself, which is the undo count before the import. Only names containing Load are
// kept, so other records of the same import, such as the one for the new layer, do not disturb the
// comparison.
std::vector<RecordSeen> imageRecordsSince(int from)
{
    std::vector<RecordSeen> seen;
    FavelApp& app = FavelApp::instance();
    for (int i = from; i < app.getUndoCount(); ++i) {
        const UndoField* r = app.getUndoState(i);
        if (r->name.find("Load") != std::string::npos)
            seen.push_back({r->name, int(r->action), r->hasPixelDelta(), r->layerData.layer, r->frameData.frame});
    }
    return seen;
}

TEST_F(PixelLayerImport, AnImportRecordsThePixelsChangeOfEachCelNotTheCelWhole)
{
    const DocumentBytes before = documentBytes();
    const int from = app().getUndoCount();
    const std::vector<ImageData> images = {solid(40, 30, 0xFF000010u), solid(30, 20, 0xFF000020u)};
    app().addImages(images, true, "");
    const int layer = app().getLayerCount() - 1;
    const int kind = UndoField::PixelPaintSelect;
    // One record for each frame, both on the same new layer and both with a pixel delta.
    EXPECT_EQ(imageRecordsSince(from), (std::vector<RecordSeen>{{"Load Pixel Layer", kind, true, layer, 0},
                                                                {"Load Pixel Layer", kind, true, layer, 1}}));
    expectOneUndoStep(before);

    const DocumentBytes beforeFloat = documentBytes();
    const int floatFrom = app().getUndoCount();
    ASSERT_NE(app().addImageAsLayer(solid(5, 5, kRed), true, windowPointOf(4.0f, -4.0f)), nullptr);
    const std::vector<RecordSeen> floated = imageRecordsSince(floatFrom);
    ASSERT_EQ(floated.size(), 1u) << "the floating picture's own step is the paste's";
    EXPECT_EQ(floated[0].action, kind);
    EXPECT_TRUE(floated[0].delta);
    // A single undo must take back the new layer together with the floating pixels; an empty
    // difference means that the document's bytes are the same as before.
    app().undo(false);
    EXPECT_EQ(firstDifference(documentBytes(), beforeFloat), "");
}

TEST_F(PixelLayerImport, TheCanvasRectangleIsSetInCells)
{
    // The values are the corners x0, y0, x1 and y1 and are stored as given. Were they scaled by
    // the 4 pixels per cell, x1 would be 20.
    app().setImageCrop(1, 2, 5, 7);
    const DocData& doc = app().getDocData();
    EXPECT_EQ(doc.x0, 1);
    EXPECT_EQ(doc.y0, 2);
    EXPECT_EQ(doc.x1, 5);
    EXPECT_EQ(doc.y1, 7);
}

} // namespace
