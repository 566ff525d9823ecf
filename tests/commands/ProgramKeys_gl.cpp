// The program in its own process on the X display, driven by synthetic keys and
// mouse: a held key, a default binding undoing a stroke and one from the user's key
// file. The canvas draws no cells yet, so the program's output shows what ran.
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

} // namespace
