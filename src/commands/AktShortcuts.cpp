// Keys to actions: the binding maps, and the dispatch of key presses and releases
// with double taps, auto-repeat and hold actions.
#include "commands/ActionWindow.h"
#include "commands/Akt.h"
#include "commands/KeyBindings.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"

#include <QString>

#include <cstdio>

namespace {
// A second press of the same key within 0.4 s is a double tap; the profiler clock
// counts in steps of 10 microseconds, compared as whole steps.
constexpr uint64_t kDoubleTapSteps = 40000;

std::string upper(const std::string& text) { return QString::fromStdString(text).toUpper().toStdString(); }

uint64_t clockSteps() { return quickprof::Profiler::instance().getTimeMicroseconds() / 10; }
} // namespace

KeyBindings& KeyBindings::instance()
{
    static KeyBindings bindings;
    return bindings;
}

namespace Akt {

void updateShortcutLookup() { KeyBindings::instance().lookupCurrent = false; }

void updateShortcutMaps()
{
    KeyBindings& b = KeyBindings::instance();
    b.lookupCurrent = true;
    b.lookup.clear();
    for (int a = 0; a < kActionCount; ++a) {
        if (!b.shortcuts.count(a))
            b.shortcuts[a] = defaultShortcutForAction(Action(a));
        const std::string& key = b.shortcuts[a];
        // The higher id wins a key that two actions carry.
        if (!key.empty())
            b.lookup[upper(key)] = Action(a);
    }
}

namespace {
// The first read of a binding loads the user's key file; a stale lookup is rebuilt.
KeyBindings& currentBindings()
{
    KeyBindings& b = KeyBindings::instance();
    if (!b.loaded) {
        b.loaded = true;
        // A successful load refreshes the menus itself.
        if (!loadShortcuts(userShortcutsFile()))
            window().updateShortcuts();
    }
    if (!b.lookupCurrent)
        updateShortcutMaps();
    return b;
}
} // namespace

std::string shortcutForAction(Action a) { return currentBindings().shortcuts[a]; }

void _setShortcutForAction(Action a, const std::string& key)
{
    KeyBindings::instance().shortcuts[a] = key;
    updateShortcutLookup();
}

Action actionFromShortcut(const std::string& keys)
{
    KeyBindings& b = currentBindings();
    auto it = b.lookup.find(upper(keys));
    return it == b.lookup.end() ? None : it->second;
}

bool isHeld(Action a) { return a >= 0 && a < kActionCount && KeyBindings::instance().pressMask[a]; }

void resetShortcutState() { KeyBindings::instance() = KeyBindings(); }

bool doActionForShortcut(const std::string& keys, bool pressed, bool autoRepeat)
{
    ScopedBlock block("doActionForShortcut");
    KeyBindings& b = KeyBindings::instance();
    const Action a = actionFromShortcut(keys);
    if (a == None)
        return false;
    b.pressMask[a] = isMomentaryAction(a) ? 1 : 0;
    if (!pressed) {
        if (!autoRepeat)
            releaseAction(a, false);
        return true;
    }
    if (autoRepeat && !actionCanAutorepeat(a))
        return true;
    const uint64_t now = clockSteps();
    if (keys == b.lastKeys && now - b.lastPressTime < kDoubleTapSteps) {
        // A third quick press starts over as a first one.
        b.lastPressTime = 0;
        std::printf("Double-tap action %s\n", keys.c_str());
        doubleTapAction(a);
        return true;
    }
    b.lastPressTime = now;
    b.lastKeys = keys;
    doAction(a, 1.0f);
    return true;
}

} // namespace Akt
