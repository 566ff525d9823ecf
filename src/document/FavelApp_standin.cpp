#include "document/Favels.h"

#include "foundation/Loggin.h"
#include "foundation/Prefs.h"

namespace {
// The start-up report waits for this many ticks with a GL context.
constexpr int kTicksBeforeStartupComplete = 5;
} // namespace

FavelApp& FavelApp::instance()
{
    static FavelApp app;
    return app;
}

// STAND-IN: for the first start-up stage; it loads the default settings and the
// preferences and nothing of the document model yet.
void FavelApp::earlyInit()
{
    ScopedBlock block("FavelApp::earlyInit");
    Prefs::loadAtStartup();
}

// STAND-IN: for the second start-up stage, which builds the tools and the document.
void FavelApp::init()
{
    ScopedBlock block("Init Favel App");
    Loggin::instance()(LOG_ECHO, "Launch Count:  %i\n", Prefs::instance().LaunchCount);
    mNeedsRedraw = true;
}

// STAND-IN: for the periodic update; it only reports a finished start-up.
bool FavelApp::update(float dt)
{
    ScopedBlock block("update");
    if (mGLContext >= 0 && ++mTicksWithGL == kTicksBeforeStartupComplete)
        Loggin::instance().startupComplete();
    return mNeedsRedraw;
}

// STAND-IN: for quitting, which also saves the brushes and removes the autosave.
void FavelApp::quit(bool keepAutosave)
{
    ScopedBlock block("FavelApp::quit");
    Prefs& prefs = Prefs::instance();
    prefs.LaunchCount++;
    prefs.write();
}
