/*
 * Builds the main window and carries it through start-up, quitting and destruction. The
 * constructor makes the form, canvas, menus, timers and pages in a fixed order around FavelApp's
 * early and full initialisation; showFirstTime later settles which document comes up, and
 * finishInit completes the containers and docks. Closing the window leads to hitQuit, which asks
 * about unsaved work, while quitWithAutosave saves without asking. Both end in finishQuit, which
 * sets gQuitting, stops the timers, has the application store its state and ends the event loop.
 */
#include "mainwindow/MainWindow.h"

#include "animation/Timeline.h"
#include "color/ColorPicker.h"
#include "brush/BrushTopWidget.h"
#include "commands/Akt.h"
#include "commands/PrefsWidget.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Profiler.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/Settings.h"
#include "foundation/UtilWidgets.h"
#include "geometry/FavelDrawer.h"
#include "io/ExportSettingsPrompt.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ScriptMenu.h"
#include "mainwindow/Startup.h"
#include "mainwindow/ToolOptionsStrip.h"
#include "mainwindow/VersionSetup.h"
#include "modes/RenderOptions.h"
#include "panels/AwesomeScreen.h"
#include "panels/ButtonPictures.h"
#include "panels/FFGItem.h"
#include "panels/FloaterContainer.h"
#include "panels/GlowWidget.h"
#include "panels/GridWidget.h"
#include "panels/NewFileDialog.h"
#include "panels/StyleSheetEditor.h"
#include "panels/TykDockArea.h"
#include "render/GLWidget.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <exception>

bool gQuitting = false;
bool gShowShapeTab = false;

namespace {

// Not an owner. The constructor sets it before the form is built, and the destructor clears it
// after the child widgets are gone.
MainWindow* gMainWindow = nullptr;

// Construction's progress in the log, by fixed labels.
void checkpoint(int line)
{
    Loggin::instance()(LOG_INFO, "setup line %i: time %f\n", line, Loggin::getCurrentTime());
}

// A window wider or taller than the screens' available area (without the desktop's
// panels) allows, less the 100 pixels it is placed from their corner, is shrunk to fit it.
void fitToScreens(QWidget& window)
{
    // The rectangle spans all screens of the virtual desktop. QRect::right() is the last pixel
    // inside it, hence the + 1: with an available area of 1920 by 1040 at the origin, right() is
    // 1919 and the limits are 1820 by 940.
    const QRect area = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    const int width = area.right() + 1 - 100, height = area.bottom() + 1 - 100;
    std::printf("screen size:  %i, %i\n", area.right() + 1, area.bottom() + 1);
    // The width is settled first, because the height step below passes window.width() back in and
    // so keeps the narrowed value.
    if (window.width() > width)
        window.resize(width, window.height());
    if (window.height() <= height)
        return;
    std::printf("window too big!\n");
    window.resize(window.width(), height);
}

} // namespace

MainWindow* MainWindow::getMW() { return gMainWindow; }

// The order matters: the model's early set-up before the form, the form (and with it
// the canvas) before the model's full set-up, the model's tools and modes before the
// menus, tool options and pages that show them.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui_MainWindow>()), mFiles(FavelApp::instance(), mFileHost),
      mImports(FavelApp::instance(), importWindow()), mColorPickers(this, &FavelApp::instance().screenPickers())
{
    ScopedBlock block("MainWindow");
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Favels was compiled with QT Version %s, and is running with QT Version %s\n", QT_VERSION_STR,
        qVersion());
    FavelApp& app = FavelApp::instance();
    app.earlyInit();
    log(LOG_ECHO, "Initing main window at %f\n", Loggin::getCurrentTime());
    // Set before the form is built, so that code reached from setupMainForm already gets this
    // window from getMW().
    gMainWindow = this;
    // mColorTarget is a reference to mColorPickers.mColorPickerClient, so this assignment makes
    // the window the picker's client in the host itself.
    mColorTarget = this;
    log(LOG_INFO, "Preparing to init the main window UI: time %f\n", Loggin::getCurrentTime());
    // A failed form ends the program here. std::exit does not unwind the stack, so the half-built
    // window's destructor does not run.
    try {
        setupMainForm(*this, mPanels, *ui);
    } catch (const std::exception&) {
        log(LOG_ERROR, "Caught an exception while setting up the UI!\n");
        std::exit(EXIT_FAILURE);
    }
    mGLWidget = ui->mGLWidget;
    mGLWidget->setHost(&mCanvasHost);
    checkpoint(253);
    checkpoint(257);
    // The first call creates the picker, and the use of mColorPicker just below depends on it.
    showColorPicker(false, false);
    checkpoint(259);
    mColorPicker->hide();
    checkpoint(261);
    app.init();
    checkpoint(271);
    setupMenuBar();
    connectForm();
    checkpoint(322);
    // Timeouts arrive only while events are processed, so starting the timers here does not by
    // itself run their slots in the middle of the construction that follows.
    mRenderTimer = new QTimer(this);
    connect(mRenderTimer, &QTimer::timeout, this, &MainWindow::renderNextFrame);
    mRenderTimer->start(100);
    mTickTimer = new QTimer(this);
    // MainWindow::update hides QWidget::update: the name means the periodic tick here, not a
    // request to repaint the window.
    connect(mTickTimer, &QTimer::timeout, this, &MainWindow::update);
    mTickTimer->start(10);
    setupCursors();
    for (int line : {333, 336, 340})
        checkpoint(line);
    connectPanels();
    createPages();
    // Without this grab Qt sends the window no pinch gestures, and gestureEvent would have none to
    // zoom by.
    grabGesture(Qt::PinchGesture);
    checkpoint(382);
    mStyleSheetEditor = new StyleSheetEditor(*this, this);
    {
        // The window's sheet is set once, with the pictures of the tool column.
        const ButtonPictures::Batch pictures;
        reloadStyleSheet();
        setupToolOptionsWindow();
    }
    app.setTool(FavelApp::PAINT);
    ui->actionSave_Stylesheet->setEnabled(false);
    ui->actionReload_Stylesheet->setEnabled(false);
    reloadGUIValues(true);
    mGlowWidget->updateGlowImage();
    checkpoint(402);
    fitToScreens(*this);
    quickprof::Profiler& profiler = quickprof::Profiler::instance();
    profiler.endCycle();
    log(LOG_ECHO, "Startup profile:%s\n", profiler.getSortedSummary(quickprof::PERCENT, 0.02f).c_str());
    // The same 100 pixels that fitToScreens subtracts from the available area. Change the two
    // together, or a window shrunk to fit will no longer end at the area's edge.
    move(100, 100);
    checkRequiredFiles();
    checkForUpdates();
    mGLWidget->show();
    // Qt finds the handler by its name at run time, so handleURL must stay a slot taking a QUrl.
    // Renaming it alone would still compile, but the links would stop working.
    QDesktopServices::setUrlHandler("favels", this, "handleURL");
    setupUIForCurrentVersion();
    mWeAreFront = Util::weAreFrontApp();
    // With true the timeline dock is only made, not shown. The full reload after it fills the
    // controls again, now that the version set-up and the timeline are in place.
    showTimeline(true);
    reloadGUIValues(true);
    // The window is the timer's context object, so the call is dropped if the window is destroyed
    // within the half second.
    QTimer::singleShot(500, this, &MainWindow::focusOnFavels);
    ui->mLayerDockArea->hide();
}

MainWindow::~MainWindow()
{
    // What lives outside the window and refers to it is detached first, while the window is still
    // whole.
    QDesktopServices::unsetUrlHandler("favels");
    FavelApp::instance().mExport.progressShown = nullptr;
    setExportSettingsPrompt(nullptr);
    // The About screen has no parent.
    delete mAwesomeScreen;
    mAwesomeScreen = nullptr;
    // The panels hold the panel host, a member, by reference: they go while it lives.
    // A page waiting in a tab that was never shown is held by no widget.
    for (FFGItem* page : mPanels.pages())
        if (!page->parentWidget())
            delete page;
    VersionSetup::releaseModeBars(VersionSetup::modeBrushBars(FavelApp::instance().getDrawers()));
    // Only direct children are listed, since deleting each one deletes its own subtree. A
    // recursive list would also name widgets that are already gone by the time their turn comes.
    const QList<QWidget*> widgets = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(widgets);
    // Cleared last, so destructors of the widgets deleted above can still reach the window through
    // getMW(). The test leaves the pointer alone if it names another window.
    if (gMainWindow == this)
        gMainWindow = nullptr;
}

void MainWindow::connectForm()
{
    connect(ui->mFavelButton, &QToolButton::clicked, this, &MainWindow::showAwesomeScreen);
    connect(ui->mFavelButton, &QToolButton::pressed, this, &MainWindow::awesomeClickDown);
    // The casts give the braced list one element type, without which the loop could not deduce it
    // from differing button classes.
    for (QAbstractButton* tool :
         {static_cast<QAbstractButton*>(ui->mLineButton), static_cast<QAbstractButton*>(ui->mFreeTransformButton),
          static_cast<QAbstractButton*>(ui->mEraseButton), static_cast<QAbstractButton*>(ui->mPaintButton),
          static_cast<QAbstractButton*>(ui->mLayerTransformButton), static_cast<QAbstractButton*>(ui->mFillButton),
          static_cast<QAbstractButton*>(ui->mSelectButton), static_cast<QAbstractButton*>(ui->mColorDropButton),
          static_cast<QAbstractButton*>(ui->mPanButton), static_cast<QAbstractButton*>(ui->mGridPaintButton),
          static_cast<QAbstractButton*>(ui->mZoomButton), static_cast<QAbstractButton*>(ui->mSwapButton)})
        connect(tool, &QAbstractButton::clicked, this, &MainWindow::changeTool);
    for (QAbstractButton* toggle : {ui->mGridButton, ui->mPixelGridButton, ui->mExportOptionsButton, ui->mGlowButton})
        connect(toggle, &QAbstractButton::clicked, this, &MainWindow::hitMiniWindowButton);
    for (QScrollBar* bar : {ui->mScrollbarX, ui->mScrollbarY})
        connect(bar, &QScrollBar::valueChanged, this, &MainWindow::toolSliderChanged);
    checkpoint(300);
    // The window filters itself: its own events pass through eventFilter before they reach
    // event().
    installEventFilter(this);
    mColorButton = ui->mColorButton;
    mBGColorButton = ui->mBGColorButton;
    mCurrentColorBox = mColorButton;
    checkpoint(307);
    connect(mColorButton, &QToolButton::clicked, this, &MainWindow::clickColorBoxForeground);
    connect(mBGColorButton, &QToolButton::clicked, this, &MainWindow::clickColorBoxBackground);
    setAcceptDrops(true);
    setWindowTitle("Untitled");
    checkpoint(317);
}

// Without the final shader nothing can be shown: the program says where it looked and stops.
void MainWindow::checkRequiredFiles()
{
    // The path is relative, so the result depends on the working directory, which is why the
    // message names it. A missing file counts as unreadable too.
    if (QFileInfo(QStringLiteral("Resources/Shaders/HDR2SDR.frag")).isReadable())
        return;
    Util::showAlert("Favels couldn't load some required files!  Working directory is "
                        + Util::escapeForAlert(QDir::currentPath().toLocal8Bit().toStdString()),
                    false, false, 0.0f, true);
    std::exit(EXIT_FAILURE);
}

void MainWindow::checkForUpdates()
{
    Prefs& prefs = Prefs::instance();
    // The question comes only when the launch count is exactly 1 and the preference is still on.
    // In every other case the preferences stay untouched.
    if (prefs.LaunchCount != 1 || !prefs.CheckForUpdates)
        return;
    prefs.CheckForUpdates = Util::showAlert(
        "Favels can automatically (and silently) check for updates when it starts up.  We don't collect any "
        "information from you, but it will help you get the latest new features and bug fixes.  Click yes if "
        "you're okay with that.",
        true, true);
    if (!prefs.CheckForUpdates)
        Util::showAlert("You have turned off automatic update checking.  You can turn it back on or check for "
                        "updates manually in the Preferences window.");
    // Reached after either answer, yes or no.
    prefs.setCallback();
}

// The placeholder is where Qt shows the unsaved-changes mark that the tick sets.
void MainWindow::setWindowTitle(const QString& title) { QMainWindow::setWindowTitle("Favels - " + title + "[*]"); }

void MainWindow::showPrefs(int tab)
{
    // mPrefs is a QPointer and turns null when its dialog is destroyed, so this test never sees a
    // stale pointer. deleteLater puts the deletion off until control returns to the event loop, so
    // code of the old dialog that is still running can finish.
    if (mPrefs)
        mPrefs->deleteLater();
    mPrefs = new PrefsWidget(this, &mUpdateChecker);
    mPrefs->show();
    mPrefs->setTab(tab);
}

void MainWindow::focusOnFavels()
{
    // Another application keeps its focus; the floating colour picker keeps its window.
    if (!Util::weAreFrontApp())
        return;
    if (!mColorPickers.pickerIsVisible())
        activateWindow();
    // Done even when the visible picker kept the window from being activated.
    mGLWidget->setFocus(Qt::MouseFocusReason);
}

void MainWindow::showFirstTime()
{
    hideSplashScreen();
    FavelApp& app = FavelApp::instance();
    app.checkForFirstLaunchOfVersion();
    // Checked before the queued file, so autosaved data is looked for even when a file is waiting.
    // A queued file is still opened afterwards, with the save question left on; the New File
    // dialog comes up only when there is neither.
    const bool tookAutosave = app.checkForAutosavedData();
    if (const std::string queued = Util::queuedFile(); !queued.empty())
        openFile(QString::fromLocal8Bit(queued.c_str()), false);
    else if (!tookAutosave)
        showNewFileDialog(true, false);
    restoreWindowState();
    PFXMenuChanged();
    QTimer::singleShot(1500, this, &MainWindow::showStartupTips);
}

void MainWindow::finishInit()
{
    // The timeline and the tool strip are tested for null here, while the form's own dock areas
    // exist as soon as the form is built.
    for (FloaterContainer* container : mFloatingWindows)
        container->finishInit();
    if (mTimeline)
        mTimeline->finishInit();
    ui->mTimelineArea->finishInit();
    ui->mDockArea->finishInit();
    if (mToolStrip)
        mToolStrip->brushBar().finishInit();
    // The first question for a shortcut loads the user's key bindings.
    Akt::shortcutForAction(static_cast<Akt::Action>(24));
    refreshGUIInAMoment(1000, false);
}

void MainWindow::fileWasLoaded()
{
    ScopedBlock block("fileWasLoaded");
    FavelApp& app = FavelApp::instance();
    // The context is made current before the panels are told of the file, so any drawing resources
    // they touch belong to the canvas. Before a context exists this step is skipped.
    if (app.hasGLContext())
        mGLWidget->makeCurrent();
    for (FloaterContainer* container : mFloatingWindows)
        container->fileWasLoaded();
    if (mTimeline)
        mTimeline->fileWasLoaded();
    // Until the pages are made there are no controls to refresh, so the reload and the scroll bars
    // below are skipped as well.
    if (!mRenderOptions)
        return;
    mRenderOptions->fileWasLoaded();
    // The page is brought forward at once, and the flag stays set so that the start-up tips can do
    // it again later.
    if (FavelDrawer* drawer = app.getCurrentDrawer(); drawer && drawer->getName() == "Pixel") {
        gShowShapeTab = true;
        showSettingsTab(1);
    }
    reloadGUIValues(true);
    updateScrollBars();
}

void MainWindow::renderNextFrame()
{
    if (mMenus)
        mMenus->exportProgress().tick(FavelApp::instance(), mRenderTimer);
}

bool MainWindow::hitQuit()
{
    // A repeated request during shutdown, such as another close event, reports success without
    // asking or storing anything twice.
    if (gQuitting)
        return true;
    Loggin::instance()(LOG_INFO, "Quit!\n");
    // The order counts: while an export is finishing, the quit is refused before the user sees a
    // save question.
    if (refuseQuitWhileWaiting() || !askToSave())
        return false;
    saveWindowPositionsAndSuch();
    finishQuit(false, 0.2f);
    return true;
}

void MainWindow::quitWithAutosave()
{
    if (gQuitting || refuseQuitWhileWaiting())
        return;
    // Saved before gQuitting is set or a timer stopped, so a failure can simply return and leave
    // the program running as before.
    if (!FavelApp::instance().save("")) {
        Util::showAlert("Favels couldn't write the autosave file, so it stays open.  Save your document before "
                        "quitting.");
        return;
    }
    saveWindowPositionsAndSuch();
    finishQuit(true, 0.02f);
}

// A quit from inside the finishing export's loop would end the program under it.
bool MainWindow::refuseQuitWhileWaiting()
{
    if (!mMenus || !mMenus->exportProgress().finishing())
        return false;
    Loggin::instance()(LOG_WARN, "Quitting waits until the export has finished\n");
    return true;
}

void MainWindow::finishQuit(bool keepAutosave, float summaryThreshold)
{
    Loggin& log = Loggin::instance();
    const quickprof::Profiler& profiler = quickprof::Profiler::instance();
    const std::string gl = profiler.getFilteredSummary("GLProf", quickprof::MILLISECONDS);
    // A GL summary of up to 1999 characters is logged and a longer one is left out. The final
    // summary has its own limit: 9999 characters still go to the log, 10000 go to standard output
    // instead.
    if (gl.size() <= 1999)
        log(LOG_ECHO, "GL Summary:%s\n", gl.c_str());
    const std::string summary =
        profiler.getSortedFilteredSummary("GLProf", true, quickprof::PERCENT, summaryThreshold);
    if (summary.size() > 9999)
        std::printf("Summary was huge!  %i bytes\n:%s\n", static_cast<int>(summary.size()), summary.c_str());
    else
        log(LOG_ECHO, "Final Summary:%s\n", summary.c_str());
    // For the developers: the settings asked for that the defaults file lacks.
    if (const std::string missing = Settings::instance().missingReport(); !missing.empty())
        log(LOG_INFO, "%s\n", missing.c_str());
    // Set before the wait and the application's quit below, so handlers they trigger already see
    // the shutdown. The timers stop next, so no further tick works on a model that is being
    // closed.
    gQuitting = true;
    mTickTimer->stop();
    mRenderTimer->stop();
    // A file still being written is finished before the program ends.
    FavelApp::instance().mExport.waitForWriter();
    FavelApp::instance().quit(keepAutosave);
    // The lock file goes with the log, so the next start sees an ordinary end.
    log.shutDown();
    // This only tells the event loop to end. Control returns to the caller, which is how hitQuit
    // still gets to return true.
    QCoreApplication::exit(EXIT_SUCCESS);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The result is not needed: a successful quit ends the program through the event loop, not
    // through Qt closing this window.
    hitQuit();
    event->ignore();
}

void MainWindow::repaintGL(bool immediate)
{
    // The model can ask for a repaint before the form has supplied the canvas.
    if (!mGLWidget)
        return;
    // update() only queues a paint, and Qt merges several requests into one. repaint() paints
    // before it returns, so it is held back while events are blocked.
    mGLWidget->setNeedsRepaint();
    mGLWidget->update();
    if (immediate && !Util::blockEvents())
        mGLWidget->repaint();
    updateInfoTab();
}

float MainWindow::getTimeSinceRedraw() const
{
    // A canvas last painted at 12.0 gives 0.5 at 12.5. Without a canvas the answer is 0, the same
    // as for one painted just now.
    return mGLWidget ? Loggin::getCurrentTime() - mGLWidget->lastPaintTime() : 0.0f;
}

