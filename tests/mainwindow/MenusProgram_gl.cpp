// The built program's menus driven with the mouse and keys on a display of its own:
// a Layers command undone from the Edit menu's entry that names it, Open Recent and
// the open File menu.
#include "support/CanvasScreen.h"
#include "support/ProgramOnDisplay.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class MenusProgram : public testsupport::ProgramTest {
protected:
    static constexpr int kWait = testsupport::ProgramOnDisplay::kTimeoutMs;
};

TEST_F(MenusProgram, NewLayerFromTheLayersMenuIsTakenBackByEditUndo)
{
    start();
    // File, Edit, Select, View, Layers; a menu opened by moving to it has its first
    // entry, New Layer, chosen.
    walkMenus({"Right", "Right", "Right", "Right", "Return"});
    ASSERT_TRUE(mDisplay.waitForOutput("Menu item:  actionNew_Layer")) << output();
    const int chosen = mDisplay.output().lastIndexOf("Menu item:  actionNew_Layer");
    ASSERT_TRUE(mDisplay.waitForOutput("do action NewLayerFavel", kWait, chosen)) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("adding undo state (Add Layer)", kWait, chosen)) << output();
    const int added = mDisplay.output().size();
    // Edit's first entry is Undo.
    walkMenus({"Right", "Return"});
    ASSERT_TRUE(mDisplay.waitForOutput("Menu item:  actionUndoo", kWait, added)) << output();
    EXPECT_TRUE(mDisplay.waitForOutput("undo on cel", kWait, added)) << output();
    EXPECT_TRUE(mDisplay.waitForOutput("Deleting layer 1", kWait, added)) << output();
    // What the entry read when it was chosen, which the log file keeps from the
    // program's next tick on.
    const QString logPath = QString::fromStdString(testsupport::ProgramOnDisplay::dataFolder() + "favels-log.txt");
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            QFile log(logPath);
            return log.open(QIODevice::ReadOnly) && log.readAll().contains("Menu item text:  Undo Add Layer\n");
        },
        kWait));
}

TEST_F(MenusProgram, OpenRecentOpensTheDocumentOpenedBefore)
{
    const QString document = testsupport::tempHome() + "/art/Recent Sky.fvd";
    QDir().mkpath(testsupport::tempHome() + "/art");
    ASSERT_TRUE(QFile::copy(FAVELS_FIXTURES_DIR "/fvd/rich.fvd", document));
    start({document});
    ASSERT_TRUE(mDisplay.stop());

    start();
    // New, Open, Open Recent; its first entry is the document.
    walkMenus({"Down", "Down", "Down", "Right", "Return"});
    EXPECT_TRUE(mDisplay.waitForOutput("Opening recent item Recent Sky.fvd")) << output();
    EXPECT_TRUE(mDisplay.waitForOutput("This file is ")) << output();
}

TEST_F(MenusProgram, TheOpenFileMenuShowsOverTheWindow)
{
    start();
    const QImage before = mDisplay.screenshot();
    walkMenus({});
    // The menu hangs below its title over the canvas's margin, the pixels there its own.
    const QRect below(x().windowX() + 60, x().windowY() + 100, 200, 250);
    const QImage open =
        mDisplay.screenshotShowing([&](const QImage& s) { return testsupport::coveredSince(s, before, below); });
    ASSERT_FALSE(open.isNull());
    const char* dir = std::getenv("FAVELS_TEST_BINARY_DIR");
    open.save(QString::fromLocal8Bit(dir ? dir : ".") + "/menus-open-file-menu.png");
    EXPECT_NE(open, before);
}

} // namespace
