// The program in its own process on the X display, opened on a document whose pixel
// layer holds a red block: Select All and Copy from the keys put the pixels and their
// picture on the clipboard, which another client (xclip) reads; a marquee drag around
// the block and a drag from inside it move the pixels, which Ctrl+S saves.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using testsupport::Colour;

constexpr int kZoom = 24;
constexpr int kPerCell = 4;
// The red block's box in image pixels.
constexpr int kBlockX = 24, kBlockY = 20, kBlockW = 8, kBlockH = 6;
const Colour kRed{230, 30, 30};

// The red pixels' leftmost column of the pixel layer's image (its placement counted),
// or -1000 when there is none.
int redLeftEdge(FavelApp& app)
{
    for (int layer = 0; layer < app.getLayerCount(); ++layer) {
        Cel* cel = app.getCurrentCelInLayer(layer);
        const ImageData* image = cel ? cel->image() : nullptr;
        if (!image || !image->pixels)
            continue;
        for (int x = 0; x < image->width; ++x)
            for (int y = 0; y < image->height; ++y) {
                const unsigned char* p = image->pixels + (int64_t(y) * image->width + x) * 4;
                if (p[3] == 255 && p[0] == kRed.r && p[1] == kRed.g)
                    return x + image->offsetX;
            }
    }
    return -1000;
}

class PixelClipboardProgram : public testsupport::AutosavedProgramTest {
protected:
    // A 16 x 12 canvas at zoom 24 with a pixel layer of 4 pixels a cell; M picks the
    // marquee tool, whose press gives the canvas the keyboard.
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            GTEST_SKIP() << "no xclip to read the clipboard with";
        FavelApp& app = testsupport::setUpProgramDocument(kZoom, {});
        app.getDocData().pixelsPerCell = kPerCell;
        Layer* layer = app.addPixelLayer(false);
        ASSERT_NE(layer, nullptr);
        Cel* cel = app.getCurrentCel();
        ASSERT_NE(cel, nullptr);
        ASSERT_EQ(cel->mType, Cel::ImageCel);
        ImageData image = ImageData::blank(16 * kPerCell, 12 * kPerCell);
        image.valid = true;
        const unsigned char red[4] = {uint8_t(kRed.r), uint8_t(kRed.g), uint8_t(kRed.b), 255};
        for (int y = kBlockY; y < kBlockY + kBlockH; ++y)
            for (int x = kBlockX; x < kBlockX + kBlockW; ++x)
                std::memcpy(image.pixels + (int64_t(y) * image.width + x) * 4, red, 4);
        cel->setImage(image);
        // The program opens on the first layer: the pixel layer is the only one.
        app.removeLayer(0);
        app.setCel(0, 0);
        cel = app.getCurrentCel();
        ASSERT_TRUE(cel && cel->image());
        ASSERT_EQ(redLeftEdge(app), kBlockX) << "an image trimmed to its pixels keeps them in place";
        saveDocument(app, "pixels.fvd");
        testsupport::ProgramOnDisplay::useKeys("<MarqueeSelect>M</MarqueeSelect>");
    }

    // What another client on the program's display reads from the clipboard as type.
    QByteArray clipboard(const QString& type)
    {
        QProcess reader;
        reader.start("xclip", {"-display", mDisplay.displayName(), "-selection", "clipboard", "-o", "-t", type});
        if (!reader.waitForFinished(20000))
            return {};
        return reader.readAllStandardOutput();
    }

    // The program started on the document, its canvas found showing the red block, and
    // the marquee tool picked.
    void startWithMarquee(QRect& canvas)
    {
        ASSERT_NO_FATAL_FAILURE(startOnDocumentShowing(kRed, canvas));
        ASSERT_TRUE(mDisplay.pressUntil("m", "Used Akt shortcut for pressing M (Marquee Select)")) << output();
    }

    // A key pressed and released with Control held.
    void withControl(const char* key)
    {
        x().key("Control_L", true);
        x().key(key, true);
        x().key(key, false);
        x().key("Control_L", false);
    }

    // The centre of image pixel (x, y) on the screen: the image starts at the canvas's corner.
    static QPoint pixelOnScreen(QRect canvas, int x, int y)
    {
        const int size = kZoom / kPerCell;
        return testsupport::cellOnScreen(canvas, 0, 0) - QPoint(kZoom / 2, kZoom / 2) +
            QPoint(x * size + size / 2, y * size + size / 2);
    }

    // A press at from, moves in steps to to, and the release.
    void dragOnScreen(QPoint from, QPoint to)
    {
        x().moveTo(from.x(), from.y());
        x().button(1, true);
        for (int i = 1; i <= 8; ++i)
            x().moveTo(from.x() + (to.x() - from.x()) * i / 8, from.y() + (to.y() - from.y()) * i / 8);
        x().button(1, false);
    }
};

TEST_F(PixelClipboardProgram, SelectAllAndCopyPutThePixelsAndTheirPictureOnTheClipboardForAnotherClient)
{
    QRect canvas;
    ASSERT_NO_FATAL_FAILURE(startWithMarquee(canvas));
    withControl("a");
    ASSERT_TRUE(mDisplay.waitForOutput("do action SelectAll")) << output();
    withControl("c");
    ASSERT_TRUE(mDisplay.waitForOutput("Copy to clipboard!")) << output();
    QByteArray targets;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        targets = clipboard("TARGETS");
        return targets.contains("application/x-favels-pixels");
    }, 20000)) << targets.toStdString();
    EXPECT_TRUE(targets.contains("image/png")) << targets.toStdString();
    const QByteArray pixels = clipboard("application/x-favels-pixels");
    ASSERT_GE(pixels.size(), 6);
    EXPECT_EQ(pixels.left(2), QByteArray("px"));
    const uint32_t count = uint32_t(uint8_t(pixels[2])) << 24 | uint32_t(uint8_t(pixels[3])) << 16 |
        uint32_t(uint8_t(pixels[4])) << 8 | uint32_t(uint8_t(pixels[5]));
    EXPECT_EQ(count, uint32_t(kBlockW * kBlockH));
    // The picture of everything selected: the red block among transparent pixels.
    const QImage picture = QImage::fromData(clipboard("image/png"), "PNG");
    ASSERT_FALSE(picture.isNull());
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            red += picture.pixelColor(x, y) == QColor(kRed.r, kRed.g, kRed.b, 255) ? 1 : 0;
    EXPECT_EQ(red, kBlockW * kBlockH);
}

TEST_F(PixelClipboardProgram, ADragFromInsideAMarqueeSelectionMovesThePixelsAndCtrlSSavesThem)
{
    QRect canvas;
    ASSERT_NO_FATAL_FAILURE(startWithMarquee(canvas));

    dragOnScreen(pixelOnScreen(canvas, kBlockX - 2, kBlockY - 2),
                 pixelOnScreen(canvas, kBlockX + kBlockW + 1, kBlockY + kBlockH + 1));
    const int marqueed = (kBlockW + 4) * (kBlockH + 4);
    ASSERT_TRUE(mDisplay.waitForOutput(QString("Pixel selection is up to %1").arg(marqueed))) << output();
    // The pointer comes to rest inside the selection before the press that moves it.
    const QPoint inside = pixelOnScreen(canvas, kBlockX + 3, kBlockY + 2);
    for (int i = 1; i <= 4; ++i)
        x().moveTo(inside.x() - 4 + i, inside.y());
    constexpr int kShift = kBlockW + 4;
    dragOnScreen(inside, pixelOnScreen(canvas, kBlockX + 3 + kShift, kBlockY + 2));
    EXPECT_TRUE(mDisplay.waitForOutput("adding undo state (Move Pixels)")) << output();

    withControl("s");
    ASSERT_TRUE(mDisplay.waitForOutput("Menu item:  actionSave")) << output();
    const std::string copy = testfiles::inHome("saved.fvd");
    FavelApp& app = FavelApp::instance();
    const bool moved = testsupport::waitUntil([&] {
        QFile::remove(QString::fromStdString(copy));
        return QFile::copy(QString::fromStdString(mPath), QString::fromStdString(copy)) && app.read(copy, false) &&
            redLeftEdge(app) == kBlockX + kShift;
    }, 60000);
    EXPECT_TRUE(moved) << "red from column " << redLeftEdge(app) << "\n" << output();
}

} // namespace
