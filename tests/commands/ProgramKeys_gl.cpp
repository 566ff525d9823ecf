// The program in its own process on the X display, driven by synthetic keys and
// mouse: a held key, the Edit menu's key undoing a stroke, a binding from the user's key
// file, the radial menu opened with the right button, and keys changed in the
// preferences that a restart keeps. The program's output shows what ran.
#include "support/ProgramOnDisplay.h"
#include "support/WaitUntil.h"

#include <QImage>
#include <QRect>

namespace {

using ProgramKeys = testsupport::ProgramTest;

TEST_F(ProgramKeys, HoldingSpacePansUntilItIsReleased)
{
    start();
    ASSERT_TRUE(mDisplay.pressUntil("space", "Used Akt shortcut for pressing Space (Pan (Hold))")) << output();
    EXPECT_TRUE(mDisplay.waitForOutput("Used Akt shortcut for releasing Space (Pan (Hold))")) << output();
}

TEST_F(ProgramKeys, ABindingInTheKeyFileRunsItsAction)
{
    testsupport::ProgramOnDisplay::useKeys("<ColorSwap>K</ColorSwap>");
    start();
    ASSERT_TRUE(mDisplay.pressUntil("k", "Used Akt shortcut for pressing K (Color Swap)")) << output();
    // Its old key is free again: X goes to the canvas, before Shift+B's action runs.
    x().key("x", true);
    x().key("x", false);
    x().key("Shift_L", true);
    x().key("b", true);
    x().key("b", false);
    x().key("Shift_L", false);
    ASSERT_TRUE(mDisplay.waitForOutput("Used Akt shortcut for pressing Shift+B (Cycle Brush Type)")) << output();
    EXPECT_FALSE(mDisplay.output().contains("pressing X (")) << output();
}

TEST_F(ProgramKeys, ControlZUndoesAStroke)
{
    start();
    paintStrokeAcrossCentre();
    if (HasFatalFailure())
        return;
    // The Edit menu's Undo holds the key.
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "z"}, "Menu item:  actionUndoo")) << output();
    EXPECT_TRUE(mDisplay.waitForOutput("undo on cel")) << output();
}

TEST_F(ProgramKeys, ARightClickOpensTheRadialMenuAndAClickOnAnItemRunsIt)
{
    start();
    x().button(3, true);
    x().button(3, false);
    // The built-in menu's first action ring (radii 110 to 175) starts with Brush at 0 degrees.
    x().moveTo(mDisplay.centre().x() + 100, mDisplay.centre().y());
    x().moveTo(mDisplay.centre().x() + 140, mDisplay.centre().y());
    x().button(1, true);
    x().button(1, false);
    EXPECT_TRUE(mDisplay.waitForOutput("do action BrushAndCycle")) << output();
}

TEST_F(ProgramKeys, KeysReboundAndClearedInThePreferencesStaySoAfterARestart)
{
    start();
    // File, then "Configure Keys...", fourteen steps down past the disabled entries, until the
    // program takes the entry: keys that come before the menu opens go to the canvas. Each
    // walk gives the program time to take it, so that the next walk's Escape closes no dialog.
    const qint64 pid = mDisplay.processId();
    const QImage beforeDialog = mDisplay.screenshot();
    const int walked = mDisplay.output().size();
    const QString configure = "Menu item:  actionConfigure_Keys";
    const auto taken = [&] { return mDisplay.output().indexOf(configure, walked) >= 0; };
    for (int attempt = 0; attempt < 5 && !taken(); ++attempt) {
        x().focusWindowOf(pid);
        x().key("Escape", true);
        x().key("Escape", false);
        clickInWindow(20, 10);
        for (int entry = 0; entry < 14; ++entry)
            pressKeys({"Down"});
        pressKeys({"Return"});
        mDisplay.waitForOutput(configure, 10000, walked);
    }
    ASSERT_TRUE(taken()) << output();
    // A click reaches a row once the dialog stands in its place (it opens at the
    // screen's corner first) with the rows' names drawn, the same in two looks in a row.
    const auto namesIn = [](const QImage& rows) {
        int differing = 0;
        for (int row = 0; row < rows.height(); ++row)
            for (int column = 0; column < rows.width(); ++column)
                differing += rows.pixel(column, row) != rows.pixel(0, 0);
        return differing > 20;
    };
    QRect lastRows;
    QImage lastShot;
    const bool shown = testsupport::waitUntil([&] {
        if (!x().focusWindowOf(pid, 480, 500))
            return false;
        const QRect rows(x().windowX() + 26, x().windowY() + 44, 200, 17 * 3);
        const QImage shot = mDisplay.screenshot().copy(rows);
        const bool settled = rows == lastRows && shot == lastShot && shot != beforeDialog.copy(rows) && namesIn(shot);
        lastRows = rows;
        lastShot = shot;
        return settled;
    }, 60000);
    ASSERT_TRUE(shown) << "no preferences dialog showing its key list";
    // The key list's rows, 17 pixels apart: File's entries below it once it is open.
    const int rowX = x().windowX() + 46;
    auto rowY = [this](int row) { return x().windowY() + 52 + 17 * row; };
    auto doubleClick = [this](int atX, int atY) {
        x().moveTo(atX, atY);
        for (int i = 0; i < 2; ++i) {
            x().button(1, true);
            x().button(1, false);
        }
    };
    doubleClick(rowX, rowY(1));
    ASSERT_TRUE(mDisplay.waitForOutput("table item dub clicked:  File")) << output();
    doubleClick(rowX, rowY(2));
    ASSERT_TRUE(mDisplay.waitForOutput("table item dub clicked:  Export Image")) << output();
    x().key("F9", true);
    x().key("F9", false);
    ASSERT_TRUE(mDisplay.waitForOutput("This shortcut would be F9")) << output();
    doubleClick(rowX, rowY(5));
    ASSERT_TRUE(mDisplay.waitForOutput("table item dub clicked:  Export Again")) << output();
    x().key("Delete", true);
    x().key("Delete", false);
    ASSERT_TRUE(mDisplay.waitForOutput("This shortcut would be Del")) << output();

    ASSERT_TRUE(mDisplay.stop());
    start();
    // Each Export Image opens the export's file dialog, which Escape closes again.
    ASSERT_TRUE(mDisplay.pressUntil("F9", "do action ExportImage")) << output();
    ASSERT_TRUE(mDisplay.pressUntil("Escape", "got export name \n")) << output();
    // Its default, Ctrl+Shift+E, no longer runs Export Again; F9 again marks the end.
    for (const char* key : {"Control_L", "Shift_L", "e"})
        x().key(key, true);
    for (const char* key : {"e", "Shift_L", "Control_L"})
        x().key(key, false);
    const QString marker = "do action ExportImage";
    const int from = mDisplay.output().size();
    x().key("F9", true);
    x().key("F9", false);
    ASSERT_TRUE(mDisplay.waitForOutput(marker, testsupport::ProgramOnDisplay::kTimeoutMs, from)) << output();
    EXPECT_TRUE(mDisplay.output().contains("Found shortcut for ExportAgain:  \n")) << output();
    EXPECT_FALSE(mDisplay.output().contains("(Export Again)")) << output();
}

} // namespace
