#pragma once
// The program in its own process on an X server of its own, so that no other window
// takes the keyboard, driven by synthetic keys and mouse; its output is read back.
#include "support/FakeXInput.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace testsupport {

class OwnDisplayProgram : public ::testing::Test {
protected:
    static constexpr int kTimeoutMs = 60000;

    void SetUp() override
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
        if (!mX || !mX->ok())
            GTEST_SKIP() << "no X server of its own with the XTest extension";
    }

    void TearDown() override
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

    static std::string dataFolder() { return tempHome().toStdString() + "/.local/share/Favels3/"; }

    // Starts the program and waits until its canvas has the keyboard.
    void start()
    {
        const char* dir = std::getenv("FAVELS_TEST_BINARY_DIR");
        mProgram = std::make_unique<QProcess>();
        mProgram->setProgram(QString::fromLocal8Bit(dir ? dir : "") + "/Favels");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FAVELS_UNATTENDED", "1");
        environment.insert("DISPLAY", mDisplay);
        mProgram->setProcessEnvironment(environment);
        mProgram->start();
        ASSERT_TRUE(mProgram->waitForStarted(kTimeoutMs));
        ASSERT_TRUE(waitForOutput("Logger:  Startup complete")) << mOutput.toStdString();
        ASSERT_TRUE(mX->focusWindowOf(mProgram->processId()));
        // Over the canvas, below the menu bar.
        mX->moveTo(centreX(), centreY());
    }

    int centreX() const { return mX->windowX() + mX->windowWidth() / 2; }
    int centreY() const { return mX->windowY() + mX->windowHeight() / 2; }

    // Reads the program's output until it holds text; false when the time ran out.
    bool waitForOutput(const QString& text)
    {
        QElapsedTimer clock;
        clock.start();
        while (!mOutput.contains(text) && clock.elapsed() < kTimeoutMs && mProgram->state() == QProcess::Running) {
            mProgram->waitForReadyRead(200);
            mOutput += QString::fromLocal8Bit(mProgram->readAllStandardOutput());
        }
        return mOutput.contains(text);
    }

    // Reads the program's output for ms milliseconds.
    void readFor(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && mProgram->state() == QProcess::Running) {
            mProgram->waitForReadyRead(20);
            mOutput += QString::fromLocal8Bit(mProgram->readAllStandardOutput());
        }
    }

    // Presses a key until the program reports it took it: the window may take a moment
    // to give its canvas the keyboard after start-up.
    bool pressUntil(const char* keysym, const QString& report)
    {
        for (int attempt = 0; attempt < 20 && !mOutput.contains(report); ++attempt) {
            mX->key(keysym, true);
            mX->key(keysym, false);
            mProgram->waitForReadyRead(500);
            mOutput += QString::fromLocal8Bit(mProgram->readAllStandardOutput());
        }
        return waitForOutput(report);
    }

    // The whole screen as the X server shows it; null when it cannot be read.
    QImage screenshot() const
    {
        QProcess grab;
        grab.start("import", {"-display", mDisplay, "-window", "root", "png:-"});
        if (!grab.waitForFinished(kTimeoutMs) || grab.exitCode() != 0)
            return QImage();
        return QImage::fromData(grab.readAllStandardOutput(), "PNG");
    }

    QProcess mServer;
    QString mDisplay;
    std::unique_ptr<FakeXInput> mX;
    std::unique_ptr<QProcess> mProgram;
    QString mOutput;
};

} // namespace testsupport
