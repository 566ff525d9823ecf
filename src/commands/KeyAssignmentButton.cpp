/*
 * Captures one key press and makes it the shortcut of the action in mAction, which must be set
 * before the button gets the focus. Focus drives the capture: gaining it shows the prompt, and
 * losing it hides the button, so clearFocus is how a capture ends. An accepted key goes through
 * Akt to the user's file and then to the preferences list.
 */
#include "commands/KeyAssignmentButton.h"

#include "commands/Akt.h"
#include "commands/PrefsWidget.h"
#include "foundation/UtilKeyNames.h"

#include <QKeyEvent>

#include <cstdio>

namespace {

// Printable characters, F1 to F12 and the named keys a binding may use.
bool canBeBound(int key)
{
    // Modifier keys have codes far above this range, so pressing Shift on the way to a combination
    // binds nothing.
    if (key >= 0x20 && key <= 0x7E)
        return true;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return true;
    switch (key) {
    case Qt::Key_Insert:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter: return true;
    default: return false;
    }
}

} // namespace

KeyAssignmentButton::KeyAssignmentButton(QWidget* parent) : QPushButton(parent) {}

void KeyAssignmentButton::updateText()
{
    const Akt::Action action = Akt::Action(mAction);
    std::string def = Akt::platformShortcut(Akt::defaultShortcutForAction(action));
    if (def.empty())
        def = "None";
    setText(QString::asprintf("Enter key combination for \n%s\nHit ESC to cancel or Delete to clear.\nDefault "
                              "Shortcut:  %s",
                              Akt::GUINameForAction(action).c_str(), def.c_str()));
}

void KeyAssignmentButton::keyPressEvent(QKeyEvent* event)
{
    std::string keys = Util::QTKeyToString(*event);
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        clearFocus();
        return;
    }
    std::printf("This shortcut would be %s\n", keys.c_str());
    // Tested before canBeBound, which would turn both keys away; the empty text clears the
    // binding.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
        keys.clear();
    else if (!canBeBound(key))
        return;
    // An empty result means the binding was accepted; otherwise it is the reason to show, and the
    // button waits for another key.
    const std::string refusal = Akt::setShortcutForAction(Akt::Action(mAction), keys, true);
    if (!refusal.empty()) {
        setText(QString::fromStdString(refusal));
        // A question box may have taken the focus, and with it the button.
        if (isHidden()) {
            show();
            setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    Akt::saveShortcuts(Akt::userShortcutsFile());
    setText(QString::fromStdString(keys));
    clearFocus();
    if (mPrefsWidget)
        mPrefsWidget->refreshShortcutList();
}

void KeyAssignmentButton::keyReleaseEvent(QKeyEvent*)
{
    // After a successful capture the focus is already gone, so the new key text stays; after a
    // refusal the release brings the prompt back.
    if (hasFocus())
        updateText();
}

void KeyAssignmentButton::focusInEvent(QFocusEvent* event)
{
    std::printf("KAB focus in\n");
    QPushButton::focusInEvent(event);
    updateText();
}

void KeyAssignmentButton::focusOutEvent(QFocusEvent* event)
{
    std::printf("KAB focus out\n");
    QPushButton::focusOutEvent(event);
    hide();
}
