// Script commands that paint as a hand does: strokes through cell positions with
// pen pressures, fills and magic-wand selections at a canvas point, the selection
// filled, a tool chosen by name, the cell brush, line width and pressure mode, and
// one outline segment. Each drives the tools' own edits, so undo steps and log
// lines come out as for the same edit by hand.
#include "scripting/ScriptCommandList.h"

#include "brush/BasicDrawingTool.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"

#include <algorithm>
#include <cstdio>

namespace {

using Strokelet = ScriptingData::Strokelet;

// What a stroke keyword does: the tool it chooses (-1 keeps the current one), whether
// the pen's pressures take effect, and how a select tool treats the selection.
struct StrokeKind {
    // Matched exactly against the call's keyword, which prepareCall has turned to upper case, so a
    // row written in lower case would not be found.
    const char* keyword;
    int tool;
    bool tablet;
    // Holds shift down for the stroke's length; stroke() puts the earlier state back at its end.
    bool shift;
    BDT::SelectionMode selection;
};

// Adding a row here gives strokeKind a new keyword, but the first row must stay the plain paint
// stroke because it doubles as the fallback.
const StrokeKind kStrokes[] = {
    {"STROKE", FavelApp::PAINT, false, false, BDT::Replace},
    {"ANYSTROKE", -1, false, false, BDT::Replace},
    {"ANYSTROKE_TABLET", -1, true, false, BDT::Replace},
    {"ERASE", FavelApp::ERASE, false, false, BDT::Replace},
    {"BRUSHSELECT", FavelApp::SELECT, false, false, BDT::Replace},
    {"BRUSHDESELECT", FavelApp::SELECT, false, false, BDT::Remove},
    {"BRUSHADDSELECT", FavelApp::SELECT, false, true, BDT::Add},
};

const StrokeKind& strokeKind(const std::string& keyword)
{
    for (const StrokeKind& kind : kStrokes)
        if (keyword == kind.keyword)
            return kind;
    // A keyword without a row paints as STROKE does, so callers get a usable kind without a check
    // for failure.
    return kStrokes[0];
}

// The current tool's selection mode for the scope's life (a select tool's own add
// and subtract), the previous one put back after.
class SelectionModeScope {
public:
    // Takes hold of the tool that is current right now, so it has to be built after setTool. A
    // null tool turns the whole scope into a no-op.
    SelectionModeScope(FavelApp& app, BDT::SelectionMode mode) : mTool(app.getCurrentToolAsBDT())
    {
        if (mTool) {
            mWas = mTool->mSelectionMode;
            mTool->mSelectionMode = mode;
        }
    }
    ~SelectionModeScope()
    {
        // Restores through the remembered pointer, so the mode goes back to the tool it came from
        // even if another tool has become current.
        if (mTool)
            mTool->mSelectionMode = mWas;
    }
    // A copy would write the old mode back a second time, possibly over a newer one.
    SelectionModeScope(const SelectionModeScope&) = delete;
    SelectionModeScope& operator=(const SelectionModeScope&) = delete;

private:
    BasicDrawingTool* mTool;
    BDT::SelectionMode mWas = BDT::Replace;
};

// The points of a stroke line: pairs, or from the first third number with a decimal
// point on, triples with a pressure. A point without its row is dropped.
std::vector<Strokelet> strokePoints(const ScriptCall& call)
{
    // "STROKE 1 2 3 4" gives (1, 2) and (3, 4). "STROKE 1 2 0.5 3 4 1" gives (1, 2) at pressure
    // 0.5 and (3, 4) at pressure 1: the last number needs no decimal point, because the first
    // triple has already settled the form.
    std::vector<Strokelet> points;
    bool pressures = false;
    // The test on i + 1 asks for both an x and a y, so a lone number at the end makes no point.
    for (int i = 1; i + 1 < call.count;) {
        const int j = i + 2;
        // While pairs are read, this token is the next point's x. Coordinates therefore have to be
        // written without a decimal point, or they are taken as a pressure.
        if (j < call.count && call.tokens[size_t(j)].find('.') != std::string::npos)
            pressures = true;
        Strokelet point;
        point.x = scriptCut(call, i, 0);
        point.y = scriptCut(call, i + 1, 0);
        // A last triple may lack its pressure; the point then keeps the one Strokelet starts with.
        if (pressures && j < call.count)
            point.pressure = Util::stringToFloat(call.tokens[size_t(j)]);
        points.push_back(point);
        i += pressures ? 3 : 2;
    }
    // Painting goes from point to point, so a single point is doubled to give one segment of no
    // length: a dab.
    if (points.size() == 1)
        points.push_back(points.front());
    return points;
}

// Reads and checks the points first, then sets tool, shift and pen, paints the segments and puts
// the pen and shift back. The chosen tool stays current afterwards.
ScriptResult stroke(ScriptCall& call)
{
    if (call.count < 3) {
        Loggin::instance()(LOG_WARN, "Favels Script:  %s:  not enough values [stroke <x1> <y1> <x2> <y2>\n",
                           call.keyword.c_str());
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "Stroke <x1> <y1> (<x2> <y2>)");
    }
    FavelApp& app = call.app;
    // With no cells to paint on, the line counts as done and the script goes on.
    if (!scriptHasCurrentCells(app))
        return ScriptResult();
    const std::vector<Strokelet> points = strokePoints(call);
    // The points are checked before the tool changes or a segment is painted, so a refused stroke
    // leaves nothing half drawn.
    for (const Strokelet& point : points)
        if (const ScriptResult far = scriptStrokeReach(point); far.failed())
            return far;
    const StrokeKind& kind = strokeKind(call.keyword);
    // Read before kind.shift can press it, so that the end of the stroke restores what was there.
    const bool shift = app.shiftDown();
    if (kind.tool >= 0)
        app.setTool(FavelApp::ClickMode(kind.tool));
    if (kind.shift)
        app.setShift(true);
    InputState& input = app.input();
    const bool tablet = input.usingTablet();
    input.setUsingTablet(kind.tablet);
    // The pressure to leave behind: a tablet stroke restores the pen's own, read here before the
    // segments overwrite it, and the other kinds leave full pressure.
    const float leftPressure = kind.tablet ? input.penPressure() : 1.0f;
    {
        const SelectionModeScope selection(app, kind.selection);
        // Three points make two segments, k = 0 and k = 1, and the first of them is flagged as the
        // stroke's start.
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            scriptPaintSegment(app, points[k], points[k + 1], k == 0);
            // With a delay between lines the stroke is seen growing; without one the redraws would
            // just slow it down.
            if (app.mScripting.mLineDelay != 0.0f)
                Util::redrawMainViewport("Redraw after script event", true, true);
        }
        input.setUsingTablet(tablet);
        input.setPenPressure(leftPressure);
        // Still inside the selection scope, so the stroke is closed under the same selection mode
        // it was painted with.
        app.finishStroke();
    }
    input.setPreviousPenPressure(0.0f);
    app.setShift(shift);
    return ScriptResult();
}

// The "%i" reading: decimal, or hexadecimal and octal by their prefixes; -1 otherwise.
int prefixedInt(const std::string& text)
{
    // Keeps -1 when nothing can be read. "0x10" gives 16, "010" gives 8 and "12.7" gives 12.
    int value = -1;
    std::sscanf(text.c_str(), "%i", &value);
    return value;
}

// Shared by the fill and the three wand commands, which differ in tool and selection mode. The
// steps are tool, mode, indices, edit, close; the mode goes back when the scope ends, after
// finishStroke.
ScriptResult fill(ScriptCall& call, int tool, BDT::SelectionMode selection)
{
    if (call.count < 3)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "Fill <x> <y>");
    FavelApp& app = call.app;
    if (!scriptHasCurrentCells(app))
        return ScriptResult();
    app.setTool(FavelApp::ClickMode(tool));
    const QMath::Vec3 point(float(prefixedInt(call.tokens[1])), float(prefixedInt(call.tokens[2])), 0.0f);
    // Has to follow setTool, since the scope changes the mode of whichever tool is current.
    const SelectionModeScope mode(app, selection);
    app.modifyFavels(app.getFillToolIndices(point, app.mFillTolerance), true);
    app.finishStroke();
    return ScriptResult();
}

// The argument read by the stream parser, cut to an int and clamped; logged.
int sizeArgument(const ScriptCall& call, int lowest, int highest, const char* message)
{
    // With the brush's range of 1 to 10, "3.9" gives 3 and "12.7" gives 10.
    const int v = Util::truncatedInRange(double(stringToFloat(call.tokens[1])), lowest, highest);
    // The message serves as the format, so it must hold a %i for the value and then a %s for the
    // text as written.
    Loggin::instance()(LOG_ECHO, message, v, call.tokens[1].c_str());
    return v;
}

} // namespace

bool scriptHasCurrentCells(FavelApp& app)
{
    Cel* cel = app.getCurrentCel();
    return cel && cel->favels();
}

QMath::Vec3 scriptCellPosition(FavelApp& app, int x, int y)
{
    // Flips the sign of y: a position at y = 3 comes back with y = -3, the form scriptPaintSegment
    // hands to paintBetween.
    QMath::Vec3 p = app.getPosForFavel(x, y);
    p.y = -p.y;
    return p;
}

void scriptPaintSegment(FavelApp& app, const ScriptingData::Strokelet& a, const ScriptingData::Strokelet& b,
                        bool first)
{
    // Both pressures are set before painting, a's as the previous one and b's as the current one.
    // They stay set on return, so the caller has to restore them.
    app.input().setPreviousPenPressure(a.pressure);
    app.input().setPenPressure(b.pressure);
    std::vector<ZizIndex> cells;
    app.paintBetween(scriptCellPosition(app, a.x, a.y), scriptCellPosition(app, b.x, b.y), cells, first);
}

ScriptResult scriptStrokeReach(const ScriptingData::Strokelet& point)
{
    // The range is half open: with a kMaxSide of 1000 and a side of 200, values from -1000 to 1199
    // pass. Strokes may thus start or end off the grid, but not arbitrarily far from it.
    const auto near = [](int v, int side) { return v >= -GridLimits::kMaxSide && v < side + GridLimits::kMaxSide; };
    if (near(point.x, FavelApp::FAVEL_WIDTH) && near(point.y, FavelApp::FAVEL_HEIGHT))
        return ScriptResult();
    return scriptRefusal(Util::stringWithFormat("The stroke point (%i, %i) lies more than %i cells off the grid",
                                                point.x, point.y, GridLimits::kMaxSide));
}

ScriptResult scriptStroke(ScriptCall& call) { return stroke(call); }

ScriptResult scriptFill(ScriptCall& call) { return fill(call, FavelApp::FILL, BDT::Replace); }

ScriptResult scriptMagicWand(ScriptCall& call) { return fill(call, FavelApp::MAGIC_WAND, BDT::Replace); }

ScriptResult scriptMagicWandAdd(ScriptCall& call) { return fill(call, FavelApp::MAGIC_WAND, BDT::Add); }

ScriptResult scriptMagicWandRemove(ScriptCall& call) { return fill(call, FavelApp::MAGIC_WAND, BDT::Remove); }

ScriptResult scriptFillSelection(ScriptCall& call)
{
    if (scriptHasCurrentCells(call.app))
        call.app.fillSelection();
    return ScriptResult();
}

ScriptResult scriptSetTool(ScriptCall& call)
{
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "SetTool <name>");
    const std::string name = Util::removeSurroundingQuotes(call.tokens[1]);
    // Names are compared without regard to case, in the order of the tool numbers, and the first
    // match wins.
    for (int tool = 0; tool < FavelApp::NUM_CLICK_MODES; ++tool) {
        if (Util::CICompare(FavelApp::nameForTool(FavelApp::ClickMode(tool)), name)) {
            call.app.setTool(FavelApp::ClickMode(tool));
            return ScriptResult();
        }
    }
    return scriptRefusal("Invalid tool: " + name);
}

ScriptResult scriptBrushSize(ScriptCall& call)
{
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "BrushSize <size>");
    call.app.setCellBrushSizes(sizeArgument(call, 1, 10, "set brush size to %i (%s)\n"));
    return ScriptResult();
}

ScriptResult scriptLineWidth(ScriptCall& call)
{
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "LineWidth <size>");
    // The cap of 100 keeps the width within the uint8_t that scriptDrawOutlineSegment casts it to.
    call.app.mOutlineWidth = sizeArgument(call, 1, 100, "set line widthto %i (%s)\n");
    return ScriptResult();
}

ScriptResult scriptSetTabletMode(ScriptCall& call)
{
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "SetTabletMode <modeNumber>");
    call.app.mPressureMode = sizeArgument(call, 1, 32, "set tablet mode to %i (%s)\n");
    return ScriptResult();
}

ScriptResult scriptDrawOutlineSegment(ScriptCall& call)
{
    if (call.count < 4)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "DrawOutlineSegment <x> <y> <side>");
    FavelApp& app = call.app;
    const int x = scriptCut(call, 1, 0), y = scriptCut(call, 2, 0), side = scriptCut(call, 3, 0);
    const DocData& doc = app.getDocData();
    // The cell must lie in the document's rectangle, whose far edges are excluded, and also in the
    // full grid, because the index computed below relies on x staying under the grid's width.
    const bool onCanvas = x >= doc.x0 && x < doc.x1 && y >= doc.y0 && y < doc.y1 && x >= 0 && y >= 0 &&
                          x < FavelApp::FAVEL_WIDTH && y < FavelApp::FAVEL_HEIGHT;
    // A segment that can't be placed is skipped and the script goes on. Past this test the current
    // cel is known to exist, so it is used below without another check.
    if (!onCanvas || side < 0 || side >= OutlineData::kSlots || !scriptHasCurrentCells(app))
        return ScriptResult();
    // Opens the stroke before the outline map is touched, so the change falls between this call
    // and finishStroke.
    app.startStroke();
    const QMath::Vec4 c = app.getModifiedColor(1.0f);
    // Clamped first, because converting a float out of range to an unsigned integer is undefined.
    // The fraction is cut: 0.5 gives 127, 1.0 gives 255.
    const auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    // x goes in the lowest byte and w in the highest, so (1, 0, 0, 1) packs to 0xFF0000FF.
    const Outline line(byte(c.x) | (byte(c.y) << 8) | (byte(c.z) << 16) | (byte(c.w) << 24),
                       uint8_t(app.mOutlineWidth), 0, 0);
    OutlineMap& map = app.getCurrentCel()->resolve()->outlines;
    const QMath::IVec2 key(x, y);
    OutlineData& entry = map.cells[key];
    entry.key = key;
    Outline& slot = entry.lines.edit(side);
    // Blends over the line already on that side instead of replacing it.
    slot = Outline::blend(slot, line);
    // One number for each cell and side. With a width of 100 and 4 slots, x = 3, y = 2, side = 1
    // gives 203 * 4 + 1 = 813. Pushed after the blend, so that it gets the final line.
    map.ordered.push_back(OutlineMap::Ordered{(y * FavelApp::FAVEL_WIDTH + x) * OutlineData::kSlots + side, slot});
    // The stroke closes with its undo step.
    app.finishStroke();
    return ScriptResult();
}
