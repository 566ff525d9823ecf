// The key names that key-binding files store.
#include "foundation/UtilKeyNames.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

// The modifier prefixes come out in one order, Keypad, Meta, Alt, Ctrl, Shift, whatever order the
// flags are combined in. Space and the modifier keys themselves are named without a prefix, so
// Shift does not read as Shift+Shift.
TEST(KeyNames, NamesKeysWithTheirHeldModifiers)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    } cases[] = {
        {Qt::Key_Space, Qt::ShiftModifier, "Space"},
        {Qt::Key_Shift, Qt::ShiftModifier, "Shift"},
        {Qt::Key_Control, Qt::ControlModifier, "Command"},
        {Qt::Key_Meta, Qt::MetaModifier, "Control"},
        {Qt::Key_Alt, Qt::AltModifier, "Alt"},
        {Qt::Key_Escape, Qt::ShiftModifier, "Shift+Esc"},
        {Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier, "Ctrl+Shift+A"},
        {Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier,
         "Keypad+Meta+Alt+Ctrl+Shift+Z"},
        {Qt::Key_7, Qt::KeypadModifier, "Keypad+7"},
        {Qt::Key_Left, Qt::AltModifier, "Alt+Left Arrow"},
        {Qt::Key_PageDown, Qt::NoModifier, "PgDown"},
        {Qt::Key_Enter, Qt::NoModifier, "Enter"},
        {Qt::Key_F1, Qt::NoModifier, "F1"},
        {Qt::Key_F12, Qt::ControlModifier, "Ctrl+F12"},
        {Qt::Key_BracketLeft, Qt::NoModifier, "["},
        {Qt::Key_Select, Qt::NoModifier, "(ASCII 16842752)"}, // low byte 0
    };
    for (const Case& c : cases) {
        // The event carries no text, so the expected names rest on the key code and the modifiers
        // alone: Key_F12 with ControlModifier gives Ctrl+F12, while Key_Control itself reads
        // Command.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(Util::QTKeyToString(event), c.name) << c.name;
    }
}
