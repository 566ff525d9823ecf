// The developer's "Beta/Debug" menu: toggles of the render and brush debugging flags
// and one-shot diagnostics, and the self-tests it and the Help menu start.
#include "mainwindow/MainWindow.h"

#include "animation/Timeline.h"
#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/OutlineMap.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "panels/FloaterContainer.h"
#include "panels/StyleSheetEditor.h"
#include "panels/TykDockArea.h"
#include "render/FrameDriver.h"
#include "render/GLWidget.h"
#include "ui_MainWindow.h"

#include <QMenu>
#include <QMenuBar>

#include <cstdio>

namespace {

// Builds a menu from a table of texts and routes its entries back by those same texts: checkable
// entries reach the bool overload of debugMenuItem, the others the overload without arguments. The
// text is therefore the key that joins the menu table, the flag table and both dispatchers, so
// renaming an entry means changing it wherever it is compared. The flags live in FavelApp,
// FrameDriver and PixelBrush and are written in place through pointers. The profiler reset and the
// test runners at the end are started from here too.
FavelApp& app() { return FavelApp::instance(); }

// A toggle's flag, read for its initial check and set by the toggle.
bool* toggledFlag(const QString& text)
{
    FavelApp& a = app();
    FrameDriver& frames = a.frameDriver();
    // Holds addresses rather than values, so that one table serves both reading the initial check
    // and writing the toggle. For "Line-Splots" the caller gets &a.mLineSplots and changes the
    // application's own flag through it.
    const std::pair<const char*, bool*> flags[] = {
        {"Always do full redraw", &a.alwaysRedraw()},
        {"Show Debug Text", &a.mShowDebugText},
        {"Fast Compositing", &a.mFastCompositing},
        {"Line-Splots", &a.mLineSplots},
        {"Live NaNcer Screening", &frames.liveNaNScreening},
        {"Per Layer Effects", &frames.perLayerEffects},
        {"Show Draw Reports", &frames.showDrawReports},
        {"Tile Export Images", &a.mTileExportImages},
        {"Export-Quality Canvas", &frames.exportQualityCanvas},
        {"Subpixel Strokes", &a.mSubpixelStrokes},
        {"Show Pixel Stroke", &PixelBrush::showStrokeLines},
        {"Show Pixel Splots", &PixelBrush::showStrokeDots},
    };
    for (const auto& [name, flag] : flags)
        if (text == name)
            return flag;
    // Null means that no plain flag stands behind the text. "Debug Shader" and "Draw Debugging
    // Stuff" end here, as they are switched through setters; callers must test before
    // dereferencing.
    return nullptr;
}

QString senderText(const QObject* sender)
{
    // A call that doesn't come from a QAction's signal gives an empty text, which matches no
    // entry, so the dispatchers fall through to their "can't use" message.
    const auto* action = qobject_cast<const QAction*>(sender);
    return action ? action->text() : QString();
}

} // namespace

void MainWindow::setUpDebugMenu()
{
    std::printf("setting up debugger menu\n");
    QMenu* menu = new QMenu("Beta/Debug", ui->menuBar);
    menu->setObjectName("mTebTyku");
    // Toggles that start unchecked whatever their flag holds.
    const QStringList startOff = {"Debug Shader", "Draw Debugging Stuff", "Live NaNcer Screening",
                                  "Always do full redraw"};
    // The bool makes an entry checkable and picks the slot it is connected to. The order is the
    // menu's order, and the last entry matters for the shortcut below.
    const std::pair<const char*, bool> entries[] = {
        {"Show Beta Notes", false},      {"Show Draw Reports", true},     {"Perform All Unit Tests", false},
        {"Perform Script Unit Tests", false}, {"Reset Performance Profile", false}, {"Duplicate Timeline", false},
        {"Show Debug Text", true},       {"Subpixel Strokes", true},      {"Line-Splots", true},
        {"Show Pixel Stroke", true},     {"Show Pixel Splots", true},     {"Fast Compositing", true},
        {"Debug Shader", true},          {"Draw Debugging Stuff", true},  {"Tile Export Images", true},
        {"Export-Quality Canvas", true}, {"Live NaNcer Screening", true}, {"Partial Undo", false},
        {"Partial Redo", false},         {"Print Outline Data", false},   {"Always do full redraw", true},
        {"Fast Quit", false},
    };
    for (const auto& [text, toggle] : entries) {
        QAction* action = menu->addAction(text);
        action->setObjectName(text);
        if (!toggle) {
            connect(action, &QAction::triggered, this, qOverload<>(&MainWindow::debugMenuItem));
            continue;
        }
        action->setCheckable(true);
        const bool* flag = toggledFlag(text);
        // Only the check mark is set here; the flag keeps its value. With "Always do full redraw"
        // true, the entry still starts unchecked, and its first click sets true again. A text
        // without a flag starts unchecked too.
        action->setChecked(flag && !startOff.contains(text) && *flag);
        // Connected after setChecked, which would otherwise emit toggled for a flag that is on and
        // run the dispatcher during set-up, clearing the cache for "Subpixel Strokes".
        connect(action, &QAction::toggled, this, qOverload<bool>(&MainWindow::debugMenuItem));
    }
    // Belongs to whichever entry is last, at present "Fast Quit". An entry appended to the table
    // would take the shortcut over.
    menu->actions().constLast()->setShortcut(QKeySequence("Alt+Ctrl+Q"));
    ui->menuBar->addMenu(menu);
}

void MainWindow::debugMenuItem(bool on)
{
    const QString text = senderText(sender());
    Loggin::instance()(LOG_ECHO, "Set debug item %s to %i\n", text.toLocal8Bit().constData(), int(on));
    FavelApp& a = app();
    if (text == "Allow Shaders")
        a.setShadersDisabled(!on);
    else if (text == "Debug Shader")
        a.setShaderDebugMode(on);
    else if (text == "Draw Debugging Stuff")
        a.setShaderTestMode(on);
    else if (text == "Enable OpenGL Profiling") {
        // Switching on discards earlier measurements; switching off leaves them in place to be
        // read.
        if (on)
            quickprof::Profiler::instance().reset();
        a.mGLProfiling = on;
    } else if (bool* flag = toggledFlag(text)) {
        *flag = on;
        // This flag's change also clears the application's cache, after the flag has its new
        // value, so that what is cached from then on is made under it.
        if (text == "Subpixel Strokes")
            a.clearCache();
    } else
        std::printf("can't use debug menu item %s\n", text.toLocal8Bit().constData());
}

void MainWindow::debugMenuItem()
{
    const QString text = senderText(sender());
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Activate debug item %s\n", text.toLocal8Bit().constData());
    FavelApp& a = app();
    if (text == "Show Beta Notes")
        a.showBetaMessage();
    else if (text == "Perform All Unit Tests")
        runUnitTests(true);
    else if (text == "Perform Script Unit Tests")
        runScriptUnitTests();
    else if (text == "Reset Performance Profile")
        resetProfiler();
    else if (text == "Duplicate Timeline")
        a.duplicateTimeline();
    else if (text == "Partial Undo")
        a.undo(true);
    else if (text == "Partial Redo")
        a.redo(true);
    else if (text == "Print Outline Data") {
        // With no current cel there is nothing to print, and the entry does nothing.
        if (Cel* cel = a.getCurrentCel())
            cel->resolve()->outlines.printData();
    } else if (text == "Fast Quit")
        quitWithAutosave();
    else if (text == "Floating Window Info") {
        for (FloaterContainer* container : mFloatingWindows) {
            container->printInfo();
            container->fixDragon();
        }
        // isWindow() is false while the timeline sits inside another widget, so a docked timeline
        // prints 1.
        if (mTimeline)
            log(LOG_ECHO, "Timeline:  %i, %i (%i x %i).  Docked = %i\n", mTimeline->x(), mTimeline->y(),
                mTimeline->width(), mTimeline->height(), int(!mTimeline->isWindow()));
        if (TykDockArea* dock = mPanels.dockArea())
            dock->setPeeking(false);
    } else if (text == "Fix Timeline Dragon") {
        if (mTimeline)
            mTimeline->fixDragon();
    } else if (text == "Update Sample Previews")
        flagUpdateSamplePreviews();
    else if (text == "Show Stylesheet Editor") {
        if (mStyleSheetEditor)
            mStyleSheetEditor->show();
    } else if (text == "Fix Layers Size") {
        std::printf("Fix layers window height??\n");
        if (TykDockArea* dock = mPanels.dockArea())
            dock->fixLayersTabSize();
    } else if (text == "Export Binary Speedpaint...") {
        // The filter also preselected, so that the dialog offers the file name.
        const std::string filter = "Binary Speedpaint files (*.fvr)";
        const std::string path = Util::getSaveFileName("Entire filename for binary speedpaint",
                                                       Util::getDefaultSaveDir(false) + "/speedpaint.fvr", filter,
                                                       filter);
        if (!path.empty())
            app().mSpeedPaintLogger.writeFile(path);
    } else if (text == "Rebuild from Stored Speedpaint" || text == "Test Stored Speedpaint")
        mSelfTests.rebuildFromEventLog(Loggin::logDirectory(), text == "Test Stored Speedpaint",
                                       [this] { return askToSave(); });
    else
        std::printf("can't use debug menu item %s\n", text.toLocal8Bit().constData());
}

void MainWindow::resetProfiler()
{
    quickprof::Profiler& profiler = quickprof::Profiler::instance();
    // Taken before the reset at the end, which would leave nothing to summarise.
    const std::string summary = profiler.getSortedSummary(quickprof::PERCENT, 0.02f);
    profiler.setLevel(2);
    // A summary of 10000 bytes or more is left out of the log, but the profiler is reset all the
    // same.
    if (summary.size() <= 9999) {
        Loggin& log = Loggin::instance();
        log(LOG_ECHO, "\n\n__________________Profiler Reset!  Current Summary___________________\n\n");
        log(LOG_ECHO, "%s\n_____________________________________________________________________\n\n", summary.c_str());
    }
    profiler.reset();
}

void MainWindow::exportRenderPath() { app().exportRenderSteps(); }

void MainWindow::runUnitTests(bool andScript)
{
    SelfTests::Results results;
    // Makes the canvas's OpenGL context current before the image tests; without a canvas they
    // start with whatever context is current.
    if (mGLWidget)
        mGLWidget->makeCurrent();
    const bool ran = mSelfTests.runImageTests("Resources/tests", Loggin::logDirectory() + "/tests", this,
                                              mRenderTimer, results);
    // The script tests depend on the return value of runImageTests: false skips them even when
    // andScript is true. The GUI values are refreshed in either case.
    if (ran && andScript)
        runScriptUnitTests();
    Util::updateGUIValues(true);
}

void MainWindow::runScriptUnitTests()
{
    // This path is made absolute from the working directory, whereas the image tests get theirs
    // relative to it.
    mSelfTests.runScriptTests(Util::pwd() + "/Resources/tests/scripting/DoUnitTest.fvs");
}
