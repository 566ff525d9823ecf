#pragma once
// The built program in its own process on an X server of its own, so that no other
// window takes its keyboard or covers it: start-up, its output, synthetic input
// through XTest and screenshots of the screen.
#include "support/FakeXInput.h"

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace testsupport {

class ProgramOnDisplay {
public:
    // Starts an X server on a free display; ok() is false without one with XTest.
    ProgramOnDisplay();
    // Ends the program, then the server.
    ~ProgramOnDisplay();
    ProgramOnDisplay(const ProgramOnDisplay&) = delete;
    ProgramOnDisplay& operator=(const ProgramOnDisplay&) = delete;
    bool ok() const { return mX && mX->ok(); }

    // Starts the program unattended with the arguments and waits until its start-up
    // is complete and its window has the focus; false when either never happened.
    bool start(const QStringList& arguments = {});
    // Reads the program's output until it holds text; false when the time ran out.
    bool waitForOutput(const QString& text, int timeoutMs = 60000);
    const QString& output() const { return mOutput; }

    FakeXInput& input() { return *mX; }
    // The whole screen; a null image when it could not be read.
    QImage screenshot() const;

private:
    QProcess mServer;
    QString mDisplay;
    std::unique_ptr<FakeXInput> mX;
    std::unique_ptr<QProcess> mProgram;
    QString mOutput;
};

} // namespace testsupport
