#pragma once
// The readable key names that key-binding files store, e.g. "Ctrl+Shift+A".
#include <string>

class QEvent;
class QKeyEvent;

namespace Util {

// The key with its held modifiers in front, in the order Keypad+, Meta+, Alt+,
// Ctrl+, Shift+; the modifier keys themselves and the space bar have no prefixes.
std::string QTKeyToString(const QKeyEvent& event);
// Traces a key event at a level that is never written; other events are ignored.
void logEvent(QEvent* event);

} // namespace Util
