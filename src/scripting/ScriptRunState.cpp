#include "scripting/ScriptRunState.h"

#include "foundation/Loggin.h"

namespace Scripting {

// STAND-IN: for the scripting state; see the header.
bool scriptIsRunning()
{
    return false;
}

// STAND-IN: for the script interpreter; see the header.
bool runScriptFile(const std::string& path, float)
{
    Loggin::instance()(LOG_WARN, "Running scripts isn't available yet; %s doesn't run\n", path.c_str());
    return false;
}

} // namespace Scripting
