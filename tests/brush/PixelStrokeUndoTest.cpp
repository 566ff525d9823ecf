// Pixel strokes as undo records: queued quick strokes, unchanged strokes, hashes that
// collide, and the exact bytes after each undo and redo.
#include "PixelBrushFixture.h"

#include "files/UndoField.h"

#include "support/ModalAnswerer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using PixelStrokeUndo = PixelBrushFixture;

// Names in the order of the undo list, oldest first, so a comparison checks both which records
// exist and their order.
std::vector<std::string> recordNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < FavelApp::instance().getUndoCount(); ++i)
        names.push_back(FavelApp::instance().getUndoState(i)->name);
    return names;
}

} // namespace

TEST_F(PixelStrokeUndo, QuickStrokesQueueAndComeBeforeTheNextRecordEachUndoingExactly)
{
    // states[i] is the image after i strokes, with the untouched image at 0.
    std::vector<std::vector<unsigned char>> states = {pixels()};
    for (int i = 0; i < 3; ++i) {
        // The values 0x40, 0x80 and 0xC0 differ, so the strokes leave different images and an undo
        // out of order would show.
        brush->paint = static_cast<unsigned char>(0x40 * (i + 1));
        stroke({at(2, float(2 + i)), at(9, float(3 + i)), at(15, float(4 + i)), at(22, float(6 + i))}, 0.02);
        // A quick stroke stays open for a while; the clock has to move on and the tool has to
        // update before it is closed and queued.
        clock.advance(1.0);
        brush->update(0.0f);
        states.push_back(pixels());
    }
    EXPECT_EQ(PixelBrush::mUndoQ.size(), 3u);
    // Queued strokes are not on the undo list yet. They get there when something flushes the
    // queue.
    EXPECT_EQ(app().getUndoCount(), 0);

    PixelBrush::pixelSelection.push_back(SelectionPixel{1, 1, 1.0f});
    // Making a record flushes the queue first. Otherwise the newer record would come before the
    // strokes it followed.
    PixelBrush::createUndoState("Select All", true, false);
    PixelBrush::pixelSelection.clear();
    EXPECT_EQ(recordNames(), std::vector<std::string>({"Paint", "Paint", "Paint", "Select All"}));
    EXPECT_TRUE(PixelBrush::mUndoQ.empty());

    // This takes back the selection record, which holds no change of pixels, so the loop begins
    // with the third stroke's image.
    app().undo(true);
    for (int i = 3; i > 0; --i) {
        EXPECT_EQ(pixels(), states[size_t(i)]) << "before undoing stroke " << i;
        app().undo(true);
    }
    EXPECT_EQ(pixels(), states[0]);
    for (int i = 1; i <= 3; ++i) {
        app().redo(true);
        EXPECT_EQ(pixels(), states[size_t(i)]) << "after redoing stroke " << i;
    }
}

// The fixture's corner marks keep its image trimmed; without them the first stroke
// starts from an image larger than what it shows.
TEST_F(PixelStrokeUndo, TheFirstStrokeOnAnUntrimmedImageUndoesAndRedoesExactly)
{
    ImageData untrimmed = ImageData::blank(kWidth, kHeight);
    untrimmed.valid = true;
    cel->setImage(untrimmed);
    const std::vector<unsigned char> original = pixels();
    stroke({at(2, 2), at(9, 3), at(15, 4), at(22, 6)}, 0.1);
    clock.advance(1.0);
    PixelBrush::flushUndoQ();
    const std::vector<unsigned char> painted = pixels();
    ASSERT_EQ(recordNames(), std::vector<std::string>({"Paint"}));
    // If the stroke had changed nothing, the comparisons below would pass without testing
    // anything.
    ASSERT_NE(painted, original);
    testsupport::ModalAnswerer answerer;
    // The second round starts from a redone image, so a redo must also leave a state that can be
    // undone exactly.
    for (int round = 0; round < 2; ++round) {
        app().undo(true);
        EXPECT_EQ(pixels(), original) << "after undo " << round;
        app().redo(true);
        EXPECT_EQ(pixels(), painted) << "after redo " << round;
    }
    // A dialog raised during an undo or a redo would have left its text here.
    EXPECT_TRUE(answerer.texts().empty());
}

// An undo or a redo changes the document as an edit does, so the autosave follows it.
TEST_F(PixelStrokeUndo, EachUndoAndRedoIsAutosavedLikeAnEdit)
{
    stroke({at(2, 2), at(9, 3), at(15, 4), at(22, 6)}, 0.1);
    clock.advance(1.0);
    PixelBrush::flushUndoQ();
    ASSERT_EQ(recordNames(), std::vector<std::string>({"Paint"}));
    for (const bool undoing : {true, false}) {
        // Saving clears the pending autosave, so the flag checked below can come only from the
        // undo or redo in between. The undo has to go first to give the redo something to do.
        ASSERT_TRUE(app().save(""));
        ASSERT_FALSE(app().autosavePending());
        undoing ? app().undo(true) : app().redo(true);
        EXPECT_TRUE(app().autosavePending()) << (undoing ? "after the undo" : "after the redo");
    }
}

TEST_F(PixelStrokeUndo, AnUnchangedStrokeRecordsNothing)
{
    brush->paint = 0;
    stroke({at(2, 2), at(9, 3), at(15, 4), at(22, 6)}, 0.1);
    EXPECT_EQ(app().getUndoCount(), 0);
    clock.advance(1.0);
    // A further request for a record over unchanged pixels adds none either.
    PixelBrush::createUndoState("Invert", false, true);
    EXPECT_EQ(app().getUndoCount(), 0);
}

TEST_F(PixelStrokeUndo, AnEditThatKeepsTheHashIsStillRecorded)
{
    ImageData* image = PixelBrush::currentImage();
    ASSERT_NE(image, nullptr);
    // The starting bytes 0 and 40 leave room for the later change to 1 and 9: the hash gains 31 *
    // 1 and loses 40 - 9 = 31.
    image->pixels[4] = 0;
    image->pixels[5] = 40;
    // The bytes were written past the image's own methods, so a hash worked out earlier would no
    // longer belong to them.
    image->clearHash();
    const std::vector<unsigned char> original = pixels();
    // The press's dab leaves its blank pixel as it was.
    brush->paint = 0;
    brush->mouseDown(at(1, 1), false);
    const unsigned before = PixelBrush::mPreviousState.getHash();
    // h = h * 31 + byte: +1 on one byte and -31 on the byte after it cancel out.
    image = PixelBrush::currentImage();
    image->pixels[4] = 1;
    image->pixels[5] = 9;
    image->clearHash();
    // The rest depends on this collision. With equal hashes, a record shows that something more
    // than the hash was compared on release.
    ASSERT_EQ(image->getHash(), before);
    const std::vector<unsigned char> edited = pixels();
    clock.advance(0.5);
    brush->mouseUp(at(1, 1), false);
    ASSERT_EQ(recordNames(), std::vector<std::string>({"Paint"}));
    app().undo(true);
    EXPECT_EQ(pixels(), original);
    app().redo(true);
    EXPECT_EQ(pixels(), edited);
}

TEST_F(PixelStrokeUndo, TheQueueFlushesOnceItsImagesPass256MiB)
{
    // Each queued stroke keeps a whole copy: 64 MiB for a 4096-pixel square.
    ImageData big = ImageData::blank(4096, 4096);
    big.valid = true;
    // Marks in the first and last pixels keep the image at its full size if it is trimmed.
    std::memset(big.pixels, 1, 4);
    std::memset(big.pixels + big.byteCount() - 4, 1, 4);
    cel->setImage(big);
    // Scales the pixels so that the large image still spans kSide cells.
    app().getLayer(0)->mStatic.pixelsPerCell = 4096.0f / float(kSide);
    size_t longest = 0;
    for (int i = 0; i < 5; ++i) {
        brush->paint = static_cast<unsigned char>(0x30 * (i + 1));
        stroke({at(2, 2), at(9, 3), at(15, 4), at(22, 6)}, 0.02);
        clock.advance(1.0);
        brush->update(0.0f);
        longest = std::max(longest, PixelBrush::mUndoQ.size());
    }
    // Four images make exactly 256 MiB, which is not past the limit. The fifth makes 320 MiB and
    // sends the whole queue to the undo list.
    EXPECT_EQ(longest, 4u);
    EXPECT_EQ(app().getUndoCount(), 5);
    EXPECT_EQ(PixelBrush::mUndoQ.size(), 0u);
}
