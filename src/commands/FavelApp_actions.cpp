// The application's side of the action system: held actions are let go when the
// window loses the keyboard (the model reaches the actions only from here).
#include "commands/Akt.h"
#include "document/Favels.h"

void FavelApp::releaseKeys()
{
    for (int action = 0; action < Akt::kActionCount; ++action)
        Akt::releaseAction(Akt::Action(action), false);
}
