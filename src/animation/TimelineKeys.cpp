/*
 * Decides whether a key event goes to the canvas, to a table's deletion or on to Qt; returning
 * true from a filter ends the event there. Both filters leave the keys of a focused line edit
 * alone, and both ask whether the canvas has a selection before they treat Delete or Backspace as
 * its own.
 */
#include "animation/TimelineKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdio>

namespace {

bool isKeyEvent(const QEvent& event)
{
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease ||
           event.type() == QEvent::ShortcutOverride;
}

// A focused line edit keeps its keys.
QWidget* focusedLineEdit()
{
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) ? focus : nullptr;
}

bool isDeletion(const QKeyEvent& key) { return key.key() == Qt::Key_Delete || key.key() == Qt::Key_Backspace; }

bool commandHeld(const QKeyEvent& key) { return key.modifiers() & Qt::ControlModifier; }

} // namespace

bool TimelineEventFilter::eventFilter(QObject*, QEvent* event)
{
    if (!isKeyEvent(*event))
        return false;
    if (QWidget* edit = focusedLineEdit()) {
        std::printf("focus is %s\n", edit->metaObject()->className());
        return false;
    }
    auto& key = static_cast<QKeyEvent&>(*event);
    // Deleting nothing on the canvas would delete the current cel's cells.
    const bool idleDeletion = isDeletion(key) && !mTarget.canvasHasSelection();
    // Ctrl combinations are not sent to the canvas, yet like the idle deletion they are eaten
    // below.
    if (!idleDeletion && !commandHeld(key))
        mTarget.canvasKey(key, event->type() == QEvent::KeyRelease);
    mTarget.flagCanvasRedraw();
    return true;
}

bool TLZurez::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        return false;
    if (!isKeyEvent(*event) || focusedLineEdit())
        return TabDragHandler::eventFilter(watched, event);
    auto& key = static_cast<QKeyEvent&>(*event);
    if (isDeletion(key) && !mTarget.canvasHasSelection()) {
        // One keystroke can also arrive as a ShortcutOverride and a release, and a held key
        // repeats; this deletes once per stroke.
        if (event->type() == QEvent::KeyPress && !key.isAutoRepeat())
            mTarget.deleteSelectionOf(watched);
        return TabDragHandler::eventFilter(watched, event);
    }
    // Releases without Ctrl still reach the view, unlike the presses.
    if (event->type() == QEvent::KeyRelease && !commandHeld(key))
        return false;
    return key.key() != Qt::Key_Shift;
}
