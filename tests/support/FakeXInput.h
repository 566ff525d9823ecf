#pragma once
// Synthetic keys and mouse on the X display through the XTest extension, for tests
// that drive the program in its own process. The X libraries are opened at run time
// (their headers are not needed to build the tests).
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace testsupport {

class FakeXInput {
public:
    // Opens the display (e.g. ":95"); ok() is false without it or the XTest extension.
    explicit FakeXInput(const QString& display);
    ~FakeXInput();
    FakeXInput(const FakeXInput&) = delete;
    FakeXInput& operator=(const FakeXInput&) = delete;
    bool ok() const;

    // The largest top-level window of the process (with a size given, one of exactly
    // that size), raised and given the input focus; false when the process has none.
    bool focusWindowOf(qint64 pid, int width = 0, int height = 0);
    // Its origin and size on the screen.
    int windowX() const { return mX; }
    int windowY() const { return mY; }
    int windowWidth() const { return mWidth; }
    int windowHeight() const { return mHeight; }
    // Its title as the window manager reads it (_NET_WM_NAME); empty when it has none.
    QString windowTitle() const;
    // The screen rectangle of the process's shown top-level window of that title (a
    // floating panel's own window), without raising or focusing it; null when none is.
    QRect windowTitled(qint64 pid, const QString& title) const;
    // The screen rectangle of the innermost shown child window of that window that is
    // at least the given size (a GL widget has a window of its own); null when none is.
    QRect innermostChildWindow(int minWidth, int minHeight) const;
    // The screen rectangles of every shown child window at any depth of that window
    // that is at least the given size, each before the windows inside it.
    std::vector<QRect> childWindows(int minWidth, int minHeight) const;
    // How many top-level windows the process shows: one more while a menu is open.
    int shownWindows(qint64 pid) const { return int(windowsOf(pid).size()); }
    // Raises the process's other top-level windows (its tool windows) over that one,
    // as a window manager keeps them; the focus stays.
    void raiseSmallerWindowsOf(qint64 pid);

    // keysym names as X spells them: "space", "z", "Control_L".
    void key(const char* keysym, bool press);
    // Types one character of any script: a spare keycode carries its keysym for the
    // press. settle runs while the program takes in each change of the key map.
    void typeCharacter(char32_t character, const std::function<void()>& settle);
    void moveTo(int x, int y);
    // The picture of the cursor on the screen now (XFixes); null without the extension.
    QImage cursorImage() const;
    void button(int button, bool press);

private:
    // The process's shown top-level windows and their areas, largest first: a window
    // made but not shown (the main window behind a start-up dialog) takes no focus.
    std::vector<std::pair<unsigned long, unsigned>> windowsOf(qint64 pid) const;
    bool viewable(unsigned long window) const;
    QString titleOf(unsigned long window) const;

    struct Api;
    std::unique_ptr<Api> mApi;
    unsigned long mWindow = 0;
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
};

} // namespace testsupport
