// The cell stroke's state, and the idle housekeeping done between strokes.
#include "document/Favels.h"

#include "brush/BasicDrawingTool.h"
#include "brush/PixelBrush.h"
#include "files/UndoField.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"

using QMath::Vec3;

void FavelApp::startStroke()
{
    if (Cel* cel = getCurrentCel())
        cel->openEditing();
    dropMoveBuffer();
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    const bool selecting = bdt && bdt->mAction == BDT::Select;
    if (selecting && bdt->mSelectionMode == BDT::Replace && !getSelectedFavels().empty())
        selectNone(false);
    const Vec3 mouse = getRawMousePos();
    Loggin::instance()(LOG_ECHO, "%.3f: start stroke at %.2f, %.2f\n",
                       double(quickprof::Profiler::instance().getTimeMicroseconds()) * 1e-6, double(mouse.x),
                       double(mouse.y));
    addUndoState(selecting ? UndoField::Select : UndoField::Stroke, selecting ? "Select" : "Paint");
    copyToPrevoiusState();
    setNeedsSave();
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
