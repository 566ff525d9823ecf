#include "support/FrontWindow.h"

#include "support/WaitUntil.h"

#include <QApplication>
#include <QGuiApplication>

namespace testsupport {

FrontWindow::FrontWindow()
{
    mWindow.resize(32, 32);
    mWindow.show();
    // Tests of other processes on the same display may take the focus meanwhile: ask
    // again until it is ours.
    mInFront = waitUntil([this] {
        if (QGuiApplication::applicationState() == Qt::ApplicationActive && QApplication::activeWindow() == &mWindow)
            return true;
        mWindow.activateWindow();
        return false;
    });
}

} // namespace testsupport
