#pragma once
// Whether a script is running: image saves stay quiet (no alerts) meanwhile. And
// running a script file.
#include <string>

namespace Scripting {

// STAND-IN: for the scripting state's queue of pending script lines (a script runs
// while it holds lines); no script can run yet, so this is always false.
bool scriptIsRunning();

// STAND-IN: for the script interpreter's runScriptFile, which drops the pending lines
// and runs the file's with the pause between them; it refuses with a log line and
// answers false.
bool runScriptFile(const std::string& path, float secondsBetweenLines);

} // namespace Scripting
