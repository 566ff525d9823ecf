// Script commands on the document settings: the glow strength and the canvas image.
// They change the settings directly, without an undo record, as replayed settings do.
#include "scripting/ScriptCommandList.h"

#include "document/Favels.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilXml.h"

#include <cmath>

ScriptResult scriptGlowAmount(ScriptCall& call)
{
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "GlowAmount <amount>");
    // Scripts give the strength in 512ths.
    const float v = Util::stringToFloat(call.tokens[1]) / 512.0f;
    if (!(v >= 0.0f) || !std::isfinite(v))
        return scriptRefusal("Invalid glow amount");
    call.app.getDocData().glowAmount = v;
    Util::updateGUIValues(true);
    call.app.postRedraw("Script event:  glow changed", true);
    return ScriptResult();
}

// The canvas keeps its colour or transparency and stops showing its image.
ScriptResult scriptClearCanvasBackground(ScriptCall& call)
{
    uint8_t& mode = call.app.getDocData().canvasMode;
    if (mode == 2 || mode == 3)
        mode = uint8_t(mode - 2);
    return ScriptResult();
}
