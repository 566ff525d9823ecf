/*
 * Takes a tool key away from the watched widget: it focuses the canvas, sends it a copy of the key
 * and then lets the window's filter see the original.
 */
#include "mainwindow/SpinnerKeyRedirect.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool isToolKey(int key)
{
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Space || key == Qt::Key_Alt;
}

bool isKeyEvent(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

} // namespace

SpinnerKeyRedirect::SpinnerKeyRedirect(QWidget& canvas, QObject& window) : mCanvas(canvas), mWindow(window) {}

bool SpinnerKeyRedirect::eventFilter(QObject* watched, QEvent* event)
{
    // The type test has to come first, since only these three types make the cast to QKeyEvent
    // valid.
    if (!isKeyEvent(event->type()) || !isToolKey(static_cast<QKeyEvent*>(event)->key()))
        return QObject::eventFilter(watched, event);
    if (mCanvas.hasFocus())
        return true;
    mCanvas.setFocus(Qt::OtherFocusReason);
    auto* key = static_cast<QKeyEvent*>(event);
    // A shortcut override is the press a shortcut would have taken: the canvas gets it as one.
    const QEvent::Type type = event->type() == QEvent::KeyRelease ? QEvent::KeyRelease : QEvent::KeyPress;
    QKeyEvent copy(type, key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()));
    QCoreApplication::sendEvent(&mCanvas, &copy);
    // The window gets the original event, so an override still reaches it as a ShortcutOverride,
    // and its answer decides whether the watched widget sees the key too.
    return mWindow.eventFilter(&mCanvas, event);
}
