#include "support/ProgramOnDisplay.h"

#include "support/TempHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace testsupport {
namespace {
constexpr int kTimeoutMs = 60000;
} // namespace

ProgramOnDisplay::ProgramOnDisplay()
{
    for (int n = 90 + int(QCoreApplication::applicationPid() % 400), tries = 0; tries < 20 && !mX; ++n, ++tries) {
        if (QFile::exists(QString("/tmp/.X%1-lock").arg(n)))
            continue;
        mServer.start("Xvfb", {QString(":%1").arg(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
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
    if (mProgram) {
        mProgram->terminate();
        if (!mProgram->waitForFinished(kTimeoutMs))
            mProgram->kill();
    }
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
    mProgram->setProcessEnvironment(environment);
    mProgram->start();
    return mProgram->waitForStarted(kTimeoutMs) && waitForOutput("Logger:  Startup complete") &&
           mX->focusWindowOf(mProgram->processId());
}

bool ProgramOnDisplay::waitForOutput(const QString& text, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!mOutput.contains(text) && clock.elapsed() < timeoutMs && mProgram->state() == QProcess::Running) {
        mProgram->waitForReadyRead(200);
        mOutput += QString::fromLocal8Bit(mProgram->readAllStandardOutput());
    }
    mOutput += QString::fromLocal8Bit(mProgram->readAllStandardOutput());
    return mOutput.contains(text);
}

QImage ProgramOnDisplay::screenshot() const
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/screen.png";
    QProcess grab;
    grab.start("import", {"-display", mDisplay, "-window", "root", "png:" + path});
    if (!grab.waitForFinished(kTimeoutMs) || grab.exitCode() != 0)
        return QImage();
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

} // namespace testsupport
