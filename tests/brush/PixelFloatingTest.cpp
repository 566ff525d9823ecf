// Floating pixels on an image cel: lifting with weights, moves merged into one undo
// step, growth of an expandable image at the drop, pasting clipboard bytes, the undo
// kinds that carry them, and saving while they float.
#include "PixelSelectionFixture.h"

#include "document/Cel.h"
#include "io/ImageCodec.h"

#include <QTemporaryDir>

namespace {

using PixelFloating = PixelSelectionFixture;

// An alpha of 200 rather than 255 makes a weighted lift easy to check: weight 0.5 splits it into
// 100 lifted and 100 left behind.
const PixelSelectionFixture::RGBA kInk{50, 60, 70, 200};

int undoCount() { return FavelApp::instance().getUndoCount(); }

// What the cel and its floating pixels hold.
struct State {
    std::vector<unsigned char> image;
    PixelMoveBuffer floating;
    // Kept beside the pixels because an undo or redo has to bring back the selection that matches
    // them.
    std::vector<SelectionPixel> selection;
};

} // namespace

TEST_F(PixelFloating, LiftingTakesTheWeightOutOfTheImage)
{
    setPixel(8, 8, kInk);
    setPixel(9, 8, kInk);
    select({{8, 8, 0.5f}, {9, 8, 1.0f}, {10, 8, 1.0f}});
    const PixelMoveBuffer b = PixelBrush::generateMoveBuffer(true, true);
    // The transparent pixel at (10, 8) is left out.
    ASSERT_EQ(b.pixels.size(), 2u);
    // Weight scales the alpha alone: 200 * 0.5 = 100, while the red of 50 is carried unscaled.
    EXPECT_EQ(b.pixels[0].color[3], 100);
    EXPECT_EQ(b.pixels[0].color[0], 50);
    EXPECT_EQ(b.pixels[1].color[3], 200);
    // The half that was not lifted stays in place, 200 - 100 = 100, with its colour unchanged.
    EXPECT_EQ(pixel(8, 8), (RGBA{50, 60, 70, 100}));
    // At full weight the colour is cleared along with the alpha, so no ink colour lingers under a
    // transparent pixel.
    EXPECT_EQ(pixel(9, 8), (RGBA{0, 0, 0, 0}));
    EXPECT_TRUE(PixelBrush::hasMoveBuffer());
    ASSERT_EQ(undoCount(), 1);
    EXPECT_EQ(app().getUndoState(0)->action, UndoField::PickUpPixels);

    // Without lifting, nothing changes and nothing is recorded.
    PixelBrush::reset();
    select({{8, 8, 1.0f}});
    const PixelMoveBuffer copy = PixelBrush::generateMoveBuffer(false, false);
    EXPECT_EQ(copy.pixels.size(), 1u);
    // Still the alpha of 100 left by the lift above: the reset did not put the lifted half back,
    // and this copy took nothing more out.
    EXPECT_EQ(pixel(8, 8), (RGBA{50, 60, 70, 100}));
    EXPECT_FALSE(PixelBrush::hasMoveBuffer());
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(PixelFloating, MovesMergeIntoOneStepUntilAnUndo)
{
    setPixel(8, 8, kInk);
    select({{8, 8, 1.0f}});
    PixelBrush::moveSelection(QMath::IVec2(1, 0), true, false);
    PixelBrush::moveSelection(QMath::IVec2(0, 2), true, false);
    // The first move records the lift and the move; the second adds its offset to that move, (1,
    // 0) + (0, 2) = (1, 2), instead of recording a third entry.
    ASSERT_EQ(undoCount(), 2);
    const UndoField* move = app().newestUndoState();
    EXPECT_EQ(move->action, UndoField::MovePixels);
    EXPECT_EQ(move->name, "Move Pixels");
    EXPECT_EQ(move->pixelMoveOffset, QMath::IVec2(1, 2));
    EXPECT_EQ(PixelBrush::moveBuffer.offset, QMath::IVec2(1, 2));
    // The bounds follow the floating offset: column 8 moved by 1 is 9, and adding area.minX turns
    // that selection coordinate into an image one.
    EXPECT_EQ(PixelBrush::getSelectionBounds(true).x, float(area.minX + 9));

    // A single undo takes back the merged move together with the lift, so the ink returns to (8,
    // 8) and nothing floats.
    app().undo(false);
    EXPECT_FALSE(PixelBrush::hasMoveBuffer());
    EXPECT_EQ(pixel(8, 8), kInk);
    PixelBrush::moveSelection(QMath::IVec2(1, 0), true, false);
    ASSERT_GE(undoCount(), 2);
    // The move after an undo starts from its own offset; merging with the undone one would give
    // (2, 2).
    EXPECT_EQ(app().newestUndoState()->pixelMoveOffset, QMath::IVec2(1, 0));
}

TEST_F(PixelFloating, DroppingPastTheLeftGrowsAnExpandableImage)
{
    // The image placed 4 pixels into the canvas: the canvas reaches past its left edge.
    ImageData placed = PixelBrush::currentImage()->clone();
    placed.offsetX = 4;
    cel->setImage(placed);
    // Changing the placement shifts the area's corner, so the lookup and the area are renewed
    // before any selection coordinate is worked out.
    PixelBrush::updateSelectionLookup();
    area = PixelBrush::gatherSharedData();
    ASSERT_LE(area.minX, -3) << "the canvas must reach past the image's left edge";
    // Selection coordinates count from the area's corner. With minX at -4, image column 0 is
    // selection column 4, and the move by -3 ends at column 1, still inside the area.
    const int left = -area.minX; // the image's column 0
    setPixel(left, 5, kInk);
    select({{int16_t(left), 5, 1.0f}});
    const ImageData before = *PixelBrush::currentImage();
    PixelBrush::moveSelection(QMath::IVec2(-3, 0), true, false);
    PixelBrush::dropMoveBuffer(false);
    const ImageData& after = *PixelBrush::currentImage();
    // The image gains columns on its left, so its placement moves left by the same 3 and the
    // pixels already there keep their place on the canvas.
    EXPECT_EQ(after.offsetX, before.offsetX - 3);
    EXPECT_GE(after.width, 3);
    EXPECT_EQ(pixel(left - 3, 5), kInk);
    EXPECT_EQ(pixel(left, 5), (RGBA{0, 0, 0, 0}));
    ASSERT_EQ(PixelBrush::pixelSelection.size(), 1u);
    // The selection lands with the pixels, in coordinates that the image's growth does not shift.
    EXPECT_EQ(PixelBrush::pixelSelection[0].x, left - 3);
    EXPECT_EQ(app().newestUndoState()->action, UndoField::DropPixels);
}

TEST_F(PixelFloating, PastedBytesFloatAndRefusedOnesChangeNothing)
{
    setPixel(4, 4, kInk);
    select({{4, 4, 1.0f}});
    const BinaryData copied = PixelBrush::generateMoveBuffer(false, true).toData();
    PixelBrush::reset();
    PixelBrush::updateSelectionLookup();

    ASSERT_TRUE(PixelBrush::paste(copied));
    ASSERT_EQ(PixelBrush::moveBuffer.pixels.size(), 1u);
    EXPECT_EQ(PixelBrush::moveBuffer.pixels[0].color[3], 200);
    EXPECT_EQ(app().newestUndoState()->action, UndoField::ModifyPixelMoveBuffer);
    const PixelMoveBuffer floating = PixelBrush::moveBuffer;
    const int count = undoCount();

    // The "px" mark is followed by a big-endian count of 0xffffffff pixels, far more than the 14
    // bytes after it can hold. The refusal must come before the pixels already floating or the
    // undo list are touched.
    unsigned char* hostile = new unsigned char[20]{'p', 'x', 0xff, 0xff, 0xff, 0xff};
    EXPECT_FALSE(PixelBrush::paste(BinaryData(hostile, 20)));
    EXPECT_TRUE(PixelBrush::moveBuffer == floating);
    EXPECT_EQ(undoCount(), count);
}

TEST_F(PixelFloating, LiftMoveDropAndPasteUndoAndRedoToTheSameBytes)
{
    setPixel(6, 6, kInk);
    setPixel(7, 6, {1, 2, 3, 255});
    select({{6, 6, 1.0f}, {7, 6, 0.5f}});
    const auto state = [] { return State{imageBytes(), PixelBrush::moveBuffer, PixelBrush::pixelSelection}; };
    // State 0 is before the move, 1 after it, 2 after the drop and 3 after the paste.
    std::vector<State> states = {state()};
    PixelBrush::moveSelection(QMath::IVec2(2, 1), true, false); // kinds 39 and 4, one step
    states.push_back(state());
    PixelBrush::dropMoveBuffer(false); // kind 40
    states.push_back(state());
    const BinaryData bytes = PixelBrush::generateMoveBuffer(false, true).toData();
    PixelBrush::paste(bytes); // kind 41, linked with a drop that has nothing to drop
    states.push_back(state());
    // Makes sure the walk below really passes through each of these undo kinds.
    for (int kind : {4, 39, 40, 41}) {
        bool found = false;
        for (int i = 0; i < undoCount(); ++i)
            found = found || app().getUndoState(i)->action == kind;
        EXPECT_TRUE(found) << kind;
    }
    const auto expectState = [&](size_t i, const char* step) {
        EXPECT_EQ(imageBytes(), states[i].image) << step << " to state " << i;
        EXPECT_TRUE(PixelBrush::moveBuffer == states[i].floating) << step << " to state " << i;
        EXPECT_TRUE(sameSelection(PixelBrush::pixelSelection, states[i].selection)) << step << " to state " << i;
    };
    // One undo per state, from 3 back to 0: linked entries have to be undone together, or the
    // states would fall out of step.
    for (size_t i = states.size() - 1; i > 0; --i) {
        app().undo(false);
        expectState(i - 1, "undoing");
    }
    for (size_t i = 1; i < states.size(); ++i) {
        app().redo(false);
        expectState(i, "redoing");
    }
}

TEST_F(PixelFloating, ASaveWritesTheFloatingPixelsAndKeepsThemFloating)
{
    setPixel(6, 6, kInk);
    select({{6, 6, 1.0f}});
    PixelBrush::moveSelection(QMath::IVec2(3, 0), true, false);
    // Taken while the ink floats, so these bytes have a hole at (6, 6). The save must leave the
    // open image like this, although the file gets the ink at its moved place.
    const std::vector<unsigned char> shown = imageBytes();
    const int count = undoCount();
    QTemporaryDir dir;
    const std::string path = dir.filePath("floating.fvd").toStdString();
    ASSERT_TRUE(app().save(path));
    EXPECT_TRUE(PixelBrush::hasMoveBuffer());
    EXPECT_EQ(imageBytes(), shown);
    EXPECT_EQ(undoCount(), count);

    // Clears the floating pixels first, so the ink found at column 6 + 3 = 9 can come only from
    // the file.
    PixelBrush::reset();
    ASSERT_TRUE(app().read(path, false));
    app().setCel(0, 0);
    PixelBrush::updateSelectionLookup();
    EXPECT_EQ(pixel(9, 6), kInk);
    EXPECT_EQ(pixel(6, 6), (RGBA{0, 0, 0, 0}));
}

// An image read from a file keeps its encoded bytes, which saving writes as they are:
// lifting pixels out of it must not leave those bytes holding the lifted pixels.
TEST_F(PixelFloating, LiftingPixelsFromAnEncodedImageLeavesNoStaleEncodedCopy)
{
    setPixel(6, 6, {200, 10, 10, 255});
    // A reference, so that the encoded bytes are attached to the cel's own image.
    ImageData& image = *PixelBrush::currentImage();
    Util::compressImage(image, "png");
    ASSERT_NE(image.compressed, nullptr);
    select(block(6, 6, 1, 1));
    PixelBrush::moveSelection(QMath::IVec2(3, 0), true, false);
    ASSERT_TRUE(PixelBrush::hasMoveBuffer());
    const ImageData& lifted = *PixelBrush::currentImage();
    EXPECT_EQ(pixel(6, 6), (RGBA{0, 0, 0, 0}));
    // Either outcome passes: the encoded copy is gone after the lift, or it decodes to exactly the
    // pixels the image now holds.
    if (lifted.compressed) {
        const ImageData decoded = Util::uncompressImage(lifted.compressed, lifted.compressedSize);
        ASSERT_TRUE(decoded.hasPixels());
        EXPECT_EQ(std::memcmp(decoded.pixels, lifted.pixels, size_t(lifted.byteCount())), 0)
            << "the encoded copy still holds the lifted pixels";
    }
}
