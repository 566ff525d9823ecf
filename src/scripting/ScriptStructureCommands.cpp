// Script commands for frames, layers and cels: they read the numbers scripts count
// from 1, make them indices and call the structural edits, which record the undo
// step, log the event and refresh the window.
#include "scripting/ScriptCommandList.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"

#include <algorithm>

namespace {

// The text after the keyword without one pair of surrounding quotes: a layer name
// may hold blanks.
std::string restOfLine(const ScriptCall& call) { return Util::removeSurroundingQuotes(call.rest); }

// The last layer of the name, else the number in argument 1; status 7 when there is
// no such layer. Index -1 is the root.
ScriptResult findLayer(const ScriptCall& call, int& index)
{
    FavelApp& app = call.app;
    const std::string name = restOfLine(call);
    index = -2;
    // From the top, so that the first found is the last; a loop over every layer asks
    // this of every layer, so names of another length are passed over at once.
    for (int n = app.getLayerCount() - 1; n >= 0 && index == -2; --n) {
        const std::string& layerName = app.getLayer(n)->mStatic.name;
        if (layerName.size() == name.size() && Util::CICompare(layerName, name))
            index = n;
    }
    if (index == -2)
        index = scriptScanInt(call.tokens[1]).value_or(9999) - 1;
    if (index < -1 || index >= app.getLayerCount() || !app.getLayer(index))
        return scriptRefusal("No layer called \"" + name + "\" found");
    return ScriptResult();
}

ScriptResult layerUsage(const ScriptCall& call) { return scriptUsage(call, " <name or number (starting with 1)>"); }

ScriptResult refreshed(FavelApp& app)
{
    app.postCelUpdate();
    Util::updateGUIValues(true);
    return ScriptResult();
}

// Runs edit on the layer the line names, then refreshes.
template <typename Edit>
ScriptResult onLayer(ScriptCall& call, Edit edit)
{
    if (call.count < 2)
        return layerUsage(call);
    int index = 0;
    const ScriptResult found = findLayer(call, index);
    if (found.failed())
        return found;
    edit(call.app, index);
    return refreshed(call.app);
}

// One "Set Layer Data" step, recorded even when the layer already shows as asked.
void setLayerVisible(FavelApp& app, int index, bool visible)
{
    Layer::StaticProps props = app.getLayer(index)->mStatic;
    props.visible = visible;
    app.setStaticLayerProperties(index, props, true);
}

ScriptResult setVisible(ScriptCall& call, bool visible)
{
    return onLayer(call, [visible](FavelApp& app, int index) { setLayerVisible(app, index, visible); });
}

// Every layer that holds a cel; groups and empty layers keep their visibility.
ScriptResult setAllVisible(FavelApp& app, bool visible)
{
    for (int index = 0; index < app.getLayerCount(); ++index)
        if (app.getFirstCelInLayer(index))
            setLayerVisible(app, index, visible);
    return refreshed(app);
}

// Row 0 is the opacity, row 1 the glow strength, at the current frame.
ScriptResult setLayerValue(ScriptCall& call, int row)
{
    if (call.count < 3)
        return scriptUsage(call, row ? " <layer> <glow strength 0-1>" : " <layer> <opacity 0-1>");
    const float value = std::max(0.0f, std::min(1.0f, Util::stringToFloat(call.tokens[2])));
    return onLayer(call, [&](FavelApp& app, int index) {
        const int frame = app.getCurrentFrame();
        Layer::DynamicProps d = app.getLayer(index)->dynamicData(frame, false);
        (row ? d.glow : d.opacity) = value;
        app.setDynamicLayerProperty(row, index, frame, d, true);
    });
}

// The new layer named by the rest of the line ("Layer" without one); the rename is
// undone with the addition.
ScriptResult named(ScriptCall& call, Layer* layer)
{
    const std::string name = call.count >= 2 ? restOfLine(call) : "Layer";
    if (layer && !name.empty()) {
        FavelApp& app = call.app;
        app.linkNextUndo();
        Layer::StaticProps props = layer->mStatic;
        props.name = name;
        app.setStaticLayerProperties(layer->mNumber, props, true);
    }
    Util::updateGUIValues(true);
    return ScriptResult();
}

} // namespace

ScriptResult scriptAddFrame(ScriptCall& call)
{
    FavelApp& app = call.app;
    app.getDocData().showTimeline = 1;
    app.createDocDataUndoState(false, false);
    app.addFrame(1);
    return ScriptResult();
}

ScriptResult scriptRemoveFrame(ScriptCall& call)
{
    FavelApp& app = call.app;
    const int frame = call.count >= 2 ? scriptCut(call, 1, 1) : app.getCurrentFrame();
    if (frame >= 0 && frame < app.getNumAnimationFrames())
        app.removeFrame(frame);
    return ScriptResult();
}

ScriptResult scriptMoveFrame(ScriptCall& call)
{
    if (call.count < 3)
        return scriptUsage(call, "<number starting at 1> <number starting at 1>\n");
    const int frames = call.app.getNumAnimationFrames();
    const int from = scriptInt(call, 1);
    const int to = scriptInt(call, 2);
    Loggin& log = Loggin::instance();
    if (from < 1 || from > frames) {
        log(LOG_ECHO, "Invalid frame to move:  \"%s\"\n", call.tokens[1].c_str());
        return scriptRefusal("Invalid frame specified");
    }
    if (to < 1 || to > frames) {
        log(LOG_ECHO, "Invalid frame destination \"%s\"\n", call.tokens[2].c_str());
        return scriptRefusal("Invalid frame destination specified");
    }
    call.app.moveFrame(from - 1, to - 1, false);
    return ScriptResult();
}

ScriptResult scriptSetFrame(ScriptCall& call)
{
    if (call.count < 2)
        return scriptUsage(call, "<number starting with 1>");
    call.app.setFrame(scriptInt(call, 1) - 1);
    return ScriptResult();
}

ScriptResult scriptAddLayer(ScriptCall& call) { return named(call, call.app.addLayer(Layer::LayerPlain)); }

ScriptResult scriptAddLayerFromSelection(ScriptCall& call) { return named(call, call.app.addLayerFromSelection()); }

ScriptResult scriptSetLayer(ScriptCall& call)
{
    return onLayer(call, [](FavelApp& app, int index) { app.setLayer(index); });
}

ScriptResult scriptHideLayer(ScriptCall& call) { return setVisible(call, false); }

ScriptResult scriptShowLayer(ScriptCall& call) { return setVisible(call, true); }

ScriptResult scriptDeleteLayer(ScriptCall& call)
{
    return onLayer(call, [&call](FavelApp& app, int index) {
        Loggin::instance()(LOG_ECHO, "Scripting: Deleteing layer %i from name %s\n", index, call.tokens[1].c_str());
        app.removeLayer(index);
    });
}

ScriptResult scriptSetLayerOpacity(ScriptCall& call) { return setLayerValue(call, 0); }

ScriptResult scriptSetLayerGlow(ScriptCall& call) { return setLayerValue(call, 1); }

ScriptResult scriptGetLayerName(ScriptCall& call)
{
    if (call.count < 2)
        return scriptUsage(call, " <number (starting with 1)>");
    FavelApp& app = call.app;
    const int index = scriptScanInt(call.tokens[1]).value_or(-1) - 1;
    if (index < 0 || index >= app.getLayerCount() || !app.getLayer(index))
        return scriptRefusal("Invalid layer number \"" + call.tokens[1] + "\"");
    app.mScripting.mReturnValue = app.getLayer(index)->mStatic.name;
    return ScriptResult();
}

ScriptResult scriptMergeLayerDown(ScriptCall& call)
{
    call.app.mergeLayerDown(call.app.getCurrentLayer());
    return ScriptResult();
}

ScriptResult scriptDuplicateLayer(ScriptCall& call)
{
    const int current = call.app.getCurrentLayer();
    call.app.duplicateLayer(current, -1, current + 1);
    return ScriptResult();
}

ScriptResult scriptDuplicateCel(ScriptCall& call)
{
    if (call.count < 4)
        return scriptUsage(call, "<cel number> <destination layer (1+)> <destination frame (1+)>");
    call.app.duplicateCel(scriptCut(call, 1, 0), scriptCut(call, 2, 1), scriptCut(call, 3, 1));
    return ScriptResult();
}

ScriptResult scriptSetCel(ScriptCall& call)
{
    if (call.count < 3)
        return scriptUsage(call, " <layer number (starting with 1)> <frame number(1+)>");
    call.app.setCel(scriptCut(call, 1, 1), scriptCut(call, 2, 1));
    return ScriptResult();
}

ScriptResult scriptRemoveCel(ScriptCall& call)
{
    if (call.count < 2)
        return scriptUsage(call, " <number (starting with 1)>");
    const int cel = scriptCut(call, 1, 1);
    if (cel >= 0 && cel < call.app.getCelCount())
        call.app.removeCel(cel);
    return ScriptResult();
}

ScriptResult scriptMoveCel(ScriptCall& call)
{
    if (call.count < 3)
        return scriptUsage(call, " <number (starting with 1)> <number (starting with 1)>");
    call.app.moveCel(scriptCut(call, 1, 1), scriptCut(call, 2, 1), true);
    return ScriptResult();
}

ScriptResult scriptFlipSelectionH(ScriptCall& call)
{
    call.app.flipSelection(true, false);
    return ScriptResult();
}

ScriptResult scriptFlipSelectionV(ScriptCall& call)
{
    call.app.flipSelection(false, true);
    return ScriptResult();
}

// Both numbers count from 1; the layer goes directly under the root. The move refuses
// what it cannot do by itself.
ScriptResult scriptMoveLayer(ScriptCall& call)
{
    if (call.count < 3)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "MoveLayer <first, starting at 1> <newPosition>");
    call.app.moveLayerTimeline(scriptCut(call, 1, -0.01) - 1, -1, scriptCut(call, 2, -0.01) - 1);
    return ScriptResult();
}

ScriptResult scriptHideAllLayers(ScriptCall& call) { return setAllVisible(call.app, false); }

ScriptResult scriptShowAllLayers(ScriptCall& call) { return setAllVisible(call.app, true); }
