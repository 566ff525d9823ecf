// The built program's main window under a temporary home: how it starts and how it quits.
#include "support/ProgramOnDisplay.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

using testsupport::ProgramOnDisplay;

class MainWindowProgramTest : public testsupport::ProgramTest {};

TEST_F(MainWindowProgramTest, FileQuitEndsWithSuccessAfterTheLockFileIsGone)
{
    start();
    const QString lockFile = QString::fromStdString(ProgramOnDisplay::dataFolder()) + "favels-lockfile";
    ASSERT_TRUE(QFileInfo::exists(lockFile));
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "q"}, "lockfile removal:  0")) << output();
    EXPECT_EQ(mDisplay.waitForExit(), 0) << output();
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}

// Unattended, the question about unsaved changes is answered with Cancel.
TEST_F(MainWindowProgramTest, QuitWithUnsavedChangesCancelledKeepsTheProgramRunning)
{
    start();
    ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();
    x().button(1, true);
    for (int dx = 0; dx <= 30; dx += 5)
        x().moveTo(mDisplay.centre().x() + dx, mDisplay.centre().y());
    x().button(1, false);
    ASSERT_TRUE(mDisplay.waitForOutput("adding undo state (Paint)")) << output();
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "q"}, "Unattended dialog cancelled:  The open document has unsaved"))
        << output();
    const int from = mDisplay.output().size();
    ASSERT_TRUE(mDisplay.pressUntil("e", "Used Akt shortcut for pressing E")) << output();
    EXPECT_FALSE(mDisplay.output().mid(from).contains("lockfile removal")) << output();
}

// The New File dialog is answered with Cancel in unattended runs, which the output
// reports by its title.
TEST_F(MainWindowProgramTest, ADocumentArgumentOpensInPlaceOfTheNewFileDialog)
{
    const QString askedForNewFile = "Unattended dialog cancelled:  New File";
    start();
    EXPECT_TRUE(mDisplay.output().contains(askedForNewFile)) << output();
    ASSERT_TRUE(mDisplay.stop());

    start({FAVELS_FIXTURES_DIR "/fvd/rich.fvd"});
    EXPECT_TRUE(mDisplay.output().contains("This file is ")) << output();
    EXPECT_FALSE(mDisplay.output().contains(askedForNewFile)) << output();
}

} // namespace
