// Script commands for the everyday edits that are not painting: undo and redo, erasing
// and moving the selection, selecting all or nothing, and placing and zooming the
// view. Each calls the operation its menu item or key calls, so the undo records,
// logged events and redraws come out as for edits made by hand.
#include "scripting/ScriptCommandList.h"

#include "document/Favels.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Arguments 1 and 2 as whole numbers ("%i"); status 2 with the usage text when one is
// missing, 3 with the filled line when one does not convert.
ScriptResult twoWholeNumbers(const ScriptCall& call, const char* usage, int& x, int& y)
{
    if (call.count < 3)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, usage);
    const std::optional<int> first = scriptScanInt(call.tokens[1]), second = scriptScanInt(call.tokens[2]);
    if (!first || !second)
        return ScriptResult(ScriptResultStatus::ParseError, "Couldn't get two numbers out of " + call.line.text);
    x = *first;
    y = *second;
    return ScriptResult();
}

using Movement = QMath::Vec3 (FavelDrawer::*)();

// The selection and its cells moved by one step of the current mode's grid, times
// times; the mode is asked at every step. More steps than the grid is wide or high
// would only move the cells off it, so no more are made.
void nudge(FavelApp& app, int times, int most, Movement movement)
{
    for (int i = 0; i < std::min(times, most); ++i) {
        FavelDrawer* mode = app.getCurrentDrawer();
        if (!mode)
            return;
        const QMath::Vec3 step = (mode->*movement)();
        app.moveSelection(int(step.x), int(step.y), true, false);
    }
}

} // namespace

ScriptResult scriptUndo(ScriptCall& call)
{
    call.app.undo(false);
    return ScriptResult();
}

ScriptResult scriptRedo(ScriptCall& call)
{
    call.app.redo(false);
    return ScriptResult();
}

// The selected cells of the current cel, or the floating ones.
ScriptResult scriptClear(ScriptCall& call)
{
    call.app.clear(true, true, true);
    return ScriptResult();
}

// x steps right (left when negative), then y steps up (down when negative); the moves
// make one undo step.
ScriptResult scriptNudge(ScriptCall& call)
{
    int x = 0, y = 0;
    const ScriptResult numbers = twoWholeNumbers(call, "Nudge <x> <y>", x, y);
    if (numbers.failed())
        return numbers;
    FavelApp& app = call.app;
    nudge(app, std::abs(x), FavelApp::FAVEL_WIDTH, x > 0 ? &FavelDrawer::rightMovement : &FavelDrawer::leftMovement);
    nudge(app, std::abs(y), FavelApp::FAVEL_HEIGHT, y > 0 ? &FavelDrawer::upMovement : &FavelDrawer::downMovement);
    return ScriptResult();
}

// The selection alone, x columns right and y rows down: the offsets the event log
// writes for a move of the selection, so that a replay moves it the same way.
ScriptResult scriptDirectMoveSelection(ScriptCall& call)
{
    int x = 0, y = 0;
    const ScriptResult numbers = twoWholeNumbers(call, "DirectMoveSelection <x> <y>", x, y);
    if (numbers.failed())
        return numbers;
    call.app.moveSelection(x, -y, false, false);
    return ScriptResult();
}

ScriptResult scriptSelectNone(ScriptCall& call)
{
    call.app.selectNone(false);
    return ScriptResult();
}

// A second call within half a second selects only the painted cells.
ScriptResult scriptSelectAll(ScriptCall& call)
{
    call.app.selectAll(false, false);
    return ScriptResult();
}

// Clamped to the scroll bounds; the pan logs its own event and redraws.
ScriptResult scriptSetPan(ScriptCall& call)
{
    if (call.count < 3)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "SetPan <x> <y>");
    call.app.setPan(Util::stringToFloat(call.tokens[1]), Util::stringToFloat(call.tokens[2]));
    return ScriptResult();
}

// The argument is a zoom factor, as the event log writes it, although the usage text
// speaks of a table level; the view eases to it.
ScriptResult scriptSetZoomLevel(ScriptCall& call)
{
    FavelApp& app = call.app;
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount,
                            Util::swf("SetZoom <level is between 0 and %i", int(app.getZoomLevels().size()) - 1));
    app.setZoomLevel(Util::stringToFloat(call.tokens[1]));
    app.pan(0, 0);
    app.postRedraw("Script event:  Set zoom", true);
    return ScriptResult();
}
