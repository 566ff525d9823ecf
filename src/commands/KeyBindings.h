#pragma once
// The process's key bindings: action to key text and the reverse lookup, which holds
// press mask and the last press that double taps are measured from. The Akt
// functions of AktShortcuts.cpp and AktKeyFile.cpp read and write it.
#include "commands/Akt.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

struct KeyBindings {
    static KeyBindings& instance();

    // Action id to its key text; "" unbound.
    std::map<int, std::string> shortcuts;
    // Upper-cased key text to the action bound to it, rebuilt when stale.
    std::map<std::string, Akt::Action> lookup;
    bool lookupCurrent = false;
    // Byte a is 1 while hold action a is held down by its key.
    std::array<unsigned char, Akt::kActionCount> pressMask{};
    std::string lastKeys;
    // The profiler clock at the last press, in its 10-microsecond steps.
    uint64_t lastPressTime = 0;
    // The user's key file has been read (or tried).
    bool loaded = false;
};
