// The event log's replay lines: a freehand stroke rebuilt point by point across
// lines, outline strokes along cell edges, the brush opacity, the quick eraser, a
// step back of the outline, and recorded cel properties.
#include "scripting/ScriptCommandList.h"

#include "document/Favels.h"
#include "foundation/UtilXml.h"
#include "tools/OutlineTool.h"

#include <algorithm>

namespace {

ScriptResult tooFew() { return ScriptResult(ScriptResultStatus::WrongArgumentCount, ""); }

ScriptResult outlineStroke(ScriptCall& call, bool erase)
{
    if (call.count < 4)
        return tooFew();
    FavelApp& app = call.app;
    auto* tool = dynamic_cast<OutlineTool*>(app.getTool(FavelApp::GRID_PAINT, false));
    if (!tool || !app.getCurrentOutlineData())
        return ScriptResult();
    app.setGridToolMode(erase ? FavelApp::GRID_MODE_ERASE : FavelApp::GRID_MODE_NORMAL);
    const QMath::Vec3 point(Util::stringToFloat(call.tokens[1]), Util::stringToFloat(call.tokens[2]), 0.0f);
    app.mOutlineWidth = std::clamp(scriptInt(call, 3), 0, 255);
    const Path path = tool->getConnectablePathAtPos(tool->path(), point, app.getMaxLineDistance(true));
    if (path.segments.empty())
        return ScriptResult();
    // A run of drawing lines extends one outline stroke while Grid Paint is current.
    const bool extending = app.getCurrentToolSlot() == FavelApp::GRID_PAINT && !erase;
    if (!extending || tool->lines().empty())
        tool->startStroke();
    tool->modifyLines(path, !extending, false);
    return ScriptResult();
}

} // namespace

ScriptResult scriptStrokePoint(ScriptCall& call)
{
    if (call.count < 4)
        return tooFew();
    FavelApp& app = call.app;
    if (!scriptHasCurrentCells(app))
        return ScriptResult();
    const ScriptingData::Strokelet point{scriptInt(call, 1), scriptInt(call, 2), Util::stringToFloat(call.tokens[3])};
    if (const ScriptResult far = scriptStrokeReach(point); far.failed())
        return far;
    std::vector<ScriptingData::Strokelet>& points = app.mScripting.mStrokelets;
    points.push_back(point);
    // The first point paints a dab rising from no pressure.
    if (points.size() == 1) {
        points.push_back(points.front());
        points.front().pressure = 0.0f;
    }
    app.input().setUsingTablet(true);
    scriptPaintSegment(app, points[points.size() - 2], points.back(), points.size() == 2);
    return ScriptResult();
}

ScriptResult scriptEndStroke(ScriptCall& call)
{
    call.app.finishStroke();
    call.app.mScripting.mStrokelets.clear();
    return ScriptResult();
}

ScriptResult scriptUndoOutline(ScriptCall& call)
{
    call.app.undo(false);
    return ScriptResult();
}

ScriptResult scriptSetAlpha(ScriptCall& call)
{
    if (call.count < 2)
        return tooFew();
    call.app.setAlpha(Util::stringToFloat(call.tokens[1]));
    return ScriptResult();
}

ScriptResult scriptOutlineStroke(ScriptCall& call) { return outlineStroke(call, false); }

ScriptResult scriptOutlineErase(ScriptCall& call) { return outlineStroke(call, true); }

ScriptResult scriptSetQuickErase(ScriptCall& call)
{
    if (call.count < 2)
        return tooFew();
    call.app.setQuickErase(scriptInt(call, 1) != 0);
    return ScriptResult();
}

ScriptResult scriptSetCelProperties(ScriptCall& call)
{
    if (call.count < 5)
        return tooFew();
    FavelApp& app = call.app;
    const Cel* current = app.getCurrentCel();
    const int layer = scriptInt(call, 2), frame = scriptInt(call, 3);
    // Values an int16 cannot hold name no layer or frame.
    if (!current || layer < -1 || layer >= app.getLayerCount() || frame < 0 || frame >= app.getNumAnimationFrames())
        return ScriptResult();
    Cel::Properties properties = current->mProperties;
    properties.layer = int16_t(layer);
    properties.firstFrame = int16_t(frame);
    properties.legacyFlag4 = scriptInt(call, 4) != 0 ? 1 : 0;
    app.setBasicCelProperties(scriptInt(call, 1) - 1, properties, true);
    return ScriptResult();
}
