// The About screen, the legal notices and the debug menu on the real main window.
#include "LiveWindow.h"
#include "mainwindow/MainWindow.h"

#include "brush/PixelBrush.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "panels/AwesomeScreen.h"
#include "render/FrameDriver.h"
#include "render/GLResources.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Triggers the logo button, menu actions and debug entries, then checks what is visible, printed,
// written or set. The window and the application are shared, so a test that changes render flags
// puts them back. Dialogs that would wait for a user are met by a ModalAnswerer, which has to
// exist before the action is triggered. Several tests wire an action of their own to
// debugMenuItem, which has two overloads: one without an argument for triggered entries, one with
// a bool for toggled ones.
class AboutAndDebugTest : public WindowSuite<::testing::Test> {
protected:
    static FavelApp& app() { return FavelApp::instance(); }
    // The pointer is tested first, as there may be no screen yet; that counts as not showing.
    static bool aboutShows() { return window().mAwesomeScreen && window().mAwesomeScreen->isVisible(); }

};

TEST_F(AboutAndDebugTest, ALogoClickWhileTheScreenShowsDoesNotReopenIt)
{
    QToolButton* logo = window().form().mFavelButton;
    logo->click();
    ASSERT_TRUE(aboutShows());
    EXPECT_FALSE(window().mAwesomeScreen->pixmap().isNull()) << "the credits picture";
    // click() moves no focus, so the screen stays up here and the second click can be seen to
    // leave it alone.
    logo->click();
    EXPECT_TRUE(aboutShows()) << "left to the focus loss, which closes it";
    // Does by hand what the loss of focus would do.
    window().hideAwesomeScreen();
    EXPECT_FALSE(aboutShows());
    logo->click();
    EXPECT_TRUE(aboutShows()) << "the next click opens it again";
    window().form().actionAbout_Favels->trigger();
    EXPECT_FALSE(aboutShows()) << "the About entry closes the open screen";
}

TEST_F(AboutAndDebugTest, OnlyEscapeReturnAndEnterCloseTheAboutScreen)
{
    const struct {
        int key;
        bool closes;
    } cases[] = {{Qt::Key_Escape, true}, {Qt::Key_Return, true}, {Qt::Key_Enter, true},
                 {Qt::Key_Space, false}, {Qt::Key_A, false},     {Qt::Key_Tab, false}};
    // A screen of the test's own, shown anew for each key because the closing keys hide it.
    AwesomeScreen about;
    for (const auto& c : cases) {
        about.show();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        // Delivered straight to the widget, so the result does not depend on which window has the
        // keyboard focus.
        QApplication::sendEvent(&about, &press);
        EXPECT_EQ(about.isVisible(), !c.closes) << c.key;
    }
}

TEST_F(AboutAndDebugTest, LegalStuffShowsTheNoticesOfEveryLinkedPackage)
{
    testsupport::ModalAnswerer answerer;
    QString notices;
    // Runs while the dialog is open. The text is copied out so that it can be checked after the
    // dialog is gone; without the browser it stays empty and every package below fails.
    answerer.setInspector([&](QDialog& dialog) {
        if (auto* browser = dialog.findChild<QTextBrowser*>("textBrowser"))
            notices = browser->toPlainText();
        EXPECT_EQ(dialog.windowTitle(), "Legal Stuff");
    });
    window().form().actionLegal_Stuff->trigger();
    ASSERT_EQ(answerer.dialogsSeen(), 1);
    for (const char* package : {"Qt 5", "ImageMagick", "TinyXML", "GLEW", "GLU", "zlib", "libpng", "giflib"})
        EXPECT_TRUE(notices.contains(package)) << package;
}

TEST_F(AboutAndDebugTest, EachDebugToggleStartsFromItsFlagAndSetsIt)
{
    // The menu must be missing now, or the entries found later might not be the ones built from
    // the flags set below.
    ASSERT_EQ(window().form().menuBar->findChild<QMenu*>("mTebTyku"), nullptr) << "start-up leaves it out";
    // The text doubles as the object name by which the entry is found, and flag points at the
    // variable the entry must show and change.
    struct Case {
        const char* text;
        bool* flag;
    };
    // The flags those who act on them read.
    FrameDriver& frames = app().frameDriver();
    const Case cases[] = {
        {"Show Draw Reports", &frames.showDrawReports},   {"Show Debug Text", &app().mShowDebugText},
        {"Subpixel Strokes", &app().mSubpixelStrokes},    {"Line-Splots", &app().mLineSplots},
        {"Show Pixel Stroke", &PixelBrush::showStrokeLines}, {"Show Pixel Splots", &PixelBrush::showStrokeDots},
        {"Fast Compositing", &app().mFastCompositing},    {"Tile Export Images", &app().mTileExportImages},
        {"Export-Quality Canvas", &frames.exportQualityCanvas},
    };
    // The render reads some of them: the next tests find them as they were.
    std::vector<bool> saved;
    for (const Case& c : cases)
        saved.push_back(*c.flag);
    // A failed ASSERT returns early from the test, so the flags are restored by a guard and not by
    // lines at the end.
    const auto restore = qScopeGuard([&] {
        for (size_t i = 0; i < saved.size(); ++i)
            *cases[i].flag = saved[i];
    });
    // Flags alternate, on for Show Draw Reports, off for Show Debug Text and so on, so a menu
    // whose entries all start the same way fails.
    bool start = true;
    for (const Case& c : cases) {
        *c.flag = start;
        start = !start;
    }
    // On beforehand, so that the entry's unchecked start below cannot come from reading the flag.
    // The flags are set before the menu is built, as its entries take their state from them then.
    app().alwaysRedraw() = true;
    window().setUpDebugMenu();
    QMenu* menu = window().form().menuBar->findChild<QMenu*>("mTebTyku");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Beta/Debug");
    auto entry = [menu](const char* text) { return menu->findChild<QAction*>(text); };
    for (const Case& c : cases) {
        QAction* action = entry(c.text);
        ASSERT_NE(action, nullptr) << c.text;
        // Read before the toggle, which overwrites it.
        const bool was = *c.flag;
        EXPECT_EQ(action->isChecked(), was) << c.text;
        action->toggle();
        EXPECT_EQ(*c.flag, !was) << c.text;
    }
    QAction* fullRedraw = entry("Always do full redraw");
    EXPECT_FALSE(fullRedraw->isChecked()) << "starts off whatever its flag";
    fullRedraw->toggle();
    EXPECT_TRUE(app().alwaysRedraw());
    fullRedraw->toggle();
    EXPECT_FALSE(app().alwaysRedraw());
    EXPECT_EQ(menu->actions().constLast()->shortcut(), QKeySequence("Alt+Ctrl+Q"));
    // Takes the menu off the bar again, as the test found it.
    delete menu;
}

// "Per Layer Effects" has no entry of its own; the handler takes it by name.
TEST_F(AboutAndDebugTest, TheViewsRenderFollowsThePerLayerEffectsAndExportQualityToggles)
{
    FrameDriver& frames = app().frameDriver();
    const bool perLayer = frames.perLayerEffects, exportQuality = frames.exportQualityCanvas;
    // Both start off to match the two unchecked actions below.
    frames.perLayerEffects = frames.exportQualityCanvas = false;
    QAction effects("Per Layer Effects");
    QAction quality("Export-Quality Canvas");
    for (QAction* toggle : {&effects, &quality}) {
        // Only a checkable action emits toggled.
        toggle->setCheckable(true);
        QObject::connect(toggle, &QAction::toggled, &window(), qOverload<bool>(&MainWindow::debugMenuItem));
    }
    // On comes first: the actions start unchecked, and setting them to off would emit nothing.
    for (const bool on : {true, false}) {
        effects.setChecked(on);
        quality.setChecked(on);
        const RenderData view = app().getCurrentRenderData();
        // Per Layer Effects selects the post-effect mode, 1 or 0, and Export-Quality Canvas
        // decides fullRender.
        EXPECT_EQ(view.postEffectMode, on ? 1 : 0);
        EXPECT_EQ(view.fullRender, on);
    }
    frames.perLayerEffects = perLayer;
    frames.exportQualityCanvas = exportQuality;
}

TEST_F(AboutAndDebugTest, AnUnknownDebugEntryIsPrintedAndIgnored)
{
    QAction once("Make Coffee");
    // One entry of each sort, so that both overloads meet a text they do not know.
    QAction toggle("Brew Tea");
    toggle.setCheckable(true);
    QObject::connect(&once, &QAction::triggered, &window(), qOverload<>(&MainWindow::debugMenuItem));
    QObject::connect(&toggle, &QAction::toggled, &window(), qOverload<bool>(&MainWindow::debugMenuItem));
    testing::internal::CaptureStdout();
    once.trigger();
    toggle.toggle();
    // Empties the stdio buffer into the capture before it is read.
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("can't use debug menu item Make Coffee\n"), std::string::npos);
    EXPECT_NE(printed.find("can't use debug menu item Brew Tea\n"), std::string::npos);
}

TEST_F(AboutAndDebugTest, TheBinarySpeedpaintExportAsksForItsFile)
{
    QAction entry("Export Binary Speedpaint...");
    QObject::connect(&entry, &QAction::triggered, &window(), qOverload<>(&MainWindow::debugMenuItem));
    testsupport::ModalAnswerer answerer;
    // The first round answers with no file, as a cancelled dialog does; the second names one. Both
    // must ask, hence two requests.
    for (const QString& chosen : {QString(), QString::fromStdString(testfiles::inHome("chosen.fvr"))}) {
        answerer.setFiles(chosen.isEmpty() ? QStringList() : QStringList{chosen});
        entry.trigger();
    }
    // Nothing records speed-paint events, so the file holds the record count 0 alone.
    EXPECT_EQ(testfiles::readFile(testfiles::inHome("chosen.fvr")), std::string(4, '\0'));
    ASSERT_EQ(answerer.fileRequests().size(), 2u);
    // The request of the cancelled round, with the name the program itself suggests.
    const Util::FileDialogRequest& request = answerer.fileRequests().front();
    EXPECT_EQ(request.kind, Util::FileDialogRequest::Save);
    EXPECT_EQ(request.caption, "Entire filename for binary speedpaint");
    EXPECT_TRUE(request.path.endsWith("/speedpaint.fvr")) << request.path.toStdString();
    EXPECT_EQ(request.filters, "Binary Speedpaint files (*.fvr)");
}

// Without a script interpreter both entries keep the log in the log folder and stop.
TEST_F(AboutAndDebugTest, TheStoredSpeedpaintEntriesStopWithoutAnInterpreter)
{
    const std::string script = Loggin::logDirectory() + "/tempSpeedpaint.fvs";
    for (const char* text : {"Rebuild from Stored Speedpaint", "Test Stored Speedpaint"}) {
        // Removed before each entry, so that a file left by the previous one cannot pass for this
        // one's.
        QFile::remove(QString::fromStdString(script));
        app().mScripting.restoreLog("\n<t=0.000> NewFile\n<t=0.100> SelectAll");
        // Read back instead of reusing the literal, so the comparison holds however the log stores
        // what it was given.
        const std::string before = app().mScripting.log();
        QAction entry(text);
        QObject::connect(&entry, &QAction::triggered, &window(), qOverload<>(&MainWindow::debugMenuItem));
        testsupport::ModalAnswerer answerer;
        entry.trigger();
        // The file has the whole log, and the log itself is neither emptied nor added to.
        EXPECT_EQ(testfiles::readFile(script), before) << text;
        EXPECT_EQ(app().mScripting.log(), before) << text;
    }
}

} // namespace
