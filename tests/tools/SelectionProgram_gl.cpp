// The program in its own process on the X display, opened on a saved document with
// two painted cells: Select All, two nudges to the right and a horizontal flip from
// synthetic keys. The screen shows the marching ants and the cells where the same
// edits put them in this process, and the document the program autosaves holds them
// there.
#include "document/Cel.h"
#include "document/Favels.h"
#include "geometry/FavelDrawer.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::Colour;

using testsupport::PaintedCell;

constexpr PaintedCell kRed{4, 4, {230, 30, 30}};
constexpr PaintedCell kGreen{9, 6, {30, 200, 40}};
constexpr int kZoom = 24;
// The selected cells' colours pulse a little.
constexpr int kPulse = 30;

int countPixels(const QImage& screen, QRect area, Colour c) { return testsupport::countPixels(screen, area, c, 4); }

class SelectionProgram : public testsupport::AutosavedProgramTest {
protected:
    // A 16 x 12 transparent canvas at zoom 24, its centre in the middle of the view;
    // K flips.
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        saveDocument(testsupport::setUpProgramDocument(kZoom, {kRed, kGreen}), "cells.fvd");
        testsupport::ProgramOnDisplay::useKeys("<FlipHorizontal>K</FlipHorizontal>");
    }

    // The same edits in this process: where the painted cells float afterwards.
    static void editHere(QMath::IVec2& red, QMath::IVec2& green)
    {
        FavelApp& app = FavelApp::instance();
        app.selectAll(false, false);
        const QMath::Vec3 step = app.getCurrentDrawer()->rightMovement();
        for (int i = 0; i < 2; ++i)
            app.moveSelection(int(step.x), int(step.y), true, false);
        app.flipSelection(true, false);
        for (const Favel& f : app.getMoveBuffer()->favels) {
            if (f.color[3] == 255 && f.color[0] == kRed.colour.r)
                red = QMath::IVec2(f.x, f.y);
            if (f.color[3] == 255 && f.color[1] == kGreen.colour.g)
                green = QMath::IVec2(f.x, f.y);
        }
    }

    // The autosaved document, once it shows the cells where they were put; false when
    // it never did.
    bool autosavedWith(QMath::IVec2 red, QMath::IVec2 green)
    {
        const auto word = [](Colour c) { return 0xFF000000u | uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | uint32_t(c.r); };
        return autosavedWhere([&](FavelApp& app) {
            Cel* cel = app.getCurrentCel();
            return cel && cel->cellAt(red).colorWord() == word(kRed.colour) &&
                   cel->cellAt(green).colorWord() == word(kGreen.colour);
        });
    }
};

TEST_F(SelectionProgram, SelectAllNudgesAndAFlipFromTheKeysShowTheAntsAndAreSaved)
{
    QRect canvas;
    QImage before;
    ASSERT_NO_FATAL_FAILURE(startOnDocumentShowing(kRed.colour, canvas, &before));

    // The canvas has the keyboard once a key reaches it; then each key once.
    ASSERT_TRUE(mDisplay.pressUntil("space", "Used Akt shortcut for pressing Space")) << output();
    x().key("Control_L", true);
    x().key("a", true);
    x().key("a", false);
    x().key("Control_L", false);
    ASSERT_TRUE(mDisplay.waitForOutput("do action SelectAll")) << output();
    x().key("Right", true);
    x().key("Right", false);
    ASSERT_TRUE(mDisplay.waitForOutput("adding moveSelection undo state")) << output();
    x().key("Right", true);
    x().key("Right", false);
    x().key("k", true);
    x().key("k", false);
    ASSERT_TRUE(mDisplay.waitForOutput("do action FlipHorizontal")) << output();

    QMath::IVec2 red(-1, -1), green(-1, -1);
    editHere(red, green);
    ASSERT_NE(red, QMath::IVec2(kRed.x, kRed.y)) << "the edits move the red cell";
    ASSERT_NE(green, QMath::IVec2(-1, -1));
    const QPoint redThere = testsupport::cellOnScreen(canvas, red.x, red.y);
    const QPoint greenThere = testsupport::cellOnScreen(canvas, green.x, green.y);
    const auto at = [](const testsupport::ScreenPoint& p, QPoint q) {
        return p.count > 0 && std::abs(p.x - q.x()) <= 4 && std::abs(p.y - q.y()) <= 4;
    };
    const QImage screen = testsupport::settledScreen(mDisplay, [&](const QImage& shot) {
        return at(testsupport::centroid(shot, canvas, kRed.colour, kPulse), redThere) &&
               at(testsupport::centroid(shot, canvas, kGreen.colour, kPulse), greenThere);
    });
    const testsupport::ScreenPoint shownRed = testsupport::centroid(screen, canvas, kRed.colour, kPulse);
    EXPECT_NEAR(shownRed.x, redThere.x(), 4.0);
    EXPECT_NEAR(shownRed.y, redThere.y(), 4.0);
    const testsupport::ScreenPoint shownGreen = testsupport::centroid(screen, canvas, kGreen.colour, kPulse);
    EXPECT_NEAR(shownGreen.x, greenThere.x(), 4.0);
    EXPECT_NEAR(shownGreen.y, greenThere.y(), 4.0);
    // The ants: white dashes with black between them along the selection's border.
    const Colour white{255, 255, 255}, black{0, 0, 0};
    EXPECT_GT(countPixels(screen, canvas, white), countPixels(before, canvas, white) + 300);
    EXPECT_GT(countPixels(screen, canvas, black), countPixels(before, canvas, black) + 300);

    EXPECT_TRUE(autosavedWith(red, green)) << output();
}

} // namespace
