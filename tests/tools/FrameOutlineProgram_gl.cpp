// The program in its own process on the X display, opened on a saved blank document:
// the frame tool drags a focus frame and the outline tool clicks the six edges of a
// cell, all by synthetic input. The screen shows the frame's handles and labels and
// the outline, and the document the program autosaves holds the frame and the ring
// of linked lines.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/OutlineMap.h"
#include "geometry/FavelDrawer.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using testsupport::Colour;

constexpr int kZoom = 24;
const QMath::IVec2 kRing{12, 5};
// The frame is dragged from the centre of one cell to the centre of another.
const QMath::IVec2 kFrameFrom{2, 2}, kFrameTo{7, 8};

using testsupport::countPixels;

// Pixels where red stands out: the ring, thin and blended over the dark canvas.
int countReddish(const QImage& screen, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = screen.pixel(x, y);
            n += qRed(p) - std::max(qGreen(p), qBlue(p)) > 50 ? 1 : 0;
        }
    return n;
}

class FrameOutlineProgram : public testsupport::AutosavedProgramTest {
protected:
    // A 16 x 12 blank canvas at zoom 24, its centre in the middle of the view.
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        FavelApp& app = testsupport::setUpProgramDocument(kZoom, {});
        app.mForegroundColor = QMath::Vec4(1, 0, 0, 1);
        saveDocument(app, "blank.fvd");
    }

    // A point inside a cell beside the middle of its edge slot, on the screen.
    static QPoint nearEdge(QRect canvas, QMath::IVec2 cell, int slot)
    {
        FavelDrawer& drawer = *FavelApp::instance().getCurrentDrawer();
        const QMath::Vec3 mid = (drawer.getFavelPoint(slot, cell.x, cell.y) + drawer.getFavelPoint(slot + 1, cell.x, cell.y)) * 0.5f;
        const QPoint c = testsupport::cellOnScreen(canvas, cell.x, cell.y);
        return c + QPoint(int(mid.x * kZoom * 0.7f), int(-mid.y * kZoom * 0.7f));
    }

    // The autosaved document once it holds a frame and the ring; false when it never did.
    bool autosavedWithFrameAndRing()
    {
        return autosavedWhere([](FavelApp& app) {
            const DocData::FocusFrame& f = app.getDocData().focusFrame;
            Cel* cel = app.getCurrentCel();
            if (f.x0 == f.x1 || f.y0 == f.y1 || !cel)
                return false;
            const auto it = cel->outlines.cells.find(kRing);
            if (it == cel->outlines.cells.end())
                return false;
            for (int slot = 0; slot < 6; ++slot) {
                const Outline& o = it->second.lines[slot];
                if (o.width == 0 || o.prevSlot == Outline::kNoSlot || o.nextSlot == Outline::kNoSlot)
                    return false;
            }
            return true;
        });
    }
};

TEST_F(FrameOutlineProgram, AFrameDraggedAndARingOfEdgesClickedAreShownAndSaved)
{
    ASSERT_NO_FATAL_FAILURE(startOnDocument());
    QImage screen = mDisplay.screenshot();
    ASSERT_FALSE(screen.isNull()) << "no screenshot";
    const QRect canvas = testsupport::findCanvas(x());
    const QImage before = testsupport::settledScreen(mDisplay, [](const QImage&) { return true; });

    ASSERT_TRUE(mDisplay.pressUntil("space", "Used Akt shortcut for pressing Space")) << output();
    x().key("o", true);
    x().key("o", false);
    ASSERT_TRUE(mDisplay.waitForOutput("Used Akt shortcut for pressing O")) << output();
    for (int slot = 0; slot < 6; ++slot)
        click(nearEdge(canvas, kRing, slot));
    ASSERT_TRUE(mDisplay.waitForOutput("Complete a loop!")) << output();

    // The frame tool shows its frame while it is in use: the drag comes last.
    x().key("f", true);
    x().key("f", false);
    ASSERT_TRUE(mDisplay.waitForOutput("Used Akt shortcut for pressing F")) << output();
    const QPoint from = testsupport::cellOnScreen(canvas, kFrameFrom.x, kFrameFrom.y);
    const QPoint to = testsupport::cellOnScreen(canvas, kFrameTo.x, kFrameTo.y);
    x().moveTo(from.x(), from.y());
    x().button(1, true);
    for (int i = 1; i <= 8; ++i)
        x().moveTo(from.x() + (to.x() - from.x()) * i / 8, from.y() + (to.y() - from.y()) * i / 8);
    x().button(1, false);
    // Away from the frame, so that the size label sits at its corner.
    x().moveTo(canvas.right() - 10, canvas.bottom() - 10);

    // The handles' dark and light greys, and the red ring, where there were none.
    const Colour dark{51, 51, 51}, light{153, 153, 153};
    const QRect frameBox = QRect(from, to).normalized().adjusted(-30, -30, 30, 30) & canvas;
    const QPoint ring = testsupport::cellOnScreen(canvas, kRing.x, kRing.y);
    const QRect ringBox(ring - QPoint(kZoom, kZoom), ring + QPoint(kZoom, kZoom));
    screen = testsupport::settledScreen(mDisplay, [&](const QImage& shot) {
        return countReddish(shot, ringBox) > countReddish(before, ringBox) + 30 &&
               countPixels(shot, frameBox, light, 6) > countPixels(before, frameBox, light, 6) + 20;
    });
    EXPECT_GT(countPixels(screen, frameBox, dark, 6), countPixels(before, frameBox, dark, 6) + 40);
    EXPECT_GT(countPixels(screen, frameBox, light, 6), countPixels(before, frameBox, light, 6) + 20);
    // The labels are light text on a dark shadow beside the frame's corner.
    const QRect labelBox(from + QPoint(0, 0), from + QPoint(120, 60));
    EXPECT_GT(countPixels(screen, labelBox & canvas, Colour{220, 220, 220}, 40),
              countPixels(before, labelBox & canvas, Colour{220, 220, 220}, 40) + 10);
    EXPECT_GT(countReddish(screen, ringBox), countReddish(before, ringBox) + 30);

    EXPECT_TRUE(autosavedWithFrameAndRing()) << output();
}

} // namespace
