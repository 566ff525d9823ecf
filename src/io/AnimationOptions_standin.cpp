// STAND-IN: for the animation options dialog; see AnimationOptions.h.
#include "io/AnimationOptions.h"

bool runAnimationOptions(ExportSettings& settings)
{
    if (settings.type < 5 || settings.type > 8)
        settings.type = 6;
    return true;
}
