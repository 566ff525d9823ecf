/*
 * Reports the GL version held by GLCaps and starts the grid's light-up countdown when the
 * preference allows it.
 */
#include "document/Favels.h"

#include "foundation/Prefs.h"
#include "render/GLCaps.h"

float FavelApp::getGLVersion() const
{
    return GLCaps::glVersion();
}

void FavelApp::setLightupGrid()
{
    if (!Prefs::instance().LightUpGrid)
        return;
    mGridLitUp = true;
    mLightupCountdown = kLightupDuration;
}
