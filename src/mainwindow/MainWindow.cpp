#include "mainwindow/MainWindow.h"

#include "commands/PrefsWidget.h"
#include "commands/RadialMenu.h"

#include "document/Favels.h"
#include "panels/NewFileDialog.h"
#include "mainwindow/Startup.h"
#include "panels/FloaterContainer.h"
#include "panels/GridWidget.h"
#include "panels/ZwFloatingWindow.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/Settings.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "mainwindow/ScriptMenu.h"
#include "render/GLWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileOpenEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

bool gQuitting = false;

namespace {

MainWindow* gMainWindow = nullptr;

// Key presses this early belong to start-up, not to the user.
constexpr float kKeyPressesCountAfter = 15.0f;
// Milliseconds of thumbnail rendering per 10 ms tick.
constexpr int kPreviewBudgetMs = 10;

} // namespace

MainWindow* MainWindow::getMW() { return gMainWindow; }

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    Loggin::instance()(LOG_ECHO, "Favels was compiled with QT Version %s, and is running with QT Version %s\n",
                       QT_VERSION_STR, qVersion());
    FavelApp& app = FavelApp::instance();
    app.earlyInit();
    gMainWindow = this;
    mGLWidget = new GLWidget(this);
    setCentralWidget(mGLWidget);
    resize(1000, 700);
    app.init();
    setupMenuBar();
    connectPanels();
    createPages();
    mTickTimer = new QTimer(this);
    connect(mTickTimer, &QTimer::timeout, this, &MainWindow::update);
    mTickTimer->start(10);
    mExportTimer = new QTimer(this);
    connect(mExportTimer, &QTimer::timeout, this, &MainWindow::renderNextFrame);
    mExportTimer->start(100);
    checkRequiredFiles();
    mUpdateChecker.init();
    QDesktopServices::setUrlHandler("favels", this, "handleURL");
    setupUIForCurrentVersion();
    QTimer::singleShot(500, this, &MainWindow::focusOnFavels);
    Loggin::instance()(LOG_ECHO, "Startup profile:%s\n",
                       quickprof::Profiler::instance().getSortedSummary(quickprof::PERCENT, 0.02f).c_str());
}

MainWindow::~MainWindow()
{
    QDesktopServices::unsetUrlHandler("favels");
    if (gMainWindow == this)
        gMainWindow = nullptr;
}

// Without the final shader nothing can be shown: the program says where it looked and stops.
void MainWindow::checkRequiredFiles()
{
    if (QFileInfo::exists("Resources/Shaders/HDR2SDR.frag"))
        return;
    Util::showAlert("Favels couldn't load some required files!  Working directory is "
                        + Util::escapeForAlert(QDir::currentPath().toLocal8Bit().toStdString()),
                    false, false, 0.0f, true);
    std::exit(EXIT_FAILURE);
}

void MainWindow::setupMenuBar()
{
    QMenu* file = menuBar()->addMenu(tr("File"));
    QAction* newFile = file->addAction(tr("New..."), this, &MainWindow::newFile);
    newFile->setObjectName("actionNew");
    newFile->setShortcut(QKeySequence::New);
    file->addAction(tr("Save As Template..."), this, &MainWindow::saveAsTemplate)->setObjectName("actionSave_As_Template");
    QAction* prefs = file->addAction(tr("Preferences..."), this, [this] { showPrefs(0); });
    prefs->setObjectName("actionPreferences");
    prefs->setMenuRole(QAction::PreferencesRole);
    file->addAction(tr("Configure Radial Menu..."), this, [this] { showPrefs(1); })
        ->setObjectName("actionConfigure_Radial_Menu");
    file->addAction(tr("Configure Keys..."), this, [this] { showPrefs(2); })->setObjectName("actionConfigure_Keys");
    QAction* quit = file->addAction(tr("Quit"), this, &MainWindow::hitQuit);
    quit->setObjectName("actionQuit");
    quit->setShortcut(QKeySequence::Quit);
    menuBar()->addMenu("NotEdit")->setObjectName("menuTedit");
    menuBar()->addMenu(tr("Run Script"))->setObjectName("menuRun_Script");
}

void MainWindow::showPrefs(int tab)
{
    if (mPrefs)
        mPrefs->deleteLater();
    mPrefs = new PrefsWidget(this, &mUpdateChecker);
    mPrefs->show();
    mPrefs->setTab(tab);
}

void MainWindow::focusOnFavels()
{
    activateWindow();
    mGLWidget->setFocus(Qt::OtherFocusReason);
}

// STAND-IN: for the first showing, which also offers autosaved data, opens the queued
// file or the New File dialog and restores the window layout.
void MainWindow::showFirstTime()
{
    hideSplashScreen();
    FavelApp& app = FavelApp::instance();
    app.checkForFirstLaunchOfVersion();
    const bool tookAutosave = app.checkForAutosavedData();
    if (const std::string queued = Util::queuedFile(); !queued.empty())
        openFile(QString::fromLocal8Bit(queued.c_str()), false);
    else if (!tookAutosave)
        showNewFileDialog(true, false);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The start-up's event filter sees the event as well.
    if (event->type() == QEvent::FileOpen)
        openFile(static_cast<QFileOpenEvent*>(event)->file(), true);
    return QMainWindow::eventFilter(watched, event);
}

// STAND-IN: for opening documents, images, palettes and brushes; of the files a
// user can open only documents and shaders are taken yet.
void MainWindow::openFile(const QString& path, bool)
{
    const std::string file = path.toLocal8Bit().toStdString();
    // A damaged document is reported by the reader and changes nothing.
    if (path.endsWith(".fvd", Qt::CaseInsensitive)) {
        if (FavelApp::instance().read(file, false))
            Util::fileWasLoaded();
        return;
    }
    if (!path.endsWith(".frag", Qt::CaseInsensitive)) {
        Loggin::instance()(LOG_WARN, "Opening documents isn't available yet; %s stays closed\n", file.c_str());
        return;
    }
    const std::string name = Util::escapeForAlert(QFileInfo(path).fileName().toLocal8Bit().toStdString());
    // Nothing that arrives from outside is installed without the user's word.
    if (!Util::showAlert("Do you want to install the shader " + name + " into your Add-Ons folder?", true, true))
        return;
    const std::string result = FavelApp::instance().addShader(file, true, false);
    if (result == "canceled")
        return;
    if (result.empty())
        Util::showAlert("Successfully added shader " + name);
    else
        Util::showAlert("There was a error importing the shader file: <BR><BR>" + Util::escapeForAlert(result));
}

// STAND-IN: for the last start-up step, which completes the docks and loads the key bindings.
void MainWindow::finishInit() { focusOnFavels(); }

// STAND-IN: for hiding the newer controls; only the application object and the
// Document page have any yet.
void MainWindow::hide26Stuff()
{
    FavelApp::instance().hide26Stuff();
    if (mGridWidget)
        mGridWidget->hide26Stuff();
}

void MainWindow::splashScreenDone() {}

void MainWindow::keyWasPressed()
{
    const float now = Loggin::getCurrentTime();
    if (now < kKeyPressesCountAfter)
        return;
    mKeyPresses++;
    mLastKeyPress = now;
}

void MainWindow::gotFileOpenRequest()
{
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Main window just found out it needs to open a file!\n");
    // The dialog's modal loop ends, so that the file opens now.
    if (mNewFileDialog && mNewFileDialog->isVisible()) {
        log(LOG_ECHO, "Uh oh the new file dialog is open\n");
        mNewFileDialog->reject();
    }
}

void MainWindow::handleURL(const QUrl& url)
{
    ScopedBlock block("handleURL");
    const QString text = url.toString();
    Loggin::instance()(LOG_ECHO, "Handling in-app URL:  %s\n", text.toLocal8Bit().constData());
    if (text != "favels://sendfeedback")
        return;
    std::printf("Feedback form!\n");
    showFeedbackForm(false);
}

void MainWindow::update()
{
    ScopedBlock block("update");
    quickprof::Profiler::instance().endCycle();
    const TickClock::Step step = mTickClock.next(Loggin::getCurrentTime());
    if (step.third)
        fixEditMenu();
    FavelApp& app = FavelApp::instance();
    if (step.dt != 0.0f) {
        bool alwaysRedraw = false;
        Settings::instance().getValue("alwaysDoPartialRedraw", alwaysRedraw);
        stepNewFileDialog(step.dt);
        runGuardedUpdate([&] {
            if (app.update(step.elapsed) || alwaysRedraw)
                mGLWidget->setNeedsRepaint();
            // The thumbnails render in the canvas's context, a tick's worth at a time.
            if (mGLWidget->isValid()) {
                mGLWidget->makeCurrent();
                app.updatePreviews(kPreviewBudgetMs);
            }
        });
        if (mGLWidget->needsRepaint())
            mGLWidget->update();
    }
    stepPanels(step.elapsed);
    mUpdateChecker.update();
}

void MainWindow::fixEditMenu()
{
    if (QMenu* edit = findChild<QMenu*>("menuTedit"))
        edit->setTitle(" Edit");
}

// STAND-IN: for the export tick; there are no exports yet.
void MainWindow::renderNextFrame() {}

bool MainWindow::hitQuit()
{
    if (gQuitting)
        return true;
    Loggin::instance()(LOG_INFO, "Quit!\n");
    if (!askToSave())
        return false;
    finishQuit(false, 0.2f);
    return true;
}

void MainWindow::quitWithAutosave()
{
    if (gQuitting)
        return;
    if (!FavelApp::instance().save("")) {
        Util::showAlert("Favels couldn't write the autosave file, so it stays open.  Save your document before "
                        "quitting.");
        return;
    }
    finishQuit(true, 0.02f);
}

void MainWindow::finishQuit(bool keepAutosave, float summaryThreshold)
{
    Loggin& log = Loggin::instance();
    const quickprof::Profiler& profiler = quickprof::Profiler::instance();
    const std::string gl = profiler.getFilteredSummary("GLProf", quickprof::MILLISECONDS);
    if (gl.size() <= 1999)
        log(LOG_ECHO, "GL Summary:%s\n", gl.c_str());
    const std::string summary =
        profiler.getSortedFilteredSummary("GLProf", true, quickprof::PERCENT, summaryThreshold);
    if (summary.size() > 9999)
        std::printf("Summary was huge!  %i bytes\n:%s\n", static_cast<int>(summary.size()), summary.c_str());
    else
        log(LOG_ECHO, "Final Summary:%s\n", summary.c_str());
    gQuitting = true;
    mTickTimer->stop();
    mExportTimer->stop();
    FavelApp::instance().quit(keepAutosave);
    // The lock file goes with the log, so the next start sees an ordinary end.
    log.shutDown();
    QCoreApplication::exit(EXIT_SUCCESS);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    hitQuit();
    event->ignore();
}

void MainWindow::repaintGL(bool immediate)
{
    if (!mGLWidget)
        return;
    mGLWidget->setNeedsRepaint();
    mGLWidget->update();
    if (immediate && !Util::blockEvents())
        mGLWidget->repaint();
    updateInfoTab();
}

float MainWindow::getTimeSinceRedraw() const
{
    return mGLWidget ? Loggin::getCurrentTime() - mGLWidget->lastPaintTime() : 0.0f;
}

// STAND-IN: for the refresh of the menus, tool strips and panels; of the controls
// that show the model only the canvas exists yet.
void MainWindow::reloadGUIValues(bool)
{
    if (mReloadingGUI || !mGLWidget)
        return;
    mReloadingGUI = true;
    mGLWidget->setNeedsRepaint();
    if (RadialMenu* menu = RadialMenu::instance())
        menu->updateEnabledness();
    mGLWidget->update();
    for (FloaterContainer* container : mPanels.containers())
        for (ZwFloatingWindow* floater : container->mFloaters)
            floater->updateUI();
    mReloadingGUI = false;
}

// STAND-IN: for the canvas scroll bars, which the stand-in window does not have.
void MainWindow::updateScrollBars() {}

// STAND-IN: for showing the tool's option strip, which the stand-in window does not have.
void MainWindow::toolChanged(int, bool)
{
    reloadGUIValues(false);
}

void MainWindow::fileWasLoaded()
{
    for (FloaterContainer* container : mPanels.containers())
        container->fileWasLoaded();
    reloadGUIValues(true);
    updateScrollBars();
}

// STAND-IN: for refilling the recent-files menu, which the stand-in window does not have.
void MainWindow::recentFilesChanged() { Loggin::instance()(LOG_ECHO, "updating recent files menu\n"); }

void MainWindow::setPlatformStylesheet(const std::string& qss) { applyStylesheetPart(mPlatformSheet, qss); }
void MainWindow::setColorStylesheet(const std::string& qss) { applyStylesheetPart(mColorSheet, qss); }
void MainWindow::setMainStylesheet(const std::string& qss) { applyStylesheetPart(mMainSheet, qss); }

void MainWindow::applyStylesheetPart(std::string& part, const std::string& qss)
{
    part = qss;
    setStyleSheet(QString::fromStdString(mPlatformSheet + mMainSheet + mColorSheet));
}

void MainWindow::setupUIForCurrentVersion()
{
    ScopedBlock block("setupUIForCurrentVersion");
    QMenu* scripts = findChild<QMenu*>("menuRun_Script");
    if (!scripts)
        return;
    const std::vector<ScriptFolder> folders = {
        {"Resources/Scripts/", false},
        {"Resources/ExtraScripts/", false},
        {Util::addOnsDirectory() + "Scripts/", true},
    };
    fillScriptMenu(*scripts, folders, [this](QAction& entry) {
        connect(&entry, &QAction::triggered, this, &MainWindow::scriptMenuItem);
    });
}

void MainWindow::scriptMenuItem()
{
    if (const auto* entry = qobject_cast<const QAction*>(sender()))
        Loggin::instance()(LOG_WARN, "Running scripts from the menu isn't available yet; %s doesn't run\n",
                           entry->whatsThis().toLocal8Bit().constData());
}
