/*
 * Logs a warning naming the tool and the command, without acting on it.
 */
#include "tools/StandInTool.h"

#include "foundation/Loggin.h"

void StandInTool::unavailable(const char* command) const
{
    Loggin::instance()(LOG_WARN, "The %s tool isn't available yet; %s does nothing\n", mName.c_str(), command);
}
