#pragma once
// A small window of the test's own, shown and active, so that the program counts
// as the application in front: the canvas drops pen input and held-button moves
// that reach it while another program is in front.
#include <QWidget>

namespace testsupport {

class FrontWindow {
public:
    FrontWindow();
    FrontWindow(const FrontWindow&) = delete;
    FrontWindow& operator=(const FrontWindow&) = delete;

    // The application became the active one, with this window active.
    bool inFront() const { return mInFront; }
    QWidget& window() { return mWindow; }

private:
    QWidget mWindow;
    bool mInFront = false;
};

} // namespace testsupport
