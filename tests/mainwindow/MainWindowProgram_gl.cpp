// The built program's main window under a temporary home: how it starts and how it quits.
#include "support/CanvasScreen.h"
#include "support/ProgramOnDisplay.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

using testsupport::ProgramOnDisplay;

class MainWindowProgramTest : public testsupport::ProgramTest {};

// How many colours the screen shows inside the part of the area on the screen.
int coloursIn(const QImage& screen, const QRect& area)
{
    const QRect shown = area & screen.rect();
    std::set<QRgb> colours;
    for (int y = shown.top(); y <= shown.bottom(); ++y)
        for (int x = shown.left(); x <= shown.right(); ++x)
            colours.insert(screen.pixel(x, y));
    return int(colours.size());
}

// The window's child windows that pass the test, each once, in the order the server lists them.
std::vector<QRect> childrenWhere(const testsupport::FakeXInput& x, const std::function<bool(const QRect&)>& test)
{
    std::vector<QRect> found;
    for (const QRect& child : x.childWindows(8, 8))
        if (test(child) && std::find(found.begin(), found.end(), child) == found.end())
            found.push_back(child);
    return found;
}

// The display is 1280 x 1024, narrower and lower than the window's form.
TEST_F(MainWindowProgramTest, TheWindowIsFittedInsideTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QRect window(x().windowX(), x().windowY(), x().windowWidth(), x().windowHeight());
    EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(window)) << window.x() << ", " << window.y() << " "
                                                         << window.width() << " x " << window.height();
}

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
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "q"}, "Unattended dialog cancelled:  Save changes to "))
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

// The option hides the newer controls once the window is complete; given twice it hides
// them twice, and the program runs and quits as usual.
TEST_F(MainWindowProgramTest, TheHide26OptionTwiceLeavesAWorkingWindow)
{
    start({"--hide26", "--hide26", FAVELS_FIXTURES_DIR "/fvd/rich.fvd"});
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "q"}, "lockfile removal:  0")) << output();
    EXPECT_EQ(mDisplay.waitForExit(), 0) << output();
}

// The parts are found by their windows: the menu bar across the window's top, the
// tool column down its left side, the canvas, and the two panel containers stacked in
// the dock column right of the canvas; those with content show more than a plain fill.
TEST_F(MainWindowProgramTest, OneScreenshotShowsTheMenuBarToolColumnCanvasAndBothPanelContainers)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QRect window(x().windowX(), x().windowY(), x().windowWidth(), x().windowHeight());
    const QRect canvas = testsupport::findCanvas(x());
    ASSERT_FALSE(canvas.isNull());
    const QImage screen = testsupport::settledScreen(mDisplay, [](const QImage&) { return true; });
    ASSERT_FALSE(screen.isNull());

    const std::vector<QRect> menuBar = childrenWhere(x(), [&](const QRect& r) {
        return r.topLeft() == window.topLeft() && r.width() == window.width() && r.height() < 40;
    });
    const std::vector<QRect> column = childrenWhere(x(), [&](const QRect& r) {
        return r.left() == window.left() && r.width() < 80 && r.height() > window.height() / 2;
    });
    const std::vector<QRect> containers = childrenWhere(x(), [&](const QRect& r) {
        return r.left() > canvas.right() && r.width() > 200 && r.height() > 100 &&
               r.height() < window.height() / 2 + 100;
    });
    ASSERT_EQ(menuBar.size(), 1u);
    ASSERT_EQ(column.size(), 1u);
    ASSERT_EQ(containers.size(), 2u);
    EXPECT_LE(containers[0].bottom(), containers[1].top()) << "one container above the other";

    EXPECT_GT(coloursIn(screen, menuBar[0]), 8) << "the menu titles";
    EXPECT_GT(coloursIn(screen, column[0]), 8) << "the tool buttons";
    EXPECT_GT(coloursIn(screen, canvas), 2) << "the document on its background";
    EXPECT_GT(coloursIn(screen, containers[0]), 8) << "the docked panels' tabs and page";
    // The layer container below holds nothing until the layers panel docks there.
    EXPECT_GT((containers[1] & screen.rect()).height(), 100) << "the layer container on the screen";
    ASSERT_TRUE(mDisplay.stop());
}

} // namespace
