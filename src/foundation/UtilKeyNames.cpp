/*
 * Turns a Qt key event into the text that key bindings are stored under, and can trace such events
 * to the log. Modifier keys and the space bar are looked up first and returned bare. Other keys
 * get a base name from a table, the function-key range or the low byte of their code, and the
 * listed modifiers that are held are then put in front. The tables are constant, so calls share no
 * state here.
 */
#include "foundation/UtilKeyNames.h"

#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"

#include <QKeyEvent>

namespace Util {
namespace {

struct KeyName {
    int key;
    const char* name;
};

// Keys named without modifier prefixes. The toolkit reports the Command key as its
// control key and the Control key as its meta key; the stored names keep that.
const KeyName kBareKeys[] = {
    {Qt::Key_Space, "Space"}, {Qt::Key_Shift, "Shift"}, {Qt::Key_Control, "Command"},
    {Qt::Key_Meta, "Control"}, {Qt::Key_Alt, "Alt"},
};

const KeyName kNamedKeys[] = {
    {Qt::Key_Escape, "Esc"},      {Qt::Key_Tab, "Tab"},           {Qt::Key_Backspace, "Backspace"},
    {Qt::Key_Return, "Return"},   {Qt::Key_Enter, "Enter"},       {Qt::Key_Insert, "Insert"},
    {Qt::Key_Delete, "Delete"},   {Qt::Key_Home, "Home"},         {Qt::Key_End, "End"},
    {Qt::Key_Left, "Left Arrow"}, {Qt::Key_Up, "Up Arrow"},       {Qt::Key_Right, "Right Arrow"},
    {Qt::Key_Down, "Down Arrow"}, {Qt::Key_PageUp, "PgUp"},       {Qt::Key_PageDown, "PgDown"},
};

// Each prefix goes in front of those before it.
const struct {
    Qt::KeyboardModifier modifier;
    const char* prefix;
} kPrefixes[] = {
    {Qt::ShiftModifier, "Shift+"}, {Qt::ControlModifier, "Ctrl+"}, {Qt::AltModifier, "Alt+"},
    {Qt::MetaModifier, "Meta+"},   {Qt::KeypadModifier, "Keypad+"},
};

template <size_t N>
const char* lookUp(const KeyName (&table)[N], int key)
{
    for (const KeyName& entry : table)
        if (entry.key == key)
            return entry.name;
    return nullptr;
}

// Tries three cases in order: the table, F1 to F12, then the low byte of the code as a character,
// so Qt::Key_A (0x41) gives "A". When that byte is zero, the whole code is printed as a number
// instead.
std::string keyName(int key)
{
    if (const char* name = lookUp(kNamedKeys, key))
        return name;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return swf("F%i", key - Qt::Key_F1 + 1);
    const char low = static_cast<char>(key & 0xFF);
    return low != 0 ? std::string(1, low) : swf("(ASCII %i)", key);
}

} // namespace

std::string QTKeyToString(const QKeyEvent& event)
{
    const int key = event.key();
    if (const char* bare = lookUp(kBareKeys, key))
        return bare;
    std::string name = keyName(key);
    for (const auto& entry : kPrefixes)
        if (event.modifiers() & entry.modifier)
            name.insert(0, entry.prefix);
    return name;
}

void logEvent(QEvent* event)
{
    if (!event || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return;
    // The type test above is what makes this downcast valid, since key press and release events
    // are QKeyEvent objects.
    const auto* key = static_cast<const QKeyEvent*>(event);
    Loggin::instance()(1, "Key Event:  [%i %i %i] %s", key->key(), static_cast<int>(key->modifiers()),
                       event->type() == QEvent::KeyPress ? 1 : 0, QTKeyToString(*key).c_str());
}

} // namespace Util
