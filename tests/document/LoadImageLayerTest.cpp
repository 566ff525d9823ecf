// Image files loaded into cels and as new pixel layers: what the document holds
// afterwards, the one undo step each load makes, and files that do not load.
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"
#include "support/TestFiles.h"

#include "document/Cel.h"
#include "io/ImageFiles.h"

#include <cstring>
#include <string>

namespace {

// Writes a tiny picture to disk, loads it through the document and compares pixels, cels, the
// layer tree and the undo list with what was there before. Two paths are covered: loadCanvasImage
// makes a new layer for the picture, and loadImageToCel puts it into a cel that exists. Tests
// clear the undo list after their preparations, so that what they count there comes from the load.
// Failing loads are judged by a snapshot taken before and after.
constexpr uint32_t kRed = 0xFF0000FFu; // bytes R, G, B, A in memory order
// In memory the bytes are 00 00 FF 80: full blue with alpha 128. This reading relies on a
// little-endian machine.
constexpr uint32_t kBlue = 0x80FF0000u;

class LoadImageLayer : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(2, 1);
        // A 3 x 2 picture: red in the top left corner, half-transparent blue at the bottom right.
        ImageData image = ImageData::blank(3, 2);
        image.valid = true;
        std::memcpy(image.pixels, &kRed, 4);
        // Row 1, column 2 in a picture 3 wide is pixel 1 * 3 + 2 = 5, the last of six, and starts
        // at byte 20.
        std::memcpy(image.pixels + (1 * 3 + 2) * 4, &kBlue, 4);
        png = testfiles::inHome("pictures/small.png");
        testfiles::writeFile(png, "");
        ASSERT_TRUE(Util::saveImage(image, png));
        damaged = testfiles::inHome("pictures/damaged.png");
        // A PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep both but no
        // complete pixel data: the file begins like a picture and still cannot be decoded.
        testfiles::writeFile(damaged, testfiles::readFile(png).substr(0, 40));
    }

    static uint32_t pixel(const ImageData& image, int x, int y)
    {
        uint32_t word;
        // Copying the bytes avoids reading a word through a pointer of another type, and the
        // 64-bit index keeps the product of row and width from overflowing int.
        std::memcpy(&word, image.pixels + (int64_t(y) * image.width + x) * 4, 4);
        return word;
    }

    // What a load that fails must leave as it was.
    struct Snapshot {
        std::string tree;
        int cels;
        int undos;
        bool operator==(const Snapshot& o) const { return tree == o.tree && cels == o.cels && undos == o.undos; }
    };
    static Snapshot snapshot() { return {tree(), app().getCelCount(), app().getUndoCount()}; }

    std::string png;
    std::string damaged;
};

TEST_F(LoadImageLayer, APictureBecomesTheImageCelOfANewSmoothPixelLayerInOneUndoStep)
{
    const std::string before = tree();
    for (const bool toBottom : {false, true}) {
        // A new layer goes above the current one: here the top one.
        app().setUndoSuspended(true);
        // The choice of layer is made with undo suspended, and the list is then cleared, so the
        // load's step is the first one. In the second round this also drops the step that the
        // first round undid.
        app().setCel(1, 0);
        app().setUndoSuspended(false);
        app().clearUndo();
        Cel* cel = app().loadCanvasImage(png, toBottom);
        ASSERT_NE(cel, nullptr) << toBottom;
        EXPECT_EQ(cel->mType, Cel::ImageCel) << toBottom;
        const ImageData& image = *cel->image();
        ASSERT_EQ(image.width, 3) << toBottom;
        ASSERT_EQ(image.height, 2) << toBottom;
        EXPECT_EQ(pixel(image, 0, 0), kRed) << toBottom;
        EXPECT_EQ(pixel(image, 2, 1), kBlue) << toBottom;
        // A pixel that was never painted must come back as fully transparent, not as some
        // background colour.
        EXPECT_EQ(pixel(image, 1, 0), 0u) << toBottom;
        EXPECT_EQ(image.offsetX, 0) << toBottom;

        const Layer* layer = app().getLayer(cel->mProperties.layer);
        ASSERT_NE(layer, nullptr) << toBottom;
        EXPECT_EQ(layer->mStatic.pixelLayer, 1) << toBottom;
        EXPECT_NE(layer->mStatic.imageFilter, 0) << toBottom;
        const std::vector<int>& top = app().getLayer(-1)->mChildren;
        // Children are stored bottom first, so a layer put at the bottom is at the front of the
        // list and one put on top is at the back.
        EXPECT_EQ(toBottom ? top.front() : top.back(), layer->mNumber) << toBottom;
        EXPECT_EQ(app().getKeyFrame(0).celInLayer[layer->mNumber], cel->mIndex) << toBottom;
        EXPECT_TRUE(app().verifyCels()) << toBottom;

        EXPECT_EQ(app().getUndoName(), "Load Image Cel") << toBottom;
        ASSERT_GT(app().getUndoIndex(), 0) << toBottom;
        // One undo must bring the index to 0 and the tree back to its old text. The second round
        // relies on this, as it compares with the same text.
        app().undo(false);
        EXPECT_EQ(app().getUndoIndex(), 0) << "one step takes it all back " << toBottom;
        EXPECT_EQ(tree(), before) << toBottom;
    }
}

TEST_F(LoadImageLayer, AFileThatDoesNotLoadIsSaidAndAddsNothing)
{
    for (const std::string& path : {damaged, testfiles::inHome("pictures/missing.png")}) {
        const Snapshot before = snapshot();
        // It has to exist before the load, so that the message is answered instead of waiting for
        // a user. A new one in each round starts its list of texts afresh.
        testsupport::ModalAnswerer answerer;
        EXPECT_EQ(app().loadCanvasImage(path, true), nullptr) << path;
        ASSERT_EQ(answerer.texts().size(), 1) << path;
        EXPECT_TRUE(answerer.texts()[0].contains("wasn't able to open the image file")) << path;
        EXPECT_TRUE(answerer.texts()[0].contains(QString::fromStdString(path))) << path;
        EXPECT_TRUE(snapshot() == before) << path;
    }
}

TEST_F(LoadImageLayer, ACellCelTakesThePictureAtTheOffsetAndUndoGivesItsCellsBack)
{
    Cel* cel = app().createCelAt(0, 0, true);
    ASSERT_NE(cel, nullptr);
    paint(cel, 2, 3, kRed);
    app().clearUndo();
    // The cel is found again by its index later, since loading and undoing may put another object
    // in its place; a pointer from before is not relied on.
    const int index = cel->mIndex;

    Cel* loaded = cel;
    ASSERT_TRUE(app().loadImageToCel(loaded, png, QMath::IVec2(4, 5)));
    ASSERT_EQ(app().getCelAtIndex(index), loaded) << "same place in the table";
    EXPECT_EQ(loaded->mType, Cel::ImageCel);
    EXPECT_EQ(loaded->image()->offsetX, 4);
    EXPECT_EQ(loaded->image()->offsetY, 5);
    EXPECT_EQ(pixel(*loaded->image(), 0, 0), kRed);
    // The swap must be recorded as one change to a cel, not as a removal and an addition.
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].action, int(UndoField::ModifyCel));
    EXPECT_EQ(records()[0].name, "Load Cel Image");

    app().undo(false);
    Cel* restored = app().getCelAtIndex(index);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->mType, Cel::FavelCel);
    // The painted cell comes back with its colour, so undo restores the contents and not just the
    // type of the cel.
    EXPECT_EQ(restored->cellAt(QMath::IVec2(2, 3)).colorWord(), kRed);
    app().redo(false);
    EXPECT_EQ(app().getCelAtIndex(index)->mType, Cel::ImageCel);
}

TEST_F(LoadImageLayer, AnInstanceTakesThePictureAsACelOfItsOwnAndItsTargetKeepsItsCells)
{
    Cel* target = app().createCelAt(0, 0, true);
    ASSERT_NE(target, nullptr);
    paint(target, 2, 3, kRed);
    Cel* instance = app().createInstanceCel(target->mIndex, 1, 0);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->mType, Cel::InstanceCel);
    app().clearUndo();

    ASSERT_TRUE(app().loadImageToCel(instance, png, QMath::IVec2()));
    EXPECT_EQ(instance->mType, Cel::ImageCel);
    // The link to the target has to go, or the cel would hold a picture of its own and still refer
    // to another cel.
    EXPECT_EQ(instance->mProperties.instanceTarget, 0u);
    EXPECT_EQ(pixel(*instance->image(), 0, 0), kRed);
    EXPECT_EQ(target->mType, Cel::FavelCel);
    EXPECT_EQ(target->cellAt(QMath::IVec2(2, 3)).colorWord(), kRed);
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(LoadImageLayer, AMissingCelOrAnUnreadableFileChangesNothing)
{
    Cel* cel = app().createCelAt(0, 0, true);
    ASSERT_NE(cel, nullptr);
    app().clearUndo();
    const Snapshot before = snapshot();
    Cel* none = nullptr;
    EXPECT_FALSE(app().loadImageToCel(none, png, QMath::IVec2()));
    // This cel lives on the stack and was never given to the document, so it has no place in the
    // table that could be replaced.
    Cel stray(Cel::FavelCel);
    Cel* outside = &stray;
    EXPECT_FALSE(app().loadImageToCel(outside, png, QMath::IVec2())) << "a cel of no table";
    EXPECT_FALSE(app().loadImageToCel(cel, damaged, QMath::IVec2()));
    EXPECT_EQ(cel->mType, Cel::FavelCel);
    // One snapshot covers all three refusals: none of them may leave a cel, a change in the tree
    // or an undo step behind.
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(LoadImageLayer, AnImageCelKeepsItsPictureWhenTheFileDoesNotLoad)
{
    Cel cel(Cel::ImageCel);
    cel.loadImage(png);
    ASSERT_EQ(cel.image()->width, 3);
    // The file has to be decoded before the old picture is given up; the width of 3 and the red
    // corner show that it is still there.
    cel.loadImage(damaged);
    EXPECT_EQ(cel.image()->width, 3);
    EXPECT_EQ(pixel(*cel.image(), 0, 0), kRed);
}

} // namespace
