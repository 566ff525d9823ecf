// The program in its own process on the X display, driven by synthetic keys and
// mouse: a held key, a default binding undoing a stroke and one from the user's key
// file, the radial menu opened with the right button, and keys changed in the
// preferences that a restart keeps. The program's output shows what ran.
#include "support/OwnDisplayProgram.h"
#include "support/TestFiles.h"

#include <QDir>

namespace {

using ProgramKeys = testsupport::OwnDisplayProgram;

TEST_F(ProgramKeys, HoldingSpacePansUntilItIsReleased)
{
    start();
    ASSERT_TRUE(pressUntil("space", "Used Akt shortcut for pressing Space (Pan (Hold))")) << mOutput.toStdString();
    EXPECT_TRUE(waitForOutput("Used Akt shortcut for releasing Space (Pan (Hold))")) << mOutput.toStdString();
}

TEST_F(ProgramKeys, ABindingInTheKeyFileRunsItsAction)
{
    QDir().mkpath(QString::fromStdString(dataFolder()));
    testfiles::writeFile(dataFolder() + "keys.xml", "<CustomKeys><ColorSwap>K</ColorSwap></CustomKeys>");
    start();
    ASSERT_TRUE(pressUntil("k", "Used Akt shortcut for pressing K (Color Swap)")) << mOutput.toStdString();
    // Its old key is free again: X goes to the canvas, before Shift+B's action runs.
    mX->key("x", true);
    mX->key("x", false);
    mX->key("Shift_L", true);
    mX->key("b", true);
    mX->key("b", false);
    mX->key("Shift_L", false);
    ASSERT_TRUE(waitForOutput("Used Akt shortcut for pressing Shift+B (Cycle Brush Type)")) << mOutput.toStdString();
    EXPECT_FALSE(mOutput.contains("pressing X (")) << mOutput.toStdString();
}

TEST_F(ProgramKeys, ControlZUndoesAStroke)
{
    start();
    ASSERT_TRUE(pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << mOutput.toStdString();
    mX->moveTo(centreX() - 30, centreY());
    mX->button(1, true);
    for (int dx = -30; dx <= 30; dx += 5)
        mX->moveTo(centreX() + dx, centreY());
    mX->button(1, false);
    ASSERT_TRUE(waitForOutput("adding undo state (Paint)")) << mOutput.toStdString();
    mX->key("Control_L", true);
    mX->key("z", true);
    mX->key("z", false);
    mX->key("Control_L", false);
    ASSERT_TRUE(waitForOutput("Used Akt shortcut for pressing Ctrl+Z (Undo)")) << mOutput.toStdString();
    EXPECT_TRUE(waitForOutput("undo on cel")) << mOutput.toStdString();
}

TEST_F(ProgramKeys, ARightClickOpensTheRadialMenuAndAClickOnAnItemRunsIt)
{
    start();
    mX->button(3, true);
    mX->button(3, false);
    // The built-in menu's first action ring (radii 110 to 175) starts with Brush at 0 degrees.
    mX->moveTo(centreX() + 100, centreY());
    mX->moveTo(centreX() + 140, centreY());
    mX->button(1, true);
    mX->button(1, false);
    EXPECT_TRUE(waitForOutput("do action BrushAndCycle")) << mOutput.toStdString();
}

TEST_F(ProgramKeys, KeysReboundAndClearedInThePreferencesStaySoAfterARestart)
{
    start();
    // File, then its third entry, "Configure Keys...", until the dialog is there.
    const qint64 pid = mProgram->processId();
    for (int attempt = 0; attempt < 10 && !mX->focusWindowOf(pid, 480, 500); ++attempt) {
        mX->focusWindowOf(pid);
        mX->key("Escape", true);
        mX->key("Escape", false);
        mX->moveTo(mX->windowX() + 20, mX->windowY() + 10);
        mX->button(1, true);
        mX->button(1, false);
        for (const char* key : {"Down", "Down", "Down", "Return"}) {
            readFor(300);
            mX->key(key, true);
            mX->key(key, false);
        }
        readFor(500);
    }
    // Placed and shown before its rows are clicked.
    readFor(300);
    ASSERT_TRUE(mX->focusWindowOf(pid, 480, 500)) << "no preferences dialog";
    // The key list's rows, 17 pixels apart: File's entries below it once it is open.
    const int rowX = mX->windowX() + 46;
    auto rowY = [this](int row) { return mX->windowY() + 52 + 17 * row; };
    auto doubleClick = [this](int x, int y) {
        mX->moveTo(x, y);
        for (int i = 0; i < 2; ++i) {
            mX->button(1, true);
            mX->button(1, false);
        }
    };
    doubleClick(rowX, rowY(1));
    ASSERT_TRUE(waitForOutput("table item dub clicked:  File")) << mOutput.toStdString();
    doubleClick(rowX, rowY(2));
    ASSERT_TRUE(waitForOutput("table item dub clicked:  Export Image")) << mOutput.toStdString();
    mX->key("F9", true);
    mX->key("F9", false);
    ASSERT_TRUE(waitForOutput("This shortcut would be F9")) << mOutput.toStdString();
    doubleClick(rowX, rowY(5));
    ASSERT_TRUE(waitForOutput("table item dub clicked:  Export Again")) << mOutput.toStdString();
    mX->key("Delete", true);
    mX->key("Delete", false);
    ASSERT_TRUE(waitForOutput("This shortcut would be Del")) << mOutput.toStdString();

    mProgram->terminate();
    ASSERT_TRUE(mProgram->waitForFinished(kTimeoutMs));
    mOutput.clear();
    start();
    ASSERT_TRUE(pressUntil("F9", "Used Akt shortcut for pressing F9 (Export Image)")) << mOutput.toStdString();
    // Its default, Ctrl+Shift+E, no longer runs Export Again; F9 again marks the end.
    for (const char* key : {"Control_L", "Shift_L", "e"})
        mX->key(key, true);
    for (const char* key : {"e", "Shift_L", "Control_L"})
        mX->key(key, false);
    const QString marker = "Used Akt shortcut for pressing F9";
    const int before = mOutput.count(marker);
    mX->key("F9", true);
    mX->key("F9", false);
    QElapsedTimer clock;
    clock.start();
    while (mOutput.count(marker) == before && clock.elapsed() < kTimeoutMs) {
        mProgram->waitForReadyRead(200);
        mOutput += QString::fromLocal8Bit(mProgram->readAllStandardOutput());
    }
    ASSERT_GT(mOutput.count(marker), before) << mOutput.toStdString();
    EXPECT_TRUE(mOutput.contains("Found shortcut for ExportAgain:  \n")) << mOutput.toStdString();
    EXPECT_FALSE(mOutput.contains("(Export Again)")) << mOutput.toStdString();
}

} // namespace
