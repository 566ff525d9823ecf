// The window's own events and the outside events that others report to it: files
// the desktop opens, pinch zoom, the About screen's clicks, the screen dropper's keys,
// key presses, tablets and the "favels" URLs.
#include "mainwindow/MainWindow.h"

#include "color/ScreenPickWidget.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/UtilGUIHooks.h"
#include "panels/AwesomeScreen.h"
#include "panels/NewFileDialog.h"

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QPinchGesture>
#include <QUrl>

#include <cstdio>

namespace {

// Key presses this early belong to start-up, not to the user.
constexpr float kKeyPressesCountAfter = 15.0f;

bool isMouseEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true;
    default:
        return false;
    }
}

} // namespace

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FileOpen) {
        const QString path = static_cast<QFileOpenEvent*>(event)->file();
        // The layer properties dialog edits the open document: the file waits for it.
        if (mLayerPropertiesOpen)
            Util::afterModalLoops([this, path] { openFile(path, false); });
        else
            openFile(path, false);
    }
    if (mAwesomeScreen && mAwesomeScreen->isVisible() && isMouseEvent(type)) {
        if (type == QEvent::MouseButtonRelease) {
            std::printf("mouse press with awesome screen!\n");
            mAwesomeScreen->hide();
        }
        return true;
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        mKeyPressCount = 0;
        // The dropper's own keys reach it directly.
        if (watched != mScreenPicker && screenPickerTakes(event))
            return true;
    }
    if (type == QEvent::Wheel) {
        event->accept();
        return false;
    }
    if (type == QEvent::Gesture) {
        auto* gesture = static_cast<QGestureEvent*>(event);
        gestureEvent(gesture);
        // The window filters the application's events as well as its own, so a pinch
        // on it comes to both filters: the first applies it and keeps it from the second.
        return gesture->gesture(Qt::PinchGesture) != nullptr;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::screenPickerTakes(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        break;
    default:
        return false;
    }
    if (!mScreenPicker || !mScreenPicker->isVisible())
        return false;
    // The dropper answers presses and releases alike as presses.
    QKeyEvent press(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
    QCoreApplication::sendEvent(mScreenPicker, &press);
    return true;
}

void MainWindow::gestureEvent(QGestureEvent* event)
{
    if (auto* pinch = static_cast<QPinchGesture*>(event->gesture(Qt::PinchGesture))) {
        const qreal last = pinch->lastScaleFactor();
        if (last > 0.0) {
            FavelApp& app = FavelApp::instance();
            app.setTargetZoom(app.getTargetZoom() * float(pinch->scaleFactor() / last));
            update();
        }
    } else {
        Util::redrawMainViewport("Gesture Event", false, false);
    }
    event->accept();
}

bool MainWindow::event(QEvent* event)
{
    ScopedBlock block("MainWindow::Event Type " + std::to_string(int(event->type())));
    if (event->type() == QEvent::Gesture) {
        event->accept();
        return false;
    }
    return QMainWindow::event(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    std::printf("mainwindow keypress\n");
    QMainWindow::keyPressEvent(event);
}

void MainWindow::keyWasPressed()
{
    const float now = Loggin::getCurrentTime();
    if (now < kKeyPressesCountAfter)
        return;
    mKeyPressCount++;
    mLastKeyPressTime = now;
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

void MainWindow::weHaveATablet()
{
    if (mHasTablet)
        return;
    mHasTablet = true;
    reloadGUIValues(false);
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
