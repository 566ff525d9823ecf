// The program in its own process on the X display, opened on a saved one-layer
// document whose cel is a 16 x 12 image with a blue box drawn on it: a brush stroke,
// a line and a paint-bucket click inside the box by synthetic input. The screen shows
// the brush cursor inverting the box under the pointer, and the stroke before its
// release; the document the program autosaves changes only along the stroke and the
// line and inside the box, and once the three are undone by key it holds the original
// pixels again.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kZoom = 24;
constexpr int kWidth = 16, kHeight = 12;
// The stroke along row 2 and the line along row 9, from column 1 to 7; the box's
// border from (9, 2) to (14, 8), filled through the click at (11, 5).
constexpr int kStrokeRow = 2, kLineRow = 9, kFrom = 1, kTo = 7;
constexpr int kBoxLeft = 9, kBoxTop = 2, kBoxRight = 14, kBoxBottom = 8;

std::vector<unsigned char> boxImage()
{
    std::vector<unsigned char> rgba(size_t(kWidth) * kHeight * 4, 0);
    for (int y = kBoxTop; y <= kBoxBottom; ++y)
        for (int x = kBoxLeft; x <= kBoxRight; ++x)
            if (x == kBoxLeft || x == kBoxRight || y == kBoxTop || y == kBoxBottom) {
                unsigned char* p = rgba.data() + (size_t(y) * kWidth + x) * 4;
                p[2] = p[3] = 255;
            }
    return rgba;
}

// The pixels of the current cel's image over the canvas's 16 x 12, wherever it lies.
std::vector<unsigned char> canvasPixels(FavelApp& app)
{
    Cel* cel = app.getCurrentCel();
    const ImageData* image = cel ? cel->image() : nullptr;
    if (!image || !image->hasPixels())
        return {};
    const ImageData placed = image->remap(QMath::IVec2(0, 0), kWidth, kHeight);
    return std::vector<unsigned char>(placed.pixels, placed.pixels + placed.byteCount());
}

class PixelToolsProgram : public testsupport::AutosavedProgramTest {
protected:
    // Red paint at size 1; J the line tool, K the flood fill.
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        FavelApp& app = testsupport::setUpProgramDocument(kZoom, {});
        app.mForegroundColor = QMath::Vec4(1, 0, 0, 1);
        app.setBrushSize(1, true);
        Layer* layer = app.getLayer(app.getCurrentLayer());
        ASSERT_NE(layer, nullptr);
        layer->mStatic.pixelLayer = 1;
        Cel* cel = app.getCurrentCel();
        ASSERT_NE(cel, nullptr);
        cel->changeType(Cel::ImageCel);
        original = boxImage();
        ImageData image(original.data(), kWidth, kHeight, true);
        image.valid = true;
        cel->setImage(image);
        saveDocument(app, "pixels.fvd");
        testsupport::ProgramOnDisplay::useKeys("<Line>J</Line><FloodFill>K</FloodFill>");
    }


    // A drag along a row; midway runs before the release.
    void dragAlong(QRect canvas, int row, const std::function<void()>& midway)
    {
        const QPoint from = testsupport::cellOnScreen(canvas, kFrom, row), to = testsupport::cellOnScreen(canvas, kTo, row);
        x().moveTo(from.x(), from.y());
        x().button(1, true);
        for (int i = 1; i <= 12; ++i)
            x().moveTo(from.x() + (to.x() - from.x()) * i / 12, from.y());
        midway();
        x().button(1, false);
    }

    std::vector<unsigned char> original;
};

TEST_F(PixelToolsProgram, AStrokeALineAndAFillChangeOnlyTheirPixelsAndUndoToTheOriginal)
{
    ASSERT_NO_FATAL_FAILURE(startOnDocument());
    const QRect canvas = testsupport::findCanvas(x());
    ASSERT_FALSE(canvas.isNull()) << "no canvas window";
    ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();

    // The brush cursor inverts what lies under it: the box's blue border turns yellow
    // around the pointer, before anything was painted.
    const testsupport::Colour yellow{255, 255, 0};
    const QPoint hover = testsupport::cellOnScreen(canvas, kBoxLeft, 5), away = testsupport::cellOnScreen(canvas, 4, 11);
    const QRect around(hover - QPoint(3 * kZoom, 3 * kZoom), QSize(6 * kZoom, 6 * kZoom));
    x().moveTo(away.x(), away.y());
    const QImage without = testsupport::settledScreen(mDisplay, [](const QImage&) { return true; });
    x().moveTo(hover.x(), hover.y());
    const QImage with = testsupport::settledScreen(mDisplay, [&](const QImage& shot) {
        return testsupport::countPixels(shot, around, yellow, 60) >= kZoom * kZoom;
    });
    EXPECT_EQ(testsupport::countPixels(without, around, yellow, 60), 0);
    EXPECT_GE(testsupport::countPixels(with, around, yellow, 60), kZoom * kZoom) << "no brush cursor under the pointer";

    // The stroke shows along its row before the release.
    const QRect row(testsupport::cellOnScreen(canvas, kFrom, kStrokeRow) - QPoint(kZoom / 2, kZoom / 2),
                    testsupport::cellOnScreen(canvas, kTo, kStrokeRow) + QPoint(kZoom / 2, kZoom / 2));
    const QImage before = mDisplay.screenshot().copy(row);
    const auto changed = [&](const QImage& shot) {
        const QImage now = shot.copy(row);
        int count = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                count += now.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
        return count;
    };
    int during = 0;
    dragAlong(canvas, kStrokeRow, [&] {
        during = changed(testsupport::settledScreen(mDisplay, [&](const QImage& shot) { return changed(shot) > 200; }));
    });
    EXPECT_GT(during, 200) << "the stroke shown before its release";

    ASSERT_TRUE(mDisplay.pressUntil("j", "Used Akt shortcut for pressing J (Line)")) << output();
    dragAlong(canvas, kLineRow, [] {});
    ASSERT_TRUE(mDisplay.pressUntil("k", "Used Akt shortcut for pressing K (Flood Fill)")) << output();
    click(testsupport::cellOnScreen(canvas, 11, 5));

    const auto changedOnlyWhereDrawn = [&](FavelApp& app) {
        const std::vector<unsigned char> now = canvasPixels(app);
        if (now.size() != original.size())
            return false;
        int stroke = 0, line = 0, filled = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t at = (size_t(y) * kWidth + x) * 4;
                if (std::memcmp(&now[at], &original[at], 4) == 0)
                    continue;
                const bool inBox = x > kBoxLeft && x < kBoxRight && y > kBoxTop && y < kBoxBottom;
                // The brush's own size (the program's) reaches two pixels around the path.
                const bool alongStroke = std::abs(y - kStrokeRow) <= 2 && x >= kFrom - 3 && x <= kTo + 3;
                const bool alongLine = std::abs(y - kLineRow) <= 2 && x >= kFrom - 3 && x <= kTo + 3;
                if (!inBox && !alongStroke && !alongLine)
                    return false;
                stroke += alongStroke ? 1 : 0;
                line += alongLine ? 1 : 0;
                filled += inBox ? 1 : 0;
            }
        const int inside = (kBoxRight - kBoxLeft - 1) * (kBoxBottom - kBoxTop - 1);
        return stroke >= kTo - kFrom && line >= kTo - kFrom && filled == inside;
    };
    EXPECT_TRUE(autosavedWhere(changedOnlyWhereDrawn)) << output();

    for (int i = 0; i < 3; ++i) {
        x().key("Control_L", true);
        x().key("z", true);
        x().key("z", false);
        x().key("Control_L", false);
    }
    EXPECT_TRUE(autosavedWhere([&](FavelApp& app) { return canvasPixels(app) == original; })) << output();
}

} // namespace
