/*
 * Runs the program under test on a private Xvfb server, sends it input and learns what it did from
 * its standard output and from screenshots. Construction waits for a machine-wide turn, then looks
 * for a free display; start needs that display to have been found. Layouts and key bindings are
 * files in the data folder, so they are written before the start that is to use them. What the
 * waiting methods read gathers in mOutput, which each start empties.
 */
#include "support/ProgramOnDisplay.h"

#include <QDir>

#include "support/TempHome.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace testsupport {

namespace {

// FAVELS_PROGRAM_TURNS, which scripts/test.sh sets to the "program" slots it gives CTest; three
// without it.
int programTurns()
{
    // The Qt call gives 0 for a variable that is unset or not a number, so those cases end up with
    // three as well.
    const int turns = qEnvironmentVariableIntValue("FAVELS_PROGRAM_TURNS");
    return turns > 0 ? turns : 3;
}

} // namespace

ProgramTurn::ProgramTurn()
{
    const int turns = programTurns();
    // Goes round the lock files until one is free, with no time limit. Each try waits up to 50 ms,
    // so with three turns, all taken, a round lasts about 150 ms.
    for (;;)
        for (int turn = 0; turn < turns; ++turn) {
            auto lock = std::make_unique<QLockFile>(QDir::tempPath() + QString("/favels-test-program-%1.lock").arg(turn));
            // A turn is held as long as its test runs; one left by a test that died is taken over.
            lock->setStaleLockTime(0);
            if (lock->tryLock(50)) {
                mLock = std::move(lock);
                return;
            }
        }
}

// Defined here because the header only declares QLockFile, and destroying the unique_ptr needs the
// whole type. Destroying the lock gives the turn back.
ProgramTurn::~ProgramTurn() = default;

ProgramOnDisplay::ProgramOnDisplay()
{
    // The process id spreads parallel tests over different numbers: id 1234 starts at 90 + 34 =
    // 124 and tries up to 143.
    for (int n = 90 + int(QCoreApplication::applicationPid() % 400), tries = 0; tries < 20 && !mX; ++n, ++tries) {
        if (QFile::exists(QString("/tmp/.X%1-lock").arg(n)))
            continue;
        mServer.start("Xvfb", {QString(":%1").arg(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        // If Xvfb cannot be started at all, another number would not help; mX stays null and ok()
        // is false.
        if (!mServer.waitForStarted(kTimeoutMs))
            break;
        const QString socket = QString("/tmp/.X11-unix/X%1").arg(n);
        // The server has the display once its socket is there; it ends at once when another took it.
        while (!QFile::exists(socket) && !mServer.waitForFinished(50)) {
        }
        if (mServer.state() != QProcess::Running)
            continue;
        mDisplay = QString(":%1").arg(n);
        mX = std::make_unique<FakeXInput>(mDisplay);
    }
}

ProgramOnDisplay::~ProgramOnDisplay()
{
    if (!stop())
        mProgram->kill();
    // The input's connection closes before the server it is connected to ends.
    mX.reset();
    if (mServer.state() == QProcess::Running) {
        mServer.terminate();
        mServer.waitForFinished(kTimeoutMs);
    }
}

bool ProgramOnDisplay::start(const QStringList& arguments)
{
    const char* dir = std::getenv("FAVELS_TEST_BINARY_DIR");
    mProgram = std::make_unique<QProcess>();
    mProgram->setProgram(QString::fromLocal8Bit(dir ? dir : "") + "/Favels");
    mProgram->setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FAVELS_UNATTENDED", "1");
    environment.insert("DISPLAY", mDisplay);
    // Inserted last, so a test's own variables win over the two above.
    environment.insert(mEnvironment);
    mProgram->setProcessEnvironment(environment);
    // The start-up line of an earlier run would otherwise satisfy the wait below at once.
    mOutput.clear();
    mProgram->start();
    return mProgram->waitForStarted(kTimeoutMs) && waitForOutput("Logger:  Startup complete") &&
           mX->focusWindowOf(mProgram->processId());
}

bool ProgramOnDisplay::stop()
{
    if (!mProgram || mProgram->state() == QProcess::NotRunning)
        return true;
    mProgram->terminate();
    return mProgram->waitForFinished(kTimeoutMs);
}

int ProgramOnDisplay::waitForExit(int timeoutMs)
{
    if (!mProgram || !mProgram->waitForFinished(timeoutMs))
        return -1;
    // Takes in what the program wrote up to its end, so that output() holds its last words too.
    mOutput += QString::fromLocal8Bit(mProgram->readAllStandardOutput());
    return mProgram->exitStatus() == QProcess::NormalExit ? mProgram->exitCode() : -1;
}

qint64 ProgramOnDisplay::processId() const { return mProgram ? mProgram->processId() : 0; }

bool ProgramOnDisplay::waitForOutput(const QString& text, int timeoutMs, int from)
{
    QElapsedTimer clock;
    clock.start();
    if (!mProgram)
        return false;
    // Searches all the output gathered so far, so a text split between two reads is still found. A
    // caller that wants only new reports passes the present length as from, as pressOnce does.
    const auto found = [&] { return mOutput.indexOf(text, from) >= 0; };
    while (!found() && clock.elapsed() < timeoutMs && mProgram->state() == QProcess::Running) {
        mProgram->waitForReadyRead(200);
        mOutput += QString::fromLocal8Bit(mProgram->readAllStandardOutput());
    }
    // The loop also stops when the program ends; this picks up what was still unread then.
    mOutput += QString::fromLocal8Bit(mProgram->readAllStandardOutput());
    return found();
}

void ProgramOnDisplay::readFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (mProgram && clock.elapsed() < ms && mProgram->state() == QProcess::Running) {
        mProgram->waitForReadyRead(20);
        mOutput += QString::fromLocal8Bit(mProgram->readAllStandardOutput());
    }
}

// Makes up to 20 attempts of 500 ms, about ten seconds, then waits once more without pressing. The
// program may take the chord more than once, so this suits actions that can be repeated, such as
// choosing a tool; pressOnce is for the others.
bool ProgramOnDisplay::pressUntil(std::initializer_list<const char*> chord, const QString& report)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        for (const char* key : chord)
            mX->key(key, true);
        // Releasing in reverse keeps a modifier pressed first held until the other keys are up.
        for (auto key = std::rbegin(chord); key != std::rend(chord); ++key)
            mX->key(*key, false);
        if (waitForOutput(report, 500))
            return true;
    }
    return waitForOutput(report);
}

QPoint ProgramOnDisplay::centre() const
{
    return QPoint(mX->windowX() + mX->windowWidth() / 2, mX->windowY() + mX->windowHeight() / 2);
}

std::string ProgramOnDisplay::dataFolder() { return tempHome().toStdString() + "/.local/share/Favels3/"; }

void ProgramOnDisplay::useKeys(const std::string& bindings)
{
    testfiles::writeFile(dataFolder() + "keys.xml", "<CustomKeys>" + bindings + "</CustomKeys>");
}

void ProgramOnDisplay::useLayout(const std::string& xml)
{
    // The folder may not exist before the program's first start, and QFile does not create it.
    QDir().mkpath(QString::fromStdString(dataFolder()));
    QFile layout(QString::fromStdString(dataFolder() + "uistate.xml"));
    EXPECT_TRUE(layout.open(QIODevice::WriteOnly) && layout.write(xml.data(), qint64(xml.size())) == qint64(xml.size()));
}

std::string ProgramOnDisplay::closedPanels(const std::vector<std::string>& shown, QPoint at, bool timelineDocked)
{
    auto tabs = [](const std::vector<std::string>& pages) {
        std::string set = "<TabSet>";
        for (const std::string& page : pages)
            set += "<Tab>" + page + "</Tab>";
        return set + "</TabSet>";
    };
    // A known page goes into just one container: with Brush shown, the open one holds Brush and
    // the closed one the other eight.
    std::vector<std::string> rest;
    for (const char* page : {"Color", "Shape", "Glow", "Document", "Texture", "Palette", "Preview", "Brush", "Info"})
        if (std::find(shown.begin(), shown.end(), page) == shown.end())
            rest.push_back(page);
    std::string xml;
    if (!shown.empty())
        xml += "<FloaterContainer><Floating>1</Floating><x>" + std::to_string(at.x()) + "</x><y>" +
               std::to_string(at.y()) + "</y><open>1</open>" + tabs(shown) + "</FloaterContainer>";
    xml += "<FloaterContainer><Floating>1</Floating><open>0</open>" + tabs(rest) + "</FloaterContainer>";
    const std::string timeline =
        timelineDocked ? "<Floating>0</Floating><open>1</open>" : "<Floating>1</Floating><open>0</open>";
    return xml + "<Timeline>" + timeline + "</Timeline><mDockArea/>";
}
QImage ProgramOnDisplay::screenshot() const
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/screen.png";
    QProcess grab;
    grab.start("import", {"-display", mDisplay, "-window", "root", "png:" + path});
    if (!grab.waitForFinished(kTimeoutMs) || grab.exitCode() != 0)
        return QImage();
    // The image is loaded before the temporary folder is deleted on return, and one fixed format
    // spares callers the PNG's own.
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QImage ProgramOnDisplay::screenshotShowing(const std::function<bool(const QImage&)>& shows, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QImage screen = screenshot();
    while ((screen.isNull() || !shows(screen)) && clock.elapsed() < timeoutMs) {
        // Waits between pictures and keeps the program's output flowing meanwhile. The result may
        // still be null or not show what was wanted, so callers check it.
        readFor(100);
        screen = screenshot();
    }
    return screen;
}

} // namespace testsupport
