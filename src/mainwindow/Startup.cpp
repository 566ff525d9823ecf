#include "mainwindow/Startup.h"

#include "document/Favels.h"
#include "document/QuitSignals.h"
#include "document/SingleInstance.h"
#include "foundation/BufferedLogFile.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/Profiler.h"
#include "foundation/Settings.h"
#include "foundation/StandardOutput.h"
#include "foundation/UnattendedDialogs.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilVersion.h"
#include "mainwindow/FavApp.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/OpenDemon.h"
#include "mainwindow/QtMessageHandler.h"
#include "mainwindow/SliderStyle.h"
#include "mainwindow/SplashScreen.h"
#include "render/GLWidget.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

QWidget* gss = nullptr;

std::string workingDirectory() { return QDir::currentPath().toLocal8Bit().toStdString(); }

void logCheckpoint(const char* format, int line)
{
    Loggin::instance()(LOG_INFO, format, line, Loggin::getCurrentTime());
}

void logSystemInfo()
{
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "_______SYSTEM INFO________\n");
    log(LOG_ECHO, "OS:  %s\n", Util::getOSDescription().c_str());
    log(LOG_ECHO, "Favels Version:  %s\n", Util::getVersionString().c_str());
}

void logArguments(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i)
        Loggin::instance()(LOG_ECHO, "arg %i:  %s\n", i, argv[i]);
}

void showSplash()
{
    auto* splash = new SplashScreen;
    gss = splash;
    splash->setVisible(true);
    splash->raise();
    splash->setFocus(Qt::OtherFocusReason);
    splash->setVisible(true);
}

void showMainWindow(MainWindow& mainWindow, FavApp& app)
{
    mainWindow.showFirstTime();
    mainWindow.setWindowIcon(QIcon("Resources/ui/appIcon2.png"));
    gss->activateWindow();
    mainWindow.setVisible(true);
    mainWindow.finishInit();
    gss->activateWindow();
    app.installEventFilter(&mainWindow);
}

void applyOptions(MainWindow& mainWindow, int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--hide26") == 0)
            mainWindow.hide26Stuff();
}

bool hasOption(int argc, char** argv, const char* option)
{
    return std::any_of(argv + 1, argv + argc, [option](const char* arg) { return std::strcmp(arg, option) == 0; });
}

// Closes the popup and the modal dialogs that wait for the user, as Escape would.
void closeModalWindows()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->isModal())
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }
}

// A quit that comes from outside the window's commands. Inside a modal loop it closes
// the dialogs and runs once their loops have returned: a quit under a dialog would shut
// the program down beneath the code that opened it, and one before the main event
// loop has started would be forgotten when it starts.
void quitOutsideModalLoops(const std::function<void()>& quit)
{
    if (!Util::inModalLoop()) {
        quit();
        return;
    }
    closeModalWindows();
    Util::afterModalLoops([quit] { quitOutsideModalLoops(quit); });
}

// Quits as the Quit command does once the program has shown its first frame: the
// canvas's, or the start-up New File dialog's where that waits for a user (the queued
// call runs after the paint), so that start-up can be timed from outside.
class FirstFrameQuit : public QObject {
public:
    explicit FirstFrameQuit(MainWindow& mainWindow) : mMainWindow(mainWindow) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || mQueued)
            return false;
        if (watched == mMainWindow.getGLWidget() || qobject_cast<QDialog*>(watched)) {
            mQueued = true;
            QMetaObject::invokeMethod(
                &mMainWindow,
                [this] {
                    Loggin::instance()(LOG_ECHO, "First frame shown; quitting\n");
                    // The line marks the end of start-up for whoever times it: it goes
                    // out now, not after the quit.
                    std::fflush(stdout);
                    quitOutsideModalLoops([this] { mMainWindow.hitQuit(); });
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    MainWindow& mMainWindow;
    bool mQueued = false;
};

// Qt's own options that take the next argument as their value.
bool takesValue(const char* option)
{
    static const char* const withValue[] = {
        "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qmljsdebugger", "-style",
        "-stylesheet", "-session", "-display", "-geometry", "-title", "-name", "-visual", "-ncols",
        "-cmap", "-fn", "-font", "-bg", "-background", "-fg", "-foreground", "-btn", "-button",
        "-im", "-inputstyle", "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-widgetcount",
    };
    return std::any_of(std::begin(withValue), std::end(withValue),
                       [option](const char* known) { return std::strcmp(option, known) == 0; });
}

} // namespace

QStringList fileArguments(int argc, char** argv)
{
    QStringList paths;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-')
            paths << QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
        else if (takesValue(argv[i]))
            ++i;
    }
    return paths;
}

QWidget* getMainGSS() { return gss; }

void hideSplashScreen()
{
    if (gss)
        gss->hide();
}

void ignoreFileSizeSignal()
{
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

void figureOutDirectory(int argc, char** argv)
{
    Loggin& log = Loggin::instance();
    std::string appLocation = argc > 0 && argv[0] ? argv[0] : "";
    const size_t slash = appLocation.rfind('/');
    if (slash != std::string::npos)
        appLocation.resize(slash);
    log(LOG_INFO, "apploc:  %s\n", appLocation.c_str());
    const std::string resources = Util::resourcesDirectory();
    if (::chdir(resources.c_str()) != 0)
        log(LOG_WARN, "Couldn't make %s the working directory\n", resources.c_str());
    log(LOG_ECHO, "Resources is at %s\n", resources.c_str());
    log(LOG_ECHO, "Working dir before splash: %i:  %s\n", 692, workingDirectory().c_str());
    Util::setAppDir(workingDirectory());
    log(LOG_ECHO, "dir at %i:  %s\n", 697, workingDirectory().c_str());
}

int favelsMain(int argc, char** argv)
{
    // Lines on standard output reach a reader, also through a pipe, once the event loop
    // is about to wait; a crash writes them from its handler.
    StandardOutput::bufferFully();
    BufferedLogFile::flushOnFatalSignals();
    ignoreFileSizeSignal();
    const std::string dataFolder = Loggin::logDirectory();
    const QStringList files = fileArguments(argc, argv);
    // A second start hands its files to the running program instead of sharing its
    // log, lock file and autosave; it only ends once they are handed over.
    switch (SingleInstance::claimOrHandOff(dataFolder, files)) {
    case SingleInstance::Start::HandedOver:
        std::printf("Favels is already running; it was given %i file(s)\n", int(files.size()));
        return EXIT_SUCCESS;
    case SingleInstance::Start::Unanswered:
        // The log and the crash lock file stay the running program's.
        std::fprintf(stderr, "Favels is already running but didn't answer; this start opens its files itself\n");
        break;
    case SingleInstance::Start::Claimed:
        // Only the one running program owns the log and the crash lock file.
        Loggin::start();
        break;
    }
    quickprof::Profiler& profiler = quickprof::Profiler::instance();
    profiler.init(0.0, "", 1, quickprof::MILLISECONDS);
    logSystemInfo();
    logCheckpoint("main line %i: time %f\n", 778);
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "_________________________________\n");
    figureOutDirectory(argc, argv);
    log(LOG_ECHO, "_________________________________\n");
    qInstallMessageHandler(myMessageOutput);

    profiler.beginBlock("QApplication Constructor");
    logArguments(argc, argv);
    FavApp app(argc, argv);
    StandardOutput::flushWhenIdle(*QAbstractEventDispatcher::instance());
    const std::unique_ptr<UnattendedDialogs> unattended = UnattendedDialogs::installIfRequested();
    logCheckpoint("Main line %i at %.3f\n", 824);
    Settings::load("Resources/defaults.txt");
    logCheckpoint("Main line %i at %.3f\n", 849);
    app.setStyle(new SliderStyle);
    profiler.closeBlock("QApplication Constructor");
    OpenDemon demon;
    app.installEventFilter(&demon);
    logCheckpoint("main line %i: time %f\n", 859);
    showSplash();
    logCheckpoint("main line %i: time %f\n", 872);

    MainWindow mainWindow(nullptr);
    QuitSignals quitSignals;
    // Nobody is there to answer a question when the session ends: unsaved work goes
    // to the autosave file, which the next start offers to load.
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &mainWindow, [&mainWindow] {
        quitOutsideModalLoops([&mainWindow] {
            if (FavelApp::instance().needsSave())
                mainWindow.quitWithAutosave();
            else
                mainWindow.hitQuit();
        });
    });
    FirstFrameQuit firstFrameQuit(mainWindow);
    if (hasOption(argc, argv, "--quit-after-first-frame"))
        app.installEventFilter(&firstFrameQuit);
    // The first document named on the command line opens in place of the New File
    // dialog; the others arrive once the main window takes them, then other starts'.
    QStringList laterFiles = files;
    if (!laterFiles.isEmpty())
        Util::queueFileForOpen(laterFiles.takeFirst().toLocal8Bit().toStdString());
    showMainWindow(mainWindow, app);
    SingleInstance::open(laterFiles);
    SingleInstance otherStarts(dataFolder);
    log(LOG_INFO, "exec...\n");
    log(LOG_ECHO, "Cache dir:  %s\n",
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toLocal8Bit().constData());
    // Plugins load from the program's own folder, never from the working directory.
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
    log(LOG_INFO, "Qt library paths:  %s\n",
        QCoreApplication::libraryPaths().join("  ").toLocal8Bit().constData());
    applyOptions(mainWindow, argc, argv);
    // A quit that ran while start-up handled events has already shut the program down.
    return gQuitting ? EXIT_SUCCESS : app.exec();
}
