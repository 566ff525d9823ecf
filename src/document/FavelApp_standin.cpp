#include "document/Favels.h"

#include "foundation/Loggin.h"
#include "foundation/Prefs.h"

#include <algorithm>
#include <cstdio>

namespace {
// The start-up report waits for this many ticks with a GL context.
constexpr int kTicksBeforeStartupComplete = 5;
constexpr int kDefaultGridSize = 512;
constexpr int kMinGridSize = 128;
constexpr int kMaxGridSize = 16384;

// A stored size outside 0..16384 (negative ones included) becomes 512; then 128..16384.
int gridSizeFrom(int stored)
{
    const int size = static_cast<unsigned>(stored) > static_cast<unsigned>(kMaxGridSize) ? kDefaultGridSize : stored;
    return std::clamp(size, kMinGridSize, kMaxGridSize);
}
} // namespace

int FavelApp::FAVEL_WIDTH = kDefaultGridSize;
int FavelApp::FAVEL_HEIGHT = kDefaultGridSize;

FavelApp& FavelApp::instance()
{
    static FavelApp app;
    return app;
}

void FavelApp::readGridSize()
{
    const Prefs& prefs = Prefs::instance();
    FAVEL_WIDTH = gridSizeFrom(prefs.MaxCanvasWidth);
    FAVEL_HEIGHT = gridSizeFrom(prefs.MaxCanvasHeight);
    std::printf("read canvas size:  %i x %i\n", FAVEL_WIDTH, FAVEL_HEIGHT);
}

// STAND-IN: for the first start-up stage; it loads the default settings and the
// preferences and fixes the grid size, and builds nothing of the document model yet.
void FavelApp::earlyInit()
{
    ScopedBlock block("FavelApp::earlyInit");
    Prefs::loadAtStartup();
    readGridSize();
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
