#include "scripting/ScriptRunState.h"

namespace Scripting {

// STAND-IN: for the scripting state; see the header.
bool scriptIsRunning()
{
    return false;
}

} // namespace Scripting
