// The program in its own process on the X display, opened on a saved blank cell
// document: the line tool and the simple shape tool, squared with Shift, are dragged
// by synthetic input. A screenshot mid-drag shows the shape's overlay, and the
// document the program autosaves holds the line's cells and a shape that lies
// inside the squared drag, its middle left unpainted.
#include "document/Cel.h"
#include "document/Favels.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::Colour;

constexpr int kZoom = 24;
constexpr int kRow = 2;
constexpr int kLineFrom = 2, kLineTo = 10;
// The shape is dragged from one cell to a cell below and to the right, less far down.
const QMath::IVec2 kShapeFrom{4, 5}, kShapeTo{11, 9};

class ShapesProgram : public testsupport::AutosavedProgramTest {
protected:
    // A 16 x 12 blank canvas at zoom 24, red paint; J the line tool, K the simple shape tool.
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        FavelApp& app = testsupport::setUpProgramDocument(kZoom, {});
        app.mForegroundColor = QMath::Vec4(1, 0, 0, 1);
        saveDocument(app, "blank.fvd");
        testsupport::ProgramOnDisplay::useKeys("<Line>J</Line><SimpleShape>K</SimpleShape>");
    }

    void dragHolding(QPoint from, QPoint to, const std::function<void()>& midway)
    {
        x().moveTo(from.x(), from.y());
        x().button(1, true);
        for (int i = 1; i <= 8; ++i) {
            x().moveTo(from.x() + (to.x() - from.x()) * i / 8, from.y() + (to.y() - from.y()) * i / 8);
            if (i == 6)
                midway();
        }
        x().button(1, false);
    }
};

TEST_F(ShapesProgram, ALineAndASquaredShapeAreDrawnWithAnOverlayAndSaved)
{
    ASSERT_NO_FATAL_FAILURE(startOnDocument());
    const QRect canvas = testsupport::findCanvas(x());
    ASSERT_FALSE(canvas.isNull()) << "no canvas window";
    ASSERT_TRUE(mDisplay.pressUntil("space", "Used Akt shortcut for pressing Space")) << output();

    ASSERT_NO_FATAL_FAILURE(useTool("j", "J"));
    dragHolding(testsupport::cellOnScreen(canvas, kLineFrom, kRow), testsupport::cellOnScreen(canvas, kLineTo, kRow), [] {});
    ASSERT_TRUE(mDisplay.waitForOutput("adding undo state (Paint)")) << output();

    ASSERT_NO_FATAL_FAILURE(useTool("k", "K"));
    const Colour yellow{255, 255, 0};
    const QImage before = mDisplay.screenshot();
    QImage during;
    x().key("Shift_L", true);
    dragHolding(testsupport::cellOnScreen(canvas, kShapeFrom.x, kShapeFrom.y),
                testsupport::cellOnScreen(canvas, kShapeTo.x, kShapeTo.y), [&] {
                    during = testsupport::settledScreen(mDisplay, [&](const QImage& shot) {
                        return testsupport::countPixels(shot, canvas, yellow, 40) > 40;
                    });
                });
    x().key("Shift_L", false);
    EXPECT_GT(testsupport::countPixels(during, canvas, yellow, 40), testsupport::countPixels(before, canvas, yellow, 40) + 40)
        << "the shape's outline over the canvas mid-drag";

    // The drag spans 7 columns and 4 rows; squared, the shape is as tall as it is wide.
    const int side = kShapeTo.x - kShapeFrom.x;
    EXPECT_TRUE(autosavedWhere([&](FavelApp& app) {
        Cel* cel = app.getCurrentCel();
        if (!cel)
            return false;
        for (int x = kLineFrom; x <= kLineTo; ++x)
            if (!cel->cellAt(QMath::IVec2(x, kRow)).isPainted())
                return false;
        int painted = 0, below = 0;
        for (int y = kRow + 2; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                if (!cel->cellAt(QMath::IVec2(x, y)).isPainted())
                    continue;
                ++painted;
                below += y > kShapeTo.y ? 1 : 0;
                if (x < kShapeFrom.x - 1 || x > kShapeTo.x + 1 || y < kShapeFrom.y - 1 || y > kShapeFrom.y + side + 1)
                    return false;
            }
        const QMath::IVec2 middle(kShapeFrom.x + side / 2, kShapeFrom.y + side / 2);
        return painted > side * 2 && below > 0 && !cel->cellAt(middle).isPainted();
    })) << output();
}

} // namespace
