// The cell stroke's state, and the idle housekeeping done between strokes.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"

void FavelApp::startStroke(int)
{
    if (Cel* cel = getCurrentCel())
        cel->openEditing();
    mDoingStroke = true;
}

bool FavelApp::doingStroke() const { return PixelBrush::mDoingStroke || mDoingStroke; }

void FavelApp::weHaveAMoment()
{
    ScopedBlock block("weHaveAMoment");
    const quickprof::Profiler& clock = quickprof::Profiler::instance();
    const uint64_t deadline = clock.getTimeMicroseconds() + 100000;
    for (Cel* cel : mCels) {
        cel->pruneOutlines();
        if (clock.getTimeMicroseconds() > deadline)
            break;
    }
}
