#pragma once
// The built program in its own process on an X server of its own, so that no other
// window takes its keyboard or covers it: start-up, its output, synthetic input
// through XTest and screenshots of the screen.
#include "support/FakeXInput.h"
#include "support/WaitUntil.h"

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

class QLockFile;

namespace testsupport {

// A turn to run the program: at most a few programs under test (programTurns() in the
// .cpp) run at once on the machine, whichever test processes start them, so that a busy
// machine does not starve their start-up and input. Waits for a free turn; held until
// destroyed.
class ProgramTurn {
public:
    ProgramTurn();
    ~ProgramTurn();
    ProgramTurn(const ProgramTurn&) = delete;
    ProgramTurn& operator=(const ProgramTurn&) = delete;

private:
    std::unique_ptr<QLockFile> mLock;
};

class ProgramOnDisplay {
public:
    static constexpr int kTimeoutMs = 60000;

    // Starts an X server on a free display; ok() is false without one with XTest.
    ProgramOnDisplay();
    // Ends the program, then the server.
    ~ProgramOnDisplay();
    ProgramOnDisplay(const ProgramOnDisplay&) = delete;
    ProgramOnDisplay& operator=(const ProgramOnDisplay&) = delete;
    bool ok() const { return mX && mX->ok(); }
    // The display the program runs on, for other clients of it (xclip).
    const QString& displayName() const { return mDisplay; }

    // Starts the program unattended with the arguments, its output from nothing, and
    // waits until its start-up is complete and its window has the focus; false when
    // either never happened.
    bool start(const QStringList& arguments = {});
    // Puts the variable into the environment of the starts that follow.
    void setEnvironment(const QString& name, const QString& value) { mEnvironment.insert(name, value); }
    // Ends the program; false when it would not end.
    bool stop();
    // Waits until the program ends by itself: its exit code, or -1 when it crashed or
    // was still running when the time ran out.
    int waitForExit(int timeoutMs = kTimeoutMs);
    qint64 processId() const;

    // Reads the program's output until it holds text at or after the position from;
    // false when the time ran out.
    bool waitForOutput(const QString& text, int timeoutMs = kTimeoutMs, int from = 0);
    // Reads the program's output for ms milliseconds.
    void readFor(int ms);
    // Presses and releases a key, or the keys of a chord in order, until the program
    // reports it took it: the window may take a moment to give its canvas the keyboard.
    bool pressUntil(std::initializer_list<const char*> chord, const QString& report);
    bool pressUntil(const char* keysym, const QString& report) { return pressUntil({keysym}, report); }
    const QString& output() const { return mOutput; }

    FakeXInput& input() { return *mX; }
    const FakeXInput& input() const { return *mX; }
    // The middle of the program's main window on the screen.
    QPoint centre() const;
    // The whole screen; a null image when it could not be read.
    QImage screenshot() const;
    // The screen once it shows what the test looks for, read again while the program
    // paints; the last one read when the time ran out first.
    QImage screenshotShowing(const std::function<bool(const QImage&)>& shows, int timeoutMs = 10000);
    // The program's user data folder in the tests' temporary home.
    static std::string dataFolder();
    // Gives the next start these key bindings, the entries of the program's keys.xml
    // inside its CustomKeys element.
    static void useKeys(const std::string& bindings);
    // Gives the next start this panel layout (the program's uistate.xml).
    static void useLayout(const std::string& xml);
    // A layout with every page floating and closed, so that no panel covers or narrows
    // the canvas; the pages listed first go into a container of their own at the place.
    // With timelineDocked the timeline panel docks, open, in the area of its view.
    static std::string closedPanels(const std::vector<std::string>& shown = {}, QPoint at = {},
                                    bool timelineDocked = false);

private:
    // First, so that the turn outlasts the program and its server.
    ProgramTurn mTurn;
    QProcess mServer;
    QString mDisplay;
    std::unique_ptr<FakeXInput> mX;
    std::unique_ptr<QProcess> mProgram;
    QProcessEnvironment mEnvironment;
    QString mOutput;
};

// A test with the program on a display of its own; skipped where there is none.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mDisplay.ok())
            GTEST_SKIP() << "no X server of its own with the XTest extension";
    }

    // Starts the program with the pointer over its canvas, below the menu bar.
    void start(const QStringList& arguments = {})
    {
        ASSERT_TRUE(mDisplay.start(arguments)) << output();
        x().moveTo(mDisplay.centre().x(), mDisplay.centre().y());
    }

    // A brush stroke across the middle of the window: the Brush by its key, then a drag
    // of 60 pixels through the centre.
    void strokeAcrossCentre()
    {
        ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();
        const QPoint c = mDisplay.centre();
        x().moveTo(c.x() - 30, c.y());
        x().button(1, true);
        for (int dx = -30; dx <= 30; dx += 5)
            x().moveTo(c.x() + dx, c.y());
        x().button(1, false);
    }
    // The stroke across the middle, once the program records it as a paint step.
    void paintStrokeAcrossCentre()
    {
        ASSERT_NO_FATAL_FAILURE(strokeAcrossCentre());
        ASSERT_TRUE(mDisplay.waitForOutput("adding undo state (Paint)")) << output();
    }

    // A left click at the point on the screen.
    void click(QPoint at)
    {
        x().moveTo(at.x(), at.y());
        x().button(1, true);
        x().button(1, false);
    }
    // A left click at the offset from the corner of the program's main window, which
    // it raises and focuses first.
    void clickInWindow(int dx, int dy)
    {
        x().focusWindowOf(mDisplay.processId());
        click({x().windowX() + dx, x().windowY() + dy});
    }
    // Presses and releases each key in turn, at once: the program reads its events in
    // order, so the keys reach whatever the events before them opened or focused.
    void pressKeys(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys) {
            x().key(key, true);
            x().key(key, false);
        }
    }
    // Presses the chord's keys in order and releases them the other way round, at once.
    void pressChord(std::initializer_list<const char*> chord)
    {
        for (const char* key : chord)
            x().key(key, true);
        for (auto key = std::rbegin(chord); key != std::rend(chord); ++key)
            x().key(*key, false);
    }
    // Presses the chord once into the main window, raised and focused first, and waits
    // for the report after this moment.
    bool pressOnce(std::initializer_list<const char*> chord, const QString& report)
    {
        x().focusWindowOf(mDisplay.processId());
        const int from = mDisplay.output().size();
        pressChord(chord);
        return mDisplay.waitForOutput(report, ProgramOnDisplay::kTimeoutMs, from);
    }
    // Clicks File in the menu bar and, once its menu shows (a window of its own), walks
    // the keys through the open menus.
    void walkMenus(std::initializer_list<const char*> keys)
    {
        const int shown = x().shownWindows(mDisplay.processId());
        clickInWindow(20, 10);
        ASSERT_TRUE(waitUntil([&] { return x().shownWindows(mDisplay.processId()) > shown; })) << "the File menu opens";
        pressKeys(keys);
    }

    FakeXInput& x() { return mDisplay.input(); }
    std::string output() const { return mDisplay.output().toStdString(); }

    ProgramOnDisplay mDisplay;
};

} // namespace testsupport
