// Pixel layers: where a new one goes and what it takes from the document; image
// files imported as layers (animated GIFs as frames, layered PSDs as layers, files
// that do not load); layers from the selection; the canvas image as a layer; and
// the offer made to Squares documents.
#include "support/DocumentBytes.h"
#include "support/LoadLimit.h"
#include "support/MagickImages.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"
#include "support/TestFiles.h"

#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "foundation/UtilAlerts.h"
#include "io/ImageFiles.h"
#include "modes/CustomDrawer.h"
#include "tools/MoveBuffer.h"

#include <cstring>
#include <string>
#include <vector>

using testfiles::shade;
using testfiles::shades;
using testfiles::writeWithMagick;

namespace {

constexpr uint32_t kRed = 0xFF0000FFu; // bytes R, G, B, A in memory order

// Runs every test on a small document with the image library started, and empties the selection
// and the floating cells afterwards.
class ImageLayers : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        MagickBridge::init();
    }

    void TearDown() override
    {
        // Both are emptied while the document still exists, so nothing selected or floating
        // reaches the next case.
        app().setSelectionArea({}, true);
        app().getMoveBuffer()->clear();
        SmallDocument::TearDown();
    }

    // A new document of that many layers and frames, for each case of a table.
    void fresh(int layers, int frames)
    {
        // The full teardown matches the set-up that ran before the test or in the previous call.
        // Only the base set-up follows, as the image library needs no second start, and the
        // framework's final teardown then matches this one.
        TearDown();
        SmallDocument::SetUp();
        makeDocument(layers, frames);
    }

    // Counts by the layer's flag. The root, number -1, is outside the range.
    static int pixelLayers()
    {
        int count = 0;
        for (int n = 0; n < app().getLayerCount(); ++n)
            count += app().getLayer(n)->mStatic.pixelLayer == 1 ? 1 : 0;
        return count;
    }

    // The red byte of the first pixel, enough to tell the test shades apart. The cel must have an
    // image; the cast is there because image() is not const.
    static uint8_t red(const Cel* cel) { return const_cast<Cel*>(cel)->image()->pixels[0]; }
};

TEST_F(ImageLayers, APixelLayerGoesJustAboveTheCurrentLayerInItsParent)
{
    // Layers 0..2 in the root, group 3 holding 4 and 5; layer 4 has mask 6.
    struct Case {
        const char* what;
        int current;
        int parent;
        // The index among the parent's children, counted from the bottom. Layer 4 is at 0 in its
        // group, so the new layer goes to 1; the group is at 3 in the root, so its sibling goes to
        // 4.
        int position;
    } cases[] = {
        {"a layer in the root", 0, -1, 1},
        {"a layer inside a group", 4, 3, 1},
        {"a mask stands for its layer", 6, 3, 1},
        {"a group gets a sibling", 3, -1, 4},
    };
    for (const Case& c : cases) {
        fresh(3, 1);
        // The layers are built outside the history, which is then cleared, so the step checked at
        // the end can only come from addPixelLayer.
        app().setUndoSuspended(true);
        // Takes number 3 after layers 0 to 2. The loop below adds 4 and 5 and moves them to places
        // 0 and 1 in the group.
        const int group = app().justAddLayer(Layer::LayerGroup, true)->mNumber;
        for (int i = 0; i < 2; ++i)
            app().moveLayerTimeline(app().justAddLayer(Layer::LayerPlain, true)->mNumber, group, i);
        app().addMaskForLayer(4);
        app().setCel(c.current, 0);
        app().setUndoSuspended(false);
        app().clearUndo();
        const DocumentBytes before = documentBytes();

        Layer* layer = app().addPixelLayer(true);
        ASSERT_NE(layer, nullptr) << c.what;
        EXPECT_EQ(layer->mParent, c.parent) << c.what;
        // A parent of -1 is valid here, as getLayer(-1) answers the root.
        const std::vector<int>& siblings = app().getLayer(c.parent)->mChildren;
        // Stops the test before the index below could run past the end.
        ASSERT_GT(int(siblings.size()), c.position) << c.what;
        EXPECT_EQ(siblings[size_t(c.position)], layer->mNumber) << c.what;
        EXPECT_EQ(app().getCurrentLayer(), layer->mNumber) << c.what;
        Cel* cel = app().getCurrentCel();
        ASSERT_NE(cel, nullptr) << c.what;
        EXPECT_EQ(cel->mType, Cel::ImageCel) << c.what;
        EXPECT_EQ(app().getUndoName(), "Add Layer") << c.what;
        expectOneUndoStep(before);
    }
}

TEST_F(ImageLayers, APixelLayerTakesItsImageSettingsFromTheDocument)
{
    // With vectorMode 0 the layer follows the document's resolution, size mode 2; with 1 it has
    // its own, size mode 1. Either way the document's value is copied to the layer, and a document
    // value of 0 becomes 10.
    struct Case {
        bool filter;
        uint8_t vectorMode;
        int8_t pixelsPerCell;
        int sizeMode;
        float layerPixelsPerCell;
    } cases[] = {{true, 0, 16, 2, 16.0f}, {false, 1, 4, 1, 4.0f}, {false, 1, 0, 1, 10.0f}};
    for (const Case& c : cases) {
        fresh(1, 1);
        app().getDocData().vectorMode = c.vectorMode;
        app().getDocData().pixelsPerCell = c.pixelsPerCell;
        const Layer* layer = app().addPixelLayer(c.filter);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->mStatic.pixelLayer, 1);
        EXPECT_EQ(layer->mStatic.imageFilter, c.filter ? 1 : 0);
        EXPECT_EQ(layer->mStatic.imageSizeMode, c.sizeMode) << int(c.vectorMode);
        EXPECT_EQ(layer->mStatic.pixelsPerCell, c.layerPixelsPerCell) << int(c.pixelsPerCell);
    }
}

TEST_F(ImageLayers, AnAnimatedGIFBecomesTheFramesOfOnePixelLayerInOneUndoStep)
{
    fresh(1, 1);
    // The kind is the extension's in any case, or the file's signature whatever its name.
    for (const std::string name : {"walk.GIF", "walk-gif-frames.bin"}) {
        const std::string path = writeWithMagick(shades(12), "GIF", name);
        const DocumentBytes before = documentBytes();
        const int layersBefore = app().getLayerCount();

        Cel* cel = app().addImageAsLayer(path, QMath::IVec2(9999, 9999));
        ASSERT_NE(cel, nullptr) << name;
        EXPECT_EQ(app().getLayerCount(), layersBefore + 1) << name;
        const int layer = cel->mProperties.layer;
        EXPECT_EQ(app().getLayer(layer)->mStatic.pixelLayer, 1) << name;
        // The document had one frame and grows to hold all twelve images.
        ASSERT_EQ(app().getNumAnimationFrames(), 12) << name;
        for (int f = 0; f < 12; ++f) {
            // A key frame lists its cels by layer number, and the entry is the index of the cel.
            const Cel* frame = app().getCelAtIndex(app().getKeyFrame(f).celInLayer[layer]);
            ASSERT_NE(frame, nullptr) << name << " frame " << f;
            EXPECT_EQ(frame->mProperties.firstFrame, f) << name;
            // The shades rise by 20 per image, so frame 11 is near 220. The tolerance of 1 allows
            // for rounding on the way through the file.
            EXPECT_NEAR(red(frame), 20 * f, 1) << name << " frame " << f;
        }
        EXPECT_EQ(app().getUndoName(), "Import Images") << name;
        expectOneUndoStep(before);
        // Takes the document back to one frame for the second name, which would otherwise start
        // with twelve.
        app().undo(false);
        app().clearUndo();
    }
}

TEST_F(ImageLayers, ALayeredPSDBecomesAGroupOfOneLayerEach)
{
    fresh(1, 1);
    // The first image is the composite; the others are the layers.
    std::vector<Magick::Image> images = shades(4);
    // Starts at 1 because image 0 is the composite. The labels come back as the names of the
    // imported layers.
    for (size_t i = 1; i < images.size(); ++i)
        images[i].label("Part " + std::to_string(i));
    const std::string path = writeWithMagick(images, "PSD", "figure.Psd");
    const DocumentBytes before = documentBytes();

    Cel* cel = app().addImageAsLayer(path, QMath::IVec2(9999, 9999));
    ASSERT_NE(cel, nullptr);
    // Four images give three layers, as the composite is not imported as one.
    EXPECT_EQ(pixelLayers(), 3);
    const Layer* group = nullptr;
    for (int n = 0; n < app().getLayerCount(); ++n)
        group = app().getLayer(n)->mType == Layer::LayerGroup ? app().getLayer(n) : group;
    ASSERT_NE(group, nullptr);
    // The group is named after the file without its extension, which is recognised in mixed case.
    EXPECT_EQ(group->mStatic.name, "figure");
    // The children keep the file's order, with "Part 1" first and so at the bottom of the group.
    ASSERT_EQ(group->mChildren.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(app().getLayer(group->mChildren[i])->mStatic.name, "Part " + std::to_string(i + 1));
    expectOneUndoStep(before);
}

TEST_F(ImageLayers, AFileOfOneImageImportsAsASinglePixelLayer)
{
    fresh(1, 1);
    std::vector<Magick::Image> composite = shades(2);
    composite[1].label("Only");
    // The folder's name contains both other extensions, so the PNG imports correctly only if the
    // kind is not taken from the whole path.
    const std::string folder = testfiles::inHome("art.gif.psd/");
    ImageData png = ImageData::blank(3, 2);
    std::memcpy(png.pixels, &kRed, 4);
    testfiles::writeFile(folder + "red.png", "");
    ASSERT_TRUE(Util::saveImage(png, folder + "red.png"));
    // A GIF of one frame and a PSD of a composite and one layer count as single images: no frames
    // or group are added, and the undo step says "Import Image" in the singular.
    for (const std::string& path : {writeWithMagick({shade(60)}, "GIF", "still.gif"),
                                    writeWithMagick(composite, "PSD", "flat.psd"), folder + "red.png"}) {
        const int layersBefore = app().getLayerCount();
        Cel* cel = app().addImageAsLayer(path, QMath::IVec2(9999, 9999));
        ASSERT_NE(cel, nullptr) << path;
        EXPECT_EQ(app().getLayerCount(), layersBefore + 1) << path;
        EXPECT_EQ(app().getNumAnimationFrames(), 1) << path;
        EXPECT_EQ(app().getUndoName(), "Import Image") << path;
        EXPECT_GT(cel->image()->width, 0) << path;
    }
    // The picture floats on its new layer until it is dropped.
    ASSERT_TRUE(PixelBrush::hasMoveBuffer());
    // The PNG was imported last, so the floating pixels are its own and the first one is red.
    EXPECT_EQ(PixelBrush::moveBuffer.pixels.front().color[0], 0xFF);
    // TearDown empties the floating cells but not these pixels, so the test drops them itself.
    PixelBrush::reset();
}

TEST_F(ImageLayers, AFileThatCannotBeReadIsSaidWithItsPathAndChangesNothing)
{
    fresh(1, 1);
    const std::string gif = testfiles::readFile(writeWithMagick(shades(12), "GIF", "whole.gif"));
    const std::string psd = testfiles::readFile(writeWithMagick(shades(3), "PSD", "whole.psd"));
    // The first path contains markup, which the alert has to show as text and not interpret.
    for (const std::string& path :
         {testfiles::inHome("pictures/<b>cut</b>.gif"), testfiles::inHome("pictures/cut.psd"),
          testfiles::inHome("pictures/missing.png")}) {
        // The GIF keeps its first third and the PSD 40 bytes, little more than its 26-byte header.
        // The PNG's path matches neither branch, so that file is never written.
        if (path.find(".gif") != std::string::npos)
            testfiles::writeFile(path, gif.substr(0, gif.size() / 3));
        else if (path.find(".psd") != std::string::npos)
            testfiles::writeFile(path, psd.substr(0, 40));
        const DocumentBytes before = documentBytes();
        // Has to exist before the import, because the alert is modal and waits for an answer.
        testsupport::ModalAnswerer answerer;
        EXPECT_EQ(app().addImageAsLayer(path, QMath::IVec2(9999, 9999)), nullptr) << path;
        ASSERT_EQ(answerer.texts().size(), 1) << path;
        EXPECT_TRUE(answerer.texts()[0].contains("wasn't able to open the image file")) << path;
        EXPECT_TRUE(answerer.texts()[0].contains(QString::fromStdString(Util::escapeForAlert(path)))) << path;
        // An empty string means that no byte differs, so the failed import left the document as it
        // was.
        EXPECT_EQ(firstDifference(documentBytes(), before), "") << path;
        EXPECT_EQ(app().getUndoCount(), 0) << path;
    }
}

TEST_F(ImageLayers, FramesOrLayersNeedingMoreThanALoadMayHaveAreRefusedWithTheAlert)
{
    fresh(1, 1);
    for (const std::string& path :
         {writeWithMagick(shades(12), "GIF", "many.gif"), writeWithMagick(shades(4), "PSD", "many.psd")}) {
        const DocumentBytes before = documentBytes();
        // Holds until the end of the iteration. Both files were written before the loop began, so
        // the limit affects only the import.
        const testsupport::LoadLimit limit(100); // bytes: less than either file's images need
        testsupport::ModalAnswerer answerer;
        EXPECT_EQ(app().addImageAsLayer(path, QMath::IVec2(9999, 9999)), nullptr) << path;
        ASSERT_EQ(answerer.texts().size(), 1) << path;
        EXPECT_TRUE(answerer.texts()[0].contains("wasn't able to open the image file")) << path;
        EXPECT_EQ(firstDifference(documentBytes(), before), "") << path;
        EXPECT_EQ(app().getUndoCount(), 0) << path;
    }
}

TEST_F(ImageLayers, AnImageLargerThanTheDocumentRaisesItsResolutionWhenItMayChange)
{
    fresh(1, 1);
    const QMath::Vec3 canvas = app().getCanvasSize(); // in canvas units
    // The expected value is the image's width over the canvas width, rounded up, but no lower than
    // the present 2 and no higher than 99. One pixel less than twice the canvas still fits at 2.
    // With vectorMode 0 the resolution stays at 2 even though the image would need 3.
    struct Case {
        uint8_t vectorMode;
        int width;
        int8_t expected;
    } cases[] = {{1, int(canvas.x * 3.0f), 3}, {1, 200 * int(canvas.x), 99}, {1, int(canvas.x * 2.0f) - 1, 2},
                 {0, int(canvas.x * 3.0f), 2}};
    for (const Case& c : cases) {
        fresh(1, 1);
        app().getDocData().vectorMode = c.vectorMode;
        app().getDocData().pixelsPerCell = 2;
        // Puts the settings made above into the history, as the undo at the end has to arrive at
        // 2.
        app().createDocDataUndoState(true, false);
        ImageData image = ImageData::blank(c.width, 2);
        // Byte 3 is the alpha of the first pixel, so the image is not wholly transparent.
        image.pixels[3] = 255;
        const std::string path = testfiles::inHome("pictures/big.png");
        testfiles::writeFile(path, "");
        ASSERT_TRUE(Util::saveImage(image, path));
        ASSERT_NE(app().addImageAsLayer(path, QMath::IVec2(9999, 9999)), nullptr);
        EXPECT_EQ(app().getDocData().pixelsPerCell, c.expected) << c.width << " " << int(c.vectorMode);
        app().undo(false);
        EXPECT_EQ(app().getDocData().pixelsPerCell, 2) << c.width;
    }
}

TEST_F(ImageLayers, TheSelectedCellsFloatOnANewLayerAndTheirPlaceIsErased)
{
    fresh(1, 1);
    Cel* source = app().createCelAt(0, 0, true);
    ASSERT_NE(source, nullptr);
    paint(source, 2, 3, kRed);
    paint(source, 5, 5, kRed);
    // Cells are indexed row by row, so this selects (2, 3) alone. The painted cell at (5, 5) stays
    // unselected to show that nothing else is lifted.
    app().setSelectionArea({ZizIndex(2 + 3 * kSide)}, false);
    app().clearUndo();
    app().copyToPrevoiusState();
    const DocumentBytes before = documentBytes();

    Layer* layer = app().addLayerFromSelection();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(app().getCurrentLayer(), layer->mNumber);
    EXPECT_EQ(layer->mStatic.pixelLayer, 0);
    const MoveBuffer& floating = *app().getMoveBuffer();
    ASSERT_EQ(floating.favels.size(), 1u);
    EXPECT_EQ(floating.favels[0].x, 2);
    EXPECT_EQ(floating.favels[0].y, 3);
    EXPECT_EQ(floating.favels[0].colorWord(), kRed);
    // Fetched through the key frame, so the check is on what layer 0 shows now.
    Cel* lifted = app().getCelAtIndex(app().getKeyFrame(0).celInLayer[0]);
    // The top byte of the word is alpha, so 0 means an empty cell.
    EXPECT_EQ(lifted->cellAt(QMath::IVec2(2, 3)).colorWord() >> 24, 0u) << "erased";
    EXPECT_EQ(lifted->cellAt(QMath::IVec2(5, 5)).colorWord(), kRed) << "not selected";
    EXPECT_EQ(records().back().name, "PasteForNewLayer");

    // One undo has to take back the new layer, the floating cell and the erasure together, down to
    // the same bytes.
    app().undo(false);
    EXPECT_EQ(app().getUndoIndex(), 0);
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    EXPECT_FALSE(app().getMoveBuffer()->hasContent());
    app().getMoveBuffer()->clear();
}

TEST_F(ImageLayers, WithNothingSelectedALayerOfTheSameKindIsAddedWithoutAPaste)
{
    for (const bool pixels : {false, true}) {
        fresh(1, 1);
        app().getLayer(0)->mStatic.pixelLayer = pixels ? 1 : 0;
        // Set for both kinds, but only a pixel layer passes its filter on; the plain layer's new
        // sibling has 0.
        app().getLayer(0)->mStatic.imageFilter = 1;
        const Layer* layer = app().addLayerFromSelection();
        ASSERT_NE(layer, nullptr) << pixels;
        EXPECT_EQ(layer->mStatic.pixelLayer, pixels ? 1 : 0);
        EXPECT_EQ(layer->mStatic.imageFilter, pixels ? 1 : 0);
        // With nothing to float, the history must hold the added layer without any paste record.
        for (const Record& r : records())
            EXPECT_NE(r.action, int(UndoField::Paste)) << r;
    }
}

TEST_F(ImageLayers, TheSelectedPixelsFloatOnANewPixelLayerAndTheirPlaceIsCleared)
{
    fresh(1, 1);
    Layer* source = app().addPixelLayer(false);
    ASSERT_NE(source, nullptr);
    ImageData image = ImageData::blank(8, 8);
    image.valid = true;
    // Every byte 0xff makes each pixel opaque white, so a cleared alpha stands out.
    std::memset(image.pixels, 0xff, size_t(image.byteCount()));
    Cel* cel = app().getCurrentCel();
    ASSERT_NE(cel, nullptr);
    cel->setImage(image);
    PixelBrush::reset();
    PixelBrush::pixelSelection = {{1, 1, 1.0f}};
    // The selection was assigned directly, so the lookup made from it has to be rebuilt before
    // anything asks it.
    PixelBrush::updateSelectionLookup();
    // Its minimum leads from selection coordinates to the image's own: selected pixel 1 is image
    // column minX + 1.
    const PixelBrush::PixelSharedInfo area = PixelBrush::gatherSharedData();
    // Keeps the index below within the 8 x 8 image.
    ASSERT_TRUE(area.minX + 1 >= 0 && area.minX + 1 < 8 && area.minY + 1 >= 0 && area.minY + 1 < 8);
    // The + 3 picks the alpha byte. With a minimum of (0, 0) this is (1 * 8 + 1) * 4 + 3 = 39.
    const int64_t at = (int64_t(area.minY + 1) * 8 + area.minX + 1) * 4 + 3;
    app().clearUndo();

    const Layer* layer = app().addLayerFromSelection();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer, source);
    EXPECT_EQ(layer->mStatic.pixelLayer, 1);
    ASSERT_EQ(PixelBrush::moveBuffer.pixels.size(), 1u);
    EXPECT_EQ(PixelBrush::moveBuffer.pixels[0].color[3], 255);
    EXPECT_EQ(cel->image()->pixels[at], 0) << "cleared where it was";
    EXPECT_EQ(records().back().name, "PasteForNewLayer");
    PixelBrush::reset();
}

TEST_F(ImageLayers, TheCanvasImageBecomesTheBottomPixelLayer)
{
    // Mode 2 becomes 0 and mode 3 becomes 1, while mode 1 stays. The last case has mode 2 without
    // an image: the mode still changes, but no layer is added.
    struct Case {
        uint8_t mode;
        uint8_t after;
        bool image;
    } cases[] = {{2, 0, true}, {3, 1, true}, {1, 1, false}, {2, 0, false}};
    for (const Case& c : cases) {
        fresh(2, 1);
        // Fetched after fresh, which sets the document up again for each case.
        DocData& doc = app().getDocData();
        if (c.image) {
            doc.CIBuffer = new unsigned char[3 * 2 * 4]();
            std::memcpy(doc.CIBuffer, &kRed, 4);
            doc.CIBufferWidth = 3;
            doc.CIBufferHeight = 2;
        }
        doc.canvasMode = c.mode;
        app().convertCanvasBackgroundToImageLayer();
        EXPECT_EQ(doc.canvasMode, c.after) << int(c.mode) << c.image;
        EXPECT_EQ(pixelLayers(), c.image ? 1 : 0) << int(c.mode);
        if (c.image) {
            // The root's first child is the bottom layer.
            const Layer* bottom = app().getLayer(app().getLayer(-1)->mChildren.front());
            EXPECT_EQ(bottom->mStatic.pixelLayer, 1);
            const Cel* cel = app().getCelAtIndex(app().getKeyFrame(0).celInLayer[bottom->mNumber]);
            ASSERT_NE(cel, nullptr);
            const ImageData& image = *const_cast<Cel*>(cel)->image();
            EXPECT_EQ(image.width, 3);
            EXPECT_EQ(image.height, 2);
            EXPECT_EQ(std::memcmp(image.pixels, &kRed, 4), 0);
            EXPECT_EQ(app().getUndoName(), "Convert canvas image");
        }
        // Deleting a null pointer does nothing, so the cases without an image may pass here too.
        // Clearing the pointer afterwards keeps the buffer from being freed twice.
        delete[] doc.CIBuffer;
        doc.CIBuffer = nullptr;
    }
}

TEST_F(ImageLayers, TheSquaresOfferRemembersStopAskingAndFallsBackToCustomPixels)
{
    const std::string later = "You can still convert this document to pixels at any time";
    struct Case {
        const char* answer; // "" closes the box
        bool stopAsking;
        bool toldLater;
    } cases[] = {{"Yes (Recommended)", false, false},
                 {"No, keep vector squares", false, true},
                 {"No, stop asking", true, true},
                 {"", false, false}};
    for (const Case& c : cases) {
        fresh(1, 1);
        // Starts at 1, so the answers other than "No, stop asking" have to write 0 over it.
        app().getDocData().noSquaresOffer = 1;
        // Cancel answers any box for which no button is named, which is how the last case closes
        // the offer.
        testsupport::ModalAnswerer answerer(QMessageBox::Cancel);
        if (*c.answer)
            answerer.pressButtonLabelled(c.answer);
        app().offerToConvertSquares();
        EXPECT_EQ(app().getDocData().noSquaresOffer, c.stopAsking ? 1 : 0) << c.answer;
        ASSERT_GE(answerer.texts().size(), 1) << c.answer;
        EXPECT_TRUE(answerer.texts()[0].contains("Working With Pixels?")) << c.answer;
        // True only if a second box followed and carried the hint, so the comparison also fails
        // when the hint appears after an answer that should not bring it.
        EXPECT_EQ(answerer.texts().size() == 2 && answerer.texts()[1].contains(QString::fromStdString(later)),
                  c.toldLater)
            << c.answer;
        if (!*c.answer) {
            // The cast gives null for any other kind of drawer, so this checks that closing the
            // box switched the document to custom shapes.
            auto* custom = dynamic_cast<CustomDrawer*>(app().getCurrentDrawer());
            ASSERT_NE(custom, nullptr);
            EXPECT_EQ(custom->mShape.name, "Pixels");
            app().undo(false);
        }
    }
}

} // namespace
