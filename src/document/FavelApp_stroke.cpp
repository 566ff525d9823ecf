// The cell stroke's state, and the idle housekeeping done between strokes.
#include "document/Favels.h"

#include "brush/BasicDrawingTool.h"
#include "brush/PixelBrush.h"
#include "files/UndoField.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"

using QMath::Vec3;
using QMath::Vec4;

void FavelApp::startStroke()
{
    if (Cel* cel = getCurrentCel())
        cel->openEditing();
    dropMoveBuffer();
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    const bool selecting = bdt && bdt->mAction == BDT::Select;
    // In Replace mode the stroke starts from an empty selection, so the old one is dropped before
    // the record opens; other modes keep it.
    if (selecting && bdt->mSelectionMode == BDT::Replace && !getSelectedFavels().empty())
        selectNone(false);
    const Vec3 mouse = getRawMousePos();
    Loggin::instance()(LOG_ECHO, "%.3f: start stroke at %.2f, %.2f\n",
                       double(quickprof::Profiler::instance().getTimeMicroseconds()) * 1e-6, double(mouse.x),
                       double(mouse.y));
    // Opening the record ends a stroke still open, with its record.
    auto record = std::make_unique<UndoRecordScope>(*this, selecting ? UndoField::Select : UndoField::Stroke,
                                                    selecting ? "Select" : "Paint");
    copyToPrevoiusState();
    setNeedsSave();
    // The context takes over the record, and openStroke then takes over the context. Both stay
    // with the tool slots until finishStroke takes them back.
    StrokeContext stroke = strokeSettings();
    stroke.record = std::move(record);
    mToolSlots.openStroke(std::move(stroke));
}

// The pixel brush reports through a static flag and a cell stroke through the tool slots, so both
// are asked.
bool FavelApp::doingStroke() const { return PixelBrush::mDoingStroke || mToolSlots.stroke(); }

void FavelApp::weHaveAMoment()
{
    ScopedBlock block("weHaveAMoment");
    const quickprof::Profiler& clock = quickprof::Profiler::instance();
    // A budget of 0.1 s in microseconds. The clock is read after a cel is pruned, so the first cel
    // is always handled and a slow one can overrun.
    const uint64_t deadline = clock.getTimeMicroseconds() + 100000;
    for (Cel* cel : mDocument.mCels) {
        cel->pruneOutlines();
        if (clock.getTimeMicroseconds() > deadline)
            break;
    }
}
