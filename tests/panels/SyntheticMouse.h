/*
 * Builds mouse events, by default for the left button, and delivers them synchronously, so their
 * effect can be checked as soon as the call returns. The three short helpers only choose the event
 * type and leave the rest to sendMouse.
 */
#pragma once
// Mouse events sent straight to a widget, as the window system would deliver them.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace panelstest {

inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A release no longer counts its button as held. A move is the reverse: it names no button of
    // its own but reports the held one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseButtonPress, at, b, m);
}
inline void drag(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseMove, at, b, m);
}
inline void release(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton,
                    Qt::KeyboardModifiers m = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseButtonRelease, at, b, m);
}

} // namespace panelstest
