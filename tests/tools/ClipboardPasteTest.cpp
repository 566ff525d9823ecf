// Paste by what the clipboard holds and what the current cel is: cells float on a cell
// cel and arrive as their picture on an image cel; pixels and another program's
// picture float on an image cel or on a new pixel layer, one undo step; a cel that
// may not be drawn on takes nothing and leaves no step.
#include "PaintingFixture.h"

#include "brush/PixelBrush.h"
#include "document/Layer.h"
#include "foundation/UtilClipboard.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <cstring>

namespace {

// Fills the system clipboard through a put helper or the app's own cell copy, makes a cel of the
// wanted kind current, calls paste and reads back the two move buffers, the layer count and the
// undo history. The clipboard and the static PixelBrush state outlive a test, so SetUp empties
// both before each one. putPixels leaves an image cel current, so a test that pastes on a cell cel
// has to call useCellCel after it.
class ClipboardPasteTest : public PaintingFixture {
protected:
    void SetUp() override
    {
        PaintingFixture::SetUp();
        app().getMoveBuffer()->clear();
        app().getCopyBuffer()->clear();
        PixelBrush::reset();
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        PixelBrush::reset();
        app().getMoveBuffer()->clear();
        PaintingFixture::TearDown();
    }

    void useImageCel()
    {
        replaceCel(Cel::ImageCel);
        app().clearUndo();
    }

    // A 3 x 2 picture of another program on the clipboard.
    static void putPicture()
    {
        QImage picture(3, 2, QImage::Format_ARGB32);
        picture.fill(QColor(10, 200, 30));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        auto* mime = new QMimeData;
        // The PNG bytes go in under this one type, not through setImageData, so the paste finds no
        // pixel or cell format beside them.
        mime->setData(Util::kImageMimeType, png);
        // The clipboard takes ownership of the mime data, so it must not be deleted here.
        QApplication::clipboard()->setMimeData(mime);
    }

    // Pixels (1, 1) and (2, 1) of an image cel, copied in the pixel clipboard form.
    void putPixels()
    {
        useImageCel();
        PixelBrush::pixelSelection = {{1, 1, 1.0f}, {2, 1, 1.0f}};
        PixelBrush::updateSelectionLookup();
        app().requestCopy(false);
        app().copySelectionImageToClipboard();
        // Makes sure the pixel form is really there; otherwise a paste test could run on some
        // other content.
        ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(Util::kPixelsMimeType));
        // Drops the selection and brush state of the copy, so that a move buffer seen later comes
        // from the paste.
        PixelBrush::reset();
    }

    // The cell cel again, current, with no history.
    void useCellCel()
    {
        replaceCel(Cel::FavelCel);
        // Clears what setting up the case recorded, so that the undo index counts the paste alone.
        app().clearUndo();
    }
};

TEST_F(ClipboardPasteTest, PixelsAndPicturesOnACellCelArriveOnANewPixelLayerInOneStep)
{
    const struct {
        const char* what;
        bool pixels;
    } cases[] = {{"pixels", true}, {"another program's picture", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.pixels)
            putPixels();
        else
            putPicture();
        useCellCel();
        const int layers = app().getLayerCount();
        app().paste();
        EXPECT_EQ(app().getLayerCount(), layers + 1);
        EXPECT_TRUE(app().imageCelSelected());
        EXPECT_TRUE(PixelBrush::hasMoveBuffer());
        EXPECT_EQ(app().getUndoName(), "Paste Image");
        if (!c.pixels) {
            const Layer* layer = app().getLayer(app().getCurrentLayer());
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(layer->dynamicData(0, false).glow, 0.0f);
        }
        // The floating pixels go first, so the undo runs with nothing afloat. One undo must bring
        // the index to 0; had the layer and the pixels been separate steps, it would stop at 1.
        PixelBrush::reset();
        app().undo(false);
        EXPECT_EQ(app().getLayerCount(), layers);
        EXPECT_EQ(app().getUndoIndex(), 0);
    }
}

TEST_F(ClipboardPasteTest, APictureOnAnImageCelFloatsThereWithoutANewLayer)
{
    useImageCel();
    putPicture();
    const int layers = app().getLayerCount();
    app().paste();
    EXPECT_EQ(app().getLayerCount(), layers);
    ASSERT_TRUE(PixelBrush::hasMoveBuffer());
    EXPECT_EQ(PixelBrush::moveBuffer.pixels.size(), 6u);
}

TEST_F(ClipboardPasteTest, CellsPastedOnAnImageCelArriveAsTheirPictureWithTheSelectTool)
{
    paint(cel, 2, 2, kRed);
    app().selectFavel(cellAt(2, 2, 1.0f));
    ImageData picture = ImageData::blank(2, 2);
    picture.valid = true;
    // No byte is zero, so none of the 2 x 2 pixels is empty and all 4 are expected to float.
    std::memset(picture.pixels, 0x80, size_t(picture.byteCount()));
    app().mClipboardImage = picture;
    app().mClipboardImageOrigin = QMath::IVec2(1, 1);
    app().copyCellsToClipboard(false, picture);
    app().selectNone(false);
    useImageCel();
    app().paste();
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::SELECT);
    ASSERT_TRUE(PixelBrush::hasMoveBuffer());
    EXPECT_EQ(PixelBrush::moveBuffer.pixels.size(), 4u);
    EXPECT_FALSE(app().getMoveBuffer()->hasContent()) << "no floating cells";
}

TEST_F(ClipboardPasteTest, ALockedCelTakesNothingAndLeavesNoStep)
{
    const struct {
        const char* what;
        bool imageCel;
        bool picture;
    } cases[] = {{"a picture on an image cel", true, true}, {"pixels on an image cel", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.picture) {
            useImageCel();
            putPicture();
        } else {
            putPixels();
        }
        Layer* layer = app().getLayer(app().getCurrentLayer());
        ASSERT_NE(layer, nullptr);
        // Locked only once the clipboard is filled, because putPixels replaces the cel and copies
        // from it; the paste alone meets the lock.
        layer->mStatic.locked = true;
        const int layers = app().getLayerCount();
        app().paste();
        layer->mStatic.locked = false;
        EXPECT_FALSE(PixelBrush::hasMoveBuffer());
        EXPECT_EQ(app().getLayerCount(), layers);
        // useImageCel cleared the history in both cases, so a step counted here would be the
        // paste's.
        EXPECT_EQ(app().getUndoCount(), 0);
    }
}

} // namespace
