#pragma once
// STAND-IN: for the action system's entry points that the canvas and the input
// routing call; there are no actions to run or hold yet.
#include <Qt>

namespace Akt {

enum Action : int {};
// Actions are numbered 0 .. kActionCount - 1.
constexpr int kActionCount = 194;

// Ends a hold action; without force only while it is held. Nothing is ever held yet.
inline void releaseAction(Action, bool) {}
// Runs the action bound to the key; false when none took it, which is always so yet.
inline bool doActionForShortcut(int, Qt::KeyboardModifiers, bool) { return false; }

} // namespace Akt
