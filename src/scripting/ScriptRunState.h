#pragma once
// Whether a script is running: image saves stay quiet (no alerts) meanwhile.

namespace Scripting {

// STAND-IN: for the scripting state's queue of pending script lines (a script runs
// while it holds lines); no script can run yet, so this is always false.
bool scriptIsRunning();

} // namespace Scripting
